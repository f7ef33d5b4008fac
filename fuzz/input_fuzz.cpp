// Fuzz target: the readers of typed answers over arbitrary input, given as
// a stream or as standard input: the line reader, the whole-line reader,
// the answer reader, the choice and distance prompts and the pause. Each
// must end at the end of the input with an answer of the promised form.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/input.h"
#include "console/pause.h"
#include "distance/units.h"
#include "expect.h"

namespace {

std::string input_path() {
  return "/tmp/velmoran-fuzz-input-" + std::to_string(getpid()) + ".txt";
}

// The bytes after the first as standard input; false when that fails.
bool make_stdin(const uint8_t* data, size_t size) {
  static const std::string path = input_path();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  if (std::fclose(f) != 0) return false;
  return std::freopen(path.c_str(), "rb", stdin) != nullptr;
}

// A buffer with a guard byte after the `length` bytes that may be written.
struct Guarded {
  char bytes[LINE_BUFFER_SIZE + 1];
  Guarded() { std::memset(bytes, 0x7f, sizeof bytes); }
  bool guard_intact(size_t length) const {
    return static_cast<unsigned char>(bytes[length]) == 0x7f;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The prompts go nowhere; libFuzzer reports on standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || !make_stdin(data, size)) return 0;
  // Enough calls to read every byte even when each call takes one.
  const size_t most_calls = size + 2;
  switch (data[0] % 6) {
    case 0: {
      Guarded line;
      size_t calls = 0;
      while (input_line(stdin, line.bytes) != nullptr) {
        expect(std::strlen(line.bytes) < LINE_BUFFER_SIZE);
        expect(line.guard_intact(LINE_BUFFER_SIZE));
        expect(++calls <= most_calls);
      }
      break;
    }
    case 1: {
      int keep = data[0] / 6 % 60;
      Guarded line;
      size_t calls = 0;
      while (input_whole_line(stdin, line.bytes, keep) != nullptr) {
        expect(std::strlen(line.bytes) <= static_cast<size_t>(keep));
        expect(line.guard_intact(static_cast<size_t>(keep) + 1));
        expect(std::strchr(line.bytes, '\n') == nullptr);
        expect(++calls <= most_calls);
      }
      break;
    }
    case 2: {
      Guarded line;
      size_t calls = 0;
      while (input_answer(line.bytes) != nullptr) {
        expect(std::strlen(line.bytes) < LINE_BUFFER_SIZE);
        expect(line.guard_intact(LINE_BUFFER_SIZE));
        expect(std::strchr(line.bytes, '\n') == nullptr);
        expect(++calls <= most_calls);
      }
      break;
    }
    case 3: {
      int low = data[0] / 6 % 5 - 1;
      int high = low + data[0] / 30;
      bool ended = false;
      for (size_t calls = 0; !ended; ++calls) {
        int choice = ask_choice(low, high, &ended);
        expect(choice == 0 || (choice >= low && choice <= high));
        expect(!ended || choice == 0);
        expect(calls <= most_calls);
      }
      break;
    }
    case 4: {
      Unit unit = data[0] / 6 % 2 == 0 ? Unit::miles : Unit::km;
      double km = ask_distance(unit);
      expect(std::isfinite(km) && km >= 0);
      break;
    }
    case 5: {
      size_t calls = 0;
      while (std::feof(stdin) == 0) {
        int key = press_return();
        expect(key >= 0 && key <= 255);
        expect(++calls <= most_calls);
      }
      break;
    }
  }
  return 0;
}
