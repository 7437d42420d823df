#include "exports/citiregistros.h"

#include "ado/connection.h"
#include "ado/lector.h"
#include "ado/paquete.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "exports/citiconversiones.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/mensajeerror.h"
#include "shell/numerodeltipo.h"
#include "shell/tablaslibro.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/variables.h"

#include <QDate>
#include <QHash>
#include <QUtf8StringView>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace qolta {

namespace {

// The tables and columns of one book.
using Libro = TablasDeLibro;
constexpr const Libro& kVentas = kTablasVentas;
constexpr const Libro& kCompras = kTablasCompras;

// One voucher of the period with what its lines need, its amount rows
// included.
struct Comprobante {
    std::int16_t tipo = 0;
    QString nro, fecha, despacho, razonSocial, cuit, documento;
    // The counterpart's code as the voucher names it, and whether that
    // counterpart is still stored (another desk may have deleted it).
    QString codigoContraparte;
    bool conContraparte = true;
    com::Variant impuestoInterno;
    std::vector<cifras::Fila> filas;
    // The first amount of the voucher that could not be read. Raised where
    // the voucher's total is taken, so that it fails that voucher's step
    // and no other.
    std::optional<com::Error> filaIlegible;
    void LevantarFilaIlegible() const {
        if (filaIlegible) throw *filaIlegible;
    }
};

// A stored amount in cents, read as a recordset's field would give it.
std::int64_t Centavos(const ado::Paquete& filas, int campo) {
    if (const auto numero = filas.Number(campo)) return com::Centavos(*numero);
    return EnCentavos(filas.Value(campo));
}

// A date as the files write it, eight digits.
QString AAAAMMDD(QDate fecha) {
    if (!fecha.isValid() || fecha.year() < 1 || fecha.year() > 9999) return fecha.toString(QStringLiteral("yyyyMMdd"));
    QString texto(8, Qt::Uninitialized);
    QChar* c = texto.data();
    const auto poner = [&](int valor, int cifras) {
        for (int i = cifras - 1; i >= 0; --i, valor /= 10) c[i] = QLatin1Char(char('0' + valor % 10));
        c += cifras;
    };
    poner(fecha.year(), 4);
    poner(fecha.month(), 2);
    poner(fecha.day(), 2);
    return texto;
}

// The vouchers of the period in file order (date, then number text, then
// key), one at a time, each with its amount rows in the order they were
// stored. One forward read: each voucher carries its own amount rows, packed
// into one field as the vouchers are scanned (the amount table's index on the
// voucher key finds them), so only the vouchers are sorted, once, and nothing
// of the period is held but the voucher at hand. The sort spills to temporary
// files where the file allows it.
class LecturaDelPeriodo {
public:
    LecturaDelPeriodo(const Libro& libro, const QString& periodo)
        : orden_(adocntEmpresaActual()), comprobantes_(adocntEmpresaActual(), Consulta(libro, periodo)), compra_(libro.compra) {
        orden_.Ordenados();
    }

    // No voucher in the period.
    bool Vacio() const { return comprobantes_.Eof() && !leidos_; }

    // The next voucher; nullptr after the last.
    const Comprobante* Siguiente() {
        if (leidos_ > 0) comprobantes_.MoveNext();
        if (comprobantes_.Eof()) return nullptr;
        ++leidos_;
        Comprobante& v = actual_;
        v.tipo = comprobantes_.Value(kTipo).CInt();
        v.nro = comprobantes_.Text(kNro);
        v.codigoContraparte = comprobantes_.Text(kCodigo);
        v.conContraparte = !comprobantes_.Value(kContraparte).IsNull();
        // Vouchers come by date: one date's text serves the vouchers of that day.
        const QUtf8StringView fecha = comprobantes_.Utf8(kFecha);
        if (fecha.isEmpty() || fecha != QUtf8StringView(fechaLeida_)) {
            v.fecha = AAAAMMDD(comprobantes_.Value(kFecha).CDate().Date());
            fechaLeida_ = QByteArray(fecha.data(), fecha.size());
        }
        v.impuestoInterno = comprobantes_.Value(kInterno);
        v.razonSocial = comprobantes_.Text(kRazonSocial);
        v.cuit = comprobantes_.Text(kCuit);
        v.documento = comprobantes_.Text(kDocumento);
        if (compra_) v.despacho = comprobantes_.Text(kDespacho);
        v.filas.clear();
        v.filaIlegible.reset();
        ado::Paquete filas(comprobantes_.Bytes(compra_ ? kFilas : kFilas - 1));
        while (filas.Siguiente()) {
            cifras::Fila& f = v.filas.emplace_back();
            try {
                f.importe = Centavos(filas, kImporte);
                f.ivaInscripto = Centavos(filas, kIvaInscripto);
            } catch (const com::Error& e) {
                if (!v.filaIlegible) v.filaIlegible = e;
            }
            f.tipo = cifras::TipoGuardado(QString::fromUtf8(filas.Utf8(kTipoImporte)));
        }
        return &v;
    }

private:
    // The voucher fields, in the order the statement names them; the key
    // first, the packed amount rows last.
    enum { kId, kTipo, kFecha, kNro, kCodigo, kContraparte, kInterno, kRazonSocial, kCuit, kDocumento, kDespacho, kFilas };
    // The fields of a packed amount row.
    enum { kImporte, kIvaInscripto, kTipoImporte };

