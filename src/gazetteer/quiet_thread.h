// Threads that work beside a program's main thread. Each starts with every
// signal blocked, so that the handlers a program sets run on its main thread
// only, and a thread that cannot be had is a false answer, not an exception;
// and the wait of one thread for another.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Starts `work` on `thread`, on another processor than the calling thread's
// where it may use more than one; from there it may move to any of them.
// False, with `thread` left as it was, when no thread can be made.
[[nodiscard]] bool start_quiet_thread(std::thread* thread,
                                      std::function<void()> work);

// The processors the calling thread may run on: those it is held to where
// it is held, else all there are; at least 1.
unsigned usable_processors();

// How long a wait for another thread first watches for its answer before it
// sleeps: a sleeper is often woken a millisecond or more after it is told.
constexpr std::chrono::microseconds WATCH_TIME{4000};

// Waits until `value` is no longer `old` and returns what it became; first
// watches for WATCH_TIME when `watch` says that the thread that changes it
// has a processor of its own.
template <typename T>
T watch_for_change(const std::atomic<T>& value, T old, bool watch) {
  if (watch) {
    const auto until = std::chrono::steady_clock::now() + WATCH_TIME;
    for (unsigned k = 1;; ++k) {
      const T now = value.load(std::memory_order_acquire);
      if (now != old) return now;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
      if (k % 256 == 0 && std::chrono::steady_clock::now() >= until) break;
    }
  }
  value.wait(old, std::memory_order_acquire);
  return value.load(std::memory_order_acquire);
}
