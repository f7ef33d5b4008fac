#include "files/temp_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char SUFFIX[] = ".XXXXXX";
constexpr size_t SUFFIX_LENGTH = sizeof SUFFIX - 1;
constexpr int MAX_TRIES = 100;

// The signal handlers can use nothing but these: the folder is a
// descriptor of its own and the name is copied here, both with the signals
// blocked.
int temp_folder = -1;
char temp_name[NAME_MAX + 1];
volatile sig_atomic_t temp_kept = 0;

extern "C" void remove_temp_and_reraise(int signal_number) {
  remove_temp_file_on_signal();
  // SA_RESETHAND has put back the default action, and the signal stays
  // blocked until this handler returns; then it ends the process.
  ::raise(signal_number);
}

// Six letters or digits for the X's: from the system's random source, or
// where it has none to give, from the clock, the process and a count.
void fill_random(char* x) {
  static const char LETTERS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[SUFFIX_LENGTH - 1];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) !=
      static_cast<ssize_t>(sizeof bytes)) {
    static unsigned count = 0;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long mix =
        static_cast<unsigned long long>(now.tv_nsec) ^
        (static_cast<unsigned long long>(::getpid()) << 32) ^
        (++count * 0x9E3779B97F4A7C15ull);
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
    }
  }
  for (size_t i = 0; i < sizeof bytes; ++i) {
    x[i] = LETTERS[bytes[i] % (sizeof LETTERS - 1)];
  }
}

}  // namespace

void ending_signals(sigset_t* set) {
  sigemptyset(set);
  for (int s :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
        SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT}) {
    sigaddset(set, s);
  }
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(set, s);
}

SignalsBlocked::SignalsBlocked() {
  sigset_t set;
  ending_signals(&set);
  sigprocmask(SIG_BLOCK, &set, &before);
}

SignalsBlocked::~SignalsBlocked() {
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

std::string temp_name_template(const std::string& name) {
  std::string made(name, 0,
                   std::min<size_t>(name.size(), NAME_MAX - SUFFIX_LENGTH));
  made.append(SUFFIX, SUFFIX_LENGTH);
  return made;
}

int create_temp_file(int folder, const std::string& name,
                     std::string* made_name) {
  std::string candidate = temp_name_template(name);
  char* x = candidate.data() + candidate.size() - (SUFFIX_LENGTH - 1);
  SignalsBlocked blocked;
  for (int tries = 0; tries < MAX_TRIES; ++tries) {
    fill_random(x);
    int fd = ::openat(folder, candidate.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    int kept_folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (kept_folder < 0) {
      int saved = errno;
      ::unlinkat(folder, candidate.c_str(), 0);
      ::close(fd);
      errno = saved;
      return -1;
    }
    temp_folder = kept_folder;
    std::memcpy(temp_name, candidate.c_str(), candidate.size() + 1);
    temp_kept = 1;
    *made_name = candidate;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool release_temp_file(const char* target) {
  SignalsBlocked blocked;
  if (!temp_kept) {
    errno = ENOENT;
    return target == nullptr;
  }
  bool ok = target != nullptr &&
            ::renameat(temp_folder, temp_name, temp_folder, target) == 0;
  int saved = errno;
  if (!ok) ::unlinkat(temp_folder, temp_name, 0);
  temp_kept = 0;
  ::close(temp_folder);
  temp_folder = -1;
  errno = saved;
  return ok || target == nullptr;
}

void remove_temp_file_on_signal() {
  if (temp_kept) {
    int saved = errno;
    ::unlinkat(temp_folder, temp_name, 0);
    errno = saved;
  }
}

void take_temp_file_signals() {
  sigset_t set;
  ending_signals(&set);
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&set, s) != 1) continue;
    struct sigaction previous;
    if (sigaction(s, nullptr, &previous) != 0 ||
        previous.sa_handler != SIG_DFL) {
      continue;  // nohup and the like: the signal is not to end the process
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = s == SIGXFSZ ? SIG_IGN : remove_temp_and_reraise;
    // No second ending signal comes into the handler of the first.
    action.sa_mask = set;
    action.sa_flags = s == SIGXFSZ ? 0 : static_cast<int>(SA_RESETHAND);
    sigaction(s, &action, nullptr);
  }
}
