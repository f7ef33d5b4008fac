// velmoran-gazetteer: builds gazetteer files for velmoran from tables of
// places, checks them, and answers from them: the parishes of a name, those
// near one, and the distance between two.
#include "gazetteer_tool.h"

int main(int argc, char** argv) { return run_gazetteer_tool(argc, argv); }
