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
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/corridas.h"
#include "shell/empresadeventana.h"
#include "shell/mensajeerror.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QLabel>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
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
    // The rates of the per-rate grid's pairs, as the rows keep them.
    using Claves = std::array<std::int32_t, 3>;
    // The voucher fields the fill reads, in the order it reads them; kId is
    // the first field, kClave the kind's key field.
    enum Campo { kId, kFecha, kTipo, kNumero, kRazonSocial, kPosicion, kCuit, kInterno, kPercepcion, kClave, kCampos };

    virtual ~Lectura() = default;
    // Reads the amounts, with the account's rate for the per-rate grid
    // (nothing is read of the rate without it), and gives how many vouchers
    // to make room for: their number when it is known beforehand.
    virtual int Preparar(bool conAlicuota) = 0;
    // A field of the current voucher; Siguiente moves to the next one, Fin
    // says there is none.
    virtual com::Variant Valor(Campo campo) = 0;
    virtual void Siguiente() = 0;
    virtual bool Fin() = 0;

    // The amounts of the voucher with that key, in the order they were read;
    // good until the next call.
    std::span<const cifras::Fila> ImportesDe(std::int64_t clave) {
        delComprobante_.clear();
        for (const Importe& i : importes_.De(clave))
            delComprobante_.push_back(cifras::Fila{i.importe, i.ivaInscripto, 0, i.tipo, i.alicuota});
        return delComprobante_;
    }
    // How many vouchers have amounts.
    int ConImportes() const { return int(importes_.Claves()); }

protected:
    // Reads every amount of `fuente`: field 0 the amount, 1 the VAT, 2 the
    // type, `clave` the voucher key, `alicuota` the account's rate (-1: none
    // read). Fuente gives Eof(), MoveNext(), Value(field) and Text(field).
    template <class Fuente>
    void LeerImportes(Fuente& fuente, int clave, int alicuota) {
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
        for (; !fuente.Eof(); fuente.MoveNext()) {
            const cifras::Tipo tipo = cifras::TipoGuardado(fuente.Text(2));
            if (tipo == cifras::Tipo::Otro) continue;  // an amount type the book does not show
            importes_.Agregar(Entero(fuente.Value(clave))) =
                Importe{EnCentavos(fuente.Value(0)), EnCentavos(fuente.Value(1)),
                        alicuota >= 0 ? alicuotaDe(fuente.Value(alicuota)) : cifras::kSinAlicuota, tipo};
        }
        // A caller's amounts of one voucher may come apart.
        importes_.Cerrar();
    }

private:
    // An amount row as the book holds it until its voucher's line is made:
    // what the book reads of it, in 24 bytes (a large book holds millions).
    struct Importe {
        std::int64_t importe;
        std::int64_t ivaInscripto;
        std::int32_t alicuota;
        cifras::Tipo tipo;
    };
    CorridasPorClave<Importe> importes_;
    std::vector<cifras::Fila> delComprobante_;
};

namespace {

// The caller's two recordsets.
class LecturaDeRecordsets : public frmLibroIva::Lectura {
public:
    LecturaDeRecordsets(ado::Recordset& comprobantes, ado::Recordset& importes, const QString& clave)
        : comprobantes_(comprobantes), importes_(importes), clave_(clave) {}

