#include "web_api/gazetteer_verdict.h"

#include <sys/stat.h>

#include "files/file_input.h"
#include "gazetteer_files/gazetteer_check.h"
#include "texts/message_text.h"

bool file_version(const std::string& path, FileVersion* version) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  version->device = st.st_dev;
  version->inode = st.st_ino;
  version->size = st.st_size;
  version->modified_ns =
      static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
      st.st_mtim.tv_nsec;
  return true;
}

Verdict gazetteer_verdict(GazetteerVerdicts* verdicts, const std::string& path,
                          const std::string& label) {
  Verdict verdict;
  std::lock_guard<std::mutex> hold(verdicts->mutex);
  if (!file_version(path, &verdict.version)) return verdict;
  if (verdicts->known && verdicts->version == verdict.version) {
    verdict.refusal = verdicts->refusal;
    verdict.state =
        verdict.refusal.empty() ? VerdictState::passed : VerdictState::refused;
    return verdict;
  }
  FileInput input;
  if (!read_whole_file(path, &input)) return verdict;
  FileVersion after;
  // Bytes read while the file changed are of no one version: nothing kept.
  if (!file_version(path, &after) || !(after == verdict.version)) {
    verdict.state = VerdictState::changing;
    return verdict;
  }
  ++verdicts->checks;
  CheckReport report = check_gazetteer(input.content, label);
  verdict.state = VerdictState::passed;
  // A map reference that disagrees with its position misleads no answer:
  // build warns of it and keeps it, and so is it kept here.
  if (!report.damage.empty()) {
    verdict.state = VerdictState::refused;
    verdict.refusal = report.problems[report.damage.front()] + " (" +
                      counted(static_cast<long>(report.problems.size()),
                              "problem", "problems") +
                      " in all); try velmoran-gazetteer check " + label;
  }
  verdicts->known = true;
  verdicts->version = verdict.version;
  verdicts->refusal = verdict.refusal;
  return verdict;
}
