/*
 * Builds a QIcon from the generated resource table, adding one pixmap for each stored PNG size.
 */
#include "pelmora/recursos.h"

#include "com/error.h"

#include <QPixmap>

namespace pelmora {

QIcon IconoRecurso(const QString& nombre) {
    for (const recursos::Recurso& r : recursos::Tabla()) {
        // The first name that matches regardless of case wins.
        if (nombre.compare(QLatin1String(r.nombre), Qt::CaseInsensitive) != 0) continue;
        QIcon icono;
        for (const recursos::Imagen& img : r.imagenes) {
            QPixmap pm;
            pm.loadFromData(img.datos, uint(img.largo), "PNG");
            icono.addPixmap(pm);
        }
        return icono;
    }
    // Reached only when no table entry has the name.
    com::Raise(ErrRecursoNoEncontrado, QStringLiteral("Pelmora"),
               QStringLiteral("No se encontró el recurso con el identificador '%1'").arg(nombre));
}

}  // namespace pelmora
