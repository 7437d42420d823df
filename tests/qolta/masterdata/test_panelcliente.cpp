// The customer and supplier panel on a company made current in the main
// window, driven through its boxes and the actions its hosts forward: every
// refusal of the save, the rows stored and changed as read back by column
// name, the delete of a counterpart that vouchers name, the searches by name
// and by CUIT, the listings, the counterpart's vouchers handed to the VAT
// book window, and the quick-add window opened with F3 from the entry panel.
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "books/frmlibroiva.h"
#include "grid/grilla.h"
#include "masterdata/frmnuevocliente.h"
#include "masterdata/frmprovimputacion.h"
#include "masterdata/panelcliente.h"
#include "qolta/vouchers/panel_prueba.h"
#include "report/reportengine.h"
#include "shell/consultasql.h"
#include "shell/frmbuscardesc.h"
#include "shell/frmseleccionfecha.h"
#include "shell/variables.h"
#include "support/teclado.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmivaventas.h"
#include "vouchers/panelivacompras.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

using qolta::PanelCliente;
using qolta::PanelHospedado;

using prueba::Pedir;

namespace {

enum { kClientes = 0, kProveedores = 1 };

// Finds the exact, case-sensitive item text and selects it. A text the list lacks fails the test
// with that text in the message. Since ASSERT_GE only returns from this helper, the caller carries
// on with the combo unchanged.
void ElegirEn(QComboBox* combo, const QString& texto) {
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    combo->setCurrentIndex(i);
}

// The rows of a table of the company database.
long Cuantos(const QString& tabla) {
    // Counts rows on the current company's connection. The checks compare this before and after a
    // save or a delete to prove that a refused action stored nothing and that a delete removed
    // exactly one row.
    return qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM ") + tabla, qolta::adocntEmpresaActual()).CLng();
}

// The windows the panel opens, closed after each test.
void DescargarVentanas() {
    // Each window the panel or the book windows can open is unloaded here. TearDown calls this so
    // that a window left loaded by one test does not answer, or hold state, in the next.
    ui::Ventana<qolta::frmBuscarDesc>::Descargar();
    ui::Ventana<qolta::frmSeleccionFecha>::Descargar();
    ui::Ventana<qolta::frmLibroIva>::Descargar();
    ui::Ventana<qolta::frmProvImputacion>::Descargar();
    ui::Ventana<qolta::frmNuevoCliente>::Descargar();
    ui::Ventana<qolta::frmIvaCompras>::Descargar();
    ui::Ventana<qolta::frmIVAVentas>::Descargar();
}

// Fixture for a panel built on a company chosen in the main window. `panel` is rebuilt by Crear as
// often as a test needs, and the helpers read its boxes by index: txtCliente 0 code, 1 name, 6
// document number; cboCliente 0 province, 1 VAT position, 2 to 4 the supplier rates, 5 document
// type.
class PanelClientePrueba : public prueba::EmpresaEnVentana {
protected:
    // The base set-up runs first so that `carpeta` exists before the two report templates are
    // copied into the company's prog/reportes folder, which the listings test prints from. The
    // company is chosen last, once those files are in place.
    void SetUp() override {
        VentanaEmpresas::SetUp();
        for (const char* plantilla : {"clientes.rep", "proveedores.rep"})
            QFile::copy(QStringLiteral(QOLTA_REPORTES_DIR "/") + QLatin1String(plantilla),
                        carpeta.Ruta(QStringLiteral("prog/reportes/") + QLatin1String(plantilla)));
        ElegirEmpresa();
    }
    // The panel is destroyed first, then its windows are unloaded, and only then is the company
    // torn down.
    void TearDown() override {
        panel.reset();
        DescargarVentanas();
        VentanaEmpresas::TearDown();
    }

    // Assigning through make_unique destroys any earlier panel before the caller sees the new one,
    // so a test that calls Crear twice works on a fresh panel in the new mode.
    PanelCliente& Crear(int modo) {
        panel = std::make_unique<PanelCliente>(modo);
        return *panel;
    }
    // A counterpart that passes every check: Córdoba, registered, a valid CUIT.
    void LlenarValido(const QString& nombre) {
        panel->txtCliente[1]->setText(nombre);
        ElegirEn(panel->cboCliente[0], QStringLiteral("Córdoba"));
        ElegirEn(panel->cboCliente[1], QStringLiteral("Responsable Inscripto"));
        ElegirEn(panel->cboCliente[5], QStringLiteral("CUIT"));
        panel->txtCliente[6]->setText(prueba::CuitValido(QStringLiteral("2012345678")));
    }
    // The stored row of that code, every column by name as "column=value";
    // "" when there is none.
    QString Fila(int modo, int codigo) {
        // The mode picks both the table and its key column. The first .arg fills %1 and %2, and
        // `.arg(codigo)` fills the lowest marker left, %3; supplier 1 thus gives "SELECT * FROM
        // Proveedores WHERE idproveedor = 1".
        const bool proveedores = modo == kProveedores;
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                    .arg(proveedores ? QStringLiteral("Proveedores") : QStringLiteral("Clientes"),
                         proveedores ? QStringLiteral("idproveedor") : QStringLiteral("idcliente"))
                    .arg(codigo),
                qolta::adocntEmpresaActual(), ado::adOpenStatic);
        // No row gives an empty string. Callers test it with startsWith or contains, so a missing
        // row fails those checks and does not crash.
        if (rs.Eof()) return {};
        // Seven columns are common to both tables. Suppliers add three rates and the agent number,
        // and idDocumento comes last for both, so a customer row has eight pairs and a supplier
        // row twelve.
        QStringList columnas{QStringLiteral("razonsocial"), QStringLiteral("CUIT"),     QStringLiteral("idprovincia"),
                             QStringLiteral("PosicionIVA"), QStringLiteral("IngresosBrutos"), QStringLiteral("Email"),
                             QStringLiteral("Telefono")};
        if (proveedores)
            columnas << QStringLiteral("TasaIVAInscr") << QStringLiteral("TasaIVANoInscr") << QStringLiteral("TasaIVARetenc")
                     << QStringLiteral("nroagenteret");
        columnas << QStringLiteral("idDocumento");
        QStringList valores;
        for (const QString& c : columnas) {
            // A NULL is written as "NULL", so it stays apart from an empty text. That is how the
            // update check tells "nroagenteret=" (an empty string was stored) from a column never
            // written.
            const com::Variant v = rs(c).Value();
            valores << c + QLatin1Char('=') + (v.IsNull() ? QStringLiteral("NULL") : v.ToText());
        }
        return valores.join(QLatin1Char('|'));
    }
    // The grid's rows as "code|name".
    QStringList Filas() { return prueba::FilasDeBusqueda(*panel->grdCliente); }
    // A search through the prompt (action 5).
    void Buscar(ui::Guion& guion, const QString& texto, int tipo) {
        guion.Modal(Pedir(texto, tipo));
        panel->RealizarAccion(PanelHospedado::kBuscar);
    }

    std::unique_ptr<PanelCliente> panel;
};

// ---- creation, codes and mode ---------------------------------------------------------

TEST_F(PanelClientePrueba, ProponeElCodigoSiguienteEnOrdenNumericoSegunElModo) {
    Crear(kClientes);
    // Before "new" the data frames and the first button are disabled, and a customer panel loads
    // no rates into cboCliente[2].
    EXPECT_FALSE(panel->fraCliente[0]->isEnabled());
    EXPECT_FALSE(panel->fraCliente[1]->isEnabled());
    EXPECT_FALSE(panel->fraCliente[2]->isEnabled());
    EXPECT_FALSE(panel->btnCliente[0]->isEnabled());
    EXPECT_EQ(panel->cboCliente[2]->count(), 0);
    // On empty tables the first proposal is 1.
    panel->RealizarAccion(PanelHospedado::kNuevo);
    EXPECT_EQ(panel->txtCliente[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(panel->fraCliente[0]->isEnabled());

    // Customers 1, 2 and 10 give 11, which is the largest code taken as a number plus one. Taken
    // as text, "2" would sort last and give 3.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)",
            {"1,'Uno','1',1,4", "2,'Dos','1',1,4", "10,'Diez','1',1,4"});
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,TasaIVAInscr)", {"3,'Tres','1',6,4,2"});
    panel->RealizarAccion(PanelHospedado::kNuevo);
    EXPECT_EQ(panel->txtCliente[0]->text(), QStringLiteral("11"));
    // Switching the mode proposes again from the other table: supplier 3 gives 4. It also enables
    // the rate frame, which a customer panel keeps disabled.
    panel->SetCliente_Proveedor(kProveedores);
    EXPECT_EQ(panel->txtCliente[0]->text(), QStringLiteral("4"));
    EXPECT_TRUE(panel->fraCliente[2]->isEnabled());

    // A supplier panel shows the lowest code with its rates, none where it has none.
    Crear(kProveedores);
    EXPECT_EQ(panel->txtCliente[1]->text(), QStringLiteral("Tres"));
    EXPECT_EQ(panel->cboCliente[0]->currentText(), QStringLiteral("Córdoba"));
    EXPECT_EQ(panel->cboCliente[2]->currentText(), QStringLiteral("IVA 10,5%"));
    EXPECT_EQ(panel->cboCliente[3]->currentIndex(), -1);
    EXPECT_EQ(panel->cboCliente[5]->currentIndex(), -1);
    EXPECT_TRUE(panel->btnCliente[0]->isEnabled());
}

