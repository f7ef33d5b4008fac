#include "app/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/banner.h"
#include "app/chapman.h"
#include "app/settings.h"
#include "console/input.h"
#include "console/table.h"
#include "gazetteer/gazetteer_reader.h"

namespace {

// Whether a file of that name can be opened for reading. O_NONBLOCK keeps the
// test from hanging on a named pipe.
bool file_exists(const char* name) {
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool same_file(const char* a, const char* b) {
  struct stat sa, sb;
  return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool is_data_file(const char* name) {
  return same_file(name, PARISH_FILE) || same_file(name, CHAPMAN_FILE);
}

}  // namespace

bool confirm_overwrite(char* name) {
  while (file_exists(name)) {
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
  if (input_line(stdin, name) == nullptr) return;
  if (!confirm_overwrite(name)) return;
  if (is_data_file(name)) {
    std::fprintf(stderr, "Cannot write over data file '%s'.\n", name);
    return;
  }
  std::FILE* file = std::fopen(name, "w");
  if (file == nullptr) {
    std::fprintf(stderr, "Cannot open file '%s'.\n", name);
    return;
  }
  std::printf("Writing to file %s...", name);
  std::fflush(stdout);
  print_banner(file);
  std::fprintf(file, "Parish of %s\n", centre.name);
  std::fprintf(file, "Parishes within %6.1f %s are :\n\n",
               km_to_units(radius, settings.distance_units),
               unit_label(settings.distance_units));
  // A report is written whole: no pause and no key can interrupt it.
  print_parish_table(file, list, &centre, TableLayout::distance,
                     settings.distance_units, false);
  bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0) failed = true;
  if (failed) {
    std::printf("\n");
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot write file '%s'.\n", name);
    return;
  }
  std::printf("Done.\n");
}
