#include "check_command.h"

#include <cstdio>

#include "files/exit_status.h"
#include "files/file_input.h"
#include "files/standard_output.h"
#include "gazetteer_files/gazetteer_check.h"
#include "texts/message_text.h"
#include "texts/shown_text.h"

int check_command(const std::string& path) {
  // The name as given may hold any byte; the problems and messages show it
  // as a terminal may show it.
  const std::string label = shown_text(path);
  FileInput input;
  if (!read_whole_file(path, &input)) {
    print_error("%s: cannot read: %s\n", label.c_str(), input.error.c_str());
    return STATUS_FAULT;
  }
  CheckReport report = check_gazetteer(input.content, label);
  for (const std::string& problem : report.problems) {
    std::printf("%s\n", problem.c_str());
  }
  std::printf(
      "%s, %s\n", counted(report.records, "record", "records").c_str(),
      counted(static_cast<long>(report.problems.size()), "problem", "problems")
          .c_str());
  return check_standard_output(
      "velmoran-gazetteer",
      report.problems.empty() ? STATUS_DONE : STATUS_FAULT, STATUS_FAULT);
}