// ---- the checks ------------------------------------------------------------------------

TEST_F(PanelClientePrueba, CadaRechazoDelGuardadoConSuMensaje) {
    // The same name sits in both tables so that each mode's duplicate-name case has a row to
    // collide with. The comparison ignores case: "distribuidora NORTE sa" is refused for
    // customers.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)", {"1,'Distribuidora Norte SA','30222222226',2,4"});
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)", {"1,'Distribuidora Norte SA','30222222226',2,4"});
    // Eleven digits with a check digit that does not match. Both check-digit cases use it, under
    // CUIT for customers and under CUIL for suppliers.
    const QString cuitMalo = QStringLiteral("20123456780");
    const struct {
        int modo;
        const char* que;
        std::function<void(PanelCliente&)> cambio;
        QString texto;
        const char* titulo;
    } casos[] = {
        {kClientes, "code", [](PanelCliente& p) { p.txtCliente[0]->setText(QString()); },
         QStringLiteral("El código debe ser un número entero mayor a 0.\nPor favor controle el código ingresado."), "Código incorrecto"},
        {kClientes, "name", [](PanelCliente& p) { p.txtCliente[1]->setText(QStringLiteral("   ")); },
         QStringLiteral("La Razón Social no puede estar en blanco ya que es un campo requerido.\nPor favor ingrese la razon social."),
         "Razon social incorrecta"},
        {kClientes, "province", [](PanelCliente& p) { p.cboCliente[0]->setCurrentIndex(-1); },
         QStringLiteral("La provincia no puede estar en blanco ya que es un campo requerido.\nPor favor seleccione la provincia."),
         "Provincia incorrecta"},
        {kClientes, "position", [](PanelCliente& p) { p.cboCliente[1]->setCurrentIndex(-1); },
         QStringLiteral("La posición ante la AFIP no puede estar en blanco \nya que es un campo requerido. Por favor seleccione una posición."),
         "Posición IVA incorrecta"},
        {kClientes, "same name", [](PanelCliente& p) { p.txtCliente[1]->setText(QStringLiteral("distribuidora NORTE sa")); },
         QStringLiteral("Ya existe cargado un cliente con el nombre ingresado.\nNo se puede tener 2 clientes con el mismo nombre."),
         "Nombre duplicado"},
        {kProveedores, "same name", [](PanelCliente& p) { p.txtCliente[1]->setText(QStringLiteral("Distribuidora Norte SA")); },
         QStringLiteral("Ya existe cargado un proveedor con el nombre ingresado.\nNo se puede tener 2 proveedores con el mismo nombre."),
         "Nombre duplicado"},
        {kClientes, "document", [](PanelCliente& p) { p.cboCliente[5]->setCurrentIndex(-1); },
         QStringLiteral("El número de identificación del documento del cliente \nes un campo requerido. Por favor seleccione de la lista."),
         "Dato requerido"},
        // A typed text that is no document type is no choice either.
        {kClientes, "typed document", [](PanelCliente& p) { p.cboCliente[5]->setEditText(QStringLiteral("Libreta")); },
         QStringLiteral("El número de identificación del documento del cliente \nes un campo requerido. Por favor seleccione de la lista."),
         "Dato requerido"},
        {kClientes, "CUIT", [](PanelCliente& p) { p.txtCliente[6]->setText(QString()); },
         QStringLiteral("El CUIT es un dato requerido, por favor ingrese un número de CUIT válido o DNI, en caso de ser un "
                        "consumidor final debera completar con ceros."),
         "Dato requerido"},
        {kClientes, "check digit", [cuitMalo](PanelCliente& p) { p.txtCliente[6]->setText(cuitMalo); },
         QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."), "CUIT incorrecto"},
        {kProveedores, "CUIL check digit",
         [cuitMalo](PanelCliente& p) {
             // Under CUIL the number gets the same check and the same "CUIT incorrecto" notice as
             // under CUIT.
             ElegirEn(p.cboCliente[5], QStringLiteral("CUIL"));
             p.txtCliente[6]->setText(cuitMalo);
         },
         QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."), "CUIT incorrecto"},
    };
    // For each case: a fresh panel in that mode, a valid fill, then one change, so exactly one
    // check fails. The single queued Aceptar answers that notice. The frame stays enabled for
    // another try, and each table still holds only its seeded row.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Crear(c.modo);
        const QString tabla = c.modo == kProveedores ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
        panel->RealizarAccion(PanelHospedado::kNuevo);
        LlenarValido(QStringLiteral("Nueva SA"));
        c.cambio(*panel);
        ui::Guion guion;
        guion.Aceptar();
        panel->RealizarAccion(PanelHospedado::kGuardar);
        prueba::UnAviso(guion, c.texto, QString::fromUtf8(c.titulo));
        EXPECT_FALSE(panel->DatosCorrectos());
        EXPECT_TRUE(panel->fraCliente[0]->isEnabled());
        EXPECT_EQ(Cuantos(tabla), 1);
    }
}

// On a full disk the save says so, naming the company's file; nothing is
// stored and what was typed stays for another try. Run by
// DiscoLleno.LasVentanasLoDicenYNoPierdenNada.
TEST_F(PanelClientePrueba, DISABLED_EnUnDiscoLlenoNoSeGuardaNadaYLoTecleadoQueda) {
    // Disabled here; it needs a mounted full disk and skips when none can be mounted.
    if (!EmpresaEnDiscoLleno()) GTEST_SKIP() << "nothing can be mounted here";
    Crear(kClientes);
    panel->RealizarAccion(PanelHospedado::kNuevo);
    LlenarValido(QStringLiteral("Nueva SA"));
    ui::Guion guion;
    guion.Aceptar();
    panel->RealizarAccion(PanelHospedado::kGuardar);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Disco lleno"));
    // The notice names the company's database file: a valid CUIT plus ".mdb", as given by Base.
    EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("No se pudo escribir '%1': no queda espacio en el disco.")
                                                  .arg(Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")))))
        << guion.Ultimo().texto.toStdString();
    // After the write fails the save reports failure and no row exists, yet the typed name and the
    // open frame remain, so the user can retry.
    EXPECT_FALSE(panel->DatosCorrectos());
    EXPECT_EQ(Cuantos(QStringLiteral("Clientes")), 0);
    EXPECT_EQ(panel->txtCliente[1]->text(), QStringLiteral("Nueva SA"));
    EXPECT_TRUE(panel->fraCliente[0]->isEnabled());
}

// A name is compared as written: "%" and "_" are no wildcards, and an
// apostrophe is part of it.
TEST_F(PanelClientePrueba, UnNombreSoloChocaConSuIgual) {
    // Seeded names hold an accent, digits and a doubled apostrophe, which stores D'Amico. Each new
    // name differs from one of them only by "_", "%" or extra words, so a wildcard or quoting slip
    // would wrongly report a duplicate.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)",
            {"1,'Ferretería Sur','1',1,4", "2,'Casa 100 y pico','1',1,4", "3,'D''Amico','1',1,4"});
    Crear(kClientes);
    // Each pass runs "new" again, so the three names go in under three new codes with no notice.
    for (const char* nombre : {"Ferretería_Sur", "Casa 100%", "D'Amico Hnos"}) {
        SCOPED_TRACE(nombre);
        panel->RealizarAccion(PanelHospedado::kNuevo);
        LlenarValido(QString::fromUtf8(nombre));
        ui::Guion guion;
        panel->RealizarAccion(PanelHospedado::kGuardar);
        EXPECT_TRUE(panel->DatosCorrectos());
        EXPECT_EQ(guion.Mostrados().size(), 0u);
    }
    // Three seeded rows plus three saved make six.
    EXPECT_EQ(Cuantos(QStringLiteral("Clientes")), 6);

    // The record being modified keeps its own name.
    panel->txtCliente[0]->setText(QStringLiteral("3"));
    panel->RealizarAccion(PanelHospedado::kModificar);
    LlenarValido(QStringLiteral("d'amico"));
    ui::Guion guion;
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_TRUE(panel->DatosCorrectos());
    EXPECT_TRUE(Fila(kClientes, 3).startsWith(QStringLiteral("razonsocial=d'amico|")));
}

TEST_F(PanelClientePrueba, UnCodigoTomadoEntretantoSeReemplazaYSeGuarda) {
    // With codes 1 and 2, "new" proposes 3.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)", {"1,'Uno','1',1,4", "2,'Dos','1',1,4"});
    Crear(kClientes);
    panel->RealizarAccion(PanelHospedado::kNuevo);
    ASSERT_EQ(panel->txtCliente[0]->text(), QStringLiteral("3"));
    LlenarValido(QStringLiteral("Nueva SA"));
    // Another window stores code 3 meanwhile.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)", {"3,'Tres','1',1,4"});
    ui::Guion guion;
    guion.Aceptar();
    panel->RealizarAccion(PanelHospedado::kGuardar);
    // The save shows one "Código duplicado" notice. It still stores the row under the next free
    // code, 4, shows 4 in the box, and leaves row 3 as it was.
    prueba::UnAviso(guion,
                    QStringLiteral("El código asignado al cliente ya se encuentra asignado a otro cliente.\n"
                                   "Por favor controle el código ingresado."),
                    QStringLiteral("Código duplicado"));
    EXPECT_TRUE(panel->DatosCorrectos());
    EXPECT_EQ(panel->txtCliente[0]->text(), QStringLiteral("4"));
    EXPECT_TRUE(Fila(kClientes, 4).startsWith(QStringLiteral("razonsocial=Nueva SA|")));
    EXPECT_TRUE(Fila(kClientes, 3).startsWith(QStringLiteral("razonsocial=Tres|")));
}

