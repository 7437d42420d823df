#pragma once
// Shared test helpers: a temporary folder and small databases made through the
// database layer itself.

#include "ado/connection.h"
#include "ado/recordset.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace ui {
struct PedidoVistaPrevia;
}

// Test failures show texts as text.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace prueba {

// A folder that disappears with the object.
class Carpeta {
public:
    Carpeta();
    QString Ruta(const QString& nombre) const;
    const QString& Raiz() const { return raiz_; }

private:
    QTemporaryDir dir_;
    QString raiz_;
};

// A file's bytes as a checksum, to tell whether anything wrote into it; empty
// when it cannot be read.
QByteArray SumaDeArchivo(const QString& ruta);
// Damages a plain (unencrypted) database file deep inside, where opening it
// does not look: its last page's first bytes are overwritten and the file
// keeps its size. Only the engine's whole check, or a read of that page,
// finds it. The file must hold more pages than its schema (rows added).
void DanarUltimaPagina(const QString& ruta);
// Adds that many purchase vouchers of three amount rows each to a company
// database, so that its rows fill many pages.
void LlenarCompras(ado::Connection& cn, int vouchers);
// The permission bits of a file or folder (0644, 0700...); -1 when missing.
int PermisosDe(const QString& ruta);

// The number of the error the call raised; 0 when it raised none.
int NumeroDeError(const std::function<void()>& llamada);

// The columns of a table, in their order.
QStringList Columnas(ado::Connection& cn, const QString& tabla);
// A query's rows as one text: fields joined by "|", rows by ";", Null as "NULL".
QString Filas(ado::Connection& cn, const QString& jet);
// The same for the rows of an open recordset from its current one on.
QString Filas(ado::Recordset& rs);

// Creates an empty database file under the password and opens it.
std::unique_ptr<ado::Connection> NuevaBase(const QString& ruta, const QString& clave = {});
// Opens an existing file.
std::unique_ptr<ado::Connection> AbrirBase(const QString& ruta, const QString& clave = {});

// A print-preview step (ui::Guion::VistaPrevia) in which the user presses
// the preview's print action while the system printer writes to that PDF
// file (its destination is put back afterwards).
std::function<void(const ui::PedidoVistaPrevia&)> ImprimirEnPdf(const QString& pdf);
// Draws every page of a preview, one by one as the preview draws the page it
// shows, into a PDF file of the test's own.
void DibujarVistaEnPdf(const ui::PedidoVistaPrevia& vista, const QString& pdf);
// For as long as it lives the user's home is a temporary folder of its own
// (HOME), so that what the program writes there (printouts without a
// printer, in "Documents/QOLTA") stays out of the real one.
class HogarTemporal {
public:
    HogarTemporal();
    ~HogarTemporal();
    HogarTemporal(const HogarTemporal&) = delete;
    HogarTemporal& operator=(const HogarTemporal&) = delete;
    QString Ruta(const QString& nombre) const { return carpeta_.Ruta(nombre); }

private:
    Carpeta carpeta_;
    QByteArray antes_;
};

// The text of a PDF file as pdftotext lays it out; "<pdftotext failed>" when
// it could not be read.
QString TextoDePdf(const QString& pdf);
// The page count of a PDF file (pdfinfo); -1 when it could not be read.
int PaginasDePdf(const QString& pdf);
// The size of a PDF file's first page in points, as pdfinfo gives it
// ("841.89 x 595.28"); "" when it could not be read.
QString TamanoDePdf(const QString& pdf);

// The process's printer (destination, paper, orientation, copies) as it was
// when the object was made, put back when it goes.
class ImpresoraGuardada {
public:
    ImpresoraGuardada();
    ~ImpresoraGuardada();
    ImpresoraGuardada(const ImpresoraGuardada&) = delete;
    ImpresoraGuardada& operator=(const ImpresoraGuardada&) = delete;

private:
    int destino_;
    QString dispositivo_;
    QString archivo_;
    int papel_;
    int orientacion_;
    int copias_;
};

// For as long as it lives printouts keep no pages, as in the program: their
// records give page counts only.
class SinGuardarDocumentos {
public:
    SinGuardarDocumentos();
    ~SinGuardarDocumentos();
    SinGuardarDocumentos(const SinGuardarDocumentos&) = delete;
    SinGuardarDocumentos& operator=(const SinGuardarDocumentos&) = delete;
};

// An open connection to a file that the test can destroy and replace by
// another one at the very same address: an object that kept the first one
// must then touch neither.
class ConexionReemplazable {
public:
    explicit ConexionReemplazable(QString ruta);
    ado::Connection& operator*() { return *cn_; }
    ado::Connection* operator->() { return &*cn_; }
    // Destroys the connection and opens another one to the file in its place.
    void Reemplazar();

private:
    QString ruta_;
    std::optional<ado::Connection> cn_;
};

}  // namespace prueba
