// The deletion of a period's vouchers and the list of missing sales numbers,
// on a company made current in the main window (open period 03-2024).
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "qolta/vouchers/panel_prueba.h"
#include "settings/settings.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmeliminarcomprobantes.h"
#include "vouchers/frmnrocomprobante.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <sqlite3.h>
#include <map>
#include <set>

using qolta::frmEliminarComprobantes;
using qolta::frmNroComprobante;

namespace {

// Runs the query on the current company's connection; the expected states below show the rows come
// back joined by semicolons, as in "1;2;3".
QString Filas(const QString& jet) { return prueba::Filas(qolta::adocntEmpresaActual(), jet); }

// Collects the title of every message the script showed, in order, so a case can compare the whole
// run of dialogs at once.
QStringList Titulos(const ui::Guion& guion) {
    QStringList titulos;
    for (const ui::Mostrado& m : guion.Mostrados()) titulos << m.titulo;
    return titulos;
}

// ---- deletion of a period's vouchers ----------------------------------------

class EliminarComprobantes : public prueba::VentanaDeEmpresa<frmEliminarComprobantes> {
protected:
    // Sales 1 and 2 stored in 03-2024, 3 dated in March but stored in
    // 02-2024; purchases 11 in 03-2024 and 12 in 02-2024; each with its
    // amount rows.
    void SembrarComprobantes() {
        // Sale 3 is dated in March but stored with Periodo 02-2024, so a deletion of 03-2024 that
        // keeps it proves the period column decides, not the date.
        Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo)",
                {"1,1,#2024/03/05#,'A000100000001',1,'03-2024'", "2,1,#2024/03/06#,'A000100000002',1,'03-2024'",
                 "3,1,#2024/03/01#,'A000100000003',1,'02-2024'"});
        // Sale 1 has two amount rows (100 NG and 50 EX), so the sales amounts column of the state
        // reads "1;1;2;3" before any deletion.
        Sembrar("ImportesVentas (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaVenta)",
                {"100,'5',21,0,'NG',1", "50,'6',0,0,'EX',1", "200,'5',42,0,'NG',2", "300,'5',63,0,'NG',3"});
        // Purchase 11 belongs to 03-2024 and 12 to 02-2024, so each period deletes exactly one
        // purchase.
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo)",
                {"11,1,#2024/03/07#,'A000100000011',2,'03-2024'", "12,1,#2024/03/08#,'A000100000012',2,'02-2024'"});
        // One amount row per purchase, so the purchases amounts column mirrors the vouchers
        // column: "11;12".
        Sembrar("ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra)",
                {"100,'1',21,0,'NG',11", "10,'2',2.1,0,'NG',12"});
    }

    // The vouchers and the vouchers their amount rows belong to, per book.
    QString Estado() {
        // Joins four queries with " / ": sales, sales amounts, purchases, purchase amounts. Right
        // after seeding it reads "1;2;3 / 1;1;2;3 / 11;12 / 11;12". Amount rows are ordered by
        // their own id, so the string is stable from run to run.
        return Filas(QStringLiteral("SELECT IdFacturaVenta FROM FacturasVentas ORDER BY IdFacturaVenta")) + QStringLiteral(" / ") +
               Filas(QStringLiteral("SELECT IdFacturaVenta FROM ImportesVentas ORDER BY IdImporteVenta")) + QStringLiteral(" / ") +
               Filas(QStringLiteral("SELECT IdFacturaCompra FROM FacturasCompras ORDER BY IdFacturaCompra")) + QStringLiteral(" / ") +
               Filas(QStringLiteral("SELECT IdFacturaCompra FROM ImportesCompras ORDER BY IdImporteCompra"));
    }

    // Path of the company's database file, the one whose size the compaction tests measure before
    // and after.
    QString Archivo() const { return Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")); }

    // Many purchase vouchers of 04-2024, so that deleting them leaves room
    // that only a compaction gives back.
    void SembrarMuchasCompras() {
        // Inserts go through the connection directly rather than through Ejecutar, so the 1500
        // rows sit inside one transaction.
        ado::Connection& cn = qolta::adocntEmpresaActual();
        cn.BeginTrans();
        // Ids 100 to 1599 give 1500 vouchers. Id 100 gets number "A0001" plus "00000100". Each row
        // also carries 250 characters of NroDespachoImportacion, so the rows take enough room for
        // the size check after compaction to mean something.
        for (int id = 100; id < 1600; ++id)
            cn.Execute(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                      "Periodo,NroDespachoImportacion) VALUES (%1,1,#2024/04/02#,'A0001%2',3,'04-2024','%3')")
                           .arg(id)
                           .arg(id, 8, 10, QLatin1Char('0'))
                           .arg(QString(250, QLatin1Char('x'))));
        // Commits before the window touches the file, so the file size read as "before" already
        // includes these rows.
        cn.CommitTrans();
    }

    // Box 0 is the sales book and box 1 the purchases book, as the question titles in the tests
    // below show.
    void Marcar(bool ventas, bool compras) {
        Ventana().chkEliminarComprobantes[0]->setChecked(ventas);
        Ventana().chkEliminarComprobantes[1]->setChecked(compras);
    }

    // Checks the connection is still open, then writes voucher 99 and reads its number back. A
    // connection left closed or pointing at a replaced file after deletion or compaction would
    // fail here.
    void ExpectConexionUsable() {
        ado::Connection& cn = qolta::adocntEmpresaActual();
        ASSERT_EQ(cn.State(), ado::adStateOpen);
        Ejecutar(QStringLiteral("INSERT INTO FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo) "
                                "VALUES (99,1,#2024/03/20#,'A000100000099',1,'03-2024')"));
        EXPECT_EQ(Filas(QStringLiteral("SELECT NroComprobante FROM FacturasVentas WHERE IdFacturaVenta=99")), QStringLiteral("A000100000099"));
    }
};

