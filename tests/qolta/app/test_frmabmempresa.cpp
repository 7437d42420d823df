// The company window: a new company with its database, the checks of the
// save with their messages, modification, deletion with the database file,
// search, the company list, the folio counters and the keys.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "com/errors.h"
#include "support/error_de.h"
#include "support/otroprograma.h"
#include "support/sinescritura.h"
#include "support/teclado.h"
#include "grid/grilla.h"
#include "masterdata/frmlocalidad.h"
#include "printer/printer.h"
#include "report/reportengine.h"
#include "shell/frmbuscardesc.h"
#include "shell/frmresultadobusqueda.h"
#include "shell/listados.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"
#include "ui/guion.h"
#include "qolta/shell/ventana_empresas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "ui/ventana.h"
#include "vouchers/frmivaventas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>

using qolta::frmABMEmpresa;
using qolta::frmPrincipal;

namespace {

const QString kCuit1 = prueba::CuitValido(QStringLiteral("3071234567"));
const QString kCuit2 = prueba::CuitValido(QStringLiteral("2028765432"));
const QString kCuit3 = prueba::CuitValido(QStringLiteral("2734567890"));

class Empresas : public prueba::VentanaEmpresas {
protected:
    // A new company on the window, filled and ready to save.
    frmABMEmpresa& Nueva(const QString& cuit) {
        frmABMEmpresa& f = Abrir();
        f.tlb_ButtonClick(2);
        LlenarValida(f, cuit);
        return f;
    }
    // A key typed where the window's focus is.
    static void Teclear(QWidget& ventana, Qt::Key tecla, Qt::KeyboardModifiers mods = {}) {
        QWidget* foco = ventana.focusWidget();
        QTest::keyClick(foco ? foco : &ventana, tecla, mods);
    }
    enum class Como { Tecleado, Pegado, Puesto };
    // Into the emptied CUIT box, with the focus: the text typed key by key,
    // pasted with Ctrl+V, or put there as the program shows a company's.
    static void EscribirCuit(frmABMEmpresa& f, const QString& texto, Como como) {
        QLineEdit* caja = f.txtEmpresa[13];
        caja->clear();
        caja->setFocus();
        QCoreApplication::processEvents();  // the box selects its text
        ASSERT_EQ(QApplication::focusWidget(), caja);
        if (como == Como::Pegado) {
            QApplication::clipboard()->setText(texto);
            prueba::Tecla(Qt::Key_V, Qt::ControlModifier);
        } else if (como == Como::Tecleado) {
            prueba::Teclear(texto);
        } else {
            caja->setText(texto);
        }
    }
    // The window shown and active, as when the user turns to it.
    static void Activar(frmABMEmpresa& f) {
        f.Mostrar();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // The company of that code shown and modified with the keyboard (Alt+M).
    static void Modificar(frmABMEmpresa& f, int codigo) {
        f.SetIdEmpresaAMostrar(codigo);
        Activar(f);
        Teclear(f, Qt::Key_M, Qt::AltModifier);
        QCoreApplication::processEvents();
        ASSERT_TRUE(EnEdicion(f));
    }
    // A box the user clicks into, empties and types into.
    static void Reescribir(frmABMEmpresa& f, int caja, const QString& texto) {
        Activar(f);
        f.txtEmpresa[caja]->setFocus();
        QCoreApplication::processEvents();
        f.txtEmpresa[caja]->clear();
        prueba::Teclear(texto);
    }
    static bool EnEdicion(const frmABMEmpresa& f) { return f.Boton(3)->isEnabled() && !f.Boton(2)->isEnabled(); }
    static bool EnConsulta(const frmABMEmpresa& f) {
        return f.Boton(2)->isEnabled() && !f.Boton(3)->isEnabled() && !f.fraEmpresa[0]->isEnabled();
    }
    // Companies 1 to n, "Empresa 1"..., each with its database file.
    void EmpresasNumeradas(int n) {
        for (int codigo = 1; codigo <= n; ++codigo) {
            const QString cuit = prueba::CuitValido(QStringLiteral("307123456%1").arg(codigo));
            Empresa(codigo, QStringLiteral("Empresa %1").arg(codigo), cuit, cuit + QStringLiteral(".mdb"));
        }
    }
    // Whether the main window's list has a row for that company.
    static bool EnLaLista(int codigo) {
        grid::Grilla& g = ui::Ventana<frmPrincipal>::Instancia().grdEmpresas();
        for (int fila = 1; fila <= g.DataRowCount(); ++fila)
            if (g.CellAt(fila, 1).Value().ToText() == QString::number(codigo)) return true;
        return false;
    }
};

}  // namespace

TEST_F(Empresas, UnaEmpresaNuevaTieneSuBaseDeLaPlantillaYSuFilaEnElOrdenDeLasColumnas) {
    frmABMEmpresa& f = Abrir();
    // Without companies: empty fields; modify and delete do nothing.
    EXPECT_EQ(f.txtEmpresa[0]->text(), QString());
    f.tlb_ButtonClick(4);
    f.tlb_ButtonClick(5);
    EXPECT_TRUE(EnConsulta(f));

    f.tlb_ButtonClick(2);
    EXPECT_EQ(f.txtEmpresa[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(f.txtEmpresa[0]->isEnabled());
    EXPECT_TRUE(EnEdicion(f));
    EXPECT_EQ(f.focusWidget(), f.txtEmpresa[1]);
    LlenarValida(f, kCuit1);
    ASSERT_TRUE(QDir().rmdir(Base(QString())));  // the company folder is made with the first company
    ui::Guion guion;
    f.tlb_ButtonClick(3);
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();

    // The file is a copy of the template, named after the CUIT; folder and
    // file are their owner's alone.
    const QString archivo = kCuit1 + QStringLiteral(".mdb");
    ASSERT_TRUE(QFile::exists(Base(archivo)));
    EXPECT_EQ(prueba::PermisosDe(Base(QString())), 0700);
    EXPECT_EQ(prueba::PermisosDe(Base(archivo)), 0600);
    QFile plantilla(carpeta.Ruta(QStringLiteral("prog/QOLTA.mdb"))), copia(Base(archivo));
    ASSERT_TRUE(plantilla.open(QIODevice::ReadOnly) && copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(plantilla.readAll(), copia.readAll());

    const auto fila = Fila(1);
    ASSERT_EQ(fila.size(), 17u);
    EXPECT_EQ(fila[0].CLng(), 1);
    EXPECT_EQ(fila[1].ToText(), QStringLiteral("D'Amico Hnos. SA"));
    EXPECT_EQ(fila[2].ToText(), QStringLiteral("San Martín 120"));
    EXPECT_EQ(fila[3].ToText(), QStringLiteral("5000"));
    EXPECT_DOUBLE_EQ(fila[4].CDbl(), 21.5);
    EXPECT_DOUBLE_EQ(fila[5].CDbl(), 10.5);
    EXPECT_DOUBLE_EQ(fila[6].CDbl(), 3);
    EXPECT_EQ(fila[7].CLng(), 4);
    EXPECT_EQ(fila[8].ToText(), QStringLiteral("04-2024"));
    EXPECT_EQ(fila[9].ToText(), kCuit1);
    EXPECT_EQ(fila[10].ToText(), QStringLiteral("904-123456-7"));
    EXPECT_TRUE(fila[11].CBool());
    EXPECT_EQ(fila[12].CLng(), 0);
    EXPECT_EQ(fila[13].CLng(), 12);
    EXPECT_EQ(fila[14].ToText(), QStringLiteral("info@damico.com.ar"));
    EXPECT_EQ(fila[15].ToText(), QStringLiteral("0351-4221100"));
    EXPECT_EQ(fila[16].ToText(), archivo);

    // Back to browsing with the saved company shown; the main list has it.
    EXPECT_TRUE(EnConsulta(f));
    EXPECT_EQ(f.txtEmpresa[1]->text(), QStringLiteral("D'Amico Hnos. SA"));
    EXPECT_EQ(ui::Ventana<frmPrincipal>::Instancia().grdEmpresas().DataRowCount(), 1);
}

// A file under the new company's name that no company names (left by a
// creation cut short, or foreign): it is set aside with its journal, never
// deleted, and the creation goes on under the name; a half-made copy of an
// earlier try goes.
TEST_F(Empresas, UnArchivoQueNingunaEmpresaNombraSeApartaYLaAltaSigue) {
    const QString nombre = kCuit1 + QStringLiteral(".mdb");
    const auto escribir = [](const QString& ruta, const QByteArray& bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    escribir(Base(nombre), "ajeno");
    escribir(Base(nombre + QStringLiteral("-journal")), "su diario");
    escribir(Base(QStringLiteral(".") + nombre + QStringLiteral(".0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b.nueva")), "a medias");
    frmABMEmpresa& f = Nueva(kCuit1);
    ui::Guion guion;
    f.tlb_ButtonClick(3);
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_EQ(Fila(1).at(16).ToText(), nombre);
    EXPECT_EQ(prueba::SumaDeArchivo(Base(nombre)), prueba::SumaDeArchivo(carpeta.Ruta(QStringLiteral("prog/QOLTA.mdb"))));
    EXPECT_FALSE(QFile::exists(Base(nombre + QStringLiteral("-journal"))));

    const QStringList apartados = QDir(Base(QString())).entryList({kCuit1 + QStringLiteral("-apartado-*")}, QDir::Files);
    ASSERT_EQ(apartados.size(), 2) << apartados.join(QLatin1Char(' ')).toStdString();
    const QString apartado = apartados.at(0);
    EXPECT_TRUE(apartado.endsWith(QLatin1String(".mdb")));
    EXPECT_EQ(apartados.at(1), apartado + QStringLiteral("-journal"));
    QFile viejo(Base(apartado)), diario(Base(apartado + QStringLiteral("-journal")));
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly) && diario.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), QByteArray("ajeno"));
    EXPECT_EQ(diario.readAll(), QByteArray("su diario"));
    EXPECT_TRUE(QDir(Base(QString())).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\."))).isEmpty());
}

// A name that a company names is never taken, whether its file is there or
// not: "<CUIT>1.mdb" then; both names taken, the save fails and writes nothing.
TEST_F(Empresas, UnNombreQueUnaEmpresaNombraNoSeToma) {
    frmABMEmpresa& f = Nueva(kCuit1);
    // A company whose CUIT changed since the start keeps its file's name until the next one.
    Empresa(7, QStringLiteral("Cambió de CUIT SA"), prueba::CuitValido(QStringLiteral("2011111111")), kCuit1 + QStringLiteral(".mdb"));
    const QByteArray suya = prueba::SumaDeArchivo(Base(kCuit1 + QStringLiteral(".mdb")));
    f.txtEmpresa[0]->setText(QStringLiteral("1"));
    ui::Guion guion;
    f.tlb_ButtonClick(3);
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_EQ(Fila(1).at(16).ToText(), kCuit1 + QStringLiteral("1.mdb"));
    EXPECT_EQ(prueba::SumaDeArchivo(Base(kCuit1 + QStringLiteral(".mdb"))), suya);

    Empresa(8, QStringLiteral("Otra SA"), prueba::CuitValido(QStringLiteral("2022222222")), kCuit2 + QStringLiteral(".mdb"));
    Empresa(9, QStringLiteral("Sin su archivo SA"), prueba::CuitValido(QStringLiteral("2033333333")), kCuit2 + QStringLiteral("1.mdb"));
    QFile::remove(Base(kCuit2 + QStringLiteral("1.mdb")));
    const QStringList antes = Archivos();
    f.tlb_ButtonClick(2);
    LlenarValida(f, kCuit2);
    f.txtEmpresa[0]->setText(QStringLiteral("2"));
    guion.Aceptar();
    f.tlb_ButtonClick(3);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Error inesperado"));
    EXPECT_TRUE(Fila(2).empty());
    EXPECT_EQ(Archivos(), antes);
    EXPECT_TRUE(EnEdicion(f));
}

TEST_F(Empresas, SinPlantillaNoHayEmpresaNiArchivo) {
    QFile::remove(carpeta.Ruta(QStringLiteral("prog/QOLTA.mdb")));
    frmABMEmpresa& f = Nueva(kCuit1);
    const QStringList antes = Archivos();
    ui::Guion guion;
    guion.Aceptar();
    f.tlb_ButtonClick(3);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Base no creada"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se pudo crear la base de datos de la empresa.\r\n"
                                                   "Las causas pueden ser que ya exista una base de datos con nombre similar\r\n"
                                                   "o que no exista el archivo qolta.mdb en la carpeta del sistema"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_TRUE(Fila(1).empty());
    EXPECT_EQ(Archivos(), antes);
    EXPECT_TRUE(EnEdicion(f));
}

TEST_F(Empresas, UnInsertQueFallaSeLlevaLaBaseQueCreo) {
    frmABMEmpresa& f = Nueva(kCuit1);
    // A master table of another shape refuses the row of 17 values: the file
    // made for it goes again.
    qolta::adocntEmpresas().Execute(QStringLiteral("ALTER TABLE Empresas ADD COLUMN Extra TEXT(5)"));
    const QStringList antes = Archivos();
    ui::Guion guion;
    guion.Aceptar();
    f.tlb_ButtonClick(3);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_TRUE(Fila(1).empty());
    EXPECT_EQ(Archivos(), antes);
    EXPECT_TRUE(EnEdicion(f));
}

TEST_F(Empresas, CadaControlDelGuardadoTieneSuMensaje) {
    Empresa(7, QStringLiteral("Otra SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
    struct Caso {
        const char* nombre;
        std::function<void(frmABMEmpresa&)> cambio;
        QString texto;
        QString titulo;
        int foco;  // field number; 100 the combo
    };
    const QString tasa2 = QStringLiteral("\r\nPor favor ingrese la tasa correspondiente a la empresa.");
    // A rate typed that is no number is told apart from a missing one.
    const QString tasaMal = QStringLiteral("\r\nPor favor ingrese un número, con coma decimal si hace falta (por ejemplo 21 o 10,5).");
    const QString folioV = QStringLiteral("\r\nPor favor ingrese el último folio de ventas de la empresa.");
    const QString folioC = QStringLiteral("\r\nPor favor ingrese el último folio de compras de la empresa.");
    const QString cuitMal = QStringLiteral("El CUIT no puede estar en incompleto dado que es un dato requerido.\r\nPor favor ingrese un CUIT válido.");
    // A CUIT that is there but cannot name a file gets the CUIT check's own message.
    const QString cuitErrado = QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado.");
    auto texto = [](int caja, const char* t) { return [=](frmABMEmpresa& f) { f.txtEmpresa[caja]->setText(QString::fromUtf8(t)); }; };
    const Caso casos[] = {
        {"código vacío", texto(0, ""), QStringLiteral("El código de la empresa debe ser un valor numérico mayor a cero.\r\nPor favor controle el código ingresado."),
         QStringLiteral("Código incorrecto"), 0},
        {"código 0", texto(0, "0"), QStringLiteral("El código de la empresa debe ser un valor numérico mayor a cero.\r\nPor favor controle el código ingresado."),
         QStringLiteral("Código incorrecto"), 0},
        {"razón social", texto(1, "   "),
         QStringLiteral("La Razón Social no puede estar en blanco ya que es un campo requerido.\r\nPor favor ingrese el nombre de la empresa."),
         QStringLiteral("Razón Social incorrecta"), 1},
        {"dirección", texto(2, ""),
         QStringLiteral("La dirección no puede estar en blanco ya que es un campo requerido.\r\nPor favor ingrese el domicilio de la empresa."),
         QStringLiteral("Dirección de la empresaincorrecta "), 2},
        {"código postal", texto(3, " "),
         QStringLiteral("El código postal no puede estar en blanco ya que es un campo requerido.\r\nPor favor ingrese el código postal de la empresa."),
         QStringLiteral("Código Postal incorrecto"), 3},
        {"CUIT vacío", texto(13, ""), cuitMal, QStringLiteral("CUIT incorrecto."), 13},
        {"CUIT con letras", texto(13, "2012345678A"), cuitErrado, QStringLiteral("CUIT incorrecto"), 13},
        {"CUIT con letras y guiones", texto(13, "20-12345678-A"), cuitErrado, QStringLiteral("CUIT incorrecto"), 13},
        {"CUIT que sube carpetas (\\)", texto(13, "..\\..\\x0"), cuitErrado, QStringLiteral("CUIT incorrecto"), 13},
        {"CUIT que sube carpetas (/)", texto(13, "../../x0"), cuitErrado, QStringLiteral("CUIT incorrecto"), 13},
        {"CUIT de otra empresa", [](frmABMEmpresa& f) { f.txtEmpresa[13]->setText(kCuit2); },
         QStringLiteral("El CUIT ingresado ya existe en la base de datos.\r\nEs posible que la empresa se encuentre cargada con otra Razón Social."),
         QStringLiteral("CUIT existente."), 13},
        {"posición", [](frmABMEmpresa& f) { f.cboEmpresa[0]->setEditText(QStringLiteral("Ninguna")); },
         QStringLiteral("No ha seleccionado la posición de IVA ante la AFIP.\r\nPor favor seleccione una posición."),
         QStringLiteral("Posición IVA incorrecta"), 100},
        {"tasa inscripto vacía", texto(10, ""),
         QStringLiteral("La tasa de IVA responsable inscripto no puede estar en blanco ya que es un campo requerido.") + tasa2,
         QStringLiteral("Tasa incorrecta "), 10},
        {"tasa inscripto en blanco", texto(10, "   "),
         QStringLiteral("La tasa de IVA responsable inscripto no puede estar en blanco ya que es un campo requerido.") + tasa2,
         QStringLiteral("Tasa incorrecta "), 10},
        {"tasa inscripto con dos comas seguidas", texto(10, "21,,5"),
         QStringLiteral("La tasa de IVA responsable inscripto ingresada («21,,5») no es una tasa válida.") + tasaMal,
         QStringLiteral("Tasa incorrecta "), 10},
        {"tasa inscripto pegada con SQL", texto(10, "21,5, CUIT='1'"),
         QStringLiteral("La tasa de IVA responsable inscripto ingresada («21,5, CUIT='1'») no es una tasa válida.") + tasaMal,
         QStringLiteral("Tasa incorrecta "), 10},
        {"tasa no inscripto vacía", texto(11, ""),
         QStringLiteral("La tasa de IVA responsable no inscripto no puede estar en blanco ya que es un campo requerido.") + tasa2,
         QStringLiteral("Tasa incorrecta "), 11},
        {"tasa no inscripto con letras", texto(11, "abc"),
         QStringLiteral("La tasa de IVA responsable no inscripto ingresada («abc») no es una tasa válida.") + tasaMal,
         QStringLiteral("Tasa incorrecta "), 11},
        {"tasa no inscripto con dos comas", texto(11, "10,5,1"),
         QStringLiteral("La tasa de IVA responsable no inscripto ingresada («10,5,1») no es una tasa válida.") + tasaMal,
         QStringLiteral("Tasa incorrecta "), 11},
        {"tasa retención vacía", texto(12, ""),
         QStringLiteral("La tasa de IVA retención no puede estar en blanco ya que es un campo requerido.") + tasa2,
         QStringLiteral("Tasa incorrecta "), 12},
        {"tasa retención con dos puntos", texto(12, " 2.1.0 "),
         QStringLiteral("La tasa de IVA retención ingresada («2.1.0») no es una tasa válida.") + tasaMal,
         QStringLiteral("Tasa incorrecta "), 12},
        {"tasa retención con exponente", texto(12, "1e3"),
         QStringLiteral("La tasa de IVA retención ingresada («1e3») no es una tasa válida.") + tasaMal,
         QStringLiteral("Tasa incorrecta "), 12},
        {"período vacío", texto(6, ""),
         QStringLiteral("El período no puede estar en blanco ya que es un campo requerido.\r\nPor favor ingrese el período de la empresa."),
         QStringLiteral("Período incorrecto"), 6},
        {"período con mes 13", texto(6, "13-2024"), QStringLiteral("El formato de período ingresado no está acorde al formato mm-aaaa"),
         QStringLiteral("Formato de período incorrecto"), 6},
        {"período sin cero", texto(6, "4-2024"), QStringLiteral("El formato de período ingresado no está acorde al formato mm-aaaa"),
         QStringLiteral("Formato de período incorrecto"), 6},
        {"folio de ventas vacío", texto(7, ""),
         QStringLiteral("El último folio de ventas no puede estar en blanco ya que es un campo requerido.") + folioV,
         QStringLiteral("Ultimo folio de ventas incorrecto"), 7},
        {"folio de ventas 12a", texto(7, "12a"), QStringLiteral("El último folio de ventas debe ser un valor numérico mayor a cero.") + folioV,
         QStringLiteral("Ultimo folio de ventas incorrecto"), 7},
        {"folio de ventas -3", texto(7, "-3"), QStringLiteral("El último folio de ventas debe ser un valor numérico mayor a cero.") + folioV,
         QStringLiteral("Ultimo folio de ventas incorrecto"), 7},
        {"folio de compras vacío", texto(8, ""),
         QStringLiteral("El último folio de compras no puede estar en blanco ya que es un campo requerido.") + folioC,
         QStringLiteral("Ultimo folio de compras incorrecto"), 8},
        {"folio de compras 1,5", texto(8, "1,5"), QStringLiteral("El último folio de compras debe ser un valor numérico mayor a cero.") + folioC,
         QStringLiteral("Ultimo folio de compras incorrecto"), 8},
        {"código de otra empresa", texto(0, "7"),
         QStringLiteral("El código asignado a la empresa ya se encuentra asignado a otra empresa.\r\nPor favor controle el código ingresado."),
         QStringLiteral("Código duplicado"), 0},
    };
    frmABMEmpresa& f = Nueva(kCuit1);
    const QString codigo = f.txtEmpresa[0]->text();
    const QStringList antes = Archivos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LlenarValida(f, kCuit1);
        f.txtEmpresa[0]->setText(codigo);
        c.cambio(f);
        ui::Guion guion;
        guion.Aceptar();
        f.tlb_ButtonClick(3);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, c.texto);
        EXPECT_EQ(guion.Ultimo().titulo, c.titulo);
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        QWidget* foco = c.foco == 100 ? static_cast<QWidget*>(f.cboEmpresa[0]) : f.txtEmpresa[c.foco];
        EXPECT_EQ(f.focusWidget(), foco);
        EXPECT_TRUE(EnEdicion(f));
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 1);
        EXPECT_EQ(Archivos(), antes);
    }
    // After all that, the valid company saves.
    LlenarValida(f, kCuit1);
    f.txtEmpresa[0]->setText(codigo);
    ui::Guion guion;
    f.tlb_ButtonClick(3);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 2);
}

TEST_F(Empresas, UnCuitQueSubeCarpetasYUnaTasaPegadaNoEscribenNada) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    const auto filaAntes = Fila(1);
    const QStringList antes = Archivos();
    // New and modify alike.
    for (bool modificar : {false, true}) {
        for (const QString& cuit : {QStringLiteral("..\\..\\x0"), QStringLiteral("../../x0")}) {
            f.tlb_ButtonClick(modificar ? 4 : 2);
            if (!modificar) LlenarValida(f, kCuit1);
            f.txtEmpresa[13]->setText(cuit);
            ui::Guion guion;
            guion.Aceptar();
            f.tlb_ButtonClick(3);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT incorrecto"));
            f.tlb_ButtonClick(6);
        }
        f.tlb_ButtonClick(modificar ? 4 : 2);
        if (!modificar) LlenarValida(f, kCuit1);
        f.txtEmpresa[10]->setText(QStringLiteral("21,5, CUIT='1'"));
        ui::Guion guion;
        guion.Aceptar();
        f.tlb_ButtonClick(3);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Tasa incorrecta "));
        f.tlb_ButtonClick(6);
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 1);
    const auto filaDespues = Fila(1);
    ASSERT_EQ(filaDespues.size(), filaAntes.size());
    for (std::size_t i = 0; i < filaAntes.size(); ++i) EXPECT_EQ(filaDespues[i].ToText(), filaAntes[i].ToText()) << i;
    EXPECT_EQ(Archivos(), antes);
}

