// velmoran-make-gazetteer: writes a large, realistic gazetteer of made-up
// parishes for timing the program on files of any size. The same N and SEED
// always give the same file, byte for byte, on every machine.
//
//   velmoran-make-gazetteer N OUT.dat [SEED]
//
// The records are 67-byte lines sorted by their name field, with upper-case
// names that share prefixes (CHURCH ..., ST MARY ..., GREAT/LITTLE/NORTH X),
// names repeated in several counties, county codes placed around the
// counties' real centres on a 700 x 1,250 km grid, map references that agree
// with the coordinates, and a few parishes whose position is unknown.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int RECORD_BYTES = 67;
constexpr int NAME_BYTES = 45;
constexpr int GRID_WIDTH_KM = 700;
constexpr int GRID_HEIGHT_KM = 1250;

// A county: its code, its country code, the centre and spread (km) of its
// parishes, and its share of the parishes.
struct County {
  const char* code;
  const char* country;
  int x;
  int y;
  int spread_x;
  int spread_y;
  int weight;
};

const County COUNTIES[] = {
    {"BDF", "ENG", 505, 241, 8, 11, 98},
    {"BKM", "ENG", 484, 219, 10, 21, 102},
    {"BRK", "ENG", 469, 173, 19, 6, 67},
    {"CAM", "ENG", 538, 266, 14, 15, 114},
    {"CHS", "ENG", 360, 373, 21, 13, 117},
    {"CON", "ENG", 191, 53, 33, 24, 103},
    {"CUL", "ENG", 330, 514, 21, 27, 71},
    {"DBY", "ENG", 430, 356, 14, 21, 86},
    {"DEV", "ENG", 277, 91, 23, 27, 136},
    {"DOR", "ENG", 377, 101, 19, 14, 66},
    {"DUR", "ENG", 424, 535, 14, 15, 124},
    {"ESS", "ENG", 576, 211, 21, 18, 151},
    {"GLS", "ENG", 382, 204, 19, 18, 105},
    {"HAM", "ENG", 451, 125, 20, 21, 122},
    {"HEF", "ENG", 348, 244, 11, 15, 77},
    {"HRT", "ENG", 522, 213, 14, 12, 70},
    {"HUN", "ENG", 520, 275, 10, 10, 40},
    {"IOW", "ENG", 451, 86, 9, 6, 26},
    {"KEN", "ENG", 587, 154, 25, 14, 154},
    {"LAN", "ENG", 364, 416, 19, 22, 198},
    {"LEI", "ENG", 456, 307, 13, 13, 92},
    {"LIN", "ENG", 511, 372, 19, 33, 182},
    {"MDX", "ENG", 530, 179, 11, 9, 220},
    {"NBL", "ENG", 412, 589, 16, 25, 89},
    {"NFK", "ENG", 606, 311, 28, 16, 162},
    {"NTH", "ENG", 483, 272, 20, 21, 106},
    {"NTT", "ENG", 465, 357, 9, 19, 69},
    {"OXF", "ENG", 448, 207, 13, 17, 105},
    {"RUT", "ENG", 492, 307, 6, 5, 27},
    {"SAL", "ENG", 355, 309, 16, 17, 83},
    {"SFK", "ENG", 606, 259, 23, 15, 102},
    {"SOM", "ENG", 347, 145, 18, 17, 160},
    {"SRY", "ENG", 509, 153, 15, 9, 123},
    {"SSX", "ENG", 530, 117, 29, 12, 135},
    {"STS", "ENG", 398, 317, 12, 20, 85},
    {"WAR", "ENG", 425, 273, 12, 16, 82},
    {"WES", "ENG", 360, 510, 14, 12, 30},
    {"WIL", "ENG", 402, 160, 14, 20, 138},
    {"WOR", "ENG", 392, 259, 11, 15, 63},
    {"YKS", "ENG", 455, 441, 35, 32, 462},
    {"AGY", "WLS", 243, 380, 10, 7, 24},
    {"BRE", "WLS", 300, 230, 15, 12, 20},
    {"CAE", "WLS", 255, 339, 13, 20, 42},
    {"CGN", "WLS", 250, 262, 14, 14, 21},
    {"CMN", "WLS", 247, 218, 15, 10, 43},
    {"DEN", "WLS", 306, 362, 21, 15, 44},
    {"FLN", "WLS", 323, 368, 7, 7, 22},
    {"GLA", "WLS", 294, 191, 19, 10, 118},
    {"MER", "WLS", 275, 325, 12, 15, 15},
    {"MGY", "WLS", 310, 274, 14, 35, 40},
    {"MON", "WLS", 334, 199, 10, 11, 45},
    {"PEM", "WLS", 199, 216, 11, 13, 53},
    {"RAD", "WLS", 310, 265, 10, 8, 12},
    {"ABD", "SCT", 383, 824, 17, 28, 68},
    {"ANS", "SCT", 352, 746, 13, 12, 17},
    {"ARL", "SCT", 195, 683, 30, 29, 26},
    {"AYR", "SCT", 235, 631, 15, 15, 58},
    {"BAN", "SCT", 360, 850, 12, 10, 15},
    {"BEW", "SCT", 375, 650, 12, 6, 12},
    {"BUT", "SCT", 205, 650, 5, 8, 6},
    {"CAI", "SCT", 320, 950, 10, 15, 8},
    {"CLK", "SCT", 289, 695, 5, 5, 9},
    {"DFS", "SCT", 278, 572, 40, 17, 27},
    {"DNB", "SCT", 251, 675, 11, 5, 21},
    {"ELN", "SCT", 347, 674, 10, 5, 18},
    {"FIF", "SCT", 326, 699, 16, 13, 65},
    {"INV", "SCT", 244, 856, 62, 49, 63},
    {"KCD", "SCT", 370, 780, 10, 10, 12},
    {"KKD", "SCT", 265, 570, 20, 10, 18},
    {"KRS", "SCT", 310, 700, 5, 5, 5},
    {"LKS", "SCT", 277, 656, 10, 11, 76},
    {"MLN", "SCT", 323, 667, 8, 5, 19},
    {"MOR", "SCT", 328, 860, 14, 9, 20},
    {"NAI", "SCT", 290, 850, 5, 5, 5},
    {"OKI", "SCT", 338, 1004, 9, 8, 3},
    {"PEE", "SCT", 320, 640, 10, 8, 8},
    {"PER", "SCT", 307, 725, 14, 14, 33},
    {"RFW", "SCT", 243, 664, 10, 7, 34},
    {"ROC", "SCT", 230, 870, 35, 25, 25},
    {"ROX", "SCT", 359, 638, 21, 16, 30},
    {"SEL", "SCT", 340, 625, 8, 6, 6},
    {"SHI", "SCT", 443, 1147, 6, 16, 5},
    {"STI", "SCT", 280, 685, 13, 11, 51},
    {"SUT", "SCT", 260, 920, 25, 20, 10},
    {"WIG", "SCT", 220, 560, 15, 8, 14},
    {"WLN", "SCT", 300, 667, 6, 5, 23},
};

