#include "books/frmingbrutos.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "books/frminformes.h"
#include "books/frmlibroiva.h"
#include "books/imprimiringbrutos.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/ayudantes.h"
#include "shell/barradeestado.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/destinos.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/imputaciones.h"
#include "shell/mensajeerror.h"
#include "shell/provincias.h"
#include "shell/servicios.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <vector>

namespace qolta {
namespace {

// Data columns of the grid.
constexpr int kProvincia = 1;
constexpr int kCuenta = 2;
constexpr int kNeto = 3;
constexpr int kIva = 4;
constexpr int kTotal = 5;

// Each book's tables, and the tag its search errors are reported under.
struct Libro : TablasDeLibro {
    const char* etiqueta;
};
constexpr Libro kCompras{kTablasCompras, "frmIngBrutos_BuscarComprobantesDeCompra"};
constexpr Libro kVentas{kTablasVentas, "frmIngBrutos_BuscarComprobantesDeVentas"};

const Libro& LibroDe(bool compra) { return compra ? kCompras : kVentas; }

QString L(const char* texto) { return QString::fromLatin1(texto); }

// A date text of the hub as the month it falls in, in the given form; 13
// when it reads as no date.
QString Mes(const QString& texto, const QString& formato) {
    const auto fecha = com::DateTime::Parse(texto);
    if (!fecha) com::Raise(com::err::TypeMismatch);
    return fecha->Date().toString(formato);
}

// The amount rows of every voucher whose counterpart has a province, joined
// to their account.
QString DesdeImportes(const Libro& l) {
    return QStringLiteral("FROM provincias INNER JOIN (%1 INNER JOIN (%2 INNER JOIN (CuentasImputacion INNER JOIN %3 ON "
                          "CuentasImputacion.IdCuenta = %3.IdImputacion) ON %2.%4 = %3.%4) ON %1.%5 = %2.%5) ON "
                          "provincias.idprovincia = %1.IdProvincia ")
        .arg(L(l.contrapartes), L(l.facturas), L(l.importes), L(l.idFactura), L(l.idContraparte));
}

std::int64_t Centavos(const com::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : com::Centavos(v.CDbl()); }

com::Variant Importe(std::int64_t centavos) { return com::Variant(com::DeCentavos(centavos)); }

// A row of the grid before it is written: an account's sums (every amount
// row whatever its kind) or an internal tax, as figures.
struct Fila {
    QString provincia;
    QString cuenta;
    cifras::Cifras cifras;
    bool impuestoInterno;
};

// A closed recordset opened static and client-side, then detached.
void Abrir(ado::Recordset& rs, const QString& sql) {
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
}

}  // namespace

struct frmIngBrutos::ImpuestoInterno {
    std::int64_t suma;
    QString provincia;
    QString cuenta;
};

frmIngBrutos::frmIngBrutos() : ui::Formulario(QStringLiteral("frmIngBrutos")) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    LetraDeVentana(*this);
    SetKeyPreview(true);

