// The end of standard output: whether everything written to it arrived, said
// once on standard error with the system's reason when it did not.
#pragma once

// Flushes standard output and returns `status`, or `failure` after saying on
// standard error "PROGRAM: cannot write standard output: REASON" when any
// write to it failed, now or before.
int check_standard_output(const char* program, int status, int failure);
