// The error reporter (boxes and log lines), the helper routines and the
// notice for a database in use.
#include "ado/bloqueos.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/sistema.h"
#include "locale/separadores.h"
#include "shell/ayudantes.h"
#include "shell/conexionempresa.h"
#include "shell/consultasql.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "ui/formulario.h"
#include "ui/guion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <cerrno>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Fixture that points the program folder at a folder of its own, so that the Error.log written by
// the reporter can be read back and checked by each test.
class Reportero : public ::testing::Test {
protected:
    // Error.log is written under the program folder, so every test writes to and reads from this
    // fixture's folder.
    void SetUp() override { qolta::SetCarpetaPrograma(carpeta.Raiz()); }
    // Resets the program folder to an empty path, so no later test keeps a path into this
    // fixture's folder.
    void TearDown() override { qolta::SetCarpetaPrograma(QString()); }
    // Returns the whole log as UTF-8 text, or an empty string when the file cannot be opened, for
    // example when nothing has been reported yet.
    QString Log() {
        QFile f(carpeta.Ruta(QStringLiteral("Error.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
    prueba::Carpeta carpeta;
};

}  // namespace

// Table-driven test: each error number and source must give one box with an expected title, first
// line, icon and buttons, or no box at all.
TEST_F(Reportero, CajaSegunElNumero) {
    struct Caso {
        std::int32_t numero;
        const char* fuente;
        const char* titulo;     // "" = the description; "-" = no box
        const char* primera;    // first line of the text
        int icono;
        int botones;
    };
    // Icons combine by adding their flags; the machine's conditions and the type, subscript and
    // device errors expect both information and exclamation.
    const int infoYExcl = ui::vbInformation + ui::vbExclamation;
    // The same number can answer differently by source. 3265 gives a box from "ADOX.Tables" but
    // stays silent from "adox.tables", so the source is compared with its case. E_UNEXPECTED gives
    // the printout notice only from "Informe".
    const Caso casos[] = {
        {13, "f", "", "Se ha tratado de asignar un tipo de datos que", infoYExcl, ui::vbOKOnly},
        {381, "f", "", "El subíndice está fuera del intervalo.", infoYExcl, ui::vbOKOnly},
        {71, "f", "", "El dispositivo de almacenamiento no está disponible.", infoYExcl, ui::vbOKOnly},
        {3022, "frmX", "Clave duplicada.", "Se ha tratado de guardar un valor que produciría una clave", ui::vbInformation,
         ui::vbOKOnly},
        {3021, "f", "Tabla sin Registros", "La tabla seleccionada no contiene ningún registro.", ui::vbInformation, ui::vbOKOnly},
        {3265, "ADOX.Tables", "Tabla inexistente", "La tabla seleccionada no existe en la base de datos", ui::vbInformation,
         ui::vbOKOnly},
        {3265, "adox.tables", "-", "", 0, 0},
        // A window's action refused because its company is no longer current.
        {qolta::ErrEmpresaNoVigente, "frmX", "-", "", 0, 0},
        {com::err::DatabaseDamaged, "f", "Base de datos dañada", "la descripción", ui::vbInformation, ui::vbOKOnly},
        {3491, "f", "QOLTA", "No se le ha asignado un valor adecuado a una variable,", 0, ui::vbOKOnly},
        {20526, "f", "Impresora no instalada", "No hay ninguna impresora instalada en el sistema ", ui::vbInformation, ui::vbOKOnly},
        {static_cast<std::int32_t>(0x800405E8u), "f", "Sin registros a visualizar",
         "No se han encontrado datos para visualizar en la grilla.", ui::vbInformation, ui::vbOKOnly},
        // The machine's conditions: named, with what to do; never "Error inesperado".
        {61, "f", "Disco lleno", "El disco que se encuentra en la unidad está lleno.", infoYExcl, ui::vbOKOnly},
        {70, "f", "Sin permiso de escritura", "la descripción", infoYExcl, ui::vbOKOnly},
        {76, "f", "Carpeta no disponible", "la descripción", infoYExcl, ui::vbOKOnly},
        {75, "f", "Archivo no disponible", "la descripción", infoYExcl, ui::vbOKOnly},
        {57, "f", "Archivo no disponible", "la descripción", infoYExcl, ui::vbOKOnly},
        {482, "f", "Error de impresora", "la descripción", infoYExcl, ui::vbOKOnly},
        // Another program holding a database: the office's condition too.
        {ado::kFileInUse, "f", "Base de datos en uso", "la descripción", ui::vbInformation, ui::vbOKOnly},
        // A printout of a period without rows is nothing to print; the same
        // number from anywhere else stays unexpected.
        {com::err::E_UNEXPECTED, "Informe", "Imprimir informe", "No hay datos para imprimir en el informe.", ui::vbInformation,
         ui::vbOKOnly},
        {com::err::E_UNEXPECTED, "Otro", "Error inesperado", "Se produjo el error Inesperado: la descripción Por favor contacte al "
                                                             "Servicio Tecnico.", ui::vbExclamation, ui::vbOKOnly},
        {14, "f", "Error inesperado", "Se produjo el error Inesperado: la descripción Por favor contacte al Servicio Tecnico.",
         ui::vbExclamation, ui::vbOKOnly},
    };
    // Each case gets a fresh Guion, so boxes queued or shown by one case cannot carry over into
    // the next.
    for (const Caso& c : casos) {
        ui::Guion guion;
        // An acceptance is queued only when a box is expected; a silent case has nothing queued
        // and must show nothing.
        if (QString::fromUtf8(c.titulo) != QLatin1String("-")) guion.Aceptar();
        qolta::MostrarMensajeError(c.numero, QStringLiteral("la descripción"), QString::fromUtf8(c.fuente), QStringLiteral("etiqueta"));
        if (QString::fromUtf8(c.titulo) == QLatin1String("-")) {
            EXPECT_TRUE(guion.Mostrados().empty()) << c.numero;
            continue;
        }
        // Exactly one box per report; a second box, or none, fails here before its fields are
        // read.
        ASSERT_EQ(guion.Mostrados().size(), 1u) << c.numero;
        const ui::Mostrado& m = guion.Mostrados()[0];
        // An empty title in the table means the description itself is the title. For example,
        // number 13 expects the title "la descripción".
        const QString titulo = QString::fromUtf8(c.titulo).isEmpty() ? QStringLiteral("la descripción") : QString::fromUtf8(c.titulo);
        EXPECT_EQ(m.titulo, titulo) << c.numero;
        // Only the first CRLF-separated line is compared, because the text goes on with further
        // lines after it.
        EXPECT_EQ(m.texto.split(QStringLiteral("\r\n")).first(), QString::fromUtf8(c.primera)) << c.numero;
        EXPECT_EQ(m.icono, c.icono) << c.numero;
        EXPECT_EQ(m.botones, c.botones) << c.numero;
    }
    // Every report wrote its line, the silent one too.
    EXPECT_EQ(Log().count(QStringLiteral("\r\n")), int(std::size(casos)));
}

// A system error met on a path becomes the condition's number, with a
// Spanish description naming the path; no text of the system's own.
TEST_F(Reportero, ErrorDelSistemaNombraLaRutaYLaCondicion) {
    // Maps a system errno to the error number it must become, with the reason expected after the
    // path.
    struct Caso {
        int codigo;
        std::int32_t numero;
        const char* motivo;
    };
    // EBADF has no reason of its own: it falls under number 75 with the general "el sistema no lo
    // permitió".
    const Caso casos[] = {
        {ENOSPC, 61, "no queda espacio en el disco."},
        {EDQUOT, 61, "no queda espacio en el disco."},
        {EROFS, 70, "el disco o la carpeta es de sólo lectura."},
        {EACCES, 70, "no tiene permiso sobre ese archivo o carpeta."},
        {ENOENT, 76, "la carpeta no existe o la unidad ya no está conectada."},
        {EIO, 57, "el disco o la unidad no responde."},
        {EBUSY, 75, "el archivo está en uso por otro programa."},
        {EBADF, 75, "el sistema no lo permitió"},
    };
    for (const Caso& c : casos) {
        // With no operation given, the description starts "No se pudo escribir '<path>': ".
        const com::Error e = com::ErrorDeSistema(c.codigo, QStringLiteral("/datos/citi.txt"));
        EXPECT_EQ(e.Number(), c.numero) << c.codigo;
        // Compared with startsWith, so anything written after the reason is allowed.
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("No se pudo escribir '/datos/citi.txt': ") +
                                               QString::fromUtf8(c.motivo)))
            << e.Description().toStdString();
        // The original errno is kept on the error as its system code, alongside the translated
        // number.
        EXPECT_EQ(e.SystemCode(), c.codigo);
        // Every number produced here counts as a condition of the machine; the generic E_FAIL
        // below does not.
        EXPECT_TRUE(com::EsCondicionDelEquipo(e.Number()));
    }
    EXPECT_FALSE(com::EsCondicionDelEquipo(com::err::E_FAIL));

    // A folder, and a database compacted through a copy of its own.
    EXPECT_EQ(com::ErrorDeSistema(ENOENT, QStringLiteral("/datos"), com::Operacion::EscribirEnCarpeta).Description(),
              QStringLiteral("No se pudo escribir en la carpeta '/datos': la carpeta no existe o la unidad ya no está conectada."));
    // The same condition told of the file the user knows: number, reason,
    // source and code kept; an error without a system code as it was.
    const com::Error enLaCopia = com::ErrorDeSistema(EROFS, QStringLiteral("/datos/.copia"), com::Operacion::Escribir, QStringLiteral("f"))
                                     .WithSourceSuffix(QStringLiteral("-g"));
    // CondicionEn restates an error raised on a temporary copy in terms of the file and operation
    // the user knows. The number, the reason, the source and the system code all carry over.
    const com::Error dicho = com::CondicionEn(enLaCopia, QStringLiteral("/datos/a.mdb"), com::Operacion::Compactar);
    EXPECT_EQ(dicho.Number(), com::err::PermissionDenied);
    EXPECT_EQ(dicho.Description(), QStringLiteral("No se pudo compactar '/datos/a.mdb': el disco o la carpeta es de sólo lectura."));
    // The suffix added by WithSourceSuffix survives the restating: "f" plus "-g" gives "f-g".
    EXPECT_EQ(dicho.Source(), QStringLiteral("f-g"));
    EXPECT_EQ(dicho.SystemCode(), EROFS);
    // An error built without a system code passes through CondicionEn with its description
    // unchanged.
    const com::Error sinCodigo(com::err::DiskFull, QStringLiteral("lleno"));
    EXPECT_EQ(com::CondicionEn(sinCodigo, QStringLiteral("/datos/a.mdb"), com::Operacion::Compactar).Description(), QStringLiteral("lleno"));
}

// An unexpected error shows its source and its number in signed decimal. Here 0x800405EA, read as
// a signed 32-bit value, prints as -2147219990.
TEST_F(Reportero, ErrorInesperadoConFuenteYNumeroDecimal) {
    ui::Guion guion;
    guion.Aceptar();
    // The fourth argument ("GuardarComprobante") does not appear anywhere in the expected box
    // text.
    qolta::MostrarMensajeError(static_cast<std::int32_t>(0x800405EAu), QStringLiteral("Fecha fuera"), QStringLiteral("Comprobantes"),
                               QStringLiteral("GuardarComprobante"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Se produjo el error Inesperado: Fecha fuera Por favor contacte al Servicio Tecnico.\r\n"
                                                   "Texto original:Fecha fuera\r\n"
                                                   "El error se produjo en: Comprobantes\r\n"
                                                   " Número de error: -2147219990"));
}

// Log line format: the number, the quoted description (inner quotes left as they are), the quoted
// source, the time as #yyyy-MM-dd HH:mm:ss#, the quoted tag, then CRLF.
TEST_F(Reportero, LineaDelRegistro) {
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(qolta::LineaDeRegistro(com::err::E_FAIL, QStringLiteral("dice \"algo\""), QStringLiteral("Motor"),
                                     QStringLiteral("frmPrincipal_Load"), momento),
              QStringLiteral("-2147467259,\"dice \"algo\"\",\"Motor\",#2024-03-05 14:07:09#,\"frmPrincipal_Load\"\r\n"));
    // Two acceptances are queued, one for each of the two boxes shown next.
    ui::Guion guion;
    guion.Aceptar().Aceptar();
    qolta::MostrarMensajeError(com::err::E_FAIL, QStringLiteral("uno"), QStringLiteral("s"), QStringLiteral("t1"));
    qolta::MostrarMensajeError(13, QStringLiteral("dos"), QStringLiteral("s"), QStringLiteral("t2"));
    // SkipEmptyParts drops the empty piece that follows the final CRLF, so two reports give
    // exactly two lines.
    const QStringList lineas = Log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("-2147467259,\"uno\",\"s\",#")));
    EXPECT_TRUE(lineas[1].endsWith(QStringLiteral(",\"t2\"")));
}

