// The check command of velmoran-gazetteer: every problem of a gazetteer file
// on standard output, and a count of records and problems.
#pragma once

#include <string>

// `velmoran-gazetteer check FILE`: prints every problem and a last line
// "N records, M problems" on standard output ("1 record", "1 problem").
// Returns the exit status: 0 when there are no problems and standard output
// could be written, 1 otherwise.
int check_command(const std::string& path);
