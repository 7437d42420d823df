#include "vouchers/comprobantes.h"

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/numerocomprobante.h"
#include "shell/periodo.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/variables.h"
#include "ui/mensajes.h"

#include <QStringList>

namespace qolta {

namespace {

const QString kFuenteDatos = QStringLiteral("Comprobantes_DatosComprobanteCorrecto");

// VAT positions (TiposDeIVA) the letter rule tells apart.
constexpr std::int32_t kExento = 1;
constexpr std::int32_t kNoInscripto = 3;
constexpr std::int32_t kInscripto = 4;
constexpr std::int32_t kMonotributo = 6;

// The letters one pair of VAT positions allows, and what the user is told
// after "La letra del comprobante ingresada es incorrecta." when the letter
// is another.
struct ReglaLetra {
    const char* permitidas;
    QStringList explicacion;
};

const ReglaLetra kCompraSoloB{"B",
                              {QStringLiteral("Debido a que el proveedor es responsable inscripto"),
                               QStringLiteral("y la empresa es monotributista o exenta, la letra"),
                               QStringLiteral("del comprobante solo puede ser B.")}};
const ReglaLetra kCompraNoInscripto{"AM",
                                    {QStringLiteral("Debido a que el proveedor es responsable inscripto"),
                                     QStringLiteral("y la empresa es responsable no inscripto, la letra"),
                                     QStringLiteral("del comprobante solo puede ser A.")}};
const ReglaLetra kCompraInscriptos{"ABM",
                                   {QStringLiteral("Debido a que la empresa y el proveedor son responsables inscriptos"),
                                    QStringLiteral("la letra del comprobante solo puede ser A.")}};
const ReglaLetra kCompraSoloC{"C",
                              {QStringLiteral("Debido a que la empresa y el proveedor no son ambos"),
                               QStringLiteral("responsables inscriptos, la letra del comprobante "),
                               QStringLiteral("solo puede ser C.")}};
const ReglaLetra kVentaInscriptos{"ABME",
                                  {QStringLiteral("Debido a que la empresa y el cliente son responsables inscriptos"),
                                   QStringLiteral("la letra del comprobante solo puede ser A.")}};
const ReglaLetra kVentaSoloB{"B",
                             {QStringLiteral("Debido a que la empresa y el cliente no son ambos"),
                              QStringLiteral("responsables inscriptos, la letra del comprobante "),
                              QStringLiteral("solo puede ser B.")}};
const ReglaLetra kVentaSoloC{"C",
                             {QStringLiteral("Debido a que la empresa no es responsable inscripta"),
                              QStringLiteral("la letra del comprobante solo puede ser C.")}};

// Purchases, by the company's and the supplier's position; nullptr: any letter.
const ReglaLetra* ReglaCompra(std::int32_t empresa, std::int32_t proveedor) {
    const bool proveedorInscripto = proveedor == kInscripto;
    switch (empresa) {
        case kExento:
        case kMonotributo: return proveedorInscripto ? &kCompraSoloB : &kCompraSoloC;
        case kNoInscripto: return proveedorInscripto ? &kCompraNoInscripto : &kCompraSoloC;
        case kInscripto: return proveedorInscripto ? &kCompraInscriptos : &kCompraSoloC;
        default: return nullptr;
    }
}

// Sales, by the company's and the customer's position.
const ReglaLetra* ReglaVenta(std::int32_t empresa, std::int32_t cliente) {
    if (empresa != kInscripto) return &kVentaSoloC;
    return cliente == kNoInscripto || cliente == kInscripto ? &kVentaInscriptos : &kVentaSoloB;
}

void AvisarLetraIncorrecta(const QStringList& explicacion) {
    ui::MsgBox((QStringList{QStringLiteral("La letra del comprobante ingresada es incorrecta.")} + explicacion).join(ui::vbCrLf),
               ui::vbInformation, QStringLiteral("Letra comprobante incorrecta"));
}

bool LetraPermitida(const QString& nroComprobante, const ReglaLetra* regla) {
    if (nroComprobante.isEmpty() || !regla) return true;
    const QString letra = nroComprobante.left(1).toUpper();
    if (QLatin1String(regla->permitidas).contains(letra)) return true;
    AvisarLetraIncorrecta(regla->explicacion);
    return false;
}

// The VAT positions say which letters may be used, not that the type exists
// with that letter: a type whose AFIP code comes from its letter must have a
// code for it, or the voucher could never be filed in the CITI files.
bool LetraConCodigoAFIP(const QString& nroComprobante, std::int32_t idTipoComprobante) {
    if (nroComprobante.isEmpty()) return true;
    const std::optional<QString> letras = TiposDeComprobantesAFIP::LetrasConCodigo(idTipoComprobante);
    if (!letras || letras->contains(nroComprobante.left(1).toUpper())) return true;
    const QString nombre = TiposDeComprobantesAFIP::NombreDelTipo(idTipoComprobante, adocntEmpresaActual());
    AvisarLetraIncorrecta({(nombre.isEmpty() ? QStringLiteral("Este tipo de comprobante")
                                             : QStringLiteral("El tipo de comprobante ") + nombre) +
                           QStringLiteral(" solo lleva ") + TiposDeComprobantesAFIP::LetrasEnTexto(*letras) + QLatin1Char('.')});
    return false;
}

// Calendar-month boundaries from the period "mm-aaaa" to the date: 0 in the
// period's month, above 0 in a later month. A period or date that cannot be
// read is a type mismatch, as reading it as a date would be.
int MesesDesdePeriodo(const QString& periodo, const QDate& fecha) {
    if (!EsPeriodo(periodo) || !fecha.isValid()) com::Raise(com::err::TypeMismatch, kFuenteDatos);
    const int mesPeriodo = periodo.mid(3, 4).toInt() * 12 + periodo.left(2).toInt();
    return fecha.year() * 12 + fecha.month() - mesPeriodo;
}

}  // namespace

std::int32_t Comprobantes::CodigoTipoComprobante(const QString& descripcion) {
    try {
        const com::Variant id = PrimerCampo(
            QStringLiteral("SELECT idcomprobante FROM TiposDeComprobantes WHERE descripcion=") + TextoSQL(descripcion),
            adocntEmpresaActual());
        return id.IsNull() ? 0 : id.CLng();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" CodigoTipoComprobante"));
    }
}