// The log names companies' files and what failed on them.
TEST_F(Reportero, SoloElDuenoLeeElRegistro) {
    // AnotarEnRegistro writes the log line without showing a box; the file must then be readable
    // and writable by its owner only.
    qolta::AnotarEnRegistro(com::err::E_FAIL, QStringLiteral("uno"), QStringLiteral("s"), QStringLiteral("t"));
    EXPECT_EQ(prueba::PermisosDe(carpeta.Ruta(QStringLiteral("Error.log"))), 0600);
    EXPECT_FALSE(Log().isEmpty());
}

// Reporting must neither throw nor show a password, even when the log cannot be written.
TEST_F(Reportero, NuncaFallaNiMuestraSecretos) {
    // A program folder that cannot take the log: the box still shows, nothing is raised.
    qolta::SetCarpetaPrograma(carpeta.Ruta(QStringLiteral("no/existe")));
    ui::Guion guion;
    guion.Aceptar();
    // The password is quoted and contains a semicolon, so masking cannot simply stop at the first
    // ';'. The source "pwd=otra" carries a secret too.
    qolta::MostrarMensajeError(com::err::E_FAIL,
                               QStringLiteral("No abre Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;"
                                              "Jet OLEDB:Database Password=\"s3;cr3t\";Mode=1"),
                               QStringLiteral("pwd=otra"), QStringLiteral("t"));
    // No piece of the password may remain, including the part after the quoted semicolon.
    EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("s3;cr3t")));
    EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("cr3t")));
    EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("otra")));
    // Parts of the connection text that are not secrets, such as the data source, stay readable.
    EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("Data Source=x.mdb")));
    // The installed key, taken from QOLTA_CLAVE_BD, is masked as "***" wherever it appears in the
    // text.
    qputenv("QOLTA_CLAVE_BD", "clave-instalada");
    EXPECT_EQ(qolta::SinSecretos(QStringLiteral("la clave-instalada no va")), QStringLiteral("la *** no va"));
    // Removed again so the variable does not leak into later tests.
    qunsetenv("QOLTA_CLAVE_BD");
}

