// The VAT rate panel on a company made current in the main window, driven
// through its boxes and the actions its host forwards: the new, modified and
// deleted rates as stored, every refusal of the save, the delete of a rate
// still in use, the searches through the shared prompt and the listing.
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "masterdata/paneltasas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "report/reportengine.h"
#include "shell/frmbuscardesc.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

using qolta::PanelHospedado;
using qolta::PanelTasas;

using prueba::Pedir;

namespace {


// Fixture for the rate panel: each test chooses the company in the main window and then builds a
// PanelTasas over it; the helpers write the boxes, read a rate straight from the company's table,
// script the search prompt and read or pick grid rows.
class PanelTasasPrueba : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        // Copies the rates report template into the folder's prog/reportes before the company is
        // chosen; the listing test relies on finding it there.
        QFile::copy(QStringLiteral(QOLTA_REPORTES_DIR "/tasas.rep"), carpeta.Ruta(QStringLiteral("prog/reportes/tasas.rep")));
        // The panel must be made after this call: its constructor already loads the company's last
        // stored rate, which the first test checks.
        ElegirEmpresa();
        // The template's rates: 1 "IVA 21%" ... 6 "Exento"; its accounts name 1 and 6.
        panel = std::make_unique<PanelTasas>();
    }
    void TearDown() override {
        // The panel is destroyed first, before the shared search prompt is unloaded and the base
        // fixture closes down, so it never outlives what it reads from.
        panel.reset();
        // Unloading the prompt window keeps one test's search settings from carrying into the
        // next.
        ui::Ventana<qolta::frmBuscarDesc>::Descargar();
        VentanaEmpresas::TearDown();
    }

    // Index 1 is the description box and index 2 the alícuota box; lblTasas[0] holds the id.
    // setText bypasses the key filter that the last test of the first group exercises, so
    // malformed alícuotas can reach the save.
    void Escribir(const QString& descripcion, const QString& alicuota) {
        panel->txtTasas[1]->setText(descripcion);
        panel->txtTasas[2]->setText(alicuota);
    }
    // The stored rate of that id as "description|alícuota"; "" when none.
    QString Tasa(const QString& id) {
        // A client-side static cursor reads one row; the id is pasted into the SQL as given, so
        // callers pass digits only.
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT Descripcion, Alicuota FROM Tasas WHERE IdTasa = ") + id, qolta::adocntEmpresaActual(), ado::adOpenStatic);
        // No row yields an empty string, which the tests use as "not stored".
        if (rs.Eof()) return {};
        // The alícuota goes through CDbl and QString::number, so 10.5 reads "10.5" and 19 reads
        // "19", with no trailing zeros.
        return rs(0).Value().ToText() + QLatin1Char('|') + QString::number(rs(1).Value().CDbl());
    }
    // A search through the prompt (action 5).
    void Buscar(ui::Guion& guion, const QString& texto, int tipo) {
        // The answer is queued before the action because the prompt is modal; the script fills it
        // with the text and search kind instead of waiting for a user.
        guion.Modal(Pedir(texto, tipo));
        panel->RealizarAccion(PanelHospedado::kBuscar);
    }
    // The grid's rows as "id|description".
    QStringList Filas() { return prueba::FilasDeBusqueda(*panel->grdTasas); }
    // Rows are 1-based, as the call with indexOf plus one shows; the double click loads that row
    // into the boxes.
    void Elegir(int fila) {
        panel->grdTasas->SetRow(fila);
        panel->grdTasas_DblClick();
    }

    std::unique_ptr<PanelTasas> panel;
};

// After construction the boxes show rate 6, the template's last, the frame is locked, and the grid
// stays empty until a search runs.
TEST_F(PanelTasasPrueba, EmpiezaMostrandoLaUltimaTasaConElMarcoDeshabilitado) {
    EXPECT_EQ(panel->objectName(), QStringLiteral("pnlTasas"));
    EXPECT_EQ(panel->lblTasas[0]->text(), QStringLiteral("6"));
    EXPECT_EQ(panel->txtTasas[1]->text(), QStringLiteral("Exento"));
    EXPECT_EQ(panel->txtTasas[2]->text(), QStringLiteral("0"));
    EXPECT_FALSE(panel->fraTasas->isEnabled());
    EXPECT_FALSE(panel->DatosCorrectos());
    EXPECT_EQ(panel->grdTasas->DataRowCount(), 0);

    // A company without rates: the fields stay empty.
    panel.reset();
    // The panel is rebuilt over an emptied table: construction then leaves both boxes empty
    // instead of showing a rate.
    Ejecutar(QStringLiteral("DELETE FROM Tasas"));
    panel = std::make_unique<PanelTasas>();
    EXPECT_EQ(panel->lblTasas[0]->text(), QString());
    EXPECT_EQ(panel->txtTasas[1]->text(), QString());
}

