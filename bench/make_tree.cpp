// velmoran-make-tree: writes a large family tree (GEDCOM 5.5.1, UTF-8, CR
// LF) whose places are the parishes of a gazetteer written as family trees
// write them, for timing `places`. The same arguments always give the same
// file, byte for byte.
//
//   velmoran-make-tree PARISH.dat OUT.ged [PEOPLE [EVENTS [PLACES]]]
//
// PEOPLE individuals (default 100,000) share EVENTS events (300,000), each
// with a date and one of PLACES distinct place texts (20,000): every
// parish's name with its county code and country ("Bath, SOM, England"),
// then with the code alone, misspelt (two letters exchanged), with the
// country alone and alone, so that the matching meets found,
// narrowed, ambiguous and not found places. Every place is used at least
// once. A family joins
// each pair of people, with their children.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t RECORD_BYTES = 67;

// A small linear congruential generator: the same sequence everywhere.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15u;
  uint32_t next() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>(state >> 33);
  }
  size_t below(size_t n) { return next() % n; }
};

std::string trimmed(const std::string& field) {
  size_t end = field.find_last_not_of(' ');
  return end == std::string::npos ? "" : field.substr(0, end + 1);
}

// "ST MARY CHURCH" as a tree writes it: "St Mary Church".
std::string title_case(const std::string& name) {
  std::string out = name;
  bool start = true;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z' && !start) c = static_cast<char>(c - 'A' + 'a');
    start = !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  }
  return out;
}

const char* country_of(const std::string& code) {
  if (code == "WLS") return "Wales";
  if (code == "SCT") return "Scotland";
  return "England";
}

struct Parish {
  std::string name, county, country;
};

bool read_parishes(const char* path, std::vector<Parish>* parishes) {
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  char record[RECORD_BYTES];
  while (std::fread(record, 1, RECORD_BYTES, in) == RECORD_BYTES) {
    std::string line(record, RECORD_BYTES);
    parishes->push_back({title_case(trimmed(line.substr(0, 45))),
                         line.substr(45, 3), country_of(line.substr(48, 3))});
  }
  std::fclose(in);
  return !parishes->empty();
}

// The parish names written in turn as "Name, CODE, Country", "Name, CODE",
// misspelt with their code, "Name, Country" and "Name", each text once,
// until there are `count` of them (or no more forms).
std::vector<std::string> place_texts(const std::vector<Parish>& parishes,
                                     size_t count) {
  std::vector<std::string> places;
  std::set<std::string> seen;
  Random random;
  for (int form = 0; form < 5 && places.size() < count; ++form) {
    for (size_t k = 0; k < parishes.size() && places.size() < count; ++k) {
      const Parish& parish = parishes[k];
      std::string name = parish.name;
      std::string text;
      switch (form) {
        case 0:
          text = name + ", " + parish.county + ", " + parish.country;
          break;
        case 1:
          text = name + ", " + parish.county;
          break;
        case 2:
          if (name.size() > 3) {
            size_t at = 1 + random.below(name.size() - 2);
            std::swap(name[at], name[at + 1]);
          }
          text = name + ", " + parish.county;
          break;
        case 3:
          text = name + ", " + parish.country;
          break;
        default:
          text = name;
          break;
      }
      if (seen.insert(text).second) places.push_back(text);
    }
  }
  return places;
}

const char* const EVENTS[] = {"BIRT", "CHR", "DEAT", "BURI", "RESI"};
const char* const MONTHS[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const GIVEN[] = {"John",   "Mary",  "William", "Ann",
                             "James",  "Sarah", "Thomas",  "Elizabeth",
                             "George", "Jane",  "Richard", "Margaret"};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 6) {
    std::fprintf(stderr,
                 "usage: velmoran-make-tree PARISH.dat OUT.ged [PEOPLE "
                 "[EVENTS [PLACES]]]\n");
    return 2;
  }
  const size_t people = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 100000;
  const size_t events = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 300000;
  const size_t distinct = argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 20000;
  if (people == 0 || events < distinct || distinct == 0) {
    std::fprintf(stderr,
                 "velmoran-make-tree: PEOPLE above 0, EVENTS at least "
                 "PLACES\n");
    return 2;
  }
  std::vector<Parish> parishes;
  if (!read_parishes(argv[1], &parishes)) {
    std::fprintf(stderr, "velmoran-make-tree: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> places = place_texts(parishes, distinct);
  if (places.size() < distinct) {
    std::fprintf(stderr, "velmoran-make-tree: only %zu distinct places\n",
                 places.size());
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "velmoran-make-tree: cannot write %s\n", argv[2]);
    return 1;
  }
  Random random;
  std::fputs(
      "0 HEAD\r\n1 SOUR VELMORAN_BENCH\r\n1 GEDC\r\n2 VERS 5.5.1\r\n"
      "2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n",
      out);
  size_t event = 0;
  for (size_t person = 0; person < people; ++person) {
    std::fprintf(out, "0 @I%zu@ INDI\r\n1 NAME %s /Name%zu/\r\n1 SEX %c\r\n",
                 person + 1, GIVEN[person % 12], person % 997,
                 person % 2 == 0 ? 'M' : 'F');
    // The events shared out evenly, the first of each place in turn.
    size_t until = (person + 1) * events / people;
    for (size_t e = 0; event < until; ++event, ++e) {
      const std::string& place =
          event < distinct ? places[event] : places[random.below(distinct)];
      std::fprintf(out, "1 %s\r\n2 DATE %zu %s %zu\r\n2 PLAC %s\r\n",
                   EVENTS[e % 5], 1 + random.below(28),
                   MONTHS[random.below(12)], 1700 + random.below(200),
                   place.c_str());
    }
    if (person % 2 == 1) {
      std::fprintf(out, "1 FAMS @F%zu@\r\n", person / 2 + 1);
    }
  }
  for (size_t family = 0; family < people / 2; ++family) {
    std::fprintf(out, "0 @F%zu@ FAM\r\n1 HUSB @I%zu@\r\n1 WIFE @I%zu@\r\n",
                 family + 1, 2 * family + 1, 2 * family + 2);
    if (2 * family + 3 <= people) {
      std::fprintf(out, "1 CHIL @I%zu@\r\n", 2 * family + 3);
    }
  }
  std::fputs("0 TRLR\r\n", out);
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "velmoran-make-tree: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
