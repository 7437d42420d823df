/*
 * Builds a CITI export of period 202403 from fixed sales and purchase lines and lists a folder's
 * files with their checksums. Ventas and Compras fill the voucher and rate registers line by line.
 * ExportarCITIDePrueba links each voucher register to its rate register, points all five registers
 * at one prefix, fills them, adds the single header line and saves all five in one call.
 * ContenidoDeCarpeta reads the folder back as one string, so two listings can be compared
 * directly.
 */
#include "qolta/exports/exportacion_de_prueba.h"

#include "exports/citi.h"
#include "exports/citiconversiones.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>

using namespace qolta;

namespace {

// Fifteen zeros, used for every amount field that carries nothing.
const QString kCeros15(15, QLatin1Char('0'));

// Sets the same type, point of sale 2 and number on a rate line and on its voucher line, so the
// two lines name the same voucher.
template <class Registro>
void Identificar(Registro& r, const QString& tipo, int numero) {
    r.TipoComprobante(tipo);
    r.PuntoVenta(QStringLiteral("2"));
    r.NumeroComprobante(QString::number(numero));
}

// Numbers run from 1 to cantidad; a cantidad of 0 adds no lines. Each voucher's rate line is added
// before its voucher line. Amounts add up: with vez 2 the net is 1002 and the tax 210, so the
// total is 1212.
void Ventas(CITIVentas& cbte, CITIAlicuotasVentas& alic, int cantidad, int vez) {
    for (int i = 1; i <= cantidad; ++i) {
        Identificar(alic, QStringLiteral("001"), i);
        alic.ImporteNG(FormatearImporte(1000 + vez));
        alic.AlicuotaIVA(QStringLiteral("0005"));
        alic.ImpuestoLiquidado(FormatearImporte(210));
        alic.AgregarRenglon();
        cbte.FechaComprobante(QStringLiteral("20240315"));
        Identificar(cbte, QStringLiteral("001"), i);
        cbte.NumeroComprobanteHasta(QString());
        cbte.CodigoDocumentoComprador(QStringLiteral("80"));
        cbte.NroIdentificacionComprador(QStringLiteral("20123456786"));
        cbte.DenominacionComprador(QStringLiteral("Peña Ñandú S.A."));
        cbte.ImporteTotal(FormatearImporte(1210 + vez));
        cbte.ImporteTotalNoGravado(kCeros15);
        cbte.ImportePercepcionNoCateg(kCeros15);
        cbte.ImporteExento(kCeros15);
        cbte.ImportePercepciones(kCeros15);
        cbte.ImportePercepcionesIngresosBrutos(kCeros15);
        cbte.ImportePercepImpMunicipales(kCeros15);
        cbte.ImporteImpuestosInternos(kCeros15);
        cbte.OtrosTributos(kCeros15);
        cbte.CodigoMoneda(QStringLiteral("PES"));
        cbte.TipoCambio(QStringLiteral("0001000000"));
        cbte.CantidadAlicuotasIVA(QStringLiteral("1"));
        cbte.CodigoOperacion(QStringLiteral(" "));
        cbte.FechaVencimiento(QStringLiteral("20240315"));
        cbte.AgregarRenglon();
    }
}

// Same shape as Ventas. With vez 2 the net is 502 and the tax 105, so the total is 607. The
// computable credit equals the tax.
void Compras(CITICompras& cbte, CITIAlicuotasCompras& alic, int cantidad, int vez) {
    for (int i = 1; i <= cantidad; ++i) {
        Identificar(alic, QStringLiteral("001"), i);
        alic.CodigoDocumentoVendedor(QStringLiteral("80"));
        alic.NumeroIdentificacionVendedor(QStringLiteral("30712345671"));
        alic.ImporteNG(FormatearImporte(500 + vez));
        alic.AlicuotaIVA(QStringLiteral("0005"));
        alic.ImpuestoLiquidado(FormatearImporte(105));
        alic.AgregarRenglon();
        cbte.FechaComprobante(QStringLiteral("20240301"));
        Identificar(cbte, QStringLiteral("001"), i);
        cbte.DespachoImportacion(QString());
        cbte.CodigoDocumentoVendedor(QStringLiteral("80"));
        cbte.NroIdentificacionVendedor(QStringLiteral("30712345671"));
        cbte.DenominacionVendedor(QStringLiteral("Distribuidora Álamo"));
        cbte.ImporteTotal(FormatearImporte(605 + vez));
        cbte.ImporteTotalNoGravado(kCeros15);
        cbte.ImporteExento(kCeros15);
        cbte.ImportePercepcionesIVA(kCeros15);
        cbte.ImportePercepImpNacionales(kCeros15);
        cbte.ImportePercepIngresosBrutos(kCeros15);
        cbte.ImportePercepImpMunicipales(kCeros15);
        cbte.ImporteImpuestosInternos(kCeros15);
        cbte.OtrosTributos(kCeros15);
        cbte.IVAComision(kCeros15);
        cbte.CodigoMoneda(QStringLiteral("PES"));
        cbte.TipoCambio(QStringLiteral("0001000000"));
        cbte.CantidadAlicuotasIVA(QStringLiteral("1"));
        cbte.CodigoOperacion(QStringLiteral(" "));
        cbte.CreditoFiscalComputable(FormatearImporte(105));
        cbte.CUITEmisor(QString());
        cbte.DenominacionEmisor(QString());
        cbte.AgregarRenglon();
    }
}

}  // namespace

