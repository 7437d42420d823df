// The VAT book's queries, the grid fill and the running totals.
#include "books/frmlibroiva.h"

#include "ado/lector.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/consultasql.h"
#include "shell/corridas.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QLabel>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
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

QString Unidos(const QString& abreviatura, const QString& resto) {
    QString texto;
    texto.reserve(abreviatura.size() + 1 + resto.size());
    return texto.append(abreviatura).append(QLatin1Char('-')).append(resto);
}

}  // namespace

// The vouchers one after another, and each one's amounts by its key.
class frmLibroIva::Lectura {
public:
    // The amount types the book shows.
    enum class TipoImporte : std::uint8_t { NetoGravado, Exento, Retencion, PercepcionIVA, PercepcionIB, Otro };
    // One amount row as the book places it.
    struct Importe {
        std::int64_t monto;
        std::int64_t iva;
        TipoImporte tipo;
        int par;  // net/VAT pair by rate: 0 "21", 1 "10.5", 2 "27", 3 any other
    };
    // The voucher fields the fill reads, in the order it reads them; kId is
    // the first field, kClave the kind's key field.
    enum Campo { kId, kFecha, kTipo, kNumero, kRazonSocial, kPosicion, kCuit, kInterno, kPercepcion, kClave, kCampos };

    virtual ~Lectura() = default;
    // Reads the amounts, the rate's pair by the keys of the per-rate grid
    // (nothing is read of the rate without them), and gives the number of
    // vouchers.
    virtual int Preparar(const double (*claves)[3]) = 0;
    // A field of the current voucher; Siguiente moves to the next one, Fin
    // says there is none.
    virtual com::Variant Valor(Campo campo) = 0;
    virtual void Siguiente() = 0;
    virtual bool Fin() = 0;

    // The amounts of the voucher with that key, in the order they were read.
    std::span<const Importe> ImportesDe(std::int64_t clave) const { return importes_.De(clave); }

protected:
    // Reads every amount of `fuente`: field 0 the amount, 1 the VAT, 2 the
    // type, `clave` the voucher key, `alicuota` the account's rate (-1: none
    // read). Fuente gives Eof(), MoveNext() and Value(field).
    template <class Fuente>
    void LeerImportes(Fuente& fuente, int clave, int alicuota, const double (*claves)[3]) {
        // A book has few rates: the pair of the last one is kept.
        com::Variant ultimaAlicuota;
        int ultimoPar = claves ? ParDeAlicuota(ultimaAlicuota, *claves) : 0;
        const auto par = [&](com::Variant tasa) {
            if (!(tasa == ultimaAlicuota)) {
                ultimoPar = ParDeAlicuota(tasa, *claves);
                ultimaAlicuota = std::move(tasa);
            }
            return ultimoPar;
        };
        for (; !fuente.Eof(); fuente.MoveNext()) {
            const std::int64_t id = Entero(fuente.Value(clave));
            const Importe importe{EnCentavos(fuente.Value(0)), EnCentavos(fuente.Value(1)), TipoDe(fuente, 2),
                                  claves && alicuota >= 0 ? par(fuente.Value(alicuota)) : 0};
            if (importe.tipo == TipoImporte::Otro) continue;  // an amount type the book does not show
            importes_.Agregar(id) = importe;
        }
        // A caller's amounts of one voucher may come apart.
        importes_.Cerrar();
    }

private:
    template <class Fuente>
    static TipoImporte TipoDe(Fuente& fuente, int campo) {
        const QString tipo = fuente.Text(campo);
        if (tipo == QLatin1String("NG")) return TipoImporte::NetoGravado;
        if (tipo == QLatin1String("EX")) return TipoImporte::Exento;
        if (tipo == QLatin1String("RET")) return TipoImporte::Retencion;
        if (tipo == QLatin1String("PIV")) return TipoImporte::PercepcionIVA;
        if (tipo == QLatin1String("PER")) return TipoImporte::PercepcionIB;
        return TipoImporte::Otro;
    }

    // The pair whose key (the rate it takes) equals the account's rate; the
    // last pair for any other rate or none.
    static int ParDeAlicuota(const com::Variant& alicuota, const double (&claves)[3]) {
        if (alicuota.IsNull() || alicuota.IsEmpty()) return 3;
        const double tasa = com::Redondear(alicuota.CDbl(), 4);
        for (int par = 0; par < 3; ++par)
            if (tasa == claves[par]) return par;
        return 3;
    }

    CorridasPorClave<Importe> importes_;
};

namespace {

// The caller's two recordsets.
class LecturaDeRecordsets : public frmLibroIva::Lectura {
public:
    LecturaDeRecordsets(ado::Recordset& comprobantes, ado::Recordset& importes, const QString& clave)
        : comprobantes_(comprobantes), importes_(importes), clave_(clave) {}

