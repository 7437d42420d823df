// Two desks on one company: desk B, a connection of its own to the same
// file, writes between desk A's read of a record and A's save, or while A's
// delete asks its question. A's save writes only what its user changed, its
// delete tests the record's use where it deletes, and a save that names a
// rate B deleted, or a postal code B stored, is refused and told as such. A
// save or a delete acts only on the record A shows, as A read it: one B
// renamed, or changed where A's save writes, is refused naming the change,
// and A then shows it as it is.
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "masterdata/frmlocalidad.h"
#include "masterdata/panelcliente.h"
#include "masterdata/panelimputaciones.h"
#include "masterdata/paneltasas.h"
#include "masterdata/paneltipocomprobante.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/consultasql.h"
#include "shell/frmbuscardesc.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "support/teclado.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/presentador.h"
#include "ui/ventana.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using qolta::PanelHospedado;

namespace {

// Column list for the Proveedores seed rows shared by three tests. Each seeded value string must
// give its values in this order. It is converted with toUtf8 where it is passed to Sembrar, which
// elsewhere gets a plain string literal.
const QString kProveedorNorte =
    QStringLiteral("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,TasaIVAInscr,TasaIVANoInscr,TasaIVARetenc,"
                   "Telefono,Email,idDocumento)");

// A box as the user saw it.
struct CajaVista {
    // Copied from the QMessageBox's text() and windowTitle() when the watcher first sees the box,
    // so they can still be read after the box has been answered and closed.
    QString texto;
    QString titulo;
};

// While it lives the program's boxes are its real ones, answered by the
// test as a user does; the script of the test run comes back after.
class CajasReales {
public:
    // InstalarPresentador hands back the presenter it replaces. That presenter is kept in antes_
    // so the destructor can put it back, even when an expectation fails inside the call.
    CajasReales() : antes_(ui::InstalarPresentador(nullptr)) {}
    // Putting the old presenter back here, in the destructor, means the following steps of the
    // test run under its script again, and ui::Guion can answer their boxes.
    ~CajasReales() { ui::InstalarPresentador(antes_); }
    // A copy would put antes_ back a second time, from a scope that no longer owns the swap, so
    // copying and assigning are disabled.
    CajasReales(const CajasReales&) = delete;
    CajasReales& operator=(const CajasReales&) = delete;

private:
    ui::Presentador* antes_;
};

// Runs the call; each real box it opens, in turn, gets the next step, which
// acts while the box is on screen and then answers it with Enter, its
// default button, as a user would. The boxes seen, in order.
std::vector<CajaVista> ConCajas(const std::vector<std::function<void()>>& pasos, const std::function<void()>& llamada) {
    // Declared first so the real boxes are in place for the whole call. It is also destroyed last,
    // after the timer has stopped.
    CajasReales reales;
    std::vector<CajaVista> vistas;
    // A modal QMessageBox runs its own event loop, and a timer keeps firing inside it. That is how
    // the timer gets to act while the box is on screen and llamada is blocked waiting for it.
    QTimer vigia;
    // One millisecond, so a box is noticed almost as soon as it appears. Ticks that find no new
    // box return at once.
    vigia.setInterval(1);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // activeModalWidget may be another kind of dialog, or nothing at all. Then the cast yields
        // null and the tick does nothing.
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The "respondida" property stops a box from being counted twice when more ticks arrive
        // before the Enter has closed it. The isVisible test waits until the box is really shown.
        if (!caja || caja->property("respondida").toBool() || !caja->isVisible()) return;
        caja->setProperty("respondida", true);
        // The box is recorded before its step runs. So vistas.size() - 1 is this box's position,
        // and it indexes the step meant for it.
        vistas.push_back({caja->text(), caja->windowTitle()});
        // A box beyond the number of steps, or one whose step is an empty std::function, is still
        // recorded and answered, but nothing else is done. For example, a delete case with two
        // steps, the second empty, runs B's statement on the question and only presses Enter on
        // the in-use box.
        if (vistas.size() <= pasos.size() && pasos[vistas.size() - 1]) pasos[vistas.size() - 1]();
        // Enter goes to the widget inside the box that has the focus, such as its focused button,
        // as a key press from the user would. If the focus is outside the box, Enter goes to the
        // box itself, which answers with its default button.
        QWidget* destino = QApplication::focusWidget() && caja->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget()
                                                                                                           : caja;
        QTest::keyClick(destino, Qt::Key_Return);
    });
    // Started before the call and stopped after it returns. Boxes opened by anything outside the
    // call are therefore not watched.
    vigia.start();
    llamada();
    vigia.stop();
    // A wrong number of boxes is reported, but the list is returned anyway. Callers ASSERT on its
    // size before they index into it.
    EXPECT_EQ(vistas.size(), pasos.size());
    return vistas;
}

