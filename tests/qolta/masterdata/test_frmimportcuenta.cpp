// The import of imputation accounts between two real company databases: the
// current company 1 (the template's accounts and rates) and company 2, whose
// accounts and rates each test sows. The moves between the lists, the codes
// renumbered and the names refused on "Salir", the rates found again by
// description and percentage, the all-or-nothing write, and the stored file
// names that may not leave the company folder. Then what users did with it
// (company 3 beside company 2, another desk on the master or the company):
// each account stored once, from the company chosen.
#include "grid/grilla.h"
#include "masterdata/frmimportcuenta.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <utility>
#include <vector>

using qolta::frmImportCuenta;

namespace {

class ImportCuenta : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        Empresa(2, QStringLiteral("Origen D'Amico SA"), cuitOrigen, archivoOrigen);
        ElegirEmpresa();
    }
    void TearDown() override {
        ui::Ventana<frmImportCuenta>::Descargar();
        ui::SetCarpetaAyuda(QString());
        VentanaEmpresas::TearDown();
    }

    // Runs statements on company 2's database.
    void EnOrigen(std::initializer_list<const char*> sentencias, const QString& archivo = {}) {
        auto cn = prueba::AbrirBase(Base(archivo.isEmpty() ? archivoOrigen : archivo));
        for (const char* s : sentencias) cn->Execute(QString::fromUtf8(s));
    }
    // A source company's accounts (company 2's unless another file is
    // named): its own rates, numbered unlike company 1's.
    void SembrarOrigen(std::initializer_list<const char*> cuentas, const QString& archivo = {}) {
        EnOrigen({"DELETE FROM cuentasimputacion", "DELETE FROM Tasas",
                  "INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) VALUES (1,'IVA 10,5%',10.5)",
                  "INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) VALUES (2,'IVA 21%',21)",
                  "INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) VALUES (3,'IVA 9%',9)",
                  "INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) VALUES (4,'IVA 27%',28)"},
                 archivo);
        auto cn = prueba::AbrirBase(Base(archivo.isEmpty() ? archivoOrigen : archivo));
        for (const char* c : cuentas)
            cn->Execute(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES (%1)").arg(QString::fromUtf8(c)));
    }
    // Company 3, whose accounts the case sows.
    void OtraEmpresa(const QString& nombre, std::initializer_list<const char*> cuentas) {
        Empresa(3, nombre, cuitOtra, archivoOtra);
        SembrarOrigen(cuentas, archivoOtra);
    }

    // The window for purchase accounts, shown (its lists filled).
    frmImportCuenta& Abrir(const QString& tipo = QStringLiteral("Compra")) {
        frmImportCuenta& f = ui::Ventana<frmImportCuenta>::Instancia();
        f.TipoDeCuenta(tipo);
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    frmImportCuenta& F() { return ui::Ventana<frmImportCuenta>::Instancia(); }
    grid::Grilla& Lista(int lista) { return *F().grdImportar[lista]; }

    // A list's rows as "code|name".
    QStringList Filas(int lista) {
        QStringList filas;
        for (int f = 1; f <= Lista(lista).DataRowCount(); ++f)
            filas << Lista(lista).CellAt(f, 1).Value().ToText() + QLatin1Char('|') + Lista(lista).CellAt(f, 2).Value().ToText();
        return filas;
    }
    int FilaDe(int lista, const QString& nombre) {
        for (int f = 1; f <= Lista(lista).DataRowCount(); ++f)
            if (Lista(lista).CellAt(f, 2).Value().ToText() == nombre) return f;
        ADD_FAILURE() << "no row " << nombre.toStdString();
        return 0;
    }
    // Chooses a row and presses one of the move buttons.
    void Mover(int lista, const QString& nombre, int boton) {
        Lista(lista).SetRow(FilaDe(lista, nombre));
        F().cmdImportar[boton]->click();
    }
    // Company 1's purchase accounts as stored: "code|name|rate" (rate NULL when none).
    QString Guardadas() {
        return prueba::Filas(qolta::adocntEmpresaActual(),
                             QStringLiteral("SELECT idcuenta, NombreCuenta, idtasa FROM cuentasimputacion WHERE Tipo = 'Compra' "
                                            "ORDER BY NombreCuenta"));
    }

    // Opens the window, moves the accounts named and presses "Salir", which
    // gets one box answered; gives the stored accounts as they were before.
    QString MoverYSalir(ui::Guion& guion, std::initializer_list<const char*> nombres) {
        Abrir();
        for (const char* nombre : nombres) Mover(frmImportCuenta::kOrigen, QString::fromUtf8(nombre), frmImportCuenta::kUna);
        const QString antes = Guardadas();
        guion.Aceptar();
        F().btnSalir->trigger();
        return antes;
    }

    void Clic(int fila, int col) {
        QTableView* v = Lista(frmImportCuenta::kDestino).findChild<QTableView*>();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(fila - 1, col)).center());
    }
    // Types into a destination cell and Enter accepts.
    void Escribir(int fila, int col, const QString& texto) {
        Clic(fila, col);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        for (const QChar c : texto) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Chooses an entry of the company list as a user does: the list dropped
    // down, the entry reached with the keys, Enter. The same entry chosen
    // again is a choice too.
    void ElegirOrigen(const QString& entrada) {
        QComboBox* cbo = F().cboImportar;
        const int indice = cbo->findText(entrada);
        ASSERT_GE(indice, 0) << entrada.toStdString();
        cbo->showPopup();
        QTest::keyClick(cbo->view(), Qt::Key_Home);
        for (int i = 0; i < indice; ++i) QTest::keyClick(cbo->view(), Qt::Key_Down);
        QTest::keyClick(cbo->view(), Qt::Key_Return);
        EXPECT_FALSE(cbo->view()->isVisible());
    }
    QStringList Entradas() {
        QStringList entradas;
        for (int i = 0; i < F().cboImportar->count(); ++i) entradas << F().cboImportar->itemText(i);
        return entradas;
    }
    // The purchase accounts stored beyond the template's, "code|name" by name.
    QStringList Nuevas() {
        const QString filas = prueba::Filas(qolta::adocntEmpresaActual(),
                                            QStringLiteral("SELECT idcuenta, NombreCuenta FROM cuentasimputacion WHERE Tipo = 'Compra' "
                                                           "AND NOT idcuenta IN ('1','2','3','4') ORDER BY NombreCuenta"));
        return filas.isEmpty() ? QStringList() : filas.split(QLatin1Char(';'));
    }

    const QString cuitOrigen = prueba::CuitValido(QStringLiteral("3070000001"));
    const QString archivoOrigen = cuitOrigen + QStringLiteral(".mdb");
    const QString cuitOtra = prueba::CuitValido(QStringLiteral("3070000003"));
    const QString archivoOtra = cuitOtra + QStringLiteral(".mdb");
};

