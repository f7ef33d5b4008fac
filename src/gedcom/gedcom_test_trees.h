// Small family trees for the tests of the GEDCOM reader and write-back:
// one tree of people, events and places, and one with accented places
// written out by hand in each character set.
#pragma once

#include <string>

// `text` as UTF-16 bytes, least significant byte first or last.
inline std::string utf16le(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

inline std::string utf16be(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

// `text` with each LF as `end`.
inline std::string with_line_end(const std::string& text, const char* end) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += end;
    } else {
      out += c;
    }
  }
  return out;
}

// Two people and a family; the places on lines 12, 16 (with a MAP), 23
// (continued) and 30.
inline std::string family_tree() {
  return "0 HEAD\n"
         "1 SOUR TEST\n"
         "1 GEDC\n"
         "2 VERS 5.5.1\n"
         "2 FORM LINEAGE-LINKED\n"
         "1 CHAR UTF-8\n"
         "1 PLAC\n"
         "2 FORM Parish, County, Country\n"
         "0 @I1@ INDI\n"
         "1 NAME Mary /Hill/\n"
         "1 BIRT\n"
         "2 PLAC Freshford, Somerset, England\n"
         "3 FORM Parish, County, Country\n"
         "2 DATE 12 MAR 1821\n"
         "1 BURI\n"
         "2 PLAC St. Ives, Cornwall\n"
         "3 MAP\n"
         "4 LATI N50.2083\n"
         "4 LONG W5.4908\n"
         "2 DATE ABT 1890\n"
         "0 @I2@ INDI\n"
         "1 CHR\n"
         "2 PLAC Bradford-on-Avon,\n"
         "3 CONT Wiltshire\n"
         "3 NOTE the old spelling\n"
         "1 FAMS @F1@\n"
         "0 @F1@ FAM\n"
         "1 HUSB @I2@\n"
         "1 MARR\n"
         "2 PLAC Bath, Somerset\n"
         "2 DATE 1845\n"
         "1 WIFE @I1@\n"
         "0 TRLR\n";
}

// The accented tree, with CR LF line ends, as UTF-8 with `charset` as its
// CHAR (none when empty): "Ynys Môn, Wales" and "Peñafiel, Tønder, Zürich,
// Évreux".
inline std::string accented_tree_utf8(const std::string& charset) {
  return "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n" +
         (charset.empty() ? "" : "1 CHAR " + charset + "\r\n") +
         "0 @I1@ INDI\r\n1 NAME Si\u00E2n /Jones/\r\n1 BIRT\r\n"
         "2 PLAC Ynys M\u00F4n, Wales\r\n0 @I2@ INDI\r\n1 DEAT\r\n"
         "2 DATE 1 JUN 1850\r\n"
         "2 PLAC Pe\u00F1afiel, T\u00F8nder, Z\u00FCrich, \u00C9vreux\r\n"
         "0 TRLR\r\n";
}

// The same in Windows-1252.
inline std::string accented_tree_ansi() {
  return "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n"
         "1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Si\xE2n /Jones/\r\n1 BIRT\r\n"
         "2 PLAC Ynys M\xF4n, Wales\r\n0 @I2@ INDI\r\n1 DEAT\r\n"
         "2 DATE 1 JUN 1850\r\n"
         "2 PLAC Pe\xF1"
         "afiel, T\xF8nder, Z\xFCrich, \xC9vreux\r\n0 TRLR\r\n";
}

// The same in ANSEL: each mark (circumflex E3, tilde E4, diaeresis E8,
// acute E2) before its letter, ø as B2.
inline std::string accented_tree_ansel() {
  return "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n"
         "1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME Si\xE3"
         "an /Jones/\r\n1 BIRT\r\n"
         "2 PLAC Ynys M\xE3on, Wales\r\n0 @I2@ INDI\r\n1 DEAT\r\n"
         "2 DATE 1 JUN 1850\r\n"
         "2 PLAC Pe\xE4nafiel, T\xB2nder, Z\xE8urich, \xE2"
         "Evreux\r\n0 TRLR\r\n";
}

// The same as UTF-16 text, with UNICODE as its CHAR.
inline std::u16string accented_tree_utf16() {
  return u"0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n"
         u"1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Si\u00E2n /Jones/\r\n"
         u"1 BIRT\r\n2 PLAC Ynys M\u00F4n, Wales\r\n0 @I2@ INDI\r\n1 DEAT\r\n"
         u"2 DATE 1 JUN 1850\r\n"
         u"2 PLAC Pe\u00F1afiel, T\u00F8nder, Z\u00FCrich, \u00C9vreux\r\n"
         u"0 TRLR\r\n";
}
