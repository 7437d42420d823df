#pragma once
// What the windows besides the company window read or change of the
// companies' rows in the master database; the company window answers for
// them with the same routines.

#include <QString>
#include <cstdint>
#include <optional>

namespace qolta {

// What names a company and its database, as its record holds it now.
struct RegistroEmpresa {
    std::int32_t codigo = 0;
    QString cuit;
    QString razonSocial;
    // The file name of its database inside the company folder; may be empty.
    QString nombreBD;
    // The open period "mm-aaaa".
    QString periodo;
    // The CUIT and the file name as stored: nullopt for Null. They tell the
    // company from another given its code later (CondicionEmpresaLeida,
    // shell/empresaleida.h).
    std::optional<QString> cuitGuardado, nombreBDGuardado;
};


// The record of the company with that code; none when no company has it.
// Errors reach the caller.
std::optional<RegistroEmpresa> LeerRegistroEmpresa(std::int32_t codigo);
// The company read earlier, as its record is now, while it is still that
// company (CondicionEmpresaLeida); none when it was deleted, or its code now
// names another company. Errors reach the caller.
std::optional<RegistroEmpresa> ReleerRegistroEmpresa(const RegistroEmpresa& leido);
// The company's database file as the program opens it: the company folder
// in force and the stored name, when that is a plain file name inside it;
// "" otherwise.
QString RutaBaseDeEmpresa(const QString& nombreBD);

// The name of the company with that CUIT; "" when there is none. Errors go
// to the error reporter and give "".
QString RazonSocialEmpresaDeCUIT(const QString& cuit);
// Adds lngNro to the current company's last sales folio (blnVentas) or last
// purchase folio. Failures reach the caller (no current company: no current
// record).
void ActualizarNroFolio(bool blnVentas, std::int32_t lngNro);
// Takes `paginas` folios (above 0) from the current company's sales
// (`ventas`) or purchase counter for a final book's print: read and raised
// in one write transaction, so that no other desk or program takes the same
// ones. Answers the last folio before them: the pages carry that plus 1 to
// that plus `paginas`. Raises Overflow when the counter cannot hold them
// and RegistroInexistente when the company is no longer stored; the counter
// is then unchanged.
std::int32_t TomarFolios(bool ventas, std::int32_t paginas);
// Gives back the folios TomarFolios took for a print that never went out,
// when no one took folios after them; otherwise the counter keeps its value
// (a folio skipped is no folio printed twice).
void DevolverFolios(bool ventas, std::int32_t anterior, std::int32_t paginas);
// The last sales (`ventas`) or purchase folio stored for that company; 0
// when it has none (no row, or no folio).
std::int32_t UltimoFolioGuardado(std::int32_t codigoEmpresa, bool ventas);
// The assignment, for an UPDATE of Empresas, that stores a last sales
// (`ventas`) or purchase folio typed in the company window. `guardado` is
// the folio stored when the user chose `tipeado`: a folio below it is
// stored only because she chose to lower that one. Pages a final book
// printed since then (the counter beyond both) are never given back: the
// counter keeps its value.
QString AsignacionDeFolio(bool ventas, std::int32_t tipeado, std::int32_t guardado);
// A page count typed for the folio counter: a whole number above 0 that,
// added to the current company's last sales (`ventas` true) or purchase
// folio, the counter still holds; with no folio given, any whole number
// above 0 the counter holds. Nothing otherwise.
std::optional<std::int32_t> CantidadDePaginas(const QString& texto, std::optional<bool> ventas);

}  // namespace qolta
