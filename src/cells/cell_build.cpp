// Cells built with the geometry library. Each cell is its site's disc
// clipped by the perpendicular bisectors to the sites near enough to reach
// into it, which is its Voronoi cell within the disc, and is then cut to
// land by the library. Each edge of a
// clipped cell remembers the bisector it lies on, so that the border shared
// by two cells is found without comparing their shapes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "answers/answer.h"
#include "cells/cell_geometry.h"
#include "cells/cells_module.h"
#include "cells/parish_cells.h"

bool cells_available() { return true; }

namespace {

// A disc of this many sides is within 8 m of the circle at 15 km.
constexpr int DISC_SIDES = 96;
// Shorter shared borders are taken for a common point: four sites on one
// circle make a Voronoi edge of no length that rounding leaves a trace of.
constexpr double MIN_BORDER_M = 1e-3;
constexpr size_t NO_EDGE = SIZE_MAX;  // an edge of the disc, not a bisector
// Corners nearer than this are one corner.
constexpr double MIN_CORNER_GAP_M = 1e-6;

struct Site {
  int32_t square_x = 0, square_y = 0;
  double x = 0, y = 0;  // metres
  std::vector<Parish> parishes;
};

// A corner of a clipped cell, relative to its site; the edge from it to the
// next corner lies on the bisector with site `edge` (or on the disc).
struct Corner {
  double x = 0, y = 0;
  size_t edge = NO_EDGE;
};

GridBox grown(const GridBox& box, double by) {
  return {box.west - by, box.south - by, box.east + by, box.north + by};
}

uint64_t square_key(int32_t x, int32_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
         static_cast<uint32_t>(y);
}

std::vector<Site> sites_of(const std::vector<Parish>& parishes) {
  std::vector<const Parish*> placed;
  for (const Parish& p : parishes) {
    if (p.grid_known) placed.push_back(&p);
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Parish* a, const Parish* b) {
                     if (a->grid_x != b->grid_x) return a->grid_x < b->grid_x;
                     if (a->grid_y != b->grid_y) return a->grid_y < b->grid_y;
                     return a->record < b->record;
                   });
  std::vector<Site> sites;
  for (const Parish* p : placed) {
    if (sites.empty() || sites.back().square_x != p->grid_x ||
        sites.back().square_y != p->grid_y) {
      Site site;
      site.square_x = p->grid_x;
      site.square_y = p->grid_y;
      site.x = 1000.0 * p->grid_x + 500;
      site.y = 1000.0 * p->grid_y + 500;
      sites.push_back(std::move(site));
    }
    sites.back().parishes.push_back(*p);
  }
  return sites;
}

// Keeps the part of `cell` on the side of the bisector of its site (the
// origin) and the site at (dx, dy) from it: Sutherland-Hodgman clipping of
// a convex polygon by one half-plane, made in `scratch` and swapped in.
// Returns the squared distance of the farthest corner kept.
double clip_by_bisector(std::vector<Corner>* cell, std::vector<Corner>* scratch,
                        double dx, double dy, size_t other) {
  double half = (dx * dx + dy * dy) / 2;
  auto side = [&](const Corner& c) { return c.x * dx + c.y * dy - half; };
  std::vector<Corner>& out = *scratch;
  out.clear();
  double far2 = 0;
  auto keep = [&](const Corner& c) {
    out.push_back(c);
    far2 = std::max(far2, c.x * c.x + c.y * c.y);
  };
  size_t n = cell->size();
  for (size_t k = 0; k < n; ++k) {
    const Corner& a = (*cell)[k];
    const Corner& b = (*cell)[(k + 1) % n];
    double fa = side(a), fb = side(b);
    if (fa <= 0) keep(a);
    if ((fa <= 0) != (fb <= 0)) {
      double t = fa / (fa - fb);
      Corner cut{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.edge};
      if (fa <= 0) cut.edge = other;  // leaving: the bisector follows
      keep(cut);
    }
  }
  cell->swap(out);
  return far2;
}

std::vector<Corner> disc_corners(double radius) {
  std::vector<Corner> corners(DISC_SIDES);
  for (int i = 0; i < DISC_SIDES; ++i) {
    double a = 2 * std::numbers::pi * i / DISC_SIDES;
    corners[static_cast<size_t>(i)] = {radius * std::cos(a),
                                       radius * std::sin(a), NO_EDGE};
  }
  return corners;
}

// The sites in square buckets fixed to the grid, so that the sites near one
// are found without looking at every site, and found in the same order
// whichever part of the file is built.
class SiteBuckets {
 public:
  static constexpr double SIDE = 5000;  // metres

  explicit SiteBuckets(const std::vector<Site>& sites) {
    buckets_.reserve(sites.size());
    for (size_t i = 0; i < sites.size(); ++i) {
      int32_t bx = of(sites[i].x), by = of(sites[i].y);
      buckets_[key(bx, by)].push_back(i);
      west = i == 0 ? bx : std::min(west, bx);
      east = i == 0 ? bx : std::max(east, bx);
      south = i == 0 ? by : std::min(south, by);
      north = i == 0 ? by : std::max(north, by);
    }
  }

