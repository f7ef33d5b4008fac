#include "answers/read_check.h"

#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "gazetteer_files/gazetteer_check.h"

namespace {

using RecordBytes = std::array<char, RECORD_SIZE>;

// The records that a binary search has read, by index, for the order of
// the next: a few dozen probes and the run around the last.
using ReadRecords = std::map<long, RecordBytes>;

// Whether the record stands in order between the nearest records read on
// either side; it is then one of them.
bool fits(ReadRecords* read, const char* record, long index) {
  auto after = read->lower_bound(index);
  if (after != read->end() && after->first == index) return true;
  if (after != read->begin() &&
      !in_order(std::prev(after)->second.data(), record)) {
    return false;
  }
  if (after != read->end() && !in_order(record, after->second.data())) {
    return false;
  }
  RecordBytes bytes;
  std::memcpy(bytes.data(), record, RECORD_SIZE);
  read->emplace_hint(after, index, bytes);
  return true;
}

// The problem of a record that stands out of order among those read, as
// the check words it: of the later of the two in the file.
std::string order_fault(const ReadRecords& read, const char* record, long index,
                        const std::string& label) {
  auto after = read.lower_bound(index);
  if (after != read.begin()) {
    auto before = std::prev(after);
    if (!in_order(before->second.data(), record)) {
      return order_problem(before->second.data(), record, index, label);
    }
  }
  return order_problem(record, after->second.data(), after->first, label);
}

}  // namespace

RecordCheck read_check(const std::string& label, bool in_order,
                       std::string* fault) {
  std::shared_ptr<ReadRecords> read;
  if (in_order) read = std::make_shared<ReadRecords>();
  return [read, label, fault](const char* record, long index) {
    // Sound and in order, as nearly every record is: nothing more to do.
    std::string problem;
    if (!record_is_sound(record)) {
      std::vector<std::string> damage;
      record_damage(record, index, label, &damage);
      problem = damage.front();
    } else if (read != nullptr && !fits(read.get(), record, index)) {
      problem = order_fault(*read, record, index, label);
    } else {
      return true;
    }
    if (fault->empty()) {
      *fault = problem + "; try velmoran-gazetteer check " + label;
    }
    return false;
  };
}
