#pragma once
#include <QString>

// Prints a finite double the way the calculators show results: a value equal to
// its truncation prints as a whole number with all its digits (no exponent, no
// decimal point); any other value prints with `decimals` digits after the point
// (exact binary ties round away from zero), then trailing zeros and a trailing
// "." are removed. Negative zero, and a negative value that rounds to zero,
// print "0". A non-finite value gives an empty string.
QString formatTrimmedFixed(double value, int decimals);
