// VELMORAN: finds parishes in a national gazetteer by name and works out the
// distances between them.
#include "app/main_menu.h"

int main() { return run_velmoran(); }
