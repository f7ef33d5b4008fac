// Threads started beside the main thread: the work runs with every signal
// blocked, the maker's signals are as they were, and the thread may use
// exactly the processors its maker may, however many those are, which are
// the processors a thread counts as usable.
#include "gazetteer/quiet_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <thread>
#include <vector>

namespace {

TEST(QuietThread, WorksWithEverySignalBlockedAndLeavesTheMakersAsTheyWere) {
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  std::vector<int> unblocked;
  std::thread thread;
  ASSERT_TRUE(start_quiet_thread(&thread, [&] {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT}) {
      if (sigismember(&mask, signal) != 1) unblocked.push_back(signal);
    }
  }));
  thread.join();
  EXPECT_TRUE(unblocked.empty());
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int signal = 1; signal < NSIG; ++signal) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal))
        << "signal " << signal;
  }
}

#ifdef __linux__
// Runs a thread started from a maker held to `cpus`. False where the maker
// may not be held to them; else `got` holds the processors that the
// thread's work may use, and `usable` what the maker counts as its own.
bool start_on(const cpu_set_t& cpus, cpu_set_t* got, unsigned* usable) {
  bool held = false;
  CPU_ZERO(got);
  std::thread maker([&] {
    if (sched_setaffinity(0, sizeof cpus, &cpus) != 0) return;
    held = true;
    *usable = usable_processors();
    std::thread worker;
    if (!start_quiet_thread(
            &worker, [&] { (void)sched_getaffinity(0, sizeof *got, got); })) {
      return;
    }
    worker.join();
  });
  maker.join();
  return held;
}

TEST(QuietThread, MayUseExactlyTheProcessorsItsMakerMay) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  ASSERT_FALSE(cpus.empty());
  // Every processor, one alone, and two where there are two.
  std::vector<cpu_set_t> cases = {allowed};
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpus.front(), &one);
  cases.push_back(one);
  if (cpus.size() >= 2) {
    cpu_set_t two = one;
    CPU_SET(cpus.back(), &two);
    cases.push_back(two);
  }
  for (const cpu_set_t& set : cases) {
    cpu_set_t got;
    unsigned usable = 0;
    if (!start_on(set, &got, &usable)) continue;  // not ours to choose here
    EXPECT_TRUE(CPU_EQUAL(&got, &set))
        << CPU_COUNT(&set) << " processors allowed, " << CPU_COUNT(&got)
        << " in the thread";
    // And a thread held to them counts only them as its own.
    EXPECT_EQ(usable, static_cast<unsigned>(CPU_COUNT(&set)));
  }
}
#endif

}  // namespace
