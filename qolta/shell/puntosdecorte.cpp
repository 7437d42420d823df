#include "shell/puntosdecorte.h"

#include <utility>

namespace qolta {
namespace {

// Never destroyed: no static's end can reach it after it is gone.
std::function<void(const char*)>& Vigia() {
    static auto* vigia = new std::function<void(const char*)>;
    return *vigia;
}

}  // namespace

void PuntoDeCorte(const char* punto) {
    if (Vigia()) Vigia()(punto);
}

void VigilarPuntosDeCorte(std::function<void(const char* punto)> vigia) { Vigia() = std::move(vigia); }

}  // namespace qolta
