// The line on standard error that tells a person at a terminal how far a
// long build has gone: written once the build has run a second, rewritten
// in place, and cleared before anything else is written there.
#pragma once

#include <cstddef>
#include <string>

#include "gazetteer_files/gazetteer_build.h"

class ProgressLine {
 public:
  // Starts the clock. `label` names the table; `shown` is false where
  // standard error is not a terminal, and the line is then never written.
  ProgressLine(const std::string& label, bool shown);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // "N rows read (P% of LABEL)" ("1 row"), when a second has passed since the
  // start and a fifth of one since the line was last written.
  void show(long rows, size_t bytes, size_t total);

  // Blanks the line, when one was written, and leaves the cursor at its
  // start.
  void clear();

  // For build_gazetteer: the rows and bytes read of a table of `total`
  // bytes, told to this line.
  BuildProgress reporter(size_t total);

 private:
  double seconds() const;

  std::string label_;
  bool shown_;
  double started_ = 0;
  double written_at_ = -1;  // seconds since the start; -1 before the first
  size_t width_ = 0;        // of the line last written
};
