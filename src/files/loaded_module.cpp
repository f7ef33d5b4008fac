#include "files/loaded_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

// The folder of the running program: the modules sit beside it in a build
// tree, and in VELMORAN_MODULE_DIR (relative to it) when installed; the data
// in VELMORAN_DATA_SUBDIR (relative to it too).
std::string program_folder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string folder(path, static_cast<size_t>(length));
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? "." : folder.substr(0, slash);
}

}  // namespace

void* open_module(const char* name, std::string* error) {
  std::string folder = program_folder();
  std::string tried;
  for (const std::string& path :
       {folder + "/" + name, folder + "/" + VELMORAN_MODULE_DIR + "/" + name}) {
    // Kept loaded to the end: the caches of the libraries stay reachable
    // for the leak checker, and a second user finds the module at once.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module != nullptr) return module;
    const char* reason = dlerror();
    if (!tried.empty()) tried += "; ";
    tried += reason != nullptr ? reason : path;
  }
  *error = tried;
  return nullptr;
}

void* module_symbol(void* module, const char* symbol) {
  return dlsym(module, symbol);
}

std::string installed_data_folder() {
  return program_folder() + "/" + VELMORAN_DATA_SUBDIR;
}
