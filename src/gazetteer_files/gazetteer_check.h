// The check command: reads a gazetteer file as the program reads it and
// reports what would make the program misread it or miss parishes in it.
#pragma once

#include <string>
#include <vector>

struct CheckReport {
  long records = 0;                   // whole records in the file
  std::vector<std::string> problems;  // "LABEL: record N: what is wrong"
  // The indices into `problems` of those that make a reader misread the
  // file or miss parishes in it: all but the map references that disagree
  // with their grid positions, which build warns of and keeps, and which
  // mislead no search.
  std::vector<size_t> damage;
};

// Checks the bytes of a gazetteer file; `label` names it in the messages.
// An empty file is a problem: it holds no parish.
CheckReport check_gazetteer(const std::string& bytes, const std::string& label);

// The damage that the check finds in one record by itself: control bytes
// in its texts, lower-case letters in its name, coordinates without
// digits (all that it finds but its place in the order and a map
// reference that disagrees). Each is appended to `problems` as the report
// words it, the record named by `index` (from 0) and the file by `label`.
void record_damage(const char* record, long index, const std::string& label,
                   std::vector<std::string>* problems);

// True when record_damage would find nothing in the record, found quickly
// (the texts eight bytes at a time, no message made), for an answer that
// checks each record it reads.
bool record_is_sound(const char* record);

// Whether `record` may stand after `previous` in the file: its name sorts
// after the other's, or is the same.
bool in_order(const char* previous, const char* record);

// The problem of record `index` standing after `previous` in the file with
// a name that sorts before the other's; "" when the two are in order.
std::string order_problem(const char* previous, const char* record, long index,
                          const std::string& label);
