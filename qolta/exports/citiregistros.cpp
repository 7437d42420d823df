#include "exports/citiregistros.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/redondeo.h"
#include "exports/citiconversiones.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/mensajeerror.h"
#include "shell/tablaslibro.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/variables.h"

#include <QHash>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qolta {

namespace {

// The tables and columns of one book.
using Libro = TablasDeLibro;
constexpr const Libro& kVentas = kTablasVentas;
constexpr const Libro& kCompras = kTablasCompras;

// One amount row as stored; converted only when the voucher is exported, so
// that a value that cannot be read fails that voucher's step and no other.
struct Fila {
    com::Variant importe, iva;
    QString tipo;
};

struct Comprobante {
    std::int16_t tipo = 0;
    QString nro, fecha, despacho, razonSocial, cuit, documento;
    com::Variant impuestoInterno;
    std::vector<Fila> filas;
};

QString Texto(const com::Variant& v) { return v.ToText(); }

// The vouchers of the period in file order (date, then number text), each
// with its amount rows in the order they were stored. Two queries for the
// whole period: one query per voucher costs far more than the export itself.
std::vector<Comprobante> LeerPeriodo(const Libro& libro, const QString& periodo) {
    ado::Connection& cn = adocntEmpresaActual();
    const QString l = QLatin1String(libro.facturas), i = QLatin1String(libro.importes),
                  c = QLatin1String(libro.contrapartes), id = QLatin1String(libro.idFactura),
                  idc = QLatin1String(libro.idContraparte);
    const QString condicion = QStringLiteral(" WHERE periodo like ") + TextoSQL(periodo);

    QHash<std::int32_t, std::vector<Fila>> filas;
    {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT %1.%2,importe,ValorIVAInscr,tipoImporte FROM %1 INNER JOIN %3 ON %1.%2=%3.%2")
                        .arg(i, id, l) +
                    condicion + QStringLiteral(" ORDER BY %1.%2,%1.%3").arg(i, id, QLatin1String(libro.idImporte)),
                cn, ado::adOpenStatic, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        ado::Field &fId = rs(0), &fImporte = rs(1), &fIva = rs(2), &fTipo = rs(3);
        for (; !rs.Eof(); rs.MoveNext())
            filas[fId.Value().CLng()].push_back({fImporte.Value(), fIva.Value(), Texto(fTipo.Value())});
    }

    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT %1.*,razonsocial,cuit,IdDocumento FROM %2 INNER JOIN %1 ON %2.%3 = %1.%3").arg(l, c, idc) +
                condicion + QStringLiteral(" ORDER BY fecha,NroComprobante"),
            cn, ado::adOpenStatic, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    ado::Field &fId = rs(id), &fTipo = rs("IdComprobante"), &fNro = rs("NroComprobante"), &fFecha = rs("Fecha"),
               &fInterno = rs("ImpuestoInterno"), &fRazon = rs("razonsocial"), &fCuit = rs("cuit"),
               &fDocumento = rs("IdDocumento");
    ado::Field* fDespacho = libro.compra ? &rs("NroDespachoImportacion") : nullptr;
    std::vector<Comprobante> comprobantes;
    comprobantes.reserve(std::size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        Comprobante& v = comprobantes.emplace_back();
        v.tipo = fTipo.Value().CInt();
        v.nro = Texto(fNro.Value());
        v.fecha = fFecha.Value().CDate().Date().toString(QStringLiteral("yyyyMMdd"));
        v.impuestoInterno = fInterno.Value();
        v.razonSocial = Texto(fRazon.Value());
        v.cuit = Texto(fCuit.Value());
        v.documento = Texto(fDocumento.Value());
        if (fDespacho) v.despacho = Texto(fDespacho->Value());
        if (auto f = filas.find(fId.Value().CLng()); f != filas.end()) v.filas = std::move(*f);
    }
    return comprobantes;
}

// A voucher's rows in cents, converted when the voucher is exported.
std::vector<cifras::Fila> Filas(const Comprobante& v) {
    std::vector<cifras::Fila> filas;
    filas.reserve(v.filas.size());
    for (const Fila& f : v.filas)
        filas.push_back({EnCentavos(f.importe), EnCentavos(f.iva), 0, cifras::TipoGuardado(f.tipo)});
    return filas;
}

// The voucher total in cents, sign kept: every row's amount and VAT whatever
// its kind, the surcharge left out; a voucher without rows totals 0.
std::int64_t Total(const Comprobante& v) { return cifras::Calcular(Filas(v)).TotalDeFilas(false); }

// Amounts are summed in exact cents and formatted from them.
QString Importe(std::int64_t centavos) { return FormatearCentavos(centavos); }
std::int64_t Absoluto(const com::Variant& v) { return std::llabs(EnCentavos(v)); }

// The rows of a voucher other than the taxed ones, summed by kind, each row
// taken positive.
using Sumas = cifras::Cifras;
Sumas SumasSinGravar(const Comprobante& v) { return cifras::Calcular(Filas(v), {}, cifras::Signo::Absoluto); }

const QString kCero = FormatearImporte(0);
const QString kAlicuotaCero = QStringLiteral("0003");

// One rate of a voucher: the net and the VAT of its taxed rows, summed.
using Alicuota = cifras::AlicuotaAFIP;

// The taxed rows of a voucher, one element per AFIP rate code in the order
// the codes first occur, net and VAT summed in whole cents.
std::vector<Alicuota> AlicuotasPorCodigo(const Comprobante& v) { return cifras::AlicuotasPorCodigo(Filas(v)); }

}  // namespace