// Each test starts with the company chosen and ends with the hosted panel deleted and the shared
// windows unloaded. A panel shown by one case stays until the next Mostrar replaces it.
class DosEscritorios : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        // The base SetUp runs first, then ElegirEmpresa. So the current-company connection that
        // Filas and EnOtroEscritorio use exists before any test body runs.
        VentanaEmpresas::SetUp();
        ElegirEmpresa();
    }
    void TearDown() override {
        // The hosted panel goes first, while the windows it may reach and the base fixture's state
        // still exist.
        panel.reset();
        // frmLocalidad and frmBuscarDesc are reached through Instancia(), which outlives a single
        // test. Descargar runs for them here so that no window carries its state into the next
        // test.
        ui::Ventana<qolta::frmLocalidad>::Descargar();
        ui::Ventana<qolta::frmBuscarDesc>::Descargar();
        VentanaEmpresas::TearDown();
    }

    // Builds P from the arguments, taken by value, and gives it to panel. The reset deletes the
    // panel of the previous case, so at most one hosted panel exists at a time.
    template <class P, class... A>
    P& Mostrar(A... argumentos) {
        auto* p = new P(argumentos...);
        panel.reset(p);
        Activa(p);
        return *p;
    }
    // On screen and the active window, as the one the user works in.
    static void Activa(QWidget* ventana) {
        ventana->show();
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
    }
    // A box's text replaced with keys: once the box has taken the focus
    // (some select their text then), to its end, everything selected back
    // to its start, then the new text.
    static void Reescribir(QLineEdit* caja, const QString& texto) {
        // Tab focus reason, because some boxes only select their text on that kind of focus-in.
        // processEvents lets that handling run before any key is sent.
        caja->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // End, then Shift+Home, selects the whole text whatever the focus-in did. The typed text
        // then replaces it instead of being inserted into it.
        QTest::keyClick(caja, Qt::Key_End);
        QTest::keyClick(caja, Qt::Key_Home, Qt::ShiftModifier);
        prueba::TeclearEn(caja, texto);
        EXPECT_EQ(caja->text(), texto);
    }
    // An item chosen in a list by typing its name.
    static void Elegir(QComboBox* lista, const QString& texto) {
        // The item is picked by keyboard search as the user types its name, and Return confirms
        // it. The EXPECT fails when no item has exactly that text.
        lista->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        prueba::TeclearEn(lista, texto);
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(lista->currentText(), texto);
    }
    // prueba::Filas joins columns with "|" and rows with ";", as the expected strings below show,
    // e.g. "1|6;2|1;4|6". Filas reads through the company's connection and FilasMaestras through
    // the master one.
    static QString Filas(const QString& jet) { return prueba::Filas(qolta::adocntEmpresaActual(), jet); }
    static QString FilasMaestras(const QString& jet) { return prueba::Filas(qolta::adocntEmpresas(), jet); }
    // The postal-code window showing that code, found through the prompt.
    qolta::frmLocalidad& LocalidadMostrada(const QString& ciudad) {
        // The shared instance is activated before the search, so its toolbar actions act on a
        // window on screen.
        auto& v = ui::Ventana<qolta::frmLocalidad>::Instancia();
        Activa(&v);
        // This guion answers only the search prompt, with the city and an exact match. It lives
        // until the double click has shown the record.
        ui::Guion guion;
        guion.Modal(prueba::Pedir(ciudad, qolta::frmBuscarDesc::Exacta));
        // The search fills the grid. Row 1 is then selected and its double-click handler shows
        // that record, so the city must match exactly one row or the first one is taken.
        v.tlbLocalidad_ButtonClick(qolta::frmLocalidad::kBuscar);
        v.grdLocalidad->SetRow(1);
        v.grdLocalidad_DblClick();
        return v;
    }

    // The panel's search through the prompt, answered with that text and kind.
    void Buscar(const QString& texto, int tipo) {
        // Scoped to this call, so the answer meant for the prompt cannot be used up by a later
        // box.
        ui::Guion guion;
        guion.Modal(prueba::Pedir(texto, tipo));
        static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kBuscar);
    }
    // A double click of the mouse on the grid's row whose code (data column
    // 1) is that text.
    static void DobleClicEn(grid::Grilla& grilla, const QString& codigo) {
        // Grid rows are counted from 1 and model rows from 0, hence fila - 1. scrollTo brings the
        // cell on screen, so visualRect gives a point the viewport really shows. The double click
        // lands on that cell's centre, as a mouse would.
        QTableView* vista = grilla.findChild<QTableView*>();
        for (int fila = 1; fila <= grilla.DataRowCount(); ++fila) {
            if (grilla.CellAt(fila, 1).Value().ToText() != codigo) continue;
            const QModelIndex celda = vista->model()->index(fila - 1, 1);
            vista->scrollTo(celda);
            QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
            return;
        }
        // Reached only when no data row has that code. The test goes on, and its later
        // expectations show what the panel did without the click.
        ADD_FAILURE() << "no row with code " << codigo.toStdString();
    }
    // Same as RealizarAccion on the hosted panel. The cast assumes the panel shown is a
    // PanelHospedado.
    void Accion(int accion) { static_cast<PanelHospedado&>(*panel).RealizarAccion(accion); }
    template <class P>
    P& Panel() {
        return static_cast<P&>(*panel);
    }

    // Owns the panel shown by the latest Mostrar. It is empty before the first one and reset in
    // TearDown.
    std::unique_ptr<QWidget> panel;
};

