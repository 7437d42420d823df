#pragma once
// The text files the export benchmarks write and compare: their checksum,
// their lines, and the same lines written again as the exports write them.

#include "exports/archivotexto.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>

namespace bench {

// The SHA-256 of a file, in hex.
inline QByteArray Suma(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

// The file's lines without their CR LF.
inline QList<QByteArray> Renglones(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    QList<QByteArray> renglones = f.readAll().split('\n');
    renglones.removeLast();
    for (QByteArray& r : renglones) r.chop(1);
    return renglones;
}

// The lines written through a temporary file, each with CR LF.
inline void Escribir(const QString& ruta, const QList<QByteArray>& renglones) {
    qolta::ArchivoTexto archivo;
    archivo.Crear(ruta);
    for (const QByteArray& r : renglones) archivo.EscribirRenglon(r);
    archivo.Confirmar();
}

}  // namespace bench
