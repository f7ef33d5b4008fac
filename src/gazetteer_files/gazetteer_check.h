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
// An empty file is a problem: it holds no parish.
CheckReport check_gazetteer(const std::string& bytes, const std::string& label);