    // The vouchers of the period with their counterpart and their amount
    // rows, in file order; the key tells apart vouchers of one date and number.
    static QString Consulta(const Libro& libro, const QString& periodo) {
        const QString l = QLatin1String(libro.facturas), c = QLatin1String(libro.contrapartes),
                      idc = QLatin1String(libro.idContraparte), id = QLatin1String(libro.idFactura),
                      i = QLatin1String(libro.importes), idi = QLatin1String(libro.idImporte);
        return QStringLiteral("SELECT %1.%2,IdComprobante,Fecha,NroComprobante,%1.%4,%5.%4,ImpuestoInterno,razonsocial,cuit,IdDocumento%3")
                   .arg(l, id, libro.compra ? QStringLiteral(",NroDespachoImportacion") : QString(), idc, c) +
               // Packed in their stored order, which the index on the key gives unsorted.
               QStringLiteral(",(SELECT paquete(importe,ValorIVAInscr,tipoImporte) FROM (SELECT importe,ValorIVAInscr,tipoImporte "
                              "FROM %1 WHERE %1.%3=%4.%3 ORDER BY %1.%2)) FROM ")
                   .arg(i, idi, id, l) +
               // Every voucher of the period, its counterpart deleted or not:
               // one without it is named, never silently left out.
               QStringLiteral("%2 LEFT JOIN %1 ON %1.%3 = %2.%3").arg(c, l, idc) + QStringLiteral(" WHERE periodo like ") +
               TextoSQL(periodo) + QStringLiteral(" ORDER BY %1.fecha,%1.NroComprobante,%1.%2").arg(l, id);
    }

