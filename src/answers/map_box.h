// A box on a map, in the map's drawing units with y growing downwards: what
// a label, a dot or a grid number takes up.
#pragma once

struct MapBox {
  double left = 0, top = 0, right = 0, bottom = 0;

  bool overlaps(const MapBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool inside(const MapBox& o) const {
    return left >= o.left && right <= o.right && top >= o.top &&
           bottom <= o.bottom;
  }
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};
