/*
 * Keeps one line of standard error up to date by starting each write with a carriage return and
 * ending none with a newline. show uses the clock to decide whether a call writes at all, and
 * records the time and width that the next show and clear depend on.
 */
#include "progress_line.h"

#include <time.h>

#include "files/standard_output.h"
#include "texts/message_text.h"

namespace {

constexpr double FIRST_AFTER = 1.0;  // seconds from the start
constexpr double REWRITTEN = 0.2;    // seconds between two writes

}  // namespace

ProgressLine::ProgressLine(const std::string& label, bool shown)
    : label_(label), shown_(shown) {
  // started_ is still 0 during this call, so seconds() gives the raw clock, which then becomes the
  // origin of later times.
  started_ = seconds();
}

double ProgressLine::seconds() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) / 1e9 - started_;
}

void ProgressLine::show(long rows, size_t bytes, size_t total) {
  if (!shown_) return;
  const double now = seconds();
  // Calls at 0.9, 1.0, 1.1 and 1.25 seconds write at 1.0 and 1.25 only.
  if (now < FIRST_AFTER ||
      (written_at_ >= 0 && now - written_at_ < REWRITTEN)) {
    return;
  }
  written_at_ = now;
  const long percent =
      total == 0 ? 100
                 : static_cast<long>(static_cast<double>(bytes) * 100.0 /
                                     static_cast<double>(total));
  std::string text = counted(rows, "row", "rows") + " read (" +
                     std::to_string(percent) + "% of " + label_ + ")";
  // A shorter line than the last is padded, so that nothing of the last
  // stays on the screen.
  const size_t width = text.size();
  // After 30 characters, a text of 28 gets two spaces, and width_ becomes 28, the width without
  // padding.
  if (width < width_) text.append(width_ - width, ' ');
  width_ = width;
  print_error("\r%s", text.c_str());
}

void ProgressLine::clear() {
  if (width_ == 0) return;
  print_error("\r%s\r", std::string(width_, ' ').c_str());
  width_ = 0;
}

BuildProgress ProgressLine::reporter(size_t total) {
  // The callback holds this object's address, so the line must outlive it.
  return [this, total](long rows, size_t bytes) { show(rows, bytes, total); };
}
