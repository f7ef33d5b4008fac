#include "files/temp_file.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int WATCHED_SIGNALS[] = {SIGINT, SIGHUP, SIGTERM};
constexpr int SIGNAL_COUNT = sizeof WATCHED_SIGNALS / sizeof WATCHED_SIGNALS[0];
constexpr size_t PATH_BYTES = 4096;

// The signal handler can use nothing but these: the path is copied here
// before the handler is installed and is never freed.
char temp_path[PATH_BYTES];
volatile sig_atomic_t temp_watched = 0;
struct sigaction previous_actions[SIGNAL_COUNT];
bool installed[SIGNAL_COUNT];

extern "C" void remove_temp_and_reraise(int signal_number) {
  if (temp_watched) ::unlink(temp_path);
  // SA_RESETHAND has put back the default action, and the signal stays
  // blocked until this handler returns; then it ends the process.
  ::raise(signal_number);
}

sigset_t watched_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : WATCHED_SIGNALS) sigaddset(&set, s);
  return set;
}

}  // namespace

int create_temp_file(char* name_template) {
  if (std::strlen(name_template) >= PATH_BYTES) {
    errno = ENAMETOOLONG;
    return -1;
  }
  // No signal may come between the file's creation and its watch.
  sigset_t set = watched_set();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  int fd = ::mkstemp(name_template);
  int saved = errno;
  if (fd >= 0) {
    std::memcpy(temp_path, name_template, std::strlen(name_template) + 1);
    temp_watched = 1;
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
      struct sigaction action;
      std::memset(&action, 0, sizeof action);
      action.sa_handler = remove_temp_and_reraise;
      sigemptyset(&action.sa_mask);
      action.sa_flags = static_cast<int>(SA_RESETHAND);
      installed[i] = false;
      if (sigaction(WATCHED_SIGNALS[i], nullptr, &previous_actions[i]) != 0 ||
          previous_actions[i].sa_handler == SIG_IGN) {
        continue;  // nohup and the like: the signal is not to end the tool
      }
      installed[i] = sigaction(WATCHED_SIGNALS[i], &action, nullptr) == 0;
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved;
  return fd;
}

bool release_temp_file(const char* target) {
  sigset_t set = watched_set();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  bool ok = target != nullptr && std::rename(temp_path, target) == 0;
  int saved = errno;
  if (!ok) ::unlink(temp_path);
  temp_watched = 0;
  for (int i = 0; i < SIGNAL_COUNT; ++i) {
    if (installed[i])
      sigaction(WATCHED_SIGNALS[i], &previous_actions[i], nullptr);
    installed[i] = false;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved;
  return ok || target == nullptr;
}
