// The radius scan's first test: which records of a run may have an x
// coordinate inside a band, read from the raw bytes of several records at a
// time. A record it rules out lies outside the band for certain; every other
// record still goes through the full test.
#pragma once

#include <cstdint>

// A band of whole x values, ends included.
struct XBand {
  bool everything = true;  // no record can be ruled out
  int32_t low = 0;
  int32_t high = 0;
};

// The band that holds every record within `radius` km of x = `centre_x`,
// with a kilometre to spare at each end for rounding. A radius that is not
// a number, or so wide that the band takes in every value a field can
// hold, gives a band of everything.
XBand x_band(double centre_x, double radius);

// The most records that one call looks at.
constexpr int X_BAND_RUN = 64;

// Bit i is set when record i of the `count` records from `records` (whole
// records one after the other, count at most X_BAND_RUN) may have its x in
// `band`. A field that is not plain digits after blanks is never ruled out,
// whatever it holds: the full test reads it.
uint64_t x_band_candidates(const char* records, int count, const XBand& band);
