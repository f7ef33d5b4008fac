#include "gedcom/gedcom_write_back.h"

GedcomWrite write_gedcom_positions(std::string_view original,
                                   const GedcomFile& /*file*/,
                                   const GedcomPositionOf& /*position_of*/,
                                   std::string* out) {
  out->assign(original);
  return {};
}
