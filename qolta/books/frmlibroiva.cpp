/*
 * Shows VAT-book vouchers in one of two grids that share one place: a plain grid and a grid that
 * splits net and VAT by rate. DiscriminarIVAenColumnas picks which one is in front, and
 * GrillaActiva returns it. The kind held in tipo_ sets the counterpart captions and the visible
 * rate columns, the date caption written by FormatearDatosFrame, and the read that MostrarInforme
 * runs: purchases for kinds 1, 3 and 8, sales for kinds 2, 4 and 7, and for kinds 5 and 6 the two
 * SQL texts stored by ListadoPorCuenta. Callers set the kind before filling the grid. The window
 * reads itself again when a voucher is reported modified, and a check box hides columns that hold
 * no value.
 */
#include "books/frmlibroiva.h"

#include "ado/recordset.h"
#include "books/frminformes.h"
#include "books/informeingbrutos.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/barradeestado.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/servicios.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

// The counterpart column of both grids, and the per-rate pairs that a sales
// book has no use for ("Neto 27%" to "IVA Vs.").
constexpr int kColumnaContraparte = 4;
// Both bounds are included, so these four columns are shown or hidden together.
constexpr int kPrimeraColumnaVentas = 10;
constexpr int kUltimaColumnaVentas = 13;
// Column hiding starts at "Pos.IVA - CUIT".
constexpr int kPrimeraColumnaOcultable = 5;

void ColumnasDelLibro(grid::Grilla& grilla, std::initializer_list<ColumnaDeLectura> columnas) {
    grilla.Columns().At(0).SetWidth(250);
    AgregarColumnasDeLectura(grilla, columnas);
    // Column 1 holds the voucher's key ("Field0" or "id") and is never shown. Column 0 comes
    // before the data and is only narrowed.
    grilla.Columns().At(1).SetHidden(true);
}

// A cell holds a value unless it is empty, or a number (or a number's text)
// equal to zero; any other text counts as a value.
bool TieneValor(const com::Variant& valor) {
    // For example, 0, "0", "" and "  " count as no value, while 12.5 and "abc" each count as a
    // value.
    if (valor.IsEmpty() || valor.IsNull()) return false;
    if (valor.IsNumber()) return valor.CDbl() != 0;
    if (valor.IsText()) {
        if (valor.TextValue().trimmed().isEmpty()) return false;
        return !com::IsNumeric(valor) || valor.CDbl() != 0;
    }
    return true;
}

void CambiarLetra(QWidget& control, double puntos) {
    QFont letra = control.font();
    // Only the size changes; the family and weight of the control's font stay as they were.
    letra.setPointSizeF(puntos);
    control.setFont(letra);
}

}  // namespace

QString AbreviaturaComprobante(std::int32_t idComprobante) {
    switch (idComprobante) {
        case 1: return QStringLiteral("FAC");
        case 2: return QStringLiteral("ND");
        case 3: return QStringLiteral("NC");
        case 4: return QStringLiteral("REC");
        case 7: return QStringLiteral("TIC");
        case 8: return QStringLiteral("Z");
        case 9: return QStringLiteral("PLA");
        case 10: return QStringLiteral("CRE");
        case 11: return QStringLiteral("LAG");
        // Positive codes not listed above, such as 5 or 6, read "OT"; zero and negative codes give
        // an empty text.
        default: return idComprobante > 0 ? QStringLiteral("OT") : QString();
    }
}

QString AbreviaturaPosicionIVA(std::int32_t posicionIVA) {
    switch (posicionIVA) {
        case 1: return QStringLiteral("EX");
        case 2: return QStringLiteral("CF");
        case 3: return QStringLiteral("NI");
        case 4: return QStringLiteral("INS");
        case 6: return QStringLiteral("MON");
        // Codes not listed above, 5 among them, give an empty text.
        default: return QString();
    }
}