TEST_F(PanelTasasPrueba, AgregaYModificaLaTasaNueva) {
    ui::Guion guion;
    // A search is run first so that the save can repeat it silently afterwards.
    Buscar(guion, QStringLiteral("IVA"), qolta::frmBuscarDesc::EmpiezaCon);
    panel->RealizarAccion(PanelHospedado::kNuevo);
    EXPECT_TRUE(panel->fraTasas->isEnabled());
    EXPECT_EQ(panel->txtTasas[1]->text(), QString());
    // The outer blanks and the apostrophe test how the description reaches the SQL; "10,5" tests
    // the comma as decimal separator.
    Escribir(QStringLiteral(" IVA 19'5 "), QStringLiteral("10,5"));
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_TRUE(panel->DatosCorrectos());
    EXPECT_FALSE(panel->fraTasas->isEnabled());
    // Stored as typed, blanks and apostrophe included, the comma as a point.
    EXPECT_EQ(panel->lblTasas[0]->text(), QStringLiteral("7"));
    EXPECT_EQ(Tasa(QStringLiteral("7")), QStringLiteral(" IVA 19'5 |10.5"));
    // The silent search repeated "begins with IVA": the new rate is not among them.
    EXPECT_EQ(Filas().size(), 5);

    // A modify right after the insert changes the new rate.
    panel->RealizarAccion(PanelHospedado::kModificar);
    Escribir(QStringLiteral("IVA 19%"), QStringLiteral("19"));
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_TRUE(panel->DatosCorrectos());
    EXPECT_EQ(Tasa(QStringLiteral("7")), QStringLiteral("IVA 19%|19"));
    EXPECT_EQ(Tasa(QStringLiteral("6")), QStringLiteral("Exento|0"));
    // "IVA 19%" now begins with IVA, so the repeated search includes it.
    EXPECT_TRUE(Filas().contains(QStringLiteral("7|IVA 19%")));
    EXPECT_EQ(guion.Mostrados().size(), 1u);  // the prompt only
}