  // The buckets that hold sites lie within these.
  int32_t west = 0, east = -1, south = 0, north = -1;

  static int32_t of(double v) {
    return static_cast<int32_t>(std::floor(v / SIDE));
  }

  // The sites of bucket (bx, by), in the order given; null when none.
  const std::vector<size_t>* at(int32_t bx, int32_t by) const {
    auto found = buckets_.find(key(bx, by));
    return found == buckets_.end() ? nullptr : &found->second;
  }

 private:
  static uint64_t key(int32_t bx, int32_t by) { return square_key(bx, by); }
  std::unordered_map<uint64_t, std::vector<size_t>> buckets_;
};

// Site `i`'s Voronoi cell within `disc` (DISC_SIDES corners round the
// origin): the disc clipped by the bisector of every site that reaches into
// it. Most cells are far smaller than their disc: the square round the disc
// is clipped first, and the disc's sides only where the cell still reaches
// past them. A site twice as far as the cell's farthest corner, or twice
// the disc's radius, cannot reach into it; so the buckets are taken in
// rings round the site's own until the next ring lies that far, each ring's
// sites nearest first (ties in square order, which is the index order).
std::vector<Corner> voronoi_cell(const std::vector<Site>& sites,
                                 const SiteBuckets& buckets, size_t i,
                                 const std::vector<Corner>& disc,
                                 std::vector<Corner>* scratch) {
  double radius = std::hypot(disc[0].x, disc[0].y);
  std::vector<Corner> cell = {{-radius, -radius, NO_EDGE},
                              {radius, -radius, NO_EDGE},
                              {radius, radius, NO_EDGE},
                              {-radius, radius, NO_EDGE}};
  double reach = radius;
  const Site& s = sites[i];
  int32_t bx = SiteBuckets::of(s.x), by = SiteBuckets::of(s.y);
  std::vector<std::pair<double, size_t>> ring;
  auto take = [&](int32_t x, int32_t y) {
    const std::vector<size_t>* in = buckets.at(x, y);
    if (!in) return;
    for (size_t j : *in) {
      if (j == i) continue;
      double dx = sites[j].x - s.x, dy = sites[j].y - s.y;
      ring.push_back({dx * dx + dy * dy, j});
    }
  };
  // A site in ring m lies more than (m - 1) sides away; and no ring
  // holds one once the rings reach past every bucket that does (a disc far
  // wider than the sites' spread would otherwise be searched to its edge).
  const int32_t west = buckets.west, east = buckets.east;
  const int32_t south = buckets.south, north = buckets.north;
  for (int32_t m = 0; m == 0 || (m - 1) * SiteBuckets::SIDE < 2 * reach; ++m) {
    if (bx - m < west && bx + m > east && by - m < south && by + m > north) {
      break;
    }
    ring.clear();
    if (m == 0) take(bx, by);
    int32_t x0 = std::max(bx - m, west), x1 = std::min(bx + m, east);
    int32_t y0 = std::max(by - m + 1, south), y1 = std::min(by + m - 1, north);
    for (int32_t x = x0; x <= x1 && m > 0; ++x) {
      if (by - m >= south) take(x, by - m);
      if (by + m <= north) take(x, by + m);
    }
    for (int32_t y = y0; y <= y1 && m > 0; ++y) {
      if (bx - m >= west) take(bx - m, y);
      if (bx + m <= east) take(bx + m, y);
    }
    std::sort(ring.begin(), ring.end());
    for (auto [d2, j] : ring) {
      if (d2 >= 4 * reach * reach) break;
      double far2 = clip_by_bisector(&cell, scratch, sites[j].x - s.x,
                                     sites[j].y - s.y, j);
      reach = std::min(radius, std::sqrt(far2));
    }
  }
  // The disc's sides: each lies on the bisector of the origin and the sum
  // of its two corners. None reaches a cell within the disc's inner circle.
  double inner = radius * std::cos(std::numbers::pi / DISC_SIDES);
  double far2 = 0;
  for (const Corner& c : cell) far2 = std::max(far2, c.x * c.x + c.y * c.y);
  for (size_t k = 0; k < disc.size() && far2 > inner * inner; ++k) {
    const Corner& a = disc[k];
    const Corner& b = disc[(k + 1) % disc.size()];
    far2 = clip_by_bisector(&cell, scratch, a.x + b.x, a.y + b.y, NO_EDGE);
  }
  // Four sites on one circle leave an edge of no length where their cells
  // meet, which rounding may keep: its first corner goes, with its edge.
  std::vector<Corner> kept;
  kept.reserve(cell.size());
  for (size_t k = 0; k < cell.size(); ++k) {
    const Corner& a = cell[k];
    const Corner& b = cell[(k + 1) % cell.size()];
    if (std::hypot(b.x - a.x, b.y - a.y) >= MIN_CORNER_GAP_M) kept.push_back(a);
  }
  return kept.size() >= 3 ? kept : cell;
}