// Desk B changes one field of the record shown here; here the user changes
// another and saves: both changes are stored.
TEST_F(DosEscritorios, UnGuardadoEscribeSoloLoQueSuUsuarioCambio) {
    // Supplier 1 with all of kProveedorNorte's columns. The "proveedor" case expects its name and
    // TasaIVAInscr to come back unchanged.
    Sembrar(kProveedorNorte.toUtf8().constData(), {"1,'Distribuidora Norte SRL','20123456786',1,4,1,2,3,'111','',80"});
    // The "tasa" case updates and reads IdTasa 7 and expects "IVA 19%…" there, so this insert is
    // taken to land at IdTasa 7.
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion, Alicuota) VALUES ('IVA 19%', 19)"));
    const struct {
        const char* nombre;
        std::function<void()> mostrar;    // desk A reads the record
        std::function<void()> modificar;  // and its user presses "Modificar"
        QString otro;                     // desk B's statement
        bool maestra;                     // on the master database instead of the company's
        std::function<void()> cambiar;    // A's user's keys
        std::function<void()> guardar;
        // Reads the row back through the matching connection, in the order esperado lists the
        // columns.
        std::function<QString()> guardado;
        QString esperado;
    } casos[] = {
        {"proveedor",
         [this] { Mostrar<qolta::PanelCliente>(1); },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kModificar); },
         QStringLiteral("UPDATE Proveedores SET Email = 'norte@correo.com', IngresosBrutos = '901-1' WHERE idproveedor = 1"), false,
         [this] { Reescribir(static_cast<qolta::PanelCliente&>(*panel).txtCliente[2], QStringLiteral("4444-5555")); },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kGuardar); },
         [] {
             // B's Email and IngresosBrutos and A's typed phone must all be in the row, with the
             // name and rate untouched. A save that wrote every field as A read it would put back
             // B's Email, and the comparison would fail.
             return Filas(QStringLiteral(
                 "SELECT razonsocial, Email, IngresosBrutos, Telefono, TasaIVAInscr FROM Proveedores WHERE idproveedor = 1"));
         },
         QStringLiteral("Distribuidora Norte SRL|norte@correo.com|901-1|4444-5555|1")},
        {"cuenta",
         [this] { Mostrar<qolta::PanelImputaciones>(std::int16_t(0)); },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kModificar); },
         QStringLiteral("UPDATE cuentasimputacion SET idtasa = 2 WHERE idcuenta = '4'"), false,
         [this] { Reescribir(static_cast<qolta::PanelImputaciones&>(*panel).txtImputacion[1], QStringLiteral("Gastos exentos varios")); },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kGuardar); },
         [] { return Filas(QStringLiteral("SELECT NombreCuenta, Tipo, idtasa FROM cuentasimputacion WHERE idcuenta = '4'")); },
         QStringLiteral("Gastos exentos varios|Compra|2")},
        {"tasa",
         [this] { Mostrar<qolta::PanelTasas>(); },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kModificar); },
         QStringLiteral("UPDATE Tasas SET Alicuota = 19.5 WHERE IdTasa = 7"), false,
         [this] { Reescribir(static_cast<qolta::PanelTasas&>(*panel).txtTasas[1], QStringLiteral("IVA 19% general")); },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kGuardar); },
         [] { return Filas(QStringLiteral("SELECT Descripcion, Alicuota FROM Tasas WHERE IdTasa = 7")); },
         QStringLiteral("IVA 19% general|19,5")},
        {"localidad",
         [this] { LocalidadMostrada(QStringLiteral("Rosario")); },
         [] { ui::Ventana<qolta::frmLocalidad>::Instancia().tlbLocalidad_ButtonClick(qolta::frmLocalidad::kModificar); },
         QStringLiteral("UPDATE [codigos postales] SET ciudad = 'Rosario (Centro)' WHERE cp = 2000"), true,
         [] { Reescribir(ui::Ventana<qolta::frmLocalidad>::Instancia().txtLocalidad[2], QStringLiteral("Santa Fe (Sur)")); },
         [] { ui::Ventana<qolta::frmLocalidad>::Instancia().tlbLocalidad_ButtonClick(qolta::frmLocalidad::kGuardar); },
         [] { return FilasMaestras(QStringLiteral("SELECT cp, ciudad, provincia FROM [codigos postales] WHERE cp = 2000")); },
         QStringLiteral("2000|Rosario (Centro)|Santa Fe (Sur)")},
    };
    // Cases run in order on one database. Each one shows its record anew with its own Mostrar or
    // window.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.mostrar();
        // A enters modify mode before B writes. So A read the record before B's change, and A's
        // user types only after it.
        c.modificar();
        // The postal-code case writes through VentanaEmpresas::EnOtroEscritorio, on the master
        // database. The others write through this fixture's own one.
        if (c.maestra)
            VentanaEmpresas::EnOtroEscritorio(c.otro);
        else
            EnOtroEscritorio(c.otro);
        c.cambiar();
        // A guion with no answers set, so the count of zero checks that the save showed no box at
        // all, not even one answered by default.
        ui::Guion guion;  // no box: a save with nothing to tell
        c.guardar();
        EXPECT_EQ(guion.Mostrados().size(), 0u);
        EXPECT_EQ(c.guardado(), c.esperado);
    }
}

