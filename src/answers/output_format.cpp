#include "answers/output_format.h"

#include <strings.h>

#include "answers/csv_writer.h"
#include "answers/svg_writer.h"
#include "answers/text_writer.h"
#ifdef VELMORAN_HAVE_JSON
#include "answers/geojson_writer.h"
#include "answers/json_writer.h"
#define VELMORAN_JSON_WRITER(writer) writer
#else
#define VELMORAN_JSON_WRITER(writer) nullptr
#endif

const OutputFormat OUTPUT_FORMATS[5] = {
    {AnswerFormat::text, "text", "text/plain; charset=utf-8", false,
     answer_text},
    {AnswerFormat::csv, "csv", "text/csv; charset=utf-8", true, answer_csv},
    {AnswerFormat::json, "json", "application/json", true,
     VELMORAN_JSON_WRITER(answer_json)},
    {AnswerFormat::geojson, "geojson", "application/geo+json", true,
     VELMORAN_JSON_WRITER(answer_geojson)},
    {AnswerFormat::svg, "svg", "image/svg+xml", false, answer_svg},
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
