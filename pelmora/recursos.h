#pragma once
// Pelmora's icon resources: "NUEVO", "GUARDAR", "MODIFICAR", "ELIMINAR",
// "IMPRIMIR", "LUPA", "CANCELAR", "AYUDA" (32 x 32; "ELIMINAR" and "LUPA"
// also 256 x 256), "VOLVER" (48 x 48) and "LUPA16" (16 x 16), drawn at build
// time. Names are found without regard to case.

#include <QIcon>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// The platform's error for a resource the library does not hold.
constexpr std::int32_t ErrRecursoNoEncontrado = 326;

namespace recursos {

struct Imagen {
    const unsigned char* datos;
    std::size_t largo;
};

struct Recurso {
    const char* nombre;
    std::vector<Imagen> imagenes;
};

// Every resource of the library (generated source).
const std::vector<Recurso>& Tabla();

}  // namespace recursos

// The icon resource with all its sizes; error 326 when the library holds no
// resource of that name.
QIcon IconoRecurso(const QString& nombre);

}  // namespace pelmora