// Desk A asks "¿Está seguro…?"; while the box is on screen desk B makes the
// record used; A answers Yes: the record stays and the panel's own in-use
// message says why. With nothing done by B the same answer deletes it.
TEST_F(DosEscritorios, ElUsoSeMiraDondeSeBorraTrasLaPregunta) {
    // Client 5 and supplier 5 have no vouchers until B's statement in the matching case adds one.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)", {"5,'Cliente Cinco SA','20123456786',1,4"});
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)", {"5,'Proveedor Cinco SA','20123456786',1,4"});
    // Compared with startsWith, as the in-use box's text may go on after this.
    const QString cuentaEnUso =
        QStringLiteral("La cuenta de imputación no se puede eliminar o cambiar porque está asignada a algún comprobante.\n"
                       "Para eliminarla, primero deberá eliminar los comprobantes que la utilicen");
    const struct {
        const char* nombre;
        std::function<void()> mostrar;  // desk A shows the record
        QString otro;                   // desk B during the question; "" nothing
        QString pregunta;
        QString enUso;                  // the in-use message's beginning; "" deleted
        QString queda;                  // counts the record
    } casos[] = {
        {"cliente con una venta",
         [this] { Mostrar<qolta::PanelCliente>(0); },
         QStringLiteral("INSERT INTO FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo) "
                        "VALUES (1,1,#2024/03/05#,'A000100000001',5,'03-2024')"),
         QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"),
         QStringLiteral("No se eliminará ya que el cliente tiene comprobantes asociados."),
         QStringLiteral("SELECT count(*) FROM Clientes WHERE idcliente = 5")},
        {"proveedor con una compra",
         [this] { Mostrar<qolta::PanelCliente>(1); },
         QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                        "VALUES (1,1,#2024/03/05#,'A000100000001',5,'03-2024')"),
         QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"),
         QStringLiteral("No se eliminará ya que el proveedor tiene comprobantes asociados."),
         QStringLiteral("SELECT count(*) FROM Proveedores WHERE idproveedor = 5")},
        {"cuenta de percepción de IVA de una cabecera",
         [this] { Mostrar<qolta::PanelImputaciones>(std::int16_t(0)); },
         QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                        "IdImpIvaPercepcion,Periodo) VALUES (2,1,#2024/03/05#,'A000100000002',5,'4','03-2024')"),
         QStringLiteral("¿Está seguro de querer borrar el registro?"), cuentaEnUso,
         QStringLiteral("SELECT count(*) FROM cuentasimputacion WHERE idcuenta = '4'")},
        {"tasa dada a una cuenta",
         [this] {
             // Runs as the case is shown, after the earlier cases. The rate gets IdTasa 7, which
             // queda counts and B's statement assigns to account 2.
             Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion, Alicuota) VALUES ('IVA 19%', 19)"));
             Mostrar<qolta::PanelTasas>();
         },
         QStringLiteral("UPDATE cuentasimputacion SET idtasa = 7 WHERE idcuenta = '2'"),
         QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"),
         QStringLiteral("La tasa \"IVA 19%\" no se puede eliminar porque todavía la usan:\n- 1 cuenta(s) de imputación"),
         QStringLiteral("SELECT count(*) FROM Tasas WHERE IdTasa = 7")},
        {"tasa libre",
         [this] {
             // The previous case left rate 7 stored and in use by account 2. Giving account 2 rate
             // 1 again frees it, so this case's delete goes through and the count drops to zero.
             // The two cases rely on running in this order.
             Ejecutar(QStringLiteral("UPDATE cuentasimputacion SET idtasa = 1 WHERE idcuenta = '2'"));
             Mostrar<qolta::PanelTasas>();
         },
         QString(), QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"), QString(),
         QStringLiteral("SELECT count(*) FROM Tasas WHERE IdTasa = 7")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.mostrar();
        // The first step runs while the question is on screen: B's statement, if any. Enter then
        // answers it. The steps capture c by reference, which stays valid through the loop body.
        std::vector<std::function<void()>> pasos{[&] {
            if (!c.otro.isEmpty()) EnOtroEscritorio(c.otro);
        }};
        // An empty second step, kept only so that ConCajas expects the in-use box and answers it
        // without acting.
        if (!c.enUso.isEmpty()) pasos.emplace_back();
        const std::vector<CajaVista> vistas =
            ConCajas(pasos, [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kEliminar); });
        // ASSERT, so vistas[1] is never read when the in-use box did not appear.
        ASSERT_EQ(vistas.size(), pasos.size());
        EXPECT_EQ(vistas[0].texto, c.pregunta);
        if (!c.enUso.isEmpty()) EXPECT_TRUE(vistas[1].texto.startsWith(c.enUso)) << vistas[1].texto.toStdString();
        // "1" when the in-use box was expected and the record must stay, "0" when it must be gone.
        EXPECT_EQ(Filas(c.queda), c.enUso.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    }
}