// On load, label 3 shows the current company's name and the date picker shows the open period as
// month/year.
TEST_F(EliminarComprobantes, MuestraLaEmpresaYSuPeriodo) {
    EXPECT_EQ(Ventana().lblEliminarComprobante[3]->text(), QStringLiteral("Empresa de Prueba SA"));
    EXPECT_EQ(Ventana().dteEliminarComprobantes->Text(), QStringLiteral("03/2024"));
    EXPECT_EQ(Ventana().windowTitle(), QStringLiteral("Eliminar Comprobantes"));
}

// A window that cannot be moved: it asks the window manager for no frame,
// so there is no title bar to drag, nor a minimize or maximize button; it
// shows its caption and fixed border itself, keeps its size and stands where
// its load centred it.
TEST_F(EliminarComprobantes, LaVentanaNoSeMueve) {
    frmEliminarComprobantes& f = Ventana();
    const Qt::WindowFlags banderas = f.windowFlags();
    // Masking the window-type bits shows the top level is a plain window, not a dialog or tool
    // window.
    EXPECT_EQ(banderas & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(banderas.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(banderas.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // Each button hint, and the title hint, is checked on its own, so a failure names the flag
    // that was set.
    for (Qt::WindowType boton : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowTitleHint})
        EXPECT_FALSE(banderas.testFlag(boton)) << boton;
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Centred at the load by the size it shows with.
    const QRect area = f.screen()->availableGeometry();
    // Centred in the screen's available area: for example an area of 1920x1040 at (0,0) and a
    // window of 400x300 put the window at (760,370).
    EXPECT_EQ(f.pos(), area.topLeft() + QPoint((area.width() - f.width()) / 2, (area.height() - f.height()) / 2));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("Eliminar Comprobantes"));
    EXPECT_TRUE(f.lblTitulo->isVisible());
    EXPECT_EQ(f.marco->frameShape(), QFrame::Box);
}

// The vouchers stored with the period chosen, with their amount rows; other
// periods (also vouchers dated in that month) and the other book stay.
TEST_F(EliminarComprobantes, BorraElPeriodoDeLosLibrosElegidos) {
    // "preguntas" is both the number of Yes answers queued and the number of confirmation
    // questions expected. "estado" is the expected result of Estado().
    struct Caso {
        const char* periodo;
        bool ventas, compras;
        int preguntas;
        const char* estado;
    } const casos[] = {
        {"03/2024", true, false, 1, "3 / 3 / 11;12 / 11;12"},
        {"03/2024", false, true, 1, "1;2;3 / 1;1;2;3 / 12 / 12"},
        {"03/2024", true, true, 2, "3 / 3 / 12 / 12"},
        {"02/2024", true, true, 2, "1;2 / 1;1;2 / 11 / 11"},
        {"05/2024", true, true, 2, "1;2;3 / 1;1;2;3 / 11;12 / 11;12"},
    };
    // Case 1 deletes sales 1 and 2 and their amounts, keeping 3: "3 / 3 / 11;12 / 11;12". Case 4
    // (02/2024) takes 3 and 12 instead. Case 5 finds nothing in 05-2024 but still asks both
    // questions and reports success.
    for (const Caso& c : casos) {
        // Only the voucher tables are cleared. The expected states count each amount row once, so
        // the amount rows are expected to leave with their vouchers.
        Ejecutar(QStringLiteral("DELETE * FROM FacturasVentas"));
        Ejecutar(QStringLiteral("DELETE * FROM FacturasCompras"));
        SembrarComprobantes();
        // The period is set as text in the picker's month/year form; the assertion stops the case
        // if the picker refuses it.
        ASSERT_TRUE(Ventana().dteEliminarComprobantes->SetText(QLatin1String(c.periodo)));
        Marcar(c.ventas, c.compras);
        ui::Guion guion;
        // One Yes per question, then one Accept for the closing success message. That is why
        // exactly preguntas + 1 messages are expected.
        for (int i = 0; i < c.preguntas; ++i) guion.Responder(ui::vbYes);
        guion.Aceptar();
        Ventana().tlb_ButtonClick(frmEliminarComprobantes::kEliminar);

        // The messages show the period with a dash, so "03/2024" becomes "03-2024" before
        // comparing.
        const QString periodo = QString::fromLatin1(c.periodo).replace(QLatin1Char('/'), QLatin1Char('-'));
        EXPECT_EQ(Estado(), QLatin1String(c.estado)) << c.periodo << c.ventas << c.compras;
        ASSERT_EQ(int(guion.Mostrados().size()), c.preguntas + 1);
        if (c.ventas) {
            EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("¿Desea eliminar definitivamente los comprobantes de venta del período ") + periodo + QLatin1Char('?'));
            EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Eliminar Comprobantes de Ventas"));
            EXPECT_EQ(guion.Mostrados()[0].icono, ui::vbQuestion);
        }
        if (c.compras) {
            // The purchases question is always the last question: index 0 when only purchases are
            // ticked, index 1 after the sales question.
            const ui::Mostrado& m = guion.Mostrados()[std::size_t(c.preguntas - 1)];
            EXPECT_EQ(m.texto, QStringLiteral("¿Desea eliminar definitivamente los comprobantes de compra del período ") + periodo + QLatin1Char('?'));
            EXPECT_EQ(m.titulo, QStringLiteral("Eliminar Comprobantes de Compras"));
        }
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Los comprobantes se han eliminado con éxito."));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Proceso finalizado"));
        // After a deletion both boxes are unticked while the period stays, so a second click asks
        // nothing until a book is ticked again.
        EXPECT_FALSE(Ventana().chkEliminarComprobantes[0]->isChecked());
        EXPECT_FALSE(Ventana().chkEliminarComprobantes[1]->isChecked());
        EXPECT_EQ(Ventana().dteEliminarComprobantes->Text(), QLatin1String(c.periodo));
    }
}

