// Reading comma-separated tables as RFC 4180 describes them (or separated
// by another character, such as a semicolon or a tab): fields in double
// quotes may hold separators, line ends and doubled quotes. Each record keeps
// the number of the line on which it begins, for messages.
#pragma once

#include <string>
#include <vector>

struct CsvRecord {
  long line;  // line of the text on which the record begins, from 1
  std::vector<std::string> fields;
};

struct CsvProblem {
  long line;
  std::string what;
};

// A table read one record at a time, so that a large one is never held
// split into fields as a whole: its text, the separator, and where the
// reading stands.
struct CsvReader {
  const std::string& text;
  char separator = ',';
  size_t at = 0;         // the byte the next record is looked for at
  long line = 1;         // the line of that byte
  bool started = false;  // the byte order mark has been looked for
};

enum class CsvStep {
  record,   // `record` holds the next record
  problem,  // `problem` holds a quoting fault; reading goes on after it
  end,      // the end of the text
};

// Reads the next record or quoting fault of `reader`, as parse_csv does.
// `record` keeps the room of its fields from one call to the next.
CsvStep next_csv_step(CsvReader* reader, CsvRecord* record,
                      CsvProblem* problem);

// Splits `text` into records. Records end in CR LF or LF; a line with no
// characters at all holds no record and is skipped. A record with a quoting
// fault (text after a closing quote, a quote inside an unquoted field, a
// quote that is never closed) is reported in `problems` and left out.
// `separator` is the character between fields.
std::vector<CsvRecord> parse_csv(const std::string& text,
                                 std::vector<CsvProblem>* problems,
                                 char separator = ',');
