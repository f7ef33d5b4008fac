// Benchmarks of the gazetteer's hot paths on a synthetic whole-country file of
// 13,852 records: the indexed and sequential name searches, the radius scan
// and the distance sort; and the order of the sort by distance computed from
// the distances alone, for lists of up to a million parishes. The tables they
// print go to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "distance/distance_order.h"
#include "distance/distance_sort.h"
#include "distance/grid_distance.h"
#include "distance/radius_scan.h"
#include "gazetteer/gazetteer_file.h"
#include "gazetteer/parish_list.h"
#include "gazetteer/record.h"
#include "search/gazetteer_search.h"
#include "search/matchers.h"

namespace {

constexpr long RECORDS = 13852;
char* batch_buffer = nullptr;

// Names in byte order: PARISH00000, PARISH00001, ... on a 120 x 116 grid.
void write_country(const char* path) {
  std::FILE* f = std::fopen(path, "wb");
  for (long i = 0; i < RECORDS; ++i) {
    Parish p = {};
    std::snprintf(p.name, sizeof p.name, "PARISH%05ld", i);
    std::snprintf(p.county, sizeof p.county, "KEN");
    std::snprintf(p.county2, sizeof p.county2, "ENG");
    std::snprintf(p.map_ref, sizeof p.map_ref, "TQ1234");
    p.grid_x = static_cast<int32_t>(i % 120) * 5;
    p.grid_y = static_cast<int32_t>(i / 120) * 10;
    p.grid_known = true;
    char record[RECORD_SIZE];
    encode_record(p, record);
    std::fwrite(record, 1, RECORD_SIZE, f);
  }
  std::fclose(f);
}

void BM_ExactSearch(benchmark::State& state) {
  int fd = open_gazetteer();
  long count = gazetteer_record_count(fd);
  for (auto _ : state) {
    long start = bisect_gazetteer(fd, count, match_exact_name, "PARISH09000");
    Candidates c =
        collect_matching_run(fd, count, "PARISH09000", match_exact_name, start);
    benchmark::DoNotOptimize(c.count);
    free_parish_list(c.list);
  }
  close_gazetteer(fd);
}
BENCHMARK(BM_ExactSearch);

void BM_SequentialScan(benchmark::State& state, const char* query,
                       MatchFn matcher) {
  for (auto _ : state) {
    int fd = open_gazetteer();
    Candidates c = scan_for_matches(fd, batch_buffer, query, matcher);
    benchmark::DoNotOptimize(c.count);
    free_parish_list(c.list);
    close_gazetteer(fd);
  }
}
BENCHMARK_CAPTURE(BM_SequentialScan, substring, "9999", match_substring)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SequentialScan, soundex, "PARRISH", match_soundex)
    ->Unit(benchmark::kMillisecond);

Parish centre_parish() {
  Parish centre = {};
  centre.grid_x = 300;
  centre.grid_y = 575;
  centre.grid_known = true;
  return centre;
}

void BM_RadiusScan(benchmark::State& state) {
  Parish centre = centre_parish();
  for (auto _ : state) {
    ParishList list =
        scan_radius(batch_buffer, centre, static_cast<double>(state.range(0)));
    benchmark::DoNotOptimize(list);
    free_parish_list(list);
  }
}
BENCHMARK(BM_RadiusScan)->Arg(10)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SortWholeCountry(benchmark::State& state) {
  Parish centre = centre_parish();
  for (auto _ : state) {
    state.PauseTiming();
    ParishList list = scan_radius(batch_buffer, centre, 2000);
    state.ResumeTiming();
    sort_list_by_distance(list, centre);
    state.PauseTiming();
    free_parish_list(list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortWholeCountry)->Unit(benchmark::kMillisecond);

// Distances from a centre to parishes on whole-kilometre grid points of a
// 700 x 1,250 km grid, as a radius scan yields them: many are shared.
void BM_DistanceOrder(benchmark::State& state) {
  std::vector<double> distances;
  uint32_t seed = 12345;
  for (long k = 0; k < state.range(0); ++k) {
    seed = seed * 1664525u + 1013904223u;
    int32_t x = static_cast<int32_t>(seed % 700u);
    seed = seed * 1664525u + 1013904223u;
    int32_t y = static_cast<int32_t>(seed % 1250u);
    Parish p = {};
    p.grid_x = x;
    p.grid_y = y;
    distances.push_back(grid_distance(p, centre_parish()));
  }
  std::vector<size_t> order;
  for (auto _ : state) {
    bool ok = distance_order(distances, &order);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_DistanceOrder)
    ->Arg(13852)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/velmoran-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
  write_country(PARISH_FILE);
  reset_settings();
  settings.screen_scrolling = 0;
  batch_buffer = static_cast<char*>(std::malloc(READ_BATCH_BYTES));
  // The searches print their tables on standard output; the results go to
  // standard error so that they stay visible.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::ConsoleReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  unlink(PARISH_FILE);
  rmdir(dir);
  std::free(batch_buffer);
  return 0;
}