// Period 04-2024 holds only the 1500 bulky purchases. Deleting them and compacting must leave the
// file at less than half its size, while every other period stays intact.
TEST_F(EliminarComprobantes, LaBaseQuedaCompactadaYLaConexionUsable) {
    SembrarComprobantes();
    SembrarMuchasCompras();
    const qint64 antes = QFileInfo(Archivo()).size();
    // The period is given here with a dash, a form the picker accepts as well as the slash.
    ASSERT_TRUE(Ventana().dteEliminarComprobantes->SetText(QStringLiteral("04-2024")));
    Marcar(false, true);
    ui::Guion guion;
    // A single Yes answers the purchases question, and the Accept closes the success message.
    guion.Responder(ui::vbYes).Aceptar();
    Ventana().tlb_ButtonClick(frmEliminarComprobantes::kEliminar);

    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Los comprobantes se han eliminado con éxito."));
    EXPECT_LT(QFileInfo(Archivo()).size(), antes / 2);
    EXPECT_EQ(Estado(), QStringLiteral("1;2;3 / 1;1;2;3 / 11;12 / 11;12"));
    ExpectConexionUsable();
}

// No box ticked, or a No: nothing is deleted (a No to the purchases after a
// Yes to the sales keeps the purchases), nothing compacted, no success.
TEST_F(EliminarComprobantes, SinConfirmacionNoSeBorra) {
    // "respuestas" are the queued answers in order, and "titulos" the full sequence of dialogs
    // expected.
    struct Caso {
        bool ventas, compras;
        std::vector<int> respuestas;
        QStringList titulos;
        const char* estado;
    } const casos[] = {
        {false, false, {ui::vbOK}, {QStringLiteral("Comprobantes no seleccionados")}, "1;2;3 / 1;1;2;3 / 11;12 / 11;12"},
        {true, false, {ui::vbNo}, {QStringLiteral("Eliminar Comprobantes de Ventas")}, "1;2;3 / 1;1;2;3 / 11;12 / 11;12"},
        {true, true, {ui::vbNo}, {QStringLiteral("Eliminar Comprobantes de Ventas")}, "1;2;3 / 1;1;2;3 / 11;12 / 11;12"},
        {false, true, {ui::vbNo}, {QStringLiteral("Eliminar Comprobantes de Compras")}, "1;2;3 / 1;1;2;3 / 11;12 / 11;12"},
        {true, true, {ui::vbYes, ui::vbNo},
         {QStringLiteral("Eliminar Comprobantes de Ventas"), QStringLiteral("Eliminar Comprobantes de Compras")},
         "3 / 3 / 11;12 / 11;12"},
    };
    // With no box ticked, a single notice answered OK is all that shows. A No to the sales
    // question ends the run without asking about purchases. Yes then No deletes the sales only,
    // yet still neither compacts nor reports success.
    for (const Caso& c : casos) {
        Ejecutar(QStringLiteral("DELETE * FROM FacturasVentas"));
        Ejecutar(QStringLiteral("DELETE * FROM FacturasCompras"));
        SembrarComprobantes();
        const qint64 antes = QFileInfo(Archivo()).size();
        Marcar(c.ventas, c.compras);
        ui::Guion guion;
        for (int r : c.respuestas) guion.Responder(r);
        Ventana().tlb_ButtonClick(frmEliminarComprobantes::kEliminar);

        EXPECT_EQ(Titulos(guion), c.titulos) << c.ventas << c.compras;
        EXPECT_EQ(Estado(), QLatin1String(c.estado)) << c.ventas << c.compras;
        // An unchanged file size shows no compaction ran, even in the case where the sales were
        // deleted.
        EXPECT_EQ(QFileInfo(Archivo()).size(), antes);
        EXPECT_FALSE(Ventana().chkEliminarComprobantes[0]->isChecked());
        EXPECT_FALSE(Ventana().chkEliminarComprobantes[1]->isChecked());
    }
    // After all the refused or cancelled runs the company connection is still open.
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
}