const QString kCuentaExistente = QStringLiteral("La cuenta de imputación 'Mercaderías' ya existe.") + ui::vbCrLf +
                                 QStringLiteral("La misma no será agregada a la empresa actual.");
const QString kNoEliminable = QStringLiteral("La cuenta de imputación seleccionada no puede ser eliminada desde") + ui::vbCrLf +
                              QStringLiteral("esta ventana ya que pertenece a la empresa con la que actualmente se") + ui::vbCrLf +
                              QStringLiteral("está trabajando.");

TEST_F(ImportCuenta, AlAbrirListaLasOtrasEmpresasYLasCuentasDelTipo) {
    Empresa(3, QStringLiteral("Sin Cuentas SRL"), prueba::CuitValido(QStringLiteral("3070000002")), QString());
    SembrarOrigen({"'10','Fletes','Compra',2", "'11','Ventas de campo','Venta',2"});
    ui::Guion guion;
    frmImportCuenta& f = Abrir();
    ASSERT_EQ(f.cboImportar->count(), 2);  // never the current company
    EXPECT_EQ(f.cboImportar->itemText(0), QStringLiteral("Origen D'Amico SA"));
    EXPECT_EQ(f.lblImportar->text(), QStringLiteral("Empresa de Prueba SA"));
    // Each frame's caption heads its own list: the other companies' on the
    // left, the current company's on the right.
    EXPECT_EQ(qobject_cast<QGroupBox*>(f.cboImportar->parentWidget())->title(), QStringLiteral("Origen de la Cuenta"));
    EXPECT_EQ(f.grdImportar[frmImportCuenta::kOrigen]->parentWidget(), f.cboImportar->parentWidget());
    EXPECT_EQ(qobject_cast<QGroupBox*>(f.lblImportar->parentWidget())->title(), QStringLiteral("Destino de la cuenta"));
    EXPECT_EQ(f.grdImportar[frmImportCuenta::kDestino]->parentWidget(), f.lblImportar->parentWidget());
    EXPECT_EQ(Filas(frmImportCuenta::kOrigen), QStringList{QStringLiteral("10|Fletes")});
    EXPECT_EQ(Filas(frmImportCuenta::kDestino),
              (QStringList{"1|Mercaderías", "2|Servicios", "3|Bienes de uso", "4|Gastos exentos"}));
    EXPECT_EQ(f.CuentasPropias(), 4);

    // A moved account stays when another company is chosen; a company without
    // a database lists nothing, never the accounts of the one before.
    Mover(frmImportCuenta::kOrigen, QStringLiteral("Fletes"), frmImportCuenta::kUna);
    f.cboImportar->setCurrentIndex(1);
    f.cboImportar_Click();
    EXPECT_TRUE(Filas(frmImportCuenta::kOrigen).isEmpty());
    EXPECT_EQ(Filas(frmImportCuenta::kDestino).last(), QStringLiteral("10|Fletes"));

    // Back to company 2, whose purchase accounts are all moved or none left.
    EnOrigen({"DELETE FROM cuentasimputacion WHERE Tipo = 'Compra'"});
    f.cboImportar->setCurrentIndex(0);
    f.cboImportar_Click();
    EXPECT_TRUE(Filas(frmImportCuenta::kOrigen).isEmpty());
    EXPECT_EQ(f.staAviso->text(), QStringLiteral("La empresa seleccionada no tiene asignada cuentas de imputación."));
    EXPECT_TRUE(guion.Mostrados().empty());

    // F1 from any of its controls opens the window's help page.
    ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    f.grdImportar[frmImportCuenta::kOrigen]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_EQ(guion.De(ui::Clase::Ayuda).size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("importar.html"));
}