    int Preparar(const double (*claves)[3]) override {
        if (importes_.State() == ado::adStateOpen && importes_.RecordCount() > 0) {
            importes_.MoveFirst();
            // Fields are looked up once, not on every row: a lookup by name
            // costs more than reading the value.
            Campos campos{importes_, {&importes_(0), &importes_(1), &importes_(2), &importes_(clave_),
                                      claves ? &importes_(4) : nullptr}};
            LeerImportes(campos, 3, claves ? 4 : -1, claves);
        }
        const int filas = int(comprobantes_.RecordCount());
        if (filas > 0) {
            comprobantes_.MoveFirst();
            const QString nombres[kCampos] = {QString(), QStringLiteral("fecha"), QStringLiteral("IdComprobante"),
                                              QStringLiteral("nroComprobante"), QStringLiteral("razonsocial"),
                                              QStringLiteral("posicioniva"), QStringLiteral("cuit"),
                                              QStringLiteral("impuestointerno"), QStringLiteral("IVAPercepcion"), clave_};
            campo_[kId] = &comprobantes_(0);
            for (int c = kFecha; c < kCampos; ++c) campo_[std::size_t(c)] = &comprobantes_(nombres[c]);
        }
        return filas;
    }
    com::Variant Valor(Campo campo) override { return campo_[std::size_t(campo)]->Value(); }
    void Siguiente() override { comprobantes_.MoveNext(); }
    bool Fin() override { return comprobantes_.Eof(); }

private:
    // A recordset's fields read by position in the reading order.
    struct Campos {
        ado::Recordset& rs;
        ado::Field* campos[5];
        bool Eof() const { return rs.Eof(); }
        void MoveNext() { rs.MoveNext(); }
        com::Variant Value(int campo) const { return campos[campo]->Value(); }
        QString Text(int campo) const { return campos[campo]->Value().ToText(); }
    };

    ado::Recordset& comprobantes_;
    ado::Recordset& importes_;
    QString clave_;
    std::array<ado::Field*, kCampos> campo_{};
};

// The book's own statements, read forward: the amounts of the period,
// grouped by voucher key, before the fill; the vouchers one at a time
// straight into the grid rows. Neither is held as a recordset.
class LecturaDeConsultas : public frmLibroIva::Lectura {
public:
    // comprobantes: the vouchers in book order, the key first; cuenta: how
    // many they are; sumas: the amounts, by voucher key.
    LecturaDeConsultas(ado::Connection& cn, const QString& comprobantes, QString cuenta, QString sumas)
        : cn_(cn), comprobantes_(cn, comprobantes), cuenta_(std::move(cuenta)), sumas_(std::move(sumas)) {}

    // The period has no voucher.
    bool Vacia() const { return comprobantes_.Eof() && !preparada_; }

    int Preparar(const double (*claves)[3]) override {
        preparada_ = true;
        if (comprobantes_.Eof()) return 0;
        // Counted and summed while the vouchers are being read: the engine
        // keeps to one state of the file until that read ends, so all three
        // see the same vouchers.
        const ado::Lector cuenta(cn_, cuenta_);
        const int filas = cuenta.Value(0).CLng();
        ado::Lector sumas(cn_, sumas_);
        LeerImportes(sumas, 3, claves ? 4 : -1, claves);
        const char* nombres[kCampos] = {nullptr,        "fecha", "IdComprobante",   "nroComprobante", "razonsocial",
                                        "posicioniva", "cuit",  "impuestointerno", "IVAPercepcion",  nullptr};
        for (int c = kFecha; c < kClave; ++c) campo_[std::size_t(c)] = comprobantes_.Index(QLatin1String(nombres[c]));
        return filas;
    }
    com::Variant Valor(Campo campo) override { return comprobantes_.Value(campo_[std::size_t(campo)]); }
    void Siguiente() override { comprobantes_.MoveNext(); }
    bool Fin() override { return comprobantes_.Eof(); }

private:
    ado::Connection& cn_;
    ado::Lector comprobantes_;
    QString cuenta_, sumas_;
    bool preparada_ = false;
    std::array<int, kCampos> campo_{};  // the key, field 0, is also kClave
};

}  // namespace

void frmLibroIva::LlenarGrillaConComprobantes(ado::Recordset& rsComprobantes, ado::Recordset& rsImportes) {
    // The caller's recordsets are released whatever happens.
    const auto cerrar = [](ado::Recordset* rs) {
        if (rs->State() == ado::adStateOpen) rs->Close();
    };
    const std::unique_ptr<ado::Recordset, decltype(cerrar)> cierreComprobantes(&rsComprobantes, cerrar);
    const std::unique_ptr<ado::Recordset, decltype(cerrar)> cierreImportes(&rsImportes, cerrar);
    LecturaDeRecordsets lectura(rsComprobantes, rsImportes, QLatin1String(EsTipoDeCompras(tipo_) ? kCompras.clave : kVentas.clave));
    Llenar(lectura);
}