// Each bad input runs as a new addition and must show exactly one notice, store nothing as id 7
// and leave the frame open.
TEST_F(PanelTasasPrueba, CadaRechazoDelGuardadoConSuMensaje) {
    const QString soloNumeros = QStringLiteral("Por favor controle que tenga solo caracteres numéricos .");
    // Empty and blanks-only descriptions both count as empty; an empty alícuota gets a different
    // first line than a malformed one such as "2,1,5" (two commas) or "1;DEL". Duplicates match
    // ignoring case and outer blanks: "iva 10,5%" hits rate 2 and "exento  " hits rate 6.
    const struct {
        const char* descripcion;
        const char* alicuota;
        QString texto;
        const char* titulo;
    } casos[] = {
        {"", "21", QStringLiteral("La descripción de la tasa no puede estar vacía.\nPor favor ingrese la descripción de la tasa."),
         "Descripción incorrecta"},
        {"   ", "21", QStringLiteral("La descripción de la tasa no puede estar vacía.\nPor favor ingrese la descripción de la tasa."),
         "Descripción incorrecta"},
        {"Nueva", "", QStringLiteral("El valor de la alícuota debe ser numérico mayor a 0.\n") + soloNumeros, "Alícuota incorrecta"},
        {"Nueva", "2,1,5", QStringLiteral("El valor de la alícuota debe ser un valor numérico, entero mayor a 0.\n") + soloNumeros,
         "Alícuota incorrecta"},
        {"Nueva", "1;DEL", QStringLiteral("El valor de la alícuota debe ser un valor numérico, entero mayor a 0.\n") + soloNumeros,
         "Alícuota incorrecta"},
        {"IVA 21%", "21", QStringLiteral("No puede haber 2 tasas con la misma descripción.\nPor favor modifique la descripción ingresada."),
         "Descripción duplicada"},
        {"iva 10,5%", "21", QStringLiteral("No puede haber 2 tasas con la misma descripción.\nPor favor modifique la descripción ingresada."),
         "Descripción duplicada"},
        {" IVA 21% ", "21", QStringLiteral("No puede haber 2 tasas con la misma descripción.\nPor favor modifique la descripción ingresada."),
         "Descripción duplicada"},
        {"exento  ", "0", QStringLiteral("No puede haber 2 tasas con la misma descripción.\nPor favor modifique la descripción ingresada."),
         "Descripción duplicada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion + std::string(" / ") + c.alicuota);
        ui::Guion guion;
        // One OK is scripted to dismiss the single notice the save shows.
        guion.Aceptar();
        panel->RealizarAccion(PanelHospedado::kNuevo);
        Escribir(QString::fromUtf8(c.descripcion), QString::fromUtf8(c.alicuota));
        panel->RealizarAccion(PanelHospedado::kGuardar);
        prueba::UnAviso(guion, c.texto, QString::fromUtf8(c.titulo));
        EXPECT_FALSE(panel->DatosCorrectos());
        EXPECT_TRUE(panel->fraTasas->isEnabled());
        EXPECT_EQ(Tasa(QStringLiteral("7")), QString());
    }
}

TEST_F(PanelTasasPrueba, UnRenombreDuplicadoSeCorrigeYActualizaLaMismaTasa) {
    ui::Guion guion;
    // The exact search finds one row, rate 3.
    Buscar(guion, QStringLiteral("IVA 27%"), qolta::frmBuscarDesc::Exacta);
    Elegir(1);
    EXPECT_EQ(panel->lblTasas[0]->text(), QStringLiteral("3"));
    panel->RealizarAccion(PanelHospedado::kModificar);
    Escribir(QStringLiteral("IVA 21%"), QStringLiteral("27"));
    // The OK dismisses the duplicate notice; the panel stays in modify mode, so the next save
    // still updates rate 3 instead of inserting.
    guion.Aceptar();
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Descripción duplicada"));
    EXPECT_FALSE(panel->DatosCorrectos());
    Escribir(QStringLiteral("IVA 27% general"), QStringLiteral("27"));
    panel->RealizarAccion(PanelHospedado::kGuardar);
    EXPECT_TRUE(panel->DatosCorrectos());
    EXPECT_EQ(Tasa(QStringLiteral("3")), QStringLiteral("IVA 27% general|27"));
    // The repeated exact search finds nothing now: one blank row, no message.
    EXPECT_EQ(panel->grdTasas->DataRowCount(), 1);
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("|")});
    const std::size_t mostrados = guion.Mostrados().size();
    // A double click on the blank row keeps rate 3 shown and shows no message.
    Elegir(1);
    EXPECT_EQ(panel->lblTasas[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(guion.Mostrados().size(), mostrados);

    // Cancel shows the table's last rate.
    panel->RealizarAccion(PanelHospedado::kCancelar);
    EXPECT_EQ(panel->txtTasas[1]->text(), QStringLiteral("Exento"));
    EXPECT_FALSE(panel->fraTasas->isEnabled());
}

TEST_F(PanelTasasPrueba, UnaTasaEnUsoNoSeBorraYUnaLibreSiConfirmando) {
    // Supplier 5 uses rate 2 in two columns and rate 3 in one; rate 1 is used by the template's
    // accounts.
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,TasaIVAInscr,TasaIVANoInscr,TasaIVARetenc)",
            {"5,'Uno SA','20123456786',1,4,2,2,3"});
    // Rate 2 appears as one supplier although two of its columns hold it, so suppliers are counted
    // rather than columns.
    const struct {
        const char* nombre;
        const char* id;
        QString porque;
    } enUso[] = {
        {"IVA 21%", "1", QStringLiteral("- 4 cuenta(s) de imputación")},
        {"IVA 10,5%", "2", QStringLiteral("- 1 proveedor(es)")},
        {"IVA 27%", "3", QStringLiteral("- 1 proveedor(es)")},
    };
    for (const auto& u : enUso) {
        SCOPED_TRACE(u.nombre);
        ui::Guion guion;
        Buscar(guion, QString::fromUtf8(u.nombre), qolta::frmBuscarDesc::Exacta);
        Elegir(1);
        // A Yes and an OK are both scripted so the delete is not stopped by a No; even so, the
        // notice refuses it and the rate stays stored.
        guion.Responder(ui::vbYes).Aceptar();
        panel->RealizarAccion(PanelHospedado::kEliminar);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Tasa en uso"));
        EXPECT_TRUE(guion.Ultimo().texto.contains(u.porque)) << guion.Ultimo().texto.toStdString();
        EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("pasaría a ser 0")));
        EXPECT_NE(Tasa(QString::fromUtf8(u.id)), QString());
    }

    ui::Guion guion;
    Buscar(guion, QStringLiteral("IVA"), qolta::frmBuscarDesc::QueContenga);
    ASSERT_EQ(Filas().size(), 5);
    // Rate 4 is located by its text rather than by a fixed row.
    Elegir(int(Filas().indexOf(QStringLiteral("4|IVA 5%"))) + 1);
    // No leaves rate 4 stored; the same delete answered Yes then removes it, rereads the list as
    // four rows and shows the last rate.
    guion.Responder(ui::vbNo);
    panel->RealizarAccion(PanelHospedado::kEliminar);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"));
    EXPECT_EQ(Tasa(QStringLiteral("4")), QStringLiteral("IVA 5%|5"));
    guion.Responder(ui::vbYes);
    panel->RealizarAccion(PanelHospedado::kEliminar);
    EXPECT_EQ(Tasa(QStringLiteral("4")), QString());
    EXPECT_EQ(Filas().size(), 4);
    EXPECT_EQ(panel->txtTasas[1]->text(), QStringLiteral("Exento"));
}

