#include "app/report_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/banner.h"
#include "app/chapman.h"
#include "app/settings.h"
#include "console/input.h"
#include "console/table.h"
#include "files/standard_output.h"
#include "files/whole_file.h"
#include "gazetteer/gazetteer_reader.h"
#include "texts/heading_text.h"
#include "texts/shown_text.h"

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

// A new or existing regular file is replaced whole; a file with other links
// or another owner, or a folder where no temporary file can be made are
// written as they stand, as the name always was (an existing file's old
// contents kept until the new ones are all written); a file that may not be
// written stays refused, and so do a device and a named pipe.
constexpr WholeFilePolicy REPORT_POLICY = {
    .shared_in_place = true,
    .in_place_without_temporary = true,
    .refuse_unwritable = true,
};

}  // namespace

bool confirm_overwrite(char* name) {
  while (name_exists(name)) {
    std::printf("\n%s: file exists.\n", shown_text(name).c_str());
    std::printf("Please type a new name (ENTER to overwrite): ");
    std::fflush(stdout);
    char line[NEW_NAME_MAX + 1];
    if (input_whole_line(stdin, line, NEW_NAME_MAX) == nullptr) return false;
    if (line[0] == '\0') return true;
    std::strcpy(name, line);
  }
  return true;
}

void write_report_file(const std::vector<Parish>& list,
                       const std::vector<uint32_t>& order, const Parish& centre,
                       double radius) {
  char name[LINE_BUFFER_SIZE];
  std::printf("Please type the file name : ");
  std::fflush(stdout);
  // Ended input abandons the report before anything is created or emptied.
  if (input_answer(name) == nullptr) return;
  if (!confirm_overwrite(name)) return;
  // The name as typed may hold any byte; the messages show it as a
  // terminal may show it.
  const std::string shown = shown_text(name);
  if (is_data_file(name)) {
    print_error("Cannot write over data file '%s'.\n", shown.c_str());
    return;
  }
  WholeFile output;
  std::string error;  // the messages of the report name no reason
  if (!open_whole_file(name, REPORT_POLICY, &output, &error)) {
    if (!output.refused_link.empty()) {
      print_error(
          "Cannot follow link '%s': it is another user's, in a sticky folder "
          "that anyone may write.\n",
          shown_text(output.refused_link).c_str());
    } else if (output.device_or_pipe) {
      // Never opened: a named pipe without a reader would hold the program
      // for ever.
      print_error("Cannot open file '%s': it is not a regular file.\n",
                  shown.c_str());
    } else {
      print_error("Cannot open file '%s'.\n", shown.c_str());
    }
    return;
  }
  std::printf("Writing to file %s...", shown.c_str());
  std::fflush(stdout);
  std::FILE* file = output.file;
  print_banner(file);
  std::fputs(centre_line(centre).c_str(), file);
  std::fputs(report_radius_heading(radius, settings.distance_units).c_str(),
             file);
  // A report is written whole: no pause and no key can interrupt it.
  print_parish_table(file, list, order, &centre, TableLayout::distance,
                     settings.distance_units, false);
  if (!finish_whole_file(&output, &error)) {
    std::printf("\n");
    std::fflush(stdout);
    print_error("Cannot write file '%s'.\n", shown.c_str());
    return;
  }
  std::printf("Done.\n");
}
