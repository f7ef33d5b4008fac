// A library preloaded into the programs by the tests of interrupted writes:
// each fsync first raises the signal numbered in SIGNAL_AT_FSYNC, as if it
// came while a file was being written whole. Without it fsync just syncs.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
  using FsyncFn = int (*)(int);
  static FsyncFn next = reinterpret_cast<FsyncFn>(dlsym(RTLD_NEXT, "fsync"));
  if (const char* sig = std::getenv("SIGNAL_AT_FSYNC")) raise(std::atoi(sig));
  return next(fd);
}