void ExportarVentas(const QString& periodo, TiposDeComprobantesAFIP& tipos, CITIVentas& ventas,
                    CITIAlicuotasVentas& alicuotas) {
    // Linked, each voucher's line is checked against its rate lines and
    // neither file is put in place while any line of either was refused.
    ventas.VincularAlicuotas(alicuotas);
    const std::vector<Comprobante> comprobantes = LeerPeriodo(kVentas, periodo);
    ventas.SinMovimientos(comprobantes.empty());

    for (const Comprobante& v : comprobantes) {
        const QString codigo = tipos.TipoComprobanteAFIP(v.tipo, v.nro.left(1));
        const QString puntoVenta = ExtraerPuntoVenta(v.nro);
        ventas.FechaComprobante(v.fecha);
        ventas.TipoComprobante(codigo);
        ventas.PuntoVenta(puntoVenta);
        if (PosicionSeparadorRango(v.nro) < 1) {
            ventas.NumeroComprobante(ExtraerNumeroComprobante(v.nro));
            ventas.NumeroComprobanteHasta(QString());
        } else {
            ventas.NumeroComprobante(ExtraerNumeroRango(v.nro, true));
            ventas.NumeroComprobanteHasta(ExtraerNumeroRango(v.nro, false));
        }
        ventas.CodigoDocumentoComprador(v.documento);
        ventas.NroIdentificacionComprador(v.cuit);
        ventas.DenominacionComprador(v.razonSocial);

        const std::int64_t total = std::llabs(Total(v));
        if (total == 0) continue;

        const std::vector<Alicuota> lista = AlicuotasPorCodigo(v);
        // Retentions reach only the voucher total.
        const Sumas sumas = SumasSinGravar(v);
        for (const Alicuota& a : lista) {
            alicuotas.TipoComprobante(codigo);
            alicuotas.PuntoVenta(puntoVenta);
            alicuotas.NumeroComprobante(ventas.NumeroComprobante());
            alicuotas.ImporteNG(Importe(a.neto));
            alicuotas.AlicuotaIVA(a.codigo);
            alicuotas.ImpuestoLiquidado(Importe(a.iva));
            alicuotas.AgregarRenglon();
        }

        const std::int64_t interno = Absoluto(v.impuestoInterno);
        ventas.ImporteTotal(Importe(interno + total));
        ventas.ImporteTotalNoGravado(kCero);
        ventas.ImportePercepcionNoCateg(kCero);
        ventas.ImporteExento(Importe(sumas.exento));
        ventas.ImportePercepciones(Importe(sumas.percepcionesIVA));
        ventas.ImportePercepcionesIngresosBrutos(Importe(sumas.percepcionesIB));
        ventas.ImportePercepImpMunicipales(kCero);
        ventas.ImporteImpuestosInternos(Importe(interno));
        ventas.CodigoMoneda(QStringLiteral("PES"));
        ventas.TipoCambio(QStringLiteral("0001000000"));
        ventas.CantidadAlicuotasIVA(QString::number(lista.size()));
        ventas.CodigoOperacion(QStringLiteral(" "));
        // An exempt-only voucher states one rate line at 0 %. So does an
        // invoice A without taxed rows (perceptions only), whose count the
        // writer states as 1: its rate line must be there too.
        const bool soloExento = lista.empty() && sumas.exento > 0;
        if (lista.empty() && (soloExento || ventas.CantidadAlicuotasIVA() != QLatin1String("0"))) {
            ventas.CantidadAlicuotasIVA(QStringLiteral("1"));
            if (soloExento) ventas.CodigoOperacion(QStringLiteral("E"));
            alicuotas.TipoComprobante(codigo);
            alicuotas.PuntoVenta(puntoVenta);
            alicuotas.NumeroComprobante(ventas.NumeroComprobante());
            alicuotas.ImporteNG(kCero);
            alicuotas.AlicuotaIVA(kAlicuotaCero);
            alicuotas.ImpuestoLiquidado(kCero);
            alicuotas.AgregarRenglon();
        }
        ventas.OtrosTributos(kCero);
        ventas.FechaVencimiento(v.fecha);
        ventas.AgregarRenglon();
    }
}

