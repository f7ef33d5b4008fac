/*
 * Writes fixed text through one right-aligned format: a 37-character line in a field of 57 gets 20
 * blanks before it, so a line of another length would no longer line up on the left.
 */
#include "app/banner.h"

namespace {

// Each line is exactly 37 characters, right-aligned in a field of 57.
const char* const RULE = "=====================================";
const char* const TITLE = "              VELMORAN               ";
const char* const CREDIT = "  Parish finder and distance tables  ";
const char* const CONTACT = "  Help and file formats: man velmoran";

}  // namespace

void print_banner(std::FILE* stream) {
  std::fprintf(stream, "%57s\n", RULE);
  std::fprintf(stream, "%57s\n", TITLE);
  std::fprintf(stream, "%57s\n\n", RULE);
  std::fprintf(stream, "%57s\n\n", CREDIT);
  std::fprintf(stream, "%57s\n\n", CONTACT);
}