// ---- insert and update ---------------------------------------------------------------

TEST_F(PanelClientePrueba, ElAltaQuedaEnElOrdenDeLasColumnasYLaModificacionTambien) {
    const QString cuit = prueba::CuitValido(QStringLiteral("3071112223"));
    // Suppliers: the three rates and the agent number; a name that needs quoting.
    Crear(kProveedores);
    panel->RealizarAccion(PanelHospedado::kNuevo);
    ASSERT_EQ(panel->txtCliente[0]->text(), QStringLiteral("1"));
    // Apostrophe, ampersand, hash and semicolon must come back exactly as typed.
    panel->txtCliente[1]->setText(QStringLiteral("O'Higgins & Cía #1; S.A."));
    panel->txtCliente[2]->setText(QStringLiteral("0351-4223344"));
    panel->txtCliente[3]->setText(QStringLiteral("compras@ohiggins.com.ar"));
    panel->txtCliente[4]->setText(QStringLiteral("904-123456-7"));
    panel->txtCliente[5]->setText(QStringLiteral("AG-77"));
    panel->txtCliente[6]->setText(cuit);
    // Following the expected row: Santa Fe is stored as idprovincia 21 and Monotributista as
    // PosicionIVA 6. Rates 10,5%, 27% and 5% are stored as 2, 3 and 4, and CUIT as idDocumento 80.
    ElegirEn(panel->cboCliente[0], QStringLiteral("Santa Fe"));
    ElegirEn(panel->cboCliente[1], QStringLiteral("Monotributista"));
    ElegirEn(panel->cboCliente[2], QStringLiteral("IVA 10,5%"));
    ElegirEn(panel->cboCliente[3], QStringLiteral("IVA 27%"));
    ElegirEn(panel->cboCliente[4], QStringLiteral("IVA 5%"));
    ElegirEn(panel->cboCliente[5], QStringLiteral("CUIT"));
    ui::Guion guion;
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_TRUE(panel->DatosCorrectos());
    // A saved insert closes the editing frame.
    EXPECT_FALSE(panel->fraCliente[0]->isEnabled());
    EXPECT_EQ(Fila(kProveedores, 1), QStringLiteral("razonsocial=O'Higgins & Cía #1; S.A.|CUIT=%1|idprovincia=21|PosicionIVA=6|"
                                                     "IngresosBrutos=904-123456-7|Email=compras@ohiggins.com.ar|Telefono=0351-4223344|"
                                                     "TasaIVAInscr=2|TasaIVANoInscr=3|TasaIVARetenc=4|nroagenteret=AG-77|idDocumento=80")
                                          .arg(cuit));
    // An insert does not refill the grid.
    EXPECT_EQ(panel->grdCliente->DataRowCount(), 0);  // no search after an insert

    // The update names its columns; the code stays, the silent search shows the new name.
    Buscar(guion, QStringLiteral("higgins"), qolta::frmBuscarDesc::QueContenga);
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("1|O'Higgins & Cía #1; S.A.")});
    panel->RealizarAccion(PanelHospedado::kModificar);
    // While modifying, the code box is disabled inside its frame. isEnabledTo looks only up to the
    // frame, so it holds even when the frame itself is enabled.
    EXPECT_FALSE(panel->txtCliente[0]->isEnabledTo(panel->fraCliente[0]));
    panel->txtCliente[1]->setText(QStringLiteral("O'Higgins e Hijos"));
    // Clearing the No Inscripto rate stores 0, not NULL. Clearing the agent number stores an empty
    // text, shown as "nroagenteret=".
    panel->cboCliente[3]->setCurrentIndex(-1);
    panel->txtCliente[5]->clear();
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_TRUE(panel->DatosCorrectos());
    // After the save the code box is enabled again within the frame and the frame is closed.
    EXPECT_TRUE(panel->txtCliente[0]->isEnabledTo(panel->fraCliente[0]));
    EXPECT_FALSE(panel->fraCliente[0]->isEnabled());
    EXPECT_EQ(Fila(kProveedores, 1), QStringLiteral("razonsocial=O'Higgins e Hijos|CUIT=%1|idprovincia=21|PosicionIVA=6|"
                                                     "IngresosBrutos=904-123456-7|Email=compras@ohiggins.com.ar|Telefono=0351-4223344|"
                                                     "TasaIVAInscr=2|TasaIVANoInscr=0|TasaIVARetenc=4|nroagenteret=|idDocumento=80")
                                          .arg(cuit));
    // The update refreshed the grid without a prompt; still only the one search prompt has been
    // shown.
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("1|O'Higgins e Hijos")});
    EXPECT_EQ(Cuantos(QStringLiteral("Proveedores")), 1);

    // Customers: nine columns; the agent number typed is not kept; a DNI of zeros passes.
    Crear(kClientes);
    panel->RealizarAccion(PanelHospedado::kNuevo);
    LlenarValido(QStringLiteral("Consumidor Final"));
    ElegirEn(panel->cboCliente[5], QStringLiteral("DNI"));
    panel->txtCliente[6]->setText(QStringLiteral("00000000"));
    panel->txtCliente[5]->setText(QStringLiteral("AG-1"));
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_TRUE(panel->DatosCorrectos());
    EXPECT_EQ(Fila(kClientes, 1), QStringLiteral("razonsocial=Consumidor Final|CUIT=00000000|idprovincia=6|PosicionIVA=4|"
                                                  "IngresosBrutos=|Email=|Telefono=|idDocumento=96"));
    // The one thing shown in the whole test is the search prompt, so none of the three saves
    // raised a notice.
    EXPECT_EQ(guion.Mostrados().size(), 1u);  // the prompt only
}

// ---- delete ---------------------------------------------------------------------------

TEST_F(PanelClientePrueba, NoSeBorraQuienTieneComprobantesYTrasBorrarSeMuestraElDeCodigoUno) {
    const struct {
        int modo;
        const char* facturas;
        const char* titulo;
        QString texto;
    } casos[] = {
        {kClientes, "FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo)", "Cliente con comprobantes",
         QStringLiteral("No se eliminará ya que el cliente tiene comprobantes asociados.")},
        {kProveedores, "FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo)",
         "Proveedor con comprobantes", QStringLiteral("No se eliminará ya que el proveedor tiene comprobantes asociados.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const QString tabla = c.modo == kProveedores ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
        // Rows 5 and 6 go in directly; only 5 is named by a voucher below.
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (5,'Uno SA','1',1,4)")
                     .arg(tabla, c.modo == kProveedores ? QStringLiteral("idproveedor") : QStringLiteral("idcliente")));
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (6,'Dos SA','1',1,4)")
                     .arg(tabla, c.modo == kProveedores ? QStringLiteral("idproveedor") : QStringLiteral("idcliente")));
        // A voucher of a period long closed still names it.
        Sembrar(c.facturas, {"1,1,#2019/05/02#,'A000100000001',5,'05-2019'"});
        // The panel opens on the lowest code, 5, the one with a voucher.
        Crear(c.modo);
        ASSERT_EQ(panel->txtCliente[0]->text(), QStringLiteral("5"));
        ui::Guion guion;
        // Yes answers the confirmation and Aceptar the refusal that follows, so exactly two are
        // shown and both rows remain.
        guion.Responder(ui::vbYes).Aceptar();
        panel->RealizarAccion(PanelHospedado::kEliminar);
        ASSERT_EQ(guion.Mostrados().size(), 2u);  // the question, then the refusal
        EXPECT_EQ(guion.Ultimo().texto, c.texto);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(Cuantos(tabla), 2);

        // Code 6 has no voucher. Answering No to the question deletes nothing.
        panel->txtCliente[0]->setText(QStringLiteral("6"));
        panel->txtCliente[1]->setText(QStringLiteral("Dos SA"));
        guion.Responder(ui::vbNo);
        panel->RealizarAccion(PanelHospedado::kEliminar);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"));
        EXPECT_EQ(Cuantos(tabla), 2);
        // Yes removes row 6. With no code 1 in the table, the boxes keep showing the deleted
        // record.
        guion.Responder(ui::vbYes);
        panel->RealizarAccion(PanelHospedado::kEliminar);
        EXPECT_EQ(Cuantos(tabla), 1);
        // No code 1: the boxes keep the deleted record's data.
        EXPECT_EQ(panel->txtCliente[0]->text(), QStringLiteral("6"));
        EXPECT_EQ(panel->txtCliente[1]->text(), QStringLiteral("Dos SA"));

        // With a code 1, that record is shown.
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (1,'Primero SA','1',1,4)")
                     .arg(tabla, c.modo == kProveedores ? QStringLiteral("idproveedor") : QStringLiteral("idcliente")));
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (7,'Tres SA','1',1,4)")
                     .arg(tabla, c.modo == kProveedores ? QStringLiteral("idproveedor") : QStringLiteral("idcliente")));
        panel->txtCliente[0]->setText(QStringLiteral("7"));
        guion.Responder(ui::vbYes);
        panel->RealizarAccion(PanelHospedado::kEliminar);
        EXPECT_EQ(panel->txtCliente[0]->text(), QStringLiteral("1"));
        EXPECT_EQ(panel->txtCliente[1]->text(), QStringLiteral("Primero SA"));
        EXPECT_EQ(guion.Pendientes(), 0);
    }
}

