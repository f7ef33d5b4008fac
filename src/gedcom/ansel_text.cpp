#include "gedcom/ansel_text.h"

#include <cstdint>

namespace {

// The code points of the bytes 0xA1 to 0xFE; 0 where ANSEL defines none.
// 0xA1-0xC8 are spacing letters and signs (0xBE, 0xBF, 0xCD-0xCF are the
// additions that genealogy files use: boxes, midline e and o, eszett);
// 0xE0-0xFE are combining marks.
constexpr uint16_t HIGH_HALF[0xFF - 0xA1] = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,  // A1-A7
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC,  // A8-AE
    0,                                                       // AF
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153,  // B0-B6
    0x02BA, 0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0,  // B7-BD
    0x25A1, 0x25A0,                                          // BE-BF
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1,  // C0-C6
    0x00DF, 0x20AC, 0,      0,      0,      0,      0x0065,  // C7-CD
    0x006F, 0x00DF,                                          // CE-CF
    0,      0,      0,      0,      0,      0,      0,       // D0-D6
    0,      0,      0,      0,      0,      0,      0,       // D7-DD
    0,      0,                                               // DE-DF
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306,  // E0-E6
    0x0307, 0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315,  // E7-ED
    0x030B, 0x0310, 0x0327, 0x0328, 0x0323, 0x0324, 0x0325,  // EE-F4
    0x0333, 0x0332, 0x0326, 0x031C, 0x032E, 0xFE22, 0xFE23,  // F5-FB
    0,      0,      0x0313,                                  // FC-FE
};

void append_utf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | code >> 6));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | code >> 12));
    out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

bool is_ansel_combining(unsigned char byte) {
  return byte >= 0xE0 && byte <= 0xFE && HIGH_HALF[byte - 0xA1] != 0;
}

bool ansel_to_utf8(std::string_view bytes, std::string* utf8, size_t* bad) {
  utf8->reserve(utf8->size() + bytes.size() + bytes.size() / 2);
  // The marks read since the last character, written after the next one.
  std::string marks;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    uint32_t code = byte;
    if (byte >= 0x80) {
      code = byte >= 0xA1 && byte <= 0xFE ? HIGH_HALF[byte - 0xA1] : 0;
      if (code == 0) {
        *bad = i;
        return false;
      }
      if (is_ansel_combining(byte)) {
        append_utf8(code, &marks);
        continue;
      }
    }
    append_utf8(code, utf8);
    utf8->append(marks);
    marks.clear();
  }
  // Marks on nothing at the end are kept, on nothing.
  utf8->append(marks);
  return true;
}

bool is_ansel_byte(unsigned char byte) {
  if (byte < 0x80) return byte != 0;
  return byte >= 0xA1 && byte <= 0xFE && HIGH_HALF[byte - 0xA1] != 0;
}
