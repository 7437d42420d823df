// The VAT book's queries, the grid fill and the running totals.
#include "books/frmlibroiva.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/consultasql.h"
#include "shell/mensajeerror.h"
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

// What differs between the purchase and the sales book.
struct Libro {
    const char* facturas;
    const char* importes;
    const char* contrapartes;
    const char* idContraparte;
    const char* clave;
    const char* orden;
    const char* etiqueta;
};
constexpr Libro kCompras{"FacturasCompras", "ImportesCompras", "Proveedores", "IdProveedor", "idFacturaCompra", "fecha",
                         "frmLibroIVA_BuscarComprobantesDeCompra"};
constexpr Libro kVentas{"FacturasVentas", "importesVentas", "Clientes", "IdCliente", "idFacturaVenta",
                        "fecha,NroComprobante", "frmLibroIVA_BuscarComprobantesDeVentas"};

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

// The amount types the book shows; the text is read once per amount row.
enum class TipoImporte : std::uint8_t { NetoGravado, Exento, Retencion, PercepcionIVA, PercepcionIB, Otro };

TipoImporte TipoDe(const com::Variant& valor) {
    const QString tipo = valor.ToText();
    if (tipo == QLatin1String("NG")) return TipoImporte::NetoGravado;
    if (tipo == QLatin1String("EX")) return TipoImporte::Exento;
    if (tipo == QLatin1String("RET")) return TipoImporte::Retencion;
    if (tipo == QLatin1String("PIV")) return TipoImporte::PercepcionIVA;
    if (tipo == QLatin1String("PER")) return TipoImporte::PercepcionIB;
    return TipoImporte::Otro;
}

// The amounts of every voucher in one array, each voucher's chained from its
// last one: no allocation per voucher.
struct Importe {
    std::int64_t monto;
    std::int64_t iva;
    TipoImporte tipo;
    int par;       // net/VAT pair by rate: 0 "21", 1 "10.5", 2 "27", 3 any other
    int anterior;  // the voucher's previous amount, -1 for none
};

QString Unidos(const QString& abreviatura, const QString& resto) {
    QString texto;
    texto.reserve(abreviatura.size() + 1 + resto.size());
    return texto.append(abreviatura).append(QLatin1Char('-')).append(resto);
}