    tlb = new QToolBar(this);
    tlb->setObjectName(QStringLiteral("tlb"));
    CrearBarra(*tlb, botones_, {"Exportar Excel", "Imprimir", "Ayuda", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    fraIngBruto[0] = new QGroupBox(QStringLiteral("Datos Informe"), this);
    fraIngBruto[0]->setObjectName(QStringLiteral("fraIngBruto0"));
    QFont marco(QStringLiteral("Arial Narrow"), 9);
    marco.setBold(true);
    fraIngBruto[0]->setFont(marco);
    auto* datos = new QHBoxLayout(fraIngBruto[0]);
    for (int i = 0; i < 2; ++i) {
        lblIngBruto[i] = new QLabel(fraIngBruto[0]);
        lblIngBruto[i]->setObjectName(QStringLiteral("lblIngBruto%1").arg(i));
        lblIngBruto[i]->setFont(QFont(QStringLiteral("Arial"), 9));
        lblIngBruto[i]->setStyleSheet(QStringLiteral("color: blue"));
        datos->addWidget(lblIngBruto[i], 1);
    }
    lblIngBruto[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grdIngBruto = new grid::Grilla(this);
    grdIngBruto->setObjectName(QStringLiteral("grdIngBruto"));
    grdIngBruto->Columns().At(0).SetWidth(250);
    AgregarColumnasDeLectura(*grdIngBruto, {
        {"provincia", "Provincia", com::VarType::String, 2000},
        {"Field1", "Cuenta Imputación", com::VarType::String, 3400},
        {"neto", "Total NG.", com::VarType::Currency, 1600},
        {"IVA", "Total IVA", com::VarType::Currency, 1600},
        {"Total", "Total", com::VarType::Currency, 1600},
    });
    grdIngBruto->Columns().At(kProvincia).SetHidden(true);
    connect(grdIngBruto, &grid::Grilla::DblClick, this, [this] { grdIngBruto_DblClick(); });

    staIngBruto = new QStatusBar(this);
    staPanel1 = PanelDeBarraDeEstado(*staIngBruto, QStringLiteral("staIngBruto"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(4, 4, 4, 4);
    cuerpo->addWidget(fraIngBruto[0]);
    cuerpo->addWidget(grdIngBruto, 1);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(staIngBruto);
    setFixedSize(grdIngBruto->TwipsToPixels(9105), grdIngBruto->TwipsToPixels(7860));
}

void frmIngBrutos::Load() {
    // Its rows, the vouchers behind them and its printout are this company's.
    empresa_ = VincularAEmpresa(*this);
    setWindowTitle(QStringLiteral("Ingresos Brutos- Empresa: ") + NombreAbreviado(EmpresaActual().razonSocial, 20) +
                   QStringLiteral("-Periodo: ") + EmpresaActual().periodo);
    totalProvincias_ = 0;
    CentrarFormulario(*this);
    CargarImagenesBarra(botones_, {"exportarexcel", "imprimir", "ayuda", "salir"});
    ui::SetMousePointer(ui::vbDefault);
}

bool frmIngBrutos::KeyUp(QKeyEvent& evento) {
    if (evento.key() != Qt::Key_F1) return false;
    ui::MostrarAyuda(QStringLiteral("ingresosbrutos.html"));
    return true;
}

void frmIngBrutos::FechaInicial(const QString& valor) {
    if (!valor.isEmpty()) fechaInicial_ = valor;
}

void frmIngBrutos::FechaFinal(const QString& valor) {
    if (!valor.isEmpty()) fechaFinal_ = valor;
}

double frmIngBrutos::TotalProvincias() const { return com::DeCentavos(totalProvincias_); }

void frmIngBrutos::MostrarInforme() {
    grdIngBruto->SetDataRowCount(0);
    grdIngBruto->SetDataRowCount(1);
    lblIngBruto[0]->setText(EmpresaActual().razonSocial);
    const QString formato = QStringLiteral("MM-yyyy");
    lblIngBruto[1]->setText(QStringLiteral("Período:") + Mes(fechaInicial_, formato) + QStringLiteral(" - ") +
                            Mes(fechaFinal_, formato));
    if (!DatosInformeCorrectos()) return;
    if (tipo_ == 5 || tipo_ == 6) BuscarComprobantes(Compras());
}

void frmIngBrutos::ImprimirInforme() {
    MostrarInforme();
    tlb_ButtonClick(3);
}

bool frmIngBrutos::DatosInformeCorrectos() {
    if (EmpresaActual().razonSocial.isEmpty()) {
        ui::MsgBox(QStringLiteral("Antes de visualizar los comprobantes, se debe") + ui::vbCrLf +
                       QStringLiteral("seleccionar una empresa en el formulario de empresas."),
                   ui::vbInformation, QStringLiteral("Seleccionar Empresa"));
        Principal().Mostrar();
        return false;
    }
    const auto desde = com::DateTime::Parse(fechaInicial_);
    const auto hasta = com::DateTime::Parse(fechaFinal_);
    if (!desde || !hasta) com::Raise(com::err::TypeMismatch);
    if (*desde > *hasta) {
        ui::MsgBox(QStringLiteral("La fecha inicial tomada para buscar los comprobantes") + ui::vbCrLf +
                       QStringLiteral("no puede ser mayor a la final. Vuelva a ingresar el intervalo") + ui::vbCrLf +
                       QStringLiteral("de fechas en el formulario de informes"),
                   ui::vbInformation, QStringLiteral("Intervalo de fechas incorrectas"));
        return false;
    }
    return true;
}

// The periods of the range as the statements compare them: the voucher's
// period read as the first of its month, both ends included.
QString frmIngBrutos::Rango() const {
    const QString formato = QStringLiteral("MM-yyyy");
    return QStringLiteral("WHERE cdate(periodo) BETWEEN #") + Mes(fechaInicial_, formato) + QStringLiteral("# AND #") +
           Mes(fechaFinal_, formato) + QStringLiteral("# ");
}

void frmIngBrutos::BuscarComprobantes(bool compra) {
    const Libro& l = LibroDe(compra);
    try {
        ado::Recordset rs;
        Abrir(rs, QStringLiteral("SELECT SUM(%1.importe),SUM(ValorIvaInscr),provincias.nombre,nombrecuenta ").arg(L(l.importes)) +
                      DesdeImportes(l) + Rango() + QStringLiteral("GROUP BY nombrecuenta,nombre ORDER BY nombre,nombrecuenta"));
        if (rs.RecordCount() == 0) {
            ui::MsgBox(QStringLiteral("La empresa en el período ingresado no tiene comprobantes cargados"), ui::vbInformation,
                       QStringLiteral("Comprobantes inexistente"));
            totalProvincias_ = 0;
            return;
        }
        LlenarGrillaIngBrutos(rs);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, L(l.etiqueta));
    }
}

// The internal taxes of the range per province and account, by the voucher's
// internal-tax account; nothing when the query fails (reported) or finds none.
std::vector<frmIngBrutos::ImpuestoInterno> frmIngBrutos::ImpuestosInternosPorProvincia() const {
    std::vector<ImpuestoInterno> impuestos;
    const Libro& l = LibroDe(Compras());
    try {
        ado::Recordset rs;
        Abrir(rs, QStringLiteral("SELECT Sum(ImpuestoInterno),provincias.nombre,CuentasImputacion.NombreCuenta "
                                 "FROM (provincias INNER JOIN (%1 INNER JOIN %2 ON %1.%3 = %2.%3) ON "
                                 "provincias.idprovincia = %1.IdProvincia) INNER JOIN CuentasImputacion ON "
                                 "%2.IdImpInterno = CuentasImputacion.IdCuenta ")
                          .arg(L(l.contrapartes), L(l.facturas), L(l.idContraparte)) +
                      Rango() + QStringLiteral("GROUP BY nombrecuenta,nombre ORDER BY nombre,nombrecuenta"));
        for (; !rs.Eof(); rs.MoveNext())
            impuestos.push_back({Centavos(rs(0).Value()), rs(1).Value().ToText(), rs(2).Value().ToText()});
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmIngBrutos_ImpuestosInternosPorProvincia"));
        impuestos.clear();
    }
    return impuestos;
}

void frmIngBrutos::LlenarGrillaIngBrutos(ado::Recordset& rs) {
    const std::vector<ImpuestoInterno> impuestos = ImpuestosInternosPorProvincia();

    // The account rows of each province, followed by its internal taxes other
    // than zero (those of a province without account rows are not shown).
    std::vector<Fila> filas;
    const auto agregarImpuestos = [&](const QString& provincia) {
        for (const ImpuestoInterno& i : impuestos)
            if (i.provincia == provincia && i.suma != 0)
                filas.push_back({provincia, i.cuenta, cifras::Calcular({}, {i.suma, 0}), true});
    };
    QString actual = rs(2).Value().ToText();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString provincia = rs(2).Value().ToText();
        if (provincia != actual) {
            agregarImpuestos(actual);
            actual = provincia;
        }
        filas.push_back({provincia, rs(3).Value().ToText(), cifras::Calcular(cifras::Fila{Centavos(rs(0).Value()), Centavos(rs(1).Value())}),
                         false});
    }
    agregarImpuestos(actual);

    grid::Grilla& g = *grdIngBruto;
    g.Styles(QStringLiteral("GroupHeader")).SetBackColor(231 + 203 * 256 + 123 * 65536);
    g.SetRedraw(false);
    g.SetDataRowCount(int(filas.size()));
    cifras::Cifras total;
    grid::DataArray& datos = g.Array();
    for (int r = 0; r < int(filas.size()); ++r) {
        const Fila& f = filas[std::size_t(r)];
        datos.SetValue(r, kProvincia - 1, f.provincia);
        datos.SetValue(r, kCuenta - 1, f.cuenta);
        datos.SetValue(r, kNeto - 1, Importe(f.cifras.NetoPorProvincia()));
        if (!f.impuestoInterno) {
            datos.SetValue(r, kIva - 1, Importe(f.cifras.ivaInscriptoDeFilas));
            datos.SetValue(r, kTotal - 1, Importe(f.cifras.TotalPorProvincia()));
        }
        total += f.cifras;
    }
    grid::Group& grupo = g.GroupBy(QStringLiteral("provincia"));
    grupo.SetLayout(grid::GroupLayout::HeaderAndFooter);
    grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("neto"));
    grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("IVA"));
    grupo.SetFooter(QStringLiteral("'Total NG: ' & Format(groupcalc(1), 'currency') & "
                                   "' Total IVA Inscripto: ' & format(groupcalc(2), 'currency')"));
    g.SetRedraw(true);

    staPanel1->setText((Compras() ? QStringLiteral("Total de gastos por provincia: ") : QStringLiteral("Total de ventas por provincia: ")) +
                       loc::FormatCurrency(com::DeCentavos(total.TotalPorProvincia())));
    totalProvincias_ = total.NetoPorProvincia();
}

// ---- drill-down -----------------------------------------------------------------------

void frmIngBrutos::grdIngBruto_DblClick() {
    if (!empresa_->Confirmar()) return;
    ui::SetMousePointer(ui::vbHourglass);
    try {
        grid::Grilla& g = *grdIngBruto;
        const int fila = g.Row();
        // Only account and internal-tax rows carry an amount; group rows none.
        if (fila < 1 || fila >= g.RowCount() || !g.CellAt(fila, kNeto).Value().IsNumber()) {
            ui::SetMousePointer(ui::vbDefault);
            return;
        }
        const QString nombreCuenta = g.CellAt(fila, kCuenta).Value().ToText();
        const QString cuenta = TextoSQL(Imputaciones().CodigoImputacion(nombreCuenta));
        const QString provincia = QString::number(Provincias().CodigoProvincia(g.CellAt(fila, kProvincia).Value().ToText()));
        const bool compra = Compras();
        const Libro& l = LibroDe(compra);
        const QString enProvincia = QStringLiteral("AND %1.IdProvincia=").arg(L(l.contrapartes)) + provincia;

        ado::Recordset comprobantes;
        Abrir(comprobantes, QStringLiteral("SELECT DISTINCT %1.*,razonsocial,cuit,posicionIVA ").arg(L(l.facturas)) + DesdeImportes(l) +
                                Rango() + QStringLiteral("AND %1.IdImputacion=").arg(L(l.importes)) + cuenta +
                                QStringLiteral(" ") + enProvincia +
                                QStringLiteral(" AND %1.TipoImporte NOT IN ('RET','PER')").arg(L(l.importes)));
        if (comprobantes.RecordCount() == 0) {
            ui::MsgBox(QStringLiteral("No se han encontrado comprobantes dentro de la provincia y ") + ui::vbCrLf +
                           QStringLiteral("cuenta de imputación seleccionada"),
                       ui::vbInformation, QStringLiteral("Comprobantes inexistente"));
            ui::SetMousePointer(ui::vbDefault);
            return;
        }
        // One row per amount row of the account in those vouchers.
        ado::Recordset importes;
        Abrir(importes, QStringLiteral("SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,%1 FROM %2 INNER JOIN cuentasimputacion "
                                       "ON CuentasImputacion.IdCuenta = %2.IdImputacion WHERE %1 IN (SELECT %3.%1 ")
                                .arg(L(l.idFactura), L(l.importes), L(l.facturas)) +
                            DesdeImportes(l) + Rango() + enProvincia +
                            QStringLiteral(") AND tipoImporte NOT IN ('RET','PER') AND %1.IdImputacion=").arg(L(l.importes)) + cuenta +
                            QStringLiteral(" GROUP BY tipoImporte,%1,%2 ORDER BY %2").arg(L(l.idFactura), L(l.idImporte)));

        frmLibroIva& libro = ui::Ventana<frmLibroIva>::Instancia();
        libro.TipoDeInforme(tipo_);
        const QString formato = QStringLiteral("MM/yyyy");
        libro.FechaInicial(Mes(fechaInicial_, formato));
        libro.FechaFinal(Mes(fechaFinal_, formato));
        libro.FormatearDatosFrame();
        libro.ImputacionMostrar(nombreCuenta);
        libro.LlenarGrillaConComprobantes(comprobantes, importes);
        libro.Mostrar();
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmIngBrutos-grdIngBruto_DblClick"));
        return;
    }
    ui::SetMousePointer(ui::vbDefault);
}

// ---- toolbar --------------------------------------------------------------------------

void frmIngBrutos::tlb_ButtonClick(int indice) {
    if ((indice == 2 || indice == 3) && !empresa_->Confirmar()) return;
    try {
        switch (indice) {
            case 2: {
                const QString ruta = ado::LocalPath(ConBarraFinal(CarpetaPrograma()) + QStringLiteral("ingbrutos.xls"));
                // Rewritten at every export without a question, but never a database.
                if (!AprobarDestinos({ruta}, QString(), false)) break;
                grdIngBruto->ExportSpreadsheet(ruta);
                ui::AbrirDocumento(ruta);
                break;
            }
            case 3: Imprimir(); break;
            case 4: ui::MostrarAyuda(QStringLiteral("ingresosbrutos.html")); break;
            case 5: Descargar(); break;
            default: break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("btnIngBruto_Click"));
    }
}

QString frmIngBrutos::SQLTotales() const {
    const Libro& l = LibroDe(Compras());
    return QStringLiteral("SELECT sum(%2.importe),SUM(ValorIvaInscr),nombrecuenta FROM %1 INNER JOIN (CuentasImputacion INNER JOIN "
                          "%2 ON CuentasImputacion.IdCuenta = %2.IdImputacion) ON %1.%3 = %2.%3 ")
               .arg(L(l.facturas), L(l.importes), L(l.idFactura)) +
           Rango() + QStringLiteral("AND TipoImporte NOT IN ('RET','PER') GROUP BY nombrecuenta ORDER BY nombrecuenta");
}

// A range without vouchers prints too: its headings, the totals per account
// of the range and a grand total of zero.
void frmIngBrutos::Imprimir() {
    ImprimirIngBrutos imp;
    imp.Empresa(EmpresaActual().razonSocial);
    imp.periodo(lblIngBruto[1]->text());
    imp.ImpresoraMatricial(ui::Ventana<frmInformes>::Instancia().ImpresionEnMatricial());
    imp.TotalProvincias(TotalProvincias());
    if (tipo_ == 5 || tipo_ == 6) {
        imp.COMPRAS(Compras());
        imp.SQLTotales(SQLTotales());
    }
    imp.ImprimirIngresosBrutos(*grdIngBruto);
}

}  // namespace qolta
