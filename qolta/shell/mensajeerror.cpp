/*
 * Turns an error's number, description and source into a message box for the user and a line in
 * Error.log. MostrarMensajeError first strips passwords and the installed database key from the
 * texts. Then AvisarConexionDeMantenimiento may answer a connection closed by the program's own
 * maintenance; otherwise CajaPara picks a Caja (title, lines, style and whether to show it) and
 * ui::MsgBox shows it. AnotarEnRegistro runs after the box in every case. A file held by another
 * program gets its own box through EnUso and CajaEnUso, which AvisarArchivoEnUso also offers to
 * callers that name the company themselves. Failures while showing a box or writing the log are
 * swallowed.
 */
#include "shell/mensajeerror.h"

#include "ado/bloqueos.h"
#include "ado/connection.h"
#include "ado/fallos.h"
#include "com/error.h"
#include "com/errors.h"
#include "shell/conexionempresa.h"
#include "shell/destinos.h"
#include "shell/empresadeventana.h"
#include "shell/empresaactual.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "ui/mensajes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace qolta {
namespace {

constexpr int kInfoYExclamacion = ui::vbInformation + ui::vbExclamation;  // 112

// A box ready for ui::MsgBox; `mostrar` false lets CajaPara ask for no box at all while the error
// is still logged.
struct Caja {
    QString titulo;  // empty: the program's title
    QStringList lineas;
    int estilo = ui::vbOKOnly;
    bool mostrar = true;
};

// Each entry of the list becomes one line of the box, joined with vbCrLf.
QString Lineas(const QStringList& l) { return l.join(ui::vbCrLf); }

// The source by which CajaPara tells an E_UNEXPECTED raised by a printout from an unexpected
// fault.
const QString kFuenteInformes = QStringLiteral("Informe");
const QString kTituloSinDatos = QStringLiteral("Imprimir informe");
const QString kSinDatosParaImprimir = QStringLiteral("No hay datos para imprimir en el informe.");

// The fallback box for any number CajaPara does not recognise, and for recognised ones outside
// their special condition. It shows the description, the source and the number together.
Caja CajaInesperada(std::int32_t numero, const QString& descripcion, const QString& fuente) {
    return {QStringLiteral("Error inesperado"),
            {QStringLiteral("Se produjo el error Inesperado: ") + descripcion + QStringLiteral(" Por favor contacte al Servicio Tecnico."),
             QStringLiteral("Texto original:") + descripcion, QStringLiteral("El error se produjo en: ") + fuente,
             QStringLiteral(" Número de error: ") + QString::number(numero)},
            ui::vbExclamation};
}

// Another program holds the file (a long write, or the file taken for
// itself): the office's condition, not the program's fault. The description
// names the file; `empresa` the company whose file it is (empty: none named).
Caja CajaEnUso(const QString& descripcion, const QString& empresa) {
    QStringList lineas;
    if (!empresa.isEmpty()) {
        // A name that ends in its own period ("S.A.") ends the sentence.
        const QString fin = empresa.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        lineas << QStringLiteral("Otro programa está usando la empresa ") + empresa + fin;
    }
    lineas << descripcion
           << QStringLiteral("Ciérrelo en ese programa, o espere a que termine, y vuelva a intentarlo. No se ha modificado nada.");
    // The title changes with whether a company is named: "Empresa en uso" or "Base de datos en
    // uso".
    return {empresa.isEmpty() ? QStringLiteral("Base de datos en uso") : QStringLiteral("Empresa en uso"), lineas,
            ui::vbInformation};
}

// A held file shows in two ways: the number ado::kFileInUse, or an E_FAIL whose description
// ado::CausaDe classifies as Bloqueo. Any other E_FAIL has no case in the switch and reaches
// CajaInesperada.
bool EnUso(std::int32_t numero, const QString& descripcion) {
    return numero == ado::kFileInUse ||
           (numero == com::err::E_FAIL && ado::CausaDe(com::Error(numero, descripcion)) == ado::CausaDeFallo::Bloqueo);
}

Caja CajaPara(std::int32_t numero, const QString& descripcion, const QString& fuente) {
    if (EnUso(numero, descripcion)) {
        const DatosEmpresa& actual = EmpresaActual();
        // The current company is named only when its database file name appears in the
        // description. The empty-name test matters because QString::contains with an empty string
        // is true for every description.
        const bool esLaActual = actual.codigo > 0 && !actual.nombreBD.isEmpty() && descripcion.contains(actual.nombreBD);
        return CajaEnUso(descripcion, esLaActual ? actual.razonSocial : QString());
    }
    // Each numbered case is recognised only by the text of its box. Many of them use the
    // description itself as the box's title.
    switch (numero) {
        case 5:
            return {descripcion,
                    {QStringLiteral("El argumento o la llamada al procedimiento no son válidos."),
                     QStringLiteral("Las causas de este error se deben a que probablemente un argumento, "),
                     QStringLiteral("excede el intervalo de valores permitidos. Para corroborarlo revise"),
                     QStringLiteral("los intervalos permitidos para los argumentos.")},
                    kInfoYExclamacion};
        case 6:
            return {descripcion,
                    {QStringLiteral("Un desbordamiento ocurre cuanto intenta realizar una asignación"),
                     QStringLiteral("que supera las limitaciones del tipo de variable utilizada."),
                     QStringLiteral("Para solucionarlo asigne un valor adecuado al tipo de variable."),
                     QStringLiteral("Si el error persite consulte al servicio técnico.")},
                    kInfoYExclamacion};
        case 7:
            return {descripcion,
                    {QStringLiteral("Se requiere más memoria de la que se dispone."),
                     QStringLiteral("Para solucionarlo cierre algunas aplicaciones abiertas o recidentes.")},
                    kInfoYExclamacion};
        // Both numbers share the out-of-range subscript box.
        case 9:
        case 381:
            return {descripcion,
                    {QStringLiteral("El subíndice está fuera del intervalo."),
                     QStringLiteral("Es un problema interno, para su solución contacte al servicio técnico.")},
                    kInfoYExclamacion};
        case 11:
            return {descripcion,
                    {QStringLiteral("Se ha intentado realizar una división por cero."),
                     QStringLiteral("Revise los datos ingresados, si el problema persiste"),
                     QStringLiteral("contacte al servicio técnico.")},
                    kInfoYExclamacion};
        case 13:
            return {descripcion,
                    {QStringLiteral("Se ha tratado de asignar un tipo de datos que"),
                     QStringLiteral("no coincide con la variable que se utiliza para guardar el valor,"),
                     QStringLiteral("Revise los datos ingresados, si el problema persiste"),
                     QStringLiteral("contacte al servicio técnico.")},
                    kInfoYExclamacion};
        case 48:
            return {descripcion,
                    {QStringLiteral("La aplicación utiliza una librería que no se encuentra."),
                     QStringLiteral("Por favor contacte al servicio técnico para que le solucionen el problema.")},
                    kInfoYExclamacion};
        case 52:
            return {descripcion,
                    {QStringLiteral("La aplicación utiliza un archivo que no se encuentra."),
                     QStringLiteral("El error se produjo porque el archivo tiene un nombre que"),
                     QStringLiteral("no es válido o no cumple con las normas del sistema operativo.")},
                    kInfoYExclamacion};
        case 53:
            return {descripcion,
                    {QStringLiteral("La aplicación utiliza un archivo que no se encuentra."),
                     QStringLiteral("Por favor contacte al servicio técnico para que le solucionen el problema.")},
                    kInfoYExclamacion};
        // The machine's conditions: what happened, to which file or folder
        // (the description names it) and what to do; they are the office's
        // to mend, not the program's faults.
        case com::err::DiskFull:
            return {QStringLiteral("Disco lleno"),
                    {QStringLiteral("El disco que se encuentra en la unidad está lleno."), descripcion,
                     QStringLiteral("Libere espacio en el disco o elija otra carpeta, y vuelva a intentarlo.")},
                    kInfoYExclamacion};
        case com::err::PermissionDenied:
            return {QStringLiteral("Sin permiso de escritura"),
                    {descripcion,
                     QStringLiteral("Elija otra carpeta, o pida permiso sobre ésta a quien administra el equipo, y vuelva a "
                                    "intentarlo.")},
                    kInfoYExclamacion};
        case com::err::PathNotFound:
            return {QStringLiteral("Carpeta no disponible"),
                    {descripcion, QStringLiteral("Conecte de nuevo la unidad o elija otra carpeta, y vuelva a intentarlo.")},
                    kInfoYExclamacion};
        case com::err::PathFileAccessError:
        case com::err::DeviceIOError:
            return {QStringLiteral("Archivo no disponible"),
                    {descripcion, QStringLiteral("Compruebe que el disco o la unidad estén conectados y funcionen, y vuelva a "
                                                 "intentarlo.")},
                    kInfoYExclamacion};
        case com::err::PrinterError:
            return {QStringLiteral("Error de impresora"),
                    {descripcion, QStringLiteral("Compruebe que la impresora esté encendida y acepte trabajos, y vuelva a "
                                                 "intentarlo.")},
                    kInfoYExclamacion};
        case com::err::ImpresoraQuitada:
            // The description says which printer and what to do: the one
            // above about a printer switched off would be wrong here.
            return {QStringLiteral("Impresora inexistente"), {descripcion}, kInfoYExclamacion};
        // Both numbers share the unavailable storage device box.
        case 68:
        case 71:
            return {descripcion,
                    {QStringLiteral("El dispositivo de almacenamiento no está disponible."),
                     QStringLiteral("Por favor inserte un CD o disket en la unidad seleccionada.")},
                    kInfoYExclamacion};
        case 91:
            return {QStringLiteral("Error de variable"),
                    {QStringLiteral("La variable de objeto no esta establecida. "), QStringLiteral("Por favor llame al servicio tecnico."),
                     QStringLiteral("El error se produjo en: ") + fuente},
                    ui::vbInformation};
        case 3020:
            return {descripcion,
                    {QStringLiteral("Se ha producido un error debido a que se ha tratado de"),
                     QStringLiteral("guardar un registro en forma incorrecta. Solamente se puede"),
                     QStringLiteral("solucionar llamando al servicio técnico."), QStringLiteral("El error se produjo en: ") + fuente},
                    ui::vbInformation};
        case 3021:
            return {QStringLiteral("Tabla sin Registros"),
                    {QStringLiteral("La tabla seleccionada no contiene ningún registro."),
                     QStringLiteral("Hasta que no ingrese datos no podrá recorrer la base de datos"),
                     QStringLiteral("o eliminar algún registro.")},
                    ui::vbInformation};
        case 3022:
            return {QStringLiteral("Clave duplicada."),
                    {QStringLiteral("Se ha tratado de guardar un valor que produciría una clave"),
                     QStringLiteral("duplicada en una tabla. Por ejemplo 2 clientes con los mismos"),
                     QStringLiteral("códigos identificatorios. Para solucionarlo cambie los valores"),
                     QStringLiteral("en los campos para que no haya valores duplicados."),
                     QStringLiteral("Si el error persiste llame al servicio técnico."), QStringLiteral("El error se produjo en: ") + fuente},
                    ui::vbInformation};
        // AvisarConexionDeMantenimiento has already taken the cases caused by the program's own
        // maintenance before this point.
        case com::err::ConnectionInvalid:
            // The current company is one whose database is not open (its
            // record names no file): nothing was read or written.
            if (EmpresaActual().codigo > 0 && adocntEmpresaActual().State() != ado::adStateOpen)
                return {QStringLiteral("Empresa sin base de datos"),
                        {QStringLiteral("La empresa ") + EmpresaActual().razonSocial + QStringLiteral(" no tiene una base de datos abierta:"),
                         QStringLiteral("su registro no indica un archivo de base de datos."),
                         QStringLiteral("No se ha leído ni modificado nada.")},
                        ui::vbInformation};
            // With no current company, or with its connection open, this error is treated as
            // unexpected.
            return CajaInesperada(numero, descripcion, fuente);
        case com::err::DatabaseDamaged:
            // Wherever a read met the damage: the file is named, and the
            // read's transaction was rolled back, so nothing was written.
            return {QStringLiteral("Base de datos dañada"),
                    {descripcion, QStringLiteral("No se ha modificado. Puede recuperarla restaurando un respaldo desde Configuración.")},
                    ui::vbInformation};
        case com::err::ArchivoReemplazado: {
            // The open file is no one's now: the company chosen again opens
            // the one that replaced it. What was being saved stays typed.
            const DatosEmpresa& actual = EmpresaActual();
            // Same test as for a file in use: only the current company whose file name appears in
            // the description gets the lines that name it and tell the user to choose it again.
            const bool esLaActual = actual.codigo > 0 && !actual.nombreBD.isEmpty() && descripcion.contains(actual.nombreBD);
            QStringList lineas{descripcion};
            if (esLaActual)
                lineas << QStringLiteral("Otro programa reemplazó la base de datos de la empresa ") + actual.razonSocial +
                              QStringLiteral(" (al compactarla o restaurarla) mientras este programa la tenía abierta.")
                       << QStringLiteral("Elija de nuevo la empresa en la lista de empresas y vuelva a intentarlo: lo que haya escrito "
                                         "sigue en la ventana.");
            else
                lineas << QStringLiteral("Salga del sistema y vuelva a iniciarlo para trabajar sobre el archivo nuevo.");
            return {QStringLiteral("Base de datos reemplazada"), lineas, ui::vbInformation};
        }
        case com::err::DestinoVedado:
            // The file and what it is are named; nothing was written.
            return {kTituloDestinoVedado, {descripcion}, ui::vbInformation};
        case 3077:
            return {QStringLiteral("Error de sintaxis"),
                    {QStringLiteral("Se produjo un error de sintaxis debido a un error de programación."),
                     QStringLiteral("Llame al servicio técnico para que le resuelvan el problema.")},
                    ui::vbInformation};
        case 3265:
            // Only a missing table reported from ADOX.Tables gets a box; any other 3265 falls to
            // the silent box below, and is still logged.
            if (fuente == QLatin1String("ADOX.Tables"))
                return {QStringLiteral("Tabla inexistente"), {QStringLiteral("La tabla seleccionada no existe en la base de datos")},
                        ui::vbInformation};
            return {QString(), {}, 0, false};
        case ErrEmpresaNoVigente:
            // A window left on a company no longer current was closed when
            // the company changed: its refused action is nothing to tell.
            return {QString(), {}, 0, false};
        case 3491:
            return {QString(),
                    {QStringLiteral("No se le ha asignado un valor adecuado a una variable,"),
                     QStringLiteral("revise que ha ingresado todos los datos bien."),
                     QStringLiteral("Si el error sigue llame al servicio técnico.")},
                    ui::vbOKOnly};
        case 8005:
            return {QStringLiteral("El puerto ya está abierto"), {QStringLiteral("Se intento abrir el puerto el cual ya está abierto.")},
                    ui::vbInformation};
        case 20526:
            return {QStringLiteral("Impresora no instalada"), {QStringLiteral("No hay ninguna impresora instalada en el sistema ")},
                    ui::vbInformation};
        case com::err::E_UNEXPECTED:
            // A printout of a period without vouchers is no program fault.
            if (fuente == kFuenteInformes)
                return {kTituloSinDatos, {kSinDatosParaImprimir}, ui::vbInformation};
            return CajaInesperada(numero, descripcion, fuente);
        // Numbers above vbObjectError are the program's own errors, told here as a deleted record
        // or as an empty grid.
        case com::err::vbObjectError + 2514:
            return {QStringLiteral("Registro inexistente"),
                    {QStringLiteral("Los datos que intentó modificar ya no existen: fueron eliminados, quizás desde otra "
                                    "computadora."),
                     QStringLiteral("No se guardó ningún cambio.")},
                    ui::vbInformation};
        case com::err::vbObjectError + 1512:
            return {QStringLiteral("Sin registros a visualizar"),
                    {QStringLiteral("No se han encontrado datos para visualizar en la grilla.")}, ui::vbInformation};
        default:
            return CajaInesperada(numero, descripcion, fuente);
    }
}

}  // namespace