// A stored document type: none, no selection; one the list does not hold
// leaves the combo as it was; a listed one is selected.
TEST_F(PanelClientePrueba, ElTipoDeDocumentoGuardadoQueNoEstaEnLaListaNoCambiaElCombo) {
    // Stored idDocumento values: 80 (CUIT), NULL, 777 (not in the list) and 96 (DNI). Setting the
    // combo to a known state first shows what loading each row does to it.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA,idDocumento)",
            {"1,'Uno','1',1,4,80", "2,'Dos','1',1,4,NULL", "3,'Tres','1',1,4,777", "4,'Cuatro','1',1,4,96"});
    Crear(kClientes);
    const struct {
        const char* nombre;
        const char* antes;  // "" no selection
        const char* despues;
    } casos[] = {{"Uno", "DNI", "CUIT"}, {"Dos", "CUIT", ""}, {"Tres", "DNI", "DNI"}, {"Tres", "", ""}, {"Cuatro", "CUIT", "DNI"}};
    ui::Guion guion;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QComboBox& documento = *panel->cboCliente[5];
        if (*c.antes)
            ElegirEn(&documento, QLatin1String(c.antes));
        else
            documento.setCurrentIndex(-1);
        // An exact search finds a single row. SetRow(1) picks it, because the grid counts its data
        // rows from 1.
        Buscar(guion, QLatin1String(c.nombre), qolta::frmBuscarDesc::Exacta);
        ASSERT_EQ(Filas().size(), 1);
        panel->grdCliente->SetRow(1);
        // The double click loads the row into the boxes, and that is when the document combo is
        // set or left alone.
        panel->grdCliente_DblClick();
        EXPECT_EQ(panel->txtCliente[1]->text(), QLatin1String(c.nombre));
        EXPECT_EQ(documento.currentIndex() < 0 ? QString() : documento.currentText(), QLatin1String(c.despues));
    }
}

// ---- searches -------------------------------------------------------------------------