// The clipped cell round the site at (x, y) as a shape: its corners go
// anticlockwise, as the disc's do.
CellShape shape_of_corners(const std::vector<Corner>& corners, double x,
                           double y) {
  CellShape shape;
  shape.polygons.emplace_back();
  auto& points = shape.polygons.back().outer.points;
  points.reserve(corners.size() + 1);
  for (const Corner& c : corners) points.push_back({x + c.x, y + c.y});
  points.push_back(points.front());
  return shape;
}

// The land of large areas in overlapping square pieces, cut out when first
// asked for: cutting a mainland of tens of thousands of points for each
// coastal cell would cost far more than the cells. A piece of side 2s
// starts every s, so any box narrower than s lies inside one; the pieces
// are cut from larger ones made the same way, and those from the area.
class LandPieces {
 public:
  LandPieces(const GeosContext& geos, const std::vector<LandArea>& land,
             double box_size)
      : geos_(geos), land_(land), small_(std::max(box_size, 1000.0)) {}

  // Land area `area` where it meets `box` (no wider or higher than the
  // size given): the whole area, or a piece of it that holds the box. Null
  // when the library fails.
  const GEOSGeometry* around(size_t area, const GridBox& box) {
    const GEOSGeometry* whole = land_[area].land();
    if (land_[area].points <= WHOLE_POINTS) return whole;
    GridBox reach;
    if (!box_of(geos_, whole, &reach)) return nullptr;
    double large_side = 2 * small_ * LARGE_PER_SMALL;
    if (reach.east - reach.west <= large_side &&
        reach.north - reach.south <= large_side) {
      // Already no larger than a large piece: cut the small ones from it.
      return piece(area, box, small_, whole);
    }
    const GEOSGeometry* large =
        piece(area, box, small_ * LARGE_PER_SMALL, whole);
    if (!large) return nullptr;
    return piece(area, box, small_, large);
  }

  // True when `around` gives the whole area, which is then small.
  bool whole(size_t area) const { return land_[area].points <= WHOLE_POINTS; }

 private:
  static constexpr size_t WHOLE_POINTS = 256;
  static constexpr double LARGE_PER_SMALL = 8;

  const GEOSGeometry* piece(size_t area, const GridBox& box, double stride,
                            const GEOSGeometry* from) {
    auto ix = static_cast<int64_t>(std::floor(box.west / stride));
    auto iy = static_cast<int64_t>(std::floor(box.south / stride));
    Key key{area, stride, ix, iy};
    auto found = pieces_.find(key);
    if (found != pieces_.end()) return found->second.get();
    double x = static_cast<double>(ix) * stride;
    double y = static_cast<double>(iy) * stride;
    Geometry cut = own(geos_, GEOSClipByRect_r(geos_.handle(), from, x, y,
                                               x + 2 * stride, y + 2 * stride));
    const GEOSGeometry* kept = cut.get();
    if (cut) pieces_.emplace(key, std::move(cut));
    return kept;
  }

  struct Key {
    size_t area;
    double stride;
    int64_t x, y;
    bool operator<(const Key& o) const {
      return std::tie(area, stride, x, y) <
             std::tie(o.area, o.stride, o.x, o.y);
    }
  };
  const GeosContext& geos_;
  const std::vector<LandArea>& land_;
  double small_;
  std::map<Key, Geometry> pieces_;
};

// The land of one area round a cell or a border, as it is cut to it.
struct LocalLand {
  enum class Kind { unknown, empty, full, partial };
  // No land in it, all of it on land, or some; unknown until worked out.
  Kind kind = Kind::unknown;
  // partial: a piece of the area that holds its box, and the land within
  // the box, a metre wider so that nothing on its edge is lost (null when
  // that cut failed).
  const GEOSGeometry* piece = nullptr;
  Geometry land;
};

// The land of area `area` round `g`, whose box is `box`. False when the
// library fails.
bool local_land(const GeosContext& geos, const std::vector<LandArea>& land,
                LandPieces* pieces, size_t area, const GEOSGeometry* g,
                const GridBox& box, LocalLand* local) {
  *local = LocalLand{};
  local->kind = LocalLand::Kind::empty;
  if (!box.meets(land[area].box)) return true;
  // Most cells lie inland, a few in the sea: the area's indexes, built once
  // for them all, tell both far sooner than an overlay.
  const GEOSPreparedGeometry* prepared = land[area].prepared.get();
  char inside = GEOSPreparedContainsProperly_r(geos.handle(), prepared, g);
  if (inside == 2) return false;
  if (inside == 1) {
    local->kind = LocalLand::Kind::full;
    return true;
  }
  char meets = GEOSPreparedIntersects_r(geos.handle(), prepared, g);
  if (meets == 2) return false;
  if (meets == 0) return true;
  // The overlay nodes every edge of both: first the coast within the box
  // alone.
  local->kind = LocalLand::Kind::partial;
  local->piece = pieces->around(area, box);
  if (!local->piece) return false;
  local->land =
      own(geos, GEOSClipByRect_r(geos.handle(), local->piece, box.west - 1,
                                 box.south - 1, box.east + 1, box.north + 1));
  return true;
}