// The check digit is a warning on leaving the CUIT box, not a condition of
// the save: a company stored earlier with a CUIT that fails it, a foreign
// one, or one stored with dashes, is modified and saved (with dashes, as its
// digits), and a new one is created with its database named after it.
// Driven by the keys a user types.
TEST_F(Empresas, UnCuitQueNoPasaElDigitoVerificadorSeModificaYSeCrea) {
    struct Caso {
        const char* legada;  // stored earlier
        const char* nueva;   // typed for a new company
    };
    const Caso casos[] = {{"30712345670", "20333333330"}, {"55000002009", "55000002008"}, {"20-12345678-0", "20-12345678-1"}};
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    int codigo = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.legada);
        const QString cuit = QString::fromUtf8(c.legada);
        ASSERT_FALSE(qolta::VerificarCUIT(cuit));
        Empresa(codigo, QStringLiteral("Legada SA"), cuit, QStringLiteral("legada%1.mdb").arg(codigo));
        f.SetIdEmpresaAMostrar(codigo);
        ASSERT_EQ(f.txtEmpresa[13]->text(), cuit);

        ui::Guion guion;
        Teclear(f, Qt::Key_M, Qt::AltModifier);
        ASSERT_TRUE(EnEdicion(f));
        ASSERT_EQ(QApplication::focusWidget(), f.txtEmpresa[1]);
        QTest::keyClicks(f.txtEmpresa[1], QStringLiteral("Modificada SA"));
        Teclear(f, Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        EXPECT_TRUE(EnConsulta(f));
        const auto fila = Fila(codigo);
        EXPECT_EQ(fila.at(1).ToText(), QStringLiteral("Modificada SA"));
        EXPECT_EQ(fila.at(9).ToText(), qolta::CifrasDeCUIT(cuit));
        ++codigo;

        // A new company with such a CUIT: a file of its own, named after it.
        const QString nueva = QString::fromUtf8(c.nueva);
        ASSERT_FALSE(qolta::VerificarCUIT(nueva));
        Teclear(f, Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(EnEdicion(f));
        LlenarValida(f, nueva);
        f.txtEmpresa[1]->setFocus();
        Teclear(f, Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        EXPECT_TRUE(EnConsulta(f));
        const QString archivo = qolta::CifrasDeCUIT(nueva) + QStringLiteral(".mdb");
        EXPECT_EQ(Fila(codigo).at(16).ToText(), archivo);
        EXPECT_EQ(prueba::SumaDeArchivo(Base(archivo)),
                  prueba::SumaDeArchivo(carpeta.Ruta(QStringLiteral("prog/QOLTA.mdb"))));
        ++codigo;
    }
}

// A CUIT is eleven digits, not all zeros: a shorter one, a longer one or
// zeros are refused at save, for a new company and for one stored earlier
// with such a CUIT, and nothing is created; the box is left with the check
// digit's warning as before.
TEST_F(Empresas, UnCuitQueNoTieneOnceCifrasNoSeGuarda) {
    Empresa(1, QStringLiteral("Legada SA"), QStringLiteral("2012345"), QStringLiteral("legada.mdb"));
    const QString incorrecto = QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado.");
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const QStringList antes = Archivos();
    for (const char* tecleado : {"205", "0", "00000000000", "2012346", "203333333301"}) {
        SCOPED_TRACE(tecleado);
        for (const bool modificar : {false, true}) {
            SCOPED_TRACE(modificar ? "modificar" : "nueva");
            if (modificar) {
                f.SetIdEmpresaAMostrar(1);
                Teclear(f, Qt::Key_M, Qt::AltModifier);
            } else {
                Teclear(f, Qt::Key_N, Qt::AltModifier);
                LlenarValida(f, QString());
            }
            ASSERT_TRUE(EnEdicion(f));
            EscribirCuit(f, QString::fromUtf8(tecleado), Como::Tecleado);
            ui::Guion guion;
            guion.Aceptar();
            prueba::Tecla(Qt::Key_G, Qt::AltModifier);  // Alt+G from the box itself
            ASSERT_FALSE(guion.Mostrados().empty());
            EXPECT_EQ(guion.Ultimo().texto, incorrecto);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT incorrecto"));
            EXPECT_TRUE(EnEdicion(f));
            EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 1);
            EXPECT_EQ(Fila(1).at(9).ToText(), QStringLiteral("2012345"));
            EXPECT_EQ(Archivos(), antes);
            f.tlb_ButtonClick(6);
        }
    }
}

