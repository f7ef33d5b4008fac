// What the tests of cells share: parishes made up on the spot, the sample
// gazetteer and coast outline read once, and checks of shapes by points.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "answers/coast_outline.h"
#include "cells/parish_cells.h"
#include "gazetteer/record.h"
#include "harness.h"

// Names are padded with blanks on the right, so a short name still fills its width. snprintf cuts
// what does not fit and ends each field with a null.
inline Parish cell_parish(const char* name, const char* county, int32_t x,
                          int32_t y, long record = 0) {
  Parish p{};
  std::snprintf(p.name, sizeof p.name, "%-45s", name);
  std::snprintf(p.county, sizeof p.county, "%-3s", county);
  std::snprintf(p.county2, sizeof p.county2, "%-3s", "ENG");
  std::snprintf(p.map_ref, sizeof p.map_ref, "%-6s", "");
  p.grid_known = true;
  p.grid_x = x;
  p.grid_y = y;
  p.record = record;
  return p;
}

// The records of the sample gazetteer, numbered from 1.
inline const std::vector<Parish>& sample_parishes() {
  static const std::vector<Parish> parishes = [] {
    std::string bytes =
        read_file(std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat");
    std::vector<Parish> out;
    // A tail shorter than one record is left out. The number comes from the offset: 0 gives record
    // 1, and 2 * RECORD_SIZE gives record 3.
    for (size_t at = 0; at + RECORD_SIZE <= bytes.size(); at += RECORD_SIZE) {
      Parish p{};
      decode_record(bytes.data() + at, &p);
      p.record = static_cast<long>(at / RECORD_SIZE) + 1;
      out.push_back(p);
    }
    return out;
  }();
  return parishes;
}

inline std::shared_ptr<const CoastOutline> sample_coast() {
  static const std::shared_ptr<const CoastOutline> coast = [] {
    auto outline = std::make_shared<CoastOutline>();
    std::string error;
    // EXPECT rather than ASSERT, which returns without a value and so cannot stand in a lambda
    // that returns one. The outline is parsed once, so a failure is reported only by the test that
    // asks first.
    EXPECT_TRUE(parse_coast_outline(
        read_file(std::string(VELMORAN_SOURCE_DIR) + "/data/coast/gb-land.txt"),
        outline.get(), &error))
        << error;
    return std::shared_ptr<const CoastOutline>(outline);
  }();
  return coast;
}

// The cells of the whole sample on its coast, built once.
inline const ParishCells& sample_cells() {
  static const ParishCells cells = [] {
    ParishCells built;
    CellOptions options;
    options.coast = sample_coast();
    CellsResult r = build_parish_cells(sample_parishes(), options, &built);
    EXPECT_TRUE(r.ok()) << r.message;
    return built;
  }();
  return cells;
}

inline CoastOutline coast_of(const std::string& text) {
  CoastOutline coast;
  std::string error;
  EXPECT_TRUE(parse_coast_outline(text, &coast, &error)) << error;
  return coast;
}

// Crossings of a ray to the east: odd inside.
inline bool inside_cell_ring(const CellRing& ring, double x, double y) {
  bool inside = false;
  const auto& p = ring.points;
  // Edges join neighbouring points, so the ring must repeat its first point at the end or its last
  // edge is missed.
  for (size_t i = 1; i < p.size(); ++i) {
    // Counting only edges with one end above y and the other not skips level edges, so the
    // division is never by zero, and counts a shared corner once. In a square from 0 to 10, the
    // point (5, 5) crosses only the edge at x = 10, so it is inside.
    if ((p[i - 1].y > y) != (p[i].y > y) &&
        x < p[i - 1].x + (y - p[i - 1].y) * (p[i].x - p[i - 1].x) /
                             (p[i].y - p[i - 1].y)) {
      inside = !inside;
    }
  }
  return inside;
}

// A hole rules out only its own polygon. The search goes on, so an island in a lake, held as a
// polygon of its own, is still found.
inline bool inside_cell_shape(const CellShape& shape, double x, double y) {
  for (const CellPolygon& polygon : shape.polygons) {
    if (!inside_cell_ring(polygon.outer, x, y)) continue;
    bool in_hole = false;
    for (const CellRing& h : polygon.holes) {
      in_hole = in_hole || inside_cell_ring(h, x, y);
    }
    if (!in_hole) return true;
  }
  return false;
}

// Shoelace area of the shape, holes taken off.
inline double shape_area(const CellShape& shape) {
  // The sum is positive for an anticlockwise ring and negative for a clockwise one, so holes are
  // taken off by adding them. A 10 by 10 square with a 2 by 2 hole gives 100 + (-4) = 96. This
  // relies on the ring directions that shape_of produces.
  auto ring_area = [](const CellRing& ring) {
    double sum = 0;
    for (size_t i = 1; i < ring.points.size(); ++i) {
      sum += ring.points[i - 1].x * ring.points[i].y -
             ring.points[i].x * ring.points[i - 1].y;
    }
    return sum / 2;
  };
  double area = 0;
  for (const CellPolygon& p : shape.polygons) {
    area += ring_area(p.outer);
    for (const CellRing& h : p.holes) area += ring_area(h);
  }
  return area;
}
