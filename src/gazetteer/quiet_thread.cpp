#include "gazetteer/quiet_thread.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

namespace {

// Where a new thread starts: away from its maker's processor, when it may
// use another, and then anywhere it may run.
struct Placement {
  bool away = false;
#ifdef __linux__
  cpu_set_t allowed;    // the processors the maker may use
  cpu_set_t elsewhere;  // those less the one it runs on
#endif
  // Set once the new thread has been moved away, or was not to be.
  std::atomic<bool> placed{false};
};

void plan_placement(Placement* placement) {
#ifdef __linux__
  const int here = sched_getcpu();
  if (sched_getaffinity(0, sizeof placement->allowed, &placement->allowed) !=
          0 ||
      here < 0 || here >= CPU_SETSIZE ||
      !CPU_ISSET(here, &placement->allowed) ||
      CPU_COUNT(&placement->allowed) < 2) {
    return;
  }
  placement->elsewhere = placement->allowed;
  CPU_CLR(here, &placement->elsewhere);
  placement->away = true;
#else
  (void)placement;
#endif
}

}  // namespace

bool start_quiet_thread(std::thread* thread, std::function<void()> work) {
  std::shared_ptr<Placement> placement;
  try {
    placement = std::make_shared<Placement>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  plan_placement(placement.get());
  if (!placement->away) placement->placed.store(true);
  // A new thread takes the signal mask of the thread that makes it.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  bool started = true;
  try {
    *thread = std::thread([placement, work = std::move(work)] {
      placement->placed.wait(false, std::memory_order_acquire);
#ifdef __linux__
      // Running away from its maker by now, it may go anywhere the maker
      // may from here on.
      if (placement->away) {
        (void)sched_setaffinity(0, sizeof placement->allowed,
                                &placement->allowed);
      }
#endif
      work();
    });
  } catch (const std::system_error&) {
    started = false;
  } catch (const std::bad_alloc&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
#ifdef __linux__
  if (started && placement->away) {
    // A new thread is often queued on its maker's processor, and then waits
    // until the maker sleeps or the scheduler moves it, a millisecond or
    // more later; the two are meant to run side by side at once.
    (void)pthread_setaffinity_np(thread->native_handle(),
                                 sizeof placement->elsewhere,
                                 &placement->elsewhere);
    placement->placed.store(true, std::memory_order_release);
    placement->placed.notify_one();
  }
#endif
  return started;
}

unsigned usable_processors() {
#ifdef __linux__
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}