namespace {

// A CUIT as it is often written and copied: "20-28765432-5".
QString ConGuiones(const QString& cuit) { return cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.mid(10); }

}  // namespace

// A paste that is a CUIT written with separators brings its digits; any
// other text is refused with the CUIT's message and leaves the box as it
// was, rather than bringing in the digits it happens to hold.
TEST_F(Empresas, UnPegadoQueNoEsUnCuitSeRechaza) {
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Teclear(f, Qt::Key_N, Qt::AltModifier);
    LlenarValida(f, QString());
    const struct {
        QString pegado;
        const char* queda;  // nullptr: refused, the box empty; "@": kCuit1
    } casos[] = {
        {ConGuiones(kCuit1), "@"},
        {QStringLiteral("20-%_-'5"), nullptr},
        {QStringLiteral("\u0662\u0660123456786"), nullptr},
        {QStringLiteral("CUIT: 20-28765432-5"), nullptr},
        {QStringLiteral(" 30 69251345 9\r\n"), "30692513459"},
        {QStringLiteral("30\u201369251345\u20139"), "30692513459"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pegado.toStdString());
        ui::Guion guion;
        if (!c.queda) guion.Aceptar();
        EscribirCuit(f, c.pegado, Como::Pegado);
        if (c.queda) {
            EXPECT_TRUE(guion.Mostrados().empty());
            EXPECT_EQ(f.txtEmpresa[13]->text(), *c.queda == '@' ? kCuit1 : QString::fromUtf8(c.queda));
        } else {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT incorrecto"));
            EXPECT_EQ(f.txtEmpresa[13]->text(), QString());
        }
    }
}

// Another company's CUIT stored earlier with a blank, dots or an en dash is
// the same CUIT: a new company with its digits is refused.
TEST_F(Empresas, ElCuitGuardadoConBlancosOPuntosEsDuplicado) {
    const QString cuit = kCuit1;
    const QString guardados[] = {QLatin1Char(' ') + cuit, cuit.left(2) + QLatin1Char('.') + cuit.mid(2, 8) + QLatin1Char('.') + cuit.mid(10),
                                 cuit.left(2) + QChar(0x2013) + cuit.mid(2, 8) + QChar(0x2013) + cuit.mid(10), cuit + QLatin1Char(' '),
                                 cuit.left(2) + QLatin1Char(' ') + cuit.mid(2, 8) + QLatin1Char(' ') + cuit.mid(10)};
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    int codigo = 0;
    for (const QString& guardado : guardados) {
        SCOPED_TRACE(guardado.toStdString());
        ++codigo;
        Empresa(codigo, QStringLiteral("Legada SA"), guardado, QStringLiteral("legada%1.mdb").arg(codigo));
        Teclear(f, Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(EnEdicion(f));
        LlenarValida(f, QString());
        EscribirCuit(f, cuit, Como::Tecleado);
        ui::Guion guion;
        guion.Aceptar();
        prueba::Tecla(Qt::Key_G, Qt::AltModifier);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT existente."));
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), codigo);
        f.tlb_ButtonClick(6);
    }
}


