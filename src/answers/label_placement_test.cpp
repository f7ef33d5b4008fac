#include "answers/label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

LabelRequest request(double x, double y, const std::string& text,
                     bool force = false) {
  return {x, y, 0.3, text, 1.0, force};
}

TEST(LabelPlacement, LabelsNeverOverlapOrLeaveTheFrameOrCoverADot) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> where(0, 60);
  std::vector<LabelRequest> requests;
  LabelArea area;
  area.frame = {0, 0, 60, 60};
  area.limit = 1000;
  area.obstacles.push_back({20, 20, 30, 22});
  std::vector<MapBox> dots;
  for (int i = 0; i < 400; ++i) {
    requests.push_back(
        request(where(random), where(random), "PARISH " + std::to_string(i)));
    const LabelRequest& r = requests.back();
    dots.push_back({r.x - r.dot, r.y - r.dot, r.x + r.dot, r.y + r.dot});
  }
  area.dots = DotIndex(
      [&](const std::function<void(double, double)>& take) {
        for (const LabelRequest& r : requests) take(r.x, r.y);
      },
      0.3, 4);
  std::vector<PlacedLabel> placed = place_labels(requests, area);
  ASSERT_FALSE(placed.empty());
  for (size_t i = 0; i < placed.size(); ++i) {
    const PlacedLabel& p = placed[i];
    MapBox text = text_box(p.x, p.y, 1.0, p.anchor, requests[p.request].text);
    EXPECT_TRUE(p.box.inside(area.frame));
    EXPECT_TRUE(text.inside(p.box));
    EXPECT_FALSE(p.box.overlaps(area.obstacles[0]));
    for (const MapBox& dot : dots) EXPECT_FALSE(p.box.overlaps(dot));
    for (size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(p.box.overlaps(placed[j].box)) << i << " and " << j;
    }
  }
}

TEST(LabelPlacement, TheFirstWantedWinsAndAForcedOneIsAlwaysPlaced) {
  LabelArea area;
  area.frame = {0, 0, 20, 10};
  area.limit = 10;
  // Two dots side by side with room for one name only: the first asked for
  // gets it, wherever the second would have gone.
  std::vector<LabelRequest> requests = {request(10, 5, "NEAR"),
                                        request(10.5, 5, "FARTHER")};
  area.frame = {8, 3, 13, 7};
  std::vector<PlacedLabel> placed = place_labels(requests, area);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].request, 0u);

  // A name too long for the frame is still placed when forced, inside it.
  area.frame = {0, 0, 4, 4};
  placed = place_labels({request(2, 2, "A VERY LONG NAME", true)}, area);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_GE(placed[0].box.top, area.frame.top);
  placed = place_labels({request(2, 2, "A VERY LONG NAME")}, area);
  EXPECT_TRUE(placed.empty());
}

// Among the dots of a whole country no place is clear of dots: a forced
// name then goes where it covers only dots, never an obstacle such as a
// county code.
TEST(LabelPlacement, AForcedNameAmongDotsEverywhereKeepsClearOfObstacles) {
  LabelArea area;
  area.frame = {0, 0, 40, 40};
  area.limit = 10;
  area.dots = DotIndex(
      [](const std::function<void(double, double)>& take) {
        for (int x = 0; x <= 40; ++x) {
          for (int y = 0; y <= 40; ++y) {
            if (x != 20 || y != 20) take(x, y);
          }
        }
      },
      0.3, 4);
  LabelRequest centre = request(20, 20, "CENTRE", true);
  std::vector<PlacedLabel> first = place_labels({centre}, area);
  ASSERT_EQ(first.size(), 1u);
  // A code where the name first went, and another where it went next.
  area.obstacles.push_back(first[0].box);
  std::vector<PlacedLabel> second = place_labels({centre}, area);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(second[0].box.overlaps(area.obstacles[0]));
  area.obstacles.push_back(second[0].box);
  std::vector<PlacedLabel> third = place_labels({centre}, area);
  ASSERT_EQ(third.size(), 1u);
  for (const MapBox& code : area.obstacles) {
    EXPECT_FALSE(third[0].box.overlaps(code));
  }
}

TEST(LabelPlacement, TriesEightPlacesRoundTheDot) {
  // Block the middle of each place taken in turn: the name moves on to the
  // next, eight times, and then finds none.
  LabelArea area;
  area.frame = {-20, -20, 20, 20};
  area.limit = 10;
  LabelRequest r = request(0, 0, "AB");
  std::vector<MapBox> places;
  for (;;) {
    std::vector<PlacedLabel> got = place_labels({r}, area);
    if (got.empty()) break;
    ASSERT_LT(places.size(), 8u);
    const MapBox& b = got[0].box;
    double x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    places.push_back(b);
    area.obstacles.push_back({x - 0.01, y - 0.01, x + 0.01, y + 0.01});
  }
  EXPECT_EQ(places.size(), 8u);
  // All round the dot: right, left, above and below are among them.
  auto any = [&](auto test) {
    return std::any_of(places.begin(), places.end(), test);
  };
  EXPECT_TRUE(any([](const MapBox& b) { return b.left > 0; }));
  EXPECT_TRUE(any([](const MapBox& b) { return b.right < 0; }));
  EXPECT_TRUE(any([](const MapBox& b) { return b.bottom < 0; }));
  EXPECT_TRUE(any([](const MapBox& b) { return b.top > 0; }));
  // The first place is to the right of the dot.
  EXPECT_GT(places[0].left, 0);
}

TEST(LabelPlacement, NoMoreThanTheLimit) {
  LabelArea area;
  area.frame = {0, 0, 1000, 1000};
  area.limit = 3;
  std::vector<LabelRequest> requests;
  for (int i = 0; i < 10; ++i) requests.push_back(request(i * 50, 500, "X"));
  EXPECT_EQ(place_labels(requests, area).size(), 3u);
}

}  // namespace
