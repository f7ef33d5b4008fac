// velmoran-gazetteer: builds gazetteer files for velmoran from tables of
// places, checks them, and answers from them: the parishes of a name, those
// near one, and the distance between two.
#include <malloc.h>

#include "files/standard_output.h"
#include "files/temp_file.h"
#include "gazetteer_tool.h"

int main(int argc, char** argv) {
  // The tool has no signal handling of its own: an interrupted build
  // leaves no temporary file.
  take_temp_file_signals();
  buffer_standard_output();
#ifdef M_MMAP_THRESHOLD
  // Blocks of a megabyte or more are mapped on their own and go back to
  // the system when freed: otherwise the heap keeps the sort's freed work
  // space, as the allocator raises its threshold to the size of the first
  // large block freed, and the writers' own memory comes on top of it.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  return run_gazetteer_tool(argc, argv);
}
