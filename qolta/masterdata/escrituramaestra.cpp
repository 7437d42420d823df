#include "masterdata/escrituramaestra.h"

#include "com/error.h"
#include "pelmora/actividadesabm.h"
#include "ui/mensajes.h"

#include <QComboBox>
#include <QStringList>

namespace qolta {

RegistroLeido RegistroMostrado(const ValoresSQL& valores) {
    RegistroLeido mostrado;
    for (const auto& [columna, valor] : valores) mostrado.PonerValor(columna, com::Variant(valor));
    return mostrado;
}

bool Cambiado(const ValoresSQL& ahora, const RegistroLeido& mostrado, const QString& columna) {
    for (const auto& [nombre, valor] : ahora)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) {
            const com::Variant antes = mostrado.Valor(nombre);
            return antes.IsEmpty() || antes.ToText() != valor;
        }
    return false;
}

QString AsignacionesCambiadas(const ValoresSQL& ahora, const RegistroLeido& mostrado, const QString& clave) {
    QStringList asignaciones;
    for (const auto& [columna, valor] : ahora)
        if (Cambiado(ahora, mostrado, columna)) asignaciones << columna + QStringLiteral(" = ") + valor;
    if (asignaciones.isEmpty()) asignaciones << clave + QStringLiteral(" = ") + clave;
    return asignaciones.join(QStringLiteral(", "));
}

bool ReservarSiExiste(const QString& tabla, const QString& clave, const QString& valorSQL, ado::Connection& cn) {
    try {
        ReservarRegistro(tabla, clave, valorSQL, cn);
        return true;
    } catch (const com::Error& e) {
        if (e.Number() == pelmora::RegistroInexistente) return false;
        throw;
    }
}

void AvisarQueYaNoExiste(const QString& campo, QComboBox& lista) {
    ui::MsgBox(campo + QStringLiteral(" «") + lista.currentText() +
                   QStringLiteral("» ya no existe: se eliminó, quizás desde otra computadora.\n") +
                   QStringLiteral("Por favor elija otra de la lista. No se guardó ningún cambio."),
               ui::vbInformation, QStringLiteral("Dato inexistente"));
    lista.setFocus();
}

}  // namespace qolta
