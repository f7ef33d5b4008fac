// velmoran-gazetteer: builds gazetteer files for velmoran from tables of
// places, and checks them.
#include "gazetteer_tool.h"

int main(int argc, char** argv) { return run_gazetteer_tool(argc, argv); }
