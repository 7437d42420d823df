#pragma once
// The databases of the system: the master database (companies, postal codes,
// VAT positions) and the company database whose template "QOLTA.mdb" every
// company's file is copied from. One piece of code makes both, for the
// program folder and for the tests' fixtures.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ado {
class Connection;
}

namespace qolta::esquema {

// The database password of the installation: QOLTA_CLAVE_BD when set (or
// when it was set at start, see below), else the setting "ClaveBD" of section
// "Base". "" means plain files.
QString ClaveBD();
// Takes QOLTA_CLAVE_BD out of the process environment, keeping its value
// for ClaveBD(), so that no process the program starts (the help's browser,
// a document viewer) inherits the password. Called once, first thing in
// main, before any thread exists: the environment is not thread-safe.
void TomarClaveDelEntorno();
// Where the password in force is set, in words for a message (never the
// password itself).
QString OrigenClaveBD();

// The identity-document types of AFIP, in the order they are inserted.
const std::vector<std::pair<int, QString>>& TiposDeDocumento();

// Statements (Jet text) that build each database and put in its shipped rows.
QStringList SentenciasEmpresa();
QStringList SentenciasMaestra();

// The master's index of companies by name and period: the company list at
// start reads it in order instead of sorting every company. A master made
// before it existed gets it at start (AgregarIndiceDeEmpresas).
extern const char* const kIndiceEmpresas;
// Adds the index when the open master lacks it.
void AgregarIndiceDeEmpresas(ado::Connection& maestra);

// While it lives, the connection never waits for another program that is
// writing to the file: a statement that would wait fails at once.
class SinEspera {
public:
    explicit SinEspera(ado::Connection& cn);
    ~SinEspera();
    SinEspera(const SinEspera&) = delete;
    SinEspera& operator=(const SinEspera&) = delete;

private:
    ado::Connection& cn_;
    const int segundos_;
};

// Beside the one-column period indexes, the vouchers have indexes in the
// books' printed order (period, date, and for sales the number), which the
// printouts read, and by counterpart; the amount rows by account. A
// company file made without them gets them, in one
// transaction, when it is selected: looked up in the schema the
// engine holds, so an up-to-date file costs no read. Never waits for another
// program that is writing to the file and never raises: a file that cannot
// take them now (held, read-only, a full disk) is left as it is and tried
// again at the next selection.
void AgregarIndicesFaltantes(ado::Connection& empresa);

// Beside each voucher number its key (ClaveDelNumero, shell/numerocomprobante.h),
// written with the number, and an index on it: the duplicate test looks a
// number up by its key. A book's table, its id column and the index's name.
struct ClaveDelLibro {
    const char* tabla;
    const char* id;
    const char* indice;
};
extern const char* const kColumnaClaveNumero;
extern const ClaveDelLibro kClavesDeLibros[2];
QString SentenciaIndiceClave(const ClaveDelLibro& libro);

// Runs the statements on an open, empty database, in one transaction.
void CrearEsquemaEmpresa(ado::Connection& cn);
void CrearEsquemaMaestra(ado::Connection& cn);

// Creates the file (it must not exist) under the password and builds it.
void CrearPlantilla(const QString& ruta, const QString& clave);
void CrearMaestra(const QString& ruta, const QString& clave);

}  // namespace qolta::esquema
