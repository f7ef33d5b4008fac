// velmoran-gazetteer: builds gazetteer files for velmoran from tables of
// places, checks them, and answers from them: the parishes of a name, those
// near one, and the distance between two.
#include "files/standard_output.h"
#include "files/temp_file.h"
#include "gazetteer_tool.h"

int main(int argc, char** argv) {
  // The tool has no signal handling of its own: an interrupted build
  // leaves no temporary file.
  take_temp_file_signals();
  buffer_standard_output();
  return run_gazetteer_tool(argc, argv);
}