TEST_F(PanelClientePrueba, BuscaPorNombreYPorCuitDesdeLosLibros) {
    // Two customers share 30711111112, which lets a CUIT search return two rows in name order. The
    // "%" in "Ferretería 100%" is a literal character.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)",
            {"1,'Zeta SRL','30711111112',1,4", "2,'Alfa SA','30711111112',1,4", "3,'Ferretería 100%','20333333334',1,4",
             "4,'Ferretería 1000 SA','30700000001',1,4"});
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)", {"7,'Proveedor Uno','30799999991',1,4"});

    // Item 2 of each book's list bar holds the panel, with "Por CUIT" in its search button.
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(4);
    qolta::VentanaIVA& compras = ui::Ventana<qolta::frmIvaCompras>::Instancia();
    compras.lstbar_ItemClick(2);
    ASSERT_EQ(compras.PanelActivo()->objectName(), QStringLiteral("pnlProveedor"));
    EXPECT_EQ(static_cast<PanelCliente*>(compras.PanelActivo())->Cliente_Proveedor(), kProveedores);
    EXPECT_TRUE(compras.BuscarConMenu());
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(3);
    qolta::VentanaIVA& ventas = ui::Ventana<qolta::frmIVAVentas>::Instancia();
    ventas.lstbar_ItemClick(2);
    ASSERT_EQ(ventas.PanelActivo()->objectName(), QStringLiteral("pnlCliente"));
    auto& clientes = *static_cast<PanelCliente*>(ventas.PanelActivo());
    EXPECT_EQ(clientes.Cliente_Proveedor(), kClientes);
    EXPECT_TRUE(ventas.BuscarConMenu());

    // Reads the sales book's customer panel grid after each search.
    const auto filas = [&clientes] { return prueba::FilasDeBusqueda(*clientes.grdCliente); };
    // The CUIT search opens on the exact kind whatever the prompt held; the
    // list is in name order.
    const struct {
        bool porCuit;
        const char* texto;
        int tipo;
        QStringList filas;
    } casos[] = {
        {true, "30711111112", -1, {QStringLiteral("2|Alfa SA"), QStringLiteral("1|Zeta SRL")}},
        {true, "3070", qolta::frmBuscarDesc::EmpiezaCon, {QStringLiteral("4|Ferretería 1000 SA")}},
        {false, "ferretería 100%", qolta::frmBuscarDesc::Exacta, {QStringLiteral("3|Ferretería 100%")}},
        {false, "ferretería 100", qolta::frmBuscarDesc::EmpiezaCon,
         {QStringLiteral("3|Ferretería 100%"), QStringLiteral("4|Ferretería 1000 SA")}},
        {false, "sa", qolta::frmBuscarDesc::TerminaEn, {QStringLiteral("2|Alfa SA"), QStringLiteral("4|Ferretería 1000 SA")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ui::Guion guion;
        guion.Modal([&c](QWidget& w) {
            auto& b = static_cast<qolta::frmBuscarDesc&>(w);
            // The CUIT prompt must open on Exacta whatever kind the last prompt left checked.
            if (c.porCuit) {
                EXPECT_TRUE(b.optBuscar[qolta::frmBuscarDesc::Exacta]->isChecked());
            }
            b.txtBuscar->setText(QString::fromUtf8(c.texto));
            if (c.tipo >= 0) b.optBuscar[c.tipo]->click();
            b.cmdBuscar->click();
        });
        // The CUIT search comes through the toolbar's menu, the name search through toolbar button
        // 7. The title checked next tells which prompt opened.
        if (c.porCuit)
            ventas.tlb_ButtonMenuClick();
        else
            ventas.tlb_ButtonClick(7);
        EXPECT_EQ(guion.Mostrados().at(0).titulo, c.porCuit ? QStringLiteral("Buscar por CUIT") : QStringLiteral("Buscar por nombre"));
        EXPECT_EQ(filas(), c.filas);
    }
    // A double click shows the row's counterpart.
    clientes.grdCliente->SetRow(2);
    clientes.grdCliente_DblClick();
    EXPECT_EQ(clientes.txtCliente[1]->text(), QStringLiteral("Ferretería 1000 SA"));
    EXPECT_EQ(clientes.txtCliente[6]->text(), QStringLiteral("30700000001"));

    // Nothing found: the reporter's notice, the grid as it was.
    ui::Guion guion;
    // No customer has CUIT 99. The notice is answered, and the grid keeps the two rows of the
    // previous search.
    guion.Modal(Pedir(QStringLiteral("99"), qolta::frmBuscarDesc::Exacta)).Aceptar();
    ventas.tlb_ButtonMenuClick();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin registros a visualizar"));
    EXPECT_EQ(filas().size(), 2);
}

// A CUIT is found by its digits whatever form the office stored or typed it
// in: dashes, dots, blanks around or inside, an en dash.
TEST_F(PanelClientePrueba, ElCuitSeBuscaPorSusCifrasComoSeaQueSeGuardoOSeTeclee) {
    // Two CUITs are each stored in several forms: with dashes, a leading blank, dots, an en dash
    // and inner spaces. A CUIT search compares digits only.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)",
            {"1,'Guiones SA','30-71234567-1',1,4", "2,'Blanco SRL',' 30712345671',1,4", "3,'Puntos SA','30.71234567.1',1,4",
             "4,'Raya SA','30\u201369251345\u20139',1,4", "5,'Espacios SA','30 69251345 9',1,4", "6,'Otro SA','20333333334',1,4"});
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(3);
    qolta::VentanaIVA& ventas = ui::Ventana<qolta::frmIVAVentas>::Instancia();
    ventas.lstbar_ItemClick(2);
    auto& clientes = *static_cast<PanelCliente*>(ventas.PanelActivo());
    // `tres` holds the three forms of 30712345671 and `dos` the two of 30692513459, each list in
    // name order.
    const QStringList tres{QStringLiteral("2|Blanco SRL"), QStringLiteral("1|Guiones SA"), QStringLiteral("3|Puntos SA")};
    const QStringList dos{QStringLiteral("5|Espacios SA"), QStringLiteral("4|Raya SA")};
    const struct {
        const char* tecleado;
        int tipo;
        QStringList filas;
    } casos[] = {
        {"30-71234567-1", qolta::frmBuscarDesc::Exacta, tres},
        {"30712345671", qolta::frmBuscarDesc::Exacta, tres},
        {" 30.71234567.1 ", qolta::frmBuscarDesc::Exacta, tres},
        {"30-69251345-9", qolta::frmBuscarDesc::Exacta, dos},
        {"30\u201369251345\u20139", qolta::frmBuscarDesc::Exacta, dos},
        {"30-6925", qolta::frmBuscarDesc::EmpiezaCon, dos},
        {"345-9", qolta::frmBuscarDesc::TerminaEn, dos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        ui::Guion guion;
        guion.Modal([&c](QWidget& w) {
            auto& b = static_cast<qolta::frmBuscarDesc&>(w);
            b.txtBuscar->setText(QString::fromUtf8(c.tecleado));
            b.optBuscar[c.tipo]->click();
            b.cmdBuscar->click();
        });
        ventas.tlb_ButtonMenuClick();
        // Only the prompt appears, so every form is found with no "nothing found" notice.
        ASSERT_EQ(guion.Mostrados().size(), 1u) << guion.Ultimo().texto.toStdString();
        EXPECT_EQ(prueba::FilasDeBusqueda(*clientes.grdCliente), c.filas);
    }
}

// ---- listings -------------------------------------------------------------------------

TEST_F(PanelClientePrueba, LosListadosSalenConLasFilasDeLaEmpresaOAvisanQueNoHayDatos) {
    // Names starting with Á, D and Z check name order with accents. PosicionIVA 4, 6 and 2 print
    // as Responsable Inscripto, Monotributista and Consumidor Final.
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA,IngresosBrutos,Telefono)",
            {"1,'D''Amico Hnos','20123456786',6,4,'904-1','351-1'", "2,'Zárate SRL','30711111112',21,6,'',''",
             "3,'Álvarez SA','00000000',2,2,'',''"});
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)", {"7,'Proveedor Uno','30799999991',1,4"});
    const QString pdf = carpeta.Ruta(QStringLiteral("clientes.pdf"));
    // The preview is printed to this PDF so its text can be read back. `textos` reads the first
    // page of the last report instead.
    const auto aPdf = prueba::ImprimirEnPdf(pdf);
    const auto textos = [] { return ui::Ventana<qolta::frmPrincipal>::Instancia().reporte().LastDocument().pages.at(0).Texts(); };

    Crear(kClientes);
    ui::Guion guion;
    // "a" with QueContenga matches all three customers, "Amico" included, so the contains search
    // ignores case and the footer counts 3.
    guion.Modal(Pedir(QStringLiteral("a"), qolta::frmBuscarDesc::QueContenga)).VistaPrevia(aPdf);
    panel->RealizarAccion(PanelHospedado::kImprimir);
    EXPECT_EQ(guion.De(ui::Clase::Modal).at(0).titulo, QStringLiteral("Imprimir clientes por su nombre"));
    const std::vector<ui::Mostrado> vistas = guion.De(ui::Clase::VistaPrevia);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].titulo, QStringLiteral("Listado de clientes"));
    const QString texto = prueba::TextoDePdf(pdf);
    // The CUIT stored as 20123456786 prints as 20-12345678-6, and province id 6 prints as Córdoba.
    for (const char* s : {"Empresa de Prueba SA", "Listado de clientes", "D'Amico Hnos", "20-12345678-6", "Córdoba",
                          "Responsable Inscripto", "904-1", "Zárate SRL", "Monotributista", "00000000", "Consumidor Final",
                          "Razón social", "Página N° 1", "Cantidad de clientes: 3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // Álvarez prints before D'Amico and D'Amico before Zárate, so the accented Á sorts with A.
    EXPECT_LT(texto.indexOf(QStringLiteral("Álvarez")), texto.indexOf(QStringLiteral("D'Amico")));
    EXPECT_LT(texto.indexOf(QStringLiteral("D'Amico")), texto.indexOf(QStringLiteral("Zárate")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Proveedor Uno")));

    // The exact kind: an apostrophe in the name, any case of letters.
    guion.Modal(Pedir(QStringLiteral("d'amico HNOS"), qolta::frmBuscarDesc::Exacta)).VistaPrevia();
    panel->RealizarAccion(PanelHospedado::kImprimir);
    EXPECT_TRUE(textos().contains(QStringLiteral("D'Amico Hnos")));
    EXPECT_FALSE(textos().contains(QStringLiteral("Zárate SRL")));
    EXPECT_TRUE(textos().contains(QStringLiteral("Cantidad de clientes: 1")));

    // No row: the notice; no text: nothing at all.
    guion.Modal(Pedir(QStringLiteral("Nadie"), qolta::frmBuscarDesc::QueContenga)).Aceptar();
    panel->RealizarAccion(PanelHospedado::kImprimir);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No hay datos para imprimir en el informe."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Imprimir informe"));
    const std::size_t mostrados = guion.Mostrados().size();
    // An empty text shows only the prompt: one more shown, and still the two previews from before.
    guion.Modal(Pedir(QString(), 0));
    panel->RealizarAccion(PanelHospedado::kImprimir);
    EXPECT_EQ(guion.Mostrados().size(), mostrados + 1);
    EXPECT_EQ(guion.De(ui::Clase::VistaPrevia).size(), 2u);

    // Suppliers print under their own title, with the CUIT in dashed form, and customers are left
    // out.
    Crear(kProveedores);
    guion.Modal(Pedir(QStringLiteral("uno"), qolta::frmBuscarDesc::TerminaEn)).VistaPrevia();
    panel->RealizarAccion(PanelHospedado::kImprimir);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Listado de proveedores"));
    EXPECT_TRUE(textos().contains(QStringLiteral("Proveedor Uno")));
    EXPECT_TRUE(textos().contains(QStringLiteral("30-79999999-1")));
    EXPECT_FALSE(textos().contains(QStringLiteral("Álvarez SA")));
}

// ---- vouchers in the VAT book, VAT per account ----------------------------------------

// The range of periods, as the user picks it in the period prompt.
std::function<void(QWidget&)> Periodos(const QString& desde, const QString& hasta) {
    // Both period boxes are set as text. EXPECT_TRUE checks that each picker accepted its text
    // before the search button is clicked.
    return [desde, hasta](QWidget& w) {
        auto& f = static_cast<qolta::frmSeleccionFecha&>(w);
        EXPECT_TRUE(f.dteFecha[0]->SetText(desde));
        EXPECT_TRUE(f.dteFecha[1]->SetText(hasta));
        f.cmdBuscar->click();
    };
}

TEST_F(PanelClientePrueba, LosComprobantesDelRangoVanAlLibroConSusImportesPorTipo) {
    // Counterpart 5 in both books: vouchers of 01, 03, 04 and 05-2024; 6 has one of 03-2024.
    for (const char* tabla : {"Clientes (idcliente", "Proveedores (idproveedor"})
        Sembrar((QByteArray(tabla) + ",razonsocial,CUIT,idprovincia,PosicionIVA)").constData(),
                {"5,'Del Sur SA','30711111112',21,4", "6,'Otro SA','1',1,4"});
    // Voucher ids 20 to 24. Only 21 and 22 belong to counterpart 5 with a period from 02-2024 to
    // 04-2024. 23 is in range but names 6, and 20 and 24 are out of range.
    const char* const facturas[] = {"20,1,#2024/01/15#,'A000100000020',5,'01-2024'", "21,1,#2024/03/20#,'A000100000021',5,'03-2024'",
                                    "22,3,#2024/03/02#,'A000100000022',5,'04-2024'", "23,1,#2024/03/05#,'A000100000023',6,'03-2024'",
                                    "24,1,#2024/05/05#,'A000100000024',5,'05-2024'"};
    // Each amount row ends with its voucher id. Voucher 21: 100+50 NG gives 150 with VAT 21+10.5 =
    // 31.50, plus 30 EX with 0. Voucher 22: -200 NG with -42. The rows for 23 (999) and 20 (7) are
    // outside.
    const char* const importes[] = {"100,'5',21,0,'NG',21", "50,'5',10.5,0,'NG',21", "30,'6',0,0,'EX',21",
                                    "-200,'5',-42,0,'NG',22", "999,'5',1,0,'NG',23", "7,'5',1,0,'NG',20"};
    // The same rows go into both books, so one expectation serves both modes.
    for (const char* f : facturas) {
        Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo)", {f});
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo)", {f});
    }
    for (const char* i : importes) {
        Sembrar("ImportesVentas (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaVenta)", {i});
        Sembrar("ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra)", {i});
    }
    for (int modo : {kClientes, kProveedores}) {
        SCOPED_TRACE(modo);
        const QString id = modo == kProveedores ? QStringLiteral("IdFacturaCompra") : QStringLiteral("IdFacturaVenta");
        Crear(modo);
        ASSERT_EQ(panel->txtCliente[0]->text(), QStringLiteral("5"));

        // In date order, each with the counterpart's data; amounts per voucher and type.
        ado::Recordset comprobantes, importesRs;
        // Voucher 22 (dated 2024/03/02) comes before 21 (2024/03/20) although its period is later,
        // so vouchers are ordered by date and not by period.
        panel->AbrirComprobantesEnElPeriodo(QStringLiteral("02-2024"), QStringLiteral("04-2024"), 5, comprobantes, importesRs);
        QStringList filas;
        for (; !comprobantes.Eof(); comprobantes.MoveNext())
            filas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(comprobantes(id).Value().ToText(), comprobantes("NroComprobante").Value().ToText(),
                              comprobantes("razonsocial").Value().ToText(), comprobantes("cuit").Value().ToText(),
                              comprobantes("posicionIVA").Value().ToText(), comprobantes("Periodo").Value().ToText());
        EXPECT_EQ(filas, (QStringList{QStringLiteral("22|A000100000022|Del Sur SA|30711111112|4|04-2024"),
                                      QStringLiteral("21|A000100000021|Del Sur SA|30711111112|4|03-2024")}));
        filas.clear();
        for (; !importesRs.Eof(); importesRs.MoveNext())
            filas << QStringLiteral("%1|%2|%3|%4")
                         .arg(qolta::ImporteSQL(importesRs(0).Value().CDbl()), qolta::ImporteSQL(importesRs(1).Value().CDbl()),
                              importesRs(2).Value().ToText(), importesRs(3).Value().ToText());
        // Sorting as text makes the check independent of the order the query returns, with "-200"
        // before "150" before "30".
        filas.sort();
        EXPECT_EQ(filas, (QStringList{QStringLiteral("-200.00|-42.00|NG|22"), QStringLiteral("150.00|31.50|NG|21"),
                                      QStringLiteral("30.00|0.00|EX|21")}));

        // The button: the range asked, the book window prepared and shown modal.
        ui::Guion guion;
        // Two modals are queued: the period prompt, then the book window. The book is checked for
        // kind 8 for suppliers or 7 for customers, the range and the counterpart 5, and is
        // unloaded so the modal returns.
        guion.Modal(Periodos(QStringLiteral("02-2024"), QStringLiteral("04-2024"))).Modal([modo](QWidget& w) {
            auto& libro = static_cast<qolta::frmLibroIva&>(w);
            EXPECT_EQ(libro.lblVisualizacion[0]->text(), QStringLiteral("Del Sur SA"));
            EXPECT_EQ(libro.lblVisualizacion[1]->text(), QStringLiteral("02-2024 - 04-2024"));
            EXPECT_EQ(libro.TipoDeInforme(), modo == kProveedores ? 8 : 7);
            EXPECT_EQ(libro.FechaInicial(), QStringLiteral("02-2024"));
            EXPECT_EQ(libro.FechaFinal(), QStringLiteral("04-2024"));
            EXPECT_EQ(libro.IdCliente(), 5);
            libro.Descargar();
        });
        panel->btnCliente[1]->click();
        EXPECT_EQ(guion.Pendientes(), 0);
        EXPECT_EQ(guion.De(ui::Clase::Modal).at(1).texto, QStringLiteral("frmLibroIva"));

        // No voucher in the range, or a range backwards: the notice, no book.
        const QString aviso = modo == kProveedores ? QStringLiteral("El proveedor en el período ingresado no tiene comprobantes cargados")
                                                   : QStringLiteral("El cliente en el período ingresado no tiene comprobantes cargados");
        // 06-2024 to 12-2024 holds no voucher, and 04-2024 to 02-2024 runs backwards. Each shows
        // the notice and no book.
        for (const auto& [desde, hasta] : {std::pair{"06-2024", "12-2024"}, std::pair{"04-2024", "02-2024"}}) {
            guion.Modal(Periodos(QLatin1String(desde), QLatin1String(hasta))).Aceptar();
            panel->btnCliente_Click(1);
            EXPECT_EQ(guion.Ultimo().texto, aviso);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobantes inexistente"));
        }
        // Four modals in all: the prompt and book from the button, then one prompt for each of the
        // two empty ranges.
        EXPECT_EQ(guion.De(ui::Clase::Modal).size(), 4u);

        // A period that is no "MM-yyyy" never reaches the statement.
        for (const char* malo : {"13-2024", "02-2024# OR 1=1 OR #01-2024", ""})
            EXPECT_EQ(prueba::NumeroDeError([&] {
                          panel->AbrirComprobantesEnElPeriodo(QLatin1String(malo), QStringLiteral("04-2024"), 5, comprobantes, importesRs);
                      }),
                      13)
                << malo;
    }
}

