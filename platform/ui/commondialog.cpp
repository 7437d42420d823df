/*
 * File open and save build a request from the dialog's stored properties and hand it to the
 * current presenter. The chosen path is kept, with the default extension added when it has none.
 * The printer set-up edits a copy of the registered system printer and hands it back only when
 * accepted. With no printer registered, it edits a QPrinter the dialog keeps between calls.
 */
#include "ui/commondialog.h"

#include <QFileInfo>
#include <QPrinter>

#include "com/error.h"
#include "com/errors.h"
#include "ui/presentador.h"

namespace ui {

namespace {

// One registration per process, replaced as a whole by SetImpresoraSistema.
ImpresoraSistema& Sistema() {
    static ImpresoraSistema impresora;
    return impresora;
}

}  // namespace

void SetImpresoraSistema(ImpresoraSistema impresora) {
    Sistema() = std::move(impresora);
}

CommonDialog::CommonDialog() = default;
CommonDialog::~CommonDialog() = default;

QString CommonDialog::FileTitle() const {
    return archivo_.isEmpty() ? QString() : QFileInfo(archivo_).fileName();
}

void CommonDialog::ShowOpen() {
    MostrarArchivo(false);
}

void CommonDialog::ShowSave() {
    MostrarArchivo(true);
}

void CommonDialog::MostrarArchivo(bool guardar) {
    PedidoArchivo pedido;
    pedido.guardar = guardar;
    pedido.titulo = titulo_;
    pedido.filtro = filtro_;
    pedido.indiceFiltro = indiceFiltro_;
    pedido.nombre = archivo_;
    pedido.carpetaInicial = carpeta_;
    pedido.flags = flags_;
    const std::optional<QString> elegido = PresentadorActual().Archivo(pedido);
    // No answer and an empty path are both a cancel.
    if (!elegido || elegido->isEmpty()) {
        Cancelado();
        return;
    }
    QString ruta = *elegido;
    // The extension may be given as ".mdb" or "mdb". A chosen "/datos/empresas" becomes
    // "/datos/empresas.mdb"; "empresas.txt" keeps its own suffix.
    QString extension = extension_.trimmed();
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    if (!extension.isEmpty() && QFileInfo(ruta).suffix().isEmpty())
        ruta += QLatin1Char('.') + extension;
    archivo_ = ruta;
}

void CommonDialog::ShowPrinter() {
    const ImpresoraSistema& sistema = Sistema();
    // Both functions are needed; with either missing, the dialog's own printer is made once and
    // keeps its settings from one use to the next.
    if (!sistema.actual || !sistema.elegir) {
        if (!propia_)
            propia_ = std::make_unique<QPrinter>();
        if (!PresentadorActual().Impresora(*propia_, QString()) && cancelError_)
            com::Raise(com::err::CancelError, QStringLiteral("CommonDialog"));
        return;
    }
    // The dialog works on a copy of the current choice, so a cancel leaves
    // the printouts as they were.
    const std::unique_ptr<QPrinter> impresora = sistema.actual();
    if (!PresentadorActual().Impresora(*impresora, QString())) {
        if (cancelError_)
            com::Raise(com::err::CancelError, QStringLiteral("CommonDialog"));
        return;
    }
    // Reached only when the user accepted.
    sistema.elegir(*impresora);
}

void CommonDialog::Cancelado() {
    archivo_.clear();
    if (cancelError_)
        com::Raise(com::err::CancelError, QStringLiteral("CommonDialog"));
}

}  // namespace ui