// ComaPorPunto replaces only the first comma, so "1,2,3" becomes "1.2,3"; text without a comma is
// returned unchanged.
TEST(Ayudantes, ComaPorPuntoYCaminos) {
    EXPECT_EQ(qolta::ComaPorPunto(QStringLiteral("21,5")), QStringLiteral("21.5"));
    EXPECT_EQ(qolta::ComaPorPunto(QStringLiteral("1,2,3")), QStringLiteral("1.2,3"));
    EXPECT_EQ(qolta::ComaPorPunto(QStringLiteral("100")), QStringLiteral("100"));
    prueba::Carpeta carpeta;
    QFile f(carpeta.Ruta(QStringLiteral("a.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // For an existing file the path comes back unchanged; a missing file throws com::Error with
    // FileNotFound.
    EXPECT_EQ(qolta::ObtenerCaminoCorto(carpeta.Ruta(QStringLiteral("a.mdb"))), carpeta.Ruta(QStringLiteral("a.mdb")));
    try {
        qolta::ObtenerCaminoCorto(carpeta.Ruta(QStringLiteral("b.mdb")));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::FileNotFound);
    }
    // The text is cut at the first NUL character; text with no NUL is returned whole.
    EXPECT_EQ(qolta::RecortarEnNulo(QStringLiteral("abc") + QChar(0) + QStringLiteral("zz")), QStringLiteral("abc"));
    EXPECT_EQ(qolta::RecortarEnNulo(QStringLiteral("abc")), QStringLiteral("abc"));
}

// The standard dialogs speak Spanish (the translations come with the packages
// the build installs).
TEST(Ayudantes, LosDialogosDeQtHablanCastellano) {
    // Returns true only when the Qt translations were loaded; the lookups below then give the
    // Spanish texts.
    ASSERT_TRUE(qolta::CargarTraduccionesQt());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
}

// Every toolbar image is square and comes in every size a toolbar uses.
TEST(Ayudantes, LasImagenesDeLasBarrasTienenTodasElMismoTamano) {
    // Every toolbar image name, each checked at every side length in kLadosIcono.
    for (const char* nombre : {"nuevo", "guardar", "modificar", "eliminar", "cancelar", "buscar", "imprimir", "ayuda", "salir", "exportar",
                               "exportarexcel", "mostrar", "listo", "empresas", "ventas", "compras", "configuracion"}) {
        const QIcon icono = qolta::Icono(QLatin1String(nombre));
        // The pixmap is asked for at device pixel ratio 1.0, so its size must match the requested
        // square exactly.
        for (const int lado : qolta::kLadosIcono)
            EXPECT_EQ(icono.pixmap(QSize(lado, lado), 1.0).size(), QSize(lado, lado)) << nombre << " " << lado;
    }
    // An unknown name gives a null icon rather than a placeholder.
    EXPECT_TRUE(qolta::Icono(QStringLiteral("ninguno")).isNull());
}

// Setting separators changes only what the process reads back; the system's own decimal separator
// stays as it was.
TEST(Ayudantes, SeparadoresDelProcesoSolamente) {
    const QString sistema = loc::SystemDecimalSeparator();
    qolta::EstablecerConfiguracionRegional(qolta::LOCALE_SDECIMAL, QStringLiteral(","));
    qolta::EstablecerConfiguracionRegional(qolta::LOCALE_STHOUSAND, QStringLiteral("."));
    EXPECT_EQ(qolta::ObtenerConfiguracionRegional(qolta::LOCALE_SDECIMAL), QStringLiteral(","));
    EXPECT_EQ(qolta::ObtenerConfiguracionRegional(qolta::LOCALE_STHOUSAND), QStringLiteral("."));
    EXPECT_EQ(loc::SystemDecimalSeparator(), sistema);
    ui::Guion guion;
    // Key 99 is not handled: it shows one box, which must be accepted, and returns an empty
    // string.
    guion.Aceptar();
    EXPECT_EQ(qolta::ObtenerConfiguracionRegional(99), QString());
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se pudo obtener la configuración deseada"));
    // Restores the separators from the system so later tests start from the machine's settings.
    loc::ResetFromSystem();
}

// Returns the index of the checked button, or -1 when none is checked. The second argument is
// added to that index: b at index 1 plus 1 gives 2.
TEST(Ayudantes, OpcionSeleccionada) {
    QRadioButton a, b, c;
    EXPECT_EQ(qolta::OpcionSeleccionada({&a, &b, &c}), -1);
    b.setChecked(true);
    EXPECT_EQ(qolta::OpcionSeleccionada({&a, &b, &c}), 1);
    EXPECT_EQ(qolta::OpcionSeleccionada({&a, &b, &c}, 1), 2);
}

TEST(Ayudantes, AutoFindCompletaYSoltaTeclas) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Buenos Aires"), QStringLiteral("Córdoba")});
    combo.setCurrentIndex(-1);
    combo.lineEdit()->clear();
    // Typing 'b' matches "Buenos Aires" ignoring case. The item is completed, the text after the
    // typed letters is selected, and 0 is returned so the key is consumed.
    EXPECT_EQ(qolta::AutoFind(combo, 'b', false), 0);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("Buenos Aires"));
    EXPECT_EQ(combo.lineEdit()->selectionStart(), 1);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("uenos Aires"));
    // "bx" finds nothing: the key goes on (or is dropped when limited to the list).
    EXPECT_EQ(qolta::AutoFind(combo, 'x', false), int('x'));
    EXPECT_EQ(qolta::AutoFind(combo, 'x', true), 0);
    // Accented letters complete like any other, accents and case aside.
    EXPECT_EQ(qolta::AutoFind(combo, 0xF3, false), int(0xF3));  // "bó" begins nothing
    combo.lineEdit()->clear();
    // "cÓr" matches "Córdoba" ignoring accents and case; each key returns 0 and "doba" is left
    // selected.
    for (const QChar c : QStringLiteral("cÓr")) EXPECT_EQ(qolta::AutoFind(combo, c.unicode(), false), 0);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("doba"));
    combo.lineEdit()->clear();
    // Plain "cor" is replaced by the item's own spelling, accent included.
    for (const QChar c : QStringLiteral("cor")) qolta::AutoFind(combo, c.unicode(), false);
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("Córdoba"));
    // Backspace at the start clears the box.
    combo.lineEdit()->setCursorPosition(1);
    combo.lineEdit()->deselect();
    EXPECT_EQ(qolta::AutoFind(combo, 8, false), 0);
    EXPECT_EQ(combo.lineEdit()->text(), QString());

    // Selects the item that begins with "có", which is index 1. An empty text and a text that
    // matches nothing leave the index where it was.
    qolta::SeleccionarContenidoEnCombo(combo, QStringLiteral("có"));
    EXPECT_EQ(combo.currentIndex(), 1);
    qolta::SeleccionarContenidoEnCombo(combo, QString());
    qolta::SeleccionarContenidoEnCombo(combo, QStringLiteral("zz"));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(Ayudantes, FormularioCargadoDistingueMayusculas) {
    // Cargar makes FormularioCargado find the form by its exact name; a different case does not
    // match, and after Descargar it is no longer found.
    auto* f = new ui::Formulario(QStringLiteral("frmPrueba"));
    f->Cargar();
    EXPECT_TRUE(qolta::FormularioCargado(QStringLiteral("frmPrueba")));
    EXPECT_FALSE(qolta::FormularioCargado(QStringLiteral("FRMPRUEBA")));
    f->Descargar();
    EXPECT_FALSE(qolta::FormularioCargado(QStringLiteral("frmPrueba")));
}