// Pieces of English place names: a first part, an optional middle and an
// ending, as in BRAD-FORD or WHIT-ING-TON.
const std::vector<std::string> ENGLISH_STARTS = {
    "ASH",  "AYLES", "BAR",   "BRAD",  "BRAM", "BRIGHT", "BROM", "BUCK",
    "BUR",  "CAR",   "CHED",  "CHEL",  "CHIP", "CLAY",   "COL",  "CRAN",
    "DAL",  "DEN",   "DON",   "DUN",   "EAS",  "ED",     "ELM",  "EVER",
    "FAIR", "FAR",   "FEL",   "FRAM",  "GOD",  "GRAN",   "HAD",  "HAL",
    "HAM",  "HAR",   "HAT",   "HEN",   "HOL",  "HOR",    "HUN",  "ICK",
    "KEN",  "KIR",   "LAN",   "LEIGH", "LING", "LOCK",   "MAR",  "MEL",
    "MID",  "MIL",   "NEW",   "NOR",   "OAK",  "OT",     "PAD",  "PEN",
    "RAM",  "RED",   "RICH",  "ROCK",  "ROM",  "SAL",    "SAND", "SHER",
    "SHIP", "STAN",  "STOCK", "STON",  "SUT",  "SWIN",   "TAT",  "THORN",
    "TUN",  "UP",    "WAL",   "WAR",   "WEL",  "WHIT",   "WIL",  "WIN",
    "WOOD", "WYCH",  "YAR",   "ALDER", "BEA",  "CORN",   "HEATH"};
