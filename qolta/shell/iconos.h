#pragma once
// The program's named toolbar images ("nuevo", "guardar", "modificar",
// "eliminar", "cancelar", "buscar", "abrir", "imprimir", "ayuda", "salir", "exportar",
// "exportarexcel", "mostrar", "listo", and the main window's own) and its logo.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qolta {

// Every image comes square, in each of these sizes; an unknown name gives a
// null icon.
inline constexpr int kLadosIcono[] = {16, 24, 32};
QIcon Icono(const QString& nombre);
QPixmap Logo(const QSize& tamano);

}  // namespace qolta