// The pair whose key (the rate it takes) equals the account's rate; the
// last pair for any other rate or none.
int ParDeAlicuota(const com::Variant& alicuota, const double (&claves)[3]) {
    if (alicuota.IsNull() || alicuota.IsEmpty()) return 3;
    const double tasa = com::Redondear(alicuota.CDbl(), 4);
    for (int par = 0; par < 3; ++par)
        if (tasa == claves[par]) return par;
    return 3;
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
    const QString clave = QLatin1String(EsTipoDeCompras(tipo_) ? kCompras.clave : kVentas.clave);

    // A failed fill leaves no rows and no totals of an earlier book behind.
    grilla.SetDataRowCount(0);
    EscribirTotales(nullptr);

    double claves[3] = {};
    if (discriminar_)
        for (int par = 0; par < 3; ++par) claves[par] = grilla.Columns().At(columnas.neto[par]).Key().toDouble();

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
        // A book has few rates: the pair of the last one is kept.
        com::Variant ultimaAlicuota;
        int ultimoPar = ParDeAlicuota(ultimaAlicuota, claves);
        const auto par = [&](com::Variant tasa) {
            if (!(tasa == ultimaAlicuota)) {
                ultimoPar = ParDeAlicuota(tasa, claves);
                ultimaAlicuota = std::move(tasa);
            }
            return ultimoPar;
        };
        for (; !rsImportes.Eof(); rsImportes.MoveNext()) {
            const std::int64_t id = Entero(idImporte.Value());
            Importe importe{EnCentavos(monto.Value()), EnCentavos(iva.Value()), TipoDe(tipo.Value()),
                            alicuota ? par(alicuota->Value()) : 0, -1};
            if (importe.tipo == TipoImporte::Otro) continue;  // an amount type the book does not show
            auto ultimo = ultimoImporte.find(id);
            if (ultimo == ultimoImporte.end()) ultimo = ultimoImporte.emplace(id, -1);
            importe.anterior = *ultimo;
            *ultimo = int(importes.size());
            importes.push_back(importe);
        }
    }

    Totales totales;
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

        // Amount cells in cents; a cell that no amount reached stays empty.
        std::array<std::int64_t, kColumnasMaximas> suma{};
        std::array<bool, kColumnasMaximas> escrita{};
        const auto sumar = [&](int col, std::int64_t centavos) {
            suma[std::size_t(col)] += centavos;
            escrita[std::size_t(col)] = true;
        };
        const std::int64_t impuestoInterno = EnCentavos(valor(kInterno));
        const std::int64_t percepcionIVA = EnCentavos(valor(kPercepcion));
        sumar(columnas.impuestoInterno, impuestoInterno);
        sumar(columnas.percepcionIVA, percepcionIVA);
        totales.impuestosInternos += impuestoInterno;
        totales.percepcionesIVA += percepcionIVA;
        std::int64_t totalComprobante = impuestoInterno + percepcionIVA;

        // Sums in cents do not depend on the order the amounts come in.
        const auto encontrado = ultimoImporte.constFind(Entero(valor(kClave)));
        for (int k = encontrado == ultimoImporte.constEnd() ? -1 : *encontrado; k >= 0;
             k = importes[std::size_t(k)].anterior) {
            const Importe& i = importes[std::size_t(k)];
            std::int64_t* total = nullptr;
            int col = 0;
            switch (i.tipo) {
                case TipoImporte::NetoGravado:
                    sumar(columnas.neto[i.par], i.monto);
                    sumar(columnas.iva[i.par], i.iva);
                    totales.netoGravado += i.monto;
                    totales.ivaInscripto += i.iva;
                    totalComprobante += i.monto + i.iva;
                    continue;
                case TipoImporte::Exento:
                    total = &totales.exento;
                    col = columnas.exento;
                    break;
                case TipoImporte::Retencion:
                    total = &totales.retenciones;
                    col = columnas.retencion;
                    break;
                case TipoImporte::PercepcionIVA:
                    total = &totales.percepcionesIVA;
                    col = columnas.percepcionIVA;
                    break;
                case TipoImporte::PercepcionIB:
                    total = &totales.percepcionesIB;
                    col = columnas.percepcionIB;
                    break;
                case TipoImporte::Otro: continue;
            }
            sumar(col, i.monto);
            *total += i.monto;
            totalComprobante += i.monto;
        }
        sumar(columnas.total, totalComprobante);
        for (int col = 1; col < kColumnasMaximas; ++col)
            if (escrita[std::size_t(col)]) celda(col, com::DeCentavos(suma[std::size_t(col)]));
        rsComprobantes.MoveNext();
    };
    if (filas > 0) grilla.SetRows(filas, llenarFila);
    EscribirTotales(&totales);
}

void frmLibroIva::EscribirTotales(const Totales* totales) {
    totales_ = totales ? *totales : Totales{};
    struct Etiqueta {
        int indice;
        const char* texto;
        std::int64_t Totales::*total;
    };
    static const Etiqueta etiquetas[] = {
        {3, "Neto Gravado:", &Totales::netoGravado},     {2, "Exento:", &Totales::exento},
        {4, "IVA Inscripto:", &Totales::ivaInscripto},   {9, "Percepción IVA:", &Totales::percepcionesIVA},
        {6, "Percepción IB:", &Totales::percepcionesIB}, {7, "Retención:", &Totales::retenciones},
        {8, "Imp. Interno:", &Totales::impuestosInternos},
    };
    // Before a book is shown the labels carry their captions alone.
    for (const Etiqueta& e : etiquetas) {
        QString texto = QString::fromUtf8(e.texto);
        if (totales) texto += loc::FormatCurrency(com::DeCentavos(totales->*e.total));
        else if (e.indice == 6) texto = QStringLiteral("Percepción I.B.:");
        lblVisualizacion[e.indice]->setText(texto);
    }
    lblVisualizacion[5]->setText(QStringLiteral("Total:") +
                                 (totales ? loc::FormatCurrency(com::DeCentavos(totales->Total())) : QString()));
}

void frmLibroIva::BuscarComprobantesDeCompra() { BuscarComprobantes(true); }
void frmLibroIva::BuscarComprobantesDeVentas() { BuscarComprobantes(false); }

void frmLibroIva::BuscarComprobantes(bool compra) {
    const Libro& libro = compra ? kCompras : kVentas;
    try {
        ui::RelojArena reloj;
        const QString facturas = QLatin1String(libro.facturas);
        const QString importes = QLatin1String(libro.importes);
        const QString clave = QLatin1String(libro.clave);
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