// EnteroSQL and DecimalSQL return the text to place in SQL, or nothing when the input is refused.
TEST(Ayudantes, NumerosTecleadosComoEntranEnSQL) {
    struct Caso {
        const char* texto;
        const char* entero;   // nullptr: refused
        const char* decimal;  // nullptr: refused
    };
    // Examples: " 0012 " gives the integer "12" but the decimal "0012"; ",5" gives "0.5" and "21,"
    // gives "21". Signs, exponents, thousand separators, inner blanks and extra text are refused,
    // and "99999999999" is refused as an integer yet accepted as a decimal.
    const Caso casos[] = {
        {"12", "12", "12"},         {" 0012 ", "12", "0012"}, {"0", "0", "0"},
        {"21,5", nullptr, "21.5"},  {"21.5", nullptr, "21.5"}, {",5", nullptr, "0.5"},
        {"21,", nullptr, "21"},     {",", nullptr, nullptr},   {"", nullptr, nullptr},
        {"   ", nullptr, nullptr},  {"-3", nullptr, nullptr},  {"+3", nullptr, nullptr},
        {"12a", nullptr, nullptr},  {"1e3", nullptr, nullptr}, {"10,5,1", nullptr, nullptr},
        {"1.000,5", nullptr, nullptr}, {"21,5, CUIT='1'", nullptr, nullptr}, {"1 2", nullptr, nullptr},
        {"99999999999", nullptr, "99999999999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto entero = qolta::EnteroSQL(QString::fromUtf8(c.texto));
        const auto decimal = qolta::DecimalSQL(QString::fromUtf8(c.texto));
        EXPECT_EQ(entero.has_value(), c.entero != nullptr);
        // has_value was already checked above, so this comparison runs only when both sides hold a
        // value.
        if (entero && c.entero) {
            EXPECT_EQ(*entero, QString::fromUtf8(c.entero));
        }
        EXPECT_EQ(decimal.has_value(), c.decimal != nullptr);
        if (decimal && c.decimal) {
            EXPECT_EQ(*decimal, QString::fromUtf8(c.decimal));
        }
    }
}

// The notice for a database another program holds names the company in one
// sentence: a name that ends in its own period takes no second one. Any
// other error is left to the caller, with nothing shown.
TEST(Ayudantes, ElAvisoDeEmpresaEnUsoTerminaConUnSoloPunto) {
    // The company name shapes the first line: a name ending in '.' gets no second period, and an
    // empty name speaks of the system's databases.
    const struct {
        const char* empresa;
        const char* primeraLinea;
    } casos[] = {
        {"Fábrica Norte S.A.", "Otro programa está usando la empresa Fábrica Norte S.A."},
        {"Norte SRL", "Otro programa está usando la empresa Norte SRL."},
        {"", "Otro programa está usando las bases de datos del sistema."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        ui::Guion guion;
        guion.Aceptar();
        // For kFileInUse it shows one information box and returns true.
        EXPECT_TRUE(qolta::AvisarEnUso(com::Error(ado::kFileInUse, QStringLiteral("en uso")), QString::fromUtf8(c.empresa)));
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        // The first line is taken with section on ui::vbCrLf, so any lines that follow are
        // ignored.
        EXPECT_EQ(guion.Ultimo().texto.section(ui::vbCrLf, 0, 0), QString::fromUtf8(c.primeraLinea));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    }
    // Nothing is queued here: any other error must return false and show no box at all.
    ui::Guion guion;
    EXPECT_FALSE(qolta::AvisarEnUso(com::Error(com::err::FileNotFound, QStringLiteral("no está")), QStringLiteral("Norte SRL")));
    EXPECT_TRUE(guion.Mostrados().empty());
}