// Desk B deletes the rate chosen here, or stores the postal code typed
// here, before this desk saves: nothing is stored, the box names what
// happened, and a rate list no longer offers the rate.
TEST_F(DosEscritorios, UnaTasaQueYaNoExisteOUnCodigoYaGuardadoSeRechazan) {
    // The common ending of the refusal. Each case puts its field's label in front of it, e.g. "La
    // tasa" or "La alícuota de IVA Inscripto".
    const QString noExiste = QStringLiteral(" «IVA 5%» ya no existe: se eliminó, quizás desde otra computadora.\n"
                                            "Por favor elija otra de la lista. No se guardó ningún cambio.");
    const struct {
        const char* nombre;
        // Returns the rate list whose items must be checked afterwards. The postal-code case has
        // no list and returns nullptr.
        std::function<QComboBox*()> escribir;  // desk A's new or changed record, up to its save; the rate list
        std::function<void()> guardar;
        QString otro;
        bool maestra;
        QString texto;
        QString titulo;
        QString consulta;
        QString guardado;
    } casos[] = {
        {"cuenta nueva",
         [this] {
             // A new account named Fletes with rate IVA 5%. B then deletes IdTasa 4, the row that
             // IVA 5% is reinserted with at the end of each company case.
             auto& p = Mostrar<qolta::PanelImputaciones>(std::int16_t(0));
             p.RealizarAccion(PanelHospedado::kNuevo);
             Reescribir(p.txtImputacion[1], QStringLiteral("Fletes"));
             Elegir(p.cbo, QStringLiteral("IVA 5%"));
             return p.cbo;
         },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kGuardar); },
         QStringLiteral("DELETE FROM Tasas WHERE IdTasa = 4"), false, QStringLiteral("La tasa") + noExiste,
         QStringLiteral("Dato inexistente"), QStringLiteral("SELECT count(*) FROM cuentasimputacion WHERE NombreCuenta = 'Fletes'"),
         QStringLiteral("0")},
        {"cuenta que cambia de tasa",
         [this] {
             // Modifies the account shown first, account 4. Its rate must stay 6 after the refused
             // save.
             auto& p = Mostrar<qolta::PanelImputaciones>(std::int16_t(0));
             p.RealizarAccion(PanelHospedado::kModificar);
             Elegir(p.cbo, QStringLiteral("IVA 5%"));
             return p.cbo;
         },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kGuardar); },
         QStringLiteral("DELETE FROM Tasas WHERE IdTasa = 4"), false, QStringLiteral("La tasa") + noExiste,
         QStringLiteral("Dato inexistente"), QStringLiteral("SELECT idtasa FROM cuentasimputacion WHERE idcuenta = '4'"),
         QStringLiteral("6")},
        {"proveedor nuevo",
         [this] {
             // No supplier is seeded in this test, so "SELECT count(*) FROM Proveedores" expecting
             // 0 shows that the refused insert stored nothing.
             auto& p = Mostrar<qolta::PanelCliente>(1);
             p.RealizarAccion(PanelHospedado::kNuevo);
             Reescribir(p.txtCliente[1], QStringLiteral("Nuevo Proveedor SA"));
             Elegir(p.cboCliente[5], QStringLiteral("CUIT"));
             Reescribir(p.txtCliente[6], QStringLiteral("20123456786"));
             Elegir(p.cboCliente[2], QStringLiteral("IVA 5%"));
             return p.cboCliente[2];
         },
         [this] { static_cast<PanelHospedado&>(*panel).RealizarAccion(PanelHospedado::kGuardar); },
         QStringLiteral("DELETE FROM Tasas WHERE IdTasa = 4"), false, QStringLiteral("La alícuota de IVA Inscripto") + noExiste,
         QStringLiteral("Dato inexistente"), QStringLiteral("SELECT count(*) FROM Proveedores"), QStringLiteral("0")},
        {"código postal",
         [] {
             // The shared window, not the hosted panel. panel still holds the previous case's
             // panel, which this case does not use.
             auto& v = ui::Ventana<qolta::frmLocalidad>::Instancia();
             Activa(&v);
             v.tlbLocalidad_ButtonClick(qolta::frmLocalidad::kNuevo);
             // txtLocalidad[1] holds the code, [0] the city and [2] the province. B then stores
             // the same code, 9999, and its row must be the one left.
             Reescribir(v.txtLocalidad[1], QStringLiteral("9999"));
             Reescribir(v.txtLocalidad[0], QStringLiteral("Pueblo Nuevo"));
             Reescribir(v.txtLocalidad[2], QStringLiteral("Chaco"));
             return nullptr;
         },
         [] { ui::Ventana<qolta::frmLocalidad>::Instancia().tlbLocalidad_ButtonClick(qolta::frmLocalidad::kGuardar); },
         QStringLiteral("INSERT INTO [codigos postales] (cp, ciudad, provincia) VALUES (9999, 'Otro Pueblo', 'Salta')"), true,
         QStringLiteral("El código postal 9999 ya existe.\nBúsquelo para modificarlo, o ingrese otro código."),
         QStringLiteral("Código postal existente"), QStringLiteral("SELECT ciudad, provincia FROM [codigos postales] WHERE cp = 9999"),
         QStringLiteral("Otro Pueblo|Salta")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QComboBox* lista = c.escribir();
        if (c.maestra) {
            VentanaEmpresas::EnOtroEscritorio(c.otro);
        } else {
            EnOtroEscritorio(c.otro);
        }
        // Aceptar answers the single notice the refused save shows. prueba::UnAviso then compares
        // that box with the case's text and title.
        ui::Guion guion;
        guion.Aceptar();
        c.guardar();
        prueba::UnAviso(guion, c.texto, c.titulo);
        EXPECT_EQ(c.maestra ? FilasMaestras(c.consulta) : Filas(c.consulta), c.guardado);
        // After the refusal, the list must no longer offer the deleted rate, so the user cannot
        // pick it again.
        if (lista) EXPECT_EQ(lista->findText(QStringLiteral("IVA 5%")), -1);
        // Puts IVA 5% back at IdTasa 4 for the next company case. The postal-code case is last,
        // and it works on the master database, so there is nothing to restore for it.
        if (!c.maestra) EnOtroEscritorio(QStringLiteral("INSERT INTO Tasas (IdTasa, Descripcion, Alicuota) VALUES (4, 'IVA 5%', 5)"));
    }
}