    ado::OrdenEnArchivos orden_;
    ado::Lector comprobantes_;
    bool compra_;
    long leidos_ = 0;
    QByteArray fechaLeida_;  // the stored date v.fecha was made from
    Comprobante actual_;
};

// The voucher total in cents, sign kept: every row's amount and VAT whatever
// its kind, the surcharge left out; a voucher without rows totals 0.
std::int64_t Total(std::span<const cifras::Fila> filas) {
    return cifras::Calcular(filas).TotalDeFilas(false);
}

// Amounts are summed in exact cents and formatted from them.
QString Importe(std::int64_t centavos) { return FormatearCentavos(centavos); }
std::int64_t Absoluto(const com::Variant& v) { return std::llabs(EnCentavos(v)); }

// The rows of a voucher other than the taxed ones, summed by kind, each row
// taken positive.
using Sumas = cifras::Cifras;
Sumas SumasSinGravar(std::span<const cifras::Fila> filas) { return cifras::Calcular(filas, {}, cifras::Signo::Absoluto); }

const QString kCero = FormatearImporte(0);
const QString kAlicuotaCero = QStringLiteral("0003");

// One rate of a voucher: the net and the VAT of its taxed rows, summed.
using Alicuota = cifras::AlicuotaAFIP;

// A voucher as the books show it: "de ventas Factura A000100000012 del
// 05/03/2024".
QString NombreDelComprobante(const Comprobante& v, bool compra) {
    const QString tipo = TiposDeComprobantesAFIP::NombreDelTipo(v.tipo, adocntEmpresaActual());
    const QDate fecha = QDate::fromString(v.fecha, QStringLiteral("yyyyMMdd"));
    return QStringLiteral("de %1 %2 %3 del %4")
        .arg(compra ? QStringLiteral("compras") : QStringLiteral("ventas"),
             tipo.isEmpty() ? QStringLiteral("de tipo %1").arg(v.tipo) : tipo, v.nro,
             fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : v.fecha);
}

QString CorregirConModificar(const QString& que, bool compra) {
    return QStringLiteral("Corrija %1 con «Modificar comprobante» en el libro de IVA %2")
        .arg(que, compra ? QStringLiteral("compras") : QStringLiteral("ventas"));
}

// A voucher whose type and letter have no AFIP code (stored before the entry
// refused such pairs, or typed another way) is named as the books show it,
// with what the user does about it; no line of it is written. One that
// totals zero writes no line anyway and is passed over as any other.
void RechazarSinCodigo(RegistroCITI& registro, const Comprobante& v, const QString& letra, bool compra) {
    const QString letras = TiposDeComprobantesAFIP::LetrasEnTexto(TiposDeComprobantesAFIP::LetrasConCodigo(v.tipo).value_or(QString()));
    registro.RechazarComprobante(
        NombreDelComprobante(v, compra),
        (letra.isEmpty() ? QStringLiteral("AFIP no tiene código para ese tipo sin letra")
                         : QStringLiteral("AFIP no tiene código para ese tipo con la letra %1").arg(letra)) +
            QStringLiteral("; solo lleva ") + letras,
        CorregirConModificar(QStringLiteral("su letra o su tipo"), compra));
}

// A voucher whose customer or supplier is no longer stored (another desk
// deleted it) cannot be written: its document and name are the file's.
bool RechazadoSinContraparte(RegistroCITI& registro, const Comprobante& v, bool compra) {
    if (v.conContraparte || Total(v.filas) == 0) return false;
    const QString quien = compra ? QStringLiteral("proveedor") : QStringLiteral("cliente");
    registro.RechazarComprobante(NombreDelComprobante(v, compra),
                                 QStringLiteral("su %1 de código %2 ya no existe (fue borrado)").arg(quien, v.codigoContraparte),
                                 QStringLiteral("Vuelva a dar de alta el %1 o asigne otro al comprobante con «Modificar comprobante» "
                                                "en el libro de IVA %2")
                                     .arg(quien, compra ? QStringLiteral("compras") : QStringLiteral("ventas")));
    return true;
}

// The parts of a voucher's number as the files carry them: a point of sale
// of at most five digits, numbers of at most twenty. A number that cannot
// be read or does not fit names its voucher and nothing of it is written.
// A dispatch stored with its customs number is no point of sale and number:
// both are written as zeros and the customs number goes in its own field.
std::optional<PartesDelNumero> NumeroParaCITI(RegistroCITI& registro, const Comprobante& v, bool compra,
                                              const PuntosDeVentaDelMes& puntos) {
    // A ticket or Z closing written without its point of sale is read with
    // the one the period's others of its type (and supplier) name.
    NumeroDelTipo leido = puntos.Leer(v.tipo, compra ? v.codigoContraparte.toLongLong() : 0, v.nro);
    PartesDelNumero& p = leido.partes;
    const auto cifras = [](const QString& d) {
        qsizetype primero = 0;
        while (primero < d.size() - 1 && d.at(primero) == u'0') ++primero;
        return d.size() - primero;
    };
    QString motivo;
    if (!p.legible)
        motivo = QStringLiteral("su número «%1» no se lee como letra, punto de venta y número").arg(v.nro);
    else if (leido.ambiguo)
        motivo = QStringLiteral("su número «%1» no lleva escrito su punto de venta, y los demás de su tipo%2 en el período "
                                "son de los puntos de venta %3")
                     .arg(v.nro, compra ? QStringLiteral(" y su proveedor") : QString(), PuntosEnTexto(leido.puntos));
    else if (!p.despacho.isEmpty() && !(compra && v.tipo == 66))
        motivo = QStringLiteral("su número «%1» es un número de despacho de importación, no de comprobante").arg(v.nro);
    else if (p.despacho.isEmpty() && cifras(p.puntoVenta) > 5)
        motivo = QStringLiteral("su punto de venta %1 tiene más de 5 cifras").arg(p.puntoVenta);
    else if (p.despacho.isEmpty() && (cifras(p.numero) > 20 || cifras(p.hasta) > 20))
        motivo = QStringLiteral("su número %1 tiene más de 20 cifras").arg(cifras(p.numero) > 20 ? p.numero : p.hasta);
    if (!motivo.isEmpty()) {
        if (Total(v.filas) != 0)
            registro.RechazarComprobante(NombreDelComprobante(v, compra), motivo, CorregirConModificar(QStringLiteral("su número"), compra));
        return std::nullopt;
    }
    if (!p.despacho.isEmpty()) p.numero = QStringLiteral("0");
    if (p.puntoVenta.isEmpty()) p.puntoVenta = QStringLiteral("0");
    return std::move(p);
}

}  // namespace

