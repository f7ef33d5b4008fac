// The check of what an answer reads from the gazetteer: each record that
// its searches and scans read, for the damage that the check command finds
// in a record, and the order of the records that a binary search reads, so
// that an answer from a damaged file is refused, not given, at the cost of
// the records read and no more.
#pragma once

#include <string>

#include "gazetteer/gazetteer_reader.h"

// A check for the records that one search reads from the gazetteer named
// `label`: each by itself for the damage that the check command finds in
// a record (record_damage), and, with `in_order`, for a binary search,
// each set between the nearest records read on either side, whose order
// the search relies on; a scan reads every record whatever their order.
// The first problem, with the advice to run the check, goes to `fault`,
// and the search ends there.
RecordCheck read_check(const std::string& label, bool in_order,
                       std::string* fault);
