// Where a file the user named may be written: what the rule says of each
// database of the program, reached directly or through a link, "..", another
// letter case or another name of the same file, of a file the program has
// open and of plain files; and every window that writes such a file driven
// into each kind of target: a database or an open file is refused with its
// notice and stays byte for byte (and still opens), a plain file is replaced
// only after a Yes, a new file is written.
#include "app/frmprincipal.h"
#include "books/frminformes.h"
#include "books/paneltotal.h"
#include "exports/citi.h"
#include "exports/frmexportciti.h"
#include "exports/frmexportpercep.h"
#include "grid/grilla.h"
#include "masterdata/panelgasoil.h"
#include "printer/printer.h"
#include "qolta/exports/percepciones_prueba.h"
#include "shell/destinos.h"
#include "shell/esquema.h"
#include "support/fixtures.h"
#include "ui/combo.h"
#include "ui/dirlistbox.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

using qolta::ClaseDestino;

namespace {

// The reasons below are compared whole against Destino::motivo and, through Aviso, against the
// notice's text. Any change to the rule's wording has to be matched here word for word.
const QString kEmpresa = QStringLiteral("es la base de datos de la empresa \"Empresa de Prueba SA\"");
const QString kMaestra = QStringLiteral("es la base de datos de empresas");
const QString kPlantilla = QStringLiteral("es la base de datos modelo de las empresas nuevas");
const QString kAbierto = QStringLiteral("está abierto en el programa");
const QString kNombreDeBase =
    QStringLiteral("tendría nombre de base de datos (.mdb) en una carpeta de bases de datos del programa");
// Content put into an existing target before a case. A file that still holds exactly these bytes
// afterwards shows it was not replaced, either after a No or after a refusal.
const QByteArray kAnterior = "contenido anterior\r\n";

// A file that cannot be opened reads as the marker text. A target that a window deleted therefore
// differs from its earlier bytes instead of passing as an empty file.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// A failed ASSERT here returns only from this helper. The failure is still recorded, but the
// calling test keeps running.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(bytes);
}

// The full text of the refusal notice: the path in quotes, the reason, a CRLF line break and the
// fixed advice. For example, Aviso(Prog("empresas.mdb"), kMaestra) yields "No se puede escribir en
// el archivo \"…/prog/empresas.mdb\": es la base de datos de empresas.\r\nNo se escribió nada…".
QString Aviso(const QString& ruta, const QString& motivo) {
    return QStringLiteral("No se puede escribir en el archivo \"%1\": %2.\r\n"
                          "No se escribió nada. Elija otro nombre de archivo u otra carpeta.")
        .arg(ruta, motivo);
}

// Builds on the purchases-with-perceptions fixture. It adds complete supplier identity data and an
// output folder where the tests create targets, links and written files.
class Destinos : public prueba::ComprasConPercepciones {
protected:
    void SetUp() override {
        ComprasConPercepciones::SetUp();
        // Identity data complete: the CITI export asks nothing about it.
        Ejecutar(QStringLiteral("UPDATE Proveedores SET IdDocumento = 80"));
        // mkpath also succeeds when the folder is already there, so SetUp holds whether or not an
        // earlier step made it.
        ASSERT_TRUE(QDir().mkpath(Salida()));
    }
    // Calls Descargar on each window type the tests may open, before the base fixture's own
    // TearDown.
    void TearDown() override {
        ui::Ventana<qolta::frmExportPercep>::Descargar();
        ui::Ventana<qolta::frmExportCiti>::Descargar();
        ui::Ventana<qolta::frmInformes>::Descargar();
        ui::Ventana<qolta::frmIvaCompras>::Descargar();
        ComprasConPercepciones::TearDown();
    }

    // The company database is named after the CUIT shown by the main window. DeLaEmpresa sits in
    // prog/bases, which the rule test reaches again through "bases/../bases/./".
    QString Cuit() const { return ui::Ventana<qolta::frmPrincipal>::Instancia().CuitEmpresa(); }
    QString Prog(const QString& nombre) const { return carpeta.Ruta(QStringLiteral("prog/") + nombre); }
    QString DeLaEmpresa() const { return Base(Cuit() + QStringLiteral(".mdb")); }
    QString Salida() const { return carpeta.Ruta(QStringLiteral("salida")); }
    QString EnSalida(const QString& nombre) const { return Salida() + u'/' + nombre; }
};