void ExportarCompras(const QString& periodo, bool prorratear, TiposDeComprobantesAFIP& tipos, CITICompras& compras,
                     CITIAlicuotasCompras& alicuotas) {
    compras.VincularAlicuotas(alicuotas);
    const std::vector<Comprobante> comprobantes = LeerPeriodo(kCompras, periodo);
    compras.SinMovimientos(comprobantes.empty());

    for (const Comprobante& v : comprobantes) {
        const QString letra = v.nro.left(1);
        const QString codigo = tipos.TipoComprobanteAFIP(v.tipo, letra);
        const QString puntoVenta = ExtraerPuntoVenta(v.nro);
        const QString numero = ExtraerNumeroComprobante(v.nro);
        compras.FechaComprobante(v.fecha);
        compras.TipoComprobante(codigo);
        compras.PuntoVenta(v.nro.mid(1, 4));
        compras.NumeroComprobante(numero);
        compras.DespachoImportacion(v.despacho);
        compras.CodigoDocumentoVendedor(v.documento);
        compras.NroIdentificacionVendedor(v.cuit);
        compras.DenominacionVendedor(v.razonSocial);

        std::int64_t total = 0;
        try {
            total = std::llabs(Total(v));
        } catch (const com::Error& e) {
            // Reported, and the voucher is passed over as one totalling zero.
            MostrarMensajeError(e, QStringLiteral("TotalComprobanteCompra"));
            total = 0;
        }
        if (total == 0) continue;

        const auto renglonAlicuota = [&](const QString& neto, const QString& codigoAlicuota, const QString& iva) {
            alicuotas.TipoComprobante(codigo);
            alicuotas.PuntoVenta(puntoVenta);
            alicuotas.NumeroComprobante(numero);
            alicuotas.CodigoDocumentoVendedor(v.documento);
            alicuotas.NumeroIdentificacionVendedor(v.cuit);
            alicuotas.ImporteNG(neto);
            alicuotas.AlicuotaIVA(codigoAlicuota);
            alicuotas.ImpuestoLiquidado(iva);
            alicuotas.AgregarRenglon();
        };
        const std::vector<Alicuota> lista = AlicuotasPorCodigo(v);
        std::int64_t credito = 0;
        for (const Alicuota& a : lista) {
            renglonAlicuota(Importe(a.neto), a.codigo, Importe(a.iva));
            credito += a.iva;
        }
        const Sumas sumas = SumasSinGravar(v);
        const bool gravado = !lista.empty();
        compras.CantidadAlicuotasIVA(QString::number(lista.size()));
        // Without taxed rows the writer states one rate line for every type
        // that must have one (letter A, and letter B too); that line is the
        // one at 0 %, named as the voucher line names the voucher.
        if (!gravado && compras.CantidadAlicuotasIVA() != QLatin1String("0"))
            renglonAlicuota(kCero, CodigoAlicuotaIVA(0, 0), kCero);

        const std::int64_t interno = Absoluto(v.impuestoInterno);
        compras.ImporteTotal(Importe(total + interno));
        compras.ImporteTotalNoGravado(Importe(sumas.retenciones));
        compras.ImporteExento(Importe(cifras::ExentoDeCompraCITI(sumas, letra)));
        compras.ImportePercepcionesIVA(Importe(sumas.percepcionesIVA));
        compras.ImportePercepImpNacionales(kCero);
        compras.ImportePercepIngresosBrutos(Importe(sumas.percepcionesIB));
        compras.ImportePercepImpMunicipales(kCero);
        compras.ImporteImpuestosInternos(Importe(interno));
        compras.CodigoMoneda(QStringLiteral("PES"));
        compras.TipoCambio(QStringLiteral("0001000000"));
        compras.CodigoOperacion(gravado ? QStringLiteral(" ") : QStringLiteral("N"));
        compras.CreditoFiscalComputable(prorratear ? kCero : Importe(credito));
        compras.OtrosTributos(kCero);
        compras.CUITEmisor(QString());
        compras.DenominacionEmisor(QString());
        compras.IVAComision(kCero);
        compras.AgregarRenglon();
    }
}

}  // namespace qolta