// `g` cut to the land of `local`, which covers its box.
Geometry cut_locally(const GeosContext& geos, const std::vector<LandArea>& land,
                     size_t area, const LocalLand& local,
                     const GEOSGeometry* g) {
  if (local.kind == LocalLand::Kind::empty) {
    return own(geos, GEOSGeom_createEmptyPolygon_r(geos.handle()));
  }
  if (local.kind == LocalLand::Kind::full) {
    return own(geos, GEOSGeom_clone_r(geos.handle(), g));
  }
  // The cut of a rectangle can leave a ring that touches itself, which the
  // overlay refuses: the piece, and then the whole area, are valid.
  Geometry cut;
  if (local.land) {
    cut = own(geos, GEOSIntersection_r(geos.handle(), local.land.get(), g));
  }
  if (!cut) cut = own(geos, GEOSIntersection_r(geos.handle(), local.piece, g));
  if (!cut) {
    cut = own(geos,
              GEOSIntersection_r(geos.handle(), land[area].polygon.get(), g));
  }
  return cut;
}

// `g` cut to land area `area`: whole when the area holds it.
Geometry cut_to_land(const GeosContext& geos, const std::vector<LandArea>& land,
                     LandPieces* pieces, size_t area, const GEOSGeometry* g) {
  GridBox box;
  if (!box_of(geos, g, &box)) {
    return own(geos, GEOSGeom_createEmptyPolygon_r(geos.handle()));
  }
  LocalLand local;
  if (!local_land(geos, land, pieces, area, g, box, &local)) {
    return own(geos, nullptr);
  }
  return cut_locally(geos, land, area, local, g);
}

// The land area holding the site (`x`, `y`) of `cell`, whose box is `box`,
// or the nearest one; `on` says which. A site on a large area gets that
// area's land round the cell in `local`, for the cell's cut. NO_EDGE when
// there is no land, or the library failed (`*failed`).
size_t land_area_of(const GeosContext& geos, const std::vector<LandArea>& land,
                    LandPieces* pieces, double x, double y,
                    const GEOSGeometry* cell, const GridBox& box, bool* on,
                    LocalLand* local, bool* failed) {
  *on = false;
  *failed = false;
  Geometry p = point(geos, x, y);
  for (size_t a = 0; a < land.size(); ++a) {
    const GridBox& b = land[a].box;
    if (x < b.west || x > b.east || y < b.south || y > b.north) continue;
    if (pieces->whole(a)) {
      if (GEOSPreparedContains_r(geos.handle(), land[a].prepared.get(),
                                 p.get()) == 1) {
        *on = true;
        return a;
      }
      continue;
    }
    // The site lies inside the cell: whether the cell is all on land, or
    // all in the sea, answers for it too.
    LocalLand here;
    if (!local_land(geos, land, pieces, a, cell, box, &here)) {
      *failed = true;
      return NO_EDGE;
    }
    bool holds = here.kind == LocalLand::Kind::full ||
                 (here.kind == LocalLand::Kind::partial &&
                  GEOSPreparedContains_r(geos.handle(), land[a].prepared.get(),
                                         p.get()) == 1);
    if (holds) {
      *on = true;
      *local = std::move(here);
      return a;
    }
  }
  size_t best = NO_EDGE;
  double best_d = 0;
  for (size_t a = 0; a < land.size(); ++a) {
    const GridBox& b = land[a].box;
    double bx = std::max({b.west - x, 0.0, x - b.east});
    double by = std::max({b.south - y, 0.0, y - b.north});
    if (best != NO_EDGE && std::hypot(bx, by) >= best_d) continue;
    double d = 0;
    if (GEOSPreparedDistance_r(geos.handle(), land[a].prepared.get(), p.get(),
                               &d) != 1) {
      continue;
    }
    if (best == NO_EDGE || d < best_d) {
      best = a;
      best_d = d;
    }
  }
  return best;
}

double length_of(const GeosContext& geos, const GEOSGeometry* g) {
  double length = 0;
  if (!g || GEOSLength_r(geos.handle(), g, &length) != 1) return 0;
  return length;
}

// The box of a shape's outer rings.
GridBox box_of_shape(const CellShape& shape) {
  GridBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const CellPolygon& polygon : shape.polygons) {
    for (const CellPoint& q : polygon.outer.points) {
      box.west = std::min(box.west, q.x);
      box.east = std::max(box.east, q.x);
      box.south = std::min(box.south, q.y);
      box.north = std::max(box.north, q.y);
    }
  }
  return box;
}

// Sites taken by one thread at a time, and the threads a build may use.
constexpr size_t CHUNK = 32;
constexpr size_t MAX_THREADS = 8;

struct Built {
  std::vector<Site> sites;
  std::vector<ParishCell> cells;
  std::vector<CellLine> county_lines;  // with BuildScope::county_lines
};

