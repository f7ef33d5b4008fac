#include "app/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/banner.h"
#include "app/chapman.h"
#include "app/settings.h"
#include "console/input.h"
#include "console/table.h"
#include "files/file_target.h"
#include "gazetteer/gazetteer_reader.h"

namespace {

// Whether there is anything under the name: a file that cannot be read and
// a symbolic link that leads nowhere exist too.
bool name_exists(const char* name) {
  struct stat st;
  return ::lstat(name, &st) == 0;
}

bool same_file(const char* a, const char* b) {
  struct stat sa, sb;
  return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool is_data_file(const char* name) {
  return same_file(name, PARISH_FILE) || same_file(name, CHAPMAN_FILE);
}

// Where a report goes: straight into `file`, or into a temporary file beside
// `target` that takes its name once the report is whole.
struct ReportOutput {
  std::FILE* file = nullptr;
  std::string temporary;
  std::string target;
};

// Opens the report's output. A new or existing regular file is replaced
// whole; a device, a named pipe, a file with other links or another owner,
// or a folder where no temporary file can be made are written directly, as
// the name was always written.
bool open_report_output(const char* name, ReportOutput* output) {
  // A link that cannot be followed (a loop) is opened as it stands, and its
  // opening says what is wrong; no file can take an empty name either.
  bool followed = follow_links(name, &output->target);
  struct stat st;
  bool exists = ::stat(output->target.c_str(), &st) == 0;
  bool replace = followed && !output->target.empty() &&
                 (!exists || (S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                              st.st_uid == ::geteuid()));
  if (exists && replace) {
    // A file that cannot be written stays refused.
    int probe = ::open(output->target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return false;
    ::close(probe);
  }
  if (replace) {
    std::string temporary = output->target + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd >= 0) {
      mode_t mode = replacement_mode(exists, st);
      output->file = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "w") : nullptr;
      if (output->file != nullptr) {
        output->temporary = temporary;
        return true;
      }
      ::close(fd);
      ::unlink(temporary.c_str());
    }
  }
  output->file = std::fopen(name, "w");
  return output->file != nullptr;
}

// Closes the output and gives a whole temporary file the report's name;
// false, with any temporary file removed, when the report is not whole.
bool close_report_output(ReportOutput* output) {
  bool whole = std::ferror(output->file) == 0;
  if (std::fclose(output->file) != 0) whole = false;
  if (output->temporary.empty()) return whole;
  if (whole &&
      ::rename(output->temporary.c_str(), output->target.c_str()) == 0) {
    return true;
  }
  ::unlink(output->temporary.c_str());
  return false;
}

}  // namespace

bool confirm_overwrite(char* name) {
  while (name_exists(name)) {
    std::printf("\n%s: file exists.\n", name);
    std::printf("Please type a new name (ENTER to overwrite): ");
    std::fflush(stdout);
    char line[NEW_NAME_MAX + 1];
    if (input_whole_line(stdin, line, NEW_NAME_MAX) == nullptr) return false;
    if (line[0] == '\0') return true;
    std::strcpy(name, line);
  }
  return true;
}

void write_report_file(const std::vector<Parish>& list, const Parish& centre,
                       double radius) {
  char name[LINE_BUFFER_SIZE];
  std::printf("Please type the file name : ");
  std::fflush(stdout);
  // Ended input abandons the report before anything is created or emptied.
  if (input_answer(name) == nullptr) return;
  if (!confirm_overwrite(name)) return;
  if (is_data_file(name)) {
    std::fprintf(stderr, "Cannot write over data file '%s'.\n", name);
    return;
  }
  ReportOutput output;
  if (!open_report_output(name, &output)) {
    std::fprintf(stderr, "Cannot open file '%s'.\n", name);
    return;
  }
  std::printf("Writing to file %s...", name);
  std::fflush(stdout);
  std::FILE* file = output.file;
  print_banner(file);
  std::fprintf(file, "Parish of %s\n", centre.name);
  std::fprintf(file, "Parishes within %6.1f %s are :\n\n",
               km_to_units(radius, settings.distance_units),
               unit_label(settings.distance_units));
  // A report is written whole: no pause and no key can interrupt it.
  print_parish_table(file, list, &centre, TableLayout::distance,
                     settings.distance_units, false);
  if (!close_report_output(&output)) {
    std::printf("\n");
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot write file '%s'.\n", name);
    return;
  }
  std::printf("Done.\n");
}