// A CUIT is its digits. Pasted with dashes, dots or the blanks and line
// break of a copied cell (longer than the box, even), the box shows its
// digits and can be left without a notice; the company's row and its
// database file take the digits. A text that came into the box otherwise
// (as a company of the past keeps it) is stored as its digits too.
TEST_F(Empresas, UnCuitConGuionesSeGuardaEnCifrasYNombraLaBaseConEllas) {
    const QString cuit4 = prueba::CuitValido(QStringLiteral("2345678901"));
    const QString cuit5 = prueba::CuitValido(QStringLiteral("3356789012"));
    const struct {
        QString texto;
        Como como;
        QString cifras;
    } casos[] = {
        {ConGuiones(kCuit1), Como::Pegado, kCuit1},
        {QStringLiteral(" %1\r\n").arg(ConGuiones(kCuit2)), Como::Pegado, kCuit2},
        {kCuit3.left(2) + QStringLiteral("-") + kCuit3.mid(2, 2) + QStringLiteral(".") + kCuit3.mid(4, 3) + QStringLiteral(".") +
             kCuit3.mid(7, 3) + QStringLiteral("-") + kCuit3.mid(10),
         Como::Pegado, kCuit3},
        {QLatin1Char('-') + cuit4, Como::Puesto, cuit4},
        {QLatin1Char(' ') + cuit5, Como::Puesto, cuit5},
    };
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    int codigo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        ++codigo;
        Teclear(f, Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(EnEdicion(f));
        LlenarValida(f, QString());
        EscribirCuit(f, c.texto, c.como);
        if (c.como == Como::Pegado) EXPECT_EQ(f.txtEmpresa[13]->text(), c.cifras);
        ui::Guion guion;
        prueba::Tecla(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.txtEmpresa[9]);
        prueba::Tecla(Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        EXPECT_TRUE(EnConsulta(f));
        const auto fila = Fila(codigo);
        ASSERT_EQ(fila.size(), 17u);
        EXPECT_EQ(fila[9].ToText(), c.cifras);
        EXPECT_EQ(fila[16].ToText(), c.cifras + QStringLiteral(".mdb"));
        EXPECT_TRUE(QFile::exists(Base(c.cifras + QStringLiteral(".mdb"))));
    }
    EXPECT_EQ(QDir(Base(QString())).entryList(QDir::Files).filter(QStringLiteral("-")), QStringList());
}

// Another company's CUIT is refused however it was written: typed with its
// dashes (the box drops them), pasted with them, or given as digits when
// the other company was stored earlier with dashes.
TEST_F(Empresas, ElCuitDeOtraEmpresaConGuionesEsDuplicado) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    Empresa(2, QStringLiteral("Legada SA"), ConGuiones(kCuit2), ConGuiones(kCuit2) + QStringLiteral(".mdb"));
    const struct {
        const char* caso;
        QString texto;
        Como como;
    } casos[] = {
        {"tecleado con guiones", ConGuiones(kCuit1), Como::Tecleado},
        {"pegado con guiones", ConGuiones(kCuit1), Como::Pegado},
        {"tecleado, de una empresa guardada con guiones", kCuit2, Como::Tecleado},
        {"pegado con puntos, de una empresa guardada con guiones",
         kCuit2.left(2) + QStringLiteral(".") + kCuit2.mid(2, 8) + QStringLiteral(".") + kCuit2.mid(10), Como::Pegado},
    };
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Teclear(f, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(EnEdicion(f));
    LlenarValida(f, QString());
    const QStringList antes = Archivos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EscribirCuit(f, c.texto, c.como);
        EXPECT_EQ(f.txtEmpresa[13]->text(), qolta::CifrasDeCUIT(c.texto));
        ui::Guion guion;
        guion.Aceptar();
        prueba::Tecla(Qt::Key_G, Qt::AltModifier);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El CUIT ingresado ya existe en la base de datos.\r\n"
                                                       "Es posible que la empresa se encuentre cargada con otra Razón Social."));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT existente."));
        EXPECT_EQ(QApplication::focusWidget(), f.txtEmpresa[13]);
        EXPECT_TRUE(EnEdicion(f));
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 2);
        EXPECT_EQ(Archivos(), antes);
    }
}

// A template that does not read whole, or is no company database, would give
// a company that cannot be opened: the save says which file is damaged and
// makes nothing, neither the company's row nor a file; the window stays in
// New.
TEST_F(Empresas, UnaPlantillaDanadaNoCreaNada) {
    const QString plantilla = carpeta.Ruta(QStringLiteral("prog/QOLTA.mdb"));
    auto BytesDe = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The template's bytes with one of its tables dropped.
    auto SinTabla = [&](const QByteArray& bytes, const QString& tabla) {
        const QString copia = carpeta.Ruta(QStringLiteral("sin-tabla.mdb"));
        QFile::remove(copia);
        {
            QFile f(copia);
            if (!f.open(QIODevice::WriteOnly)) return QByteArray();
            f.write(bytes);
        }
        prueba::AbrirBase(copia)->Execute(QStringLiteral("DROP TABLE ") + tabla);
        return BytesDe(copia);
    };
    QByteArray sana;
    {
        QFile f(plantilla);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sana = f.readAll();
    }
    ASSERT_GT(sana.size(), 4096);
    const int pagina = (quint8(sana.at(16)) << 8) | quint8(sana.at(17));  // the page size of a plain file
    ASSERT_GE(pagina, 512);
    struct Caso {
        const char* nombre;
        std::function<QByteArray(QByteArray)> dano;
    };
    const Caso casos[] = {
        {"vacía", [](QByteArray) { return QByteArray(); }},
        {"cortada en la mitad de una página", [&](QByteArray b) { return b.left(pagina + pagina / 2); }},
        {"cortada en una página", [&](QByteArray b) { return b.left(b.size() - pagina); }},
        {"encabezado sobrescrito", [](QByteArray b) { return b.replace(0, 32, QByteArray(32, 'x')); }},
        {"una página sobrescrita", [&](QByteArray b) { return b.replace(pagina, pagina, QByteArray(pagina, '\xA5')); }},
        {"un texto en su lugar", [](QByteArray) { return QByteArray("No es una base de datos.\n").repeated(400); }},
        // Whole databases, but no company's: a company made from them has no table to open.
        {"la base de empresas", [&](QByteArray) { return BytesDe(carpeta.Ruta(QStringLiteral("prog/empresas.mdb"))); }},
        {"sin la tabla de importes de ventas", [&](QByteArray b) { return SinTabla(b, QStringLiteral("ImportesVentas")); }},
    };
    frmABMEmpresa& f = Nueva(kCuit1);
    const QStringList antes = QDir(Base(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            QFile archivo(plantilla);
            ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            archivo.write(c.dano(sana));
        }
        const QByteArray suma = prueba::SumaDeArchivo(plantilla);
        QFile::remove(carpeta.Ruta(QStringLiteral("prog/Error.log")));
        ui::Guion guion;
        guion.Aceptar();
        f.tlb_ButtonClick(3);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Base de datos dañada"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        // Named, whatever the engine makes of it (damaged, or not opened by the password).
        const QString texto = guion.Ultimo().texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("No se puede abrir la base de datos\r\n") + ado::LocalPath(plantilla) +
                                     QStringLiteral("\r\nporque el archivo está dañado o ")))
            << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\nNo se creó la empresa: vuelva a instalar el sistema para reponer ese archivo.")));
        EXPECT_TRUE(Fila(1).empty());
        EXPECT_EQ(QDir(Base(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes);
        EXPECT_EQ(prueba::SumaDeArchivo(plantilla), suma);
        EXPECT_TRUE(EnEdicion(f));
        QFile log(carpeta.Ruta(QStringLiteral("prog/Error.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).endsWith(QStringLiteral("\"GuardarInformacionEmpresa\"\r\n")));
    }
    // The template made whole again: the same entries save.
    {
        QFile archivo(plantilla);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(sana);
    }
    ui::Guion guion;
    f.tlb_ButtonClick(3);
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_EQ(Fila(1).at(16).ToText(), kCuit1 + QStringLiteral(".mdb"));
}

