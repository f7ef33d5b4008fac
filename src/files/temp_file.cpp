#include "files/temp_file.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int WATCHED_SIGNALS[] = {SIGINT, SIGHUP, SIGTERM};
constexpr size_t PATH_BYTES = 4096;

// The signal handlers can use nothing but these: the path is copied here
// with the signals blocked, and is never freed.
char temp_path[PATH_BYTES];
volatile sig_atomic_t temp_kept = 0;

extern "C" void remove_temp_and_reraise(int signal_number) {
  remove_temp_file_on_signal();
  // SA_RESETHAND has put back the default action, and the signal stays
  // blocked until this handler returns; then it ends the process.
  ::raise(signal_number);
}

}  // namespace

SignalsBlocked::SignalsBlocked() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : WATCHED_SIGNALS) sigaddset(&set, s);
  sigprocmask(SIG_BLOCK, &set, &before);
}

SignalsBlocked::~SignalsBlocked() {
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

int create_temp_file(char* name_template) {
  if (std::strlen(name_template) >= PATH_BYTES) {
    errno = ENAMETOOLONG;
    return -1;
  }
  SignalsBlocked blocked;
  int fd = ::mkstemp(name_template);
  if (fd >= 0) {
    std::memcpy(temp_path, name_template, std::strlen(name_template) + 1);
    temp_kept = 1;
  }
  return fd;
}

bool release_temp_file(const char* target) {
  SignalsBlocked blocked;
  if (!temp_kept) {
    errno = ENOENT;
    return target == nullptr;
  }
  bool ok = target != nullptr && std::rename(temp_path, target) == 0;
  int saved = errno;
  if (!ok) ::unlink(temp_path);
  temp_kept = 0;
  errno = saved;
  return ok || target == nullptr;
}

void remove_temp_file_on_signal() {
  if (temp_kept) {
    int saved = errno;
    ::unlink(temp_path);
    errno = saved;
  }
}

void take_temp_file_signals() {
  for (int s : WATCHED_SIGNALS) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = remove_temp_and_reraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    struct sigaction previous;
    if (sigaction(s, nullptr, &previous) != 0 ||
        previous.sa_handler == SIG_IGN) {
      continue;  // nohup and the like: the signal is not to end the process
    }
    sigaction(s, &action, nullptr);
  }
}
