/*
 * Turns a places table into a gazetteer file in stages: the table is read, the output path is
 * vetted, the records are built in memory, and only then is the file replaced. A fault at any
 * stage is reported and ends the command with STATUS_FAULT.
 */
#include "build_command.h"

#include <cstdio>

#include "files/exit_status.h"
#include "files/file_input.h"
#include "files/standard_output.h"
#include "files/whole_file.h"
#include "gazetteer_files/gazetteer_build.h"
#include "texts/message_text.h"
#include "texts/shown_text.h"

int build_command(const std::string& csv_path, const std::string& out_path) {
  const bool from_stdin = csv_path == "-";
  const std::string label = from_stdin ? "standard input" : csv_path;
  FileInput input;
  if (!read_text_input(csv_path, CSV_LINE_LIMIT, &input)) {
    // A long_line above 0 is the number of the line over the limit and counts as a problem of the
    // table; otherwise the input could not be read and error says why.
    if (input.long_line > 0) {
      print_error("%s:%ld: the line is longer than %zu bytes\n", label.c_str(),
                  input.long_line, CSV_LINE_LIMIT);
      print_error("%s: not written (1 problem)\n", out_path.c_str());
    } else {
      print_error("%s: cannot read: %s\n", label.c_str(), input.error.c_str());
    }
    return STATUS_FAULT;
  }
  std::string error;
  // The path "-" names no file, so /dev/stdin stands for the input in the comparison with the
  // output.
  switch (refuse_output(out_path, from_stdin ? "/dev/stdin" : csv_path)) {
    case OutputRefusal::NOT_REGULAR:
      print_error("%s: not written: it is not a regular file\n",
                  out_path.c_str());
      return STATUS_FAULT;
    case OutputRefusal::IS_INPUT:
      print_error("%s: not written: it is the table being read\n",
                  out_path.c_str());
      return STATUS_FAULT;
    case OutputRefusal::NONE:
      break;
  }
  BuiltGazetteer built = build_gazetteer(input.content, label);
  // Warnings are printed whether or not the build succeeded, and do not stop the writing; a single
  // entry in messages does.
  for (const std::string& warning : built.warnings) {
    print_error("%s\n", warning.c_str());
  }
  if (!built.messages.empty()) {
    for (const std::string& message : built.messages) {
      print_error("%s\n", message.c_str());
    }
    print_error(
        "%s: not written (%s)\n", out_path.c_str(),
        counted(static_cast<long>(built.messages.size()), "problem", "problems")
            .c_str());
    return STATUS_FAULT;
  }
  std::string link;
  if (!replace_file(out_path, built.content, &error, &link)) {
    if (!link.empty()) {
      print_error(
          "%s: not written: the symbolic link %s is another user's, in a "
          "sticky folder that anyone may write\n",
          out_path.c_str(), shown_text(link).c_str());
    } else {
      print_error("%s: cannot write: %s\n", out_path.c_str(), error.c_str());
    }
    return STATUS_FAULT;
  }
  // By now the file is replaced, so a failure of standard output changes the exit status but not
  // the result on disk.
  std::printf("%s written to %s\n",
              counted(built.records, "record", "records").c_str(),
              out_path.c_str());
  return check_standard_output("velmoran-gazetteer", STATUS_DONE, STATUS_FAULT);
}