TEST_F(PanelClientePrueba, DiscriminarIVASoloParaProveedoresConCodigo) {
    // The supplier has code 5 and no amount rows, which brings up the VAT-per-account window's own
    // notice first.
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)", {"5,'Del Sur SA','30711111112',21,4"});
    Crear(kProveedores);
    // No amount row in the open period: the window's own notice, then the window.
    ui::Guion guion;
    guion.Aceptar().Modal([](QWidget& w) {
        auto& v = static_cast<qolta::frmProvImputacion&>(w);
        EXPECT_EQ(v.lblProvImputacion->text(), QStringLiteral("Del Sur SA"));
        v.Descargar();
    });
    // Aceptar answers that notice, then the window opens with the supplier's name and is unloaded.
    panel->btnCliente[0]->click();
    EXPECT_EQ(guion.Pendientes(), 0);
    // With no code, and in a customer panel, the button shows nothing, so the total stays at two.
    panel->txtCliente[0]->clear();
    panel->btnCliente_Click(0);
    Crear(kClientes);
    panel->btnCliente_Click(0);
    EXPECT_EQ(guion.Mostrados().size(), 2u);
}

// ---- keys ------------------------------------------------------------------------------

TEST_F(PanelClientePrueba, LasTeclasDeLasCajasYElCuitAlSalir) {
    Crear(kClientes);
    panel->resize(900, 600);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    panel->RealizarAccion(PanelHospedado::kNuevo);
    // The code box and the document-number box keep only digits: "2a0-3 7" becomes "2037".
    for (int caja : {0, 6}) {
        panel->txtCliente[caja]->clear();
        QTest::keyClicks(panel->txtCliente[caja], QStringLiteral("2a0-3 7"));
        EXPECT_EQ(panel->txtCliente[caja]->text(), QStringLiteral("2037")) << caja;
    }
    // Enter moves on; the combo completes what is typed.
    panel->txtCliente[1]->setFocus();
    // Return in the name box moves the focus on.
    QTest::keyClick(panel->txtCliente[1], Qt::Key_Return);
    EXPECT_NE(panel->focusWidget(), panel->txtCliente[1]);
    panel->cboCliente[1]->setFocus();
    QCoreApplication::processEvents();
    // The position combo completes "mono" to Monotributista.
    QTest::keyClicks(panel->cboCliente[1], QStringLiteral("mono"));
    EXPECT_EQ(panel->cboCliente[1]->currentText(), QStringLiteral("Monotributista"));

    // Leaving a wrong CUIT: the notice with CUIT chosen, nothing with DNI.
    ui::Guion guion;
    // Under DNI, leaving the box with a wrong eleven-digit number shows nothing.
    ElegirEn(panel->cboCliente[5], QStringLiteral("DNI"));
    panel->txtCliente[6]->setText(QStringLiteral("20123456780"));
    panel->txtCliente[6]->setFocus();
    panel->txtCliente[1]->setFocus();
    EXPECT_EQ(guion.Mostrados().size(), 0u);
    // Under CUIT, the same number shows the "CUIT incorrecto" notice on leaving. The save then
    // fails, and once events are processed the focus is back in the box.
    ElegirEn(panel->cboCliente[5], QStringLiteral("CUIT"));
    guion.Aceptar();
    panel->txtCliente[6]->setFocus();
    panel->txtCliente[1]->setFocus();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("CUIT incorrecto"));
    EXPECT_FALSE(panel->DatosCorrectos());
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->focusWidget(), panel->txtCliente[6]);
}

// Under a CUIT or CUIL, the number must be a CUIT: eleven digits, not all
// zeros, with its check digit; twelve or thirteen digits, or the zeros that
// stand for a final consumer, get the CUIT notice on leaving the box and on
// saving, and nothing is stored. A CUIT pasted with dashes (or a DNI with its
// dots) gives its digits in the box, and those are stored; zeros stay
// allowed under another document type.
TEST_F(PanelClientePrueba, ElCuitSonOnceCifrasYSeGuardaSinGuiones) {
    // `conGuiones` splits the valid CUIT as 2, 8 and 1 digits with dashes.
    const QString cuit = prueba::CuitValido(QStringLiteral("2012345678"));
    const QString conGuiones = cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.mid(10);
    const struct {
        int modo;
        const char* documento;
        QString texto;
        bool pegado;
        QString guardado;  // "" when refused
    } casos[] = {
        {kProveedores, "CUIT", cuit + QLatin1Char('6'), false, {}},                   // twelve digits
        {kProveedores, "CUIT", cuit + QStringLiteral("86"), false, {}},               // thirteen
        {kProveedores, "CUIT", QStringLiteral("201234567886"), true, {}},             // twelve, its first ten checking
        {kProveedores, "CUIT", QStringLiteral("00000000000"), false, {}},             // a final consumer's zeros
        {kClientes, "CUIT", QStringLiteral("0"), false, {}},
        {kClientes, "CUIL", cuit.left(10), false, {}},                                // ten
        {kProveedores, "CUIT", conGuiones, true, cuit},
        {kClientes, "CUIT", QLatin1Char(' ') + conGuiones + QStringLiteral("\r\n"), true, cuit},
        {kClientes, "CUIT", conGuiones, false, cuit},                                 // typed: the box drops the dashes
        {kClientes, "DNI", QStringLiteral("28.765.432"), true, QStringLiteral("28765432")},
        {kProveedores, "DNI", QStringLiteral("00000000000"), false, QStringLiteral("00000000000")},
    };
    const QString aviso = QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado.");
    // Saved rows per mode. Both tables start empty, so the n-th saved row of a mode has code n.
    int codigos[2] = {0, 0};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " " + c.documento);
        Crear(c.modo);
        panel->resize(900, 600);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        panel->RealizarAccion(PanelHospedado::kNuevo);
        // Refused cases store nothing and do not move the count, so each name that is saved is new
        // to its table.
        LlenarValido(QStringLiteral("Contraparte %1").arg(codigos[0] + codigos[1]));
        ElegirEn(panel->cboCliente[5], QString::fromUtf8(c.documento));
        QLineEdit* caja = panel->txtCliente[6];
        // Clearing, focusing and processing events leaves the box empty and selected, so typing or
        // pasting replaces all of it.
        caja->clear();
        caja->setFocus();
        QCoreApplication::processEvents();  // the box selects its text
        ASSERT_EQ(QApplication::focusWidget(), caja);
        if (c.pegado) {
            QApplication::clipboard()->setText(c.texto);
            prueba::Tecla(Qt::Key_V, Qt::ControlModifier);
        } else {
            prueba::Teclear(c.texto);
        }
        // For accepted cases the box already shows the digits alone before anything is saved.
        if (!c.guardado.isEmpty()) EXPECT_EQ(caja->text(), c.guardado);

        ui::Guion guion;
        // A refused number brings two notices, one when Tab leaves the box and one on saving; both
        // are answered.
        if (c.guardado.isEmpty()) guion.Aceptar().Aceptar();
        prueba::Tecla(Qt::Key_Tab);
        const QString tabla = c.modo == kProveedores ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
        const long antes = Cuantos(tabla);
        panel->RealizarAccion(PanelHospedado::kGuardar);
        if (c.guardado.isEmpty()) {
            ASSERT_EQ(guion.Mostrados().size(), 2u);
            for (const auto& mostrado : guion.Mostrados()) {
                EXPECT_EQ(mostrado.texto, aviso);
                EXPECT_EQ(mostrado.titulo, QStringLiteral("CUIT incorrecto"));
            }
            EXPECT_FALSE(panel->DatosCorrectos());
            // After a refusal the focus returns to the number box and the row count stays as it
            // was.
            EXPECT_EQ(panel->focusWidget(), caja);
            EXPECT_EQ(Cuantos(tabla), antes);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
            EXPECT_TRUE(panel->DatosCorrectos());
            // Counts the save first, so the first supplier is read back as code 1.
            const int codigo = ++codigos[c.modo];
            EXPECT_TRUE(Fila(c.modo, codigo).contains(QStringLiteral("|CUIT=") + c.guardado + QLatin1Char('|'))) << Fila(c.modo, codigo).toStdString();
        }
    }
}

