// The radius scan: one pass over the whole gazetteer around a centre parish,
// printing every parish within the radius as a distance row the moment it is
// found and collecting it into a list.
#pragma once

#include "gazetteer/parish.h"
#include "gazetteer/parish_list.h"

// Returns the parishes within `radius` km of `centre` in file order; the
// caller frees the list. "c" at a pause stops pausing for this scan, "q"
// stops the scan after the current row. A gazetteer that cannot be opened
// ends the program with status 255.
ParishList scan_radius(char* batch_buffer, const Parish& centre, double radius);
