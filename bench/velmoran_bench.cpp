// Benchmarks of the gazetteer's hot paths on a synthetic whole-country file of
// 13,852 records: the indexed and sequential name searches, the radius scan
// and the distance sort; and the web server's whole check of a gazetteer,
// on that file and on the sample. The engine prints nothing; the matches go to
// sinks that only keep them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "distance/distance_order.h"
#include "distance/distance_sort.h"
#include "distance/radius_scan.h"
#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/grid_distance.h"
#include "gazetteer/record.h"
#include "search/parish_search.h"
#include "search/search_kind.h"
#include "web_api/gazetteer_verdict.h"

namespace {

constexpr long RECORDS = 13852;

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

// Opens parish.dat of the current directory, or fails the benchmark.
bool open_country(benchmark::State& state, GazetteerReader* reader) {
  if (open_gazetteer(reader) == OpenStatus::opened) return true;
  state.SkipWithError("parish.dat did not open");
  return false;
}

// A search as a command runs it: the file opened, the matches kept.
void BM_Search(benchmark::State& state, SearchType type, const char* query) {
  for (auto _ : state) {
    GazetteerReader reader;
    if (!open_country(state, &reader)) return;
    std::vector<Parish> matches;
    ReadResult read =
        find_parishes(&reader, type, query,
                      [&](const Parish& parish) { matches.push_back(parish); });
    if (!read.ok()) state.SkipWithError("a read of the gazetteer failed");
    benchmark::DoNotOptimize(matches.data());
  }
}
BENCHMARK_CAPTURE(BM_Search, exact, SearchType::exact, "PARISH09000");
BENCHMARK_CAPTURE(BM_Search, substring, SearchType::substring, "9999")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, soundex, SearchType::soundex, "PARRISH")
    ->Unit(benchmark::kMillisecond);

Parish centre_parish() {
  Parish centre = {};
  centre.grid_x = 300;
  centre.grid_y = 575;
  centre.grid_known = true;
  return centre;
}

struct NearList {
  std::vector<Parish> parishes;
  std::vector<double> distances;
};

// The parishes within `radius` km of the centre; none when a read failed.
NearList scan_country(GazetteerReader* reader, double radius) {
  NearList near;
  ReadResult read = scan_radius(reader, centre_parish(), radius,
                                [&](const Parish& parish, double distance_km) {
                                  near.parishes.push_back(parish);
                                  near.distances.push_back(distance_km);
                                  return true;
                                });
  if (!read.ok()) return {};
  return near;
}

// The list put in its order by distance, as the tool puts its rows: the
// order, then each parish moved once along its cycles.
bool sort_by_distance(NearList* near) {
  return sort_by_distance(&near->parishes, distance_view(near->distances));
}

void BM_RadiusScan(benchmark::State& state) {
  for (auto _ : state) {
    GazetteerReader reader;
    if (!open_country(state, &reader)) return;
    NearList near = scan_country(&reader, static_cast<double>(state.range(0)));
    benchmark::DoNotOptimize(near.parishes.data());
  }
}
BENCHMARK(BM_RadiusScan)->Arg(10)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SortWholeCountry(benchmark::State& state) {
  GazetteerReader reader;
  if (!open_country(state, &reader)) return;
  const NearList whole = scan_country(&reader, 2000);
  for (auto _ : state) {
    state.PauseTiming();
    NearList near = whole;
    state.ResumeTiming();
    sort_by_distance(&near);
    benchmark::DoNotOptimize(near.parishes.data());
  }
}
BENCHMARK(BM_SortWholeCountry)->Unit(benchmark::kMillisecond);

// The order of the sort by distance alone, for lists of up to a million
// parishes spread over a 700 x 1,250 km grid.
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
  std::vector<uint32_t> order;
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

// The whole sort of a list: its order, then the parishes put in it, for lists
// of up to a million parishes on the same grid.
void BM_SortList(benchmark::State& state) {
  NearList whole;
  uint32_t seed = 54321;
  for (long k = 0; k < state.range(0); ++k) {
    Parish p = {};
    seed = seed * 1664525u + 1013904223u;
    p.grid_x = static_cast<int32_t>(seed % 700u);
    seed = seed * 1664525u + 1013904223u;
    p.grid_y = static_cast<int32_t>(seed % 1250u);
    p.grid_known = true;
    whole.parishes.push_back(p);
    whole.distances.push_back(grid_distance(p, centre_parish()));
  }
  for (auto _ : state) {
    state.PauseTiming();
    NearList near = whole;
    state.ResumeTiming();
    bool ok = sort_by_distance(&near);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(near.parishes.data());
  }
}
BENCHMARK(BM_SortList)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The web server's check of the file at `path`: with `kept`, the verdict
// kept from the first request, as every later request of one version of
// the file finds it; else each time the whole check of a new version.
void BM_WebCheck(benchmark::State& state, const char* path, bool kept) {
  GazetteerVerdicts verdicts;
  for (auto _ : state) {
    if (!kept) verdicts.known = false;
    Verdict verdict = gazetteer_verdict(&verdicts, path, "parish.dat");
    // The made-up country's map references name other squares: problems
    // of the check (a message each), though no damage.
    if (verdict.state != VerdictState::passed &&
        verdict.state != VerdictState::refused) {
      state.SkipWithError("the gazetteer could not be read");
      return;
    }
  }
}
BENCHMARK_CAPTURE(BM_WebCheck, sample_whole,
                  VELMORAN_SOURCE_DIR "/data/parish.dat", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WebCheck, sample_kept,
                  VELMORAN_SOURCE_DIR "/data/parish.dat", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WebCheck, country_whole, PARISH_FILE, false)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char dir[] = "/tmp/velmoran-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
  write_country(PARISH_FILE);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  unlink(PARISH_FILE);
  rmdir(dir);
  return 0;
}