// Accented letters take part in the type-ahead like any other: what the
// accountant types, with or without accents or capitals, chooses the
// province whose name begins so, and that province is stored.
TEST_F(PanelClientePrueba, LaProvinciaSeEscribeConOSinAcentos) {
    const struct {
        const char* tecleado;
        const char* mostrado;
        int idprovincia;
    } casos[] = {
        {"Córdoba", "Córdoba", 6},  {"cordoba", "Córdoba", 6},   {"CÓRD", "Córdoba", 6},
        {"Corr", "Corrientes", 7},  {"río n", "Río Negro", 16},  {"Neuquen", "Neuquén", 15},
        {"TUCUMÁN", "Tucumán", 24}, {"Entre Ríos", "Entre Ríos", 8},
    };
    Crear(kClientes);
    panel->resize(900, 600);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    ui::Guion guion;
    int codigo = 0;
    for (const auto& c : casos) {
        const QString tecleado = QString::fromUtf8(c.tecleado);
        panel->RealizarAccion(PanelHospedado::kNuevo);
        LlenarValido(QStringLiteral("Cliente ") + tecleado);
        panel->txtCliente[1]->setFocus();
        // From the name box, three tabs reach the province combo: phone, e-mail, then province.
        for (int i = 0; i < 3; ++i) prueba::Tecla(Qt::Key_Tab);  // phone, e-mail, then the province
        ASSERT_EQ(panel->focusWidget(), panel->cboCliente[0]) << c.tecleado;
        // Type-ahead compares without accents or case: "cordoba" and "CÓRD" both choose Córdoba,
        // and "Neuquen" chooses Neuquén.
        prueba::Teclear(tecleado);
        EXPECT_EQ(panel->cboCliente[0]->currentText(), QString::fromUtf8(c.mostrado)) << c.tecleado;
        prueba::Tecla(Qt::Key_Return);
        EXPECT_NE(panel->focusWidget(), panel->cboCliente[0]) << c.tecleado;
        // Each pass saves a new customer, under codes 1, 2 and so on.
        ++codigo;
        panel->RealizarAccion(PanelHospedado::kGuardar);
        EXPECT_TRUE(panel->DatosCorrectos()) << c.tecleado;
        EXPECT_TRUE(Fila(kClientes, codigo).contains(QStringLiteral("|idprovincia=%1|").arg(c.idprovincia)))
            << c.tecleado << " " << Fila(kClientes, codigo).toStdString();
    }
    // No case raised a notice.
    EXPECT_EQ(guion.Mostrados().size(), 0u);
}

// A text typed into a box whose value is one of its list's, and which names
// none of them, is refused before anything is stored: the message names the
// box and the text, and the focus goes to the box. A text that names an
// item, capitals and accents aside (pasted, say), is that item.
TEST_F(PanelClientePrueba, UnTextoFueraDeLaListaSeRechazaNombrandoLaCaja) {
    const struct {
        int modo;
        int combo;
        const char* texto;
        bool pegado;         // pasted with Ctrl+V rather than typed
        const char* campo;   // "" for a text that names an item
        const char* columna; // then the column stored, "column=value"
    } casos[] = {
        {kClientes, 0, "Crdoba", false, "La provincia", ""},
        {kProveedores, 0, "Buenos Aries", false, "La provincia", ""},
        {kClientes, 1, "Responsable Inscripta", false, "La posición ante la AFIP", ""},
        {kProveedores, 2, "21", false, "La alícuota de IVA Inscripto", ""},
        {kProveedores, 3, "iva 10%", true, "La alícuota de IVA No Inscripto", ""},
        {kProveedores, 4, "IVA 2.5%", true, "La alícuota de IVA Percepción", ""},
        {kClientes, 0, "CORDOBA", true, "", "idprovincia=6"},
        {kProveedores, 3, "iva 10,5%", true, "", "TasaIVANoInscr=2"},
    };
    int guardados[2] = {0, 0};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Crear(c.modo);
        panel->resize(900, 600);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        const QString tabla = c.modo == kProveedores ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
        const long antes = Cuantos(tabla);
        panel->RealizarAccion(PanelHospedado::kNuevo);
        // The code is read before the fill so that an accepted case can be found by it.
        const int codigo = panel->txtCliente[0]->text().toInt();
        LlenarValido(QStringLiteral("Nueva %1").arg(QString::fromUtf8(c.texto)));
        QComboBox* combo = panel->cboCliente[c.combo];
        combo->setFocus();
        QCoreApplication::processEvents();  // the box selects its text
        ASSERT_EQ(panel->focusWidget(), combo);
        if (c.pegado) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.texto));
            prueba::Tecla(Qt::Key_V, Qt::ControlModifier);
        } else {
            prueba::Teclear(QString::fromUtf8(c.texto));
        }
        // Neither typing nor pasting changed the text, so the combo holds exactly what was
        // entered.
        ASSERT_EQ(combo->currentText(), QString::fromUtf8(c.texto));
        ui::Guion guion;
        if (*c.campo) guion.Aceptar();
        panel->RealizarAccion(PanelHospedado::kGuardar);
        if (*c.campo) {
            // The message names the box, quotes the text in « » and breaks the line with "\r\n".
            prueba::UnAviso(guion,
                            QString::fromUtf8(c.campo) + QStringLiteral(" «") + QString::fromUtf8(c.texto) +
                                QStringLiteral("» no está en la lista.\r\nPor favor elija un valor de la lista desplegable."),
                            QStringLiteral("Dato fuera de la lista"));
            EXPECT_FALSE(panel->DatosCorrectos());
            // The focus goes to the offending combo and no row is added.
            EXPECT_EQ(panel->focusWidget(), combo);
            EXPECT_EQ(Cuantos(tabla), antes);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            EXPECT_TRUE(panel->DatosCorrectos());
            EXPECT_TRUE(Fila(c.modo, codigo).contains(QLatin1Char('|') + QLatin1String(c.columna) + QLatin1Char('|')))
                << Fila(c.modo, codigo).toStdString();
            ++guardados[c.modo];
        }
    }
    // Exactly two cases were stored: CORDOBA as province 6 and "iva 10,5%" as rate 2.
    EXPECT_EQ(guardados[kClientes] + guardados[kProveedores], 2);
}

// ---- quick add from the entry panel ---------------------------------------------------

class NuevoClienteDesdeLaEntrada : public prueba::PanelEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresa();
        // Suppliers 5 and 7 and customer 2 make the expected proposals 8 and 3.
        Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)", {"5,'Uno SA','1',1,4", "7,'Dos SA','1',1,4"});
        Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)", {"2,'Cliente SA','1',1,4"});
    }
    void TearDown() override {
        DescargarVentanas();
        PanelEnVentana::TearDown();
    }
};

