#pragma once
// What the export benchmarks share: the company file they load once and open
// as the current company, and the text files they write and compare (their checksum, their lines, and the
// same lines written again as the exports write them).

#include "ado/connection.h"
#include "ado/funciones.h"
#include "exports/archivotexto.h"
#include "shell/esquema.h"
#include "shell/variables.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QTemporaryDir>
#include <functional>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>

namespace bench {

// A company file of `comprobantes` vouchers: the one QOLTA_BENCH_BASE names
// when an earlier run has loaded it already; otherwise a new one from the
// template (in `dir`, or under that name and kept for later runs), whose
// rows `cargar` writes straight through SQLite inside one transaction.
inline QString BaseReutilizable(QTemporaryDir& dir, int comprobantes, const std::function<void(sqlite3*)>& cargar) {
    const QString guardada = qEnvironmentVariable("QOLTA_BENCH_BASE");
    const QString ruta = guardada.isEmpty() ? dir.filePath(QStringLiteral("empresa.mdb")) : guardada;
    const QString hecha = ruta + QStringLiteral(".%1").arg(comprobantes);
    if (!guardada.isEmpty() && QFile::exists(hecha)) return ruta;
    QFile::remove(ruta);
    qolta::esquema::CrearPlantilla(ruta, QString());
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::detail::RegisterJetFunctions(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    cargar(db);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (!guardada.isEmpty()) {
        QFile marca(hecha);
        marca.open(QIODevice::WriteOnly);
    }
    return ruta;
}

// The current company's connection, open on that file (without a password),
// as selecting the company leaves it.
inline ado::Connection& AbrirEmpresaActual(const QString& archivo) {
    ado::Connection& cn = qolta::adocntEmpresaActual();
    cn.SetProvider(QLatin1String(ado::kJetProvider));
    cn.SetConnectionString(archivo);
    cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QString());
    cn.Open();
    return cn;
}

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
