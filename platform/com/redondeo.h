#pragma once
// Rounding of computed amounts: half away from zero, after removing the binary
// noise that sums and products of decimal amounts carry (1.005 rounds to 1.01).

#include <cstdint>

namespace com {

double Redondear(double value, int decimals = 2);

// An amount as whole cents, rounded as Redondear rounds it: sums of cents
// agree to the cent however many amounts they add. A value that whole cents
// in 64 bits cannot hold (or no number) raises err::Overflow.
std::int64_t Centavos(double value);
inline double DeCentavos(std::int64_t centavos) { return double(centavos) / 100.0; }

// VB's CInt/CLng rounding: half to even.
double RedondearBanquero(double value);

}  // namespace com
