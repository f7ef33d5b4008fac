#include "tree_answers/places_answer.h"

#include <strings.h>

#include <unordered_map>

#include "gedcom/gedcom_file.h"

const PlacesFormatInfo PLACES_FORMATS[7] = {
    {PlacesFormat::text, "text", "text/plain; charset=utf-8", "txt"},
    {PlacesFormat::csv, "csv", "text/csv; charset=utf-8", "csv"},
    {PlacesFormat::json, "json", "application/json", "json"},
    {PlacesFormat::geojson, "geojson", "application/geo+json", "geojson"},
    {PlacesFormat::geojsonseq, "geojsonseq", "application/geo+json-seq",
     "geojsons"},
    {PlacesFormat::svg, "svg", "image/svg+xml", "svg"},
    {PlacesFormat::gedcom, "gedcom", "text/vnd.familysearch.gedcom", "ged"},
};

const PlacesFormatInfo& places_format(PlacesFormat format) {
  for (const PlacesFormatInfo& f : PLACES_FORMATS) {
    if (f.format == format) return f;
  }
  return PLACES_FORMATS[0];
}

const PlacesFormatInfo* places_format_named(const std::string& name) {
  for (const PlacesFormatInfo& f : PLACES_FORMATS) {
    if (strcasecmp(name.c_str(), f.name) == 0) return &f;
  }
  return nullptr;
}

std::string places_format_names() {
  std::string names;
  for (const PlacesFormatInfo& f : PLACES_FORMATS) {
    if (!names.empty()) names += ", ";
    names += f.name;
  }
  return names;
}

bool place_has_parish(const PlaceAnswer& place) {
  return place.match.outcome == PlaceOutcome::found ||
         place.match.outcome == PlaceOutcome::differs;
}

size_t places_found(const PlacesAnswer& answer) {
  size_t found = 0;
  for (const PlaceAnswer& place : answer.places) {
    if (place_has_parish(place)) ++found;
  }
  return found;
}

PlacesResult answer_places(std::string_view tree_bytes,
                           const PlacesRequest& request) {
  PlacesResult result;
  GedcomRead read = read_gedcom(tree_bytes);
  if (read.status != GedcomStatus::ok) {
    result.status = PlacesStatus::bad_tree;
    result.message = read.message;
    return result;
  }
  result.answer.tree_name = request.tree_name;
  result.answer.unit = request.unit;
  std::unordered_map<std::string, size_t> seen;
  for (const GedcomPlace& place : read.file.places) {
    auto [at, added] =
        seen.try_emplace(place.text, result.answer.places.size());
    if (added) {
      PlaceAnswer answer;
      answer.text = place.text;
      result.answer.places.push_back(answer);
    }
    ++result.answer.places[at->second].events;
    ++result.answer.events;
  }
  result.status = places_found(result.answer) == result.answer.places.size()
                      ? PlacesStatus::all_found
                      : PlacesStatus::not_all;
  return result;
}
