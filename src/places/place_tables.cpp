/*
 * Turns the text of the place-name and county tables into the lookup maps of PlaceTables, and
 * reduces a name to the key those maps are searched by. parse_place_names has to run first, since
 * it fills the spellings that spelling_key reads; add_county_table and add_outside_names key their
 * own forms through them, and a spelling added later would leave those keys stale. Both parsers
 * stop at the first fault they find and leave in the tables what they had stored by then.
 */
#include "places/place_tables.h"

#include <algorithm>

namespace {

bool is_word_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The fields of a tab-separated line.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    // For the last field tab is npos, and substr cuts the huge count down to what is left. An
    // empty line still gives one empty field, so fields[0] always exists.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

// The lines of `text`, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are kept, so that index + 1 is the line number an error reports; a final line
    // end adds no line.
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The codes of a meaning: words parted by spaces.
std::vector<std::string> codes_of(const std::string& meaning) {
  std::vector<std::string> codes;
  size_t i = 0;
  while (i < meaning.size()) {
    while (i < meaning.size() && meaning[i] == ' ') ++i;
    size_t start = i;
    while (i < meaning.size() && meaning[i] != ' ') ++i;
    if (i > start) codes.push_back(meaning.substr(start, i - start));
  }
  return codes;
}

// Adds `codes` to what `key` means, each code once, in the order met.
void add_codes(std::map<std::string, std::vector<std::string>, std::less<>>* to,
               const std::string& key, const std::vector<std::string>& codes) {
  std::vector<std::string>& known = (*to)[key];
  for (const std::string& code : codes) {
    if (std::find(known.begin(), known.end(), code) == known.end()) {
      known.push_back(code);
    }
  }
}

}  // namespace

std::string spelling_key(const PlaceSpellings& spellings,
                         const std::string& text) {
  std::string key;
  std::string word;
  auto end_word = [&] {
    if (word.empty()) return;
    auto spelt = spellings.words.find(word);
    // The replacement goes in as it stands and is not looked up again: with pairs ON -> UPON and
    // UPON -> X, "on" gives UPON.
    key += spelt == spellings.words.end() ? word : spelt->second;
    word.clear();
  };
  for (char c : text) {
    if (is_word_byte(c)) {
      word += upper(c);
    } else if (spellings.drops.find(c) != std::string::npos) {
      // The word stays open across a dropped character: with ' dropped, "Bishop's" is the one word
      // BISHOPS, where a break would give BISHOP and S, each looked up alone.
      continue;
    } else {
      end_word();
      if (is_blank(c) || c == '\n' ||
          spellings.breaks.find(c) != std::string::npos ||
          static_cast<unsigned char>(c) >= 0x80 ||
          static_cast<unsigned char>(c) < 0x20) {
        continue;
      }
      word = c;
      end_word();
    }
  }
  end_word();
  return key;
}

std::string exact_key(const std::string& text) {
  std::string key;
  bool blank = false;
  for (char c : text) {
    if (is_blank(c) || c == '\n') {
      // Only notes that a space is owed. It is written before the next character, so leading
      // blanks (key still empty) and trailing ones (no next character) leave nothing.
      blank = !key.empty();
      continue;
    }
    if (blank) key += ' ';
    blank = false;
    key += upper(c);
  }
  return key;
}

bool parse_place_names(const std::string& text, PlaceTables* tables,
                       std::string* error) {
  std::vector<std::string> lines = lines_of(text);
  // The words first, so that every form is keyed in the finished spelling,
  // whatever order the lines come in.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> fields = fields_of(line);
      const std::string& kind = fields[0];
      std::string where = "line " + std::to_string(n + 1) + ": ";
      bool single = kind == "break" || kind == "drop" || kind == "outside";
      size_t wanted = single ? 2 : 3;
      // The count is tested first, so fields[1] and fields[2] exist when they are read. An unknown
      // kind with one field is therefore reported for its field count.
      if (fields.size() != wanted || fields[1].empty() ||
          (!single && codes_of(fields[2]).empty())) {
        *error = where + "\"" + kind + "\" takes " +
                 (single ? "one field" : "two fields") + " after it";
        return false;
      }
      if (kind == "word" || kind == "break" || kind == "drop") {
        if (pass == 1) continue;
        // A break or drop that is a letter or digit is refused because spelling_key tests for word
        // characters first and would never get to it. A character of several UTF-8 bytes fails the
        // size test.
        if (kind == "word") {
          tables->spellings.words[exact_key(fields[1])] = exact_key(fields[2]);
        } else if (fields[1].size() != 1 || is_word_byte(fields[1][0])) {
          *error = where + "a " + kind + " is one character, not a letter";
          return false;
        } else {
          (kind == "break" ? tables->spellings.breaks
                           : tables->spellings.drops) += fields[1];
        }
        continue;
      }
      // Unknown kinds wait for the second pass too, so a faulty break on a later line is reported
      // before them.
      if (pass == 0) continue;
      std::string key = spelling_key(tables->spellings, fields[1]);
      if (key.empty()) {
        *error = where + "the form has no letters";
        return false;
      }
      if (kind == "county") {
        add_codes(&tables->counties, key, codes_of(fields[2]));
      } else if (kind == "country") {
        add_codes(&tables->countries, key, codes_of(fields[2]));
      } else if (kind == "outside") {
        tables->outside[key] = true;
      } else {
        *error = where + "unknown kind \"" + kind + "\"";
        return false;
      }
    }
  }
  return true;
}

bool add_county_table(const std::string& text, PlaceTables* tables,
                      std::string* error) {
  std::vector<std::string> lines = lines_of(text);
  std::vector<std::string> header =
      lines.empty() ? std::vector<std::string>{} : fields_of(lines[0]);
  auto column = [&](const char* name) {
    auto at = std::find(header.begin(), header.end(), name);
    return at == header.end() ? -1 : static_cast<int>(at - header.begin());
  };
  int code = column("code");
  int name = column("name");
  int nation = column("nation");
  int type = column("type");
  if (code < 0 || name < 0 || nation < 0 || type < 0) {
    *error =
        "the county table has no header naming code, name, nation "
        "and type";
    return false;
  }
  // The rightmost column in use: with code, name, nation and type in that order it is 3, so a row
  // needs four fields and may lack the note.
  int needed = std::max(std::max(code, name), std::max(nation, type));
  for (size_t n = 1; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    std::vector<std::string> fields = fields_of(lines[n]);
    if (static_cast<int>(fields.size()) <= needed) {
      *error = "the county table's line " + std::to_string(n + 1) +
               " has too few columns";
      return false;
    }
    const std::string& kind = fields[static_cast<size_t>(type)];
    std::vector<std::string> codes{fields[static_cast<size_t>(code)]};
    auto* to = kind == "nation"     ? &tables->countries
               : kind == "historic" ? &tables->counties
                                    : nullptr;
    if (to == nullptr) continue;
    // Both keys lead to the code: SOM and SOMERSET each give {"SOM"}. Codes already there from the
    // place-name table stay, and a repeat adds nothing.
    add_codes(to, spelling_key(tables->spellings, codes[0]), codes);
    add_codes(
        to, spelling_key(tables->spellings, fields[static_cast<size_t>(name)]),
        codes);
  }
  return true;
}

// Does not look at countries, so one key can stand in both maps: a list holding "United Kingdom"
// puts it in outside even where the table makes it a country.
void add_outside_names(const std::string& names, PlaceTables* tables) {
  for (const std::string& line : lines_of(names)) {
    std::string key = spelling_key(tables->spellings, line);
    if (!key.empty()) tables->outside[key] = true;
  }
}
