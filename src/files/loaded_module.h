// Modules loaded on demand: the big libraries that only some commands need
// (ICU, PROJ) sit in modules of their own beside the program, so that the
// commands that do not need them never pay for loading them. Also where an
// installed copy keeps its data, found from the program in the same way.
#pragma once

#include <string>

// Loads the module `name` ("velmoran-icu.so"): beside the running program in
// a build tree, else in the module folder of an installed one. It stays
// loaded to the end of the process. Returns null, with every place tried
// and why it failed in `error`, when neither holds a module that loads.
void* open_module(const char* name, std::string* error);

// The address of `symbol` in a module that open_module gave, or null.
void* module_symbol(void* module, const char* symbol);

// The folder that an installed copy keeps its data in (the coastline, the
// county names), found from the running program's own folder, so that a
// copy installed under any prefix finds its own.
std::string installed_data_folder();
