#include "com/redondeo.h"

#include <cfenv>
#include <cmath>

namespace com {

double Redondear(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    // 12 significant digits are far beyond the cents of any amount kept here and
    // well above the noise of binary fractions.
    const double magnitude = std::fabs(scaled);
    if (magnitude < 1e12) {
        const double noiseScale = std::pow(10.0, 12 - std::ceil(std::log10(magnitude + 1.0)));
        scaled = std::round(scaled * noiseScale) / noiseScale;
    }
    const double r = std::round(scaled) / scale;
    return r == 0 ? 0.0 : r;  // no "-0"
}

std::int64_t Centavos(double value) { return std::llround(Redondear(value) * 100.0); }

double RedondearBanquero(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return r;
}

}  // namespace com
