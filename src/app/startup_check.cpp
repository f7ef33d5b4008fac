#include "app/startup_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gazetteer/data_file.h"
#include "gazetteer/gazetteer_reader.h"

namespace {

std::string current_directory() {
  std::string path(4096, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (path.size() > (1u << 20)) return ".";
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

}  // namespace

void warn_about_gazetteer() {
  int fd = open_data_file(PARISH_FILE);
  struct stat st;
  bool opened = fd >= 0 && ::fstat(fd, &st) == 0;
  if (fd >= 0) ::close(fd);
  if (!opened) {
    std::fprintf(stderr,
                 "velmoran: no parish.dat in %s; the searches need one there "
                 "(see man velmoran)\n",
                 current_directory().c_str());
  } else if (st.st_size == 0) {
    std::fprintf(stderr,
                 "velmoran: parish.dat in %s is empty; the searches will "
                 "find nothing\n",
                 current_directory().c_str());
  } else if (st.st_size % RECORD_SIZE != 0) {
    std::fprintf(stderr,
                 "velmoran: parish.dat in %s has %lld bytes, not a whole "
                 "number of 67-byte records; try velmoran-gazetteer check "
                 "parish.dat\n",
                 current_directory().c_str(),
                 static_cast<long long>(st.st_size));
  }
}
