// The VAT book's queries, the grid fill and the running totals.
#include "books/frmlibroiva.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/mensajeerror.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QHash>
#include <QLabel>
#include <array>
#include <memory>
#include <vector>

namespace qolta {

namespace {

bool EsTipoDeCompras(std::int32_t tipo) { return tipo == 1 || tipo == 3 || tipo == 5 || tipo == 8; }

// What differs between the purchase and the sales book, and the tag the
// book's search errors are reported under.
struct Libro : TablasDeLibro {
    const char* etiqueta;
};
constexpr Libro kCompras{kTablasCompras, "frmLibroIVA_BuscarComprobantesDeCompra"};
constexpr Libro kVentas{kTablasVentas, "frmLibroIVA_BuscarComprobantesDeVentas"};

// Where each amount goes in one grid; the four net/VAT pairs by rate exist
// only in the per-rate grid (the single-column grid has one pair).
struct Columnas {
    int neto[4];
    int iva[4];
    int exento, percepcionIB, percepcionIVA, retencion, impuestoInterno, total;
};
constexpr Columnas kVisualizacion{{6, 6, 6, 6}, {11, 11, 11, 11}, 7, 8, 9, 10, 12, 13};
constexpr Columnas kDiscriminado{{6, 8, 10, 12}, {7, 9, 11, 13}, 14, 15, 15, 15, 16, 17};
constexpr int kColumnasMaximas = 18;

std::int32_t Entero(const com::Variant& valor) { return valor.IsNull() || valor.IsEmpty() ? 0 : valor.CLng(); }

// A date of the book's range as a Jet date literal's content, month first.
QString FechaJet(const QString& texto) {
    const auto fecha = com::DateTime::Parse(texto);
    if (!fecha) com::Raise(com::err::TypeMismatch);
    return fecha->Date().toString(QStringLiteral("MM/dd/yyyy"));
}

// The amounts of every voucher in one array, each voucher's chained from its
// last one: no allocation per voucher.
struct Importe {
    cifras::Fila fila;
    int anterior;  // the voucher's previous amount, -1 for none
};

QString Unidos(const QString& abreviatura, const QString& resto) {
    QString texto;
    texto.reserve(abreviatura.size() + 1 + resto.size());
    return texto.append(abreviatura).append(QLatin1Char('-')).append(resto);
}

}  // namespace

void frmLibroIva::LlenarGrillaConComprobantes(ado::Recordset& rsComprobantes, ado::Recordset& rsImportes) {
    ui::RelojArena reloj;
    // The caller's recordsets are released whatever happens.
    const auto cerrar = [](ado::Recordset* rs) {
        if (rs->State() == ado::adStateOpen) rs->Close();
    };
    const std::unique_ptr<ado::Recordset, decltype(cerrar)> cierreComprobantes(&rsComprobantes, cerrar);
    const std::unique_ptr<ado::Recordset, decltype(cerrar)> cierreImportes(&rsImportes, cerrar);

    // The counterpart listings bring no rate: they always use the
    // single-column grid.
    if (tipo_ >= 5 && tipo_ <= 8 && discriminar_) DiscriminarIVAenColumnas(false);
    grid::Grilla& grilla = GrillaActiva();
    const Columnas& columnas = discriminar_ ? kDiscriminado : kVisualizacion;
    const QString clave = QLatin1String(EsTipoDeCompras(tipo_) ? kCompras.idFactura : kVentas.idFactura);

    // A failed fill leaves no rows and no totals of an earlier book behind.
    grilla.SetDataRowCount(0);
    EscribirTotales(nullptr);

    // The rates the per-rate pairs take are the keys of their net columns.
    std::array<std::int32_t, 3> claves{};
    if (discriminar_)
        for (std::size_t par = 0; par < claves.size(); ++par)
            claves[par] = cifras::AlicuotaGuardada(grilla.Columns().At(columnas.neto[par]).Key().toDouble());

    // Fields are looked up once, not on every row: a lookup by name costs
    // more than reading the value.
    std::vector<Importe> importes;
    QHash<std::int64_t, int> ultimoImporte;  // by voucher id
    if (rsImportes.State() == ado::adStateOpen && rsImportes.RecordCount() > 0) {
        importes.reserve(std::size_t(rsImportes.RecordCount()));
        ultimoImporte.reserve(rsImportes.RecordCount());
        rsImportes.MoveFirst();
        ado::Field& idImporte = rsImportes(clave);
        ado::Field& monto = rsImportes(0);
        ado::Field& iva = rsImportes(1);
        ado::Field& tipo = rsImportes(2);
        ado::Field* alicuota = discriminar_ ? &rsImportes(4) : nullptr;
        // A book has few rates: the last one read is kept.
        com::Variant ultimaAlicuota;
        std::int32_t ultimaGuardada = cifras::kSinAlicuota;
        const auto alicuotaDe = [&](com::Variant tasa) {
            if (!(tasa == ultimaAlicuota)) {
                ultimaGuardada = tasa.IsNull() || tasa.IsEmpty() ? cifras::kSinAlicuota : cifras::AlicuotaGuardada(tasa.CDbl());
                ultimaAlicuota = std::move(tasa);
            }
            return ultimaGuardada;
        };
        for (; !rsImportes.Eof(); rsImportes.MoveNext()) {
            const std::int64_t id = Entero(idImporte.Value());
            Importe importe{{EnCentavos(monto.Value()), EnCentavos(iva.Value()), 0, cifras::TipoGuardado(tipo.Value().ToText()),
                             alicuota ? alicuotaDe(alicuota->Value()) : cifras::kSinAlicuota},
                            -1};
            auto ultimo = ultimoImporte.find(id);
            if (ultimo == ultimoImporte.end()) ultimo = ultimoImporte.emplace(id, -1);
            importe.anterior = *ultimo;
            *ultimo = int(importes.size());
            importes.push_back(importe);
        }
    }

    cifras::Cifras totales;
    std::vector<cifras::Fila> filasDelComprobante;
    const int filas = int(rsComprobantes.RecordCount());
    // The voucher's fields, in the order the row reads them.
    enum { kId, kFecha, kTipo, kNumero, kRazonSocial, kPosicion, kCuit, kInterno, kPercepcion, kClave, kCampos };
    std::array<ado::Field*, kCampos> campo{};
    if (filas > 0) {
        rsComprobantes.MoveFirst();
        const QString nombres[kCampos] = {QString(), QStringLiteral("fecha"), QStringLiteral("IdComprobante"),
                                          QStringLiteral("nroComprobante"), QStringLiteral("razonsocial"),
                                          QStringLiteral("posicioniva"), QStringLiteral("cuit"),
                                          QStringLiteral("impuestointerno"), QStringLiteral("IVAPercepcion"), clave};
        campo[kId] = &rsComprobantes(0);
        for (int c = kFecha; c < kCampos; ++c) campo[std::size_t(c)] = &rsComprobantes(nombres[c]);
    }
    const auto valor = [&](int c) { return campo[std::size_t(c)]->Value(); };
    // The rows are written straight into the grid, one voucher each.
    const auto llenarFila = [&](int, grid::Grilla::RowValues& celdas) {
        if (rsComprobantes.Eof()) return;
        auto celda = [&](int col, com::Variant v) { celdas.Set(col - 1, std::move(v)); };
        celda(1, valor(kId));
        celda(2, valor(kFecha));
        celda(3, Unidos(AbreviaturaComprobante(Entero(valor(kTipo))), valor(kNumero).ToText()));
        celda(4, valor(kRazonSocial));
        celda(5, Unidos(AbreviaturaPosicionIVA(Entero(valor(kPosicion))), valor(kCuit).ToText()));

        // The voucher's amount rows, then its figures.
        filasDelComprobante.clear();
        const auto encontrado = ultimoImporte.constFind(Entero(valor(kClave)));
        for (int k = encontrado == ultimoImporte.constEnd() ? -1 : *encontrado; k >= 0; k = importes[std::size_t(k)].anterior)
            filasDelComprobante.push_back(importes[std::size_t(k)].fila);
        const cifras::Cifras c =
            cifras::Calcular(filasDelComprobante, {EnCentavos(valor(kInterno)), EnCentavos(valor(kPercepcion))});
        totales += c;

        // A cell that no amount reached stays empty; the header's two are
        // always written.
        const auto importe = [&](int col, std::int64_t centavos) { celda(col, com::DeCentavos(centavos)); };
        const auto siHay = [&](cifras::Tipo tipo, int col, std::int64_t centavos) {
            if (c.Tiene(tipo)) importe(col, centavos);
        };
        if (discriminar_) {
            const std::array<cifras::Par, 4> pares = cifras::ParesPorAlicuota(filasDelComprobante, claves);
            for (std::size_t k = 0; k < pares.size(); ++k) {
                if (!pares[k].hay) continue;
                importe(columnas.neto[k], pares[k].neto);
                importe(columnas.iva[k], pares[k].iva);
            }
            siHay(cifras::Tipo::Exento, columnas.exento, c.exento);
            importe(columnas.percepcionIVA, c.PercepcionesYRetenciones());
        } else {
            siHay(cifras::Tipo::NetoGravado, columnas.neto[0], c.netoGravado);
            siHay(cifras::Tipo::NetoGravado, columnas.iva[0], c.ivaInscripto);
            siHay(cifras::Tipo::Exento, columnas.exento, c.exento);
            siHay(cifras::Tipo::PercepcionIB, columnas.percepcionIB, c.percepcionesIB);
            importe(columnas.percepcionIVA, c.PercepcionIVA());
            siHay(cifras::Tipo::Retencion, columnas.retencion, c.retenciones);
        }
        importe(columnas.impuestoInterno, c.impuestoInterno);
        importe(columnas.total, c.Total(cifras::kTotalDelLibro));
        rsComprobantes.MoveNext();
    };
    if (filas > 0) grilla.SetRows(filas, llenarFila);
    EscribirTotales(&totales);
}

void frmLibroIva::EscribirTotales(const cifras::Cifras* totales) {
    totales_ = totales ? *totales : cifras::Cifras{};
    struct Etiqueta {
        int indice;
        const char* texto;
        std::int64_t (*total)(const cifras::Cifras&);
    };
    using C = const cifras::Cifras&;
    static const Etiqueta etiquetas[] = {
        {3, "Neto Gravado:", [](C t) { return t.netoGravado; }},
        {2, "Exento:", [](C t) { return t.exento; }},
        {4, "IVA Inscripto:", [](C t) { return t.ivaInscripto; }},
        {9, "Percepción IVA:", [](C t) { return t.PercepcionIVA(); }},
        {6, "Percepción IB:", [](C t) { return t.percepcionesIB; }},
        {7, "Retención:", [](C t) { return t.retenciones; }},
        {8, "Imp. Interno:", [](C t) { return t.impuestoInterno; }},
        {5, "Total:", [](C t) { return t.Total(cifras::kTotalDelLibro); }},
    };
    // Before a book is shown the labels carry their captions alone.
    for (const Etiqueta& e : etiquetas) {
        QString texto = QString::fromUtf8(e.texto);
        if (totales) texto += loc::FormatCurrency(com::DeCentavos(e.total(*totales)));
        else if (e.indice == 6) texto = QStringLiteral("Percepción I.B.:");
        lblVisualizacion[e.indice]->setText(texto);
    }
}

void frmLibroIva::BuscarComprobantesDeCompra() { BuscarComprobantes(true); }
void frmLibroIva::BuscarComprobantesDeVentas() { BuscarComprobantes(false); }

void frmLibroIva::BuscarComprobantes(bool compra) {
    const Libro& libro = compra ? kCompras : kVentas;
    try {
        ui::RelojArena reloj;
        const QString facturas = QLatin1String(libro.facturas);
        const QString importes = QLatin1String(libro.importes);
        const QString clave = QLatin1String(libro.idFactura);
        // The drafts keep to their dates; the period text is a quoted value.
        QString rango;
        if (tipo_ == (compra ? 1 : 2))
            rango = QStringLiteral(" AND fecha BETWEEN #%1# AND #%2# ").arg(FechaJet(fechaInicial_), FechaJet(fechaFinal_));

        ado::Recordset rsComprobantes;
        rsComprobantes.SetCursorLocation(ado::adUseClient);
        rsComprobantes.Open(QStringLiteral("SELECT %1.*,razonsocial,cuit,posicionIVA FROM %2 INNER JOIN %1 ON %2.%3 = %1.%3 "
                                           "WHERE periodo like %4%5 ORDER BY %6")
                                .arg(facturas, QLatin1String(libro.contrapartes), QLatin1String(libro.idContraparte),
                                     TextoSQL(PeriodoInforme()), rango, QLatin1String(libro.orden)),
                            adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
        rsComprobantes.SetActiveConnection(nullptr);

        ado::Recordset rsImportes;
        if (rsComprobantes.RecordCount() == 0) {
            ui::MsgBox(QStringLiteral("La empresa en el período ingresado no tiene comprobantes cargados"), ui::vbInformation,
                       QStringLiteral("Comprobantes inexistente"));
        } else {
            // Amount rows whose account is gone drop out; the rate is the one
            // the account carries now.
            rsImportes.SetCursorLocation(ado::adUseClient);
            rsImportes.Open(QStringLiteral("SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,%2.%3,alicuota "
                                           "FROM ((%2 INNER JOIN %1 ON %2.%3=%1.%3) "
                                           "INNER JOIN cuentasimputacion ON %2.idImputacion=cuentasImputacion.idCuenta) "
                                           "LEFT JOIN tasas ON cuentasImputacion.idtasa = Tasas.idtasa "
                                           " WHERE periodo like %4%5 GROUP BY %2.%3,tipoImporte,alicuota")
                                .arg(facturas, importes, clave, TextoSQL(PeriodoInforme()), rango),
                            adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
            rsImportes.SetActiveConnection(nullptr);
        }
        LlenarGrillaConComprobantes(rsComprobantes, rsImportes);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QLatin1String(libro.etiqueta));
    }
}

}  // namespace qolta
