#pragma once
// The rules every voucher of either VAT book meets, and the one way an amount
// row is written: the id of a voucher type from its description, the insert
// of one amount row, the duplicate-number test, and the combined check before
// a voucher is stored (duplicate number, voucher letter against the VAT
// positions, voucher date against the company's open period). All queries
// and statements run on the company connection.
//
// Create one object per use, set Compra (and IdComprobante when modifying a
// stored voucher), call, and drop it.
//
// Errors reach the caller with their number and description. The source
// gets " CodigoTipoComprobante", "- Comprobantes_GuardarImporteComprobante"
// or "- Comprobantes_ComprobantesDuplicado" appended by those members;
// DatosComprobanteCorrecto passes errors on unchanged and raises its own two
// with the source "Comprobantes_DatosComprobanteCorrecto":
// com::err::SinRegistros (base + 1512) for a number already stored,
// com::err::FechaFueraDePeriodo (base + 1514) for a date outside the period.

#include "shell/cifras.h"  // the amount types (tipoimporte) every caller of the rules uses

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace qolta {

// Voucher types (TiposDeComprobantes ids) that the rules name.
namespace tipocomprobante {
inline constexpr std::int32_t Factura = 1;
inline constexpr std::int32_t NotaDeDebito = 2;
inline constexpr std::int32_t NotaDeCredito = 3;
inline constexpr std::int32_t Tique = 7;
inline constexpr std::int32_t CierreZ = 8;
inline constexpr std::int32_t DespachoImportacion = 66;
}  // namespace tipocomprobante

// A voucher number as it is stored and compared: the blanks around it are
// no part of it ("A000100000124 " is A000100000124).
QString NumeroSinBlancos(const QString& numero);

class Comprobantes {
public:
    // The voucher being modified: above 0, the duplicate test leaves it out.
    void SetIdComprobante(std::int32_t id) { idComprobante_ = id; }
    // True: purchase book (FacturasCompras, ImportesCompras, supplier);
    // false: sales book (FacturasVentas, ImportesVentas, customer).
    void SetCompra(bool compra) { compra_ = compra; }

    // The id of the voucher type with that description; 0 when none has it.
    std::int32_t CodigoTipoComprobante(const QString& descripcion);

    // Inserts one amount row of the voucher in the book's amount table, with
    // the stored text of the amount type. Type 0 keeps both VAT values; 1, 2,
    // 4 and 6 store them as 0; any other type (3, 5, …) writes nothing. The
    // amounts are stored rounded to cents. Runs inside the caller's
    // transaction, when there is one.
    void GuardarImporteComprobante(std::int32_t idFactura, double importe, const QString& idImputacion, std::int32_t tipoImporte,
                                   double ivaInscripto, double ivaNoInscripto);

    // True when a voucher with that number is already stored, in any period:
    // purchases with the same type and supplier, sales with the same type
    // (any customer). The voucher set by SetIdComprobante does not count. A
    // stored voucher found gives its period to `periodo` (left as it was
    // otherwise); one of type 66 is never a duplicate, though its period is
    // given. An empty number is no duplicate and is not looked up. Numbers
    // are compared by their parts (MismoNumero, shell/numerocomprobante.h):
    // letter case, blanks and dashes aside; a Z closing's (type 8) written
    // without its point of sale is that of any point of sale. One lookup by
    // the stored key.
    bool ComprobanteDuplicado(const QString& nroComprobante, std::int32_t idTipoComprobante, std::int32_t idProveedor,
                              QString& periodo);

    // The one query of ComprobanteDuplicado (Jet text): the stored vouchers
    // whose number may be that one, by the index on their key.
    QString ConsultaDuplicado(const QString& nroComprobante, std::int32_t idTipoComprobante, std::int32_t idProveedor) const;

    // Raises the duplicate refusal (base + 1512) naming the period of the
    // stored voucher.
    [[noreturn]] static void RechazarDuplicado(const QString& periodoHallado);

    // The check before a voucher is stored, in this order: a duplicate number
    // raises base + 1512 naming the stored voucher's period; a letter that
    // the two VAT positions do not allow (types 7, 8, 9 and 66 are not
    // tested), or that a type taking its AFIP code from its letter has no
    // code for, shows the rule's message and answers false; a date outside the
    // company's open period raises base + 1514 (purchases: a later month than
    // the period; sales: any other month). Otherwise true.
    bool DatosComprobanteCorrecto(const QString& nroComprobante, std::int32_t idTipoComprobante, std::int32_t posicionEmpresa,
                                  std::int32_t posicionContraparte, const QDate& fecha, std::int32_t idProveedor);
    // The same check without the duplicate test: the letter, then the date
    // (for a voucher whose number may stand twice, as it was stored).
    bool LetraYFechaCorrectas(const QString& nroComprobante, std::int32_t idTipoComprobante, std::int32_t posicionEmpresa,
                              std::int32_t posicionContraparte, const QDate& fecha);

private:
    // The voucher letter (the number's first character, any case) against the
    // book's table of allowed letters; a refused letter is told to the user
    // ("Letra comprobante incorrecta"). An empty number passes.
    bool LetraCompraCorrecta(const QString& nroComprobante, std::int32_t posicionEmpresa, std::int32_t posicionProveedor);
    bool LetraVentaCorrecta(const QString& nroComprobante, std::int32_t posicionEmpresa, std::int32_t posicionCliente);

    std::int32_t idComprobante_ = 0;
    bool compra_ = false;
};

}  // namespace qolta