void Comprobantes::GuardarImporteComprobante(std::int32_t idFactura, double importe, const QString& idImputacion,
                                             std::int32_t tipoImporte, double ivaInscripto, double ivaNoInscripto) {
    try {
        const QString guardado = tipoimporte::Guardado(tipoImporte);
        if (guardado.isEmpty()) return;
        if (tipoImporte != tipoimporte::NetoGravado) ivaInscripto = ivaNoInscripto = 0;
        const QString sql =
            (compra_ ? QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,"
                                      "ValorIvaNoInscr,TipoImporte,IdFacturaCompra) VALUES (")
                     : QStringLiteral("INSERT INTO ImportesVentas (Importe,IdImputacion,ValorIvaInscr,"
                                      "ValorIvaNoInscr,TipoImporte,IdFacturaVenta) VALUES (")) +
            QStringList{ImporteSQL(importe), TextoSQL(idImputacion), ImporteSQL(ivaInscripto), ImporteSQL(ivaNoInscripto),
                        TextoSQL(guardado), QString::number(idFactura)}
                .join(QLatin1Char(',')) +
            QLatin1Char(')');
        ado::Command cmd;
        cmd.SetActiveConnection(adocntEmpresaActual());
        cmd.SetCommandText(sql);
        cmd.SetCommandType(ado::adCmdText);
        cmd.Execute();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral("- Comprobantes_GuardarImporteComprobante"));
    }
}

QString NumeroSinBlancos(const QString& numero) { return numero.trimmed(); }

QString Comprobantes::ConsultaDuplicado(const QString& nroComprobante, std::int32_t idTipoComprobante, std::int32_t idProveedor) const {
    // The index on the key gives the few vouchers of that letter and number,
    // whatever their form; those without a key (written by a program that
    // does not keep it) are found by the same index. The parts decide.
    const QString donde = QStringLiteral(" WHERE (NroComprobanteClave=") + TextoSQL(ClaveDelNumero(nroComprobante)) +
                          QStringLiteral(" OR NroComprobanteClave IS NULL) AND IdComprobante=") + QString::number(idTipoComprobante);
    QString sql;
    if (compra_) {
        // The supplier as a plain test (the unary plus): its index would
        // read every voucher of the supplier instead of the key's few.
        sql = QStringLiteral("SELECT NroComprobante,periodo FROM FacturasCompras") + donde + QStringLiteral(" AND +idproveedor=") +
              QString::number(idProveedor);
        if (idComprobante_ > 0) sql += QStringLiteral(" AND idfacturacompra<>") + QString::number(idComprobante_);
    } else {
        // A sales number is unique per voucher type across all customers.
        sql = QStringLiteral("SELECT NroComprobante,periodo FROM FacturasVentas") + donde;
        if (idComprobante_ > 0) sql += QStringLiteral(" AND idfacturaventa<>") + QString::number(idComprobante_);
    }
    return sql;
}