TEST_F(ImportCuenta, LosBotonesMuevenSoloCuentasImportadas) {
    SembrarOrigen({"'10','Fletes','Compra',2", "'11','Mercaderías','Compra',2", "'12','Honorarios','Compra',1"});
    ui::Guion guion;
    Abrir();
    using V = frmImportCuenta;
    const QStringList propias{"1|Mercaderías", "2|Servicios", "3|Bienes de uso", "4|Gastos exentos"};

    Mover(V::kOrigen, QStringLiteral("Fletes"), V::kUna);
    EXPECT_EQ(Filas(V::kDestino), propias + QStringList{"10|Fletes"});
    EXPECT_EQ(Lista(V::kDestino).CellAt(5, 1).Style().ForeColor(), 255);
    EXPECT_EQ(Lista(V::kDestino).CellAt(5, 2).Style().ForeColor(), 255);
    EXPECT_EQ(Lista(V::kDestino).CellAt(4, 1).Style().ForeColor(), -1);

    // A name the company has with the same type stays in the source list.
    guion.Aceptar();
    Mover(V::kOrigen, QStringLiteral("Mercaderías"), V::kUna);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, kCuentaExistente);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cuenta existente"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_EQ(Filas(V::kOrigen).size(), 2);

    // "<" and the Delete key leave the company's own rows; the Delete key
    // says why.
    Lista(V::kDestino).SetRow(2);
    F().cmdImportar[V::kQuitarUna]->click();
    EXPECT_EQ(Filas(V::kDestino).size(), 5);
    guion.Aceptar();
    Clic(2, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(guion.Ultimo().texto, kNoEliminable);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Imposible eliminar cuenta"));
    EXPECT_EQ(Filas(V::kDestino), propias + QStringList{"10|Fletes"});

    // An imported row goes back to the end of the source list, by "<" or Delete.
    Mover(V::kDestino, QStringLiteral("Fletes"), V::kQuitarUna);
    EXPECT_EQ(Filas(V::kDestino), propias);
    EXPECT_EQ(Filas(V::kOrigen).last(), QStringLiteral("10|Fletes"));
    Mover(V::kOrigen, QStringLiteral("Fletes"), V::kUna);
    Clic(5, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(Filas(V::kDestino), propias);
    EXPECT_EQ(guion.Mostrados().size(), 2u);

    // ">>" takes every row but the clash, last first; "<<" gives them all back.
    const QStringList antes = Filas(V::kOrigen);
    guion.Aceptar();
    F().cmdImportar[V::kTodas]->click();
    EXPECT_EQ(guion.Ultimo().texto, kCuentaExistente);
    EXPECT_EQ(Filas(V::kOrigen), QStringList{"11|Mercaderías"});
    QStringList movidas = antes;
    movidas.removeAll(QStringLiteral("11|Mercaderías"));
    std::reverse(movidas.begin(), movidas.end());
    EXPECT_EQ(Filas(V::kDestino), propias + movidas);
    F().cmdImportar[V::kQuitarTodas]->click();
    EXPECT_EQ(Filas(V::kDestino), propias);
    EXPECT_EQ(Filas(V::kOrigen).size(), 3);
    F().cmdImportar[V::kQuitarTodas]->click();
    EXPECT_EQ(Filas(V::kDestino), propias);
}

// The destination list is edited only after "Salir" refused a name, and for
// one change of a moved account's code (at most 12 characters) or name; an
// edit begun on one of the company's own accounts ends it too. Typed as a
// user types into the cells.
TEST_F(ImportCuenta, LaListaSeEditaSoloTrasUnaDescripcionDuplicadaYParaUnCambio) {
    // "Ventas exentas" is company 1's sales account: "Salir" refuses it.
    SembrarOrigen({"'10','Fletes','Compra',2", "'40','Ventas exentas','Compra',2"});
    Abrir();
    using V = frmImportCuenta;
    Mover(V::kOrigen, QStringLiteral("Fletes"), V::kUna);
    Mover(V::kOrigen, QStringLiteral("Ventas exentas"), V::kUna);
    const QStringList propias{"1|Mercaderías", "2|Servicios", "3|Bienes de uso", "4|Gastos exentos"};
    const auto movidas = [&] { return Filas(V::kDestino).mid(4); };
    const auto salirRechazado = [&](ui::Guion& guion) {
        const std::size_t antes = guion.Mostrados().size();
        guion.Aceptar();
        F().btnSalir->trigger();
        ASSERT_EQ(guion.Mostrados().size(), antes + 1);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Descripción duplicada"));
        ASSERT_TRUE(ui::Ventana<frmImportCuenta>::Cargada());
    };

    // Before any refusal no cell changes, not even a moved account's code.
    Escribir(5, 1, QStringLiteral("77"));
    Escribir(6, 2, QStringLiteral("Otra"));
    EXPECT_EQ(movidas(), (QStringList{"10|Fletes", "40|Ventas exentas"}));

    ui::Guion guion;
    salirRechazado(guion);
    // One change, and the list is locked again.
    Escribir(5, 1, QStringLiteral("ABCDEFGHIJKLMN"));
    Escribir(6, 2, QStringLiteral("Compras exentas"));
    EXPECT_EQ(movidas(), (QStringList{"ABCDEFGHIJKL|Fletes", "40|Ventas exentas"}));

    // An edit begun on an own account is refused and locks the list.
    salirRechazado(guion);
    Escribir(1, 1, QStringLiteral("99"));
    Escribir(6, 2, QStringLiteral("Compras exentas"));
    EXPECT_EQ(Filas(V::kDestino).mid(0, 4), propias);
    EXPECT_EQ(movidas(), (QStringList{"ABCDEFGHIJKL|Fletes", "40|Ventas exentas"}));

    // Refused once more, the name is corrected and the save goes through.
    salirRechazado(guion);
    Escribir(6, 2, QStringLiteral("Compras exentas"));
    F().btnSalir->trigger();
    EXPECT_FALSE(ui::Ventana<frmImportCuenta>::Cargada());
    EXPECT_EQ(guion.Mostrados().size(), 3u);
    EXPECT_TRUE(Guardadas().contains(QStringLiteral("ABCDEFGHIJKL|Fletes|1"))) << Guardadas().toStdString();
    EXPECT_TRUE(Guardadas().contains(QStringLiteral("40|Compras exentas|1"))) << Guardadas().toStdString();
}

// Codes 1 and 2 are taken: each gets one more than the greatest code in use,
// as a number, among company 1's accounts and the moved ones as they stand
// (32 over the moved 31, then 33). Each rate is company 1's with the same
// description and percentage, or none.
TEST_F(ImportCuenta, SalirRenumeraYTraduceLasTasas) {
    SembrarOrigen({"'1','Fletes','Compra',2", "'20','Honorarios','Compra',1", "'2','Alquileres','Compra',3",
                   "'30','Seguros','Compra',4", "'31','Varios','Compra',Null"});
    ui::Guion guion;
    MoverYSalir(guion, {"Fletes", "Honorarios", "Alquileres", "Seguros", "Varios"});
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cuentas sin tasa de IVA"));
    EXPECT_EQ(guion.Ultimo().texto,
              QStringLiteral("Las siguientes cuentas se importaron sin tasa de IVA asociada, porque la empresa actual no tiene una tasa "
                             "con la misma descripción y alícuota que la empresa de origen:") +
                  ui::vbCrLf +
                  QStringLiteral("33 - Alquileres (tasa de origen: IVA 9%)") + ui::vbCrLf +
                  QStringLiteral("30 - Seguros (tasa de origen: IVA 27%)"));
    EXPECT_FALSE(ui::Ventana<frmImportCuenta>::Cargada());
    EXPECT_EQ(Guardadas(), QStringLiteral("33|Alquileres|NULL;3|Bienes de uso|1;32|Fletes|1;4|Gastos exentos|6;20|Honorarios|2;"
                                          "1|Mercaderías|1;30|Seguros|NULL;2|Servicios|1;31|Varios|NULL"));
}

TEST_F(ImportCuenta, SalirRechazaUnNombreEnUsoYNadaSeEscribe) {
    // "Ventas exentas" is company 1's sales account: it moves, but is refused.
    SembrarOrigen({"'1','Fletes','Compra',2", "'40','Ventas exentas','Compra',2"});
    ui::Guion guion;
    const QString antes = MoverYSalir(guion, {"Fletes", "Ventas exentas"});
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La descripción de la cuenta de imputación 'Ventas exentas' ya ha sido") + ui::vbCrLf +
                                        QStringLiteral("asignado a otra cuenta. Por favor ingrese un nueva descripción para la "
                                                       "cuenta de imputación."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Descripción duplicada"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    ASSERT_TRUE(ui::Ventana<frmImportCuenta>::Cargada());
    EXPECT_EQ(Guardadas(), antes);
    EXPECT_EQ(Filas(frmImportCuenta::kDestino).mid(4), (QStringList{"41|Fletes", "40|Ventas exentas"}));

    // The refused name may now be corrected, and the save goes through.
    Escribir(6, 2, QStringLiteral("Compras exentas"));
    F().btnSalir->trigger();
    EXPECT_FALSE(ui::Ventana<frmImportCuenta>::Cargada());
    EXPECT_TRUE(Guardadas().contains(QStringLiteral("40|Compras exentas|1")));
    EXPECT_TRUE(Guardadas().contains(QStringLiteral("41|Fletes|1")));
}

// The second insert fails (the renumbered code is wider than a code may be):
// the first is not left written, and the window stays with its rows.
TEST_F(ImportCuenta, UnaEscrituraFallidaNoDejaNadaAMedias) {
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('999999999999','Tope','Venta',Null)"));
    SembrarOrigen({"'50','Fletes','Compra',2", "'1','Honorarios','Compra',1"});
    ui::Guion guion;
    const QString antes = MoverYSalir(guion, {"Fletes", "Honorarios"});
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().icono, ui::vbExclamation);
    EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("cuenta de imputación 'Honorarios', código 1000000000000")))
        << guion.Ultimo().texto.toStdString();
    EXPECT_EQ(Guardadas(), antes);
    ASSERT_TRUE(ui::Ventana<frmImportCuenta>::Cargada());
    EXPECT_EQ(Filas(frmImportCuenta::kDestino).mid(4), (QStringList{"50|Fletes", "1000000000000|Honorarios"}));
}