TEST_F(PanelTasasPrueba, LaBusquedaExactaComparaSinComodines) {
    // These insert as ids 7 to 10.
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion, Alicuota) VALUES ('Tasa 5%', 5)"));
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion, Alicuota) VALUES ('Tasa 5 especial', 5)"));
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion, Alicuota) VALUES ('Tasa_A', 1)"));
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion, Alicuota) VALUES ('TasaBA', 1)"));
    // Kind 0 is exact and ignores case: "Tasa 5%" does not reach "Tasa 5 especial", and "Tasa_A"
    // does not reach "TasaBA", so % and _ are literal. Kind 1 begins with "Tasa 5" and lists 8
    // before 7. Kind 2 finds only "IVA 21%" for "21%".
    prueba::ComprobarBusquedas(
        {
            {"Tasa 5%", 0, {QStringLiteral("7|Tasa 5%")}},
            {"tasa 5%", 0, {QStringLiteral("7|Tasa 5%")}},
            {"Tasa_A", 0, {QStringLiteral("9|Tasa_A")}},
            {"Tasa 5", 1, {QStringLiteral("8|Tasa 5 especial"), QStringLiteral("7|Tasa 5%")}},
            {"21%", 2, {QStringLiteral("1|IVA 21%")}},
        },
        QStringLiteral("Buscar tasa por descripción"), QStringLiteral("Inexistente"),
        [this] { panel->RealizarAccion(PanelHospedado::kBuscar); }, [this] { return Filas(); });
}

TEST_F(PanelTasasPrueba, ElListadoSaleEnLaVistaPreviaOAvisaQueNoHayDatos) {
    ui::Guion guion;
    guion.VistaPrevia();
    panel->RealizarAccion(PanelHospedado::kImprimir);
    const std::vector<ui::Mostrado> vistas = guion.De(ui::Clase::VistaPrevia);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].titulo, QStringLiteral("Listado de tasas"));
    // The page texts come from the last document the main window's report engine produced.
    const QStringList textos = ui::Ventana<qolta::frmPrincipal>::Instancia().reporte().LastDocument().pages.at(0).Texts();
    const QString todo = textos.join(QLatin1Char('|'));
    EXPECT_TRUE(textos.contains(QStringLiteral("Empresa de Prueba SA"))) << todo.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Listado de tasas"))) << todo.toStdString();
    // "Exento" must come before "IVA 21%" in the listing's text order.
    const int exento = int(textos.indexOf(QStringLiteral("Exento")));
    const int iva21 = int(textos.indexOf(QStringLiteral("IVA 21%")));
    EXPECT_GE(exento, 0) << todo.toStdString();
    EXPECT_GT(iva21, exento);
    // Rate 2's 10.5 prints with a comma and two decimals.
    EXPECT_TRUE(textos.contains(QStringLiteral("10,50"))) << todo.toStdString();

    // With the table empty, print shows a notice and no second preview.
    Ejecutar(QStringLiteral("DELETE FROM Tasas"));
    guion.Aceptar();
    panel->RealizarAccion(PanelHospedado::kImprimir);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No hay datos para imprimir en el informe."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Imprimir informe"));
    EXPECT_EQ(guion.De(ui::Clase::VistaPrevia).size(), 1u);
}

