// Errors on the standard streams: a read error on standard input is said once
// and then taken for its end; output that could not be written is said when
// the program ends.
#pragma once

// Gives each closed standard descriptor a stand-in opened the wrong way
// round (/dev/null read-only for output, write-only for input), so that it
// fails as the closed one would, with EBADF, while no file that the program
// opens later can take its number and receive its text. Call it first.
void guard_standard_descriptors();

// The next byte of standard input, or EOF. The first read error is reported
// on standard error; from then on standard input counts as ended.
int standard_input_byte();

// Flushes standard output and returns `status`, or 255 after saying on
// standard error why standard output could not be written, if any write to
// it failed.
int check_standard_output(int status);
