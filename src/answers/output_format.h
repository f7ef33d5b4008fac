// The output formats of an answer, in one table: the name that chooses it,
// its media type and file name extension, whether it carries longitude and
// latitude (and so needs PROJ), and its writer.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "answers/answer.h"

enum class AnswerFormat { text, csv, json, geojson, geojsonseq, svg };

// Writes the answer to `out` as it goes, a row at a time; a failed write
// shows in the stream's error flag.
using AnswerWriter = void (*)(const Answer& answer, std::FILE* out);

struct OutputFormat {
  AnswerFormat format;
  const char* name;  // as --format and a request's format= give it
  const char* media_type;
  const char* file_extension;  // of a file that holds it, without the dot
  bool needs_lon_lat;          // positions converted through PROJ first
  AnswerWriter writer;
};

extern const OutputFormat OUTPUT_FORMATS[6];

const OutputFormat& output_format(AnswerFormat format);

// The format named `name` (in any case), or null.
const OutputFormat* output_format_named(const std::string& name);

// "text, csv, json, geojson, geojsonseq, svg": the names, for help texts and
// messages.
std::string output_format_names();

// What `write` writes to the stream it is given, as one text; empty when
// there is no memory for it.
std::string written_text(const std::function<void(std::FILE*)>& write);

// What `writer` writes for `answer`, as one text (for tests, and for
// whoever needs the whole answer at once).
std::string written_answer(AnswerWriter writer, const Answer& answer);

// Writes `bytes` with their known length.
inline void write_bytes(std::FILE* out, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), out);
}
