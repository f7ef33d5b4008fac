/*
 * Looks up output formats in a fixed table and runs writers into a string. A caller gets a table
 * row by enum value or by name and can call its writer on a stream; written_answer instead wraps a
 * writer for written_text, which captures the stream in memory.
 */
#include "answers/output_format.h"

#include <strings.h>

#include <cstdlib>

#include "answers/csv_writer.h"
#include "answers/geojson_writer.h"
#include "answers/json_writer.h"
#include "answers/svg_writer.h"
#include "answers/text_writer.h"

namespace {

void write_answer_svg(const Answer& answer, std::FILE* out) {
  write_svg(answer, out);
}

}  // namespace

// The order matters: the first row is the fallback of output_format, and output_format_names lists
// the names in this order.
const OutputFormat OUTPUT_FORMATS[6] = {
    {AnswerFormat::text, "text", "text/plain; charset=utf-8", "txt", false,
     write_answer_text},
    {AnswerFormat::csv, "csv", "text/csv; charset=utf-8", "csv", true,
     write_answer_csv},
    {AnswerFormat::json, "json", "application/json", "json", true,
     write_answer_json},
    {AnswerFormat::geojson, "geojson", "application/geo+json", "geojson", true,
     write_answer_geojson},
    {AnswerFormat::geojsonseq, "geojsonseq", "application/geo+json-seq",
     "geojsons", true, write_answer_geojsonseq},
    {AnswerFormat::svg, "svg", "image/svg+xml", "svg", false, write_answer_svg},
};

const OutputFormat& output_format(AnswerFormat format) {
  for (const OutputFormat& f : OUTPUT_FORMATS) {
    if (f.format == format) return f;
  }
  return OUTPUT_FORMATS[0];
}

const OutputFormat* output_format_named(const std::string& name) {
  // In any case: SVG and Json are as clear as svg and json.
  for (const OutputFormat& f : OUTPUT_FORMATS) {
    // The pointer refers to the static table, so it stays valid and must not be freed.
    if (strcasecmp(name.c_str(), f.name) == 0) return &f;
  }
  return nullptr;
}

std::string output_format_names() {
  std::string names;
  for (const OutputFormat& f : OUTPUT_FORMATS) {
    if (!names.empty()) names += ", ";
    names += f.name;
  }
  return names;
}

std::string written_text(const std::function<void(std::FILE*)>& write) {
  char* bytes = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&bytes, &size);
  if (out == nullptr) return "";
  write(out);
  // Closing flushes the stream and settles bytes and size, so both are read only after it.
  std::fclose(out);
  // The explicit size keeps any null bytes in the output.
  std::string text(bytes, size);
  // The buffer of open_memstream belongs to the caller, even after the stream is closed.
  std::free(bytes);
  return text;
}

std::string written_answer(AnswerWriter writer, const Answer& answer) {
  return written_text([&](std::FILE* out) { writer(answer, out); });
}
