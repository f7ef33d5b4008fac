// Fixture gazetteers, scripted answers and expected screen texts shared by
// the whole-program tests of the name searches and of "Calculate parish
// distances" (main menu choice 2), which asks for two parishes by name.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace search {

// A parish of a fixture; the coordinates are the four-character fields as
// stored, so that a position can be left unknown.
struct Place {
  std::string name;
  std::string county;
  std::string county2;
  std::string map_ref;
  std::string grid_x;
  std::string grid_y;
};

// The small gazetteer, in byte order of name; the comment gives each index.
inline const Place ABBEY_DORE = {"ABBEY DORE", "HEF",  "HEF",
                                 "SO3830",     " 338", " 230"};  // 0
inline const Place ABBOTS_BROMLEY = {"ABBOTS BROMLEY", "STS",  "STS",
                                     "SK0824",         " 408", " 324"};  // 1
inline const Place ABBOTS_LANGLEY = {"ABBOTS LANGLEY", "HRT",  "HRT",
                                     "TL0901",         " 509", " 201"};  // 2
inline const Place ASHBY_LEI = {"ASHBY", "LEI", "LEI", "SK3516",
                                " 130",  " 240"};  // 3: 50 km from BATH
inline const Place ASHBY_LIN = {"ASHBY", "LIN", "LIN", "SE8908",
                                " 106",  " 208"};  // 4: 10 km from BATH
inline const Place ASHBY_SFK = {"ASHBY", "SFK", "NFK", "TM4899",
                                " 400",  " 600"};  // 5: 500 km from BATH
inline const Place BATH = {"BATH",   "SOM",  "SOM",
                           "ST7564", " 100", " 200"};  // 6
inline const Place BATH_ABBEY = {"BATH ABBEY", "SOM",  "AVN",
                                 "ST7564",     " 375", " 164"};  // 7
inline const Place BATHAMPTON = {"BATHAMPTON", "SOM",  "AVN",
                                 "ST7766",     " 377", " 166"};  // 8
inline const Place NOWHERE_HALL = {"NOWHERE HALL", "XXX",  "YYY",
                                   "SU0000",       "    ", "    "};  // 9
inline const Place SMEETH = {"SMEETH", "KEN",  "KEN",
                             "TR0739", " 607", " 139"};  // 10: S530
inline const Place SMEETON_WESTERBY = {
    "SMEETON WESTERBY", "LEI", "LEI", "SP6792", " 467", " 292"};  // 11: S535
inline const Place SNAITH = {"SNAITH", "YKS",  "WRY",
                             "SE6422", " 464", " 422"};  // 12: S530
inline const Place WELLS = {"WELLS",  "SOM",  "SOM",
                            "ST5445", " 103", " 204"};  // 13: 5 km from BATH
inline const Place YORK = {"YORK",   "YKS",  "ERY",
                           "SE6051", " 460", " 451"};  // 14
inline const Place YORKLEY = {"YORKLEY", "GLS",  "GLS",
                              "SO6307",  " 363", " 207"};  // 15, the last

inline std::string record_of(const Place& p) {
  return record_line(p.name, p.county, p.county2, p.map_ref, p.grid_x,
                     p.grid_y);
}

inline std::string gazetteer_of(const std::vector<Place>& places) {
  std::string content;
  for (const Place& p : places) content += record_of(p);
  return content;
}

inline std::string small_gazetteer() {
  return gazetteer_of({ABBEY_DORE, ABBOTS_BROMLEY, ABBOTS_LANGLEY, ASHBY_LEI,
                       ASHBY_LIN, ASHBY_SFK, BATH, BATH_ABBEY, BATHAMPTON,
                       NOWHERE_HALL, SMEETH, SMEETON_WESTERBY, SNAITH, WELLS,
                       YORK, YORKLEY});
}

// The KIRKBY gazetteer for narrowing: KIRKBY 01 to KIRKBY `numbered`, then
// KIRKBY ABBEY, KIRKBY LONSDALE, KIRKBY MOOR and KIRKBY WEST ABBEY.
inline std::vector<Place> kirkby_places(int numbered) {
  std::vector<Place> places;
  for (int k = 1; k <= numbered; ++k) {
    char name[32];
    char map_ref[32];
    std::snprintf(name, sizeof name, "KIRKBY %02d", k);
    std::snprintf(map_ref, sizeof map_ref, "SD%04d", k);
    places.push_back({name, "LAN", "LAN", map_ref, " 350", " 450"});
  }
  places.push_back({"KIRKBY ABBEY", "NYK", "NRY", "SE0001", " 351", " 451"});
  places.push_back({"KIRKBY LONSDALE", "WES", "CMA", "SD6178", " 352", " 452"});
  places.push_back({"KIRKBY MOOR", "LIN", "LIN", "TF2362", " 353", " 453"});
  places.push_back(
      {"KIRKBY WEST ABBEY", "NYK", "NRY", "SE0002", " 354", " 454"});
  return places;
}

inline std::string number_field(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", number);
  return text;
}

// A row of the table of matches.
inline std::string row(int number, const Place& p) {
  return expected::numbered_row(number_field(number), p.county, p.county2,
                                p.map_ref, p.name);
}

// The rows numbered from 1, between the header and the footer.
inline std::string table(const std::vector<Place>& places) {
  std::string text = expected::NUMBERED_HEADER;
  for (size_t k = 0; k < places.size(); ++k) {
    text += row(static_cast<int>(k + 1), places[k]);
  }
  return text + expected::NUMBERED_RULE;
}

// What a search prints for its matches: the table and a blank line, or the
// header alone when nothing matched.
inline std::string matches(const std::vector<Place>& places) {
  if (places.empty()) return expected::NUMBERED_HEADER;
  return table(places) + "\n";
}

inline std::string pick(int count) {
  return "Please pick 1 - " + std::to_string(count) + " : ";
}

inline std::string chosen(const Place& p) {
  return "Chosen : " + p.county + " (" + p.county2 + ") " +
         expected::padded_name(p.name) + "\n\n";
}

inline std::string specify(const std::string& ordinal) {
  return ">>> Specify " + ordinal + " parish:\n";
}

// The query prompt and the warning that follows an answer.
inline std::string searching(const std::string& prompt) {
  return prompt + expected::SEARCHING;
}

inline std::string distance_line(const std::string& figure,
                                 const std::string& unit) {
  return "Distance between two locations: " + figure + " " + unit + ".\n";
}

inline const std::string UNKNOWN_DISTANCE =
    "Distance between two locations: unknown (no grid position).\n";

// Main menu choice 2 and the search menu, ready for the first parish.
inline std::string distance_command_start() {
  return expected::main_menu() + expected::SEARCH_MENU + specify("first");
}

// Main menu choice 3, the unit switched to km, back to the main menu.
inline const std::string SWITCH_TO_KM_INPUT = "3\n3\n4\n";
inline std::string switch_to_km_output() {
  return expected::main_menu() +
         expected::config_menu("on", "alphabetical order", "miles") +
         expected::config_menu("on", "alphabetical order", "km");
}

}  // namespace search
