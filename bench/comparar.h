#pragma once
// Comparing a path of the program with its baseline fairly: each runs once,
// untimed, to warm caches and lazy set-ups, then both run the same number of
// timed times, alternating, and each is given by its median. Ratios are always
// the program's time divided by the baseline's.

#include "com/memoria.h"

#include <sys/resource.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One side of a comparison: `preparar` runs untimed before every run (a fresh
// file, an empty grid), `correr` is what is timed.
struct Lado {
    std::string nombre;
    std::function<void()> correr;
    std::function<void()> preparar = {};
};

struct Resultado {
    std::string nombre;
    double mediana = 0;  // seconds
    std::vector<double> tiempos;
};

inline double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The program's side first, then its baselines; `veces` timed runs of each.
inline std::vector<Resultado> Comparar(int veces, const std::vector<Lado>& lados) {
    auto una = [](const Lado& l) {
        if (l.preparar) l.preparar();
        const auto inicio = std::chrono::steady_clock::now();
        l.correr();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    };
    for (const Lado& l : lados) una(l);
    std::vector<Resultado> r(lados.size());
    for (int vez = 0; vez < veces; ++vez)
        for (std::size_t i = 0; i < lados.size(); ++i) r[i].tiempos.push_back(una(lados[i]));
    for (std::size_t i = 0; i < lados.size(); ++i) {
        r[i].nombre = lados[i].nombre;
        r[i].mediana = Mediana(r[i].tiempos);
    }
    return r;
}

// Prints each side's median and the program's time over each baseline's.
inline void Informar(const char* titulo, const std::vector<Resultado>& r) {
    if (r.empty()) return;
    std::printf("%s (medianas de %zu corridas tras una de calentamiento):\n", titulo, r[0].tiempos.size());
    for (const Resultado& x : r) std::printf("  %-28s %10.3f ms\n", x.nombre.c_str(), x.mediana * 1e3);
    for (std::size_t i = 1; i < r.size(); ++i)
        std::printf("  %s / %s: %.2f\n", r[0].nombre.c_str(), r[i].nombre.c_str(),
                    r[i].mediana > 0 ? r[0].mediana / r[i].mediana : 0.0);
}

// A count from the environment, or the default when unset or not a positive number.
inline int Cantidad(const char* variable, int porDefecto) {
    const char* v = std::getenv(variable);
    if (!v || !*v) return porDefecto;
    char* fin = nullptr;
    const long n = std::strtol(v, &fin, 10);
    return (*fin == '\0' && n > 0 && n <= 100000000) ? int(n) : porDefecto;
}

// A "Vm...:" line of /proc/self/status, in MiB; 0 when there is none.
inline double LineaDeEstadoMiB(const char* nombre) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char linea[256];
    double kib = 0;
    const std::size_t largo = std::strlen(nombre);
    while (std::fgets(linea, sizeof linea, f))
        if (std::strncmp(linea, nombre, largo) == 0) {
            kib = std::strtod(linea + largo, nullptr);
            break;
        }
    std::fclose(f);
    return kib / 1024.0;
}

// The process's peak resident memory so far, in MiB.
inline double MemoriaMaximaMiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The process's resident memory now, in MiB (0 when unknown).
inline double MemoriaResidenteMiB() { return LineaDeEstadoMiB("VmRSS:"); }

// The peak resident memory from the last ReiniciarPicoDeMemoria on (from the
// start when it could not be reset), in MiB.
inline double PicoDeMemoriaMiB() { return LineaDeEstadoMiB("VmHWM:"); }

// The peak starts again from the resident memory now; false when the system
// does not allow it.
inline bool ReiniciarPicoDeMemoria() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool escrito = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && escrito;
}

inline void InformarMemoria() { std::printf("memoria residente máxima: %.1f MiB\n", MemoriaMaximaMiB()); }

// For as long as it lives: a run that draws offscreen unless told otherwise,
// with settings of its own, never the user's, and the memory settings the
// program takes at its start. Made before the application.
class EntornoPropio {
public:
    EntornoPropio() {
        com::ConservarMemoriaLiberada();
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

private:
    QTemporaryDir config_;
};

}  // namespace bench
