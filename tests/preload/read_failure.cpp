// A library preloaded into the program by the fault-injection tests: the nth
// read of a file named parish.dat (counting read, pread and pread64 calls
// from the start of the process) fails with EIO. n comes from the environment
// variable FAIL_READ_AT; without it every read goes through.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadFn = ssize_t (*)(int, void*, size_t);
using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

std::atomic<long> gazetteer_reads{0};

bool is_gazetteer(int fd) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const char* base = std::strrchr(target, '/');
  return std::strcmp(base == nullptr ? target : base + 1, "parish.dat") == 0;
}

// Whether this read is the one to fail.
bool fails_now(int fd) {
  const char* at = std::getenv("FAIL_READ_AT");
  if (at == nullptr || !is_gazetteer(fd)) return false;
  return ++gazetteer_reads == std::atol(at);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  static ReadFn next = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
  if (fails_now(fd)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buffer, count);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  static PreadFn next = reinterpret_cast<PreadFn>(dlsym(RTLD_NEXT, "pread"));
  if (fails_now(fd)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  static PreadFn next = reinterpret_cast<PreadFn>(dlsym(RTLD_NEXT, "pread64"));
  if (fails_now(fd)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buffer, count, offset);
}