bool Comprobantes::ComprobanteDuplicado(const QString& nroComprobanteDado, std::int32_t idTipoComprobante, std::int32_t idProveedor,
                                        QString& periodo) {
    try {
        const QString nroComprobante = NumeroSinBlancos(nroComprobanteDado);
        if (nroComprobante.isEmpty()) return false;
        const QString sql = ConsultaDuplicado(nroComprobante, idTipoComprobante, idProveedor);
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(sql, adocntEmpresaActual(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        // A Z closing is also written without its point of sale.
        const bool sinPuntoDeVenta = idTipoComprobante == tipocomprobante::CierreZ;
        for (; !rs.Eof(); rs.MoveNext()) {
            const com::Variant guardado = rs(0).Value();
            if (guardado.IsNull() || !MismoNumero(nroComprobante, guardado.ToText(), sinPuntoDeVenta)) continue;
            periodo = rs(1).Value().ToText();
            // An import dispatch (type 66) is never a duplicate.
            return idTipoComprobante != tipocomprobante::DespachoImportacion;
        }
        return false;
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral("- Comprobantes_ComprobantesDuplicado"));
    }
}

void Comprobantes::RechazarDuplicado(const QString& periodoHallado) {
    com::Raise(com::err::SinRegistros, kFuenteDatos,
               QStringLiteral("El número de comprobante ya fue ingresado en el período ") + periodoHallado + QLatin1Char('.') +
                   ui::vbCrLf + QStringLiteral("El comprobante no se guardará hasta que lo cambie."));
}

bool Comprobantes::DatosComprobanteCorrecto(const QString& nroComprobante, std::int32_t idTipoComprobante,
                                            std::int32_t posicionEmpresa, std::int32_t posicionContraparte, const QDate& fecha,
                                            std::int32_t idProveedor) {
    QString periodoHallado;
    if (ComprobanteDuplicado(nroComprobante, idTipoComprobante, idProveedor, periodoHallado)) RechazarDuplicado(periodoHallado);
    return LetraYFechaCorrectas(nroComprobante, idTipoComprobante, posicionEmpresa, posicionContraparte, fecha);
}

bool Comprobantes::LetraYFechaCorrectas(const QString& nroComprobante, std::int32_t idTipoComprobante,
                                        std::int32_t posicionEmpresa, std::int32_t posicionContraparte, const QDate& fecha) {
    switch (idTipoComprobante) {
        case 7:
        case 8:
        case 9:
        case 66: break;  // tickets, Z closings, sheets and import dispatches: no letter test
        default: {
            const bool letraCorrecta = compra_ ? LetraCompraCorrecta(nroComprobante, posicionEmpresa, posicionContraparte)
                                               : LetraVentaCorrecta(nroComprobante, posicionEmpresa, posicionContraparte);
            if (!letraCorrecta || !LetraConCodigoAFIP(nroComprobante, idTipoComprobante)) return false;
        }
    }

    const int meses = MesesDesdePeriodo(EmpresaActual().periodo, fecha);
    // Purchases may be entered late, in the period of their arrival; a sale
    // belongs to the month it was made in.
    if (compra_ ? meses >= 1 : meses != 0)
        com::Raise(com::err::FechaFueraDePeriodo, kFuenteDatos,
                   QStringList{compra_ ? QStringLiteral("La fecha del comprobante es posterior al período")
                                       : QStringLiteral("La fecha del comprobante no coincide con el período"),
                               QStringLiteral("en que se encuentra la empresa. Cambie la fecha del"),
                               QStringLiteral("comprobante o el período de la empresa.")}
                       .join(ui::vbCrLf));
    return true;
}

bool Comprobantes::LetraCompraCorrecta(const QString& nroComprobante, std::int32_t posicionEmpresa, std::int32_t posicionProveedor) {
    return LetraPermitida(nroComprobante, ReglaCompra(posicionEmpresa, posicionProveedor));
}

bool Comprobantes::LetraVentaCorrecta(const QString& nroComprobante, std::int32_t posicionEmpresa, std::int32_t posicionCliente) {
    return LetraPermitida(nroComprobante, ReglaVenta(posicionEmpresa, posicionCliente));
}

}  // namespace qolta