void frmLibroIva::Llenar(Lectura& lectura) {
    using Importe = Lectura::Importe;
    using TipoImporte = Lectura::TipoImporte;
    ui::RelojArena reloj;
    // The counterpart listings bring no rate: they always use the
    // single-column grid.
    if (tipo_ >= 5 && tipo_ <= 8 && discriminar_) DiscriminarIVAenColumnas(false);
    grid::Grilla& grilla = GrillaActiva();
    const Columnas& columnas = discriminar_ ? kDiscriminado : kVisualizacion;

    // A failed fill leaves no rows and no totals of an earlier book behind.
    grilla.SetDataRowCount(0);
    EscribirTotales(nullptr);
    // Nor does the per-rate grid hidden behind a single-column book: a large
    // book would be held twice.
    if (&grilla == grdVisualizacion) grdDiscriminado->SetDataRowCount(0);

    double claves[3] = {};
    if (discriminar_)
        for (int par = 0; par < 3; ++par) claves[par] = grilla.Columns().At(columnas.neto[par]).Key().toDouble();

    const int filas = lectura.Preparar(discriminar_ ? &claves : nullptr);
    Totales totales;
    using enum Lectura::Campo;
    const auto valor = [&](Lectura::Campo c) { return lectura.Valor(c); };
    // Rows of one counterpart share its "Pos.IVA - CUIT" text.
    std::int32_t ultimaPosicion = 0;
    QString ultimoCuit, ultimaPosicionYCuit;
    const auto posicionYCuit = [&](std::int32_t posicion, const QString& cuit) {
        if (ultimaPosicionYCuit.isNull() || posicion != ultimaPosicion || cuit != ultimoCuit) {
            ultimaPosicionYCuit = Unidos(AbreviaturaPosicionIVA(posicion), cuit);
            ultimaPosicion = posicion;
            ultimoCuit = cuit;
        }
        return ultimaPosicionYCuit;
    };
    // The rows are written straight into the grid, one voucher each.
    const auto llenarFila = [&](int, grid::Grilla::RowValues& celdas) {
        if (lectura.Fin()) return;
        auto celda = [&](int col, com::Variant v) { celdas.Set(col - 1, std::move(v)); };
        celda(1, valor(kId));
        celda(2, valor(kFecha));
        celda(3, Unidos(AbreviaturaComprobante(Entero(valor(kTipo))), valor(kNumero).ToText()));
        celda(4, valor(kRazonSocial));
        celda(5, posicionYCuit(Entero(valor(kPosicion)), valor(kCuit).ToText()));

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
        for (const Importe& i : lectura.ImportesDe(Entero(valor(kClave)))) {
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
        lectura.Siguiente();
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

        // The fields the fill reads, first the key.
        const QString desde = QStringLiteral("FROM %2 INNER JOIN %1 ON %2.%3 = %1.%3 WHERE periodo like %4%5")
                                  .arg(facturas, QLatin1String(libro.contrapartes), QLatin1String(libro.idContraparte),
                                       TextoSQL(PeriodoInforme()), rango);
        // Amount rows whose account is gone drop out; the rate is the one the
        // account carries now.
        const QString sumas = QStringLiteral("SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,%2.%3,alicuota "
                                             "FROM ((%2 INNER JOIN %1 ON %2.%3=%1.%3) "
                                             "INNER JOIN cuentasimputacion ON %2.idImputacion=cuentasImputacion.idCuenta) "
                                             "LEFT JOIN tasas ON cuentasImputacion.idtasa = Tasas.idtasa "
                                             " WHERE periodo like %4%5 GROUP BY %2.%3,tipoImporte,alicuota")
                                  .arg(facturas, importes, clave, TextoSQL(PeriodoInforme()), rango);
        LecturaDeConsultas lectura(adocntEmpresaActual(),
                                   QStringLiteral("SELECT %1.%2,fecha,IdComprobante,NroComprobante,razonsocial,posicionIVA,cuit,"
                                                  "ImpuestoInterno,IvaPercepcion ")
                                           .arg(facturas, clave) +
                                       desde + QStringLiteral(" ORDER BY ") + QLatin1String(libro.orden),
                                   QStringLiteral("SELECT count(*) ") + desde, sumas);
        if (lectura.Vacia())
            ui::MsgBox(QStringLiteral("La empresa en el período ingresado no tiene comprobantes cargados"), ui::vbInformation,
                       QStringLiteral("Comprobantes inexistente"));
        Llenar(lectura);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QLatin1String(libro.etiqueta));
    }
}

}  // namespace qolta