// The other company's file gone, damaged or under another key is told as
// choosing that company tells it, naming the company and the file, never as
// a program fault; once the file is back its accounts are listed.
TEST_F(ImportCuenta, UnaBaseQueNoAbreSeDiceComoAlElegirLaEmpresa) {
    SembrarOrigen({"'10','Fletes','Compra',2"});
    const QString origen = Base(archivoOrigen);
    const QString apartado = carpeta.Ruta(QStringLiteral("apartado.mdb"));
    ASSERT_TRUE(QFile::copy(origen, apartado));
    const struct {
        const char* caso;
        std::function<void()> hacer;
        const char* titulo;
        const char* dice;
    } casos[] = {
        {"archivo movido", [&] { QFile::remove(origen); }, "Base de datos no encontrada",
         "El archivo no está en esa carpeta: fue movido, renombrado o borrado."},
        {"archivo dañado", [&] { QFile::resize(origen, 1000); }, "Base de datos dañada", "porque el archivo está dañado"},
        {"otra clave",
         [&] {
             QFile::remove(origen);
             qolta::esquema::CrearPlantilla(origen, QStringLiteral("otra clave"));
         },
         "Base de datos dañada", "la clave de esta instalación no lo abre"},
    };
    Abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.hacer();
        ui::Guion guion;
        guion.Aceptar();
        F().cboImportar->setCurrentIndex(0);
        F().cboImportar_Click();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        const QString& texto = guion.Ultimo().texto;
        EXPECT_TRUE(texto.contains(origen)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.dice))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("servicio t"), Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("inesperado"), Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_EQ(Lista(frmImportCuenta::kOrigen).DataRowCount(), 0);

        QFile::remove(origen);
        ASSERT_TRUE(QFile::copy(apartado, origen));
        F().cboImportar_Click();
        EXPECT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(Filas(frmImportCuenta::kOrigen), QStringList{QStringLiteral("10|Fletes")});
    }
}

