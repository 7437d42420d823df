#pragma once
// The writers of the retention and perception files that the tax
// applications import: SIAP I.V.A., the Buenos Aires and Córdoba gross-income
// applications and SIFERE. Each export merges the period's voucher-header
// perceptions (`rsDatos`) and amount rows (`rsImportes`), both ordered by date
// and voucher number, into one line per record in date order (on the same
// date the header perceptions first), checking each line against its layout
// as it writes it to a temporary file, which takes the file's name only when
// every line fit: Windows-1252, CR LF after every line. A line that would not
// match its layout (a missing or malformed CUIT or date, an amount too large
// for its field, a voucher number or code of another width, a character the
// file cannot hold) refuses the whole export: nothing is written (an earlier
// file of that name stays as it was), Problemas() tells which vouchers and
// which fields, every line being checked, and the error
// com::err::LineaFueraDeFormato is raised, before any error of the file
// itself. Both recordsets are left at their end.
//
// The recordsets are read forward only, one record at a time, and the export
// holds one line: server-side forward-only recordsets (see ado::Recordset)
// bring the largest periods through in little memory.
//
// Fields: CUIT "00-00000000-0", date "dd/mm/yyyy", amounts from whole cents
// with a decimal comma and two decimals, zero-filled to their field, a
// negative amount with its "-" in the field's first position (every line
// keeps its layout's width); in the provincial and SIFERE layouts a voucher
// number's point of sale and number zero-filled to four and eight digits (the
// six-digit number of type 8 too), in the I.V.A. layout the number text as
// stored.

#include "com/variant.h"
#include "shell/numerodeltipo.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace ado {
class Recordset;
}

namespace qolta {

// One field of one voucher that does not fit its layout.
struct ProblemaDeLinea {
    int linea = 0;        // the line of the file it would have been, from 1
    QString comprobante;  // the voucher number text as stored
    QString cuit;         // the supplier's CUIT as stored
    QString campo;        // the layout's field
    QString valor;        // what the field would have held
    bool operator==(const ProblemaDeLinea&) const = default;
};

namespace siap {
struct Disposicion;

// A picture of zeros as the platform's number formatting applies it: a value
// that reads as a number has its digits right-aligned into the zeros, the
// other characters of the picture kept, and digits beyond the picture put in
// front rather than cut; any other text is left as it is; Null gives "".
QString ConMascara(const com::Variant& v, const QString& mascara);
// An amount from its whole cents: integer digits zero-filled to `enteros`
// (never cut), a decimal comma and two decimals. A negative one (a credit
// note) has its "-" in the first integer position, so that its line keeps the
// layout's width.
QString Monto(const com::Variant& v, int enteros);

// The form a field's text must have in its layout, width included.
struct Forma {
    enum Tipo {
        Digitos,          // `ancho` digits 0-9
        Fijo,             // the text `fijo` itself
        Cuit,             // "00-00000000-0"
        Fecha,            // "00/00/0000"
        Importe,          // `ancho` digits, or "-" and `ancho` - 1 digits; ",", 2 digits
        Alfanumerico,     // `ancho` to `anchoMayor` letters A-Z, a-z and digits
        Letra,            // one capital letter A-Z
        TipoComprobante,  // one of "F", "D", "C", "R" and a blank
        Texto,            // `ancho` characters (a surrogate pair being one), none a control
                          // character, the first not a blank either
    };
    Tipo tipo = Fijo;
    int ancho = 0;
    int anchoMayor = 0;
    QString fijo;
};
// Whether the text has that form. A text that is no valid UTF-16 (a lone
// surrogate) has none.
bool Cumple(const Forma& forma, QStringView texto);
}  // namespace siap

class EscritorSIAP {
public:
    virtual ~EscritorSIAP() = default;
    // The points of sale the period's tickets and Z closings name, by
    // supplier (the records' "contraparte"): a number of those types written
    // without its point of sale is read with its supplier's one; beside
    // several it cannot be told and its voucher is named. Without them such a
    // number has none.
    void PuntosDeVenta(PuntosDeVentaDelMes puntos) { puntos_ = std::move(puntos); }
    // The fields refused by the last export; empty when it wrote its file.
    const std::vector<ProblemaDeLinea>& Problemas() const { return problemas_; }

protected:
    void Exportar(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const siap::Disposicion& disposicion,
                  const QString& strRutaArchivo, const QString& origen);

private:
    std::vector<ProblemaDeLinea> problemas_;
    PuntosDeVentaDelMes puntos_;
};

// SIAP, I.V.A.: one layout for perceptions and retentions, led by the regime
// code (58 characters).
class SIAP_IVA : public EscritorSIAP {
public:
    void ExportarReten_Percep(ado::Recordset& rsDatos, ado::Recordset& rsImportes, std::int32_t lngCodigoRegimen,
                              const QString& strRutaArchivo);
};

// Buenos Aires monthly gross income: retentions (45 characters) and
// perceptions (48, with the voucher type letter).
class SIAP_BSAS : public EscritorSIAP {
public:
    void ExportarRetencion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo);
    void ExportarPercepcion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo);
    // 1 "F", 2 "D", 3 "C", 4 "R", any other id " ".
    static QString LetraTipoComprobante(std::int32_t idComprobante);
};

// Córdoba general regime: retentions and perceptions (61 characters), both
// with the supplier's agent number.
class SIAP_CBA : public EscritorSIAP {
public:
    void ExportarRetencion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo);
    void ExportarPercepcion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo);
};

// Convenio Multilateral, SIFERE: retentions (63 characters) and perceptions
// (51), led by the jurisdiction code.
class SIAP_STAFE : public EscritorSIAP {
public:
    // The three-digit jurisdiction code of the following exports.
    void Jurisdiccion(const QString& strValor) { jurisdiccion_ = strValor; }
    void ExportarRetencion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo);
    void ExportarPercepcion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo);

private:
    QString jurisdiccion_;
};

}  // namespace qolta
