// The retention and perception export window on a company made current in
// the main window: each application and layout run through the window into
// its file, the default and typed file names, the empty export, the account
// matched by its whole name, the checks before the export (with nothing
// written when one refuses), a voucher whose line would not fit, and the
// reports hub's option that opens the window.
#include "books/frminformes.h"
#include "exports/frmexportpercep.h"
#include "qolta/exports/percepciones_prueba.h"
#include "shell/variables.h"
#include "ui/combo.h"
#include "ui/dirlistbox.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <iterator>
#include <vector>

using qolta::frmExportPercep;

namespace {

const QString kExito = QStringLiteral("La exportación finalizo correctamente");

QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

class ExportarPercepciones : public prueba::ComprasConPercepciones {
protected:
    void SetUp() override {
        ComprasConPercepciones::SetUp();
        ASSERT_TRUE(QDir().mkpath(Salida()));
    }
    void TearDown() override {
        ui::Ventana<frmExportPercep>::Descargar();
        ui::Ventana<qolta::frmInformes>::Descargar();
        ComprasConPercepciones::TearDown();
    }

    QString Salida() const { return carpeta.Ruta(QStringLiteral("salida")); }
    QString EnSalida(const QString& nombre) const { return Salida() + u'/' + nombre; }
    static frmExportPercep& Ventana() { return ui::Ventana<frmExportPercep>::Instancia(); }

    // The window as the hub leaves it for 03-2024, with the account, the
    // application, the kind and the code chosen, and the output folder open.
    frmExportPercep& Preparar(int aplicativo, bool percepcion = true, const QString& codigo = {},
                              const QString& cuenta = QStringLiteral("Percepciones IIBB")) {
        frmExportPercep& f = Ventana();
        f.PeriodoVentas(QStringLiteral("03-2024"));
        ui::ElegirElementoCombo(*f.cboExport[0], f.cboExport[0]->findText(cuenta));
        ui::ElegirElementoCombo(*f.cboExport[1], aplicativo);
        f.opt[percepcion ? 0 : 1]->setChecked(true);
        f.txtExport[2]->setText(codigo);
        f.dirExport->SetPath(Salida());
        return f;
    }
    void Exportar() { Ventana().Boton(frmExportPercep::kExportar)->trigger(); }
    // An earlier export left the default file: the user says Yes to replacing it.
    void ReemplazarSiExiste() {
        if (QFileInfo::exists(EnSalida(QStringLiteral("ImportesExp_03-2024.txt")))) guion.Responder(ui::vbYes);
    }

    // The last box shown: that text, title and icon.
    void UltimoAviso(const QString& texto, const QString& titulo, int icono = ui::vbInformation) {
        ASSERT_FALSE(guion.Mostrados().empty());
        EXPECT_EQ(guion.Ultimo().texto, texto);
        EXPECT_EQ(guion.Ultimo().titulo, titulo);
        EXPECT_EQ(guion.Ultimo().icono, icono);
    }

