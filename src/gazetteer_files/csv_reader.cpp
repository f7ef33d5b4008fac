#include "gazetteer_files/csv_reader.h"

namespace {

struct CsvCursor {
  const std::string& text;
  char separator;
  size_t at = 0;
  long line = 1;

  bool at_end() const { return at >= text.size(); }
  char peek() const { return text[at]; }
  // True, and steps over it, when a line end (CR LF or LF) starts here.
  bool take_line_end() {
    if (at < text.size() && text[at] == '\n') {
      ++at;
      ++line;
      return true;
    }
    if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n') {
      at += 2;
      ++line;
      return true;
    }
    return false;
  }
};

// Skips to the end of the line after a quoting fault, so that the records
// after it are still read and checked.
void skip_rest_of_line(CsvCursor* cur) {
  while (!cur->at_end() && !cur->take_line_end()) ++cur->at;
}

// Reads a field that is not quoted: up to a separator, a double quote, a
// line end or the end of the text.
void read_plain(CsvCursor* cur, std::string* field) {
  while (!cur->at_end()) {
    char c = cur->peek();
    if (c == cur->separator || c == '"' || c == '\n') return;
    if (c == '\r' && cur->at + 1 < cur->text.size() &&
        cur->text[cur->at + 1] == '\n') {
      return;
    }
    field->push_back(c);
    ++cur->at;
  }
}

// Reads a quoted field; the cursor is on its opening quote. Returns false,
// with the cursor at the end of the text, when the quote is never closed.
bool read_quoted(CsvCursor* cur, std::string* field) {
  ++cur->at;
  while (!cur->at_end()) {
    char c = cur->peek();
    if (c == '"') {
      if (cur->at + 1 < cur->text.size() && cur->text[cur->at + 1] == '"') {
        field->push_back('"');
        cur->at += 2;
        continue;
      }
      ++cur->at;
      return true;
    }
    if (c == '\n') ++cur->line;
    field->push_back(c);
    ++cur->at;
  }
  return false;
}

}  // namespace

std::vector<CsvRecord> parse_csv(const std::string& text,
                                 std::vector<CsvProblem>* problems,
                                 char separator) {
  std::vector<CsvRecord> records;
  CsvCursor cur{text, separator};
  // A byte order mark written by some spreadsheets is not part of the
  // first column's name.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) cur.at = 3;
  while (!cur.at_end()) {
    if (cur.take_line_end()) continue;  // an empty line holds no record
    CsvRecord record{cur.line, {}};
    for (;;) {
      std::string field;
      bool quoted = cur.peek() == '"';
      if (quoted) {
        long opened_on = cur.line;
        if (!read_quoted(&cur, &field)) {
          problems->push_back(
              {opened_on, "a double quote that is never closed"});
          return records;
        }
      } else {
        read_plain(&cur, &field);
      }
      if (cur.at_end() || cur.take_line_end()) {
        record.fields.push_back(field);
        records.push_back(record);
        break;
      }
      if (cur.peek() == separator) {
        record.fields.push_back(field);
        ++cur.at;
        if (cur.at_end()) {  // a separator at the very end: one more field
          record.fields.push_back("");
          records.push_back(record);
          break;
        }
        continue;
      }
      problems->push_back(
          {cur.line, quoted ? "text after the closing double quote of a field"
                            : "a double quote inside a field that is not "
                              "quoted"});
      skip_rest_of_line(&cur);
      break;
    }
  }
  return records;
}
