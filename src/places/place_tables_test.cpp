/*
 * Pins down how names are reduced to keys and how the two table parsers fill or refuse a
 * PlaceTables, mostly on short tables written in the tests themselves. One test reads the real
 * place-names.tsv from the source tree, and the last asks for the English country names and is
 * skipped when they cannot be had. Absence is checked with count, because operator[] on these maps
 * would insert an empty entry.
 */
#include "places/place_tables.h"

#include <gtest/gtest.h>

#include "transliteration/country_names.h"

namespace {

// Built from the text below, not from the data file, so a change to place-names.tsv does not reach
// the test that uses it.
PlaceSpellings shipped_spellings() {
  PlaceTables tables;
  std::string error;
  EXPECT_TRUE(parse_place_names(
      "word\tSAINT\tST\nword\tGREAT\tGT\nword\tLITTLE\tLT\nword\t&\tAND\n"
      "word\tON\tUPON\nbreak\t-\nbreak\t.\ndrop\t'\n",
      &tables, &error))
      << error;
  return tables.spellings;
}

TEST(PlaceTables, NamesThatVaryOnlyInTheTablesSpellingsShareAKey) {
  PlaceSpellings spellings = shipped_spellings();
  // Each name is compared with the first of its group. "Stratford-on-Avon" parts at the hyphens,
  // ON becomes UPON, and the key is STRATFORDUPONAVON; "ST MARYLEBOW" belongs to the first group
  // because the words are closed up.
  const std::vector<std::vector<const char*>> same = {
      {"St. Mary le Bow", "Saint Mary-le-Bow", "ST MARYLEBOW",
       "st.mary le bow"},
      {"Great Ayton", "Gt. Ayton", "GT AYTON", "great  ayton"},
      {"Little Snoring", "Lt. Snoring", "LITTLE-SNORING"},
      {"Bow & Arrow", "Bow and Arrow", "Bow&Arrow"},
      {"Stratford-upon-Avon", "Stratford on Avon", "Stratford-on-Avon"},
      {"Bishop's Castle", "Bishops Castle", "BISHOPS CASTLE"},
  };
  for (const auto& group : same) {
    for (const char* name : group) {
      SCOPED_TRACE(name);
      EXPECT_EQ(spelling_key(spellings, name),
                spelling_key(spellings, group[0]));
    }
  }
  EXPECT_EQ(spelling_key(spellings, "St. Mary-le-Bow"), "STMARYLEBOW");
  EXPECT_NE(spelling_key(spellings, "Great Ayton"),
            spelling_key(spellings, "Little Ayton"));
  EXPECT_NE(spelling_key(spellings, "Bath"), spelling_key(spellings, "Bathe"));
  // A word is spelled otherwise only as a whole word.
  EXPECT_EQ(spelling_key(spellings, "Saintbury"), "SAINTBURY");
  EXPECT_EQ(spelling_key(spellings, "Onley"), "ONLEY");
}

TEST(PlaceTables, TheExactKeyKeepsEverythingButCaseAndBlanks) {
  // The full stop stays, so this key tells "St. Ives" from "St Ives", which spelling_key does not
  // once '.' is a break.
  EXPECT_EQ(exact_key("  st.  Ives \t"), "ST. IVES");
  EXPECT_EQ(exact_key("Bo'ness"), "BO'NESS");
  EXPECT_EQ(exact_key(""), "");
}

TEST(PlaceTables, TheTableReadsEveryKindAndRefusesWhatItCannot) {
  PlaceTables tables;
  std::string error;
  // The last line ends in \r\n: were the \r kept, the field would be two characters and the break
  // refused.
  ASSERT_TRUE(parse_place_names(
      "# a note\n\ncounty\tYorks\tYKS ERY NRY WRY\ncounty\tCo. Durham\tDUR\n"
      "country\tUK\tENG WLS SCT\noutside\tU.S.A.\nbreak\t.\r\n",
      &tables, &error))
      << error;
  EXPECT_EQ(tables.counties["YORKS"],
            (std::vector<std::string>{"YKS", "ERY", "NRY", "WRY"}));
  // Keyed in the finished spelling though the break came last.
  EXPECT_EQ(tables.counties["CODURHAM"], std::vector<std::string>{"DUR"});
  EXPECT_EQ(tables.countries["UK"],
            (std::vector<std::string>{"ENG", "WLS", "SCT"}));
  EXPECT_TRUE(tables.outside.count("USA"));

  struct {
    const char* text;
    const char* error;
  } faults[] = {
      {"county\tSomersetshire\n", "line 1: \"county\" takes two fields"},
      {"\nword\tSAINT\n", "line 2: \"word\" takes two fields"},
      {"outside\tUSA\textra\n", "line 1: \"outside\" takes one field"},
      {"break\tab\n", "line 1: a break is one character"},
      {"drop\tx\n", "line 1: a drop is one character"},
      {"shire\tSomerset\tSOM\n", "line 1: unknown kind \"shire\""},
      {"county\t...\tSOM\nbreak\t.\n", "line 1: the form has no letters"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.text);
    PlaceTables damaged;
    EXPECT_FALSE(parse_place_names(fault.text, &damaged, &error));
    EXPECT_EQ(error.rfind(fault.error, 0), 0u) << error;
  }
}

TEST(PlaceTables, TheCountyTableGivesHistoricCountiesAndNations) {
  PlaceTables tables;
  std::string error;
  // The spellings are still empty here, so the keys are only upper-cased and closed up. Avon
  // (post-1974) and Highland (region) are of neither type that is stored.
  ASSERT_TRUE(
      add_county_table("code\tname\tnation\ttype\tnote\n"
                       "WLS\tWales\tWLS\tnation\t\n"
                       "SOM\tSomerset\tENG\thistoric\t\n"
                       "ERY\tYorkshire, East Riding\tENG\thistoric\t\n"
                       "AVN\tAvon\tENG\tpost-1974\t\n"
                       "HLD\tHighland\tSCT\tregion\t\n",
                       &tables, &error))
      << error;
  EXPECT_EQ(tables.counties["SOM"], std::vector<std::string>{"SOM"});
  EXPECT_EQ(tables.counties["SOMERSET"], std::vector<std::string>{"SOM"});
  EXPECT_EQ(tables.countries["WALES"], std::vector<std::string>{"WLS"});
  EXPECT_FALSE(tables.counties.count("AVON"));
  EXPECT_FALSE(tables.counties.count("HIGHLAND"));
  // Fails on the header alone, which lacks nation and type. The next call has a full header but a
  // row of two fields, where the type is the fourth.
  EXPECT_FALSE(add_county_table("code\tname\n", &tables, &error));
  EXPECT_FALSE(add_county_table("code\tname\tnation\ttype\nSOM\tSomerset\n",
                                &tables, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(PlaceTables, TheShippedTableReads) {
  PlaceTables tables;
  std::string error;
  FILE* file = std::fopen(VELMORAN_SOURCE_DIR "/data/place-names.tsv", "rb");
  ASSERT_NE(file, nullptr);
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
  }
  std::fclose(file);
  ASSERT_TRUE(parse_place_names(text, &tables, &error)) << error;
  // The forms that trees write most, looked up as a place's part is.
  auto county = [&](const char* form) {
    // A form the table lacks gives an empty list here, so it shows as a failed comparison.
    return tables.counties[spelling_key(tables.spellings, form)];
  };
  const std::vector<std::string> yorkshire{"YKS", "ERY", "NRY", "WRY"};
  EXPECT_EQ(county("Somersetshire"), std::vector<std::string>{"SOM"});
  EXPECT_EQ(county("Co. Durham"), std::vector<std::string>{"DUR"});
  EXPECT_EQ(county("County Durham"), std::vector<std::string>{"DUR"});
  EXPECT_EQ(county("Lancs"), std::vector<std::string>{"LAN"});
  EXPECT_EQ(county("Yorks"), yorkshire);
  EXPECT_EQ(county("Yorkshire"), yorkshire);
  for (const char* country : {"England", "Wales", "Scotland", "UK",
                              "Great Britain", "United Kingdom"}) {
    EXPECT_TRUE(tables.countries.count(spelling_key(tables.spellings, country)))
        << country;
  }
  for (const char* abroad : {"USA", "U.S.A.", "America"}) {
    EXPECT_TRUE(tables.outside.count(spelling_key(tables.spellings, abroad)))
        << abroad;
  }
}

TEST(PlaceTables, IcuGivesTheEnglishNamesOfTheCountries) {
  std::vector<std::string> names;
  std::string error;
  // Failing to get the names skips the test with the reason instead of failing it.
  if (!english_country_names(&names, &error)) {
    GTEST_SKIP() << error;
  }
  auto has = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_GT(names.size(), 200u);
  EXPECT_TRUE(has("France"));
  EXPECT_TRUE(has("United States"));
  EXPECT_TRUE(has("United Kingdom"));
  EXPECT_TRUE(has("Canada"));
}

}  // namespace