    ui::Guion guion;
};

// Each application and kind chosen in the window, and the layout it writes.
struct Aplicativo {
    const char* caso;
    frmExportPercep::Aplicativo aplicativo;
    bool percepcion;
    const char* codigo;
    prueba::DisposicionSIAP disposicion;
};
const std::vector<Aplicativo>& Aplicativos() {
    using A = frmExportPercep::Aplicativo;
    static const std::vector<Aplicativo> casos{
        {"SIFERE percepción", A::kSifere, true, "902", prueba::kSiferePercepcion},
        {"SIFERE retención", A::kSifere, false, "902", prueba::kSifereRetencion},
        {"Córdoba percepción", A::kCordoba, true, "", prueba::kCbaPercepcion},
        {"Córdoba retención", A::kCordoba, false, "", prueba::kCbaRetencion},
        {"Bs. As. percepción", A::kBuenosAires, true, "", prueba::kBsAsPercepcion},
        {"Bs. As. retención", A::kBuenosAires, false, "", prueba::kBsAsRetencion},
        {"I.V.A. percepción", A::kIva, true, "493", prueba::kIva},
        // The kind is not consulted; leading zeros of the code are lost.
        {"I.V.A. retención", A::kIva, false, "0493", prueba::kIva},
    };
    return casos;
}

// Every export writes the same default file, which each one replaces whole.
TEST_F(ExportarPercepciones, CadaAplicativoEscribeSuDisposicion) {
    const auto& casos = Aplicativos();
    for (const Aplicativo& c : casos) {
        SCOPED_TRACE(c.caso);
        Preparar(c.aplicativo, c.percepcion, QString::fromLatin1(c.codigo));
        ReemplazarSiExiste();
        guion.Aceptar();
        Exportar();
        UltimoAviso(kExito, QStringLiteral("Exportación"));
        EXPECT_EQ(Contenido(EnSalida(QStringLiteral("ImportesExp_03-2024.txt"))),
                  prueba::ArchivoDeLineas(prueba::LineasDeMarzo()[c.disposicion].lineas));
        EXPECT_EQ(QDir(Salida()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ImportesExp_03-2024.txt")});
    }
    // Each export after the first asked before it replaced the file.
    EXPECT_EQ(guion.Mostrados().size(), 2 * std::size(casos) - 1);
}

// A type-8 voucher and credit notes through the window: exported by every
// application, each line at its layout's width.
TEST_F(ExportarPercepciones, Tipo8YNotasDeCreditoEnCadaAplicativo) {
    for (const prueba::FormaDeComprobante& forma : prueba::FormasDeComprobante()) {
        SCOPED_TRACE(forma.caso);
        AgregarComprobante(forma);
        for (const Aplicativo& c : Aplicativos()) {
            SCOPED_TRACE(c.caso);
            Preparar(c.aplicativo, c.percepcion, QString::fromLatin1(c.codigo));
            ReemplazarSiExiste();
            guion.Aceptar();
            Exportar();
            UltimoAviso(kExito, QStringLiteral("Exportación"));
            const prueba::LineasEsperadas& esperadas = prueba::LineasDeMarzo()[c.disposicion];
            std::vector<const char*> lineas = esperadas.lineas;
            lineas.push_back(forma.lineas[c.disposicion]);
            const QByteArray contenido = Contenido(EnSalida(QStringLiteral("ImportesExp_03-2024.txt")));
            EXPECT_EQ(contenido, prueba::ArchivoDeLineas(lineas));
            for (const QByteArray& linea : contenido.split('\n'))
                if (!linea.isEmpty()) {
                    EXPECT_EQ(linea.size(), esperadas.largo + 1) << linea.constData();
                }
        }
    }
}

// Only purchase accounts are listed, the first by name preselected; a period without rows
// gives an empty file and the success message; a typed name is used as typed.
TEST_F(ExportarPercepciones, ArchivoVacioYNombreEscrito) {
    frmExportPercep& f = Ventana();
    QStringList cuentas;
    for (int i = 0; i < f.cboExport[0]->count(); ++i) cuentas << f.cboExport[0]->itemText(i);
    EXPECT_EQ(cuentas, QStringList({"Bienes de uso", "Gastos exentos", "Insumos", "Mercaderías", "Percepciones IIBB", "Servicios"}));
    EXPECT_EQ(f.cboExport[0]->currentText(), QStringLiteral("Bienes de uso"));
    EXPECT_EQ(f.cboExport[1]->currentIndex(), -1);
    EXPECT_TRUE(f.opt[0]->isChecked());

    Preparar(frmExportPercep::kBuenosAires, false);
    f.PeriodoVentas(QStringLiteral("04-2024"));
    guion.Aceptar();
    Exportar();
    UltimoAviso(kExito, QStringLiteral("Exportación"));
    EXPECT_EQ(Contenido(EnSalida(QStringLiteral("ImportesExp_04-2024.txt"))), QByteArray());

    f.PeriodoVentas(QStringLiteral("03-2024"));
    f.txtExport[1]->setText(QStringLiteral("retenciones"));
    guion.Aceptar();
    Exportar();
    UltimoAviso(kExito, QStringLiteral("Exportación"));
    EXPECT_EQ(Contenido(EnSalida(QStringLiteral("retenciones"))),
              prueba::ArchivoDeLineas(prueba::LineasDeMarzo()[prueba::kBsAsRetencion].lineas));
    EXPECT_EQ(f.txtExport[1]->maxLength(), 30);
}

// "_" and "%" in an account's name, and an apostrophe, are the name's own
// letters: only the rows of the account of exactly that name are exported.
TEST_F(ExportarPercepciones, LaCuentaSeBuscaPorSuNombreEntero) {
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
            {"'30','Ret 5%','Compra',NULL", "'31','Ret 50','Compra',NULL", "'32','Perc_A','Compra',NULL",
             "'33','PercXA','Compra',NULL", "'34','Ret O''Brien','Compra',NULL"});
    Sembrar("ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra)",
            {"1,'30',0,0,'RET',3", "2,'31',0,0,'RET',3", "3,'32',0,0,'PER',3", "4,'33',0,0,'PER',3", "5,'34',0,0,'RET',3"});
    const struct {
        const char* cuenta;
        const char* importe;
    } casos[] = {{"Ret 5%", "0000001,00"}, {"Perc_A", "0000003,00"}, {"Ret O'Brien", "0000005,00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta);
        ui::Ventana<frmExportPercep>::Descargar();
        Preparar(frmExportPercep::kBuenosAires, false, {}, QString::fromUtf8(c.cuenta));
        ASSERT_EQ(Ventana().cboExport[0]->currentText(), QString::fromUtf8(c.cuenta));
        ReemplazarSiExiste();
        guion.Aceptar();
        Exportar();
        UltimoAviso(kExito, QStringLiteral("Exportación"));
        EXPECT_EQ(Contenido(EnSalida(QStringLiteral("ImportesExp_03-2024.txt"))),
                  QByteArray("20-12345678-6" "02/03/2024" "000100000030") + c.importe + "\r\n");
    }
}

// Each check before the export, in its order: its notice, where the focus
// goes, and nothing written anywhere.
TEST_F(ExportarPercepciones, LasComprobacionesNoDejanEscribirNada) {
    const QString periodo = QStringLiteral(
        "El período debe escribirse como mm-aaaa: el mes de 01 a 12 y el año con cuatro cifras, por ejemplo 03-2024.");
    const QString nombre = QStringLiteral(
        "El nombre del archivo no puede contener \"/\" ni \"\\\" ni caracteres nulos, ni ser \".\" o \"..\": escriba solo "
        "el nombre; el archivo se genera en la carpeta elegida.");
    struct Caso {
        const char* caso;
        std::function<void(frmExportPercep&)> cambio;
        QString texto, titulo;  // empty: nothing is shown
    };
    std::vector<Caso> casos{
        {"sin aplicativo", [](frmExportPercep& f) { f.cboExport[1]->setCurrentIndex(-1); },
         QStringLiteral("Para exportar los datos debe seleccionar el aplicativo destino."), QStringLiteral("Seleccionar aplicativo")},
        {"aplicativo escrito que no está en la lista", [](frmExportPercep& f) { f.cboExport[1]->setEditText(QStringLiteral("I.V.")); },
         QStringLiteral("Para exportar los datos debe seleccionar el aplicativo destino."), QStringLiteral("Seleccionar aplicativo")},
        {"cuenta que no está en la lista", [](frmExportPercep& f) { f.cboExport[0]->setEditText(QStringLiteral("Percepciones")); },
         QStringLiteral("Para exportar los datos debe seleccionar la imputación."), QStringLiteral("Seleccionar imputación")},
        {"período vacío", [](frmExportPercep& f) { f.PeriodoVentas({}); }, {}, {}},
        {"I.V.A. sin código", [](frmExportPercep& f) { f.txtExport[2]->clear(); },
         QStringLiteral("Para exportar al aplicativo I.V.A. se debe ingresar el código de régimen de la percepción."),
         QStringLiteral("Ingresar código régimen")},
    };
    const QString jurisdiccion =
        QStringLiteral("Para exportar al aplicativo SIFERE se debe ingresar el código de jurisdicción, de tres cifras.");
    for (const QString& codigo : {QString(), QStringLiteral("90"), QStringLiteral("9021")})
        casos.push_back({"SIFERE sin jurisdicción de tres cifras",
                         [codigo](frmExportPercep& f) {
                             ui::ElegirElementoCombo(*f.cboExport[1], frmExportPercep::kSifere);
                             f.txtExport[2]->setText(codigo);
                         },
                         jurisdiccion, QStringLiteral("Ingresar jurisdicción")});
    const QStringList periodos{QStringLiteral("3-2024"),  QStringLiteral("13-2024"), QStringLiteral("00-2024"),
                               QStringLiteral("03-24"),   QStringLiteral("03-20245"), QStringLiteral("2024-03"),
                               QStringLiteral("03-2024 "), QStringLiteral("%"),       QStringLiteral("03-2024' OR ''='")};
    const QStringList nombres{QStringLiteral("../fuera.txt"), QStringLiteral("sub/x.txt"), QStringLiteral("a\\b.txt"),
                              QStringLiteral(".."), QStringLiteral("."), QStringLiteral("x") + QChar(0) + QStringLiteral("y")};
    std::vector<Caso> todos = casos;
    for (const QString& p : periodos)
        todos.push_back({"período", [p](frmExportPercep& f) { f.PeriodoVentas(p); }, periodo, QStringLiteral("Período incorrecto")});
    for (const QString& n : nombres)
        todos.push_back({"nombre",
                         [n](frmExportPercep& f) {
                             // The box itself drops a NUL as it is pasted; one that reached it
                             // some other way is still refused by the window.
                             f.txtExport[1]->setValidator(nullptr);
                             f.txtExport[1]->setText(n);
                         },
                         nombre, QStringLiteral("Nombre de archivo incorrecto")});

    const QStringList antes = Archivos();
    for (const Caso& c : todos) {
        SCOPED_TRACE(c.caso);
        frmExportPercep& f = Preparar(frmExportPercep::kIva, true, QStringLiteral("493"));
        f.txtExport[1]->clear();
        c.cambio(f);
        const std::size_t mostrados = guion.Mostrados().size();
        if (!c.texto.isEmpty()) guion.Aceptar();
        Exportar();
        if (c.texto.isEmpty()) {
            EXPECT_EQ(guion.Mostrados().size(), mostrados);
        } else {
            EXPECT_EQ(guion.Mostrados().size(), mostrados + 1);
            UltimoAviso(c.texto, c.titulo);
        }
        EXPECT_EQ(Archivos(), antes);
    }
}

// A voucher whose line would not fit its layout is named in the window;
// nothing is written, an earlier file stays and no success is told.
TEST_F(ExportarPercepciones, UnComprobanteFueraDeFormatoSeInformaYNoSeEscribe) {
    Ejecutar(QStringLiteral("UPDATE Proveedores SET CUIT = '201234567861' WHERE idproveedor = 6"));
    const QString ruta = EnSalida(QStringLiteral("ImportesExp_03-2024.txt"));
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("lineas de otra exportacion\r\n");
    viejo.close();

    Preparar(frmExportPercep::kBuenosAires, true);
    guion.Responder(ui::vbYes).Aceptar();
    Exportar();
    ASSERT_EQ(guion.Mostrados().size(), 2u);  // the earlier file is to be replaced, then the notice
    EXPECT_EQ(guion.Mostrados()[0].icono, ui::vbQuestion);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Exportación"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("Comprobante B000100000030, CUIT 201234567861: CUIT")))
        << guion.Ultimo().texto.toStdString();
    EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("A000200000020")));
    EXPECT_EQ(Contenido(ruta), QByteArray("lineas de otra exportacion\r\n"));
    EXPECT_EQ(QDir(Salida()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ImportesExp_03-2024.txt")});
}

// The window hands the period's points of sale to the writer: a Z closing
// stored without its point of sale goes with its supplier's one, and beside
// two of them is named and nothing is written.
TEST_F(ExportarPercepciones, CierreZSinPuntoDeVentaLlevaElDeSuProveedor) {
    Sembrar("Proveedores (idproveedor,razonsocial,PosicionIVA,CUIT,nroagenteret)", {"7,'Otro SA',4,'30712345678','1'"});
    const auto cierre = [&](int id, const char* numero) {
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                "ImpuestoInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) "
                                "VALUES (%1,8,#2024/03/10#,'%2',7,0,5,'20','03-2024')")
                     .arg(id)
                     .arg(QLatin1String(numero)));
    };
    cierre(9, "B0004000122");
    cierre(10, "B-000123");
    const QString ruta = EnSalida(QStringLiteral("ImportesExp_03-2024.txt"));
    Preparar(frmExportPercep::kSifere, true, QStringLiteral("902"));
    guion.Aceptar();
    Exportar();
    const QByteArray escrito = Contenido(ruta);
    EXPECT_TRUE(escrito.contains("000400000123FB")) << escrito.constData();

    cierre(11, "B0005000124");
    guion.Responder(ui::vbYes).Aceptar();
    Exportar();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Exportación"));
    EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("Comprobante B-000123, CUIT 30712345678: punto de venta")))
        << guion.Ultimo().texto.toStdString();
    // The earlier file stays as it was.
    EXPECT_EQ(Contenido(ruta), escrito);
}