TEST_F(Empresas, ModificarGuardaYLaEmpresaActualSeReleeEnLaPrincipal) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    Empresa(5, QStringLiteral("Quinta SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    Elegir(5);
    frmPrincipal& p = ui::Ventana<frmPrincipal>::Instancia();
    ASSERT_EQ(p.CodigoEmpresa(), 5);
    f.SetIdEmpresaAMostrar(5);
    EXPECT_TRUE(EnConsulta(f));
    EXPECT_EQ(f.txtEmpresa[1]->text(), QStringLiteral("Quinta SA"));
    EXPECT_EQ(f.txtEmpresa[10]->text(), QStringLiteral("21"));
    EXPECT_EQ(f.txtEmpresa[11]->text(), QStringLiteral("10,5"));
    EXPECT_EQ(f.cboEmpresa[0]->currentText(), QStringLiteral("Responsable Inscripto"));
    EXPECT_EQ(f.lblEmpresa[4]->text(), QStringLiteral("Córdoba - Córdoba"));

    f.tlb_ButtonClick(4);
    EXPECT_TRUE(EnEdicion(f));
    EXPECT_FALSE(f.txtEmpresa[0]->isEnabled());
    EXPECT_TRUE(f.txtEmpresa[1]->isEnabled());
    f.txtEmpresa[1]->setText(QStringLiteral("Quinta O'Higgins SA"));
    f.txtEmpresa[6]->setText(QStringLiteral("05-2024"));
    f.txtEmpresa[12]->setText(QStringLiteral("2,75"));
    f.cboEmpresa[0]->setCurrentIndex(f.cboEmpresa[0]->findText(QStringLiteral("Monotributista")));
    ui::Guion guion;
    f.tlb_ButtonClick(3);  // its own CUIT does not count as another company's
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_TRUE(EnConsulta(f));

    const auto fila = Fila(5);
    EXPECT_EQ(fila[1].ToText(), QStringLiteral("Quinta O'Higgins SA"));
    EXPECT_DOUBLE_EQ(fila[6].CDbl(), 2.75);
    EXPECT_EQ(fila[7].CLng(), 6);
    EXPECT_EQ(fila[8].ToText(), QStringLiteral("05-2024"));
    EXPECT_EQ(fila[16].ToText(), kCuit2 + QStringLiteral(".mdb"));
    // Vouchers now go into the new period.
    EXPECT_EQ(p.PeriodoEmpresa(), QStringLiteral("05-2024"));
    EXPECT_EQ(p.RazonSocialEmpresa(), QStringLiteral("Quinta O'Higgins SA"));
    EXPECT_EQ(p.PosicionIVA(), 6);
    EXPECT_EQ(p.NombreBDEmpresa(), kCuit2 + QStringLiteral(".mdb"));
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    // The main window's list shows the change at once, the current company still highlighted.
    auto filaDeLaLista = [&](int codigo) {
        for (int r = 1; r <= p.grdEmpresas().DataRowCount(); ++r)
            if (p.grdEmpresas().CellAt(r, 1).Value().CLng() == codigo) return r;
        return 0;
    };
    const int r5 = filaDeLaLista(5);
    ASSERT_GT(r5, 0);
    EXPECT_EQ(p.grdEmpresas().CellAt(r5, 2).Value().ToText(), QStringLiteral("Quinta O'Higgins SA"));
    EXPECT_EQ(p.grdEmpresas().CellAt(r5, 3).Value().ToText(), QStringLiteral("05-2024"));
    EXPECT_EQ(p.grdEmpresas().Rows().At(r5).Style().BackColor(), 0xFF0000);

    // Modifying another company leaves the current one as it was.
    f.SetIdEmpresaAMostrar(1);
    f.tlb_ButtonClick(4);
    f.txtEmpresa[6]->setText(QStringLiteral("09-2024"));
    f.tlb_ButtonClick(3);
    EXPECT_EQ(Fila(1)[8].ToText(), QStringLiteral("09-2024"));
    EXPECT_EQ(p.PeriodoEmpresa(), QStringLiteral("05-2024"));
    EXPECT_EQ(p.grdEmpresas().CellAt(filaDeLaLista(1), 3).Value().ToText(), QStringLiteral("09-2024"));

    // Cancel shows the company with the lowest code.
    f.SetIdEmpresaAMostrar(5);
    f.tlb_ButtonClick(4);
    f.txtEmpresa[1]->setText(QStringLiteral("sin guardar"));
    f.tlb_ButtonClick(6);
    EXPECT_TRUE(EnConsulta(f));
    EXPECT_EQ(f.txtEmpresa[0]->text(), QStringLiteral("1"));
}

// While the window modifies a company its folios, its period, its CUIT, its
// name and its file's name change elsewhere: a final book adds its printed
// pages, another desk adds purchase folios, gives a CUIT stored with dashes
// another CUIT or renames the company, the period is typed in the main
// window's list. A save that changed
// only the telephone keeps them, and so does the main window's current
// company; the window then shows the company as stored, a folio of five
// digits whole.
TEST_F(Empresas, LoQueCambiaEnOtroLadoMientrasSeModificaQueda) {
    frmABMEmpresa* f = nullptr;
    struct Caso {
        const char* caso;
        QString antes;  // stored before the window reads the company
        std::function<void(int codigo)> mientras;
        int columna;
        int caja;  // -1: no box shows it
        QString queda;
    };
    const Caso casos[] = {
        {"un libro definitivo imprime 5 folios de ventas", {}, [&](int) { f->ActualizarNroFolio(true, 5); }, 12, 7,
         QStringLiteral("12")},
        {"otro escritorio suma 20 folios de compras", {},
         [&](int codigo) { EnOtroEscritorio(QStringLiteral("UPDATE Empresas SET UltFolioCpas=UltFolioCpas+20 WHERE IdEmpresa=%1").arg(codigo)); },
         13, 8, QStringLiteral("29")},
        {"el folio de ventas pasa a cinco cifras", QStringLiteral("UltFolioVtas=9998"), [&](int) { f->ActualizarNroFolio(true, 5); }, 12, 7,
         QStringLiteral("10003")},
        {"el período se escribe en la lista principal", {},
         [&](int codigo) { prueba::EscribirPeriodoEnLaLista(ui::Ventana<frmPrincipal>::Instancia(), codigo, QStringLiteral("04-2024")); },
         8, 6, QStringLiteral("04-2024")},
        {"otro escritorio cambia un CUIT guardado con guiones", QStringLiteral("CUIT='%1'").arg(ConGuiones(kCuit3)),
         [&](int codigo) { EnOtroEscritorio(QStringLiteral("UPDATE Empresas SET CUIT='%1' WHERE IdEmpresa=%2").arg(kCuit2).arg(codigo)); },
         9, 13, kCuit2},
        {"otro escritorio cambia la razón social", {},
         [&](int codigo) { EnOtroEscritorio(QStringLiteral("UPDATE Empresas SET RazonSocial='Renombrada SA' WHERE IdEmpresa=%1").arg(codigo)); },
         1, 1, QStringLiteral("Renombrada SA")},
        // As the start-up pass of another program names it after the CUIT.
        {"el archivo de la base toma otro nombre", {},
         [&](int codigo) { EnOtroEscritorio(QStringLiteral("UPDATE Empresas SET NombreBD='otra.mdb' WHERE IdEmpresa=%1").arg(codigo)); },
         16, -1, QStringLiteral("otra.mdb")},
    };
    EmpresasNumeradas(int(std::size(casos)));
    f = &Abrir();
    frmPrincipal& p = ui::Ventana<frmPrincipal>::Instancia();
    ui::Guion guion;
    int codigo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ++codigo;
        if (!c.antes.isEmpty()) EnOtroEscritorio(QStringLiteral("UPDATE Empresas SET %1 WHERE IdEmpresa=%2").arg(c.antes).arg(codigo));
        Elegir(codigo);
        Modificar(*f, codigo);
        c.mientras(codigo);
        Reescribir(*f, 4, QStringLiteral("0351-4990000"));
        prueba::Tecla(Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        EXPECT_TRUE(EnConsulta(*f));
        const auto fila = Fila(codigo);
        ASSERT_EQ(fila.size(), 17u);
        EXPECT_EQ(fila[15].ToText(), QStringLiteral("0351-4990000"));
        EXPECT_EQ(fila[c.columna].ToText(), c.queda);
        if (c.caja >= 0) {
            EXPECT_EQ(f->txtEmpresa[c.caja]->text(), c.queda);
        }
        EXPECT_EQ(p.CodigoEmpresa(), codigo);
        EXPECT_EQ(p.PeriodoEmpresa(), fila[8].ToText());
    }
}

// A folio typed below the stored one would have the next final book number
// again pages that may be printed already: the user is asked, and the
// stored folio stays unless she says yes. Pages printed after the window
// read the company count as stored. A folio typed higher is stored at once.
TEST_F(Empresas, UnFolioTecleadoMenorAlGuardadoSePregunta) {
    const struct {
        const char* caso;
        int imprime;  // pages a final book adds after the window read the folio (7)
        const char* tecleado;
        int respuesta;  // 0: no question
        int queda;
    } casos[] = {
        {"más alto", 0, "15", 0, 15},
        {"más bajo, se deja", 0, "5", ui::vbNo, 7},
        {"más bajo, se baja", 0, "5", ui::vbYes, 5},
        {"más alto que el leído, más bajo que el impreso después", 5, "10", ui::vbNo, 12},
    };
    EmpresasNumeradas(int(std::size(casos)));
    frmABMEmpresa& f = Abrir();
    int codigo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++codigo;
        Elegir(codigo);
        Modificar(f, codigo);
        if (c.imprime) f.ActualizarNroFolio(true, c.imprime);
        Reescribir(f, 7, QString::fromUtf8(c.tecleado));
        ui::Guion guion;
        if (c.respuesta) guion.Responder(c.respuesta);
        prueba::Tecla(Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(Fila(codigo).at(12).CLng(), c.queda);
        if (!c.respuesta) {
            EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
            EXPECT_TRUE(EnConsulta(f));
            continue;
        }
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        const int guardado = 7 + c.imprime;
        EXPECT_EQ(guion.Ultimo().texto,
                  QStringLiteral("El último folio de ventas guardado es %1 y el ingresado, %2, es menor.\r\n"
                                 "El próximo libro definitivo volvería a usar folios que pueden estar ya impresos.\r\n"
                                 "¿Desea guardar %2 como último folio de ventas?")
                      .arg(guardado)
                      .arg(QString::fromUtf8(c.tecleado)));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Folio menor al guardado"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbQuestion);
        EXPECT_EQ(guion.Ultimo().botones, ui::vbYesNo);
        EXPECT_EQ(guion.Ultimo().predeterminado, 1);  // "No"
        if (c.respuesta == ui::vbYes) {
            EXPECT_TRUE(EnConsulta(f));
            EXPECT_EQ(f.txtEmpresa[7]->text(), QString::number(c.queda));
        } else {
            // Nothing of the save is stored; the window waits on the folio.
            EXPECT_TRUE(EnEdicion(f));
            EXPECT_EQ(QApplication::focusWidget(), f.txtEmpresa[7]);
            Teclear(f, Qt::Key_C, Qt::AltModifier);
        }
    }
}

// Another desk deletes the company while the window modifies it: the save
// says the record is gone and stores nothing (the row does not come back),
// the window keeps what was typed, and the main window's list is read again
// without it. The current company deleted so is current no more: its
// database is closed and its work windows go.
TEST_F(Empresas, UnaEmpresaBorradaPorOtroEscritorioMientrasSeModificaNoSeGuarda) {
    Empresa(1, QStringLiteral("Queda SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    Empresa(2, QStringLiteral("Otra SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
    Empresa(3, QStringLiteral("Actual SA"), kCuit3, kCuit3 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    frmPrincipal& p = ui::Ventana<frmPrincipal>::Instancia();
    for (const bool actual : {false, true}) {
        SCOPED_TRACE(actual ? "la empresa actual" : "otra empresa");
        const int borrada = actual ? 3 : 2;
        const int elegida = actual ? 3 : 1;
        Elegir(elegida);
        ui::Guion guion;
        p.tlb_ButtonClick(3);
        ASSERT_TRUE(ui::Ventana<qolta::frmIVAVentas>::Cargada());
        Modificar(f, borrada);
        EnOtroEscritorio(QStringLiteral("DELETE * FROM Empresas WHERE IdEmpresa=%1").arg(borrada));
        Reescribir(f, 4, QStringLiteral("0351-4990000"));
        guion.Aceptar();
        prueba::Tecla(Qt::Key_G, Qt::AltModifier);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
        EXPECT_TRUE(Fila(borrada).empty());
        EXPECT_TRUE(EnEdicion(f));
        EXPECT_EQ(f.txtEmpresa[4]->text(), QStringLiteral("0351-4990000"));
        EXPECT_FALSE(EnLaLista(borrada));
        if (actual) {
            EXPECT_EQ(p.CodigoEmpresa(), 0);
            EXPECT_EQ(p.RazonSocialEmpresa(), QString());
            EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
            EXPECT_FALSE(ui::Ventana<qolta::frmIVAVentas>::Cargada());
        } else {
            EXPECT_EQ(p.CodigoEmpresa(), 1);
            EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
            EXPECT_TRUE(ui::Ventana<qolta::frmIVAVentas>::Cargada());
        }
        Teclear(f, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(EnConsulta(f));
    }
}

// Another desk deletes the company this window shows, the one with the
// highest code, and creates a new one, which takes its code. "Guardar" in
// Modify and "Eliminar" say the company read is gone and touch nothing of
// the new one: not its row (the telephone typed here does not reach it),
// not its database file. A company only deleted is said to be gone alike.
TEST_F(Empresas, UnCodigoQueOtroEscritorioDioAOtraEmpresaNoSeGuardaNiSeElimina) {
    const QString otroTelefono = QStringLiteral("011-4000000");
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    for (const bool reusado : {true, false}) {
        for (const bool eliminar : {false, true}) {
            SCOPED_TRACE(testing::Message() << (eliminar ? "Eliminar" : "Guardar") << (reusado ? ", código reusado" : ", sólo borrada"));
            EnOtroEscritorio(QStringLiteral("DELETE * FROM Empresas WHERE IdEmpresa=2"));
            Empresa(2, QStringLiteral("Segunda SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
            frmABMEmpresa& f = Abrir();
            Elegir(1);
            if (eliminar) {
                f.SetIdEmpresaAMostrar(2);
                Activar(f);
            } else {
                Modificar(f, 2);
            }
            EnOtroEscritorio(QStringLiteral("DELETE * FROM Empresas WHERE IdEmpresa=2"));
            if (reusado) {
                // The other desk's new company: the highest code plus one, its own database.
                Empresa(2, QStringLiteral("Tercera SRL"), kCuit3, kCuit3 + QStringLiteral(".mdb"));
                EnOtroEscritorio(QStringLiteral("UPDATE Empresas SET Telefono='%1' WHERE IdEmpresa=2").arg(otroTelefono));
            }
            ui::Guion guion;
            if (eliminar) {
                guion.Responder(ui::vbYes).Aceptar();
                Teclear(f, Qt::Key_E, Qt::AltModifier);
                ASSERT_EQ(guion.Mostrados().size(), 2u);
                EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
                EXPECT_EQ(guion.Ultimo().texto,
                          QStringLiteral("La empresa que intentó eliminar ya no existe: fue eliminada, quizás desde otra computadora.\r\n"
                                         "No se eliminó nada."));
                EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
                // As after a delete: the list read again, the lowest code shown.
                EXPECT_TRUE(EnConsulta(f));
                EXPECT_EQ(f.txtEmpresa[0]->text(), QStringLiteral("1"));
            } else {
                Reescribir(f, 4, QStringLiteral("0351-4990000"));
                guion.Aceptar();
                prueba::Tecla(Qt::Key_G, Qt::AltModifier);
                ASSERT_EQ(guion.Mostrados().size(), 1u);
                EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
                EXPECT_TRUE(EnEdicion(f));
                EXPECT_EQ(f.txtEmpresa[4]->text(), QStringLiteral("0351-4990000"));
                // Saved again, it is still refused.
                guion.Aceptar();
                prueba::Tecla(Qt::Key_G, Qt::AltModifier);
                EXPECT_EQ(guion.Mostrados().size(), 2u);
                EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
                Teclear(f, Qt::Key_C, Qt::AltModifier);
            }
            const auto fila = Fila(2);
            EXPECT_EQ(EnLaLista(2), reusado);
            if (reusado) {
                ASSERT_EQ(fila.size(), 17u);
                EXPECT_EQ(fila[1].ToText(), QStringLiteral("Tercera SRL"));
                EXPECT_EQ(fila[9].ToText(), kCuit3);
                EXPECT_EQ(fila[15].ToText(), otroTelefono);
                EXPECT_EQ(fila[16].ToText(), kCuit3 + QStringLiteral(".mdb"));
                EXPECT_TRUE(QFile::exists(Base(kCuit3 + QStringLiteral(".mdb"))));
            } else {
                EXPECT_TRUE(fila.empty());
            }
            // What the other desk left of the deleted company is its own to clear.
            EXPECT_TRUE(QFile::exists(Base(kCuit2 + QStringLiteral(".mdb"))));
            EXPECT_FALSE(Fila(1).empty());
            EXPECT_EQ(ui::Ventana<frmPrincipal>::Instancia().CodigoEmpresa(), 1);
            EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
            Teclear(f, Qt::Key_V, Qt::AltModifier);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(ui::Ventana<frmABMEmpresa>::Cargada());
        }
    }
}

TEST_F(Empresas, NuevoProponeElCodigoMasAltoMasUno) {
    Empresa(1, QStringLiteral("A"), kCuit1, QString());
    Empresa(2, QStringLiteral("B"), kCuit2, QString());
    Empresa(5, QStringLiteral("C"), kCuit3, QString());
    frmABMEmpresa& f = Abrir();
    EXPECT_EQ(f.txtEmpresa[0]->text(), QStringLiteral("1"));
    f.tlb_ButtonClick(2);
    EXPECT_EQ(f.txtEmpresa[0]->text(), QStringLiteral("6"));
    EXPECT_EQ(f.txtEmpresa[1]->text(), QString());
    EXPECT_EQ(f.cboEmpresa[0]->currentIndex(), 0);
    EXPECT_FALSE(f.chkEmpresa->isChecked());
}

TEST_F(Empresas, EliminarLaEmpresaActualCierraSuConexionYBorraSuArchivoYSuFila) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    Empresa(2, QStringLiteral("Segunda SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    Elegir(1);
    frmPrincipal& p = ui::Ventana<frmPrincipal>::Instancia();
    ASSERT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    f.SetIdEmpresaAMostrar(1);

    // "No" keeps everything.
    ui::Guion guion;
    guion.Responder(ui::vbNo);
    f.tlb_ButtonClick(5);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("¿Desea eliminar los datos de la empresa seleccionada?\r\n"
                                                   "Recuerde que eliminará la totalidad de datos asociados a la empresa."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Eliminar Empresa y comprobantes"));
    EXPECT_EQ(guion.Ultimo().botones, ui::vbYesNo);
    EXPECT_EQ(guion.Ultimo().icono, ui::vbQuestion);
    EXPECT_FALSE(Fila(1).empty());

    guion.Responder(ui::vbYes);
    f.tlb_ButtonClick(5);
    EXPECT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_TRUE(Fila(1).empty());
    EXPECT_FALSE(QFile::exists(Base(kCuit1 + QStringLiteral(".mdb"))));
    EXPECT_TRUE(QFile::exists(Base(kCuit2 + QStringLiteral(".mdb"))));
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
    // The deleted company is current no more; the list and the window follow.
    EXPECT_EQ(p.CodigoEmpresa(), 0);
    EXPECT_EQ(p.RazonSocialEmpresa(), QString());
    EXPECT_EQ(p.grdEmpresas().DataRowCount(), 1);
    EXPECT_EQ(f.txtEmpresa[0]->text(), QStringLiteral("2"));
}

// After the last company goes, the main list is empty, so nothing is left
// to double-click; every refill that finds no company says so once: the one
// after the delete, and the one when the company window closes.
TEST_F(Empresas, TrasEliminarLaUltimaEmpresaCadaRecargaVaciaAvisaUnaVez) {
    Empresa(1, QStringLiteral("Única SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    Elegir(1);
    frmPrincipal& p = ui::Ventana<frmPrincipal>::Instancia();
    p.Mostrar();
    QTableView* vista = p.grdEmpresas().findChild<QTableView*>();
    ASSERT_NE(vista, nullptr);
    const QPoint primeraFila = vista->visualRect(vista->model()->index(0, 1)).center();
    f.SetIdEmpresaAMostrar(1);

    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar();
    f.tlb_ButtonClick(5);
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Alta de clientes"));
    EXPECT_EQ(p.grdEmpresas().DataRowCount(), 0);
    EXPECT_TRUE(Fila(1).empty());

    // Where the company was, a double click finds nothing to open.
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, primeraFila);
    EXPECT_EQ(guion.Mostrados().size(), 2u) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_EQ(p.CodigoEmpresa(), 0);

    // Closing the company window refills the list: said again, once.
    guion.Aceptar();
    Teclear(f, Qt::Key_V, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(ui::Ventana<frmABMEmpresa>::Cargada());
    ASSERT_EQ(guion.Mostrados().size(), 3u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Alta de clientes"));

    // A company added and deleted again: the same, once for the delete.
    p.tlb_ButtonClick(2);
    ASSERT_TRUE(ui::Ventana<frmABMEmpresa>::Cargada());
    frmABMEmpresa& otra = ui::Ventana<frmABMEmpresa>::Instancia();
    otra.tlb_ButtonClick(2);
    LlenarValida(otra, kCuit2);
    otra.tlb_ButtonClick(3);
    ASSERT_EQ(p.grdEmpresas().DataRowCount(), 1);
    guion.Responder(ui::vbYes).Aceptar();
    otra.tlb_ButtonClick(5);
    EXPECT_EQ(guion.Mostrados().size(), 5u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Alta de clientes"));
    EXPECT_EQ(p.grdEmpresas().DataRowCount(), 0);
    p.hide();
}

TEST_F(Empresas, EliminarOtraEmpresaDejaAbiertaLaActual) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    Empresa(2, QStringLiteral("Segunda SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    Elegir(2);
    f.SetIdEmpresaAMostrar(1);
    QFile::setPermissions(Base(kCuit1 + QStringLiteral(".mdb")), QFileDevice::ReadOwner);  // read-only goes too
    // What a save cut short left beside the file goes with it.
    {
        QFile diario(Base(kCuit1 + QStringLiteral(".mdb-journal")));
        ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
        diario.write(QByteArray(512, '\x01'));
    }
    ui::Guion guion;
    guion.Responder(ui::vbYes);
    f.tlb_ButtonClick(5);
    EXPECT_TRUE(Fila(1).empty());
    EXPECT_FALSE(QFile::exists(Base(kCuit1 + QStringLiteral(".mdb"))));
    EXPECT_FALSE(QFile::exists(Base(kCuit1 + QStringLiteral(".mdb-journal"))));
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    EXPECT_EQ(ui::Ventana<frmPrincipal>::Instancia().CodigoEmpresa(), 2);

    // The last company: its fields go too, and the main list says it is empty.
    guion.Responder(ui::vbYes).Aceptar();
    f.tlb_ButtonClick(5);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Alta de clientes"));
    EXPECT_EQ(f.txtEmpresa[0]->text(), QString());
    EXPECT_EQ(f.txtEmpresa[1]->text(), QString());
}

// A master of an older version gave a second company with the same CUIT the
// first one's file: deleting the second leaves the first one its file.
TEST_F(Empresas, EliminarUnaEmpresaQueNombraElArchivoDeOtraNoLoBorra) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    Empresa(2, QStringLiteral("Repetida SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    f.SetIdEmpresaAMostrar(2);
    ui::Guion guion;
    guion.Responder(ui::vbYes);
    f.tlb_ButtonClick(5);
    EXPECT_TRUE(Fila(2).empty());
    EXPECT_FALSE(Fila(1).empty());
    EXPECT_TRUE(QFile::exists(Base(kCuit1 + QStringLiteral(".mdb"))));
}

// Another desk working on the company would go on saving into a file that is
// no longer there: the deletion waits until that program lets go.
TEST_F(Empresas, NoSeEliminaLaEmpresaQueOtroProgramaTieneAbierta) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    Empresa(2, QStringLiteral("Segunda SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    Elegir(2);
    f.SetIdEmpresaAMostrar(1);
    const QString base = Base(kCuit1 + QStringLiteral(".mdb"));
    const QByteArray antes = prueba::SumaDeArchivo(base);
    prueba::OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), base), QStringLiteral("listo"));

    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar();
    f.tlb_ButtonClick(5);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa en uso"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Otro programa está usando la empresa Primera SA.\r\n"
                                                   "Ciérrela en ese programa y vuelva a intentarlo. No se ha modificado nada."));
    EXPECT_FALSE(Fila(1).empty());
    EXPECT_EQ(prueba::SumaDeArchivo(base), antes);
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);

    // Once it has let go, the company goes.
    ASSERT_TRUE(otro.Soltar());
    guion.Responder(ui::vbYes);
    f.tlb_ButtonClick(5);
    EXPECT_TRUE(Fila(1).empty());
    EXPECT_FALSE(QFile::exists(base));
}

// A company created where the company folder takes no new file, or
// modified where the master's folder takes none (its write permission taken
// away, or its disk turned read-only): the box says so, naming the folder;
// nothing is written, and once the folder takes files again the same save
// stores the company.
class EmpresaEnCarpetaSinEscritura : public Empresas, public ::testing::WithParamInterface<prueba::CarpetaSinEscritura::Modo> {
protected:
    void Comprobar() {
        Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
        frmABMEmpresa& f = Abrir();
        for (const bool alta : {true, false}) {
            SCOPED_TRACE(alta ? "alta" : "modificación");
            const QString enLaCarpeta = carpeta.Ruta(alta ? QStringLiteral("prog/bases") : QStringLiteral("prog"));
            if (alta) {
                f.tlb_ButtonClick(2);
                LlenarValida(f, kCuit2);
            } else {
                f.SetIdEmpresaAMostrar(1);
                f.tlb_ButtonClick(4);
                f.txtEmpresa[1]->setText(QStringLiteral("Primera Cambiada SA"));
            }
            const int codigo = alta ? 2 : 1;
            const auto antes = Fila(codigo);
            {
                prueba::CarpetaSinEscritura sin(enLaCarpeta, GetParam());
                if (!sin.PorQueNo().isEmpty()) GTEST_SKIP() << sin.PorQueNo().toStdString();
                ui::Guion guion;
                guion.Aceptar();
                f.tlb_ButtonClick(3);
                ASSERT_EQ(guion.Mostrados().size(), 1u);
                EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin permiso de escritura"));
                const QString& texto = guion.Ultimo().texto;
                EXPECT_TRUE(texto.contains(QLatin1Char('\'') + enLaCarpeta + QLatin1Char('\''))) << texto.toStdString();
                EXPECT_FALSE(texto.contains(QStringLiteral("servicio t"), Qt::CaseInsensitive)) << texto.toStdString();
                EXPECT_FALSE(texto.contains(QStringLiteral("inesperado"), Qt::CaseInsensitive)) << texto.toStdString();
            }
            EXPECT_EQ(Fila(codigo), antes);
            EXPECT_NE(QFile::exists(Base(kCuit2 + QStringLiteral(".mdb"))), alta);

            ui::Guion guion;
            f.tlb_ButtonClick(3);
            EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
            ASSERT_FALSE(Fila(codigo).empty());
            EXPECT_EQ(Fila(codigo)[1].ToText(), alta ? QStringLiteral("D'Amico Hnos. SA") : QStringLiteral("Primera Cambiada SA"));
            EXPECT_TRUE(QFile::exists(Base(kCuit2 + QStringLiteral(".mdb"))));
        }
    }
};

// The read-only disk is mounted in a mount namespace of the test's own.
TEST_P(EmpresaEnCarpetaSinEscritura, NoSeGuardaNadaYSeDiceQuePasa) {
    if (GetParam() == prueba::CarpetaSinEscritura::Modo::SoloLectura)
        prueba::CorrerEnMontajePropio(QStringLiteral("*EmpresaEnCarpetaSinEscritura.DISABLED_EnSuMontaje/SoloLectura"));
    else
        Comprobar();
}

TEST_P(EmpresaEnCarpetaSinEscritura, DISABLED_EnSuMontaje) { Comprobar(); }

INSTANTIATE_TEST_SUITE_P(Condiciones, EmpresaEnCarpetaSinEscritura,
                         ::testing::Values(prueba::CarpetaSinEscritura::Modo::SinPermiso, prueba::CarpetaSinEscritura::Modo::SoloLectura),
                         [](const auto& info) {
                             return std::string(info.param == prueba::CarpetaSinEscritura::Modo::SinPermiso ? "SinPermiso" : "SoloLectura");
                         });

TEST_F(Empresas, UnNombreDeBaseQueSaleDeLaCarpetaNoSeBorra) {
    // Stored names that would name the folder itself or a file outside it.
    QFile fuera(carpeta.Ruta(QStringLiteral("prog/ajeno.mdb")));
    ASSERT_TRUE(fuera.open(QIODevice::WriteOnly));
    fuera.close();
    Empresa(1, QStringLiteral("Vacía"), kCuit1, QString());
    Empresa(2, QStringLiteral("Afuera"), kCuit2, QStringLiteral("../ajeno.mdb"));
    Empresa(3, QStringLiteral("Arriba"), kCuit3, QStringLiteral(".."));
    frmABMEmpresa& f = Abrir();
    const QStringList antes = Archivos();
    ui::Guion guion;
    for (int codigo : {1, 2, 3}) {
        f.SetIdEmpresaAMostrar(codigo);
        guion.Responder(ui::vbYes);
        if (codigo == 3) guion.Aceptar();  // the list is empty then
        f.tlb_ButtonClick(5);
        EXPECT_TRUE(Fila(codigo).empty());
    }
    EXPECT_EQ(Archivos(), antes);
    EXPECT_TRUE(QFile::exists(carpeta.Ruta(QStringLiteral("prog/bases"))));
}

TEST_F(Empresas, BuscarPorNombreMuestraLaElegida) {
    Empresa(1, QStringLiteral("Alfa SA"), kCuit1, QString());
    Empresa(2, QStringLiteral("Beta D'Amico SRL"), kCuit2, QString());
    frmABMEmpresa& f = Abrir();
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        auto& b = static_cast<qolta::frmBuscarDesc&>(w);
        b.txtBuscar->setText(QStringLiteral("D'Am"));
        b.cmdBuscar->click();
    });
    guion.Modal([](QWidget& w) {
        auto& r = static_cast<qolta::frmResultadoBusqueda&>(w);
        EXPECT_EQ(r.grdResultadoBusq->DataRowCount(), 1);
        r.grdResultadoBusq->SetRow(1);
        r.hide();
    });
    f.tlb_ButtonClick(7);
    EXPECT_EQ(guion.Mostrados().at(0).titulo, QStringLiteral("Buscar Empresa por descripción"));
    EXPECT_EQ(f.txtEmpresa[1]->text(), QStringLiteral("Beta D'Amico SRL"));

    guion.Modal([](QWidget& w) {
        auto& b = static_cast<qolta::frmBuscarDesc&>(w);
        b.txtBuscar->setText(QStringLiteral("Gamma"));
        b.cmdBuscar->click();
    });
    guion.Aceptar();
    f.tlb_ButtonClick(7);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se ha encontrado la empresa buscada"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa no encontrada"));
    EXPECT_EQ(f.txtEmpresa[1]->text(), QStringLiteral("Beta D'Amico SRL"));
}

TEST_F(Empresas, ElListadoSaleEnLaVistaPreviaOAvisaQueNoHayDatos) {
    frmABMEmpresa& f = Abrir();
    ui::Guion guion;
    guion.Aceptar();
    f.tlb_ButtonClick(8);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No hay datos para imprimir en el informe."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Imprimir informe"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_TRUE(guion.De(ui::Clase::VistaPrevia).empty());

    qolta::adocntEmpresas().Execute(
        QStringLiteral("INSERT INTO Empresas VALUES (3,'Zárate SRL','x','5000',21,10.5,3,4,'03-2024','%1','',False,0,0,'','','')").arg(kCuit1));
    qolta::adocntEmpresas().Execute(
        QStringLiteral("INSERT INTO Empresas VALUES (4,'Álvarez SA','x','5000',21,10.5,3,4,'04-2024','%1','',False,0,0,'','','')").arg(kCuit2));
    guion.VistaPrevia();
    f.tlb_ButtonClick(8);
    const std::vector<ui::Mostrado> vistas = guion.De(ui::Clase::VistaPrevia);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].titulo, QStringLiteral("Listado de empresas"));
    EXPECT_EQ(vistas[0].paginas, 1);
    // The pages shown are those of the main window's report engine.
    const QStringList textos = ui::Ventana<qolta::frmPrincipal>::Instancia().reporte().LastDocument().pages.at(0).Texts();
    const int alvarez = int(textos.indexOf(QStringLiteral("Álvarez SA")));
    const int zarate = int(textos.indexOf(QStringLiteral("Zárate SRL")));
    EXPECT_GE(alvarez, 0) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(zarate, alvarez);
}

// Without a printer, the listing printed from its preview is a PDF file in
// the documents folder, and the program says which.
TEST_F(Empresas, SinImpresoraElListadoImpresoEsUnPdfYSeDiceCual) {
    if (!printer::Printer::Printers().isEmpty()) GTEST_SKIP() << "a printer is installed: a print would reach paper";
    Empresa(1, QStringLiteral("Álvarez SA"), kCuit1, QString());
    prueba::HogarTemporal hogar;
    printer::Printer::Instance().SetDestinationDefault();
    qolta::InstalarAvisoDeImpresionEnArchivo();
    frmABMEmpresa& f = Abrir();
    ui::Guion guion;
    guion.VistaPrevia([](const ui::PedidoVistaPrevia& vista) { vista.imprimir(); }).Aceptar();
    f.tlb_ButtonClick(8);
    printer::Printer::Instance().SetPdfWrittenNotice({});
    ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
    const QString carpetaPdf = QDir(hogar.Ruta(QStringLiteral("Documents/QOLTA"))).absolutePath();
    const QStringList archivos = QDir(carpetaPdf).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(archivos.size(), 1) << carpetaPdf.toStdString();
    const QString pdf = carpetaPdf + QLatin1Char('/') + archivos[0];
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No hay ninguna impresora instalada en el sistema.\r\n"
                                                   "La impresión se guardó en el archivo ") + pdf);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Impresión"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_TRUE(prueba::TextoDePdf(pdf).contains(QStringLiteral("Álvarez SA")));
}

// A listing printed into a file the user chose: the notice says only where
// it went, no printer is missing for it.
TEST_F(Empresas, UnListadoEnUnArchivoElegidoSoloDiceDondeQuedo) {
    Empresa(1, QStringLiteral("Álvarez SA"), kCuit1, QString());
    const QString pdf = carpeta.Ruta(QStringLiteral("listado.pdf"));
    printer::Printer::Instance().SetDestinationPdf(pdf);
    qolta::InstalarAvisoDeImpresionEnArchivo();
    frmABMEmpresa& f = Abrir();
    ui::Guion guion;
    guion.VistaPrevia([](const ui::PedidoVistaPrevia& vista) { vista.imprimir(); }).Aceptar();
    f.tlb_ButtonClick(8);
    printer::Printer::Instance().SetPdfWrittenNotice({});
    printer::Printer::Instance().SetDestinationDefault();
    ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La impresión se guardó en el archivo ") + pdf);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Impresión"));
    EXPECT_TRUE(prueba::TextoDePdf(pdf).contains(QStringLiteral("Álvarez SA")));
}

