// The output formats of an answer, in one table: the name that chooses it,
// its media type, whether it carries longitude and latitude (and so needs
// PROJ), and its writer.
#pragma once

#include <string>

#include "answers/answer.h"

enum class AnswerFormat { text, csv, json, geojson, svg };

using AnswerWriter = std::string (*)(const Answer& answer);

struct OutputFormat {
  AnswerFormat format;
  const char* name;  // as --format and a request's format= give it
  const char* media_type;
  bool needs_lon_lat;   // positions converted through PROJ first
  AnswerWriter writer;  // null when the tool was built without its library
};

extern const OutputFormat OUTPUT_FORMATS[5];

const OutputFormat& output_format(AnswerFormat format);

// The format named `name` (in any case), or null.
const OutputFormat* output_format_named(const std::string& name);

// "text, csv, json, geojson, svg": the names, for help texts and messages.
std::string output_format_names();
