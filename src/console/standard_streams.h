// The standard streams of the program: closed descriptors given stand-ins,
// and a read error on standard input said once and then taken for its end.
// (Output that could not be written is said at the end: files/standard_output.)
#pragma once

// Gives each closed standard descriptor a stand-in opened the wrong way
// round (/dev/null read-only for output, write-only for input), so that it
// fails as the closed one would, with EBADF, while no file that the program
// opens later can take its number and receive its text. Call it first.
void guard_standard_descriptors();

// The next byte of standard input, or EOF. The first read error is reported
// on standard error; from then on standard input counts as ended.
int standard_input_byte();