    int Preparar(bool conAlicuota) override {
        if (importes_.State() == ado::adStateOpen && importes_.RecordCount() > 0) {
            importes_.MoveFirst();
            // Fields are looked up once, not on every row: a lookup by name
            // costs more than reading the value.
            Campos campos{importes_, {&importes_(0), &importes_(1), &importes_(2), &importes_(clave_),
                                      conAlicuota ? &importes_(4) : nullptr}};
            LeerImportes(campos, 3, conAlicuota ? 4 : -1);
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
// straight into the grid rows. Neither is held as a recordset, and the
// vouchers are not counted beforehand: the grid takes them as they come.
class LecturaDeConsultas : public frmLibroIva::Lectura {
public:
    // comprobantes: the vouchers in book order, the key first; sumas: the
    // amounts, by voucher key.
    LecturaDeConsultas(ado::Connection& cn, const QString& comprobantes, QString sumas)
        : cn_(cn), orden_(cn, ado::OrdenEnArchivos::Corridas::Chicas), comprobantes_(cn, comprobantes), sumas_(std::move(sumas)) {}

    // The period has no voucher.
    bool Vacia() const { return comprobantes_.Eof() && !preparada_; }

    int Preparar(bool conAlicuota) override {
        preparada_ = true;
        if (comprobantes_.Eof()) return 0;
        // Summed while the vouchers are being read: the engine keeps to one
        // state of the file until that read ends, so both see the same
        // vouchers.
        ado::Lector sumas(cn_, sumas_);
        LeerImportes(sumas, 3, conAlicuota ? 4 : -1);
        const char* nombres[kCampos] = {nullptr,        "fecha", "IdComprobante",   "nroComprobante", "razonsocial",
                                        "posicioniva", "cuit",  "impuestointerno", "IVAPercepcion",  nullptr};
        for (int c = kFecha; c < kClave; ++c) campo_[std::size_t(c)] = comprobantes_.Index(QLatin1String(nombres[c]));
        // Nearly every voucher has amounts.
        return ConImportes();
    }
    com::Variant Valor(Campo campo) override { return comprobantes_.Value(campo_[std::size_t(campo)]); }
    void Siguiente() override { comprobantes_.MoveNext(); }
    bool Fin() override { return comprobantes_.Eof(); }

private:
    ado::Connection& cn_;
    // A large book's two sorts go to files, in runs of the page cache's
    // usual size: the vouchers' sort is held for as long as the grid fills,
    // beside the amounts and the grid's rows, and an enlarged cache would
    // cost a book of some thousand vouchers more than its rows.
    ado::OrdenEnArchivos orden_;
    ado::Lector comprobantes_;
    QString sumas_;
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
    LecturaDeRecordsets lectura(rsComprobantes, rsImportes, QLatin1String(EsTipoDeCompras(tipo_) ? kCompras.idFactura : kVentas.idFactura));
    Llenar(lectura);
}

void frmLibroIva::Llenar(Lectura& lectura) {
    ui::RelojArena reloj;
    // Also after a failed fill: no column stays hidden for the book before.
    const auto ocultar = qScopeGuard([this] { OcultarColumnasDelLibroMostrado(); });
    // The counterpart listings bring no rate: they always use the
    // single-column grid.
    if (tipo_ >= 5 && tipo_ <= 8 && discriminar_) DiscriminarIVAenColumnas(false);
    grid::Grilla& grilla = GrillaActiva();
    const Columnas& columnas = discriminar_ ? kDiscriminado : kVisualizacion;

    // A failed fill leaves no rows and no totals of an earlier book behind,
    // nor in the grid hidden behind the active one: a large book would be
    // held twice.
    VaciarLibro();

    // The rates the per-rate pairs take are the keys of their net columns.
    Lectura::Claves claves{};
    if (discriminar_)
        for (std::size_t par = 0; par < claves.size(); ++par)
            claves[par] = cifras::AlicuotaGuardada(grilla.Columns().At(columnas.neto[par]).Key().toDouble());

    const int esperadas = lectura.Preparar(discriminar_);
    cifras::Cifras totales;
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
        auto celda = [&](int col, com::Variant v) { celdas.Set(col - 1, std::move(v)); };
        celda(1, valor(kId));
        celda(2, valor(kFecha));
        celda(3, Unidos(AbreviaturaComprobante(Entero(valor(kTipo))), valor(kNumero).ToText()));
        celda(4, valor(kRazonSocial));
        celda(5, posicionYCuit(Entero(valor(kPosicion)), valor(kCuit).ToText()));

        // The voucher's amount rows, then its figures.
        const std::span<const cifras::Fila> filasDelComprobante = lectura.ImportesDe(Entero(valor(kClave)));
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
        lectura.Siguiente();
    };
    if (!lectura.Fin()) grilla.SetRowsWhile([&] { return !lectura.Fin(); }, llenarFila, esperadas);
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
        LecturaDeConsultas lectura(ConexionDeVentana(*this),
                                   QStringLiteral("SELECT %1.%2,fecha,IdComprobante,NroComprobante,razonsocial,posicionIVA,cuit,"
                                                  "ImpuestoInterno,IvaPercepcion ")
                                           .arg(facturas, clave) +
                                       desde + QStringLiteral(" ORDER BY ") + QLatin1String(libro.orden),
                                   sumas);
        if (lectura.Vacia())
            ui::MsgBox(QStringLiteral("La empresa en el período ingresado no tiene comprobantes cargados"), ui::vbInformation,
                       QStringLiteral("Comprobantes inexistente"));
        Llenar(lectura);
    } catch (const com::Error& e) {
        // A read that failed shows nothing of the book shown before it.
        VaciarLibro();
        MostrarMensajeError(e, QLatin1String(libro.etiqueta));
    }
}

void frmLibroIva::VaciarLibro() {
    grdVisualizacion->SetDataRowCount(0);
    grdDiscriminado->SetDataRowCount(0);
    EscribirTotales(nullptr);
}

}  // namespace qolta