// A voucher whose supplier another desk deleted is named in every layout
// rather than left out of the file; nothing is written.
TEST_F(ExportarPercepciones, UnComprobanteSinProveedorSeNombraYNoSeEscribe) {
    Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor = 6"));
    for (const Aplicativo& c : Aplicativos()) {
        SCOPED_TRACE(c.caso);
        QFile::remove(EnSalida(QStringLiteral("ImportesExp_03-2024.txt")));
        Preparar(c.aplicativo, c.percepcion, QString::fromLatin1(c.codigo));
        guion.Aceptar();
        Exportar();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Exportación"));
        const QString texto = guion.Ultimo().texto;
        // The amount row of 02/03 or the header perception of 08/03, as the layout reads.
        EXPECT_TRUE(texto.contains(QStringLiteral("Comprobante B000100000030, CUIT : proveedor \"ya no existe: fue borrado\"")) ||
                    texto.contains(QStringLiteral("Comprobante A000200000020, CUIT : proveedor \"ya no existe: fue borrado\"")))
            << texto.toStdString();
        EXPECT_TRUE(QDir(Salida()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A regime code beyond a 32-bit integer goes to the error reporter under the
// window's tag; nothing is written.
TEST_F(ExportarPercepciones, UnCodigoDeRegimenDemasiadoGrandeSeInforma) {
    Preparar(frmExportPercep::kIva, true, QStringLiteral("99999999999"));
    guion.Aceptar();
    Exportar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_NE(guion.Ultimo().texto, kExito);
    QFile registro(qolta::CarpetaPrograma() + QStringLiteral("/Error.log"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registro.readAll().contains("frmExportPercep_BuscarComprobantesDeCompra"));
    EXPECT_TRUE(QDir(Salida()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The code box's label follows the application when its list loses the focus.
TEST_F(ExportarPercepciones, LaEtiquetaDelCodigoCambiaAlDejarLaLista) {
    frmExportPercep& f = Preparar(frmExportPercep::kIva);
    f.Mostrar();
    QApplication::setActiveWindow(&f);
    f.cboExport[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.lblExport[4]->text(), QStringLiteral("Jurisdicción:"));
    f.txtExport[2]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.lblExport[4]->text(), QStringLiteral("Cód.Regimen:"));
    ui::ElegirElementoCombo(*f.cboExport[1], frmExportPercep::kSifere);
    f.cboExport[1]->setFocus();
    f.txtExport[0]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.lblExport[4]->text(), QStringLiteral("Jurisdicción:"));
}

// Keys: the period box takes digits, Backspace and "-"; the code box digits
// and Backspace; the combos complete what is typed from their entries.
TEST_F(ExportarPercepciones, TeclasDeLasCajasYLasListas) {
    frmExportPercep& f = Ventana();
    f.Mostrar();
    QApplication::setActiveWindow(&f);
    const auto escribir = [](QWidget* control, const QString& texto) {
        control->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), texto);
    };
    f.PeriodoVentas({});
    escribir(f.txtExport[0], QStringLiteral("0a3/-2x024"));
    EXPECT_EQ(f.txtExport[0]->text(), QStringLiteral("03-2024"));
    escribir(f.txtExport[2], QStringLiteral("9-0a2"));
    EXPECT_EQ(f.txtExport[2]->text(), QStringLiteral("902"));
    escribir(f.cboExport[1], QStringLiteral("i."));
    EXPECT_EQ(f.cboExport[1]->currentText(), QStringLiteral("I.V.A."));
    EXPECT_EQ(f.cboExport[1]->currentIndex(), frmExportPercep::kIva);
    escribir(f.cboExport[0], QStringLiteral("per"));
    EXPECT_EQ(f.cboExport[0]->currentText(), QStringLiteral("Percepciones IIBB"));
}

// The hub's option opens the window modally on the hub's period; the export
// prints nothing, so the hub's "Imprimir" stays disabled, also once the
// window is closed.
TEST_F(ExportarPercepciones, ElHubLaAbreConSuPeriodo) {
    qolta::frmInformes& hub = ui::Ventana<qolta::frmInformes>::Instancia();
    hub.txtInformes->setText(QStringLiteral("02-2024"));
    ASSERT_TRUE(hub.optInformes[10]->isEnabled());
    hub.optInformes_Click(6);
    ASSERT_TRUE(hub.Boton(3)->isEnabled());
    hub.optInformes[10]->click();
    EXPECT_FALSE(hub.Boton(3)->isEnabled());
    guion.Modal([](QWidget& ventana) {
        EXPECT_EQ(ventana.objectName(), QStringLiteral("frmExportPercep"));
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Exportar importes de cuenta de imputación"));
        auto& f = static_cast<frmExportPercep&>(ventana);
        EXPECT_EQ(f.txtExport[0]->text(), QStringLiteral("02-2024"));
        f.Boton(frmExportPercep::kSalir)->trigger();
    });
    hub.Boton(2)->trigger();
    EXPECT_EQ(guion.Pendientes(), 0);
    EXPECT_FALSE(ui::Ventana<frmExportPercep>::Cargada());
    EXPECT_TRUE(hub.optInformes[10]->isChecked());
    EXPECT_FALSE(hub.Boton(3)->isEnabled());
}

}  // namespace
