#pragma once
// Rows the benchmarks write straight through SQLite, since loading is not
// what they measure; nothing here needs the benchmark library.

#include "ado/funciones.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>

namespace bench {

// One amount row of a benchmark voucher, in the order the amount-row INSERTs
// bind it: amount, account, VAT, type, then the voucher's id.
struct FilaImporte {
    double importe;
    const char* cuenta;
    double iva;
    const char* tipo;
};

// Inserts the voucher's amount rows through the prepared statement; false at
// the first row that fails.
template <std::size_t N>
bool InsertarImportes(sqlite3_stmt* st, const FilaImporte (&filas)[N], sqlite3_int64 comprobante) {
    for (const FilaImporte& f : filas) {
        sqlite3_bind_double(st, 1, f.importe);
        sqlite3_bind_text(st, 2, f.cuenta, -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, f.iva);
        sqlite3_bind_text(st, 4, f.tipo, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 5, comprobante);
        const bool hecho = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        if (!hecho) return false;
    }
    return true;
}

// A CUIT of eleven digits whose check digit is right.
inline QString CuitValido(int n) {
    const QString diez = QStringLiteral("30%1").arg(70000000 + n, 8, 10, QLatin1Char('0'));
    const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += diez.at(i).digitValue() * pesos[i];
    int resto = suma % 11;
    if (resto > 1) resto = 11 - resto;
    return diez + QString::number(resto);
}

// `comprobantes` purchase vouchers of 03-2024, of suppliers 5 and 6, with
// three amount rows each (accounts 1, 7 and 4), into an open file inside
// the caller's transaction; false on the first statement that fails.
inline bool InsertarComprasDeMarzo(sqlite3* db, int comprobantes) {
    sqlite3_stmt *cabecera = nullptr, *fila = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                       "ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo,NroDespachoImportacion) "
                       "VALUES (?,1,?,?,?,?,'2',0,'','03-2024','')",
                       -1, &cabecera, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                       "IdFacturaCompra) VALUES (?,?,?,0,?,?)",
                       -1, &fila, nullptr);
    bool hecho = cabecera && fila;
    for (int i = 1; hecho && i <= comprobantes; ++i) {
        const QByteArray fecha = QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
        const QByteArray numero = QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(cabecera, 1, i);
        sqlite3_bind_text(cabecera, 2, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(cabecera, 3, numero.constData(), int(numero.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(cabecera, 4, i % 2 ? 5 : 6);
        sqlite3_bind_double(cabecera, 5, i % 7 ? 0 : 1.25);
        hecho = sqlite3_step(cabecera) == SQLITE_DONE;
        sqlite3_reset(cabecera);
        const double neto = 100 + (i % 1000) / 100.0;
        const FilaImporte filas[] = {{neto, "1", neto * 0.21, "NG"}, {neto / 2, "7", neto * 0.0525, "NG"}, {50.5, "4", 0, "EX"}};
        hecho = hecho && InsertarImportes(fila, filas, i);
    }
    sqlite3_finalize(cabecera);
    sqlite3_finalize(fila);
    return hecho;
}

// The same into a company file without a password, in a transaction of its
// own; the engine's message on a failure, an empty text when all went in.
inline QString SembrarComprasDeMarzo(const QString& archivo, int comprobantes) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot open the company file");
    }
    ado::detail::RegisterJetFunctions(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    QString error;
    if (!InsertarComprasDeMarzo(db, comprobantes) || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return error;
}

}  // namespace bench
