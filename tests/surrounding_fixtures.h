// Fixture gazetteers, scripted answers and expected screen texts shared by
// the whole-program tests of the surrounding-parishes command, its output
// menu and its report file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace surrounding {

// A small gazetteer around CENTRE at grid (100, 200), in byte order of name:
//   ALPHA   (103, 204)  5.00 km, 3.107 miles
//   BRAVO   (102, 200)  2.00 km, 1.243 miles
//   CENTRE  (100, 200)  the centre
//   DELTA   (104, 204)  5.66 km: passes the square pre-test of 5 km only
//   ECHO    (100, 200)  0.00 km: the centre's own position
//   FOXTROT (no position: both coordinate fields blank)
//   GOLF    (130, 200) 30.00 km
inline const FixtureParish ALPHA = {"ALPHA", "AAA", "BBB", "SU0001", 103, 204};
inline const FixtureParish BRAVO = {"BRAVO", "CCC", "DDD", "SU0002", 102, 200};
inline const FixtureParish CENTRE = {"CENTRE", "EEE", "FFF",
                                     "SU0003", 100,   200};
inline const FixtureParish DELTA = {"DELTA", "GGG", "HHH", "SU0004", 104, 204};
inline const FixtureParish ECHO = {"ECHO", "III", "JJJ", "SU0005", 100, 200};
inline const FixtureParish FOXTROT = {"FOXTROT", "KKK", "LLL", "SU0006", 0, 0};
inline const FixtureParish GOLF = {"GOLF", "MMM", "NNN", "SU0007", 130, 200};

inline std::string record_of(const FixtureParish& p) {
  return record_line(p.name, p.county, p.county2, p.map_ref, p.grid_x,
                     p.grid_y);
}

inline std::string small_gazetteer() {
  return record_of(ALPHA) + record_of(BRAVO) + record_of(CENTRE) +
         record_of(DELTA) + record_of(ECHO) +
         record_line(FOXTROT.name, FOXTROT.county, FOXTROT.county2,
                     FOXTROT.map_ref, "    ", "    ") +
         record_of(GOLF);
}

// `count` parishes "PARISH 01", "PARISH 02", ... all within 10 km of
// PARISH 01 at (100, 200), each with its own county and map reference, at
// distances (k % 7) km east of it, so the rows are told apart by name.
inline std::vector<FixtureParish> many_parishes(int count) {
  std::vector<FixtureParish> parishes;
  for (int k = 0; k < count; ++k) {
    char name[32];
    char map_ref[32];
    std::snprintf(name, sizeof name, "PARISH %02d", k + 1);
    std::snprintf(map_ref, sizeof map_ref, "TQ%04d", k + 1);
    std::string county(1, static_cast<char>('A' + k % 26));
    parishes.push_back(
        {name, county + "AA", county + "BB", map_ref, 100 + k % 7, 200});
  }
  return parishes;
}

inline std::string row(const FixtureParish& p, const std::string& distance) {
  return expected::distance_row(distance, p.county, p.county2, p.map_ref,
                                p.name);
}

// The row of parish `k` (from 0) of many_parishes, distances in miles.
inline std::string many_parishes_row(const std::vector<FixtureParish>& parishes,
                                     size_t k) {
  static const char* const MILES[] = {"   0.0", "   0.6", "   1.2", "   1.9",
                                      "   2.5", "   3.1", "   3.7"};
  return row(parishes[k], MILES[k % 7]);
}

// The answers that choose `name` by exact name from the main menu.
inline std::string choose_exact(const std::string& name) {
  return "1\n1\n" + name + "\n";
}

// What the main menu, the search menu and an exact search with the single
// match `p` write, up to the distance prompt.
inline std::string single_match(const FixtureParish& p) {
  return expected::main_menu() + expected::SEARCH_MENU +
         expected::EXACT_PROMPT + expected::SEARCHING +
         expected::NUMBERED_HEADER +
         expected::numbered_row("  1", p.county, p.county2, p.map_ref, p.name) +
         expected::NUMBERED_RULE + "\n";
}

inline std::string distance_prompt(const std::string& unit) {
  return "What distance (" + unit + ")? : ";
}

// What the sort writes for a list of `count` parishes, between "Sorting..."
// and "Sorted!": the count, then each number placed in four characters.
inline std::string sort_progress(int count) {
  std::string text = "Number of parishes : " + std::to_string(count) + "\n";
  for (int k = 1; k <= count; ++k) {
    std::string number = std::to_string(k);
    text +=
        std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number;
  }
  return text + "\n";
}

// A piece of a session: the answers typed and what the program writes for
// them.
struct Script {
  std::string input;
  std::string output;
};

// The configuration menu entered from the main menu with "3", then each
// choice of `toggles` (1 to 3) and "4", from the start values.
inline Script configure(const std::string& toggles) {
  std::string scrolling = "on";
  std::string sort = "alphabetical order";
  std::string units = "miles";
  Script visit{"3\n", expected::main_menu() +
                          expected::config_menu(scrolling, sort, units)};
  for (char t : toggles) {
    if (t == '1') scrolling = scrolling == "on" ? "off" : "on";
    if (t == '2') sort = sort == "distance" ? "alphabetical order" : "distance";
    if (t == '3') units = units == "miles" ? "km" : "miles";
    visit.input += std::string(1, t) + "\n";
    visit.output += expected::config_menu(scrolling, sort, units);
  }
  visit.input += "4\n";
  return visit;
}

// On the small gazetteer with the start settings: CENTRE chosen by exact
// name, 3 miles, the scan's table and the pause, up to the output menu's
// prompt.
inline Script centre_within_3_miles() {
  return {choose_exact("CENTRE") + "3\n\n",
          single_match(CENTRE) + distance_prompt("miles") +
              "\nParishes within   3.00 miles are :\n\n" +
              expected::DISTANCE_HEADER + row(BRAVO, "   1.2") +
              row(CENTRE, "   0.0") + row(ECHO, "   0.0") +
              expected::DISTANCE_RULE + expected::PAUSE +
              expected::OUTPUT_MENU};
}

// The names in the rows of the first DISTANCE table that begins at or after
// `from` in `out`, and where that table's footer ends.
struct ShownTable {
  std::vector<std::string> names;
  std::vector<std::string> rows;
  size_t end = std::string::npos;
};

inline ShownTable table_after(const std::string& out, size_t from = 0) {
  ShownTable table;
  size_t at = out.find(expected::DISTANCE_HEADER, from);
  if (at == std::string::npos) return table;
  at += expected::DISTANCE_HEADER.size();
  for (;;) {
    if (out.compare(at, expected::DISTANCE_RULE.size(),
                    expected::DISTANCE_RULE) == 0) {
      table.end = at + expected::DISTANCE_RULE.size();
      return table;
    }
    if (out.compare(at, expected::PAUSE.size(), expected::PAUSE) == 0) {
      at += expected::PAUSE.size();
      continue;
    }
    size_t line_end = out.find('\n', at);
    if (line_end == std::string::npos || out[at] != '|') return table;
    std::string line = out.substr(at, line_end + 1 - at);
    table.rows.push_back(line);
    // "|%6.1f | CCC (CCC) | MAPREF | " then the 45-character name.
    std::string name = line.substr(31, 45);
    name.erase(name.find_last_not_of(' ') + 1);
    table.names.push_back(name);
    at = line_end + 1;
  }
}

}  // namespace surrounding