// ---- the rule --------------------------------------------------------------

TEST_F(Destinos, CadaBaseDelProgramaSeReconoceComoSeLaNombre) {
    // A hard link is a second name for the same file. The rule must still recognise it as the
    // company database.
    ASSERT_EQ(::link(QFile::encodeName(DeLaEmpresa()).constData(), QFile::encodeName(EnSalida("duro.txt")).constData()), 0);
    // A symbolic link to the company database, named as a plain text file.
    ASSERT_TRUE(QFile::link(DeLaEmpresa(), EnSalida("enlace.txt")));
    // A link to a database name that does not exist. The rule refuses it for the name it would
    // create, not for an existing base.
    ASSERT_TRUE(QFile::link(Base("nueva.mdb"), EnSalida("colgante.txt")));
    // An existing .mdb outside the program folders is refused whatever it holds. A .mdb name that
    // does not yet exist there is Nuevo.
    Escribir(EnSalida("copia.mdb"), "no importa lo que tenga");
    // A real database under another extension, which must be recognised by its content.
    qolta::esquema::CrearPlantilla(EnSalida("datos.db"), QString());
    // Filler bytes that are no readable database. With the empty .lock file beside it, the rule
    // calls it a database in use.
    Escribir(EnSalida("cifrada.bin"), QByteArray(4096, '\x5a'));
    Escribir(EnSalida("cifrada.bin.lock"), {});
    Escribir(EnSalida("informe.txt"), kAnterior);
    // Held open read-only for the rest of the test, so that the rule reports it as open in the
    // program.
    Escribir(EnSalida("abierto.txt"), kAnterior);
    QFile abierto(EnSalida("abierto.txt"));
    ASSERT_TRUE(abierto.open(QIODevice::ReadOnly));

    // One expectation of the rule: the class and the exact reason, which is empty when the file
    // may be written.
    struct Caso {
        QString ruta;
        ClaseDestino clase;
        QString motivo;
    };
    // Prog("EMPRESAS.MDB") is not the master on a case-sensitive file system, yet it has a
    // database name in a program folder, so it is refused for that. Base(Cuit + ".MDB") is the
    // company base because the master ignores case.
    const std::vector<Caso> casos{
        {DeLaEmpresa(), ClaseDestino::Vedado, kEmpresa},
        // The master compares names without regard to case.
        {Base(Cuit() + QStringLiteral(".MDB")), ClaseDestino::Vedado, kEmpresa},
        {Prog(QStringLiteral("bases/../bases/./") + Cuit() + QStringLiteral(".mdb")), ClaseDestino::Vedado, kEmpresa},
        {EnSalida("enlace.txt"), ClaseDestino::Vedado, kEmpresa},
        {EnSalida("duro.txt"), ClaseDestino::Vedado, kEmpresa},
        {EnSalida("colgante.txt"), ClaseDestino::Vedado, kNombreDeBase},
        {Base("nueva.mdb"), ClaseDestino::Vedado, kNombreDeBase},
        {Prog("EMPRESAS.MDB"), ClaseDestino::Vedado, kNombreDeBase},
        {Prog("empresas.mdb"), ClaseDestino::Vedado, kMaestra},
        {Prog("empresas.mdb-journal"), ClaseDestino::Vedado,
         QStringLiteral("es un archivo de trabajo de la base de datos \"%1\"").arg(Prog("empresas.mdb"))},
        {Base(Cuit() + QStringLiteral(".mdb.lock")), ClaseDestino::Vedado,
         QStringLiteral("es un archivo de trabajo de la base de datos \"%1\"").arg(DeLaEmpresa())},
        {Prog("QOLTA.mdb"), ClaseDestino::Vedado, kPlantilla},
        {EnSalida("copia.mdb"), ClaseDestino::Vedado, QStringLiteral("es una base de datos")},
        {EnSalida("datos.db"), ClaseDestino::Vedado, QStringLiteral("es una base de datos")},
        {EnSalida("cifrada.bin"), ClaseDestino::Vedado, QStringLiteral("es una base de datos en uso")},
        {Salida(), ClaseDestino::Vedado, QStringLiteral("es una carpeta")},
        {EnSalida("abierto.txt"), ClaseDestino::Vedado, kAbierto},
        {EnSalida("informe.txt"), ClaseDestino::Existente, {}},
        {EnSalida("nuevo.txt"), ClaseDestino::Nuevo, {}},
        {EnSalida("nuevo.mdb"), ClaseDestino::Nuevo, {}},
        {Prog("informe.txt"), ClaseDestino::Nuevo, {}},
        {Base("informe.txt"), ClaseDestino::Nuevo, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        // Each path is examined by itself. The only shared state is the files created above and
        // the open QFile.
        const qolta::Destino d = qolta::ExaminarDestino(c.ruta);
        EXPECT_EQ(d.clase, c.clase);
        EXPECT_EQ(d.motivo, c.motivo);
        // The Destino keeps the path exactly as given, with its "..", "." and link names, not the
        // resolved one. This is the path the notice quotes.
        EXPECT_EQ(d.ruta, c.ruta);
    }
    // AvisoDestinoVedado builds the user's notice from a refused Destino. It must match the text
    // Aviso predicts for the same path and reason.
    EXPECT_EQ(qolta::AvisoDestinoVedado(qolta::ExaminarDestino(Prog("empresas.mdb"))), Aviso(Prog("empresas.mdb"), kMaestra));
}

// ---- the windows -----------------------------------------------------------

// What a target is, and how a case makes it.
enum class Objetivo { Empresa, Maestra, Plantilla, Abierto, ExistenteSi, ExistenteNo, Nuevo };

// One target kind with its readable label for SCOPED_TRACE.
struct CasoDeObjetivo {
    const char* caso;
    Objetivo objetivo;
};
// Seven targets per window. ExistenteSi and ExistenteNo differ only in the answer to the replace
// question, for windows that ask it.
const CasoDeObjetivo kObjetivos[] = {
    {"la base de la empresa", Objetivo::Empresa}, {"la base de empresas", Objetivo::Maestra},
    {"la plantilla", Objetivo::Plantilla},        {"un archivo abierto", Objetivo::Abierto},
    {"un archivo que existe, Sí", Objetivo::ExistenteSi}, {"un archivo que existe, No", Objetivo::ExistenteNo},
    {"un archivo nuevo", Objetivo::Nuevo},
};

// A window that writes a file, as a case drives it.
struct VentanaQueEscribe {
    // Label of the window in traces.
    const char* nombre;
    // The path the window writes, for a name the user gives ("" for a
    // window that names its files itself).
    std::function<QString()> rutaFija;
    // The dialogs up to the check, with the path the user chooses.
    std::function<void(ui::Guion&, const QString& ruta)> antes;
    // What the window asks or says once the file is written.
    std::function<void(ui::Guion&)> despues;
    // The user's action that writes.
    std::function<void(const QString& ruta)> escribir;
    // When empty, an existing file gets no replace question from the window. The test then expects
    // it to be written over.
    QString tituloPregunta;  // empty: the window asks nothing of its own (its dialog did)
    // Recognises this window's own output in the bytes found at the path.
    std::function<bool(const QByteArray&)> escrito;
};

// Drives every file-writing window through the same steps, so each target kind is checked against
// each window.
class VentanasQueEscriben : public Destinos {
protected:
    // Builds the windows anew on each call; the lambdas capture this fixture to reach its paths
    // and CUIT.
    std::vector<VentanaQueEscribe> Ventanas();

    // The purchase window with the panel of that list-bar entry.
    template <class Panel>
    Panel& PanelDeCompras(int entrada, const char* nombre) {
        // Opens the purchase window from toolbar button 4 only when it is not loaded yet, and
        // waits until it is active. A second call reuses the window and only switches the list-bar
        // entry.
        auto* v = ui::Ventana<qolta::frmIvaCompras>::SiCargada();
        if (!v) {
            ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(4);
            v = ui::Ventana<qolta::frmIvaCompras>::SiCargada();
            v->Mostrar();
            EXPECT_TRUE(QTest::qWaitForWindowActive(v));
        }
        v->lstbar_ItemClick(entrada);
        // The panel is looked up by object name and dereferenced without a check, so the name must
        // match the one the purchase window gives it.
        return *v->findChild<Panel*>(QLatin1String(nombre));
    }
};

std::vector<VentanaQueEscribe> VentanasQueEscriben::Ventanas() {
    // The notice of a finished export.
    const auto aceptar = [](ui::Guion& g) { g.Aceptar(); };
    return {
        {"retenciones y percepciones", {}, {}, aceptar,
         [](const QString& ruta) {
             // March 2024, IIBB perceptions for Buenos Aires. The folder and file name are split
             // from the path the case chose, so the user's name is the case's target.
             qolta::frmExportPercep& f = ui::Ventana<qolta::frmExportPercep>::Instancia();
             f.PeriodoVentas(QStringLiteral("03-2024"));
             ui::ElegirElementoCombo(*f.cboExport[0], f.cboExport[0]->findText(QStringLiteral("Percepciones IIBB")));
             ui::ElegirElementoCombo(*f.cboExport[1], qolta::frmExportPercep::kBuenosAires);
             f.opt[0]->setChecked(true);
             f.dirExport->SetPath(QFileInfo(ruta).absolutePath());
             f.txtExport[1]->setText(QFileInfo(ruta).fileName());
             f.Boton(qolta::frmExportPercep::kExportar)->trigger();
         },
         QStringLiteral("Exportación"),
         [](const QByteArray& b) { return b == prueba::ArchivoDeLineas(prueba::LineasDeMarzo()[prueba::kBsAsPercepcion].lineas); }},
        {"CITI",
         [this] { return qolta::ArchivosCITI(EnSalida(QStringLiteral("202404_")) + Cuit()).first(); },
         {}, aceptar,
         [](const QString& ruta) {
             qolta::frmExportCiti& f = ui::Ventana<qolta::frmExportCiti>::Instancia();
             // The period must be April 2024 to agree with the "202404_" prefix of the fixed path.
             f.txtExport[0]->setText(QStringLiteral("04-2024"));
             f.dirExport->SetPath(QFileInfo(ruta).absolutePath());
             f.findChild<QAction*>(QStringLiteral("tlb2"))->trigger();
         },
         QStringLiteral("Exportación compras y ventas"),
         [cuit = Cuit()](const QByteArray& b) { return b.startsWith((cuit + QStringLiteral("20240400SN ")).toLatin1()); }},
        {"planilla de gasoil", {}, [](ui::Guion& g, const QString& ruta) { g.ElegirArchivo(ruta); }, [](ui::Guion&) {},
         [this](const QString&) {
             // Entry 6 shows the diesel panel. A new row gets two cells, then toolbar button 3 of
             // the purchase window saves the sheet to the file chosen in antes.
             auto& p = PanelDeCompras<qolta::PanelGasoil>(6, "pnlGasoil");
             p.btnGasoil[1]->click();
             prueba::EscribirEnCelda(*p.grdGasoil, 1, 1, QStringLiteral("F-1"));
             prueba::EscribirEnCelda(*p.grdGasoil, 1, 2, QStringLiteral("10"));
             ui::Ventana<qolta::frmIvaCompras>::Instancia().tlb_ButtonClick(3);
         },
         QStringLiteral("Guardar planilla"), [](const QByteArray& b) { return b == "F-1|10|1,5\r\n"; }},
        {"totales del año", {}, [](ui::Guion& g, const QString& ruta) { g.ElegirArchivo(ruta); },
         [](ui::Guion& g) { g.Responder(ui::vbNo); },
         [this](const QString&) { PanelDeCompras<qolta::PanelTotal>(5, "pnlTotal").btnTotal[2]->click(); },
         QStringLiteral("Exportar totales"), [](const QByteArray& b) { return b.startsWith("PK"); }},
        // The print dialog asks itself about a file that is there.
        {"impresión en un archivo", {},
         [](ui::Guion& g, const QString& ruta) {
             // The print dialog is answered with PDF output to the case's path. The dialog itself
             // handles an existing file, so the window has no question of its own.
             g.AceptarImpresora([ruta](QPrinter& p) {
                 p.setOutputFormat(QPrinter::PdfFormat);
                 p.setOutputFileName(ruta);
             });
         },
         [](ui::Guion&) {},
         [](const QString&) {
             qolta::frmInformes& f = ui::Ventana<qolta::frmInformes>::Instancia();
             f.chkInformes[0]->setChecked(true);
             f.optInformes[4]->click();
             f.Boton(3)->trigger();
         },
         {}, [](const QByteArray& b) { return b.startsWith("%PDF"); }},
    };
}

// Each window into each kind of target.
TEST_F(VentanasQueEscriben, NingunaReemplazaUnaBaseNiUnArchivoAbierto) {
    // Every combination runs in this one test. Files are removed after each case so the next
    // starts from an empty output folder.
    const std::vector<VentanaQueEscribe> ventanas = Ventanas();
    for (const VentanaQueEscribe& v : ventanas) {
        for (const CasoDeObjetivo& c : kObjetivos) {
            SCOPED_TRACE(std::string(v.nombre) + " / " + c.caso);
            prueba::ImpresoraGuardada impresora;
            const QString fija = v.rutaFija ? v.rutaFija() : QString();
            // The protected file and, when the window names its own file, a
            // link there leading to it.
            QString protegido, motivo;
            switch (c.objetivo) {
                case Objetivo::Empresa: protegido = DeLaEmpresa(), motivo = kEmpresa; break;
                case Objetivo::Maestra: protegido = Prog("empresas.mdb"), motivo = kMaestra; break;
                case Objetivo::Plantilla: protegido = Prog("QOLTA.mdb"), motivo = kPlantilla; break;
                default: break;
            }
            // The path the window will write. CITI with any protected target uses its fixed name
            // and gets a link there. A typed-name window targeting a base uses the base's own
            // path. Every other case writes informe.txt in the output folder.
            QString ruta = !fija.isEmpty() ? fija : !protegido.isEmpty() ? protegido : EnSalida(QStringLiteral("informe.txt"));
            // The link makes CITI's own file name lead into the protected database.
            if (!protegido.isEmpty() && !fija.isEmpty()) ASSERT_TRUE(QFile::link(protegido, ruta));
            std::unique_ptr<QFile> abierto;
            // The open-file case protects the target path itself, written with kAnterior and held
            // open until cleanup.
            if (c.objetivo == Objetivo::Abierto) {
                protegido = ruta;
                motivo = kAbierto;
                Escribir(ruta, kAnterior);
                abierto = std::make_unique<QFile>(ruta);
                ASSERT_TRUE(abierto->open(QIODevice::ReadOnly));
            }
            if (c.objetivo == Objetivo::ExistenteSi || c.objetivo == Objetivo::ExistenteNo) Escribir(ruta, kAnterior);
            // Refused for the three databases and for the open file. Existing and new plain files
            // are not refused.
            const bool vedado = !protegido.isEmpty();
            const QByteArray bytesAntes = vedado ? Leer(protegido) : QByteArray();
            // Taken so a refusal can be shown to leave no new entry, such as a temporary or
            // half-written file, beside the target.
            const QStringList carpetaAntes = QDir(QFileInfo(ruta).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);
            // A refused print must not change the printer's PDF destination.
            const QString destinoAntes = printer::Printer::Instance().PdfFile();

            // The script's answers are queued before the action, in the order the dialogs appear:
            // the window's own dialog, then either the notice's OK or the replace answer, then
            // what follows the write.
            ui::Guion guion;
            if (v.antes) v.antes(guion, ruta);
            const bool pregunta = !v.tituloPregunta.isEmpty() &&
                                  (c.objetivo == Objetivo::ExistenteSi || c.objetivo == Objetivo::ExistenteNo);
            if (vedado)
                guion.Aceptar();
            else if (pregunta)
                guion.Responder(c.objetivo == Objetivo::ExistenteSi ? ui::vbYes : ui::vbNo);
            // For example, ExistenteNo on a window that asks gets no despues, because nothing is
            // written and the follow-up dialog never comes.
            const bool escribe = !vedado && !(pregunta && c.objetivo == Objetivo::ExistenteNo);
            if (escribe) v.despues(guion);
            v.escribir(ruta);
            // Zero pending answers shows every expected dialog appeared, so none was skipped and
            // none was extra.
            EXPECT_EQ(guion.Pendientes(), 0);

            const std::vector<ui::Mostrado> mensajes = guion.De(ui::Clase::Mensaje);
            if (vedado) {
                ASSERT_EQ(mensajes.size(), 1u);
                EXPECT_EQ(mensajes[0].texto, Aviso(ruta, motivo));
                EXPECT_EQ(mensajes[0].titulo, QStringLiteral("Archivo protegido"));
                EXPECT_EQ(mensajes[0].icono, ui::vbInformation);
                EXPECT_EQ(Leer(protegido), bytesAntes);
                EXPECT_EQ(QDir(QFileInfo(ruta).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden), carpetaAntes);
                EXPECT_EQ(printer::Printer::Instance().PdfFile(), destinoAntes);
                // An open text file is no database, so only the three database targets are opened
                // and checked for integrity.
                if (c.objetivo != Objetivo::Abierto) {
                    // Still a database that opens whole.
                    auto cn = prueba::AbrirBase(protegido);
                    EXPECT_NO_THROW(ado::CheckIntegrity(*cn));
                }
                // Five purchase invoices are what the fixture's company holds, so this checks its
                // rows survived.
                if (c.objetivo == Objetivo::Empresa)
                    EXPECT_EQ(prueba::Filas(*prueba::AbrirBase(protegido), QStringLiteral("SELECT count(*) FROM FacturasCompras")),
                              QStringLiteral("5"));
            } else if (pregunta) {
                ASSERT_FALSE(mensajes.empty());
                EXPECT_EQ(mensajes[0].texto, QStringLiteral("El archivo \"%1\" ya existe.\r\n¿Desea reemplazarlo?").arg(ruta));
                EXPECT_EQ(mensajes[0].titulo, v.tituloPregunta);
                EXPECT_EQ(mensajes[0].icono, ui::vbQuestion);
                EXPECT_EQ(mensajes[0].predeterminado, 1);  // No
                if (c.objetivo == Objetivo::ExistenteNo) {
                    // After No, the only message is the question itself, and the earlier content
                    // stays.
                    EXPECT_EQ(mensajes.size(), 1u);
                    EXPECT_EQ(Leer(ruta), kAnterior);
                } else {
                    EXPECT_TRUE(v.escrito(Leer(ruta))) << Leer(ruta).left(80).toStdString();
                }
            } else {
                EXPECT_TRUE(v.escrito(Leer(ruta))) << Leer(ruta).left(80).toStdString();
            }

            // Closes the held file before cleanup. QFile::remove deletes links themselves, not the
            // databases they lead to.
            abierto.reset();
            for (const QString& resto : QDir(Salida()).entryList(QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(EnSalida(resto));
        }
    }
}

// Names that reach a database only through links, as the system follows
// them ("b" a link to the bases folder, so "b/.." is the program folder):
// every window that writes a file the user names refuses each one with its
// notice and replaces nothing; a name through the same links to a plain file
// is written, where the system puts it.
TEST_F(VentanasQueEscriben, NingunaLlegaAUnaBasePorEnlaces) {
    // An ASSERT inside the lambda ends only the lambda; the failure is still recorded.
    const auto enlace = [this](const QString& destino, const char* nombre) {
        ASSERT_TRUE(QFile::link(destino, EnSalida(QLatin1String(nombre)))) << nombre;
    };
    ASSERT_TRUE(QDir().mkpath(EnSalida(QStringLiteral("sub"))));
    // "b" leads to the bases folder, so "b/.." resolves to the program folder, not the output
    // folder.
    enlace(Prog(QStringLiteral("bases")), "b");
    enlace(Prog(QStringLiteral("empresas.mdb")), "maestra.pdf");
    // Relative targets, read from the folder that holds the link.
    enlace(QStringLiteral("eslabon.pdf"), "cadena.pdf");
    enlace(QStringLiteral("b/../QOLTA.mdb"), "eslabon.pdf");
    enlace(QStringLiteral("b/../nueva.mdb"), "colgante.pdf");
    // The journal's reason names the database by its resolved path, since the name reached it
    // through the link.
    const QString maestraReal = QFileInfo(Prog(QStringLiteral("empresas.mdb"))).canonicalFilePath();
    // Where "b/../informe.txt" really lands, because ".." is applied after following b.
    const QString progReal = QFileInfo(Prog(QString())).canonicalFilePath();

    struct Caso {
        QString nombre;     // in the output folder
        QString motivo;     // "" for a plain file, written
        QString protegido;  // what stays as it was
    };
    const std::vector<Caso> casos{
        {QStringLiteral("b/../empresas.mdb"), kMaestra, Prog(QStringLiteral("empresas.mdb"))},
        {QStringLiteral("b/./../empresas.mdb"), kMaestra, Prog(QStringLiteral("empresas.mdb"))},
        {QStringLiteral("b/") + Cuit() + QStringLiteral(".mdb"), kEmpresa, DeLaEmpresa()},
        {QStringLiteral("maestra.pdf"), kMaestra, Prog(QStringLiteral("empresas.mdb"))},
        {QStringLiteral("cadena.pdf"), kPlantilla, Prog(QStringLiteral("QOLTA.mdb"))},
        {QStringLiteral("colgante.pdf"), kNombreDeBase, Prog(QStringLiteral("nueva.mdb"))},
        {QStringLiteral("b/../empresas.mdb-journal"),
         QStringLiteral("es un archivo de trabajo de la base de datos \"%1\"").arg(maestraReal),
         Prog(QStringLiteral("empresas.mdb-journal"))},
        {QStringLiteral("sub/../informe.txt"), {}, EnSalida(QStringLiteral("informe.txt"))},
        {QStringLiteral("b/../informe.txt"), {}, progReal + QStringLiteral("/informe.txt")},
    };
    // Lists the output, program and bases folders together, so a refusal can be shown to leave
    // nothing behind in any of them.
    const auto carpetas = [this] {
        QStringList todo;
        for (const QString& c : {Salida(), Prog(QString()), Prog(QStringLiteral("bases"))})
            todo << QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        // Error.log is dropped from the listing: a refused printout notes the refusal there, so it
        // may change between listings.
        todo.removeAll(QStringLiteral("Error.log"));  // a refused printout is noted there
        return todo;
    };
    for (const VentanaQueEscribe& v : Ventanas()) {
        // Only the windows where the user types the file's name.
        if (!v.antes) continue;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(v.nombre) + " / " + c.nombre.toStdString());
            const QString ruta = EnSalida(c.nombre);
            // The rule is checked first, so a mismatch shows whether the rule or the window went
            // wrong.
            EXPECT_EQ(qolta::ExaminarDestino(ruta).motivo, c.motivo);
            prueba::ImpresoraGuardada impresora;
            const QByteArray antes = Leer(c.protegido);
            const QStringList listadoAntes = carpetas();
            ui::Guion guion;
            v.antes(guion, ruta);
            if (!c.motivo.isEmpty()) guion.Aceptar();
            else v.despues(guion);
            v.escribir(ruta);
            EXPECT_EQ(guion.Pendientes(), 0);
            const std::vector<ui::Mostrado> mensajes = guion.De(ui::Clase::Mensaje);
            if (!c.motivo.isEmpty()) {
                ASSERT_EQ(mensajes.size(), 1u);
                EXPECT_EQ(mensajes[0].texto, Aviso(ruta, c.motivo));
                EXPECT_EQ(mensajes[0].titulo, QStringLiteral("Archivo protegido"));
                EXPECT_EQ(Leer(c.protegido), antes);
                EXPECT_EQ(carpetas(), listadoAntes);
            } else {
                // A plain file is read where the system put it after following the links. It is
                // then removed so the folder listing matches its earlier state.
                EXPECT_TRUE(v.escrito(Leer(c.protegido))) << Leer(c.protegido).left(80).toStdString();
                EXPECT_TRUE(QFile::remove(c.protegido));
                EXPECT_EQ(carpetas(), listadoAntes);
            }
        }
    }
    // After all refused attempts, the master still opens and passes the integrity check.
    auto maestra = prueba::AbrirBase(Prog(QStringLiteral("empresas.mdb")));
    EXPECT_NO_THROW(ado::CheckIntegrity(*maestra));
}

// A printout whose file was set before it became one of the program's
// databases' names is refused when it is printed, with the same notice.
TEST_F(VentanasQueEscriben, UnaImpresionNoEntraEnLaBaseDeLaEmpresa) {
    prueba::ImpresoraGuardada impresora;
    // The PDF destination is set straight on the printer, with no dialog, to the company
    // database's path.
    printer::Printer::Instance().SetDestinationPdf(DeLaEmpresa());
    const QByteArray antes = Leer(DeLaEmpresa());
    const QDir bases(carpeta.Ruta(QStringLiteral("prog/bases")));
    const QStringList enBases = bases.entryList(QDir::Files | QDir::Hidden);
    ui::Guion guion;
    // Only the notice's OK is queued. With this box cleared the printout goes to the destination
    // set above, which the check at print time must refuse.
    guion.Aceptar();
    qolta::frmInformes& f = ui::Ventana<qolta::frmInformes>::Instancia();
    f.chkInformes[0]->setChecked(false);
    f.optInformes[4]->click();
    f.Boton(3)->trigger();
    ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, Aviso(DeLaEmpresa(), kEmpresa));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Archivo protegido"));
    EXPECT_EQ(Leer(DeLaEmpresa()), antes);
    EXPECT_EQ(bases.entryList(QDir::Files | QDir::Hidden), enBases);  // no half-written printout beside it
}

}  // namespace
