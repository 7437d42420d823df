#include "com/redondeo.h"

#include "com/error.h"
#include "com/errors.h"

#include <cfenv>
#include <cmath>

namespace com {

namespace {

// Powers of ten up to 22 are exact doubles, the very values pow gives; every
// amount rounds through here, and pow costs more than a lookup.
constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double PotenciaDeDiez(int n) { return n >= 0 && n <= 22 ? kPotencias[n] : std::pow(10.0, n); }

// ceil(log10(x)) for 1 <= x <= 1e12 + 1, as log10 gives it: the digits of
// the whole part come from the table, and log10 decides only right beside
// a power of ten, where its own rounding could land on the power. A
// logarithm costs more than all the rest of a rounding.
int DigitosEnteros(double x) {
    int k = 0;
    while (k < 13 && kPotencias[k] < x) ++k;
    constexpr double kCerca = 1e-12;
    if (k == 0 || k == 13 || x <= kPotencias[k - 1] * (1 + kCerca) || x >= kPotencias[k] * (1 - kCerca))
        return int(std::ceil(std::log10(x)));
    return k;
}

}  // namespace

double Redondear(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = PotenciaDeDiez(decimals);
    double scaled = value * scale;
    // 12 significant digits are far beyond the cents of any amount kept here and
    // well above the noise of binary fractions.
    const double magnitude = std::fabs(scaled);
    if (magnitude < 1e12) {
        const double noiseScale = PotenciaDeDiez(12 - DigitosEnteros(magnitude + 1.0));
        scaled = std::round(scaled * noiseScale) / noiseScale;
    }
    const double r = std::round(scaled) / scale;
    return r == 0 ? 0.0 : r;  // no "-0"
}

std::int64_t Centavos(double value) {
    const double centavos = Redondear(value) * 100.0;
    // Past 2^63 the conversion gives no figure at all (a negative one on this
    // machine): it is told instead.
    if (!(std::fabs(centavos) < 9.2e18))
        Raise(err::Overflow, QStringLiteral("Centavos"),
              QStringLiteral("Un importe excede lo que el programa puede calcular. Revise los importes ingresados o guardados."));
    return std::llround(centavos);
}

double RedondearBanquero(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return r;
}

}  // namespace com