// Shows the same text and title as the box for an E_UNEXPECTED from "Informe", for callers that
// find there is nothing to print before any error is raised.
void AvisarSinDatosParaImprimir() { ui::MsgBox(kSinDatosParaImprimir, ui::vbInformation, kTituloSinDatos); }

// Example: "Provider=x;Pwd='a;b';Data Source=y" becomes "Provider=x;Pwd=***;Data Source=y": the
// quoted value is matched whole, and an unquoted one runs to the next semicolon. The installed key
// is then replaced wherever it appears, but only when it has at least four characters.
QString SinSecretos(const QString& texto) {
    QString t = texto;
    // "…Password=valor;" in any connection text, quoted values included.
    static const QRegularExpression clave(QStringLiteral(R"((password|pwd)\s*=\s*("[^"]*"|'[^']*'|[^;]*))"),
                                          QRegularExpression::CaseInsensitiveOption);
    t.replace(clave, QStringLiteral("\\1=***"));
    const QString instalada = esquema::ClaveBD();
    if (instalada.size() >= 4) t.replace(instalada, QStringLiteral("***"));
    return t;
}

QString LineaDeRegistro(std::int32_t numero, const QString& descripcion, const QString& fuente, const QString& etiqueta,
                        const QDateTime& momento) {
    // One comma-separated line per error: the number, the description, source and timestamp
    // ("yyyy-MM-dd HH:mm:ss", between #) and the label, ending in CRLF. The text fields are
    // quoted.
    return QStringLiteral("%1,\"%2\",\"%3\",#%4#,\"%5\"\r\n")
        .arg(numero)
        .arg(descripcion, fuente, momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), etiqueta);
}