frmLibroIva::frmLibroIva() : ui::Formulario(QStringLiteral("frmLibroIva")) {
    LetraDeVentana(*this);
    SetKeyPreview(true);
    setWindowState(windowState() | Qt::WindowMaximized);

    tlb = new QToolBar(this);
    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    fraVisualizacion[0] = new QGroupBox(QStringLiteral("Datos Informe"), this);
    fraVisualizacion[1] = new QGroupBox(QStringLiteral("Totales"), this);
    for (int i = 0; i < 2; ++i) fraVisualizacion[i]->setObjectName(QStringLiteral("fraVisualizacion%1").arg(i));
    for (int i = 0; i < 10; ++i) {
        // Labels 0 and 1 go into the data frame, and labels 2 to 9 into the totals frame.
        lblVisualizacion[i] = new QLabel(fraVisualizacion[i < 2 ? 0 : 1]);
        lblVisualizacion[i]->setObjectName(QStringLiteral("lblVisualizacion%1").arg(i));
    }
    auto* datos = new QVBoxLayout(fraVisualizacion[0]);
    datos->addWidget(lblVisualizacion[0]);
    datos->addWidget(lblVisualizacion[1]);
    // Two lines of four totals; "Total:" under "Percepción IVA:".
    auto* totales = new QGridLayout(fraVisualizacion[1]);
    // Each inner array is one line of the totals frame, read left to right, and holds label
    // indices. Label 5 sits under label 9 in the last column.
    const int orden[2][4] = {{3, 2, 4, 9}, {6, 7, 8, 5}};
    for (int fila = 0; fila < 2; ++fila)
        for (int col = 0; col < 4; ++col) totales->addWidget(lblVisualizacion[orden[fila][col]], fila, col);
    EscribirTotales(nullptr);

    chk = new QCheckBox(QStringLiteral("Ocultar columnas sin valores o con todos ceros"), this);
    chk->setObjectName(QStringLiteral("chk"));
    // The box acts only on the grid that is in front at the moment of the click.
    connect(chk, &QCheckBox::clicked, this, [this](bool marcada) {
        if (marcada)
            OcultarColumnasVacias();
        else
            MostrarTodasLasColumnas();
    });

    // Both grids are created without a parent; the stacked layout below places them in the shared
    // space.
    grdVisualizacion = new grid::Grilla;
    grdVisualizacion->setObjectName(QStringLiteral("grdVisualizacion"));
    ColumnasDelLibro(*grdVisualizacion, {
        {"Field0", "", com::VarType::Long, 600},
        {"Field1", "Fecha", com::VarType::Date, 1000},
        {"Field2", "Tipo y Nro Comp.", com::VarType::String, 2000},
        {"Field4", "Proveedor", com::VarType::String, 3000},
        {"Field5", "Pos.IVA - CUIT", com::VarType::String, 1700},
        {"Field7", "Neto Gravado", com::VarType::Currency, 1600},
        {"Field8", "Exento", com::VarType::Currency, 1500},
        {"Pecep IB", "Percep.IB", com::VarType::Currency, 1400},
        {"Percep IVA", "Percep.IVA", com::VarType::Currency, 1400},
        {"Retenc", "Retenc", com::VarType::Currency, 1400},
        {"Field11", "IVA Insc.", com::VarType::Currency, 1500},
        {"Field10", "Imp.Interno", com::VarType::Currency, 1400},
        {"Field13", "Monto Total", com::VarType::Currency, 1700},
    });
    grdDiscriminado = new grid::Grilla;
    grdDiscriminado->setObjectName(QStringLiteral("grdDiscriminado"));
    // The keys of "Neto 21%", "Neto 10,5%" and "Neto 27%" are the rates
    // whose amounts those pairs take.
    ColumnasDelLibro(*grdDiscriminado, {
        {"id", "", com::VarType::Long, 600},
        {"fecha", "Fecha", com::VarType::Date, 1000},
        {"Tipo", "Tipo y Nro Comp.", com::VarType::String, 2000},
        {"Prov", "Proveedor", com::VarType::String, 2600},
        {"CUIT", "Pos.IVA - CUIT", com::VarType::String, 1700},
        {"21", "Neto 21%", com::VarType::Currency, 1500},
        {"IVA21", "IVA 21%", com::VarType::Currency, 1400},
        {"10.5", "Neto 10,5%", com::VarType::Currency, 1500},
        {"IVA10", "IVA 10,5%", com::VarType::Currency, 1400},
        {"27", "Neto 27%", com::VarType::Currency, 1500},
        {"IVA27", "IVA 27%", com::VarType::Currency, 1400},
        {"otroNG", "Neto Vs.", com::VarType::Currency, 1500},
        {"otroIVA", "IVA Vs.", com::VarType::Currency, 1400},
        {"Exento", "Exento", com::VarType::Currency, 1500},
        {"Percep", "Percep/Ret.", com::VarType::Currency, 1500},
        {"ImpInterno", "Imp.Interno", com::VarType::Currency, 1400},
        {"Total", "Monto Total", com::VarType::Currency, 1700},
    });
    // Both grids take the same place; the active one is in front.
    auto* lugarGrillas = new QWidget(this);
    pilaGrillas_ = new QStackedLayout(lugarGrillas);
    pilaGrillas_->setContentsMargins(0, 0, 0, 0);
    pilaGrillas_->addWidget(grdVisualizacion);
    pilaGrillas_->addWidget(grdDiscriminado);
    pilaGrillas_->setCurrentWidget(grdVisualizacion);

    staVisualizacion = new QStatusBar(this);
    staPanel1_ = PanelDeBarraDeEstado(*staVisualizacion, QStringLiteral("staVisualizacion"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(6, 4, 6, 4);
    cuerpo->addWidget(fraVisualizacion[0]);
    cuerpo->addWidget(chk);
    cuerpo->addWidget(lugarGrillas, 1);
    cuerpo->addWidget(fraVisualizacion[1]);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(staVisualizacion);
    resize(1024, 700);
    CrearBarraYMenu();
    // A voucher changed in the modification window shows here at once; a
    // book unloaded but not yet gone has nothing to show.
    connect(&AvisosDelPrograma(), &Avisos::ComprobanteModificado, this, [this] {
        // MostrarInforme reads again according to the current kind, so a listing by account runs
        // its stored SQL once more.
        if (!Descargada() && empresa_ && empresa_->Vigente()) MostrarInforme();
    });
}

void MostrarComprobantesDeContraparte(const ComprobantesDeContraparte& c) {
    frmLibroIva& libro = ui::Ventana<frmLibroIva>::Instancia();
    libro.lblVisualizacion[0]->setText(c.nombre);
    libro.lblVisualizacion[1]->setText(c.desde + QStringLiteral(" - ") + c.hasta);
    // Kind 8 is for suppliers and 7 for customers. It is set before the fill so the counterpart
    // caption and the rate columns already match.
    libro.TipoDeInforme(c.proveedores ? 8 : 7);
    libro.LlenarGrillaConComprobantes(*c.comprobantes, *c.importes);
    // The labels were set directly above, so FormatearDatosFrame is not called. The dates are
    // stored after the fill so that a later MostrarInforme can read the book again.
    libro.FechaInicial(c.desde);
    libro.FechaFinal(c.hasta);
    libro.IdCliente(c.idContraparte);
    ui::MostrarModal(libro);
}

void frmLibroIva::IdCliente(std::int32_t valor) { idCliente_ = valor; }

void frmLibroIva::DiscriminarIVAenColumnas(bool valor) {
    discriminar_ = valor;
    // Only the grid in front changes; GrillaActiva and the column hiding follow discriminar_.
    pilaGrillas_->setCurrentWidget(valor ? grdDiscriminado : grdVisualizacion);
}

void frmLibroIva::ImputacionMostrar(const QString& valor) { imputacion_ = valor; }

void frmLibroIva::TipoDeInforme(std::int32_t valor) {
    // The columns follow the new kind before tipo_ changes. A kind outside 1 to 8 leaves the
    // captions and rate columns as they were.
    ColumnasDelTipo(valor);
    tipo_ = valor;
}

void frmLibroIva::ColumnasDelTipo(std::int32_t tipo) {
    switch (tipo) {
        case 1: case 3: case 5: case 8: MostrarColumnaProveedor(); break;
        case 2: case 4: case 6: case 7: MostrarColumnaCliente(); break;
        default: break;
    }
}

void frmLibroIva::FechaInicial(const QString& valor) {
    if (!valor.isEmpty()) fechaInicial_ = valor;
}

void frmLibroIva::FechaFinal(const QString& valor) {
    if (!valor.isEmpty()) fechaFinal_ = valor;
}

grid::Grilla& frmLibroIva::GrillaActiva() const { return discriminar_ ? *grdDiscriminado : *grdVisualizacion; }

QString frmLibroIva::PeriodoInforme() const {
    // The hub's period is used when its window is loaded; otherwise the company's own period.
    if (const frmInformes* informes = ui::Ventana<frmInformes>::SiCargada()) return informes->Periodo();
    return EmpresaActual().periodo;
}

void frmLibroIva::FormatearDatosFrame() {
    // Dropping to zero rows and then adding one leaves the plain grid with a single blank row
    // before any read.
    grdVisualizacion->SetDataRowCount(0);
    grdVisualizacion->SetDataRowCount(1);
    lblVisualizacion[0]->setText(EmpresaActual().razonSocial);
    QString rango;
    switch (tipo_) {
        // Kinds 1, 2, 5 and 6 caption a date range and kinds 7 and 8 a period range, both built
        // from the stored texts as given. Every other kind shows a single period taken from
        // PeriodoInforme.
        case 1: case 2: case 5: case 6:
            rango = QStringLiteral("Fecha Inicial:") + fechaInicial_ + QStringLiteral(" - Fecha Final:") + fechaFinal_;
            break;
        case 7: case 8:
            rango = QStringLiteral("Período Inicial:") + fechaInicial_ + QStringLiteral(" - Período Final:") + fechaFinal_;
            break;
        default: rango = QStringLiteral("Período:") + PeriodoInforme(); break;
    }
    lblVisualizacion[1]->setText(rango);
}

bool frmLibroIva::DatosInformeCorrectos() {
    if (EmpresaActual().razonSocial.isEmpty()) {
        ui::MsgBox(QStringLiteral("Antes de visualizar los comprobantes, se debe") + ui::vbCrLf +
                       QStringLiteral("seleccionar una empresa en el formulario de empresas."),
                   ui::vbInformation, QStringLiteral("Seleccionar Empresa"));
        Principal().Mostrar();
        return false;
    }
    // Only kinds 1 and 2 carry a date range to check; every other kind passes once a company is
    // set.
    if (tipo_ == 1 || tipo_ == 2) {
        // A date that does not read as one is refused like a reversed range:
        // no query may run on it.
        const auto inicial = com::DateTime::Parse(fechaInicial_);
        const auto final_ = com::DateTime::Parse(fechaFinal_);
        // Only the date parts are compared, so the same day at two different times passes, while
        // an initial date later than the final one is refused.
        if (!inicial || !final_ || inicial->Date() > final_->Date()) {
            ui::MsgBox(QStringLiteral("La fecha inicial tomada para buscar los comprobantes") + ui::vbCrLf +
                           QStringLiteral("no puede ser mayor a la final. Vuelva a ingresar el intervalo") + ui::vbCrLf +
                           QStringLiteral("de fechas en el formulario de informes"),
                       ui::vbInformation, QStringLiteral("Intervalo de fechas incorrectas"));
            return false;
        }
    }
    return true;
}

void frmLibroIva::MostrarInforme() {
    // The caption is set before the checks, so a refused request still shows the company and the
    // range that were asked for.
    FormatearDatosFrame();
    if (!DatosInformeCorrectos()) return;
    switch (tipo_) {
        case 1: case 3: case 8: BuscarComprobantesDeCompra(); break;
        case 2: case 4: case 7: BuscarComprobantesDeVentas(); break;
        case 5: case 6: LeerListadoPorCuenta(); break;
        default: break;
    }
}

void frmLibroIva::ListadoPorCuenta(const QString& sqlComprobantes, const QString& sqlImportes) {
    listadoComprobantes_ = sqlComprobantes;
    listadoImportes_ = sqlImportes;
}

// The listing as the file holds it now; none left (the voucher moved to
// another account or province) empties the grid and its totals together.
void frmLibroIva::LeerListadoPorCuenta() {
    // When nothing is stored, because no drill-down set this book up, the book is emptied instead
    // of running a query.
    if (listadoComprobantes_.isEmpty() || listadoImportes_.isEmpty()) {
        VaciarLibro();
        return;
    }
    ado::Recordset comprobantes;
    ingbrutos::Abrir(comprobantes, listadoComprobantes_, ConexionDeVentana(*this));
    if (comprobantes.RecordCount() == 0) {
        VaciarLibro();
        return;
    }
    ado::Recordset importes;
    // The amount query runs only once vouchers have been found.
    ingbrutos::Abrir(importes, listadoImportes_, ConexionDeVentana(*this));
    LlenarGrillaConComprobantes(comprobantes, importes);
}

void frmLibroIva::MostrarColumnaProveedor() {
    grdVisualizacion->Columns().At(kColumnaContraparte).SetCaption(QStringLiteral("Proveedor"));
    grdDiscriminado->Columns().At(kColumnaContraparte).SetCaption(QStringLiteral("Proveedor"));
    // A purchases book shows rate columns 10 to 13 again after a sales book has hidden them.
    for (int col = kPrimeraColumnaVentas; col <= kUltimaColumnaVentas; ++col) grdDiscriminado->Columns().At(col).SetHidden(false);
}

void frmLibroIva::MostrarColumnaCliente() {
    grdVisualizacion->Columns().At(kColumnaContraparte).SetCaption(QStringLiteral("Cliente"));
    grdDiscriminado->Columns().At(kColumnaContraparte).SetCaption(QStringLiteral("Cliente"));
    for (int col = kPrimeraColumnaVentas; col <= kUltimaColumnaVentas; ++col) grdDiscriminado->Columns().At(col).SetHidden(true);
}

void frmLibroIva::OcultarColumnasVacias() {
    grid::Grilla& grilla = GrillaActiva();
    // Columns already hidden are skipped, so a sales book's hidden rate columns stay hidden. The
    // scan of each column stops at its first cell with a value; for example, cells 0, blank and
    // 12.5 keep the column shown.
    for (int col = kPrimeraColumnaOcultable; col <= grilla.DataColCount(); ++col) {
        grid::Column& columna = grilla.Columns().At(col);
        if (columna.Hidden()) continue;
        bool conValor = false;
        for (int fila = 1; fila <= grilla.DataRowCount() && !conValor; ++fila)
            conValor = TieneValor(grilla.CellAt(fila, col).Value());
        if (!conValor) columna.SetHidden(true);
    }
}

void frmLibroIva::MostrarTodasLasColumnas() {
    grid::Grilla& grilla = GrillaActiva();
    // This also shows rate columns 10 to 13 of a sales book, which is why
    // OcultarColumnasDelLibroMostrado applies the kind's columns again afterwards.
    for (int col = kPrimeraColumnaOcultable; col <= grilla.DataColCount(); ++col) grilla.Columns().At(col).SetHidden(false);
}

// The columns hidden are those empty in the book on screen: a column empty
// in the book shown before may hold amounts in this one.
void frmLibroIva::OcultarColumnasDelLibroMostrado() {
    // When the box is clear there is nothing to do, and the columns stay as they are.
    if (!chk->isChecked()) return;
    MostrarTodasLasColumnas();
    // The order matters: show every column, hide again the columns the kind hides, then hide the
    // columns that are empty in the new rows.
    ColumnasDelTipo(tipo_);
    OcultarColumnasVacias();
}

void frmLibroIva::Paint() {
    ui::SetMousePointer(ui::vbDefault);
    // Tuning runs once per load, at the first paint. Unload clears the flag so the next load tunes
    // again.
    if (acomodado_) return;
    AcomodarControles();
    acomodado_ = true;
}

void frmLibroIva::Unload(bool&) { acomodado_ = false; }

void frmLibroIva::AcomodarControles() {
    // The grids take the room between the two frames, and the status bar's
    // panel 1 its width, through the layouts; what is tuned here is the
    // letter and the totals' places.
    const double base = font().pointSizeF();
    // From 15450 twips high, frames and labels grow by 2 points and the grid fonts by 1; below
    // that, only frames and labels grow, by 1 point.
    const bool alta = grdVisualizacion->PixelsToTwips(height()) >= 15450;
    const double extra = alta ? 2 : 1;
    // Each size is the window font plus the extra, not the control's current size, so a repeated
    // run does not make frames and labels any larger.
    for (QGroupBox* marco : fraVisualizacion) CambiarLetra(*marco, base + extra);
    for (QLabel* etiqueta : lblVisualizacion) CambiarLetra(*etiqueta, base + extra);
    const int corrimiento = grdVisualizacion->TwipsToPixels(350);
    // These are the labels in the second to fourth columns of both totals lines; the first column,
    // labels 3 and 6, gets no indent.
    for (int i : {2, 7, 4, 8, 5, 9}) lblVisualizacion[i]->setIndent(corrimiento);
    if (alta) {
        grdVisualizacion->SetFontSize(grdVisualizacion->FontSize() + 1);
        grdVisualizacion->SetHeadingFontSize(grdVisualizacion->HeadingFontSize() + 1);
    }
}

}  // namespace qolta
