/*
 * Provides the program-level calls for message boxes, input boxes, modal shows, folder choice,
 * help pages and opening documents. Each call turns its arguments into a request for the current
 * presenter (PresentadorActual), so a test script can answer it instead of a real dialog. Three
 * function-local statics hold the program title, the help folder override and the main window.
 */
#include "ui/mensajes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "ui/formulario.h"
#include "ui/presentador.h"

namespace ui {

namespace {

QString& Titulo() {
    static QString titulo = QStringLiteral("QOLTA");
    return titulo;
}

QString& Ayuda() {
    static QString carpeta;
    return carpeta;
}

QPointer<QWidget>& Principal() {
    static QPointer<QWidget> ventana;
    return ventana;
}

}  // namespace

QString TituloPrograma() {
    return Titulo();
}

void SetTituloPrograma(const QString& titulo) {
    Titulo() = titulo;
}

QWidget* VentanaPrincipal() {
    // Falls back to the active window when no main window was set or the one set was destroyed,
    // since the QPointer then reads null.
    return Principal() ? Principal().data() : QApplication::activeWindow();
}

void SetVentanaPrincipal(QWidget* ventana) {
    Principal() = ventana;
}

int MsgBox(const QString& prompt, int estilo, const QString& titulo) {
    PedidoMensaje pedido;
    pedido.texto = prompt;
    pedido.titulo = titulo.isEmpty() ? TituloPrograma() : titulo;
    // Example: estilo 772 gives botones 772 & 7 = 4, icono 772 & 112 = 0 and predeterminado (772 &
    // 768) >> 8 = 3; a button value above vbRetryCancel becomes vbOKOnly.
    pedido.botones = estilo & 7;
    if (pedido.botones > vbRetryCancel)
        pedido.botones = vbOKOnly;
    pedido.icono = estilo & 112;
    pedido.predeterminado = (estilo & 768) >> 8;
    return PresentadorActual().Mensaje(pedido);
}

QString InputBox(const QString& prompt, const QString& titulo, const QString& predeterminado) {
    PedidoEntrada pedido{prompt, titulo.isEmpty() ? TituloPrograma() : titulo, predeterminado};
    // A cancelled box and an empty typed text both give an empty string.
    return PresentadorActual().Entrada(pedido).value_or(QString());
}

int MostrarModal(QWidget& ventana) {
    QPointer<QWidget> w(&ventana);
    auto* formulario = qobject_cast<Formulario*>(&ventana);
    if (formulario) {
        // Loaded before the presenter shows it; the result is reset so one from an earlier show is
        // not returned.
        formulario->Cargar();
        formulario->SetResultado(0);
    }
    PresentadorActual().Modal(ventana);
    // The modal step may have unloaded and destroyed the window; the result is then 0.
    if (!w)
        return 0;
    if (formulario)
        return formulario->Resultado();
    if (auto* dialogo = qobject_cast<QDialog*>(w.data()))
        return dialogo->result();
    return 0;
}

QString ElegirCarpeta(const QString& titulo, const QString& inicial) {
    return PresentadorActual().Carpeta(titulo, inicial).value_or(QString());
}

QString CarpetaAyuda() {
    // An empty override means the ayuda folder beside the executable.
    if (!Ayuda().isEmpty())
        return Ayuda();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ayuda"));
}

void SetCarpetaAyuda(const QString& carpeta) {
    Ayuda() = carpeta;
}

void MostrarAyuda(const QString& pagina, const QString& ancla) {
    QString nombre = pagina.trimmed();
    QString marca = ancla;
    const qsizetype almohadilla = nombre.indexOf(QLatin1Char('#'));
    // Example: pagina "clientes#alta" with no ancla opens clientes.html in the help folder at
    // anchor alta; a given ancla wins over the part after '#'.
    if (almohadilla >= 0) {
        if (marca.isEmpty())
            marca = nombre.mid(almohadilla + 1);
        nombre.truncate(almohadilla);
    }
    if (marca.startsWith(QLatin1Char('#')))
        marca.remove(0, 1);
    if (nombre.isEmpty())
        nombre = QStringLiteral("index");
    if (!nombre.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
        nombre += QStringLiteral(".html");
    const QString archivo = QDir(CarpetaAyuda()).filePath(nombre);
    // A missing page gets an information box, and the presenter is never asked.
    if (!QFileInfo(archivo).isFile()) {
        MsgBox(QStringLiteral("No se encontró la página de ayuda:") + vbCrLf + archivo, vbInformation, QStringLiteral("Ayuda"));
        return;
    }
    QUrl url = QUrl::fromLocalFile(archivo);
    if (!marca.isEmpty())
        url.setFragment(marca);
    // False means no browser showed the page, so the user is given the file's path instead.
    if (!PresentadorActual().Ayuda(url))
        MsgBox(QStringLiteral("No hay un navegador que pueda mostrar la ayuda.") + vbCrLf +
                   QStringLiteral("La página se encuentra en:") + vbCrLf + archivo,
               vbInformation, QStringLiteral("Ayuda"));
}

void AbrirDocumento(const QString& ruta) {
    if (!PresentadorActual().AbrirDocumento(ruta))
        MsgBox(QStringLiteral("No hay una aplicación que pueda abrir el archivo.") + vbCrLf +
                   QStringLiteral("El archivo se encuentra en:") + vbCrLf + ruta,
               vbInformation, QStringLiteral("Abrir archivo"));
}

}  // namespace ui
