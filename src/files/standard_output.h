// The end of standard output: whether everything written to it arrived, said
// once on standard error with the system's reason when it did not.
#pragma once

// Flushes standard output and returns `status`, or `failure` after saying on
// standard error "PROGRAM: cannot write standard output: REASON" when any
// write to it failed, now or before.
int check_standard_output(const char* program, int status, int failure);

// Gives standard output a 64 KB buffer when it is not a terminal, so that a
// long answer sent to a file or a pipe goes in few large writes. (A terminal
// keeps its line buffer; every prompt flushes before input is read either
// way.) Call it before anything is written to standard output.
void buffer_standard_output();

// Writes a message on standard error as fprintf does, after flushing
// standard output, so that the two in one file (2>&1) keep their order.
void print_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
