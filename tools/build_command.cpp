#include "build_command.h"

#include <cstdio>

#include "files/exit_status.h"
#include "files/standard_output.h"
#include "files/whole_file.h"
#include "gazetteer_files/gazetteer_build.h"
#include "texts/message_text.h"

int build_command(const std::string& csv_path, const std::string& out_path) {
  std::string csv;
  std::string error;
  if (!read_whole_file(csv_path, &csv, &error)) {
    std::fprintf(stderr, "%s: cannot read: %s\n", csv_path.c_str(),
                 error.c_str());
    return STATUS_FAULT;
  }
  switch (refuse_output(out_path, csv_path)) {
    case OutputRefusal::NOT_REGULAR:
      std::fprintf(stderr, "%s: not written: it is not a regular file\n",
                   out_path.c_str());
      return STATUS_FAULT;
    case OutputRefusal::IS_INPUT:
      std::fprintf(stderr, "%s: not written: it is the table being read\n",
                   out_path.c_str());
      return STATUS_FAULT;
    case OutputRefusal::NONE:
      break;
  }
  BuiltGazetteer built = build_gazetteer(csv, csv_path);
  for (const std::string& warning : built.warnings) {
    std::fprintf(stderr, "%s\n", warning.c_str());
  }
  if (!built.messages.empty()) {
    for (const std::string& message : built.messages) {
      std::fprintf(stderr, "%s\n", message.c_str());
    }
    std::fprintf(
        stderr, "%s: not written (%s)\n", out_path.c_str(),
        counted(static_cast<long>(built.messages.size()), "problem", "problems")
            .c_str());
    return STATUS_FAULT;
  }
  if (!replace_file(out_path, built.content, &error)) {
    std::fprintf(stderr, "%s: cannot write: %s\n", out_path.c_str(),
                 error.c_str());
    return STATUS_FAULT;
  }
  std::printf("%s written to %s\n",
              counted(built.records, "record", "records").c_str(),
              out_path.c_str());
  return check_standard_output("velmoran-gazetteer", STATUS_DONE, STATUS_FAULT);
}
