// The web server's trust in its gazetteer: the whole file checked as the
// tool's check command checks it, once for each version of the file (its
// device, inode, size and modification time), and the verdict kept for the
// requests that follow, so that a damaged file is refused, never answered
// (a map reference that disagrees with its position is no damage: build
// warns of it and keeps it).
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>

struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified_ns = 0;

  bool operator==(const FileVersion&) const = default;
};

// The version of the file at `path` now; false when it cannot be looked at.
bool file_version(const std::string& path, FileVersion* version);

// The verdict on the last version checked. Shared by the server's threads:
// one checks a new version while the others wait for its verdict.
struct GazetteerVerdicts {
  std::mutex mutex;
  bool known = false;
  FileVersion version;
  std::string refusal;  // empty when that version passed the check
  long checks = 0;      // whole checks made, for the tests
};

enum class VerdictState {
  passed,      // the version of `version` passed the check
  refused,     // it did not: see `refusal`
  changing,    // the file changed while it was read: look again
  unreadable,  // the file cannot be looked at or read
};

struct Verdict {
  VerdictState state = VerdictState::unreadable;
  FileVersion version;  // the version the verdict is on
  // refused: the check's first damage, how many problems it finds, and the
  // advice to run the check, naming the file as `label`.
  std::string refusal;
};

// The verdict on the file at `path` as it is now: the one kept when its
// version is the one checked last, else found by reading and checking the
// file whole, and then kept.
Verdict gazetteer_verdict(GazetteerVerdicts* verdicts, const std::string& path,
                          const std::string& label);