// The land that one thread cuts cells to, in its own context of the
// library: none of the library's objects is shared between threads.
struct LandWork {
  LandWork(const GeosContext* shared, double piece_size)
      : own_context(shared ? nullptr : std::make_unique<GeosContext>()),
        geos(shared ? *shared : *own_context),
        pieces(geos, land, piece_size) {}

  std::unique_ptr<GeosContext> own_context;
  const GeosContext& geos;
  std::vector<LandArea> land;
  LandPieces pieces;
  std::string error;  // the first failure, if any
};

// What a build works out besides the cells' clipped shapes.
struct BuildScope {
  // Only the cells of the sites inside this box; the others stay empty,
  // only clipping those.
  const GridBox* wanted = nullptr;
  // Only the borders between cells of different counties, and no shapes:
  // all that the county graph needs, without cutting cells to land.
  bool county_borders = false;
  // No borders at all: a map's fill needs the cells' shapes alone.
  bool no_borders = false;
  // With no_borders: the borders between cells of different counties, as
  // lines, and no neighbour lists.
  bool county_lines = false;
  // With no_borders: only the cells that meet this box are cut to land and
  // kept; those that do not, even before the cut, stay empty.
  const GridBox* meeting = nullptr;
};

// The lines of `g` (a line, a multiline or a collection holding them)
// added to `lines`; points and polygons are passed over.
bool add_lines(const GeosContext& geos, const GEOSGeometry* g,
               std::vector<CellLine>* lines) {
  int type = GEOSGeomTypeId_r(geos.handle(), g);
  if (type == GEOS_LINESTRING) {
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos.handle(), g);
    unsigned n = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(geos.handle(), seq, &n)) return false;
    if (n < 2) return true;
    CellLine line;
    line.points.resize(n);
    for (unsigned k = 0; k < n; ++k) {
      CellPoint& q = line.points[k];
      if (!GEOSCoordSeq_getXY_r(geos.handle(), seq, k, &q.x, &q.y)) {
        return false;
      }
    }
    lines->push_back(std::move(line));
    return true;
  }
  if (type == GEOS_MULTILINESTRING || type == GEOS_GEOMETRYCOLLECTION) {
    int n = GEOSGetNumGeometries_r(geos.handle(), g);
    for (int k = 0; k < n; ++k) {
      if (!add_lines(geos, GEOSGetGeometryN_r(geos.handle(), g, k), lines)) {
        return false;
      }
    }
  }
  return true;
}

