/*
 * Gives named toolbar images taken from the current desktop style, and draws the program's logo.
 * Each known name maps to one standard pixmap of the style. That image is redrawn square and
 * centred on a transparent canvas at every size in kLadosIcono, so all the icons of a bar match.
 * Logo paints a rounded blue square with the program's name at whatever size is asked.
 */
#include "shell/iconos.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyle>

namespace qolta {

QIcon Icono(const QString& nombre) {
    // The desktop style's own images: they follow the user's theme.
    static const QHash<QString, QStyle::StandardPixmap> imagenes = {
        {QStringLiteral("nuevo"), QStyle::SP_FileIcon},
        {QStringLiteral("guardar"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("modificar"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("eliminar"), QStyle::SP_TrashIcon},
        {QStringLiteral("cancelar"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("buscar"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("abrir"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("imprimir"), QStyle::SP_FileDialogListView},
        {QStringLiteral("ayuda"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("salir"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("exportar"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("exportarexcel"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("mostrar"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("listo"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("empresas"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("ventas"), QStyle::SP_ArrowUp},
        {QStringLiteral("compras"), QStyle::SP_ArrowDown},
        {QStringLiteral("configuracion"), QStyle::SP_ComputerIcon},
    };
    // The name is lower-cased first, so "Guardar" and "guardar" find the same image.
    const auto it = imagenes.find(nombre.toLower());
    if (it == imagenes.end()) return QIcon();
    // The style's images come in whatever sizes it has (some only small
    // ones): each is drawn square at every size a toolbar uses, so the
    // buttons of a bar all show images of one size.
    const QIcon estilo = QApplication::style()->standardIcon(it.value());
    QIcon icono;
    for (const int lado : kLadosIcono) {
        const QSize tamano(lado, lado);
        // A pixel ratio of 1.0 asks for exactly the logical size, without high-DPI scaling.
        const QPixmap original = estilo.pixmap(tamano, 1.0);
        QPixmap lienzo(tamano);
        lienzo.fill(Qt::transparent);
        // Without an original image the canvas stays transparent, but that size is still added.
        if (!original.isNull()) {
            // The image keeps its proportions: a 16x12 original at side 24 becomes 24x18, drawn at
            // (0, 3), with 3 transparent pixels above and below.
            const QPixmap ajustada = original.scaled(tamano, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter p(&lienzo);
            p.drawPixmap((lado - ajustada.width()) / 2, (lado - ajustada.height()) / 2, ajustada);
        }
        icono.addPixmap(lienzo);
    }
    return icono;
}

QPixmap Logo(const QSize& tamano) {
    QPixmap logo(tamano);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 70, 140));
    // The square is inset 2 pixels on each side with corners of radius 10; for 100x100 that gives
    // a 96x96 square starting at (2, 2).
    p.drawRoundedRect(QRectF(QPointF(0, 0), tamano).adjusted(2, 2, -2, -2), 10, 10);
    QFont fuente(QStringLiteral("Arial"));
    fuente.setBold(true);
    // The letters are a third of the height: a 60-pixel logo gets 20-pixel text.
    fuente.setPixelSize(tamano.height() / 3);
    p.setFont(fuente);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), tamano), Qt::AlignCenter, QStringLiteral("QOLTA"));
    return logo;
}

}  // namespace qolta
