// The program's own screen texts, written out literally for the whole-program
// tests to compare against: menus, prompts, table lines and messages.
#pragma once

#include <string>

namespace expected {

// Carriage returns do the wiping: the prompt, back to column one, 79 spaces over it, and back
// again, so the next text starts on a blank line. Stopping short of 80 spaces keeps an 80-column
// screen from wrapping.
inline const std::string PAUSE =
    "--- Press RETURN > \r" + std::string(79, ' ') + "\r";

inline std::string banner() {
  const std::string pad(20, ' ');
  return pad + "=====================================\n" + pad +
         "              VELMORAN               \n" + pad +
         "=====================================\n\n" + pad +
         "  Parish finder and distance tables  \n\n" + pad +
         "  Help and file formats: man velmoran\n\n";
}

// Ends at the prompt without a newline. Scripted input is not echoed, so in captured output the
// next text follows the prompt directly. Tests count whole copies of this string to see how often
// the menu was shown.
inline std::string main_menu() {
  return "\n\n" + banner() +
         "     (1) List surrounding parishes    (3) Configuration menu           \n"
         "     (2) Calculate parish distances   (4) Show list of Chapman codes   \n\n"
         "Choose option 1 to 4, (0 to exit program) : ";
}

// range_message(1, 25) gives "Must be in the range 1 to 25; please try again (0 to end) : "; zero
// is offered as the way out whatever low is.
inline std::string range_message(int low, int high) {
  return "Must be in the range " + std::to_string(low) + " to " +
         std::to_string(high) + "; please try again (0 to end) : ";
}

// The arguments are the current settings as the menu words them, put between the brackets
// unchanged: "on" as scrolling shows as "[on]" after the first option.
inline std::string config_menu(const std::string& scrolling,
                               const std::string& sort,
                               const std::string& units) {
  return "\n       Configuration Menu\n"
         "       ==================\n\n"
         "    1) Screen scrolling [" +
         scrolling +
         "]\n"
         "    2) Sort new lists by [" +
         sort +
         "]\n"
         "    3) Units of distance [" +
         units +
         "]\n"
         "    4) Previous menu\n\n"
         "Please choose option 1-3 to change : ";
}

inline const std::string SEARCH_MENU =
    "\n"
    "                                Search Menu\n"
    "                                ===========\n"
    "\n"
    "               (1) Exact name match   (3) Start of name only\n"
    "               (2) Substring match    (4) Soundex match     \n\n"
    "Choose type of search (1 - 4) : ";

inline const std::string EXACT_PROMPT =
    "Please type EXACT name of parish (ENTER to end): ";
inline const std::string SUBSTRING_PROMPT =
    "Please type a SUBSTRING of parish name (ENTER to end): ";
inline const std::string START_PROMPT =
    "Please type first characters of parish name (ENTER to end): ";
inline const std::string SOUNDEX_PROMPT =
    "Please type the SOUNDEX string (ENTER to end): ";
inline const std::string SEARCHING =
    "Searching...this may take a few minutes...\n\n";
inline const std::string NARROW_PROMPT = "Type a substring (ENTER to end) : ";
inline const std::string NO_MATCHES = "No matches found; try again...\n";
inline const std::string MISSING_GAZETTEER =
    "\nERROR: Cannot open parish data file parish.dat\n";

inline const std::string NUMBERED_RULE =
    "+----+-----------+--------+---------------------------------------------------+\n";
// Built from NUMBERED_RULE at start-up, so the rule has to stay defined above it: inline variables
// defined in the same order everywhere are initialised in that order.
inline const std::string NUMBERED_HEADER =
    NUMBERED_RULE +
    "| No | County    | Map    | Parish Name                                       |\n" +
    NUMBERED_RULE;
inline const std::string DISTANCE_RULE =
    "+-------+-----------+--------+------------------------------------------------+\n";
inline const std::string DISTANCE_HEADER =
    DISTANCE_RULE +
    "|  Dist | County    | Map    | Parish Name                                    |\n" +
    DISTANCE_RULE;

// Resizing pads and cuts alike: BATH gets 41 spaces after it, and a name of 50 characters loses
// its last five. The rows below rely on the fixed 45 to keep their right edge in line.
inline std::string padded_name(const std::string& name) {
  std::string s = name;
  s.resize(45, ' ');
  return s;
}

// "|%3d " then "| %s (%s) | %s | %s     |\n".
inline std::string numbered_row(const std::string& number,
                                const std::string& county,
                                const std::string& county2,
                                const std::string& map_ref,
                                const std::string& name) {
  // number must already be three characters wide, such as "  1", as it is not padded here; the row
  // then comes to 79 characters before the newline.
  return "|" + number + " | " + county + " (" + county2 + ") | " + map_ref +
         " | " + padded_name(name) + "     |\n";
}

// "|%6.1f " then "| %s (%s) | %s | %s  |\n"; `distance` is the six-character
// field as it must appear.
inline std::string distance_row(const std::string& distance,
                                const std::string& county,
                                const std::string& county2,
                                const std::string& map_ref,
                                const std::string& name) {
  // The distance field is three characters wider than the number field above and the closing gap
  // three shorter, two spaces for five, so this row is 79 characters wide too.
  return "|" + distance + " | " + county + " (" + county2 + ") | " + map_ref +
         " | " + padded_name(name) + "  |\n";
}

inline const std::string OUTPUT_MENU =
    "\n        Output Menu\n"
    "        ============\n\n"
    "    (1) Output to screen\n"
    "    (2) Output to file\n"
    "    (3) Configuration menu\n"
    "    (4) Previous menu\n"
    "\nWhat next? (1 - 4) : ";

// The start-up warnings on standard error about parish.dat in `dir`.
inline std::string no_gazetteer_warning(const std::string& dir) {
  // dir has to be spelled as the program prints it, since a test may compare the whole of standard
  // error with this line.
  return "velmoran: no parish.dat in " + dir +
         "; the searches need one there (see man velmoran)\n";
}
inline std::string not_regular_gazetteer_warning(const std::string& dir) {
  return "velmoran: parish.dat in " + dir +
         " is not a regular file; the searches need one there (see man "
         "velmoran)\n";
}
inline std::string unreadable_gazetteer_warning(const std::string& dir,
                                                const std::string& reason) {
  return "velmoran: cannot read parish.dat in " + dir + ": " + reason + "\n";
}
inline std::string empty_gazetteer_warning(const std::string& dir) {
  return "velmoran: parish.dat in " + dir +
         " is empty; the searches will find nothing\n";
}
// The count is printed as given, without a check that it is torn: 100 bytes, for example, is one
// record of 67 and 33 bytes over.
inline std::string torn_gazetteer_warning(const std::string& dir, long bytes) {
  return "velmoran: parish.dat in " + dir + " has " + std::to_string(bytes) +
         " bytes, not a whole number of 67-byte records; try "
         "velmoran-gazetteer check parish.dat\n";
}

}  // namespace expected