CellsResult build(const std::vector<Parish>& parishes,
                  const CellOptions& options, const GeosContext& geos,
                  const BuildScope& scope, Built* built) {
  const GridBox* wanted = scope.wanted;
  auto failed = [](std::string message) {
    return CellsResult{CellsStatus::failed, std::move(message)};
  };
  built->sites = sites_of(parishes);
  const std::vector<Site>& sites = built->sites;
  const SiteBuckets buckets(sites);
  // The sites whose bisectors make an edge of a cell shaped: its Voronoi
  // neighbours within its disc.
  std::vector<std::vector<size_t>> near(sites.size());

  // A window's cells, and their borders, lie within one radius of the
  // sites shaped: only the land there is needed.
  GridBox region;
  if (wanted) region = grown(*wanted, options.disc_radius_m + 2);
  // Whether the coast has any land, near the sites or not: a site out of
  // reach of all of it is still in the sea.
  bool coast_land = false;
  if (options.coast) {
    for (const CoastRing& ring : options.coast->rings) {
      coast_land = coast_land || !ring.hole;
    }
  }

  const std::vector<Corner> disc = disc_corners(options.disc_radius_m);
  std::vector<std::vector<Corner>> corners(sites.size());
  std::vector<size_t> cut(sites.size(), NO_EDGE);  // land area cut to
  std::vector<char> inland(sites.size(), 0);       // wholly on that land
  built->cells.resize(sites.size());
  std::vector<char> shaped(sites.size(), 1);

  // Shapes site i's cell with the land of `work`; false on a failure, said
  // in work.error. Each call writes the entries of site i alone.
  auto shape_site = [&](size_t i, LandWork& work,
                        std::vector<Corner>* scratch) {
    const GeosContext& context = work.geos;
    const std::vector<LandArea>& land = work.land;
    auto fails = [&](const char* what) {
      work.error = context.failure(what);
      return false;
    };
    const Site& s = sites[i];
    if (wanted && (s.x < wanted->west || s.x > wanted->east ||
                   s.y < wanted->south || s.y > wanted->north)) {
      shaped[i] = 0;
      return true;
    }
    if (scope.meeting) {
      // A disc clear of the box holds a cell clear of it.
      const GridBox& m = *scope.meeting;
      double gx = std::max({m.west - s.x, 0.0, s.x - m.east});
      double gy = std::max({m.south - s.y, 0.0, s.y - m.north});
      if (gx * gx + gy * gy > options.disc_radius_m * options.disc_radius_m) {
        shaped[i] = 0;
        return true;
      }
    }
    std::vector<Corner> c = voronoi_cell(sites, buckets, i, disc, scratch);
    if (scope.meeting) {
      // The cut to land only takes away: a cell clear of the box already
      // stays clear of it.
      GridBox reach{s.x, s.y, s.x, s.y};
      for (const Corner& k : c) {
        reach.west = std::min(reach.west, s.x + k.x);
        reach.east = std::max(reach.east, s.x + k.x);
        reach.south = std::min(reach.south, s.y + k.y);
        reach.north = std::max(reach.north, s.y + k.y);
      }
      if (!reach.meets(*scope.meeting)) {
        shaped[i] = 0;
        return true;
      }
    }
    for (const Corner& k : c) {
      if (k.edge != NO_EDGE) near[i].push_back(k.edge);
    }
    std::sort(near[i].begin(), near[i].end());
    near[i].erase(std::unique(near[i].begin(), near[i].end()), near[i].end());
    ParishCell& cell = built->cells[i];
    cell.square_x = s.square_x;
    cell.square_y = s.square_y;
    cell.parishes = s.parishes;
    cell.county = trimmed(s.parishes.front().county);
    cell.reach_m = options.disc_radius_m;
    cell.land = CellLand::disc;
    CellShape clipped = shape_of_corners(c, s.x, s.y);
    Geometry shape = geometry_of(context, clipped);
    if (!shape) return fails("a parish's cell");
    size_t area = NO_EDGE;
    bool on = false;
    LocalLand local;
    if (coast_land) {
      GridBox box;
      bool broke = !box_of(context, shape.get(), &box);
      if (!broke) {
        area = land_area_of(context, land, &work.pieces, s.x, s.y, shape.get(),
                            box, &on, &local, &broke);
      }
      if (broke) return fails("a parish's cell cut to land");
      cell.land = on ? CellLand::island : CellLand::nearest;
    }
    if (scope.county_borders && (area == NO_EDGE || on)) {
      // The border alone shows how the cell was cut.
      cut[i] = area;
      corners[i] = std::move(c);
      return true;
    }
    // A cell wholly on land keeps the shape it was clipped to.
    bool whole = area == NO_EDGE || local.kind == LocalLand::Kind::full;
    if (area != NO_EDGE && local.kind == LocalLand::Kind::full) {
      cut[i] = area;
      inland[i] = 1;
    } else if (area != NO_EDGE) {
      Geometry on_land =
          local.kind != LocalLand::Kind::unknown
              ? cut_locally(context, land, area, local, shape.get())
              : cut_to_land(context, land, &work.pieces, area, shape.get());
      if (!on_land) return fails("a parish's cell cut to land");
      // A parish in the sea whose nearest land is all nearer to others
      // keeps its disc over the sea, so that it still has a cell.
      if (on || GEOSisEmpty_r(context.handle(), on_land.get()) == 0) {
        shape = std::move(on_land);
        cut[i] = area;
      } else {
        whole = true;
      }
    }
    if (scope.county_borders) {
      corners[i] = std::move(c);
      return true;
    }
    cell.shape = whole ? std::move(clipped) : shape_of(context, shape.get());
    if (GEOSArea_r(context.handle(), shape.get(), &cell.area_m2) != 1) {
      return fails("the area of a parish's cell");
    }
    corners[i] = std::move(c);
    return true;
  };

  // Every cell and border lies in a box two radii wide.
  double piece_size = 2 * options.disc_radius_m + 1;
  size_t threads = std::clamp<size_t>(options.threads, 1, MAX_THREADS);
  threads = std::min(threads, (sites.size() + CHUNK - 1) / CHUNK);
  threads = std::max<size_t>(threads, 1);
  std::vector<std::unique_ptr<LandWork>> works;
  for (size_t t = 0; t < threads; ++t) {
    works.push_back(
        std::make_unique<LandWork>(t == 0 ? &geos : nullptr, piece_size));
  }
  // Each thread takes the next chunk of CHUNK sites as it is ready, so
  // that the coast's costly cells are shared out, and a thread that starts
  // late (measured: by up to 3 ms on a busy machine) does not hold up the
  // others. Which thread shapes a cell changes nothing in it.
  std::atomic<size_t> next_chunk{0};
  auto run = [&](size_t t) {
    LandWork& work = *works[t];
    if (options.coast &&
        !land_areas(work.geos, *options.coast, wanted ? &region : nullptr,
                    &work.land, &work.error)) {
      return;
    }
    std::vector<Corner> scratch;
    for (;;) {
      size_t from = CHUNK * next_chunk.fetch_add(1);
      if (from >= sites.size()) break;
      for (size_t i = from; i < std::min(sites.size(), from + CHUNK); ++i) {
        if (!shape_site(i, work, &scratch)) return;
      }
    }
  };
  {
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run, t);
    run(0);
    for (std::thread& helper : helpers) helper.join();
  }
  for (const auto& work : works) {
    if (!work->error.empty()) return failed(work->error);
  }
  const std::vector<LandArea>& land = works[0]->land;
  LandPieces& pieces = works[0]->pieces;

  // The border of two cells: the stretch of their bisector that both
  // clipped cells keep, on land where either was cut to land.
  auto bisector_edge = [&](size_t i, size_t j, double* x0, double* y0,
                           double* x1, double* y1) {
    const auto& c = corners[i];
    for (size_t k = 0; k < c.size(); ++k) {
      if (c[k].edge != j) continue;
      const Corner& b = c[(k + 1) % c.size()];
      *x0 = sites[i].x + c[k].x;
      *y0 = sites[i].y + c[k].y;
      *x1 = sites[i].x + b.x;
      *y1 = sites[i].y + b.y;
      return true;
    }
    return false;
  };
  bool lines = scope.county_lines;
  for (size_t i = 0; i < sites.size() && (!scope.no_borders || lines); ++i) {
    for (size_t j : near[i]) {
      if (j < i || !shaped[i] || !shaped[j]) continue;
      if ((scope.county_borders || lines) &&
          built->cells[i].county == built->cells[j].county) {
        continue;
      }
      double a[4], b[4];
      if (!bisector_edge(i, j, &a[0], &a[1], &a[2], &a[3]) ||
          !bisector_edge(j, i, &b[0], &b[1], &b[2], &b[3])) {
        continue;
      }
      // Both lie on one line: keep the overlap of the two, measured along it.
      double ux = -(sites[j].y - sites[i].y);
      double uy = sites[j].x - sites[i].x;
      double ul = std::hypot(ux, uy);
      ux /= ul;
      uy /= ul;
      double mx = (sites[i].x + sites[j].x) / 2;
      double my = (sites[i].y + sites[j].y) / 2;
      auto along = [&](double x, double y) {
        return (x - mx) * ux + (y - my) * uy;
      };
      double ta0 = along(a[0], a[1]), ta1 = along(a[2], a[3]);
      double tb0 = along(b[0], b[1]), tb1 = along(b[2], b[3]);
      double lo = std::max(std::min(ta0, ta1), std::min(tb0, tb1));
      double hi = std::min(std::max(ta0, ta1), std::max(tb0, tb1));
      if (hi - lo < MIN_BORDER_M) continue;
      double border = hi - lo;
      // A border lies in both cells: on land already where either is.
      bool on_land_already =
          (cut[i] == NO_EDGE && cut[j] == NO_EDGE) ||
          (inland[i] && (cut[j] == NO_EDGE || cut[j] == cut[i])) ||
          (inland[j] && (cut[i] == NO_EDGE || cut[i] == cut[j]));
      if (lines && on_land_already) {
        built->county_lines.push_back(
            {{{mx + lo * ux, my + lo * uy}, {mx + hi * ux, my + hi * uy}}});
        continue;
      }
      if (!on_land_already) {
        if (cut[i] != NO_EDGE && cut[j] != NO_EDGE && cut[i] != cut[j]) {
          continue;  // on two islands
        }
        size_t area = cut[i] != NO_EDGE ? cut[i] : cut[j];
        Geometry line = segment(geos, mx + lo * ux, my + lo * uy, mx + hi * ux,
                                my + hi * uy);
        if (!line) return failed(geos.failure("a border between cells"));
        Geometry on_land = cut_to_land(geos, land, &pieces, area, line.get());
        if (!on_land) return failed(geos.failure("a border between cells"));
        if (lines) {
          if (!add_lines(geos, on_land.get(), &built->county_lines)) {
            return failed(geos.failure("a border between cells"));
          }
          continue;
        }
        border = length_of(geos, on_land.get());
        if (border < MIN_BORDER_M) continue;
      }
      built->cells[i].neighbours.push_back({j, border});
      built->cells[j].neighbours.push_back({i, border});
    }
  }
  for (size_t i = 0; i < sites.size(); ++i) {
    auto distance = [&](const CellNeighbour& n) {
      return std::hypot(sites[n.cell].x - sites[i].x,
                        sites[n.cell].y - sites[i].y);
    };
    auto& list = built->cells[i].neighbours;
    std::sort(list.begin(), list.end(),
              [&](const CellNeighbour& a, const CellNeighbour& b) {
                double da = distance(a), db = distance(b);
                if (da != db) return da < db;
                return a.cell < b.cell;
              });
  }
  return {};
}

}  // namespace

