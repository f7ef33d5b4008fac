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

CsvStep next_csv_step(CsvReader* reader, CsvRecord* record,
                      CsvProblem* problem) {
  CsvCursor cur{reader->text, reader->separator, reader->at, reader->line};
  // A byte order mark written by some spreadsheets is not part of the
  // first column's name.
  if (!reader->started) {
    reader->started = true;
    if (cur.text.compare(0, 3, "\xEF\xBB\xBF") == 0) cur.at = 3;
  }
  auto step = [&](CsvStep result) {
    reader->at = cur.at;
    reader->line = cur.line;
    return result;
  };
  while (!cur.at_end() && cur.take_line_end()) {
    // an empty line holds no record
  }
  if (cur.at_end()) return step(CsvStep::end);
  record->line = cur.line;
  size_t fields = 0;
  // The fields' strings are kept, and only their texts replaced, so that a
  // table of a million rows does not make and free a million vectors.
  auto next_field = [&]() -> std::string& {
    if (fields == record->fields.size()) record->fields.emplace_back();
    std::string& field = record->fields[fields++];
    field.clear();
    return field;
  };
  auto whole = [&]() {
    record->fields.resize(fields);
    return step(CsvStep::record);
  };
  for (;;) {
    std::string& field = next_field();
    bool quoted = cur.peek() == '"';
    if (quoted) {
      long opened_on = cur.line;
      if (!read_quoted(&cur, &field)) {
        *problem = {opened_on, "a double quote that is never closed"};
        return step(CsvStep::problem);
      }
    } else {
      read_plain(&cur, &field);
    }
    if (cur.at_end() || cur.take_line_end()) return whole();
    if (cur.peek() == cur.separator) {
      ++cur.at;
      if (cur.at_end()) {  // a separator at the very end: one more field
        next_field();
        return whole();
      }
      continue;
    }
    *problem = {cur.line, quoted ? "text after the closing double quote of a "
                                   "field"
                                 : "a double quote inside a field that is not "
                                   "quoted"};
    skip_rest_of_line(&cur);
    return step(CsvStep::problem);
  }
}

std::vector<CsvRecord> parse_csv(const std::string& text,
                                 std::vector<CsvProblem>* problems,
                                 char separator) {
  std::vector<CsvRecord> records;
  CsvReader reader{text, separator};
  CsvRecord record{0, {}};
  CsvProblem problem{0, ""};
  for (;;) {
    switch (next_csv_step(&reader, &record, &problem)) {
      case CsvStep::record:
        records.push_back(record);
        break;
      case CsvStep::problem:
        problems->push_back(problem);
        break;
      case CsvStep::end:
        return records;
    }
  }
}
