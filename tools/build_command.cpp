#include "build_command.h"

#include <unistd.h>

#include <cstdio>

#include "files/exit_status.h"
#include "files/file_input.h"
#include "files/standard_output.h"
#include "files/whole_file.h"
#include "gazetteer_files/gazetteer_build.h"
#include "progress_line.h"
#include "texts/message_text.h"
#include "texts/shown_text.h"

namespace {

// The rows that standard input, which may never end, may give after its
// header, and with the header the lines that are not blank.
constexpr long STANDARD_INPUT_ROWS = 1000000;

}  // namespace

int build_command(const std::string& csv_path, const std::string& out_path) {
  const bool from_stdin = csv_path == "-";
  // The names as given may hold any byte; the messages show them as a
  // terminal may show them.
  const std::string label =
      from_stdin ? "standard input" : shown_text(csv_path);
  const std::string out = shown_text(out_path);
  // The tool has no terminal layer: standard error's being a terminal is
  // all it needs to know.
  ProgressLine progress(label, isatty(STDERR_FILENO) == 1);
  FileInput input;
  TextBounds bounds;
  bounds.max_line = CSV_LINE_LIMIT;
  bounds.max_input_lines = STANDARD_INPUT_ROWS + 1;
  if (!read_text_input(csv_path, bounds, &input)) {
    if (input.long_line > 0) {
      print_error("%s:%ld: the line is longer than %zu bytes\n", label.c_str(),
                  input.long_line, CSV_LINE_LIMIT);
    } else if (input.too_many_lines) {
      print_error("%s: more than %ld rows after the header\n", label.c_str(),
                  STANDARD_INPUT_ROWS);
    } else if (input.too_many_bytes) {
      print_error("%s: more than %zu bytes\n", label.c_str(),
                  STANDARD_INPUT_BYTES);
    } else {
      print_error("%s: cannot read: %s\n", label.c_str(), input.error.c_str());
      return STATUS_FAULT;
    }
    print_error("%s: not written (1 problem)\n", out.c_str());
    return STATUS_FAULT;
  }
  std::string error;
  switch (refuse_output(out_path, from_stdin ? "/dev/stdin" : csv_path)) {
    case OutputRefusal::NOT_REGULAR:
      print_error("%s: not written: it is not a regular file\n", out.c_str());
      return STATUS_FAULT;
    case OutputRefusal::IS_INPUT:
      print_error("%s: not written: it is the table being read\n", out.c_str());
      return STATUS_FAULT;
    case OutputRefusal::NONE:
      break;
  }
  BuiltGazetteer built = build_gazetteer(
      input.content, label, nullptr, progress.reporter(input.content.size()));
  progress.clear();
  for (const BuildMessage& message : built.messages) {
    print_error("%s\n", message.text.c_str());
  }
  if (built.problems != 0) {
    print_error("%s: not written (%s)\n", out.c_str(),
                counted(built.problems, "problem", "problems").c_str());
    return STATUS_FAULT;
  }
  std::string link;
  if (!replace_file(out_path, built.content, &error, &link)) {
    if (!link.empty()) {
      print_error(
          "%s: not written: the symbolic link %s is another user's, in a "
          "sticky folder that anyone may write\n",
          out.c_str(), shown_text(link).c_str());
    } else {
      print_error("%s: cannot write: %s\n", out.c_str(), error.c_str());
    }
    return STATUS_FAULT;
  }
  std::printf("%s written to %s\n",
              counted(built.records, "record", "records").c_str(), out.c_str());
  return check_standard_output("velmoran-gazetteer", STATUS_DONE, STATUS_FAULT);
}