TEST_F(ImportCuenta, UnArchivoFueraDeLaCarpetaDeBasesNoSeAbre) {
    Abrir();
    // Each name would reach a database with purchase accounts.
    QDir().mkpath(Base(QStringLiteral("sub")));
    qolta::esquema::CrearPlantilla(carpeta.Ruta(QStringLiteral("prog/fuera.mdb")), QString());
    qolta::esquema::CrearPlantilla(Base(QStringLiteral("sub/x.mdb")), QString());
    for (const char* nombre : {"../fuera.mdb", "..\\fuera.mdb", "sub/x.mdb", "sub\\x.mdb", ".."}) {
        auto maestra = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
        maestra->Execute(QStringLiteral("UPDATE Empresas SET NombreBD = '%1' WHERE IdEmpresa = 2").arg(QString::fromUtf8(nombre)));
        ui::Guion guion;
        guion.Aceptar();
        F().cboImportar->setCurrentIndex(0);
        F().cboImportar_Click();
        ASSERT_EQ(guion.Mostrados().size(), 1u) << nombre;
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Base de datos no válida"));
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El archivo de la base de datos de la empresa seleccionada ('") +
                                            QString::fromUtf8(nombre) + QStringLiteral("')") + ui::vbCrLf +
                                            QStringLiteral("no es un archivo de la carpeta de las bases de datos. No se abrirá."));
        EXPECT_EQ(Lista(frmImportCuenta::kOrigen).DataRowCount(), 0) << nombre;
    }
}