TEST_F(Empresas, FoliosYNombrePorCuitParaOtrasVentanas) {
    Empresa(1, QStringLiteral("Primera SA"), kCuit1, kCuit1 + QStringLiteral(".mdb"));
    frmABMEmpresa& f = Abrir();
    // No current company: the folio update has no record to change.
    const auto e = prueba::ErrorDe([&] { f.ActualizarNroFolio(true, 3); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::NoCurrentRecord);

    Elegir(1);
    f.ActualizarNroFolio(true, 3);
    f.ActualizarNroFolio(false, 10);
    EXPECT_EQ(Fila(1)[12].CLng(), 10);
    EXPECT_EQ(Fila(1)[13].CLng(), 19);
    // The folio boxes are not refreshed.
    EXPECT_EQ(f.txtEmpresa[7]->text(), QStringLiteral("7"));

    EXPECT_EQ(f.RazonSocialEmpresa(kCuit1), QStringLiteral("Primera SA"));
    EXPECT_EQ(f.RazonSocialEmpresa(kCuit2), QString());
    EXPECT_EQ(f.RazonSocialEmpresa(QStringLiteral("x' OR '1'='1")), QString());
}

// The town beside the postal code: a code of digits, or one with a letter in
// front, shows its town; a text of neither kind says it is wrong. A code too
// short, digits followed by letters ("5800AB") and a code without a known
// town change nothing: typed over 5000 and left, Córdoba stays. A company
// shown after another one starts without the other's town; "Nuevo" empties it.
TEST_F(Empresas, LaLocalidadSigueAlCodigoPostal) {
    const QString cordoba = QStringLiteral("Córdoba - Córdoba");
    struct Caso {
        const char* cp;
        const char* alMostrar;  // shown after the company of 5000
        const char* alTeclear;  // typed over 5000 and left
    };
    const Caso casos[] = {
        {"5800", "Río Cuarto - Córdoba", "Río Cuarto - Córdoba"},
        {"X2000ABC", "Rosario - Santa Fe", "Rosario - Santa Fe"},
        {"C1425ABC", "", "Córdoba - Córdoba"},
        {"9999", "", "Córdoba - Córdoba"},
        {"123", "", "Córdoba - Córdoba"},
        {"5800AB", "", "Córdoba - Córdoba"},
        {"ABCDEFGH", "Código postal incorrecto", "Código postal incorrecto"},
        {"", "", "Córdoba - Córdoba"},
    };
    Empresa(1, QStringLiteral("Córdoba SA"), kCuit1, QString());
    int codigo = 2;
    auto maestra = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
    for (const Caso& c : casos) {
        Empresa(codigo, QStringLiteral("Empresa %1").arg(codigo), kCuit2, QString());
        maestra->Execute(
            QStringLiteral("UPDATE Empresas SET CodigoPostal='%1' WHERE IdEmpresa=%2").arg(QString::fromUtf8(c.cp)).arg(codigo++));
    }
    maestra->Close();
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    codigo = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cp);
        f.SetIdEmpresaAMostrar(1);
        ASSERT_EQ(f.lblEmpresa[4]->text(), cordoba);
        f.SetIdEmpresaAMostrar(codigo++);
        EXPECT_EQ(f.lblEmpresa[4]->text(), QString::fromUtf8(c.alMostrar));
    }

    f.SetIdEmpresaAMostrar(1);
    f.tlb_ButtonClick(4);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("typed ") + c.cp);
        f.txtEmpresa[3]->setFocus();
        ASSERT_TRUE(f.txtEmpresa[3]->hasFocus());
        QTest::keyClicks(f.txtEmpresa[3], QStringLiteral("5000"));
        QTest::keyClick(f.txtEmpresa[3], Qt::Key_Tab);
        ASSERT_EQ(f.lblEmpresa[4]->text(), cordoba);
        f.txtEmpresa[3]->setFocus();
        QTest::keyClick(f.txtEmpresa[3], Qt::Key_Backspace);  // the whole text is selected on entry
        QTest::keyClicks(f.txtEmpresa[3], QString::fromUtf8(c.cp));
        ASSERT_EQ(f.txtEmpresa[3]->text(), QString::fromUtf8(c.cp));
        QTest::keyClick(f.txtEmpresa[3], Qt::Key_Tab);
        EXPECT_FALSE(f.txtEmpresa[3]->hasFocus());
        EXPECT_EQ(f.lblEmpresa[4]->text(), QString::fromUtf8(c.alTeclear));
    }
    f.tlb_ButtonClick(6);
    ASSERT_EQ(f.lblEmpresa[4]->text(), cordoba);
    Teclear(f, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(f.lblEmpresa[4]->text(), QString());
    f.tlb_ButtonClick(6);
}

