// A look at parish.dat before the first menu: a newcomer who starts the
// program in the wrong folder, or with a damaged gazetteer, is told so on
// standard error at once instead of at the first search.
#pragma once

// Writes one warning line to standard error when parish.dat in the current
// directory is missing, not a regular file, unreadable, empty, or not a
// whole number of records. Writes
// nothing to standard output and changes nothing of what follows.
void warn_about_gazetteer();
