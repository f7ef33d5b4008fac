// Benchmarks of parish cells: the cells of the whole sample gazetteer on its
// coast, its county areas and colours, and the cells of a 10-mile window of
// a made-up gazetteer of a million records, read from the file as an answer
// reads it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "answers/coast_outline.h"
#include "cells/county_areas.h"
#include "cells/county_graph.h"
#include "cells/parish_cells.h"
#include "files/file_input.h"
#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/record.h"

namespace {

const std::string SOURCE = VELMORAN_SOURCE_DIR;

// Every record of the gazetteer at `path`, or only those inside `box` (in a
// map's units: km east, km north negated) when it is given.
bool read_parishes(const std::string& path, const MapBox* box,
                   std::vector<Parish>* out) {
  GazetteerReader reader;
  if (open_gazetteer(&reader, path.c_str()) != OpenStatus::opened) return false;
  out->clear();
  ReadResult read = scan_batches(&reader, [&](const char* bytes, long length) {
    for (long at = 0; at < length; at += RECORD_SIZE) {
      Parish p;
      decode_record(bytes + at, &p);
      p.record = reader.batch_first_record() + at / RECORD_SIZE + 1;
      if (box &&
          (p.grid_x + 0.5 < box->left || p.grid_x + 0.5 > box->right ||
           -(p.grid_y + 0.5) < box->top || -(p.grid_y + 0.5) > box->bottom)) {
        continue;
      }
      out->push_back(p);
    }
    return true;
  });
  return read.ok();
}

std::shared_ptr<const CoastOutline> coast() {
  static std::shared_ptr<const CoastOutline> outline = [] {
    FileInput input;
    auto read = std::make_shared<CoastOutline>();
    std::string error;
    if (!read_whole_file(SOURCE + "/data/coast/gb-land.txt", &input) ||
        !parse_coast_outline(input.content, read.get(), &error)) {
      read.reset();
    }
    return std::shared_ptr<const CoastOutline>(read);
  }();
  return outline;
}

const std::vector<Parish>& sample() {
  static std::vector<Parish> parishes = [] {
    std::vector<Parish> read;
    if (!read_parishes(SOURCE + "/data/parish.dat", nullptr, &read)) {
      read.clear();
    }
    return read;
  }();
  return parishes;
}

bool ready(benchmark::State& state) {
  if (!coast() || sample().empty()) {
    state.SkipWithError("the sample or its coast did not read");
    return false;
  }
  return true;
}

void BM_CellsOfTheSample(benchmark::State& state, bool with_coast) {
  if (!ready(state)) return;
  CellOptions options;
  if (with_coast) options.coast = coast();
  for (auto _ : state) {
    ParishCells cells;
    CellsResult r = build_parish_cells(sample(), options, &cells);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
    benchmark::DoNotOptimize(cells.cells.data());
  }
}
BENCHMARK_CAPTURE(BM_CellsOfTheSample, on_land, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CellsOfTheSample, discs_only, false)
    ->Unit(benchmark::kMillisecond);

void BM_CountyAreasOfTheSample(benchmark::State& state) {
  if (!ready(state)) return;
  CellOptions options;
  options.coast = coast();
  ParishCells cells;
  if (!build_parish_cells(sample(), options, &cells).ok()) return;
  for (auto _ : state) {
    std::vector<CountyArea> areas;
    CellsResult r = county_areas(cells, &areas);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
    benchmark::DoNotOptimize(areas.data());
  }
}
BENCHMARK(BM_CountyAreasOfTheSample)->Unit(benchmark::kMillisecond);

void BM_CountyColoursOfTheSample(benchmark::State& state) {
  if (!ready(state)) return;
  CellOptions options;
  options.coast = coast();
  for (auto _ : state) {
    std::map<std::string, size_t> colours;
    CellsResult r = gazetteer_county_colours(sample(), options, &colours);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
    benchmark::DoNotOptimize(colours.size());
  }
}
BENCHMARK(BM_CountyColoursOfTheSample)->Unit(benchmark::kMillisecond);

// Where the million records were written, for main to remove.
std::string written;

// A million made-up records, written once by velmoran-make-gazetteer.
std::string million() {
  static std::string path = [] {
    std::string file = "/tmp/velmoran-cells-bench-" + std::to_string(getpid()) +
                       "-1000000.dat";
    std::string command = std::string(VELMORAN_MAKE_GAZETTEER) + " 1000000 " +
                          file + " > /dev/null";
    if (std::system(command.c_str()) != 0) return std::string();
    written = file;
    return file;
  }();
  return path;
}

// The cells of a window 10 miles (16.1 km) every way from the middle of
// London, from the file read as an answer reads it.
void BM_CellsOfAWindowOfAMillion(benchmark::State& state) {
  if (!coast() || million().empty()) {
    state.SkipWithError("the million records were not written");
    return;
  }
  const MapBox window{530 - 16.1, -180 - 16.1, 530 + 16.1, -180 + 16.1};
  CellOptions options;
  options.coast = coast();
  const MapBox sites = cell_window_sites(window, options);
  size_t cells_built = 0;
  for (auto _ : state) {
    std::vector<Parish> parishes;
    if (!read_parishes(million(), &sites, &parishes)) {
      state.SkipWithError("the million records did not read");
      return;
    }
    ParishCells cells;
    CellsResult r = build_window_cells(parishes, window, options, &cells);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
    cells_built = cells.cells.size();
  }
  state.counters["cells"] = static_cast<double>(cells_built);
}
BENCHMARK(BM_CellsOfAWindowOfAMillion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!written.empty()) std::remove(written.c_str());
  return 0;
}
