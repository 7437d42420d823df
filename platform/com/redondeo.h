#pragma once
// Rounding of computed amounts: half away from zero, after removing the binary
// noise that sums and products of decimal amounts carry (1.005 rounds to 1.01).

namespace com {

double Redondear(double value, int decimals = 2);

// VB's CInt/CLng rounding: half to even.
double RedondearBanquero(double value);

}  // namespace com