TEST_F(PanelTasasPrueba, LaAlicuotaSoloAceptaDigitosYComa) {
    panel->RealizarAccion(PanelHospedado::kNuevo);
    panel->show();
    // The letter, the point and the minus are dropped as typed, so only "10,5" remains.
    QTest::keyClicks(panel->txtTasas[2], QStringLiteral("1a0.-,5"));
    EXPECT_EQ(panel->txtTasas[2]->text(), QStringLiteral("10,5"));
}

}  // namespace

namespace {

// A rate another desk deleted while it is modified here: the save stores
// nothing, says the data is gone, and the list is read again without it.
TEST_F(PanelTasasPrueba, UnaTasaBorradaPorOtroNoSeGuardaYSeDice) {
    ui::Guion guion;
    Buscar(guion, QStringLiteral("IVA 5%"), qolta::frmBuscarDesc::Exacta);
    ASSERT_EQ(Filas(), QStringList{QStringLiteral("4|IVA 5%")});
    Elegir(1);
    panel->RealizarAccion(PanelHospedado::kModificar);
    Escribir(QStringLiteral("IVA 5 %"), QStringLiteral("5"));
    // Another connection deletes rate 4 while it is being modified here.
    EnOtroEscritorio(QStringLiteral("DELETE FROM Tasas WHERE IdTasa = 4"));
    guion.Aceptar();
    panel->RealizarAccion(PanelHospedado::kGuardar);
    // Two messages: the scripted prompt and the notice that the record is gone.
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
    EXPECT_FALSE(panel->DatosCorrectos());
    EXPECT_EQ(Tasa(QStringLiteral("4")), QString());
    // The exact search for "IVA 5%" reruns and finds nothing.
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("|")});
}

// A save while another desk writes to the company's file is told as that:
// the rate's name is fine, and the same save stores it once the desk is done.
TEST_F(PanelTasasPrueba, OtroEscritorioEscribiendoNoEsUnaDescripcionDuplicada) {
    // One pass adds a rate (id 7) and one renames rate 4; in both cases the keys are typed over
    // selected text, as a user would.
    for (const bool renombre : {false, true}) {
        SCOPED_TRACE(renombre ? "renombre" : "nueva");
        const QString id = renombre ? QStringLiteral("4") : QStringLiteral("7");
        ui::Guion guion;
        if (renombre) {
            Buscar(guion, QStringLiteral("IVA 5%"), qolta::frmBuscarDesc::Exacta);
            Elegir(1);
            panel->RealizarAccion(PanelHospedado::kModificar);
        } else {
            panel->RealizarAccion(PanelHospedado::kNuevo);
        }
        panel->txtTasas[1]->setFocus();
        panel->txtTasas[1]->selectAll();
        QTest::keyClicks(panel->txtTasas[1], renombre ? QStringLiteral("IVA 5 % reducido") : QStringLiteral("IVA 19%"));
        panel->txtTasas[2]->selectAll();
        QTest::keyClicks(panel->txtTasas[2], renombre ? QStringLiteral("5") : QStringLiteral("19"));
        // The snapshot is empty for the addition and "IVA 5%|5" for the rename, and must survive
        // the refused save.
        const QString antes = Tasa(id);
        const std::size_t mostrados = guion.Mostrados().size();
        {
            // The other desk's write is held until this block ends.
            const auto escritura = OtroEscritorioEscribiendo();
            guion.Aceptar();
            panel->RealizarAccion(PanelHospedado::kGuardar);
            // Exactly one new message, the company-in-use one rather than a duplicate description.
            ASSERT_EQ(guion.Mostrados().size(), mostrados + 1);
            EXPECT_EQ(guion.Ultimo().texto, prueba::EmpresaEnUso());
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa en uso"));
            EXPECT_FALSE(panel->DatosCorrectos());
            // The frame stays open, so the same save can be repeated.
            EXPECT_TRUE(panel->fraTasas->isEnabled());
        }
        EXPECT_EQ(Tasa(id), antes);
        // Once the write is released, the same save stores the rate with no new message.
        panel->RealizarAccion(PanelHospedado::kGuardar);
        EXPECT_EQ(guion.Mostrados().size(), mostrados + 1);
        EXPECT_TRUE(panel->DatosCorrectos());
        EXPECT_EQ(Tasa(id), renombre ? QStringLiteral("IVA 5 % reducido|5") : QStringLiteral("IVA 19%|19"));
    }
}

}  // namespace