const std::vector<std::string> ENGLISH_MIDDLES = {
    "", "", "", "", "", "", "ING", "ER", "LE", "BER", "MING", "DER", "LING"};
const std::vector<std::string> ENGLISH_ENDS = {
    "TON",    "FORD",   "HAM",     "LEY",     "BY",      "THORPE", "WICK",
    "FIELD",  "BURY",   "STEAD",   "WORTH",   "COMBE",   "MOUTH",  "CASTER",
    "BRIDGE", "WELL",   "DEN",     "HOLME",   "HURST",   "MERE",   "SHAW",
    "DALE",   "GATE",   "HOPE",    "HALL",    "STOW",    "WOLD",   "MARSH",
    "CROFT",  "LOW",    "TREE",    "CLIFFE",  "COTE",    "DON",    "SEY",
    "NEY",    "INGHAM", "INGTON",  "BOROUGH", "MINSTER", "CHURCH", "ACRE",
    "LODE",   "STOKE",  "WARDINE", "HOE",     "OVER",    "WAY"};

// Welsh and Scottish names: a first part and its usual continuations.
struct Family {
  const char* start;
  std::vector<std::string> rests;
};
const std::vector<Family> WELSH = {
    {"LLAN", {"DEWI",   "FAIR",   "GOLLEN",  "BEDR",       "DDEW",     "ELLI",
              "GYNOG",  "IDLOES", "RHAEADR", "SANTFFRAID", "TWIT",     "WRST",
              "BADARN", "DYFRI",  "GADOG",   "FIHANGEL",   "GYNHAFAL", "DEGLA",
              "ARTH",   "BISTER", "NON",     "ILAR"}},
    {"ABER",
     {"AVON", "DARE", "GAVENNY", "PORTH", "YSTWYTH", "DARON", "SOCH", "GELE",
      "FFRAW", "CARN", "MULE"}},
    {"PEN", {"RHOS", "MACHNO", "MAEN", "ALLT", "DERYN", "TYRCH", "BRYN"}},
    {"CAER", {"PHILLY", "WYS", "LEON", "GAI", "SWS"}},
    {"TRE", {"FRIW", "GARON", "FECA", "MEIRCHION", "LECH", "DDYN"}},
    {"BRYN", {"MAWR", "EGLWYS", "AMAN", "CRUG", "SIENCYN"}},
    {"CWM", {"AMAN", "BRAN", "DU", "TWRCH", "YSTWYTH"}},
};
const std::vector<Family> SCOTTISH = {
    {"KIL",
     {"MARNOCK", "BRIDE", "MORY", "CHRENAN", "WINNING", "DONAN", "MUIR",
      "LARNEY", "MACOLM", "SYTH", "BARCHAN", "RENNY"}},
    {"INVER", {"NESS", "ARAY", "URIE", "KEITHING", "BERVIE", "GORDON", "KIP"}},
    {"AUCH", {"TERARDER", "INLECK", "ENBLAE", "TERMUCHTY", "INDOIR", "NAGATT"}},
    {"BAL", {"LATER", "QUHIDDER", "MERINO", "LANTRAE", "MACLELLAN", "GEDIE"}},
    {"DUN", {"KELD", "BLANE", "DEE", "FERMLINE", "BAR", "OON", "NING", "LOP"}},
    {"GLEN", {"ISLA", "SHIEL", "COE", "LIVET", "ORCHY", "ROTHES", "CAPLE"}},
    {"STRATH", {"PEFFER", "BLANE", "DON", "AVEN", "MIGLO", "KINNESS"}},
    {"KIRK",
     {"CALDY", "WALL", "MAIDEN", "CUDBRIGHT", "INNER", "HILL", "OSWALD"}},
};

const std::vector<std::string> WELSH_SECOND_WORDS = {
    "UCHAF",  "ISAF",     "FAWR",    "FACH", "DYFFRYN CLWYD", "CAEREINION",
    "ISCOED", "TALYBONT", "YN RHOS", "NANT", "GLAN CONWY",    "YSTRAD"};
const std::vector<std::string> SCOTTISH_SECOND_WORDS = {
    "MAINS",   "MUIR",   "BURN",   "HILL",   "MILL",
    "KIRKTON", "BRIDGE", "WESTER", "EASTER", "MOSS"};
