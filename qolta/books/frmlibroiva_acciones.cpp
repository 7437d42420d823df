// The VAT book window's load and keys, its toolbar (export, print, help,
// close), the drafts' voucher menu (delete, modify, move to another period),
// the three printouts by kind and the folio counter of a final book.
#include "books/frmlibroiva.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/redondeo.h"
#include "com/registry.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "pelmora/actividadesabm.h"
#include "printer/printer.h"
#include "report/reportengine.h"
#include "shell/ayudantes.h"
#include "shell/consultasql.h"
#include "shell/destinos.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "shell/listados.h"
#include "shell/maestroempresas.h"
#include "shell/mensajeerror.h"
#include "shell/periodo.h"
#include "shell/servicios.h"
#include "shell/variables.h"
#include "tessel/imprimirbeegrid.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/ayudantescomprobantes.h"
#include "vouchers/frmcomprobantes.h"

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <cmath>
#include <functional>
#include <limits>

namespace qolta {
namespace {

bool EsBorrador(std::int32_t tipo) { return tipo == 1 || tipo == 2; }

// The book templates' parameter: the last folio before the first page.
const QString kUltimoFolio = QStringLiteral("ULTIMOFOLIO");

// The menu's steps of the voucher window are each skipped when they fail,
// without a message.
void PasoSinAviso(const std::function<void()>& paso) {
    try {
        paso();
    } catch (const com::Error&) {
    }
}

// A draft's date ("dd/mm/yyyy") as its template takes it, "yyyy/mm/dd".
QString FechaDePlantilla(const QString& texto) {
    const auto fecha = com::DateTime::Parse(texto);
    if (!fecha) com::Raise(com::err::TypeMismatch);
    return fecha->Date().toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace

void frmLibroIva::CrearBarraYMenu() {
    const char* textos[] = {"Exportar Excel", "Imprimir", "Ayuda", "Salir"};
    for (int i = 2; i <= 5; ++i) {
        botones_[i] = tlb->addAction(QString::fromUtf8(textos[i - 2]));
        botones_[i]->setObjectName(QStringLiteral("tlb%1").arg(i));
        connect(botones_[i], &QAction::triggered, this, [this, i] { tlb_ButtonClick(i); });
    }

    mnuLibroIVA = new QMenu(QStringLiteral("Menu"), this);
    mnuLibroIVA->setObjectName(QStringLiteral("mnuLibroIVA"));
    const char* items[] = {"Eliminar comprobante", "Modificar comprobante...", "Modificar periodo..."};
    for (int i = 0; i < 3; ++i) {
        mnuLibro[i] = mnuLibroIVA->addAction(QString::fromUtf8(items[i]));
        mnuLibro[i]->setObjectName(QStringLiteral("mnuLibro%1").arg(i));
        connect(mnuLibro[i], &QAction::triggered, this, [this, i] { mnuLibro_Click(i); });
    }
    for (grid::Grilla* grilla : {grdVisualizacion, grdDiscriminado})
        connect(grilla, &grid::Grilla::MouseUp, this, [this, grilla](grid::MouseArgs& args) {
            // The menu acts on the voucher under the pointer (the press made
            // it current): none over the empty area below the last row.
            if (grilla->DataRowAt(args.x, args.y) > 0) grd_MouseUp(args.button);
        });
}

void frmLibroIva::CargarImagenesBarra() {
    const char* imagenes[] = {"exportarexcel", "imprimir", "ayuda", "salir"};
    for (int i = 2; i <= 5; ++i) botones_[i]->setIcon(Icono(QString::fromUtf8(imagenes[i - 2])));
}

QAction* frmLibroIva::Boton(int indice) const { return indice >= 2 && indice <= 5 ? botones_[indice] : nullptr; }

void frmLibroIva::Load() {
    // The book, its ids and its printouts are this company's: the window
    // closes when another becomes current.
    empresa_ = VincularAEmpresa(*this);
    setWindowTitle(QStringLiteral("Previsualización Libro IVA- Empresa: ") + NombreAbreviado(EmpresaActual().razonSocial, 35) +
                   QStringLiteral("-Periodo: ") + PeriodoInforme());
    CentrarFormulario(*this);
    CargarImagenesBarra();
}

bool frmLibroIva::KeyUp(QKeyEvent& evento) {
    if (evento.key() != Qt::Key_F1) return false;
    ui::MostrarAyuda(QStringLiteral("ventanaprevisualización.html"));
    return true;
}

void frmLibroIva::grd_MouseUp(int boton) {
    if (boton == 2 && EsBorrador(tipo_)) mnuLibroIVA->popup(QCursor::pos());
}

void frmLibroIva::mnuLibro_Click(int indice) {
    if (!empresa_->Confirmar()) return;
    switch (indice) {
        case 0: EliminarComprobante(); break;
        case 1: ModificarComprobante(); break;
        case 2: ModificarPeriodo(); break;
        default: break;
    }
}

void frmLibroIva::ImprimirInforme() {
    MostrarInforme();
    tlb_ButtonClick(3);
}

void frmLibroIva::tlb_ButtonClick(int indice) {
    try {
        if ((indice == 2 || indice == 3) && !empresa_->Confirmar()) return;
        switch (indice) {
            case 2: ExportarExcel(); break;
            case 3: Imprimir(); break;
            case 4: ui::MostrarAyuda(QStringLiteral("ventanaprevisualización.html")); break;
            case 5: Descargar(); break;
            default: break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("btnVisualizacion_Click"));
    }
}

// ---- the drafts' voucher menu ---------------------------------------------------------

// The voucher id of the active grid's current row; 0 when that row holds
// none (an empty book, the blank row), so no statement is ever made of it.
std::int32_t frmLibroIva::ComprobanteSeleccionado() {
    grid::Grilla& grilla = GrillaActiva();
    const int fila = grilla.Row();
    if (fila < 1 || fila > grilla.DataRowCount()) return 0;
    const com::Variant id = grilla.CellAt(fila, 1).Value();
    if (!id.IsNumber()) return 0;
    const double valor = id.CDbl();
    if (valor < 1 || valor > std::numeric_limits<std::int32_t>::max() || valor != std::floor(valor)) return 0;
    return std::int32_t(valor);
}

void frmLibroIva::EliminarComprobante() {
    try {
        const std::int32_t id = ComprobanteSeleccionado();
        if (!id || !EsBorrador(tipo_)) return;
        // The database deletes the voucher's amount rows with its header.
        const QString sql = (tipo_ == 1 ? QStringLiteral("DELETE * FROM FacturasCompras WHERE idFacturaCompra=")
                                        : QStringLiteral("DELETE * FROM FacturasVentas WHERE idFacturaVenta=")) +
                            QString::number(id);
        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        if (!abm->BorrarRegistro(sql, ConexionDeVentana(*this), true)) return;
        grdVisualizacion->SetDataRowCount(1);
        grdDiscriminado->SetDataRowCount(1);
        MostrarInforme();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmLibroIVA_EliminarComprobante"));
    }
}

void frmLibroIva::ModificarComprobante() {
    const std::int32_t id = ComprobanteSeleccionado();
    if (!id || !EsBorrador(tipo_)) return;
    // The voucher window puts the pointer back when it loads.
    ui::SetMousePointer(ui::vbHourglass);
    // A voucher window that will not close keeps what it holds: nothing is
    // loaded over it.
    if (!ui::Ventana<frmComprobantes>::Descargar()) {
        ui::SetMousePointer(ui::vbDefault);
        return;
    }
    frmComprobantes* ventana = nullptr;
    PasoSinAviso([&] { ventana = &ui::Ventana<frmComprobantes>::Instancia(); });
    if (!ventana) {
        ui::SetMousePointer(ui::vbDefault);
        return;
    }
    PasoSinAviso([&] { ventana->COMPRAS(tipo_ == 1); });
    PasoSinAviso([&] { ventana->CodigoComprobante(id); });
    if (!ventana->ComprobanteHallado()) {
        // Deleted since the book listed it: no empty form to save over, and
        // the list shows what is stored now.
        ui::SetMousePointer(ui::vbDefault);
        ui::Ventana<frmComprobantes>::Descargar();
        AvisarComprobanteInexistente();
        MostrarInforme();
        return;
    }
    PasoSinAviso([&] { ventana->Mostrar(); });
    ui::SetMousePointer(ui::vbDefault);
}

void frmLibroIva::ModificarPeriodo() {
    try {
        grid::Grilla& grilla = GrillaActiva();
        const int fila = grilla.Row();
        const std::int32_t id = ComprobanteSeleccionado();
        if (!id || !EsBorrador(tipo_)) return;
        const QString periodo =
            ui::InputBox(QStringLiteral("Ingrese el nuevo período con el formato mm-aaaa"), QStringLiteral("Nuevo período")).trimmed();
        if (periodo.isEmpty()) return;
        const QString titulo = QStringLiteral("Período incorrecto");
        const QString formato = QStringLiteral("El período ingresado no tiene el formato mm-aaaa. Vuelva a ingresarlo.");
        if (!com::DateTime::Parse(periodo)) {
            ui::MsgBox(formato, ui::vbInformation, titulo);
            return;
        }
        if (!periodo.contains(QLatin1Char('-'))) {
            ui::MsgBox(QStringLiteral("La separación entre el mes y el año se debe hacer con el guión medio (-). Vuelva a ingresarlo."),
                       ui::vbInformation, titulo);
            return;
        }
        // Only a real period is stored: a voucher moved to "4-2024" or
        // "01-04-2024" would drop out of every book.
        if (!EsPeriodo(periodo)) {
            ui::MsgBox(formato, ui::vbInformation, titulo);
            return;
        }
        const QString sql = (tipo_ == 1 ? QStringLiteral("UPDATE facturascompras  SET periodo=%1 WHERE  idfacturacompra= %2")
                                        : QStringLiteral("UPDATE facturasventas  SET periodo=%1 WHERE  idfacturaventa= %2"))
                                .arg(TextoSQL(periodo))
                                .arg(id);
        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        abm->ActualizarRegistro(sql, ConexionDeVentana(*this));
        // The totals keep the moved voucher until the book is shown again.
        grilla.Rows().Remove(fila);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("ModificarPeriodo"));
    }
}

// ---- export and printing --------------------------------------------------------------

void frmLibroIva::ExportarExcel() {
    const QString ruta = ado::LocalPath(ConBarraFinal(CarpetaPrograma()) + QStringLiteral("libroiva.xls"));
    // Rewritten at every export without a question, but never a database.
    if (!AprobarDestinos({ruta}, QString(), false)) return;
    GrillaActiva().SaveToFile(ruta, grid::FileFormat::Spreadsheet, grid::SaveVisibleColumnsOnly | grid::SaveCaptions);
    ui::AbrirDocumento(ruta);
}

void frmLibroIva::Imprimir() {
    switch (tipo_) {
        case 5: case 6: ImprimirListadoImputacion(); break;
        case 7: case 8: ImprimirComprobantesCliente(); break;
        default: ImprimirLibro(); break;
    }
}

void frmLibroIva::ImprimirLibro() {
    const bool compras = tipo_ == 1 || tipo_ == 3;
    const bool borrador = EsBorrador(tipo_);
    const QString plantilla = (compras ? QStringLiteral("iva_compras") : QStringLiteral("iva_ventas")) +
                              (discriminar_ ? QStringLiteral("_col") : QString());
    QList<QPair<QString, com::Variant>> parametros{
        {QStringLiteral("IDEMPRESA"), com::Variant(int(EmpresaActual().codigo))},
        {QStringLiteral("PERIODO"), PeriodoInforme()},
        {QStringLiteral("BORRADOR"), borrador},
    };
    if (borrador) {
        parametros.append({QStringLiteral("FECHADESDE"), FechaDePlantilla(fechaInicial_)});
        parametros.append({QStringLiteral("FECHAHASTA"), FechaDePlantilla(fechaFinal_)});
    } else {
        parametros.append({QStringLiteral("FECHADESDE"), QStringLiteral("01/01/1900")});
        parametros.append({QStringLiteral("FECHAHASTA"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});
    }
    const QList<QPair<QString, ado::Connection*>> conexiones{{QStringLiteral("GESTION"), &ConexionDeVentana(*this)},
                                                              {QStringLiteral("EMPRESA"), &adocntEmpresas()}};
    if (borrador) {
        // A draft carries no folios; the question is asked all the same
        // after pages that reached the printer, and adds nothing.
        if (EjecutarPlantilla(plantilla, conexiones, parametros)) ActualizarFolio();
        return;
    }
    // A final book's pages are numbered from the counter. The preview shows
    // the folios that follow the counter as read now; the print takes its
    // folios from the counter as it is sent, read and raised in one step,
    // and its pages carry those: another desk's print in between moves
    // them on, so no folio is printed twice.
    const bool ventas = tipo_ == 4;
    parametros.append({kUltimoFolio, com::Variant(UltimoFolioGuardado(EmpresaActual().codigo, ventas))});
    EjecutarPlantilla(plantilla, conexiones, parametros, [ventas](int paginas, const std::function<void()>& enviar) {
        const std::int32_t anterior = TomarFolios(ventas, paginas);
        report::ReportEngine& reporte = Principal().reporte();
        reporte.SetParamValue(kUltimoFolio, com::Variant(anterior));
        try {
            enviar();
        } catch (const com::Error&) {
            // Nothing went out: the folios go back unless someone took
            // others after them.
            try {
                DevolverFolios(ventas, anterior, paginas);
            } catch (const com::Error&) {
            }
            throw;
        }
    });
}

void frmLibroIva::ActualizarFolio() {
    if (ui::MsgBox(QStringLiteral("¿Desea actualizar el número de folio de la empresa?"), ui::vbInformation + ui::vbYesNo,
                   QStringLiteral("Actualizar folio")) != ui::vbYes)
        return;
    for (;;) {
        const QString respuesta =
            ui::InputBox(QStringLiteral("Ingrese la cantidad de páginas impresas"), QStringLiteral("Páginas impresas")).trimmed();
        if (respuesta.isEmpty()) {
            ui::MsgBox(QStringLiteral("El valor ingresado es incorrecto. El número de folio no se actualizó"), ui::vbInformation,
                       QStringLiteral("Actualizar folio."));
            return;
        }
        // A page count is a whole number of pages that a folio counter can
        // hold: a sign, a decimal or a text is asked again. A draft adds it
        // to no counter.
        if (!CantidadDePaginas(respuesta, std::nullopt)) {
            ui::MsgBox(QStringLiteral("El valor ingresado no es una cantidad de páginas válida.") + ui::vbCrLf +
                           QStringLiteral("Ingrese un número entero mayor a 0; sumado al último folio no puede pasar de ") +
                           loc::FormatNumber(std::numeric_limits<std::int32_t>::max(), 0, true) + QLatin1Char('.'),
                       ui::vbInformation, QStringLiteral("Actualizar folio."));
            continue;
        }
        return;
    }
}

void frmLibroIva::ImprimirComprobantesCliente() {
    EjecutarPlantilla(tipo_ == 7 ? QStringLiteral("comp_ventas") : QStringLiteral("comp_compras"),
                      {{QStringLiteral("GESTION"), &ConexionDeVentana(*this)}, {QStringLiteral("EMPRESA"), &adocntEmpresas()}},
                      {{QStringLiteral("IDEMPRESA"), com::Variant(int(EmpresaActual().codigo))},
                       {QStringLiteral("PERIODO"), fechaInicial_},
                       {QStringLiteral("PERIODOHASTA"), fechaFinal_},
                       {QStringLiteral("CLIENTE"), lblVisualizacion[0]->text()},
                       {QStringLiteral("IDCLIENTE"), com::Variant(idCliente_)}});
}

void frmLibroIva::ImprimirListadoImputacion() {
    printer::Printer& impresora = printer::Printer::Instance();
    try {
        auto imp = com::CreateObject<tessel::ImprimirBeegrid>(tessel::ImprimirBeegrid::kClassId);
        imp->SetTituloInforme(QStringLiteral("Listado de comprobantes por cuenta de imputación"));
        imp->SetAlineacionTitulo(2);
        imp->SetSubTituloInforme(QStringLiteral("Empresa: ") + EmpresaActual().razonSocial + QStringLiteral(" - Periodo: ") +
                                 fechaInicial_ + QStringLiteral(" - ") + fechaFinal_ + QStringLiteral(" - Imputación: ") + imputacion_);
        imp->SetFuenteEncabezado(QStringLiteral("Arial"));
        imp->SetTamañoFuenteEncabezado(8);
        imp->SetTamañoFuenteSubTitulo(10);
        imp->SetTamañoFuenteTitulo(14);
        imp->ImprimirEncabezado(*grdVisualizacion);

        // The same cents as the totals under the grid.
        const auto moneda = [](std::int64_t centavos) { return loc::FormatCurrency(com::DeCentavos(centavos)); };
        const cifras::Cifras& t = totales_;
        const QStringList lineas{
            QStringLiteral("Total Exento: ") + moneda(t.exento),
            QStringLiteral("Total Imp. Interno: ") + moneda(t.impuestoInterno),
            QStringLiteral("Total IVA Inscripto: ") + moneda(t.ivaInscripto),
            QStringLiteral("Total Neto Gravado: ") + moneda(t.netoGravado),
            QStringLiteral("Total Percepciónes: ") + moneda(t.PercepcionIVA()),
            QStringLiteral("Total Retenciónes: ") + moneda(t.retenciones),
            QStringLiteral("Total: ") + moneda(t.Total(cifras::kTotalDelListadoPorCuenta)),
        };
        imp->ImprimirCuerpo(*grdVisualizacion, 8, lineas.join(ui::vbCrLf));
        imp->ImprimirPiePagina();
        impresora.EndDoc();
    } catch (const com::Error&) {
        // A half-printed listing is discarded: the next printout starts a
        // document of its own.
        if (impresora.JobStarted()) impresora.KillDoc();
        throw;
    }
}

}  // namespace qolta
