#include "web_api/tree_upload.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>

#include "answers/answer_values.h"
#include "cell_answers/map_areas.h"
#include "map_files/map_sources.h"
#include "tree_answers/places_answer.h"
#include "web_api/api_answers.h"
#include "web_api/gazetteer_cells.h"

const char* const TREE_PATH = "/api/places";

namespace {

// The place-name table beside the gazetteer, as the tool finds it.
constexpr const char* NAME_TABLE_FILE = "place-names.tsv";
// The longest tree name taken, for titles and file names.
constexpr size_t MAX_NAME_BYTES = 255;

// The media type of a header value, without its parameters and spaces,
// for a comparison without case.
std::string media_type_of(const std::string& value) {
  size_t end = value.find(';');
  std::string type = value.substr(0, end);
  size_t first = type.find_first_not_of(" \t");
  size_t last = type.find_last_not_of(" \t");
  return first == std::string::npos ? "" : type.substr(first, last - first + 1);
}

// The parameters that a tree takes; any other is refused.
const char* const TREE_PARAMETERS[] = {"format", "name", "unit"};

// The tree's name as a browser gives a chosen file's: its last part, as
// titles show it.
std::string tree_name_of(const std::string& given) {
  size_t slash = given.find_last_of("/\\");
  std::string name =
      slash == std::string::npos ? given : given.substr(slash + 1);
  return name.empty() ? "tree.ged" : name;
}

bool read_tree_values(const QueryParams& params, PlacesRequest* places,
                      const PlacesFormatInfo** format, std::string* error) {
  for (const auto& [name, value] : params.pairs) {
    bool known = false;
    for (const char* p : TREE_PARAMETERS) known = known || name == p;
    if (!known) {
      *error = "unknown parameter '" + name + "' (" + TREE_PATH +
               " takes format, name, unit)";
      return false;
    }
  }
  if (const std::string* f = params.find("format")) {
    *format = places_format_named(*f);
    if (*format == nullptr) {
      *error = "format " + quoted(*f) + ": not one of " + places_format_names();
      return false;
    }
  }
  places->format = (*format)->format;
  const std::string* name = params.find("name");
  places->tree_name = tree_name_of(name != nullptr ? *name : "");
  if (places->tree_name.size() > MAX_NAME_BYTES) {
    *error = "name: longer than " + std::to_string(MAX_NAME_BYTES) + " bytes";
    return false;
  }
  return read_unit(params, &places->unit, error);
}

// The name that a download of the answer takes: the tree's own with
// "-places" (the tree itself with "-positions"), in the format's extension.
std::string tree_file_name(const std::string& tree,
                           const PlacesFormatInfo& format) {
  size_t dot = tree.rfind('.');
  std::string stem =
      dot == std::string::npos || dot == 0 ? tree : tree.substr(0, dot);
  stem += format.format == PlacesFormat::gedcom ? "-positions" : "-places";
  return safe_file_name(stem) + "." + format.file_extension;
}

}  // namespace

WebResponse tree_too_large() {
  return error_response(413, "a tree of more than 64 MB is not taken");
}

bool tree_request_allowed(const OwnHost& own, const WebRequest& request,
                          WebResponse* refusal) {
  // A browser names the page that sends a POST: only this server's own.
  const std::string* origin = request_header(request, "Origin");
  const std::string scheme = "http://";
  if (origin != nullptr &&
      (origin->compare(0, scheme.size(), scheme) != 0 ||
       !host_allowed(own, origin->substr(scheme.size())))) {
    *refusal =
        error_response(403, "a tree is taken only from this server's page");
    return false;
  }
  // A page of another site can send a POST of a few types without asking
  // first; this header and this type make its browser ask, with a
  // preflight that the server refuses.
  const std::string* marker = request_header(request, "X-Velmoran");
  if (marker == nullptr || *marker != "1") {
    *refusal = error_response(
        403,
        "a tree is taken only from this server's page, with the header "
        "X-Velmoran: 1");
    return false;
  }
  const std::string* type = request_header(request, "Content-Type");
  if (type == nullptr || strcasecmp(media_type_of(*type).c_str(),
                                    "application/octet-stream") != 0) {
    *refusal = error_response(
        415,
        "a tree is sent as application/octet-stream, the file's bytes "
        "as they are");
    return false;
  }
  if (const std::string* length = request_header(request, "Content-Length")) {
    errno = 0;
    char* end = nullptr;
    unsigned long long bytes = std::strtoull(length->c_str(), &end, 10);
    if (errno != 0 || end == length->c_str() || bytes > MAX_TREE_BYTES) {
      *refusal = tree_too_large();
      return false;
    }
  }
  return true;
}

WebResponse tree_answer(const WebSite& site, const QueryParams& params,
                        const WebRequest& request) {
  if (request.body.size() > MAX_TREE_BYTES) return tree_too_large();
  std::string error;
  PlacesRequest places;
  const PlacesFormatInfo* format = &places_format(PlacesFormat::json);
  if (!read_tree_values(params, &places, &format, &error)) {
    return error_response(400, error);
  }
  places.gazetteer = site.gazetteer;
  const DataPlaces data{site.gazetteer, site.data_dir};
  places.county_table = found_data_file(data, COUNTY_FILE);
  places.name_table = found_data_file(data, NAME_TABLE_FILE);
  if (format->format == PlacesFormat::svg) {
    // The land and the county names as the files are now; a fault of
    // theirs leaves their part out, as the tool's map does (what the tool
    // warns of on standard error has no place in a response).
    std::vector<std::string> warnings;
    places.map = find_map_sources(data, "", "", &warnings);
    // The county areas and colours from the parishes and colours kept for
    // the file's version, drawn as the tool draws them, so that the map is
    // the tool's to the byte (a tree is sent seldom, and its map is not
    // asked for again and again as the page's maps are). The map is drawn
    // while the checked answer is read, so the version is the file's then:
    // when it changes meanwhile, the answer is read again, and so is its
    // map.
    places.add_map_areas = [&site, data](Answer* map) {
      std::string why;
      FileVersion now;
      std::shared_ptr<const GazetteerCells> cells;
      if (file_version(site.gazetteer, &now)) {
        cells = gazetteer_cells(site.cells, data, now, &why);
      }
      // Where they cannot be had the map colours its own dots, as the
      // tool's does; a response has no place for the reason.
      if (cells != nullptr) add_map_areas(cells->areas, map, &why);
    };
  }
  PlacesResult result;
  auto answer = [&] {
    result = answer_places(request.body, places);
    return result.status == PlacesStatus::file_fault ||
           result.status == PlacesStatus::bad_tree;
  };
  if (!checked_answer(site, answer, &error)) return error_response(503, error);
  switch (result.status) {
    case PlacesStatus::bad_tree:
      return error_response(400, result.message);
    case PlacesStatus::file_fault:
      return error_response(503, without_server_paths(site, result.message));
    case PlacesStatus::all_found:
    case PlacesStatus::not_all:
      break;
  }
  WebResponse response;
  response.headers.emplace_back("Content-Type", format->media_type);
  bool shown = format->format == PlacesFormat::json;
  response.headers.emplace_back(
      "Content-Disposition",
      std::string(shown ? "inline" : "attachment") + "; filename=\"" +
          tree_file_name(places.tree_name, *format) + "\"");
  response.body = std::move(result.body);
  return response;
}