namespace prueba {

// The voucher registers are linked to their rate registers and given their location before any
// line is added.
void ExportarCITIDePrueba(const QString& prefijo, int ventas, int compras, int vez) {
    CITIRG3685 cabecera;
    CITIVentas cbteVentas;
    CITIAlicuotasVentas alicVentas;
    CITICompras cbteCompras;
    CITIAlicuotasCompras alicCompras;
    cbteVentas.VincularAlicuotas(alicVentas);
    cbteCompras.VincularAlicuotas(alicCompras);
    for (RegistroCITI* r : std::initializer_list<RegistroCITI*>{&cabecera, &cbteVentas, &alicVentas, &cbteCompras, &alicCompras})
        r->EstablecerUbicacion(prefijo);
    Ventas(cbteVentas, alicVentas, ventas, vez);
    Compras(cbteCompras, alicCompras, compras, vez);
    cabecera.CUIT(QStringLiteral("30712345671"));
    cabecera.periodo(QStringLiteral("202403"));
    // A one-digit vez gives a two-character sequence, for example 1 gives "01"; vez 10 gives
    // "010".
    cabecera.Secuencia(QStringLiteral("0%1").arg(vez));
    cabecera.SinMovimiento(QStringLiteral("N"));
    cabecera.ProrratearCFC(QStringLiteral("N"));
    cabecera.CFCGlobaloPorComp(QStringLiteral(" "));
    cabecera.ImporteCFCGlobal(kCeros15);
    cabecera.ImporteCFCAsigDirecta(kCeros15);
    cabecera.ImporteCFCPorProrateo(kCeros15);
    cabecera.ImporteCFnoCGlobal(kCeros15);
    cabecera.CFCContribSegSocOtros(kCeros15);
    cabecera.CFCSegSocOtros(kCeros15);
    cabecera.AgregarRenglon();
    // All five files are saved in a single call, after every line of every register has been
    // added.
    RegistroCITI::GuardarArchivos({&alicVentas, &cbteVentas, &alicCompras, &cbteCompras, &cabecera});
}


// Files are listed by name, so the same contents always give the same string. A file that cannot
// be opened shows "ilegible" in place of its hash.
QString ContenidoDeCarpeta(const QString& carpeta) {
    if (!QDir(carpeta).exists()) return QStringLiteral("-");
    QStringList archivos;
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile f(QDir(carpeta).filePath(nombre));
        const QByteArray suma = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                                            : QByteArray("ilegible");
        archivos << nombre + QLatin1Char(':') + QString::fromLatin1(suma);
    }
    return archivos.join(QLatin1Char(','));
}

}  // namespace prueba
