// The cells' neighbours against a Voronoi diagram built independently, with
// exact arithmetic, by Boost.Polygon: before any cut to land or disc, two
// cells are neighbours exactly when the diagram has an edge of some length
// between their sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/polygon/voronoi.hpp>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "cells/cell_test_fixtures.h"
#include "cells/parish_cells.h"

namespace {

using NeighbourPairs = std::set<std::pair<size_t, size_t>>;

// Voronoi edges no longer than this are a common point of four sites on a
// circle, as for the cells.
constexpr double LONGEST_POINT_M = 1e-3;

// The distance from (px, py) to the points of the segment from (x0, y0)
// to (x1, y1).
double to_segment(double px, double py, double x0, double y0, double x1,
                  double y1) {
  double dx = x1 - x0, dy = y1 - y0;
  double t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x0 + t * dx - px, y0 + t * dy - py);
}

// The pairs of sites whose Voronoi edge passes within `reach` of them.
NeighbourPairs voronoi_pairs(const ParishCells& cells, double reach) {
  std::vector<boost::polygon::point_data<long>> sites;
  for (const ParishCell& c : cells.cells) {
    sites.emplace_back(static_cast<long>(c.site_x()),
                       static_cast<long>(c.site_y()));
  }
  boost::polygon::voronoi_diagram<double> diagram;
  boost::polygon::construct_voronoi(sites.begin(), sites.end(), &diagram);
  NeighbourPairs pairs;
  for (const auto& edge : diagram.edges()) {
    size_t a = edge.cell()->source_index();
    size_t b = edge.twin()->cell()->source_index();
    double ax = cells.cells[a].site_x(), ay = cells.cells[a].site_y();
    double bx = cells.cells[b].site_x(), by = cells.cells[b].site_y();
    double x0, y0, x1, y1;
    if (edge.is_finite()) {
      x0 = edge.vertex0()->x();
      y0 = edge.vertex0()->y();
      x1 = edge.vertex1()->x();
      y1 = edge.vertex1()->y();
      if (std::hypot(x1 - x0, y1 - y0) <= LONGEST_POINT_M) continue;
    } else {
      // A ray (or a whole line) on the bisector, stood in for by a long
      // segment: the cell lies to the left of its half-edge.
      double ux = -(by - ay), uy = bx - ax;
      double mx = (ax + bx) / 2, my = (ay + by) / 2;
      if (ux * (ay - my) - uy * (ax - mx) < 0) {
        ux = -ux;
        uy = -uy;
      }
      double far = 1e4;  // times the distance of the sites: beyond any reach
      const auto* from = edge.vertex0() ? edge.vertex0() : edge.vertex1();
      if (edge.vertex0()) {
        x0 = from->x();
        y0 = from->y();
        x1 = x0 + far * ux;
        y1 = y0 + far * uy;
      } else if (edge.vertex1()) {
        x1 = from->x();
        y1 = from->y();
        x0 = x1 - far * ux;
        y0 = y1 - far * uy;
      } else {
        x0 = mx - far * ux;
        y0 = my - far * uy;
        x1 = mx + far * ux;
        y1 = my + far * uy;
      }
    }
    if (to_segment(ax, ay, x0, y0, x1, y1) >= reach) continue;
    pairs.insert({std::min(a, b), std::max(a, b)});
  }
  return pairs;
}

NeighbourPairs cell_pairs(const ParishCells& cells) {
  NeighbourPairs pairs;
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    for (const CellNeighbour& n : cells.cells[i].neighbours) {
      pairs.insert({std::min(i, n.cell), std::max(i, n.cell)});
    }
  }
  return pairs;
}

// A disc wider than the whole country.
constexpr double WIDE_M = 1e7;

// Cells with no coast and a disc wider than the whole country: their
// Voronoi cells whole, but for edges between sites far along its edge.
ParishCells uncut_cells(const std::vector<Parish>& parishes) {
  ParishCells cells;
  CellOptions options;
  options.disc_radius_m = WIDE_M;
  CellsResult r = build_parish_cells(parishes, options, &cells);
  EXPECT_TRUE(r.ok()) << r.message;
  return cells;
}

TEST(VoronoiCheck, TheSamplesNeighboursAreThoseOfTheVoronoiDiagram) {
  ParishCells cells = uncut_cells(sample_parishes());
  ASSERT_GT(cells.cells.size(), 5000u);
  NeighbourPairs expected = voronoi_pairs(cells, WIDE_M);
  NeighbourPairs got = cell_pairs(cells);
  EXPECT_GT(expected.size(), cells.cells.size() * 2);
  std::vector<std::pair<size_t, size_t>> missing, extra;
  std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                      std::back_inserter(missing));
  std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  EXPECT_TRUE(missing.empty())
      << missing.size() << " missing, the first " << missing.front().first
      << "-" << missing.front().second;
  EXPECT_TRUE(extra.empty()) << extra.size() << " extra";
}

// Squares on a small lattice, where many sites stand four on a circle.
TEST(VoronoiCheck, LatticesWithSitesOnOneCircleAgree) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<Parish> parishes;
    for (long r = 1; r <= 300; ++r) {
      parishes.push_back(cell_parish("P", "KEN",
                                     static_cast<int32_t>(random() % 25),
                                     static_cast<int32_t>(random() % 25), r));
    }
    ParishCells cells = uncut_cells(parishes);
    EXPECT_EQ(cell_pairs(cells), voronoi_pairs(cells, WIDE_M));
  }
}

// The disc cut only takes neighbours away: every pair of cells sharing a
// border within their discs is a pair of the whole diagram.
TEST(VoronoiCheck, TheDiscCutOnlyTakesNeighboursAway) {
  ParishCells cut;
  CellsResult r = build_parish_cells(sample_parishes(), CellOptions{}, &cut);
  ASSERT_TRUE(r.ok()) << r.message;
  NeighbourPairs whole = voronoi_pairs(cut, WIDE_M);
  NeighbourPairs kept = cell_pairs(cut);
  EXPECT_TRUE(
      std::includes(whole.begin(), whole.end(), kept.begin(), kept.end()));
  EXPECT_LT(kept.size(), whole.size());
  // Within the disc the diagram's edges are all kept: an edge passing
  // within 15 km of both sites, short of the disc's rim by more than the
  // polygon's few metres, is a border.
  NeighbourPairs near = voronoi_pairs(cut, CELL_DISC_RADIUS_M - 10);
  EXPECT_TRUE(
      std::includes(kept.begin(), kept.end(), near.begin(), near.end()));
}

}  // namespace
