// The build command of velmoran-gazetteer: a places table in, a gazetteer
// out, with every problem of the table reported on standard error.
#pragma once

#include <string>

// `velmoran-gazetteer build CSV OUT`: reads the table, writes OUT only when
// every row is good (through a temporary file beside it) and reports each
// bad row and each warning on standard error. An OUT that is not a regular
// file, or that is the table itself, is refused. Returns the exit status: 0
// or 1.
int build_command(const std::string& csv_path, const std::string& out_path);