TEST_F(NuevoClienteDesdeLaEntrada, F3GuardaUnProveedorYCierraOUnRechazoLaDejaAbierta) {
    // True opens the purchases entry panel. F3 in its third VAT box opens the quick-add window as
    // a modal, which this callback fills and saves with toolbar button 2.
    qolta::PanelIVACompras& compras = Abrir(true);
    compras.txtIVA[2]->setFocus();
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        auto& f = static_cast<qolta::frmNuevoCliente&>(w);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Agregar nuevo Cliente-Proveedor"));
        PanelCliente& p = *f.pnlCliente;
        EXPECT_EQ(p.objectName(), QStringLiteral("pnlCliente"));
        EXPECT_EQ(p.Cliente_Proveedor(), kProveedores);
        EXPECT_EQ(p.txtCliente[0]->text(), QStringLiteral("8"));
        EXPECT_TRUE(p.fraCliente[2]->isEnabled());
        // The quick-add panel is in supplier mode with code 8 and its rate frame enabled, and it
        // does not show the search grid.
        EXPECT_FALSE(p.grdCliente->isVisible());
        p.txtCliente[1]->setText(QStringLiteral("Nuevo Proveedor SRL"));
        ElegirEn(p.cboCliente[0], QStringLiteral("Mendoza"));
        ElegirEn(p.cboCliente[1], QStringLiteral("Responsable Inscripto"));
        ElegirEn(p.cboCliente[2], QStringLiteral("IVA 21%"));
        ElegirEn(p.cboCliente[5], QStringLiteral("CUIT"));
        p.txtCliente[6]->setText(prueba::CuitValido(QStringLiteral("3070000000")));
        f.tlb_ButtonClick(2);
    });
    Tecla(Qt::Key_F3);
    EXPECT_EQ(guion.Pendientes(), 0);
    // Only the window was shown, and after the save it is unloaded.
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_FALSE(ui::Ventana<qolta::frmNuevoCliente>::Cargada());
    // Mendoza is stored as idprovincia 13, "IVA 21%" as TasaIVAInscr 1 and CUIT as idDocumento 80.
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT razonsocial FROM Proveedores WHERE idproveedor = 8 AND idprovincia = 13 "
                                                "AND TasaIVAInscr = 1 AND idDocumento = 80"),
                                 qolta::adocntEmpresaActual())
                  .ToText(),
              QStringLiteral("Nuevo Proveedor SRL"));

    // From the sales book: the next customer code, no rates; a refused save
    // keeps the window open and "Salir" stores nothing.
    qolta::PanelIVACompras& ventas = Abrir(false);
    ventas.txtIVA[2]->setFocus();
    guion.Modal([](QWidget& w) {
             auto& f = static_cast<qolta::frmNuevoCliente&>(w);
             PanelCliente& p = *f.pnlCliente;
             EXPECT_EQ(p.Cliente_Proveedor(), kClientes);
             EXPECT_EQ(p.txtCliente[0]->text(), QStringLiteral("3"));
             EXPECT_FALSE(p.fraCliente[2]->isEnabled());
             // Saving with no name is refused. The window stays visible, and toolbar button 3
             // closes it without storing.
             f.tlb_ButtonClick(2);
             EXPECT_TRUE(f.isVisible());
             EXPECT_FALSE(p.DatosCorrectos());
             f.tlb_ButtonClick(3);
         })
        .Aceptar();
    Tecla(Qt::Key_F3);
    // The refusal is the name notice, answered by the queued Aceptar.
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Razon social incorrecta"));
    EXPECT_FALSE(ui::Ventana<qolta::frmNuevoCliente>::Cargada());
    // One customer as seeded, and three suppliers: 5, 7 and the 8 saved above.
    EXPECT_EQ(Cuantos(QStringLiteral("Clientes")), 1);
    EXPECT_EQ(Cuantos(QStringLiteral("Proveedores")), 3);
}

// Another desk deleted the highest supplier before the quick add: its code
// is not proposed again. Another desk takes the code shown while the window
// is open: the supplier goes in under the next code, and the window says
// which before it closes, so the voucher is not typed for the other one.
TEST_F(NuevoClienteDesdeLaEntrada, F3NoDaUnCodigoBorradoYDiceElCodigoConQueGuardo) {
    // With 7 deleted the largest code is 5, yet the window proposes 8, so the deleted code is not
    // handed out again.
    EnOtroEscritorio(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor = 7"));
    qolta::PanelIVACompras& compras = Abrir(true);
    compras.txtIVA[2]->setFocus();
    ui::Guion guion;
    guion.Modal([this](QWidget& w) {
             auto& f = static_cast<qolta::frmNuevoCliente&>(w);
             PanelCliente& p = *f.pnlCliente;
             EXPECT_EQ(p.txtCliente[0]->text(), QStringLiteral("8"));
             p.txtCliente[1]->setText(QStringLiteral("Nuevo Proveedor SRL"));
             ElegirEn(p.cboCliente[0], QStringLiteral("Mendoza"));
             ElegirEn(p.cboCliente[1], QStringLiteral("Responsable Inscripto"));
             ElegirEn(p.cboCliente[5], QStringLiteral("CUIT"));
             p.txtCliente[6]->setText(prueba::CuitValido(QStringLiteral("3070000000")));
             // Code 8 is taken from another desk while the window is open, so the save finds it
             // taken.
             EnOtroEscritorio(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                             "VALUES (8,'Otro Escritorio SA','1',1,4)"));
             f.tlb_ButtonClick(2);
         })
        .Aceptar()
        .Aceptar();
    Tecla(Qt::Key_F3);
    EXPECT_EQ(guion.Pendientes(), 0);
    // Three things are shown: the window, the duplicate-code notice and the "Código asignado"
    // notice naming 9 and 8. Both notices are answered by the two queued Aceptar.
    ASSERT_EQ(guion.Mostrados().size(), 3u);
    EXPECT_EQ(guion.Mostrados()[1].titulo, QStringLiteral("Código duplicado"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Código asignado"));
    EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("El proveedor se guardó con el código 9, no con el 8 que se mostraba")))
        << guion.Ultimo().texto.toStdString();
    EXPECT_FALSE(ui::Ventana<qolta::frmNuevoCliente>::Cargada());
    // The new supplier is stored under 9, and the other desk's row at 8 is untouched.
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT razonsocial FROM Proveedores WHERE idproveedor = 9"), qolta::adocntEmpresaActual())
                  .ToText(),
              QStringLiteral("Nuevo Proveedor SRL"));
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT razonsocial FROM Proveedores WHERE idproveedor = 8"), qolta::adocntEmpresaActual())
                  .ToText(),
              QStringLiteral("Otro Escritorio SA"));
}

// The quick add takes a CUIT as the panel does: pasted with its dashes into
// the box it shows its digits, and those are stored.
TEST_F(NuevoClienteDesdeLaEntrada, F3GuardaElCuitPegadoConGuionesEnCifras) {
    const QString cuit = prueba::CuitValido(QStringLiteral("3070000000"));
    qolta::PanelIVACompras& compras = Abrir(true);
    compras.txtIVA[2]->setFocus();
    ui::Guion guion;
    guion.Modal([&cuit](QWidget& w) {
        auto& f = static_cast<qolta::frmNuevoCliente&>(w);
        // The box only takes the paste through the keyboard once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        PanelCliente& p = *f.pnlCliente;
        p.txtCliente[1]->setText(QStringLiteral("Pegado SRL"));
        ElegirEn(p.cboCliente[0], QStringLiteral("Mendoza"));
        ElegirEn(p.cboCliente[1], QStringLiteral("Responsable Inscripto"));
        ElegirEn(p.cboCliente[5], QStringLiteral("CUIT"));
        p.txtCliente[6]->setFocus();
        QApplication::clipboard()->setText(cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.mid(10));
        prueba::Tecla(Qt::Key_V, Qt::ControlModifier);
        // Pasted with dashes, the box shows only the digits, and those digits are what is stored.
        EXPECT_EQ(p.txtCliente[6]->text(), cuit);
        f.tlb_ButtonClick(2);
    });
    Tecla(Qt::Key_F3);
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_FALSE(ui::Ventana<qolta::frmNuevoCliente>::Cargada());
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT CUIT FROM Proveedores WHERE razonsocial = 'Pegado SRL'"),
                                 qolta::adocntEmpresaActual())
                  .ToText(),
              cuit);
}

}  // namespace

namespace {

// A proposed code past the box's five typed digits is shown and stored
// whole: after 99999 comes 100000, then 100001, with no refusal.
TEST_F(PanelClientePrueba, UnCodigoPropuestoLargoSeMuestraYGuardaEntero) {
    // The panel is built first and the row seeded after. "New" reads the table when it runs, so it
    // proposes 100000.
    Crear(kClientes);
    Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)", {"99999,'Ultimo','1',1,4"});
    // 100000 is saved, so the next pass proposes 100001. Each is checked in the box, in the stored
    // row and in the box after the save.
    for (const int esperado : {100000, 100001}) {
        SCOPED_TRACE(esperado);
        ui::Guion guion;
        panel->RealizarAccion(PanelHospedado::kNuevo);
        EXPECT_EQ(panel->txtCliente[0]->text(), QString::number(esperado));
        LlenarValido(QStringLiteral("Cliente %1").arg(esperado));
        panel->RealizarAccion(PanelHospedado::kGuardar);
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        EXPECT_TRUE(panel->DatosCorrectos());
        EXPECT_TRUE(Fila(kClientes, esperado).startsWith(QStringLiteral("razonsocial=Cliente %1|").arg(esperado)));
        // Shown again whole.
        EXPECT_EQ(panel->txtCliente[0]->text(), QString::number(esperado));
    }
}

}  // namespace