// The purchases refused by the database after the sales went: the sales come
// back, and the user is told that nothing was deleted.
TEST_F(EliminarComprobantes, UnBorradoFallidoNoBorraNada) {
    SembrarComprobantes();
    sqlite3* db = nullptr;
    // The company file is opened here with SQLite, read-write and outside the program's own
    // connection.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(Archivo()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The trigger aborts any DELETE on FacturasCompras, so the purchases step fails after the
    // sales step has already run.
    EXPECT_EQ(sqlite3_exec(db, "CREATE TRIGGER bloqueo BEFORE DELETE ON FacturasCompras BEGIN SELECT RAISE(ABORT, 'bloqueado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the window runs, so only the program's connection is using the file during the
    // deletion.
    sqlite3_close(db);

    Marcar(true, true);
    ui::Guion guion;
    // Two Yes answers for the two questions, then two Accepts: one for the error message and one
    // for the closing notice.
    guion.Responder(ui::vbYes).Responder(ui::vbYes).Aceptar().Aceptar();
    Ventana().tlb_ButtonClick(frmEliminarComprobantes::kEliminar);

    // The sales deleted before the failure are all back, so the two books are deleted as one unit.
    EXPECT_EQ(Estado(), QStringLiteral("1;2;3 / 1;1;2;3 / 11;12 / 11;12"));
    ASSERT_EQ(guion.Mostrados().size(), 4u);
    // Messages 0 and 1 are the questions, message 2 the error, and message 3 the closing notice.
    EXPECT_EQ(guion.Mostrados()[2].titulo, QStringLiteral("Error inesperado"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se ha eliminado ningún comprobante del período 03-2024."));
    // No message may speak of success once the deletion was undone.
    for (const ui::Mostrado& m : guion.Mostrados()) EXPECT_FALSE(m.texto.contains(QStringLiteral("éxito")));
    ExpectConexionUsable();
}

// A compaction that cannot run leaves the database as it was and the company
// connection open; the deletion stays, and the message says what happened.
TEST_F(EliminarComprobantes, UnaCompactacionFallidaDejaLaBaseUsable) {
    SembrarComprobantes();
    // A company folder in force where the file is not (as if the program had
    // started with that setting): the compaction cannot find it.
    settings::SaveSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoCliente"),
                          carpeta.Ruta(QStringLiteral("no-existe\\")));
    // Puts the saved location into force now, as a program start would.
    qolta::FijarUbicacionEnUso();
    Marcar(true, false);
    ui::Guion guion;
    // A Yes for the sales question, then one Accept for the not-found error and one for the
    // closing notice.
    guion.Responder(ui::vbYes).Aceptar().Aceptar();
    Ventana().tlb_ButtonClick(frmEliminarComprobantes::kEliminar);

    ASSERT_EQ(guion.Mostrados().size(), 3u);
    // The second message is the error reporting that the database could not be found.
    EXPECT_TRUE(guion.Mostrados()[1].texto.contains(QStringLiteral("No se ha encontrado la base de datos en el camino especificado")));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Los comprobantes se han eliminado, pero la base de datos no se ha podido compactar."));
    // Sales 1 and 2 are gone even though compaction failed.
    EXPECT_EQ(Estado(), QStringLiteral("3 / 3 / 11;12 / 11;12"));
    ExpectConexionUsable();
}

// The name shown is the company the deletion will apply to.
TEST_F(EliminarComprobantes, ElNombreSigueALaEmpresaActual) {
    // Opens the window while the first company is current, so the label must follow the later
    // switch rather than the state at load.
    Ventana();
    // Registers a second company with id 2 and its own file; the main window then reloads its list
    // and company 2 is chosen.
    Empresa(2, QStringLiteral("Otra Empresa SRL"), prueba::CuitValido(QStringLiteral("3070000001")),
            prueba::CuitValido(QStringLiteral("3070000001")) + QStringLiteral(".mdb"));
    ui::Ventana<qolta::frmPrincipal>::Instancia().BuscarEmpresas();
    Elegir(2);
    EXPECT_EQ(Ventana().lblEliminarComprobante[3]->text(), QStringLiteral("Otra Empresa SRL"));
}

// ---- missing sales numbers ----------------------------------------------------

class NrosFaltantes : public prueba::VentanaDeEmpresa<frmNroComprobante> {
protected:
    // Sales vouchers of the type, in the open period unless said otherwise.
    void Sembrar(int tipo, std::initializer_list<const char*> numeros, const char* periodo = "03-2024") {
        // Each number becomes its own sales row with a fixed date and client, and the type given
        // as IdComprobante.
        for (const char* numero : numeros)
            Ejecutar(QStringLiteral("INSERT INTO FacturasVentas (IdComprobante,Fecha,NroComprobante,IdCliente,Periodo) "
                                    "VALUES (%1,#2024/03/05#,'%2',1,'%3')")
                         .arg(tipo)
                         .arg(QLatin1String(numero), QLatin1String(periodo)));
    }

    // Picks the voucher type by its visible text. If findText finds nothing, it returns -1, the
    // combo is left with no current item and the assertion fails. Then the letter filter is set
    // and search is pressed.
    void Buscar(const QString& tipo, const QString& letra = {}) {
        QComboBox& cbo = *Ventana().cboNumero;
        cbo.setCurrentIndex(cbo.findText(tipo));
        ASSERT_EQ(cbo.currentText(), tipo);
        Ventana().txtNumero->setText(letra);
        Ventana().tlb_ButtonClick(frmNroComprobante::kBuscar);
    }

    // Sales are the only book this window reads, so clearing that table resets every case.
    void Limpiar() { Ejecutar(QStringLiteral("DELETE * FROM FacturasVentas")); }

    // The print button's state, which the tests tie to whether the last search found anything to
    // list.
    bool ImprimirHabilitado() { return Ventana().botones[frmNroComprobante::kImprimir]->isEnabled(); }
};

// Separator line of 55 dashes printed between groups.
const QString kSeparador(55, QLatin1Char('-'));
// Expected group footer lines: the point of sale, then the count of missing numbers in the group.
QString PV(const char* punto) { return QStringLiteral("Punto de venta: ") + QLatin1String(punto); }
QString Cant(int n) { return QStringLiteral("Cantidad de números faltantes: %1").arg(n); }

// The frame's caption is in its own letter, Arial Narrow 9 bold italic; the
// controls inside it are in the window's, Arial 8.25, upright, and only
// "Tipo Comp:" is bold.
TEST_F(NrosFaltantes, LasLetrasDelMarcoYDeSusControles) {
    frmNroComprobante& f = Ventana();
    const QFont marco = f.fraNumero->font();
    EXPECT_EQ(marco.family(), QStringLiteral("Arial Narrow"));
    // Exact comparisons are used here because 9 and 8.25 are exactly representable as doubles.
    EXPECT_EQ(marco.pointSizeF(), 9);
    EXPECT_TRUE(marco.bold());
    EXPECT_TRUE(marco.italic());
    const struct {
        QWidget* control;
        bool negrita;
    } casos[] = {{f.lblNumero[0], true}, {f.lblNumero[1], false}, {f.cboNumero, false}, {f.txtNumero, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        const QFont letra = c.control->font();
        EXPECT_EQ(letra.family(), QStringLiteral("Arial"));
        EXPECT_EQ(letra.pointSizeF(), 8.25);
        EXPECT_EQ(letra.bold(), c.negrita);
        EXPECT_FALSE(letra.italic());
    }
}

// Each group lists its missing numbers, then its footer, with a separator between groups. In "una
// factura que falta dos", numbers 1, 2 and 5 leave 3 and 4, so the count is 2.
TEST_F(NrosFaltantes, ListaLosHuecosDeCadaGrupo) {
    struct Caso {
        const char* nombre;
        int tipo;
        const char* descripcion;
        const char* letra;
        std::initializer_list<const char*> numeros;
        QStringList lineas;
    } const casos[] = {
        {"una factura que falta dos", 1, "Factura", "", {"A000100000001", "A000100000002", "A000100000005"},
         {"3", "4", PV("0001"), Cant(2)}},
        {"un primer grupo completo", 1, "Factura", "", {"A000100000001", "A000100000002", "A000200000005", "A000200000007"},
         {PV("0001"), Cant(0), kSeparador, "6", PV("0002"), Cant(1)}},
        {"por letra", 1, "Factura", "", {"A000100000001", "A000100000003", "B000100000001", "B000100000004"},
         {"2", PV("0001"), Cant(1), kSeparador, "2", "3", PV("0001"), Cant(2)}},
        {"filtro de letra", 1, "Factura", "B", {"A000100000001", "A000100000005", "B000100000001", "B000100000003"},
         {"2", PV("0001"), Cant(1)}},
        // The letter is a letter, whatever its case and spaces around it.
        {"letra en minúscula", 1, "Factura", "b", {"A000100000001", "A000100000005", "B000100000001", "B000100000003"},
         {"2", PV("0001"), Cant(1)}},
        {"letra con espacios", 1, "Factura", " B ", {"A000100000001", "A000100000005", "B000100000001", "B000100000003"},
         {"2", PV("0001"), Cant(1)}},
        {"diez millones", 1, "Factura", "", {"A000110000000", "A000110000002"}, {"10000001", PV("0001"), Cant(1)}},
        // Each number by its parts, however it was stored: "A-1-…" is point
        // of sale 0001 as "A-0001-…" is.
        {"con separadores", 2, "Nota de Débito", "", {"A-0001-00000001", "A-0001-00000003", "A-1-00000004", "A-1-00000006"},
         {"2", "5", PV("0001"), Cant(2)}},
        {"minúscula retipeada", 1, "Factura", "", {"A000100000001", "A000100000005", "a000100000002"}, {"3", "4", PV("0001"), Cant(2)}},
        {"sin ceros", 1, "Factura", "", {"A000100000004", "A000100000006", "A00015"}, {}},
        {"con blancos", 1, "Factura", "", {" A000100000001", "a 0001 00000004"}, {"2", "3", PV("0001"), Cant(2)}},
        {"formas mezcladas", 1, "Factura", "", {"A-0001-00000001", "B000100000003"}, {PV("0001"), Cant(0), kSeparador}},
        {"formas mezcladas con huecos", 1, "Factura", "", {"A000100000001", "A000100000003", "B-0001-00000002", "b00014"},
         {"2", PV("0001"), Cant(1), kSeparador, "3", PV("0001"), Cant(1)}},
        {"filtro en minúscula", 1, "Factura", "a", {"a000100000001", "A-1-3", "B000100000002"}, {"2", PV("0001"), Cant(1)}},
        {"tiques con y sin letra", 7, "Tique", "", {"B000100000010", "B000100000011", "B000100000014", "000100000012"},
         {"13", Cant(1)}},
        {"tiques sin letra", 7, "Tique", "", {"000100000010", "000100000012"}, {"11", Cant(1)}},
        {"tiques de dos puntos de venta", 7, "Tique", "", {"B000100000010", "B000100000012", "B000200000005", "B000200000007"},
         {"11", PV("0001"), Cant(1), kSeparador, "6", PV("0002"), Cant(1)}},
        {"contador Z de siete cifras", 8, "Cierre Z", "", {"B0001999998", "B00011000000", "B00011000002"},
         {"999999", "1000001", Cant(2)}},
        {"contador Z sin letra", 8, "Cierre Z", "", {"0001999998", "00011000000", "00011000002"}, {"999999", "1000001", Cant(2)}},
        {"cifras iniciales", 1, "Factura", "", {"A000100000001", "A000100000003x", "A000100000005"}, {"2", "4", PV("0001"), Cant(2)}},
        {"rangos", 4, "Recibo", "", {"A000100000001/50", "A000100000051", "A000100000053", "A000100000060/62", "A000100000064"},
         {"52", "54", "55", "56", "57", "58", "59", "63", PV("0001"), Cant(8)}},
        {"repetidos", 3, "Nota de Crédito", "", {"A000100000001", "A000100000001", "A000100000003", "A000100000003"},
         {"2", PV("0001"), Cant(1)}},
        {"todos presentes", 1, "Factura", "", {"A000100000001", "A000100000002"}, {}},
        {"un hueco enorme", 1, "Factura", "", {"A000100000001", "A000199999999"}, {"2 a 99999998", PV("0001"), Cant(99999997)}},
        {"tiques", 7, "Tique", "", {"B000100000010", "B000100000013", "B000100000015"}, {"11", "12", "14", Cant(3)}},
        {"tiques con separadores", 7, "Tique", "", {"B-0001-00000010", "B-0001-00000012"}, {"11", Cant(1)}},
        {"tiques sin huecos", 7, "Tique", "", {"T-10", "T-11"}, {}},
        {"cierres Z", 8, "Cierre Z", "", {"Z0001000045", "Z0001000047", "Z0001000048"}, {"46", Cant(1)}},
        {"tras la Z", 8, "Cierre Z", "", {"Z45", "z46", "Z49"}, {"47", "48", Cant(2)}},
        // A Z closing corrected with a dash in the modification window reads
        // its number after the dash, beside the entry's glued form.
        {"cierres Z con guion", 8, "Cierre Z", "", {"B-000123", "B-000124", "B-000126"}, {"125", Cant(1)}},
        {"cierre Z corregido con guion", 8, "Cierre Z", "", {"B0001000123", "B-000124", "B0001000125"}, {}},
        {"cierres Z con y sin punto de venta", 8, "Cierre Z", "", {"B0001000122", "B-000123", "B-000124", "B0001000126"},
         {"125", Cant(1)}},
        // The letter chooses the numbers walked, not the point of sale the
        // month's others lend.
        {"tiques de una letra", 7, "Tique", "B", {"A000200000010", "B-11", "B000200000013"}, {"12", Cant(1)}},
        {"cierres Z con otros separadores", 8, "Cierre Z", "", {"B 000123", "b-000124", "B--000126", "B-000127-"}, {"125", Cant(1)}},
        {"números solos", 7, "Tique", "", {"100", "102"}, {"101", Cant(1)}},
        {"otro tipo", 9, "Planilla", "", {"A000100000001", "A000100000005"}, {}},
    };
    // In "rangos", "1/50" covers 1 to 50 and "60/62" covers 60 to 62, leaving 52, 54 to 59, and
    // 63: eight numbers. In "un hueco enorme", 1 and 99999999 give a single line "2 a 99999998"
    // with count 99999999 - 1 - 1 = 99999997.
    for (const Caso& c : casos) {
        Limpiar();
        Sembrar(c.tipo, c.numeros);
        // Other periods and other types never fill a gap.
        Sembrar(c.tipo, {"A000100000003", "A000100000052", "B000100000012", "Z0001000046"}, "02-2024");
        // The same filler numbers in the open period under a different type: 2 when the case is
        // type 1, otherwise 1.
        Sembrar(c.tipo == 1 ? 2 : 1, {"A000100000003", "A000100000052", "B000100000012"});
        ui::Guion guion;
        Buscar(QString::fromUtf8(c.descripcion), QLatin1String(c.letra));
        EXPECT_TRUE(guion.Mostrados().empty()) << c.nombre;
        EXPECT_EQ(Ventana().Lineas(), c.lineas) << c.nombre;
        // Printing stays enabled after every search here, including the ones that list nothing.
        EXPECT_TRUE(ImprimirHabilitado()) << c.nombre;
    }
}

// Every missing number of a gap has its line, however many; only a gap too
// large to list (a mistyped number: listed, it would exhaust the memory and
// the printer) is one line.
TEST_F(NrosFaltantes, CadaNumeroFaltanteTieneSuLinea) {
    // Numbers 1 and 2502 leave 2500 missing numbers, 2 through 2501, each expected on its own line
    // and not collapsed into a range.
    Sembrar(1, {"A000100000001", "A000100002502"});
    Buscar(QStringLiteral("Factura"));
    QStringList esperadas;
    for (int n = 2; n <= 2501; ++n) esperadas << QString::number(n);
    esperadas << PV("0001") << Cant(2500);
    EXPECT_EQ(Ventana().Lineas(), esperadas);
}

TEST_F(NrosFaltantes, SinComprobantesOConFormatosMezcladosAvisa) {
    Sembrar(1, {"A000100000001", "A000100000005"});
    {
        ui::Guion guion;
        guion.Aceptar();
        Buscar(QStringLiteral("Factura"), QStringLiteral("AB"));
        EXPECT_EQ(guion.Ultimo().texto,
                  QStringLiteral("No se han encontraron comprobantes pendientes de carga para el tipo de comprobante seleccionado."));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("No hay comprobantes faltantes"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_TRUE(Ventana().Lineas().isEmpty());
        EXPECT_FALSE(ImprimirHabilitado());
    }
    // A number that cannot be read by its parts might fill any gap: nothing
    // is listed, and the message names it.
    const struct {
        int tipo;
        const char* descripcion;
        std::initializer_list<const char*> numeros;
        const char* nombrados;
    } casos[] = {
        {1, "Factura", {"", "A000100000001"}, "el número «»"},
        {1, "Factura", {"A0001ABCDEFGH", "B000100000005"}, "el número «A0001ABCDEFGH»"},
        {7, "Tique", {"T-x1", "T-x2", "B000100000010"}, "los números «T-x1», «T-x2»"},
        // A Z closing without its point of sale beside two points of sale
        // could be of either.
        {8, "Cierre Z", {"B0001000123", "B-000124", "B0002000125"}, "el número «B-000124»"},
    };
    // Every case seeds at least one number that cannot be read by its parts. Exactly one message
    // is expected, naming the offending numbers.
    for (const auto& c : casos) {
        // Traces each case by its first seeded number.
        SCOPED_TRACE(*c.numeros.begin());
        Limpiar();
        Sembrar(c.tipo, c.numeros);
        ui::Guion guion;
        guion.Aceptar();
        Buscar(QString::fromUtf8(c.descripcion));
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        // The message ends with "No se puede" plus "n leer " when several numbers are named ("los
        // ..."), and " leer " when only one is.
        EXPECT_EQ(guion.Ultimo().texto,
                  QStringLiteral("No se puede determinar los números de comprobantes faltantes\r\n"
                                 "debido a que los números de comprobantes no tienen todos el mismo\r\n"
                                 "formato. Para poder usar esta función es necesario que todos los\r\n"
                                 "comprobantes posean el mismo formato cuando se carga el número del mismo.\r\n"
                                 "No se puede") +
                      (QString::fromUtf8(c.nombrados).startsWith(u"los") ? QStringLiteral("n leer ") : QStringLiteral(" leer ")) +
                      QString::fromUtf8(c.nombrados) +
                      QStringLiteral(": corríjalo con «Modificar comprobante» en el libro de IVA ventas."));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobantes con distinto formato"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_TRUE(Ventana().Lineas().isEmpty());
        EXPECT_FALSE(ImprimirHabilitado());
    }
}

// Editing the letter after a search empties the list, while the print button keeps the state the
// search left it in.
TEST_F(NrosFaltantes, CambiarLaLetraLimpiaLaLista) {
    Sembrar(1, {"A000100000001", "A000100000003"});
    Buscar(QStringLiteral("Factura"));
    ASSERT_FALSE(Ventana().Lineas().isEmpty());
    Ventana().txtNumero->setText(QStringLiteral("A"));
    EXPECT_TRUE(Ventana().Lineas().isEmpty());
    EXPECT_TRUE(ImprimirHabilitado());
}

class ListadoFaltantes : public NrosFaltantes {
protected:
    // The printer is a shared instance, so any document left open is killed first. The page setup
    // is then fixed and output sent to a PDF in the test folder.
    void SetUp() override {
        NrosFaltantes::SetUp();
        pr.KillDoc();
        pr.SetPaperSize(QPageSize::A4);
        pr.SetOrientation(printer::vbPRORPortrait);
        pr.SetMargins(QMarginsF(10, 10, 10, 10));
        pr.SetDestinationPdf(pdf);
        // A printout that left the printer in centimetres and italics.
        pr.SetScaleMode(printer::vbCentimeters);
        pr.SetFontItalic(true);
    }
    // Restores the default destination and upright text, so later tests do not inherit the PDF or
    // the italics.
    void TearDown() override {
        pr.SetDestinationDefault();
        pr.SetFontItalic(false);
        NrosFaltantes::TearDown();
    }
    printer::Printer& pr = printer::Printer::Instance();
    const QString pdf = carpeta.Ruta(QStringLiteral("faltantes.pdf"));
};

// With letter A, group 0001 is missing 3 and 4, and group 0002 is missing 2 and 3. The whole
// listing is expected on one page.
TEST_F(ListadoFaltantes, ElListadoLlevaLosHuecos) {
    Sembrar(1, {"A000100000001", "A000100000002", "A000100000005", "A000200000001", "A000200000004"});
    Buscar(QStringLiteral("Factura"), QStringLiteral("A"));
    Ventana().tlb_ButtonClick(frmNroComprobante::kImprimir);

    const QString texto = prueba::TextoDePdf(pdf);
    // Patterns are regular expressions over the PDF's text; "-{55}" matches the separator line
    // between the two groups.
    for (const char* patron : {"Listado de números faltantes", "Tipo comprobante: Factura", "Letra comprobante: A", "\\n3\\n4\\n",
                               "Punto de venta: 0001\\nCantidad de números faltantes: 2\\n-{55}\\n2\\n3\\n",
                               "Punto de venta: 0002\\nCantidad de números faltantes: 2"})
        EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(patron)))) << patron << "\n" << texto.toStdString();
    EXPECT_EQ(pr.LastDocument().PageCount(), 1);
}

// A long list runs in columns 1000 twips apart, at most ten on a page; the
// next page starts its first column at its top.
TEST_F(ListadoFaltantes, UnaListaLargaSigueEnOtraPagina) {
    // Group 0001 runs from 1 to 1000, missing 998 numbers. Group 0002 is missing only 2.
    Sembrar(1, {"A000100000001", "A000100001000", "A000200000001", "A000200000003"});
    Buscar(QStringLiteral("Factura"));
    const QStringList lineas = Ventana().Lineas();
    // 998 numbers plus footer and separator for the first group, and one number plus footer for
    // the second: 1004 lines.
    ASSERT_EQ(lineas.size(), 998 + 3 + 3);
    Ventana().tlb_ButtonClick(frmNroComprobante::kImprimir);

    const printer::Document& doc = pr.LastDocument();
    ASSERT_GE(doc.PageCount(), 2);
    // 1000 twips are 1000/1440 of an inch, about 17.64 mm. This is the spacing expected between
    // column positions, read in millimetres.
    const double columna = 1000.0 / 1440.0 * 25.4;  // 1000 twips in millimetres
    QStringList impresos;
    for (int i = 0; i < doc.PageCount(); ++i) {
        const printer::Page& pagina = doc.pages[std::size_t(i)];
        std::set<double> columnas;
        // Starts far below any page position, so the minimum settles on the topmost listed line.
        double primera = 1e9;
        for (const printer::Item* t : pagina.Items(printer::Item::Text)) {
            EXPECT_FALSE(t->italic);
            // Every text must fall within the printable height, so no line is lost off the foot of
            // a page.
            EXPECT_LT(t->y, pagina.setup.PrintableHeight());
            // Bold texts are the title and headings, so they are kept out of the column and order
            // checks.
            if (t->bold) continue;  // title and headings
            EXPECT_EQ(t->fontName, QStringLiteral("Times New Roman"));
            columnas.insert(t->x);
            primera = std::min(primera, t->y);
            impresos << t->text;
        }
        ASSERT_FALSE(columnas.empty()) << i;
        EXPECT_LE(columnas.size(), 10u) << i;
        // Every page but the last must be full, with ten columns in use.
        if (i < doc.PageCount() - 1) {
            EXPECT_EQ(columnas.size(), 10u) << i;
        }
        if (i > 0) {
            // On a continuation page the first column starts within 1 mm of the top, with no
            // heading gap above it.
            EXPECT_LT(primera, 1.0) << i;
        }
        int k = 0;
        // Sorted column positions must step evenly by one column width: the k-th sits at the first
        // plus k times 17.64, within 0.01.
        for (const double x : columnas) EXPECT_NEAR(x, *columnas.begin() + k++ * columna, 0.01) << i;
    }
    // The non-bold texts, page by page, must match the window's lines exactly, separators and
    // footers included.
    EXPECT_EQ(impresos, lineas);
}

}  // namespace
