// Benchmarks of finding the parish of a family tree's place texts on the
// sample gazetteer: the matcher built once, and 20,000 distinct place texts
// matched, in the forms that trees write (county names and short forms,
// countries, streets, spellings that vary, misspellings, places abroad).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "places/place_match.h"

namespace {

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";
constexpr size_t PLACES = 20000;

bool load(benchmark::State& state, PlaceMatcher* matcher) {
  std::string error;
  if (load_place_matcher(DATA + "parish.dat", DATA + "chapman-codes.tsv",
                         DATA + "place-names.tsv", matcher, &error)) {
    return true;
  }
  state.SkipWithError(error.c_str());
  return false;
}

std::string title_case(const std::string& name) {
  std::string out = name;
  bool start = true;
  for (char& c : out) {
    if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    start = c == ' ' || c == '-';
  }
  return out;
}

// 20,000 distinct place texts made from the gazetteer's own names: about
// one in ten misspelt (not found, so suggestions are sought), one in
// twenty abroad, the rest found in one form or another.
std::vector<std::string> place_texts(const PlaceMatcher& matcher) {
  const char* forms[] = {"%s, %s, England", "%s, %s", "%s",
                         "High Street, %s, %s", "%s, %s, UK"};
  std::set<std::string> seen;
  std::vector<std::string> texts;
  char text[300];
  for (size_t round = 0; texts.size() < PLACES && round < 20; ++round) {
    for (size_t i = 0; i < matcher.parishes.size() && texts.size() < PLACES;
         ++i) {
      const Parish& parish = matcher.parishes[i];
      std::string name(parish.name);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      name = title_case(name);
      size_t kind = (i * 7 + round * 3) % 20;
      if (kind < 2 && name.size() > 3) {
        std::swap(name[1], name[2]);  // a misspelling
      }
      if (kind == 2) {
        std::snprintf(text, sizeof text, "%s, Ontario, Canada", name.c_str());
      } else {
        std::snprintf(text, sizeof text, forms[(i + round) % 5], name.c_str(),
                      parish.county);
      }
      if (seen.insert(text).second) texts.push_back(text);
    }
  }
  return texts;
}

void BM_BuildMatcher(benchmark::State& state) {
  for (auto _ : state) {
    PlaceMatcher matcher;
    if (!load(state, &matcher)) return;
    benchmark::DoNotOptimize(matcher.by_variant.size());
  }
}
BENCHMARK(BM_BuildMatcher)->Unit(benchmark::kMillisecond);

// Matches every text of `texts` in each round and counts the outcomes.
void match_all(benchmark::State& state, const PlaceMatcher& matcher,
               const std::vector<std::string>& texts) {
  size_t found = 0;
  size_t not_found = 0;
  for (auto _ : state) {
    found = 0;
    not_found = 0;
    for (const std::string& text : texts) {
      PlaceMatch match = match_place(matcher, text);
      found += match.outcome == PlaceOutcome::found;
      not_found += match.outcome == PlaceOutcome::not_found;
    }
  }
  state.counters["places"] = static_cast<double>(texts.size());
  state.counters["found"] = static_cast<double>(found);
  state.counters["not_found"] = static_cast<double>(not_found);
}

void BM_MatchDistinctPlaces(benchmark::State& state) {
  PlaceMatcher matcher;
  if (!load(state, &matcher)) return;
  match_all(state, matcher, place_texts(matcher));
}
BENCHMARK(BM_MatchDistinctPlaces)->Unit(benchmark::kMillisecond);

// The same texts less those not found: the cost of the suggestions is
// the difference.
void BM_MatchPlacesWithoutMisses(benchmark::State& state) {
  PlaceMatcher matcher;
  if (!load(state, &matcher)) return;
  std::vector<std::string> texts = place_texts(matcher);
  std::erase_if(texts, [&](const std::string& text) {
    return match_place(matcher, text).outcome == PlaceOutcome::not_found;
  });
  match_all(state, matcher, texts);
}
BENCHMARK(BM_MatchPlacesWithoutMisses)->Unit(benchmark::kMillisecond);

// The dearest case: every text a misspelt name alone, so that each is
// compared with every name of the gazetteer for its suggestions.
void BM_MatchMisspeltNamesAlone(benchmark::State& state) {
  PlaceMatcher matcher;
  if (!load(state, &matcher)) return;
  std::vector<std::string> texts;
  std::set<std::string> seen;
  for (const Parish& parish : matcher.parishes) {
    std::string name(parish.name);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() < 4) continue;
    std::swap(name[1], name[2]);
    if (seen.insert(name).second) texts.push_back(title_case(name));
  }
  match_all(state, matcher, texts);
}
BENCHMARK(BM_MatchMisspeltNamesAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