void ExportarVentas(const QString& periodo, TiposDeComprobantesAFIP& tipos, CITIVentas& ventas,
                    CITIAlicuotasVentas& alicuotas) {
    // Linked, each voucher's line is checked against its rate lines and
    // neither file is put in place while any line of either was refused.
    ventas.VincularAlicuotas(alicuotas);
    const PuntosDeVentaDelMes puntos = PuntosDeVentaDelPeriodo(adocntEmpresaActual(), kVentas, periodo);
    LecturaDelPeriodo periodoLeido(kVentas, periodo);
    ventas.SinMovimientos(periodoLeido.Vacio());

    while (const Comprobante* leido = periodoLeido.Siguiente()) {
        const Comprobante& v = *leido;
        if (RechazadoSinContraparte(ventas, v, false)) continue;
        const std::optional<PartesDelNumero> partes = NumeroParaCITI(ventas, v, false, puntos);
        if (!partes) continue;
        const QString codigo = tipos.TipoComprobanteAFIP(v.tipo, partes->letra);
        if (codigo.isEmpty() && Total(v.filas) != 0) {
            RechazarSinCodigo(ventas, v, partes->letra, false);
            continue;
        }
        const QString& puntoVenta = partes->puntoVenta;
        ventas.FechaComprobante(v.fecha);
        ventas.TipoComprobante(codigo);
        ventas.PuntoVenta(puntoVenta);
        ventas.NumeroComprobante(partes->numero);
        ventas.NumeroComprobanteHasta(partes->hasta);
        ventas.CodigoDocumentoComprador(v.documento);
        ventas.NroIdentificacionComprador(v.cuit);
        ventas.DenominacionComprador(v.razonSocial);

        v.LevantarFilaIlegible();
        const std::int64_t total = std::llabs(Total(v.filas));
        if (total == 0) continue;

        const std::vector<Alicuota> lista = cifras::AlicuotasPorCodigo(v.filas);
        // Retentions reach only the voucher total.
        const Sumas sumas = SumasSinGravar(v.filas);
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
    const PuntosDeVentaDelMes puntos = PuntosDeVentaDelPeriodo(adocntEmpresaActual(), kCompras, periodo);
    LecturaDelPeriodo periodoLeido(kCompras, periodo);
    compras.SinMovimientos(periodoLeido.Vacio());

    while (const Comprobante* leido = periodoLeido.Siguiente()) {
        const Comprobante& v = *leido;
        if (RechazadoSinContraparte(compras, v, true)) continue;
        const std::optional<PartesDelNumero> partes = NumeroParaCITI(compras, v, true, puntos);
        if (!partes) continue;
        const QString& letra = partes->letra;
        const QString codigo = tipos.TipoComprobanteAFIP(v.tipo, letra);
        if (codigo.isEmpty() && Total(v.filas) != 0) {
            RechazarSinCodigo(compras, v, letra, true);
            continue;
        }
        const QString& puntoVenta = partes->puntoVenta;
        const QString& numero = partes->numero;
        compras.FechaComprobante(v.fecha);
        compras.TipoComprobante(codigo);
        compras.PuntoVenta(puntoVenta);
        compras.NumeroComprobante(numero);
        compras.DespachoImportacion(v.despacho.trimmed().isEmpty() ? partes->despacho : v.despacho);
        compras.CodigoDocumentoVendedor(v.documento);
        compras.NroIdentificacionVendedor(v.cuit);
        compras.DenominacionVendedor(v.razonSocial);

        std::int64_t total = 0;
        try {
            v.LevantarFilaIlegible();
            total = std::llabs(Total(v.filas));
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
        const std::vector<Alicuota> lista = cifras::AlicuotasPorCodigo(v.filas);
        const Sumas sumas = SumasSinGravar(v.filas);
        const bool gravado = !lista.empty();
        compras.CantidadAlicuotasIVA(QString::number(lista.size()));
        // A letter B or C purchase without taxed rows states no rate line.
        const bool letraSinCredito = letra == QLatin1String("B") || letra == QLatin1String("C");
        if (!gravado && letraSinCredito) compras.SinAlicuotas();
        // The types that carry no rate line (a monotributo supplier's invoice C
        // among them) have none written, even for the net-taxed rows they
        // are stored with.
        const bool conAlicuotas = compras.CantidadAlicuotasIVA() != QLatin1String("0");
        std::int64_t credito = 0;
        for (const Alicuota& a : lista) {
            if (conAlicuotas) renglonAlicuota(Importe(a.neto), a.codigo, Importe(a.iva));
            credito += a.iva;
        }
        // Without taxed rows the writer states one rate line for the types
        // that must have one (letter A); that line is the one at 0 %, named
        // as the voucher line names the voucher.
        if (!gravado && conAlicuotas) renglonAlicuota(kCero, CodigoAlicuotaIVA(0, 0), kCero);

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
        // "N": no rate line stands for the voucher, whether it has no taxed
        // rows or is of a type that carries none (an invoice C).
        compras.CodigoOperacion(gravado && conAlicuotas ? QStringLiteral(" ") : QStringLiteral("N"));
        compras.CreditoFiscalComputable(prorratear ? kCero : Importe(credito));
        compras.OtrosTributos(kCero);
        compras.CUITEmisor(QString());
        compras.DenominacionEmisor(QString());
        compras.IVAComision(kCero);
        compras.AgregarRenglon();
    }
}

}  // namespace qolta