// What one user does with the window, from the sowing of the source
// companies to the last "Salir": the boxes it shows (title and a part of the
// text that names the account or the company) and the purchase accounts it
// stores. Company 2 is chosen when the window opens.
class SecuenciaDeImport;
struct Secuencia {
    const char* nombre;
    std::function<void(SecuenciaDeImport&)> sembrar;
    std::function<void(SecuenciaDeImport&, ui::Guion&)> hacer;
    std::vector<std::pair<const char*, const char*>> avisos;
    QStringList nuevas;
};

class SecuenciaDeImport : public ImportCuenta, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Secuencia>& Casos();
};

const std::vector<Secuencia>& SecuenciaDeImport::Casos() {
    using V = frmImportCuenta;
    static const std::vector<Secuencia> casos{
        {"DosEmpresasDelMismoNombre",
         [](SecuenciaDeImport& t) {
             t.SembrarOrigen({"'10','Fletes','Compra',2"});
             t.OtraEmpresa(QStringLiteral("Origen D'Amico SA"), {"'10','Peajes','Compra',2"});
             t.Empresa(4, QStringLiteral("Sin Cuentas SRL"), prueba::CuitValido(QStringLiteral("3070000002")), QString());
         },
         [](SecuenciaDeImport& t, ui::Guion&) {
             EXPECT_EQ(t.Entradas(), (QStringList{"Origen D'Amico SA (código 2)", "Origen D'Amico SA (código 3)", "Sin Cuentas SRL"}));
             t.ElegirOrigen(QStringLiteral("Origen D'Amico SA (código 3)"));
             EXPECT_EQ(t.Filas(V::kOrigen), QStringList{QStringLiteral("10|Peajes")});
             t.ElegirOrigen(QStringLiteral("Origen D'Amico SA (código 2)"));
             EXPECT_EQ(t.Filas(V::kOrigen), QStringList{QStringLiteral("10|Fletes")});
             t.ElegirOrigen(QStringLiteral("Origen D'Amico SA (código 3)"));
             t.F().cmdImportar[V::kTodas]->click();
         },
         {},
         {"10|Peajes"}},
        // Moved accounts are not listed again, whichever way the company is
        // chosen again; one moved back is.
        {"LaMismaEmpresaElegidaOtraVez",
         [](SecuenciaDeImport& t) {
             t.SembrarOrigen({"'10','Fletes','Compra',2", "'11','Honorarios','Compra',1"});
             t.OtraEmpresa(QStringLiteral("Otra SA"), {"'20','Peajes','Compra',2"});
         },
         [](SecuenciaDeImport& t, ui::Guion&) {
             t.F().cmdImportar[V::kTodas]->click();
             t.ElegirOrigen(QStringLiteral("Origen D'Amico SA"));
             EXPECT_TRUE(t.Filas(V::kOrigen).isEmpty());
             t.F().cmdImportar[V::kTodas]->click();
             t.ElegirOrigen(QStringLiteral("Otra SA"));
             t.ElegirOrigen(QStringLiteral("Origen D'Amico SA"));
             EXPECT_TRUE(t.Filas(V::kOrigen).isEmpty());
             t.Mover(V::kDestino, QStringLiteral("Honorarios"), V::kQuitarUna);
             t.ElegirOrigen(QStringLiteral("Origen D'Amico SA"));
             EXPECT_EQ(t.Filas(V::kOrigen), QStringList{QStringLiteral("11|Honorarios")});
             t.F().cmdImportar[V::kTodas]->click();
         },
         {},
         {"10|Fletes", "11|Honorarios"}},
        // A name another account of the type holds, moved or stored, letter
        // case and blanks around aside.
        {"UnNombreQueSoloDifiereEnMayusculasOBlancos",
         [](SecuenciaDeImport& t) {
             t.SembrarOrigen({"'10','Fletes','Compra',2"});
             t.OtraEmpresa(QStringLiteral("Otra SA"), {"'20','  FLETES ','Compra',2", "'21','mercaderías','Compra',1"});
         },
         [](SecuenciaDeImport& t, ui::Guion& guion) {
             t.Mover(V::kOrigen, QStringLiteral("Fletes"), V::kUna);
             t.ElegirOrigen(QStringLiteral("Otra SA"));
             guion.Aceptar().Aceptar();
             t.F().cmdImportar[V::kTodas]->click();
             EXPECT_EQ(t.Filas(V::kOrigen), (QStringList{"20|  FLETES ", "21|mercaderías"}));
         },
         {{"Cuenta existente", "'mercaderías' ya existe"}, {"Cuenta existente", "'  FLETES ' ya existe"}},
         {"10|Fletes"}},
        // " 2" and "1 " are company 1's codes 2 and 1, and "70 " is the moved
        // "70": each gets one more than the greatest code in use.
        {"CodigosGuardadosConBlancos",
         [](SecuenciaDeImport& t) {
             t.SembrarOrigen({"'1 ','Fletes','Compra',2", "' 2','Honorarios','Compra',1", "'70','Peajes','Compra',2"});
             t.OtraEmpresa(QStringLiteral("Otra SA"), {"'70 ','Seguros','Compra',2"});
         },
         [](SecuenciaDeImport& t, ui::Guion&) {
             for (const char* nombre : {"Fletes", "Honorarios", "Peajes"}) t.Mover(V::kOrigen, QString::fromUtf8(nombre), V::kUna);
             t.ElegirOrigen(QStringLiteral("Otra SA"));
             t.Mover(V::kOrigen, QStringLiteral("Seguros"), V::kUna);
         },
         {},
         {"71|Fletes", "72|Honorarios", "70|Peajes", "73|Seguros"}},
        {"UnaEmpresaQueOtroEscritorioElimino",
         [](SecuenciaDeImport& t) {
             t.SembrarOrigen({"'10','Fletes','Compra',2"});
             t.OtraEmpresa(QStringLiteral("Borrada SA"), {"'20','Peajes','Compra',2"});
         },
         [](SecuenciaDeImport& t, ui::Guion& guion) {
             t.VentanaEmpresas::EnOtroEscritorio(QStringLiteral("DELETE FROM Empresas WHERE IdEmpresa = 3"));
             guion.Aceptar();
             t.ElegirOrigen(QStringLiteral("Borrada SA"));
             EXPECT_EQ(t.Entradas(), QStringList{QStringLiteral("Origen D'Amico SA")});
             EXPECT_EQ(t.Filas(V::kOrigen), QStringList{QStringLiteral("10|Fletes")});
         },
         {{"Empresa inexistente", "La empresa «Borrada SA» ya no existe: se eliminó, quizás desde otra computadora."}},
         {}},
        // The checks run again inside the save: a name another desk stored
        // since the move stops it, and nothing is written.
        {"UnNombreQueOtroEscritorioGuardo",
         [](SecuenciaDeImport& t) { t.SembrarOrigen({"'10','Fletes','Compra',2", "'11','Peajes','Compra',2"}); },
         [](SecuenciaDeImport& t, ui::Guion& guion) {
             t.Mover(V::kOrigen, QStringLiteral("Peajes"), V::kUna);
             t.Mover(V::kOrigen, QStringLiteral("Fletes"), V::kUna);
             t.EmpresaEnVentana::EnOtroEscritorio(
                 QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('60','FLETES ','Venta',1)"));
             guion.Aceptar();
             t.F().btnSalir->trigger();
             ASSERT_TRUE(ui::Ventana<frmImportCuenta>::Cargada());
             EXPECT_TRUE(t.Nuevas().isEmpty());
             t.Mover(V::kDestino, QStringLiteral("Fletes"), V::kQuitarUna);
         },
         {{"Descripción duplicada", "'Fletes' ya ha sido"}},
         {"11|Peajes"}},
        // A name corrected after a refusal is checked against the other moved
        // accounts too.
        {"UnNombreCorregidoComoElDeOtraMovida",
         [](SecuenciaDeImport& t) { t.SembrarOrigen({"'10','Fletes','Compra',2", "'40','Ventas exentas','Compra',2"}); },
         [](SecuenciaDeImport& t, ui::Guion& guion) {
             t.Mover(V::kOrigen, QStringLiteral("Fletes"), V::kUna);
             t.Mover(V::kOrigen, QStringLiteral("Ventas exentas"), V::kUna);
             guion.Aceptar();
             t.F().btnSalir->trigger();
             t.Escribir(6, V::kNombre, QStringLiteral("fletes "));
             guion.Aceptar();
             t.F().btnSalir->trigger();
             ASSERT_TRUE(ui::Ventana<frmImportCuenta>::Cargada());
             EXPECT_TRUE(t.Nuevas().isEmpty());
             t.Escribir(6, V::kNombre, QStringLiteral("Compras exentas"));
         },
         {{"Descripción duplicada", "'Ventas exentas' ya ha sido"}, {"Descripción duplicada", "'fletes ' ya ha sido"}},
         {"40|Compras exentas", "10|Fletes"}},
    };
    return casos;
}

TEST_P(SecuenciaDeImport, CadaCuentaSeGuardaUnaVezYDeLaEmpresaElegida) {
    const Secuencia& caso = Casos()[GetParam()];
    caso.sembrar(*this);
    ui::Guion guion;
    Abrir();
    caso.hacer(*this, guion);
    F().btnSalir->trigger();
    EXPECT_FALSE(ui::Ventana<frmImportCuenta>::Cargada());
    ASSERT_EQ(guion.Mostrados().size(), caso.avisos.size());
    for (std::size_t i = 0; i < caso.avisos.size(); ++i) {
        EXPECT_EQ(guion.Mostrados()[i].titulo, QString::fromUtf8(caso.avisos[i].first));
        EXPECT_TRUE(guion.Mostrados()[i].texto.contains(QString::fromUtf8(caso.avisos[i].second))) << guion.Mostrados()[i].texto.toStdString();
        EXPECT_EQ(guion.Mostrados()[i].icono, ui::vbInformation);
    }
    EXPECT_EQ(Nuevas(), caso.nuevas);
}

INSTANTIATE_TEST_SUITE_P(Secuencias, SecuenciaDeImport, ::testing::Range(0, int(SecuenciaDeImport::Casos().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(SecuenciaDeImport::Casos()[info.param].nombre); });

}  // namespace