// Desk B deletes the record desk A shows, after A read it: A's update or
// delete stores nothing and says the record is gone.
TEST_F(DosEscritorios, UnRegistroQueOtroBorroSeDiceInexistente) {
    // Supplier 1, the record that the "proveedor modificado" case changes and B deletes.
    Sembrar(kProveedorNorte.toUtf8().constData(), {"1,'Distribuidora Norte SRL','20123456786',1,4,1,2,3,'111','',80"});
    const struct {
        const char* nombre;
        std::function<void()> antes;  // desk A's read, and its user's steps up to the save or the delete
        int accion;
        QString otro;
        QString cuenta;               // counts the record, which must stay gone
    } casos[] = {
        {"proveedor modificado",
         [this] {
             // A has typed a change before B's delete, so the save has something to write.
             auto& p = Mostrar<qolta::PanelCliente>(1);
             p.RealizarAccion(PanelHospedado::kModificar);
             Reescribir(p.txtCliente[2], QStringLiteral("4444-5555"));
         },
         PanelHospedado::kGuardar, QStringLiteral("DELETE FROM Proveedores WHERE idproveedor = 1"),
         QStringLiteral("SELECT count(*) FROM Proveedores")},
        {"cuenta borrada", [this] { Mostrar<qolta::PanelImputaciones>(std::int16_t(0)); }, PanelHospedado::kEliminar,
         QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta = '4'"),
         QStringLiteral("SELECT count(*) FROM cuentasimputacion WHERE idcuenta = '4'")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.antes();
        EnOtroEscritorio(c.otro);
        ui::Guion guion;
        // The delete first asks its question, answered Yes. Aceptar then answers the notice that
        // follows.
        if (c.accion == PanelHospedado::kEliminar) guion.Responder(ui::vbYes);
        guion.Aceptar();
        static_cast<PanelHospedado&>(*panel).RealizarAccion(c.accion);
        // Ultimo is checked because a delete shows its question first, and the notice is the last
        // box.
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
        // The action must end as not done, so the panel does not go on as if it had stored or
        // deleted something.
        EXPECT_FALSE(static_cast<PanelHospedado&>(*panel).DatosCorrectos());
        EXPECT_EQ(Filas(c.cuenta), QStringLiteral("0"));
    }
}

// Desk A shows a record (from the grid too, also while modifying another
// one) and acts on it; desk B may write between two of A's steps. A's save
// or delete acts on the record A shows, as A read it: stored when B changed
// nothing it relies on, otherwise refused naming B's change, nothing
// stored, and the record shown as B left it.
TEST_F(DosEscritorios, SeGuardaOSeBorraSoloElRegistroTalComoSeLeyo) {
    // Run before every case, because cases store, delete or rename rows. Rates 1 to 6 get fixed
    // ids, so names like "IVA 27%" and "Exento" map to 3 and 6 each time. Voucher type 1 gets
    // 'Factura' back after the case that renames it.
    const auto reponer = [this] {
        for (const char* sql : {"DELETE FROM cuentasimputacion", "DELETE FROM Proveedores", "DELETE FROM Clientes", "DELETE FROM Tasas",
                                "UPDATE TiposDeComprobantes SET Descripcion = 'Factura' WHERE IdComprobante = 1"})
            Ejecutar(QString::fromUtf8(sql));
        Sembrar("Tasas (IdTasa, Descripcion, Alicuota)",
                {"1,'IVA 21%',21", "2,'IVA 10,5%',10.5", "3,'IVA 27%',27", "4,'IVA 5%',5", "5,'IVA 2,5%',2.5", "6,'Exento',0"});
        Sembrar("cuentasimputacion (idcuenta, NombreCuenta, Tipo, idtasa)",
                {"'1','Mercaderías','Compra',1", "'2','Servicios','Compra',1", "'4','Gastos exentos','Compra',6"});
        Sembrar(kProveedorNorte.toUtf8().constData(), {"1,'Distribuidora Norte SRL','20123456786',1,4,1,2,3,'111','',80",
                                                        "2,'Agro Sur SA','20123456786',2,4,1,2,3,'222','',80"});
        Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA,idDocumento)",
                {"5,'Cliente Cinco SA','20123456786',1,4,80"});
    };
    // Messages are built as the record's label, this text, one "- Field: antes …, ahora …" line
    // per change, and then nadaGuardado or nadaBorrado.
    const QString cambio = QStringLiteral(" cambió desde que se mostró aquí, quizás desde otra computadora:\n");
    const QString nadaGuardado = QStringLiteral(
        "No se guardó ningún cambio. Ahora se muestran sus datos tal como están guardados.\n"
        "Si sus cambios siguen siendo necesarios, vuelva a ingresarlos y presione Guardar.");
    const QString nadaBorrado = QStringLiteral("No se eliminó nada. Ahora se muestran sus datos tal como están guardados.");
    const struct {
        const char* nombre;
        std::function<void()> pasos;  // A's steps up to the action, B's statements among them
        int accion;
        QString texto;                // the box the action shows ("" none besides a delete's question)
        QString consulta;
        QString guardado;
        std::function<QString()> mostrado;  // what A's panel shows afterwards
        QString esperado;
    } casos[] = {
        {"cuenta: modificar la 4, doble clic en la 1, la tasa de la 4",
         [this] {
             auto& p = Mostrar<qolta::PanelImputaciones>(std::int16_t(0));
             Buscar(QStringLiteral("e"), qolta::frmBuscarDesc::QueContenga);
             Accion(PanelHospedado::kModificar);
             // The double click, made while account 4 is being modified, makes account 1 the
             // record shown. Exento is then saved on account 1 only, and account 4 keeps its
             // seeded rate 6.
             DobleClicEn(*p.grdImputacion, QStringLiteral("1"));
             EXPECT_EQ(p.txtImputacion[1]->text(), QStringLiteral("Mercaderías"));
             Elegir(p.cbo, QStringLiteral("Exento"));
         },
         PanelHospedado::kGuardar, QString(), QStringLiteral("SELECT idcuenta, idtasa FROM cuentasimputacion ORDER BY idcuenta"),
         QStringLiteral("1|6;2|1;4|6"),
         [this] { return Panel<qolta::PanelImputaciones>().txtImputacion[0]->text() + QLatin1Char('|') + Panel<qolta::PanelImputaciones>().cbo->currentText(); },
         QStringLiteral("1|Exento")},
        {"proveedor: modificar uno, doble clic en otro, la provincia del primero",
         [this] {
             auto& p = Mostrar<qolta::PanelCliente>(1);
             // The province of supplier 1, read before the double click moves to supplier 2. That
             // province is then stored on supplier 2, giving "1|1;2|1".
             const QString provincia = p.cboCliente[0]->currentText();
             Buscar(QStringLiteral("s"), qolta::frmBuscarDesc::QueContenga);
             Accion(PanelHospedado::kModificar);
             DobleClicEn(*p.grdCliente, QStringLiteral("2"));
             EXPECT_EQ(p.txtCliente[1]->text(), QStringLiteral("Agro Sur SA"));
             Elegir(p.cboCliente[0], provincia);
         },
         PanelHospedado::kGuardar, QString(), QStringLiteral("SELECT idproveedor, idprovincia FROM Proveedores ORDER BY idproveedor"),
         QStringLiteral("1|1;2|1"), [this] { return Panel<qolta::PanelCliente>().txtCliente[1]->text(); }, QStringLiteral("Agro Sur SA")},
        {"tasa: doble clic mientras se modifica en una fila que otro renombró, alícuota tecleada",
         [this] {
             auto& p = Mostrar<qolta::PanelTasas>();
             Buscar(QStringLiteral("IVA"), qolta::frmBuscarDesc::QueContenga);
             Accion(PanelHospedado::kModificar);
             // B renames rate 1 after the grid was filled, so the double click still shows the old
             // name from the grid's row. The save must compare against that old name and be
             // refused.
             EnOtroEscritorio(QStringLiteral("UPDATE Tasas SET Descripcion = 'IVA General' WHERE IdTasa = 1"));
             DobleClicEn(*p.grdTasas, QStringLiteral("1"));
             EXPECT_EQ(p.txtTasas[1]->text(), QStringLiteral("IVA 21%"));
             Reescribir(p.txtTasas[2], QStringLiteral("22"));
         },
         PanelHospedado::kGuardar,
         QStringLiteral("La tasa «IVA 21%»") + cambio + QStringLiteral("- Descripción: antes «IVA 21%», ahora «IVA General».\n") +
             nadaGuardado,
         QStringLiteral("SELECT Descripcion, Alicuota FROM Tasas WHERE IdTasa = 1"), QStringLiteral("IVA General|21"),
         [this] { return Panel<qolta::PanelTasas>().txtTasas[1]->text() + QLatin1Char('|') + Panel<qolta::PanelTasas>().txtTasas[2]->text(); },
         QStringLiteral("IVA General|21")},
        {"tipo de comprobante guardado sin cambios tras el cambio de nombre de otro",
         [this] {
             auto& p = Mostrar<qolta::PanelTipoComprobante>();
             Buscar(QStringLiteral("Factura"), qolta::frmBuscarDesc::Exacta);
             DobleClicEn(*p.grd, QStringLiteral("1"));
             // A changes nothing before the save, yet the save is still refused, because B renamed
             // the record after A read it.
             Accion(PanelHospedado::kModificar);
             EnOtroEscritorio(QStringLiteral("UPDATE TiposDeComprobantes SET Descripcion = 'Factura A/B/C' WHERE IdComprobante = 1"));
         },
         PanelHospedado::kGuardar,
         QStringLiteral("El tipo de comprobante 1 («Factura»)") + cambio +
             QStringLiteral("- Descripción: antes «Factura», ahora «Factura A/B/C».\n") + nadaGuardado,
         QStringLiteral("SELECT Descripcion FROM TiposDeComprobantes WHERE IdComprobante = 1"), QStringLiteral("Factura A/B/C"),
         [this] { return Panel<qolta::PanelTipoComprobante>().txt->text(); }, QStringLiteral("Factura A/B/C")},
        {"proveedor renombrado por otro antes de guardar otro campo",
         [this] {
             auto& p = Mostrar<qolta::PanelCliente>(1);
             Accion(PanelHospedado::kModificar);
             EnOtroEscritorio(QStringLiteral("UPDATE Proveedores SET razonsocial = 'Distribuidora Norte SA' WHERE idproveedor = 1"));
             // Only the phone is typed, but the save is refused over B's new name, and the phone
             // keeps its seeded '111'.
             Reescribir(p.txtCliente[2], QStringLiteral("4444-5555"));
         },
         PanelHospedado::kGuardar,
         QStringLiteral("El proveedor 1 («Distribuidora Norte SRL»)") + cambio +
             QStringLiteral("- Razón social: antes «Distribuidora Norte SRL», ahora «Distribuidora Norte SA».\n") + nadaGuardado,
         QStringLiteral("SELECT razonsocial, Telefono FROM Proveedores WHERE idproveedor = 1"), QStringLiteral("Distribuidora Norte SA|111"),
         [this] { return Panel<qolta::PanelCliente>().txtCliente[1]->text() + QLatin1Char('|') + Panel<qolta::PanelCliente>().txtCliente[2]->text(); },
         QStringLiteral("Distribuidora Norte SA|111")},
        {"cuenta cuya tasa otro cambió mientras aquí se elegía otra",
         [this] {
             auto& p = Mostrar<qolta::PanelImputaciones>(std::int16_t(0));
             Accion(PanelHospedado::kModificar);
             EnOtroEscritorio(QStringLiteral("UPDATE cuentasimputacion SET idtasa = 2 WHERE idcuenta = '4'"));
             // A's save writes the rate, and B changed the rate, so the save is refused. The list
             // then shows B's rate.
             Elegir(p.cbo, QStringLiteral("IVA 27%"));
         },
         PanelHospedado::kGuardar,
         QStringLiteral("La cuenta 4 («Gastos exentos»)") + cambio + QStringLiteral("- Tasa de IVA: antes «Exento», ahora «IVA 10,5%».\n") +
             nadaGuardado,
         QStringLiteral("SELECT NombreCuenta, idtasa FROM cuentasimputacion WHERE idcuenta = '4'"), QStringLiteral("Gastos exentos|2"),
         [this] { return Panel<qolta::PanelImputaciones>().cbo->currentText(); }, QStringLiteral("IVA 10,5%")},
        {"cuenta con su nombre tecleado otra vez mientras otro cambia su tasa",
         [this] {
             auto& p = Mostrar<qolta::PanelImputaciones>(std::int16_t(0));
             Accion(PanelHospedado::kModificar);
             EnOtroEscritorio(QStringLiteral("UPDATE cuentasimputacion SET idtasa = 2 WHERE idcuenta = '4'"));
             // The name is retyped as it was, so A's save writes no field that B changed. It is
             // stored with no box, and B's rate 2 stays.
             Reescribir(p.txtImputacion[1], QStringLiteral("Gastos exentos"));
         },
         PanelHospedado::kGuardar, QString(), QStringLiteral("SELECT NombreCuenta, idtasa FROM cuentasimputacion WHERE idcuenta = '4'"),
         QStringLiteral("Gastos exentos|2"), [this] { return Panel<qolta::PanelImputaciones>().cbo->currentText(); }, QStringLiteral("IVA 10,5%")},
        {"cuenta: doble clic mientras se modifica, cancelar, modificar la que se muestra",
         [this] {
             auto& p = Mostrar<qolta::PanelImputaciones>(std::int16_t(0));
             Buscar(QStringLiteral("e"), qolta::frmBuscarDesc::QueContenga);
             Accion(PanelHospedado::kModificar);
             DobleClicEn(*p.grdImputacion, QStringLiteral("1"));
             // Cancel returns to account 4, the record shown before the double click, so the later
             // rate choice applies to 4 alone: "1|1;2|1;4|3".
             Accion(PanelHospedado::kCancelar);
             EXPECT_EQ(p.txtImputacion[0]->text(), QStringLiteral("4"));
             Accion(PanelHospedado::kModificar);
             Elegir(p.cbo, QStringLiteral("IVA 27%"));
         },
         PanelHospedado::kGuardar, QString(), QStringLiteral("SELECT idcuenta, idtasa FROM cuentasimputacion ORDER BY idcuenta"),
         QStringLiteral("1|1;2|1;4|3"), [this] { return Panel<qolta::PanelImputaciones>().cbo->currentText(); }, QStringLiteral("IVA 27%")},
        {"cuenta renombrada por otro antes de borrarla",
         [this] {
             Mostrar<qolta::PanelImputaciones>(std::int16_t(0));
             EnOtroEscritorio(QStringLiteral("UPDATE cuentasimputacion SET NombreCuenta = 'Gastos varios' WHERE idcuenta = '4'"));
         },
         PanelHospedado::kEliminar,
         QStringLiteral("La cuenta 4 («Gastos exentos»)") + cambio +
             QStringLiteral("- Descripción: antes «Gastos exentos», ahora «Gastos varios».\n") + nadaBorrado,
         QStringLiteral("SELECT NombreCuenta FROM cuentasimputacion WHERE idcuenta = '4'"), QStringLiteral("Gastos varios"),
         [this] { return Panel<qolta::PanelImputaciones>().txtImputacion[1]->text(); }, QStringLiteral("Gastos varios")},
        {"tasa de una fila que otro renombró, borrada",
         [this] {
             auto& p = Mostrar<qolta::PanelTasas>();
             Buscar(QStringLiteral("IVA"), qolta::frmBuscarDesc::QueContenga);
             // B renames rate 4 after the grid was filled. The double click shows the grid's old
             // name, and the delete is refused.
             EnOtroEscritorio(QStringLiteral("UPDATE Tasas SET Descripcion = 'IVA 5% reducido' WHERE IdTasa = 4"));
             DobleClicEn(*p.grdTasas, QStringLiteral("4"));
         },
         PanelHospedado::kEliminar,
         QStringLiteral("La tasa «IVA 5%»") + cambio + QStringLiteral("- Descripción: antes «IVA 5%», ahora «IVA 5% reducido».\n") +
             nadaBorrado,
         QStringLiteral("SELECT Descripcion FROM Tasas WHERE IdTasa = 4"), QStringLiteral("IVA 5% reducido"),
         [this] { return Panel<qolta::PanelTasas>().txtTasas[1]->text(); }, QStringLiteral("IVA 5% reducido")},
        {"cliente renombrado por otro antes de borrarlo",
         [this] {
             Mostrar<qolta::PanelCliente>(0);
             EnOtroEscritorio(QStringLiteral("UPDATE Clientes SET razonsocial = 'Cliente Cinco SRL' WHERE idcliente = 5"));
         },
         PanelHospedado::kEliminar,
         QStringLiteral("El cliente 5 («Cliente Cinco SA»)") + cambio +
             QStringLiteral("- Razón social: antes «Cliente Cinco SA», ahora «Cliente Cinco SRL».\n") + nadaBorrado,
         QStringLiteral("SELECT razonsocial FROM Clientes"), QStringLiteral("Cliente Cinco SRL"),
         [this] { return Panel<qolta::PanelCliente>().txtCliente[1]->text(); }, QStringLiteral("Cliente Cinco SRL")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from the same rows, whatever the previous case stored.
        reponer();
        c.pasos();
        ui::Guion guion;
        // A delete's question is answered Yes. A notice is answered only when a case expects one.
        if (c.accion == PanelHospedado::kEliminar) guion.Responder(ui::vbYes);
        if (!c.texto.isEmpty()) guion.Aceptar();
        Accion(c.accion);
        // A delete shows its question, and a refusal adds one notice. For example, a refused
        // delete shows 2 boxes and a stored save 0.
        const std::size_t cajas = (c.accion == PanelHospedado::kEliminar ? 1u : 0u) + (c.texto.isEmpty() ? 0u : 1u);
        // ASSERT, so Ultimo is only read when the expected boxes were shown.
        ASSERT_EQ(guion.Mostrados().size(), cajas);
        if (!c.texto.isEmpty()) {
            EXPECT_EQ(guion.Ultimo().texto, c.texto);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Datos modificados"));
        }
        // For saves only: DatosCorrectos is true exactly when no refusal was shown.
        if (c.accion == PanelHospedado::kGuardar) EXPECT_EQ(Panel<PanelHospedado>().DatosCorrectos(), c.texto.isEmpty());
        EXPECT_EQ(Filas(c.consulta), c.guardado);
        EXPECT_EQ(c.mostrado(), c.esperado);
    }
}

}  // namespace
