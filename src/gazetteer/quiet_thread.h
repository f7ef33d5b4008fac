// Threads that work beside a program's main thread. Each starts with every
// signal blocked, so that the handlers a program sets run on its main thread
// only, and a thread that cannot be had is a false answer, not an exception.
#pragma once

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
