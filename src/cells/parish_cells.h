// Parish cells: the area nearer to a parish's kilometre square than to any
// other parish's (a Voronoi diagram of the squares' centres), cut to land and
// to a disc round the square, for neighbouring parishes, county areas and
// clicks on a map. The shapes are plain rings that a writer draws as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "answers/coast_outline.h"
#include "answers/map_box.h"
#include "gazetteer/parish.h"

// Every cell is cut to a disc of this radius round its site, so that a
// parish far from the others does not claim a county of moorland.
constexpr double CELL_DISC_RADIUS_M = 15000;

// What a build without the geometry library says where cells are asked for.
extern const char* const BUILT_WITHOUT_GEOS;

// False in a build without the geometry library: every build then fails
// with BUILT_WITHOUT_GEOS.
bool cells_available();

// Loads the geometry module now, which the first build of cells otherwise
// does: a command that will need cells calls it on a thread of its own
// while it reads its other data. Safe from any thread; nothing in a build
// without the library.
void load_cells_module();

struct CellPoint {
  double x = 0;  // metres east on the grid
  double y = 0;  // metres north
};

struct CellRing {
  std::vector<CellPoint> points;  // closed: last == first
};

struct CellPolygon {
  CellRing outer;               // anticlockwise
  std::vector<CellRing> holes;  // clockwise
};

// An area as a set of polygons that do not overlap; empty for no area.
struct CellShape {
  std::vector<CellPolygon> polygons;
};

// How a cell's land was chosen.
enum class CellLand {
  disc,     // no coast outline: cut by its disc only
  island,   // the site is on land: cut to the land area (island) holding it
  nearest,  // the site is in the sea: cut to the land area nearest to it,
            // or, when that leaves nothing, its disc over the sea
};

struct CellNeighbour {
  size_t cell = 0;      // index in ParishCells::cells
  double border_m = 0;  // length of the shared border, metres (> 0)
};

struct ParishCell {
  // The kilometre square (grid km, as the records hold it); the cell's site
  // is its centre, (1000 * square_x + 500, 1000 * square_y + 500) metres.
  int32_t square_x = 0;
  int32_t square_y = 0;
  // Every parish of the square with a known position, in file order; there
  // is at least one.
  std::vector<Parish> parishes;
  // The county whose area the cell belongs to: the county code (first
  // county field, trimmed) of its first parish.
  std::string county;
  CellLand land = CellLand::disc;
  CellShape shape;
  // No point of the shape is farther than this from the site.
  double reach_m = CELL_DISC_RADIUS_M;
  double area_m2 = 0;
  // Cells sharing a border of positive length with this one (a common point
  // only is not a border), nearest site first, ties by index.
  std::vector<CellNeighbour> neighbours;
  // Built for a window: true when the cell meets the window. Such a cell and
  // its neighbour list are those of the whole file; a cell outside (only a
  // neighbour of one inside) has its own shape right but lists only the
  // neighbours that are among the cells. True for every cell of a whole
  // build.
  bool in_window = true;

  double site_x() const { return 1000.0 * square_x + 500; }
  double site_y() const { return 1000.0 * square_y + 500; }
};

// An open line of points, such as a border between two cells.
struct CellLine {
  std::vector<CellPoint> points;
};

// The cells of a set of parishes, ordered by square: by square_x, then by
// square_y.
struct ParishCells {
  std::vector<ParishCell> cells;
  // build_map_cells only: the borders between cells of different counties,
  // on land where either cell was cut to it; empty from the other builds.
  std::vector<CellLine> county_borders;
};

struct CellOptions {
  // The land that cells are cut to; null: no coast (another grid than the
  // national one), cells are cut by their discs only.
  std::shared_ptr<const CoastOutline> coast;
  double disc_radius_m = CELL_DISC_RADIUS_M;
  // Threads that share out the cells (at most 8), each with its own copy
  // of the land: for a program that waits for one answer. A server that
  // answers many at once keeps to one.
  unsigned threads = 1;
};

enum class CellsStatus {
  built,        // the cells are in the output (none for no parishes placed)
  unavailable,  // a build without the geometry library
  failed,       // the geometry library failed; the message says where
};

struct [[nodiscard]] CellsResult {
  CellsStatus status = CellsStatus::built;
  std::string message;  // empty when built
  bool ok() const { return status == CellsStatus::built; }
};

// The cells of every parish of `parishes` with a known position (any order;
// those in one square share a cell, their order kept). Replaces `*cells`;
// on failure leaves it empty.
CellsResult build_parish_cells(const std::vector<Parish>& parishes,
                               const CellOptions& options, ParishCells* cells);

// The box of sites that a window's cells depend on: `window` grown by
// cell_window_margin_km(options) on every side. Same units as the window.
MapBox cell_window_sites(const MapBox& window, const CellOptions& options);
double cell_window_margin_km(const CellOptions& options);

// The cells that meet `window`, and the cells that share a border with one
// of them, each equal to the same square's cell built from the whole file.
// `window` is in a map's drawing units: km east, and km north negated (y
// grows downwards), as the svg maps draw. `parishes` may be the whole file
// or only those inside cell_window_sites(window) (the rest are passed over).
CellsResult build_window_cells(const std::vector<Parish>& parishes,
                               const MapBox& window, const CellOptions& options,
                               ParishCells* cells);

// The cells that meet `window` alone (all in_window), each with the shape of
// the same square's cell built from the whole file, but with no neighbours
// listed: what a map fills. Cheaper than build_window_cells, which shapes
// the neighbours' cells too and measures every border. The borders between
// cells of different counties are in cells->county_borders, so that a map
// can draw its counties' borders without joining their cells.
CellsResult build_map_cells(const std::vector<Parish>& parishes,
                            const MapBox& window, const CellOptions& options,
                            ParishCells* cells);

// The index of the cell whose shape holds the grid point (`x`, `y`), in
// metres; SIZE_MAX when none does (the sea, land out of reach of a parish).
// A point on a border between two cells goes to one of them.
size_t cell_at(const ParishCells& cells, double x, double y);

// The index of the cell that lists record `record` (Parish::record), or
// SIZE_MAX.
size_t cell_of_record(const ParishCells& cells, long record);
