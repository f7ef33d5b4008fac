// The check command: reads a gazetteer file as the program reads it and
// reports what would make the program misread it or miss parishes in it.
#pragma once

#include <string>
#include <vector>

struct CheckReport {
  long records = 0;                   // whole records in the file
  std::vector<std::string> problems;  // "LABEL: record N: what is wrong"
};

// Checks the bytes of a gazetteer file; `label` names it in the messages.
CheckReport check_gazetteer(const std::string& bytes, const std::string& label);

// `velmoran-gazetteer check FILE`: prints every problem and a last line
// "N records, M problems" on standard output ("1 record", "1 problem").
// Returns the exit status: 0 when there are no problems and standard output
// could be written, 1 otherwise.
int check_command(const std::string& path);