namespace {

// A connection closed by the program's own maintenance, not a fault: a run
// under way is told as the run; a master that its run's end could not open
// again is opened now (or its condition told), for the user to try again.
bool AvisarConexionDeMantenimiento(std::int32_t numero) {
    // Only ConnectionInvalid can come from maintenance; every other number goes on to CajaPara.
    if (numero != com::err::ConnectionInvalid) return false;
    // While a run is under way its own notice replaces any box from CajaPara.
    if (CorridaEnCurso() != Corrida::Ninguna) {
        AvisarCorridaEnCurso();
        return true;
    }
    const ado::Connection& maestra = adocntEmpresas();
    // An open master, or one with no connection string, was not closed by maintenance, so the
    // error goes on to CajaPara.
    if (maestra.State() == ado::adStateOpen || maestra.ConnectionString().isEmpty()) return false;
    // When MaestraDisponible fails no box is shown here; the function still answers true, so
    // CajaPara adds no second box.
    if (MaestraDisponible())
        ui::MsgBox(QStringLiteral("La base de datos de empresas no estaba abierta y se acaba de abrir de nuevo.") + ui::vbCrLf +
                       QStringLiteral("No se ha leído ni modificado nada: vuelva a intentarlo."),
                   ui::vbInformation, QStringLiteral("Base de datos de empresas"));
    return true;
}

}  // namespace