// A window of fixed size whose title bar asks the window manager for no
// buttons: no minimize, no maximize, no close box (Alt+V and "Salir" close it).
TEST_F(Empresas, LaVentanaNoPideMinimizarNiMaximizar) {
    frmABMEmpresa& f = Abrir();
    const Qt::WindowFlags banderas = f.windowFlags();
    EXPECT_TRUE(banderas.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(banderas.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType boton : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint,
                                 Qt::WindowSystemMenuHint})
        EXPECT_FALSE(banderas.testFlag(boton)) << boton;
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
}

TEST_F(Empresas, TeclasDeLaVentana) {
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Teclear(f, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(EnEdicion(f));

    // What each box takes as typed.
    struct Caso {
        int caja;
        const char* tecleado;
        const char* queda;
    };
    const Caso casos[] = {
        {10, "21.5", "21,5"}, {11, "1a0,5", "10,5"}, {0, "12x3", "123"},  {6, "03-2024a", "03-2024"},
        {7, "4.5", "45"},     {1, "Ruiz & Cia.", "Ruiz & Cia."},         {13, "20-123", "20123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        f.txtEmpresa[c.caja]->setFocus();
        f.txtEmpresa[c.caja]->clear();
        QTest::keyClicks(f.txtEmpresa[c.caja], QString::fromUtf8(c.tecleado));
        EXPECT_EQ(f.txtEmpresa[c.caja]->text(), QString::fromUtf8(c.queda));
    }
    f.txtEmpresa[13]->setText(kCuit1);  // leaving a wrong CUIT would say so

    // The status bar's help follows the postal-code box.
    f.txtEmpresa[3]->setFocus();
    EXPECT_EQ(f.staIVACompras->currentMessage(), QStringLiteral("F2 Buscar localidad por nombre | F3 Agregar localidad"));
    f.txtEmpresa[4]->setFocus();
    EXPECT_EQ(f.staIVACompras->currentMessage(), QString());

    // Enter moves in the order of the fields: CUIT, gross income, position.
    f.txtEmpresa[13]->setFocus();
    f.txtEmpresa[13]->setText(kCuit1);
    QTest::keyClick(f.txtEmpresa[13], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txtEmpresa[9]);
    QTest::keyClick(f.txtEmpresa[9], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.cboEmpresa[0]);

    // F3 in the postal-code box: the postal-code window, modal.
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        auto& l = static_cast<qolta::frmLocalidad&>(w);
        // It opens idle and searches nothing by itself.
        EXPECT_EQ(l.grdLocalidad->DataRowCount(), 0);
        EXPECT_FALSE(l.fraLocalidad->isEnabled());
        // Every column shows whole: nothing to scroll sideways to.
        QCoreApplication::processEvents();
        auto* vista = l.grdLocalidad->findChild<QTableView*>();
        ASSERT_NE(vista, nullptr);
        EXPECT_EQ(vista->horizontalScrollBar()->maximum(), 0);
        Teclear(l, Qt::Key_V, Qt::AltModifier);
    });
    f.txtEmpresa[3]->setFocus();
    QTest::keyClick(f.txtEmpresa[3], Qt::Key_F3);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("frmLocalidad"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Ventana Localidad"));

    // Alt+M is refused while editing; Alt+V closes without saving.
    f.txtEmpresa[1]->setFocus();
    Teclear(f, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(EnEdicion(f));
    EXPECT_EQ(f.txtEmpresa[1]->text(), QStringLiteral("Ruiz & Cia."));
    // The main window's list, refilled, is still empty: it says so again.
    guion.Aceptar();
    Teclear(f, Qt::Key_V, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui::Ventana<frmABMEmpresa>::Cargada());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 0);
}

TEST_F(Empresas, AltGGuardaYSalirDelCuitConDigitoErradoAvisa) {
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.tlb_ButtonClick(2);
    LlenarValida(f, kCuit1);

    ui::Guion guion;
    f.txtEmpresa[13]->setFocus();
    f.txtEmpresa[13]->setText(QStringLiteral("30712345670"));
    guion.Aceptar();
    QTest::keyClick(f.txtEmpresa[13], Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT incorrecto"));
    EXPECT_EQ(QApplication::focusWidget(), f.txtEmpresa[13]);

    // An empty box may be left.
    f.txtEmpresa[13]->clear();
    QTest::keyClick(f.txtEmpresa[13], Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(guion.Mostrados().size(), 1u);

    f.txtEmpresa[13]->setText(kCuit1);
    // Alt let go before the letter: still Alt+G.
    QWidget* foco = f.focusWidget();
    QTest::keyPress(foco, Qt::Key_G, Qt::AltModifier);
    QTest::keyRelease(foco, Qt::Key_G, Qt::NoModifier);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 1);
    EXPECT_TRUE(EnConsulta(f));
}

// A company of the past whose CUIT fails the check digit, modified with the
// keyboard alone: leaving the CUIT box warns once and brings the focus back;
// Tab again goes on, through to the last field, and Alt+G saves the company
// with its CUIT. A wrong CUIT typed anew is warned of again, once.
TEST_F(Empresas, UnCuitConDigitoErradoAvisaUnaVezYElFocoSigue) {
    const QString legado = QStringLiteral("30712345670");
    ASSERT_FALSE(qolta::VerificarCUIT(legado));
    Empresa(1, QStringLiteral("Legada SA"), legado, QStringLiteral("legada1.mdb"));
    frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.SetIdEmpresaAMostrar(1);
    const auto foco = [] { return QApplication::focusWidget(); };
    // Tab where the focus is until it reaches the box.
    const auto tabHasta = [&foco](QWidget* caja) {
        for (int i = 0; i < 20 && foco() != caja; ++i) prueba::Tecla(Qt::Key_Tab);
        return foco() == caja;
    };
    const auto salirDelCuitConAviso = [&](ui::Guion& guion, std::size_t avisos) {
        prueba::Tecla(Qt::Key_Tab);
        ASSERT_EQ(guion.Mostrados().size(), avisos);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT incorrecto"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return foco() == f.txtEmpresa[13]; }));
        // The same text again: no notice, the focus goes on.
        prueba::Tecla(Qt::Key_Tab);
        EXPECT_EQ(guion.Mostrados().size(), avisos);
        EXPECT_EQ(foco(), f.txtEmpresa[9]);
    };

    ui::Guion guion;
    guion.Aceptar();
    // Browsing, no field has the focus: the key goes to the window.
    Teclear(f, Qt::Key_M, Qt::AltModifier);
    QCoreApplication::processEvents();  // as between two keys of a user
    ASSERT_EQ(foco(), f.txtEmpresa[1]);
    prueba::Tecla(Qt::Key_End);
    prueba::Teclear(QStringLiteral(" Hnos."));
    ASSERT_TRUE(tabHasta(f.txtEmpresa[13]));
    salirDelCuitConAviso(guion, 1);
    ASSERT_TRUE(tabHasta(f.txtEmpresa[8]));
    prueba::Tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_TRUE(EnConsulta(f));
    EXPECT_EQ(Fila(1).at(1).ToText(), QStringLiteral("Legada SA Hnos."));
    EXPECT_EQ(Fila(1).at(9).ToText(), legado);

    // Another wrong CUIT typed in a new modification: one notice for it.
    guion.Aceptar();
    Teclear(f, Qt::Key_M, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(tabHasta(f.txtEmpresa[13]));
    prueba::Teclear(QStringLiteral("20123456780"));
    salirDelCuitConAviso(guion, 2);
    prueba::Tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(EnConsulta(f));
    EXPECT_EQ(Fila(1).at(9).ToText(), QStringLiteral("20123456780"));
}
