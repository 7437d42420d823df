#pragma once
// The program's named toolbar images ("nuevo", "guardar", "modificar",
// "eliminar", "cancelar", "buscar", "imprimir", "ayuda", "salir", "exportar",
// "exportarexcel", "mostrar", "listo", and the main window's own) and its logo.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qolta {

QIcon Icono(const QString& nombre);
QPixmap Logo(const QSize& tamano);

}  // namespace qolta