void MostrarMensajeError(std::int32_t numero, const QString& descripcionOriginal, const QString& fuenteOriginal,
                         const QString& etiqueta) {
    // Sanitised once, so that the box, and the log line written below, never carry a password or
    // the installed key.
    const QString descripcion = SinSecretos(descripcionOriginal);
    const QString fuente = SinSecretos(fuenteOriginal);
    try {
        if (!AvisarConexionDeMantenimiento(numero)) {
            const Caja caja = CajaPara(numero, descripcion, fuente);
            if (caja.mostrar) ui::MsgBox(Lineas(caja.lineas), caja.estilo, caja.titulo);
        }
    } catch (...) {
        // A box that cannot be shown costs the box, never the caller.
    }
    // Logged even when the box was suppressed, not shown, or failed to show.
    AnotarEnRegistro(numero, descripcion, fuente, etiqueta);
}

void AnotarEnRegistro(std::int32_t numero, const QString& descripcion, const QString& fuente, const QString& etiqueta) {
    try {
        // The log lives in the program's folder; Append keeps every earlier line.
        QFile log(QDir(CarpetaPrograma()).filePath(QStringLiteral("Error.log")));
        // The log names companies' files and what failed on them: its owner's alone.
        if (log.open(QIODevice::Append | QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            log.write(LineaDeRegistro(numero, SinSecretos(descripcion), SinSecretos(fuente), etiqueta, QDateTime::currentDateTime())
                          .toUtf8());
    } catch (...) {
    }
}

// The same test CajaPara applies, for callers that catch a com::Error and want to handle a held
// file themselves.
bool EsArchivoEnUso(const com::Error& e) { return EnUso(e.Number(), e.Description()); }

// Unlike CajaPara, the company is named by the caller, and the box is always shown, with no
// maintenance check. An empty `empresa` gives the "Base de datos en uso" box.
void AvisarArchivoEnUso(const com::Error& e, const QString& empresa, const QString& etiqueta) {
    const QString descripcion = SinSecretos(e.Description());
    try {
        const Caja caja = CajaEnUso(descripcion, empresa);
        ui::MsgBox(Lineas(caja.lineas), caja.estilo, caja.titulo);
    } catch (...) {
    }
    AnotarEnRegistro(e.Number(), descripcion, SinSecretos(e.Source()), etiqueta);
}

void MostrarMensajeError(const com::Error& e, const QString& etiqueta) {
    // Passes the error's raw texts on; the overload above sanitises them.
    MostrarMensajeError(e.Number(), e.Description(), e.Source(), etiqueta);
}

}  // namespace qolta
