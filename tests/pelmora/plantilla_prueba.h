#pragma once
// A listing template of code and name over one table, for the tests that
// print through the report engine.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace prueba {

// "SELECT codigo, nombre FROM <tabla> ... :FILTRO" on the alias GESTION, two columns.
inline QJsonObject PlantillaCodigoNombre(const QString& tabla) {
    QJsonObject rep;
    rep[QStringLiteral("consultas")] = QJsonObject{
        {QStringLiteral("GESTION"),
         QStringLiteral("SELECT codigo, nombre FROM %1 WHERE codigo > 0 :FILTRO ORDER BY codigo").arg(tabla)}};
    rep[QStringLiteral("columnas")] = QJsonArray{
        QJsonObject{{QStringLiteral("campo"), QStringLiteral("codigo")}, {QStringLiteral("ancho"), 20}},
        QJsonObject{{QStringLiteral("campo"), QStringLiteral("nombre")}, {QStringLiteral("ancho"), 80}}};
    return rep;
}

inline bool EscribirPlantilla(const QString& ruta, const QJsonObject& rep) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(rep).toJson()) > 0;
}

}  // namespace prueba
