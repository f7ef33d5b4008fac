/*
 * Pairs each path of the web page with its media type and with the bytes linked into the program.
 */
#include "page_files.h"

#include <cstddef>

// From page_bytes.cpp, which the build writes from web/page.
extern const char INDEX_HTML[];
// The size comes as a symbol of its own because sizeof cannot measure an array declared without
// bounds.
extern const std::size_t INDEX_HTML_SIZE;
extern const char PAGE_CSS[];
extern const std::size_t PAGE_CSS_SIZE;
extern const char PAGE_JS[];
extern const std::size_t PAGE_JS_SIZE;
extern const char FAVICON_SVG[];
extern const std::size_t FAVICON_SVG_SIZE;

std::vector<PageFile> page_files() {
  return {
      {"/", "text/html; charset=utf-8", {INDEX_HTML, INDEX_HTML_SIZE}},
      {"/page.css", "text/css; charset=utf-8", {PAGE_CSS, PAGE_CSS_SIZE}},
      {"/page.js", "text/javascript; charset=utf-8", {PAGE_JS, PAGE_JS_SIZE}},
      {"/favicon.svg", "image/svg+xml", {FAVICON_SVG, FAVICON_SVG_SIZE}},
  };
}