const std::vector<std::string> QUALIFIERS = {
    "GREAT", "LITTLE",  "NORTH",    "SOUTH",   "EAST",   "WEST",  "UPPER",
    "LOWER", "LONG",    "KINGS",    "BISHOPS", "MARKET", "HIGH",  "OLD",
    "MONKS", "STEEPLE", "CHIPPING", "CASTLE",  "NETHER", "ABBOTS"};
const std::vector<std::string> SAINTS = {
    "ST MARY",  "ST JOHN",     "ST PETER",   "ST MICHAEL", "ST ANDREW",
    "ST GILES", "ST NICHOLAS", "ST CLEMENT", "ALL SAINTS", "HOLY TRINITY"};
const std::vector<std::string> CHURCH_WORDS = {
    "END",    "STRETTON", "LAWFORD",    "BROUGHTON", "EATON",   "HONEYBOURNE",
    "KNOWLE", "LANGLEY",  "MINSHULL",   "OAKLEY",    "PREEN",   "LENCH",
    "HULME",  "FENTON",   "HANBOROUGH", "ASTON",     "BRAMPTON"};
const std::vector<std::string> SUFFIXES = {
    " MAGNA",         " PARVA",      " ON THE HILL",  " GREEN",
    " HEATH",         " END",        " IN THE MARSH", " ON SEA",
    " UPON TRENT",    " ST MARY",    "-LE-STREET",    "-ON-THE-WATER",
    "-IN-THE-FIELDS", "-UNDER-EDGE", " COMMON",       " WITH STOW"};

// A small generator with a fixed algorithm, so that the file does not depend
// on the library's random distributions.
struct Random {
  uint64_t state;
  uint64_t next() {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to n - 1.
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
  // True with a chance of `percent` in a hundred.
  bool chance(unsigned percent) { return next() % 100 < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }
  // Roughly normal, mean 0 and standard deviation 1: the sum of four
  // uniform numbers, centred and scaled.
  double normal() {
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
      sum += static_cast<double>(next() >> 11) / 9007199254740992.0;
    }
    return (sum - 2.0) * 1.7320508075688772;
  }
};

size_t pick_county(Random& random, const std::vector<size_t>& cumulative) {
  size_t target = random.below(cumulative.back());
  return static_cast<size_t>(
      std::upper_bound(cumulative.begin(), cumulative.end(), target) -
      cumulative.begin());
}

// Each piece is drawn in its own statement: the order in which the operands
// of one expression are evaluated is not fixed, and the file must not depend
// on the compiler.
std::string english_word(Random& random) {
  std::string word = random.pick(ENGLISH_STARTS);
  word += random.pick(ENGLISH_MIDDLES);
  word += random.pick(ENGLISH_ENDS);
  return word;
}

std::string family_word(Random& random, const std::vector<Family>& families,
                        const std::vector<std::string>& second_words) {
  const Family& family = random.pick(families);
  std::string word = family.start;
  word += random.pick(family.rests);
  if (random.chance(30)) {
    word += " ";
    word += random.pick(second_words);
  }
  return word;
}

// One place name in the style of the country: a plain name most often,
// sometimes qualified (GREAT X, ST MARY X, CHURCH X, CHURCH END, X), with a
// suffix now and then. Never more than the name field holds.
std::string make_name(Random& random, const std::string& country) {
  std::string word;
  if (country == "WLS" && random.chance(65)) {
    word = family_word(random, WELSH, WELSH_SECOND_WORDS);
  } else if (country == "SCT" && random.chance(60)) {
    word = family_word(random, SCOTTISH, SCOTTISH_SECOND_WORDS);
  } else {
    word = english_word(random);
  }
  std::string name = word;
  size_t form = random.below(100);
  if (form < 16) {
    name = random.pick(QUALIFIERS) + " " + word;
  } else if (form < 22) {
    name = random.pick(SAINTS) + " " + word;
  } else if (form < 25) {
    name = "CHURCH " + random.pick(CHURCH_WORDS);
  } else if (form < 27) {
    name = "CHURCH END, " + word;
  } else if (form < 29) {
    name = word + " CUM " + english_word(random);
  }
  if (random.chance(8)) name += random.pick(SUFFIXES);
  if (name.size() > static_cast<size_t>(NAME_BYTES)) name = word;
  return name;
}

int clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

// The map reference of a grid square: the two letters of its 100 km square
// and two digits each for the kilometres east and north within it.
std::string map_reference(int x, int y) {
  int east = x / 100;
  int north = y / 100;
  int first = (19 - north) - (19 - north) % 5 + (east + 10) / 5;
  int second = (19 - north) * 5 % 25 + east % 5;
  // The letters skip I.
  if (first > 7) ++first;
  if (second > 7) ++second;
  // Room for any int, though the digits are two each within the grid.
  char text[32];
  std::snprintf(text, sizeof text, "%c%c%02d%02d", 'A' + first, 'A' + second,
                x % 100, y % 100);
  return text;
}

struct Record {
  char bytes[RECORD_BYTES];
};

void put_text(char* field, const std::string& text, size_t width) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), std::min(text.size(), width));
}

Record make_record(const std::string& name, const County& county, bool known,
                   int x, int y) {
  Record r;
  put_text(r.bytes, name, NAME_BYTES);
  put_text(r.bytes + 45, county.code, 3);
  put_text(r.bytes + 48, county.country, 3);
  if (known) {
    put_text(r.bytes + 51, map_reference(x, y), 6);
    char coords[16];
    std::snprintf(coords, sizeof coords, "%4d%4d", x, y);
    std::memcpy(r.bytes + 57, coords, 8);
  } else {
    std::memset(r.bytes + 51, ' ', 14);
  }
  r.bytes[65] = '\r';
  r.bytes[66] = '\n';
  return r;
}

bool parse_count(const char* text, unsigned long long* value) {
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  *value = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0';
}

int usage() {
  std::fprintf(
      stderr,
      "usage: velmoran-make-gazetteer N OUT.dat [SEED]\n"
      "Writes N made-up parish records, sorted by name, to OUT.dat.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long count = 0;
  unsigned long long seed = 1;
  if (argc < 3 || argc > 4 || !parse_count(argv[1], &count) ||
      (argc == 4 && !parse_count(argv[3], &seed))) {
    return usage();
  }
  const char* out_path = argv[2];
  Random random{seed * 0x2545F4914F6CDD1DULL + 17};
  std::vector<size_t> cumulative;
  size_t total = 0;
  for (const County& c : COUNTIES) {
    total += static_cast<size_t>(c.weight);
    cumulative.push_back(total);
  }
  std::vector<Record> records;
  records.reserve(static_cast<size_t>(count));
  while (records.size() < count) {
    size_t home = pick_county(random, cumulative);
    std::string name = make_name(random, COUNTIES[home].country);
    // Most names stand once; some recur in two to four counties of the same
    // country, as common parish names do.
    size_t copies = random.chance(88) ? 1 : 2 + random.below(3);
    for (size_t k = 0; k < copies && records.size() < count; ++k) {
      size_t index = home;
      if (k > 0) {
        do {
          index = pick_county(random, cumulative);
        } while (std::strcmp(COUNTIES[index].country, COUNTIES[home].country) !=
                 0);
      }
      const County& county = COUNTIES[index];
      int x = clamp(
          county.x + static_cast<int>(random.normal() * county.spread_x * 1.3),
          0, GRID_WIDTH_KM - 1);
      int y = clamp(
          county.y + static_cast<int>(random.normal() * county.spread_y * 1.3),
          0, GRID_HEIGHT_KM - 1);
      // About four parishes in a thousand have no known position.
      bool known = random.below(1000) >= 4;
      records.push_back(make_record(name, county, known, x, y));
    }
  }
  // By name in byte order; the rest of the record settles ties, so the order
  // is the same whatever the sort does with equal keys.
  std::sort(records.begin(), records.end(),
            [](const Record& a, const Record& b) {
              return std::memcmp(a.bytes, b.bytes, RECORD_BYTES) < 0;
            });
  std::FILE* out = std::fopen(out_path, "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "velmoran-make-gazetteer: cannot create %s: %s\n",
                 out_path, std::strerror(errno));
    return 1;
  }
  bool ok = records.empty() ||
            std::fwrite(records.data(), sizeof(Record), records.size(), out) ==
                records.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "velmoran-make-gazetteer: cannot write %s\n",
                 out_path);
    return 1;
  }
  return 0;
}