CellsResult build_parish_cells(const std::vector<Parish>& parishes,
                               const CellOptions& options, ParishCells* cells) {
  cells->cells.clear();
  cells->county_borders.clear();
  GeosContext geos;
  Built built;
  CellsResult result = build(parishes, options, geos, BuildScope{}, &built);
  if (result.ok()) cells->cells = std::move(built.cells);
  return result;
}

namespace {

// The parishes whose sites lie within `margin` of `box` (metres).
std::vector<Parish> parishes_near(const std::vector<Parish>& parishes,
                                  const GridBox& box, double margin) {
  std::vector<Parish> near;
  for (const Parish& p : parishes) {
    if (!p.grid_known) continue;
    double x = 1000.0 * p.grid_x + 500, y = 1000.0 * p.grid_y + 500;
    if (x >= box.west - margin && x <= box.east + margin &&
        y >= box.south - margin && y <= box.north + margin) {
      near.push_back(p);
    }
  }
  return near;
}

// The cells of `parishes` that meet `box`, and with `with_neighbours` those
// that share a border with one of them, renumbered; the sites shaped are
// those within `shaped` of the box.
CellsResult cells_meeting(const std::vector<Parish>& parishes,
                          const GridBox& box, const CellOptions& options,
                          double shaped, bool with_neighbours,
                          ParishCells* cells) {
  GridBox wanted = grown(box, shaped);
  GeosContext geos;
  Built built;
  BuildScope scope;
  scope.wanted = &wanted;
  scope.no_borders = !with_neighbours;
  scope.county_lines = !with_neighbours;
  if (!with_neighbours) scope.meeting = &box;
  CellsResult result = build(parishes, options, geos, scope, &built);
  if (!result.ok()) return result;
  cells->county_borders = std::move(built.county_lines);

  Geometry frame = rectangle(geos, box);
  if (!frame) return {CellsStatus::failed, geos.failure("the window")};
  Prepared prepared(GEOSPrepare_r(geos.handle(), frame.get()),
                    PreparedFree{geos.handle()});
  if (!prepared) return {CellsStatus::failed, geos.failure("the window")};
  size_t n = built.cells.size();
  std::vector<char> meets(n, 0), keep(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const CellShape& shape = built.cells[i].shape;
    if (shape.polygons.empty()) continue;
    GridBox shape_box = box_of_shape(shape);
    if (!shape_box.meets(box)) continue;
    bool inside = shape_box.west >= box.west && shape_box.east <= box.east &&
                  shape_box.south >= box.south && shape_box.north <= box.north;
    Geometry g = inside ? own(geos, nullptr) : geometry_of(geos, shape);
    if (!inside && !g) return {CellsStatus::failed, geos.failure("a cell")};
    if (inside ||
        GEOSPreparedIntersects_r(geos.handle(), prepared.get(), g.get()) == 1) {
      meets[i] = 1;
      keep[i] = 1;
      for (const CellNeighbour& nb : built.cells[i].neighbours) {
        keep[nb.cell] = 1;
      }
    }
  }
  std::vector<size_t> renumbered(n, SIZE_MAX);
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (keep[i]) renumbered[i] = kept++;
  }
  cells->cells.reserve(kept);
  for (size_t i = 0; i < n; ++i) {
    if (!keep[i]) continue;
    ParishCell cell = std::move(built.cells[i]);
    cell.in_window = meets[i] != 0;
    std::vector<CellNeighbour> listed;
    for (const CellNeighbour& nb : cell.neighbours) {
      if (renumbered[nb.cell] != SIZE_MAX) {
        listed.push_back({renumbered[nb.cell], nb.border_m});
      }
    }
    cell.neighbours = std::move(listed);
    cells->cells.push_back(std::move(cell));
  }
  return result;
}

