// The answer of a find, near, distance or neighbours command, as every
// output format writes it: the parishes listed, each with its distance and
// its position in longitude and latitude, and the centre, radius and unit of
// the question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/centre_reference.h"
#include "answers/coast_outline.h"
#include "answers/county_names.h"
#include "answers/geo_transform.h"
#include "answers/map_box.h"
#include "answers/map_view.h"
#include "distance/units.h"
#include "gazetteer/parish.h"
#include "search/search_kind.h"

enum class AnswerKind { find, near, distance, neighbours };

struct LonLat {
  bool known = false;  // false for a parish without a grid position
  double lon = 0;
  double lat = 0;
};

// A whole-file answer holds a million rows: the fields are in the order
// that leaves the least padding (120 bytes a row).
struct AnswerRow {
  Parish parish;
  double distance_km = 0;
  LonLat position = {};
  uint32_t query = 0;  // find --names: the name it matched, in Answer::queries
  bool has_distance = false;
};
static_assert(sizeof(AnswerRow) <= 120, "an answer row packs into 120 bytes");

// A point of an area drawn on a map, in grid km (east, north).
struct MapPoint {
  double x = 0;
  double y = 0;
};

// A closed ring of points (last == first).
struct MapRing {
  std::vector<MapPoint> points;
};

// An open line of points on a map, in grid km.
struct MapLine {
  std::vector<MapPoint> points;
};

// An area drawn on a map: a county's land, or one parish's cell. Its rings
// are outer rings and holes alike, filled even-odd, so that the areas of
// one kind never overlap.
struct MapArea {
  std::string county;  // the county code, trimmed
  std::vector<MapRing> rings;
  // A point well inside the area where its code can be written.
  bool has_label = false;
  MapPoint label;
  long record = 0;  // a cell's first parish's record number; 0 for a county
};

// What a map draws besides the answer, found by the caller.
struct MapSources {
  std::string title;  // the title asked for; empty for the map's own
  // The grid is the British National Grid: the grid numbers name its
  // 100-km squares, and the land outline (on that grid) can be drawn.
  bool national_grid = true;
  std::shared_ptr<const CoastOutline> coast;  // null: no land drawn
  std::string coast_note;  // said on the map when there is no outline
  std::shared_ptr<const CountyNames> county_names;  // null: codes only
  MapView view;
  // The land of each county, filled with a tint of its colour and bordered;
  // empty when the build or the grid gives none (no areas are drawn).
  std::vector<MapArea> county_areas;
  // The county areas above are each the rings of their cells, not joined
  // and with no label points (a map that writes no codes in its areas):
  // filled without an outline, their borders are county_borders.
  bool areas_of_cells = false;
  std::vector<MapLine> county_borders;
  // The colour (index into COUNTY_PALETTE) of every county of the whole
  // gazetteer, the same on every map of it; empty: the map colours the
  // counties of its own dots.
  std::shared_ptr<const std::map<std::string, size_t>> county_colours;
  // neighbours: the cells of the parish and of its neighbours, outlined.
  std::vector<MapArea> cells;
  // The part of the grid that the map shows by itself, once worked out
  // (keep_map_frame), so that a map whose areas needed it first does not
  // work it out again: over a coast, that takes as long as drawing it.
  // Unset: worked out as the map is drawn.
  std::optional<MapBox> frame;
};

struct Answer {
  AnswerKind kind = AnswerKind::find;
  std::string query;                      // the name asked for, upper-cased
  SearchType search = SearchType::exact;  // how the names were matched
  // near and distance: the parish that distances are measured from (for
  // distance, the first parish named); it is also one of the rows.
  bool has_centre = false;
  Parish centre{};
  LonLat centre_position;
  // near --at: the position measured from, in place of a centre parish.
  bool has_reference = false;
  CentreReference reference;
  LonLat reference_position;
  // find --names: every name asked for, upper-cased, in the order given
  // (the first is also `query`), and those that matched nothing. The rows
  // then come name by name, in this order.
  std::vector<std::string> queries;
  std::vector<std::string> unmatched;
  // near only: the radius as it was given, in `unit` (written as it was,
  // so that it reads back exactly), and in km (measured and drawn).
  double radius = 0;
  double radius_km = 0;
  Unit unit = Unit::miles;      // distances are held in km, written in this
  std::vector<AnswerRow> rows;  // in the order listed
  // What the answer's reader should be told besides (positions outside the
  // grid's area of use), each without a line feed.
  std::vector<std::string> warnings;
  // Why no longitude and latitude are written where a format carries them
  // (a build without PROJ); empty when they are.
  std::string lon_lat_missing;
  MapSources map;  // for the svg map only
  // neighbours: the rows are the centre's (first), then the other parishes
  // of its kilometre square, which share its cell (shared_cell rows in all,
  // the centre's among them), then the parishes whose cells border it,
  // nearest first. border_km[i] is the length of the border that row i's
  // cell shares with the centre's, in km (0 for the rows sharing its cell).
  size_t shared_cell = 0;
  std::vector<double> border_km;
  // svg: the events of a family tree that each row's parish stands for,
  // by row: its dot grows with them and its tooltip counts them. Empty
  // where every dot is alike.
  std::vector<uint32_t> dot_events;
};

// A text field of a parish without the spaces that pad it. (Inline, so that
// the cells module, which links no layer, has them too.)
inline std::string_view unpadded(const char* field) {
  size_t length = std::strlen(field);
  while (length > 0 && field[length - 1] == ' ') --length;
  return {field, length};
}
inline std::string trimmed(const char* field) {
  return std::string(unpadded(field));
}

// True when the two hold the same record data.
bool same_parish(const Parish& a, const Parish& b);

// Index of the first row that is the centre, or -1 when there is no centre
// or it is not listed.
int centre_row(const Answer& answer);

struct PositionMemo;

// Fills the longitude and latitude of every row and of the centre whose
// grid position is known, through `memo` when one is given (see
// position_memo.h). Returns false with the reason in `error` when a
// position cannot be converted.
bool locate_answer(const GeoTransform& geo, Answer* answer, std::string* error,
                   PositionMemo* memo = nullptr);

// In a build without PROJ, marks `answer` to be written with its grid
// positions only, saying why; returns true when it did so.
bool leave_without_lon_lat(Answer* answer);