GridBox grid_box_of(const MapBox& window) {
  return {window.left * 1000, -window.bottom * 1000, window.right * 1000,
          -window.top * 1000};
}

}  // namespace

CellsResult build_window_cells(const std::vector<Parish>& parishes,
                               const MapBox& window, const CellOptions& options,
                               ParishCells* cells) {
  cells->cells.clear();
  GridBox box = grid_box_of(window);
  std::vector<Parish> near =
      parishes_near(parishes, box, 1000 * cell_window_margin_km(options));
  // Cells that meet the window have their sites within one radius of it,
  // and their neighbours within two more: only those are shaped.
  return cells_meeting(near, box, options, 3 * options.disc_radius_m, true,
                       cells);
}

CellsResult build_map_cells(const std::vector<Parish>& parishes,
                            const MapBox& window, const CellOptions& options,
                            ParishCells* cells) {
  cells->cells.clear();
  GridBox box = grid_box_of(window);
  // A cell that meets the window has its site within one radius of it, and
  // its shape depends only on the sites within two radii of its own.
  std::vector<Parish> near =
      parishes_near(parishes, box, 3 * options.disc_radius_m);
  return cells_meeting(near, box, options, options.disc_radius_m, false, cells);
}

namespace {

CellsResult border_cells(const std::vector<Parish>& parishes,
                         const CellOptions& options, ParishCells* cells) {
  cells->cells.clear();
  cells->county_borders.clear();
  GeosContext geos;
  Built built;
  BuildScope scope;
  scope.county_borders = true;
  CellsResult result = build(parishes, options, geos, scope, &built);
  if (result.ok()) cells->cells = std::move(built.cells);
  return result;
}

}  // namespace

extern "C" const CellFunctions* velmoran_cell_functions() {
  static const CellFunctions functions = {build_parish_cells,
                                          build_window_cells, build_map_cells,
                                          border_cells, county_areas};
  return &functions;
}
