// "Siguiente comprobante": vouchers of both books typed into the entry panel
// through its controls and found in the company database with their header
// and amount rows; credit notes negated; amounts exact to the cent; nothing
// stored, and the fields kept, when an amount row fails or a voucher-total
// row is still in the grid, or its counterpart is gone; the sales totals
// modes split once; the dollar conversion on a retry and with the amounts
// kept; the advance of the sales number; and, whatever saves, the
// counterpart that the code box names.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "masterdata/paneltipocomprobante.h"
#include "shell/frmbuscardesc.h"
#include "locale/separadores.h"
#include "qolta/shell/ventana_empresas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "support/teclado.h"
#include "vouchers/panelivacompras.h"
#include "vouchers/panelivacompras_guardar.h"
#include "vouchers/ventanaiva.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <memory>
#include <vector>

using com::Variant;
using qolta::PanelIVACompras;

namespace {

const QString kCuit = prueba::CuitValido(QStringLiteral("3071234567"));

using Importe = prueba::ImporteGuardado;

// A company (position 4, open period 03-2024) made current in the main
// window, a registered supplier 5 and a registered customer 7.
class Guardado : public prueba::PanelEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresaConComaDecimal();
        ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PeriodoEmpresa(), QStringLiteral("03-2024"));
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                "VALUES (5,'Proveedor SA','") + kCuit + QStringLiteral("',1,4)"));
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                "VALUES (7,'Cliente SRL','") + kCuit + QStringLiteral("',1,4)"));
    }
    void TearDown() override {
        PanelEnVentana::TearDown();
        loc::ResetFromSystem();
    }

    // The header as a user types it: type, letter, point of sale, number,
    // date and the counterpart's code (whose lookup may fill the grid).
    void Cabecera(const QString& tipo, const QString& numero, int codigo) {
        ElegirTipoExistente(tipo);
        Reemplazar(panel->txtIVA[11], QStringLiteral("a"));
        Reemplazar(panel->txtIVA[12], QStringLiteral("1"));
        Reemplazar(panel->txtIVA[13], numero);
        panel->dteIVACompras->setFocus();
        panel->dteIVACompras->setDate(QDate(2024, 3, 15));
        Reemplazar(panel->txtIVA[2], QString::number(codigo));
    }

    // One amount row typed into the grid: amount, type, account and, when
    // given, the VAT typed by hand.
    void Fila(int fila, const QString& importe, const QString& tipo, const QString& cuenta, const QString& iva = {}) {
        if (Grilla().DataRowCount() < fila) Grilla().SetDataRowCount(fila);
        EscribirCelda(fila, 1, importe);
        ElegirEnCelda(fila, 2, tipo);
        ElegirEnCelda(fila, 3, cuenta);
        if (!iva.isEmpty()) EscribirCelda(fila, 5, iva);
    }
    void Siguiente() { QTest::mouseClick(panel->btnIVACompras[0], Qt::LeftButton); }
    // "Siguiente comprobante" refused with one box: its text begins so, says
    // nothing was stored, and bears that title.
    void SiguienteRechazado(const char* texto, const char* titulo) {
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_TRUE(guion.Ultimo().texto.startsWith(QString::fromUtf8(texto))) << guion.Ultimo().texto.toStdString();
        EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("El comprobante no se guardó."))) << guion.Ultimo().texto.toStdString();
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(titulo));
    }
    // "Siguiente comprobante" refused so, with nothing stored; then, with the
    // type chosen again where it was replaced (`tipoDeNuevo`, none when
    // empty), the label showing `contraparte` and the typed row of 100 kept,
    // the next one stores the voucher, of type `tipo`, for the fixture's
    // supplier 5 or customer 7.
    void RechazadoYLuegoGuardado(bool compra, const char* texto, const char* titulo, const char* tipoDeNuevo,
                                 const char* contraparte, long tipo) {
        SiguienteRechazado(texto, titulo);
        EXPECT_TRUE(Cabeceras(compra).empty());
        if (*tipoDeNuevo) ElegirTipoExistente(QString::fromUtf8(tipoDeNuevo), false);
        EXPECT_TRUE(panel->lblIva[5]->text().startsWith(QString::fromUtf8(contraparte))) << panel->lblIva[5]->text().toStdString();
        ASSERT_EQ(Grilla().DataRowCount(), 1);
        EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));
        ui::Guion guion;
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        ASSERT_EQ(Cabeceras(compra).size(), 1u);
        EXPECT_EQ(Cabeceras(compra)[0].tipo, tipo);
        EXPECT_EQ(Cabeceras(compra)[0].contraparte, compra ? 5 : 7);
    }

    QString RegistroDeErrores() const {
        QFile f(carpeta.Ruta(QStringLiteral("prog/Error.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

// The accounts of the template: purchases 1 "Mercaderías", 2 "Servicios",
// 4 "Gastos exentos"; sales 5 "Ventas gravadas", 6 "Ventas exentas".
TEST_F(Guardado, UnComprobanteTecleadoQuedaEnLaBaseConSusFilas) {
    struct Caso {
        bool compra;
        const char* tipo;
        long idTipo;
        double signo;
        const char* gravada;  // account names, and their ids
        const char* exenta;
        const char* interna;
        QString idGravada, idExenta, idInterna;
        const char* numeroDespues;  // the number box after the save
    };
    const Caso casos[] = {
        {true, "Factura", 1, 1, "Mercaderías", "Gastos exentos", "Servicios", "1", "4", "2", "00000123"},
        {true, "Nota de C", 3, -1, "Mercaderías", "Gastos exentos", "Servicios", "1", "4", "2", "00000123"},
        {false, "Factura", 1, 1, "Ventas gravadas", "Ventas exentas", "Ventas gravadas", "5", "6", "5", "00000124"},
        {false, "Nota de C", 3, -1, "Ventas gravadas", "Ventas exentas", "Ventas gravadas", "5", "6", "5", "00000124"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.compra ? "compras " : "ventas ") + c.tipo);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        ui::Guion guion;
        PanelIVACompras& p = Abrir(c.compra);
        Cabecera(QString::fromUtf8(c.tipo), QStringLiteral("123"), c.compra ? 5 : 7);
        // Amounts exact to the cent, a row left at 0 (not stored), and the
        // internal tax.
        Fila(1, QStringLiteral("1234567,89"), QStringLiteral("Neto Gravado"), QString::fromUtf8(c.gravada),
             QStringLiteral("259259,26"));
        Fila(2, QStringLiteral("0,1"), QStringLiteral("Exento"), QString::fromUtf8(c.exenta));
        Fila(3, QStringLiteral("5,05"), QStringLiteral("Impuesto Interno"), QString::fromUtf8(c.interna));
        Fila(4, QStringLiteral("0"), QStringLiteral("Exento"), QString::fromUtf8(c.exenta));
        // An amount without type or account is no row the save can store:
        // it is named, nothing is stored, and the row deleted with Supr
        // lets the voucher be stored.
        Grilla().SetDataRowCount(5);
        EscribirCelda(5, 1, QStringLiteral("7"));
        {
            ui::Guion aviso;
            aviso.Aceptar();
            Siguiente();
            prueba::UnAviso(aviso, QStringLiteral("La fila 5 tiene un importe sin tipo de importe.\r\nElija el tipo de "
                                                  "importe de la fila o bórrela (tecla Supr) y vuelva a guardar el "
                                                  "comprobante."),
                            QStringLiteral("Fila incompleta"));
            EXPECT_FALSE(p.DatosCorrectos());
            EXPECT_TRUE(Cabeceras(c.compra).empty());
            EXPECT_EQ(Grilla().Row(), 5);
            EXPECT_EQ(Grilla().Col(), 2);
            Tecla(Qt::Key_Delete);
            EXPECT_EQ(Grilla().DataRowCount(), 4);
        }
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        EXPECT_TRUE(p.DatosCorrectos());

        const auto cabeceras = Cabeceras(c.compra);
        ASSERT_EQ(cabeceras.size(), 1u);
        const auto& h = cabeceras[0];
        EXPECT_EQ(h.tipo, c.idTipo);
        EXPECT_EQ(h.fecha, QDate(2024, 3, 15));
        EXPECT_EQ(h.numero, QStringLiteral("A000100000123"));
        EXPECT_EQ(h.contraparte, c.compra ? 5 : 7);
        EXPECT_EQ(h.impuestoInterno, c.signo * 5.05);
        EXPECT_EQ(h.cuentaInterno, c.idInterna);
        EXPECT_EQ(h.ivaPercepcion, 0);
        EXPECT_EQ(h.cuentaPercepcion, QString());
        EXPECT_EQ(h.periodo, QStringLiteral("03-2024"));
        EXPECT_EQ(h.despacho, QString());
        const std::vector<Importe> esperados = {
            {c.signo * 1234567.89, c.idGravada, c.signo * 259259.26, 0, QStringLiteral("NG"), h.id},
            {c.signo * 0.1, c.idExenta, 0, 0, QStringLiteral("EX"), h.id},
        };
        EXPECT_EQ(Importes(c.compra), esperados);

        // Ready for the next voucher: amounts cleared, header kept, the
        // sales number advanced.
        EXPECT_EQ(Grilla().DataRowCount(), 1);
        EXPECT_TRUE(Grilla().CellAt(1, 1).Value().IsEmpty());
        for (int i = 3; i <= 10; ++i) EXPECT_EQ(p.txtIVA[i]->text(), QStringLiteral("0"));
        EXPECT_TRUE(p.cboIvaCompras->currentText().startsWith(QString::fromUtf8(c.tipo)));
        EXPECT_EQ(p.txtIVA[11]->text(), QStringLiteral("A"));
        EXPECT_EQ(p.txtIVA[12]->text(), QStringLiteral("0001"));
        EXPECT_EQ(p.txtIVA[13]->text(), QString::fromLatin1(c.numeroDespues));
        EXPECT_EQ(p.txtIVA[2]->text(), QString::number(c.compra ? 5 : 7));
        EXPECT_EQ(p.dteIVACompras->date(), QDate(2024, 3, 15));
        EXPECT_EQ(Foco(), p.txtIVA[11]);
        // Nothing pending: action 1 now only closes.
        p.RealizarAccion(1);
        EXPECT_EQ(Cabeceras(c.compra).size(), 1u);
        EXPECT_FALSE(p.btnIVACompras[0]->isEnabled());
    }
}

// The date typed into the date box after a click anywhere in it is the
// date stored, whatever date the box showed; the voucher is stored with
// "Siguiente comprobante" or Alt+S, neither of which takes the focus from
// the box. A date that does not exist is refused with a notice, nothing is
// stored, and the box shows the date it held.
TEST_F(Guardado, LaFechaTecleadaEsLaGuardada) {
    struct Caso {
        QDate antes;
        int caracter;  // where the click leaves the caret: 1 mid-day, 4 mid-month, 8 mid-year
        const char* tecleado;
        bool conAltS;
        QDate guardada;  // invalid: refused
    };
    const Caso casos[] = {
        {QDate(2026, 12, 14), 1, "15/03/2024", false, QDate(2024, 3, 15)},
        {QDate(2026, 12, 14), 4, "15/03/2024", false, QDate(2024, 3, 15)},
        {QDate(2026, 12, 14), 8, "15032024", true, QDate(2024, 3, 15)},
        {QDate(2024, 2, 29), 1, "31/03/2024", false, QDate(2024, 3, 31)},
        {QDate(2023, 11, 30), 0, "31032024", true, QDate(2024, 3, 31)},
        {QDate(2024, 3, 14), 3, "02", false, QDate(2024, 2, 14)},
        {QDate(2024, 2, 29), 1, "31/02/2024", false, QDate()},
        {QDate(2023, 11, 30), 1, "31", true, QDate()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + " en " + std::to_string(c.caracter) + " sobre " +
                     c.antes.toString(Qt::ISODate).toStdString());
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        PanelIVACompras& p = Abrir(true);
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
        Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"));
        p.dteIVACompras->SetValue(com::DateTime(c.antes));
        prueba::ClicEnCaracter(p.dteIVACompras, c.caracter);
        ASSERT_EQ(Foco(), p.dteIVACompras);
        Teclear(QString::fromLatin1(c.tecleado));
        ui::Guion guion;
        if (!c.guardada.isValid()) guion.Aceptar();
        if (c.conAltS)
            Tecla(Qt::Key_S, Qt::AltModifier);
        else
            Siguiente();
        const auto cabeceras = Cabeceras(true);
        if (c.guardada.isValid()) {
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            ASSERT_EQ(cabeceras.size(), 1u);
            EXPECT_EQ(cabeceras[0].fecha, c.guardada);
            EXPECT_EQ(p.dteIVACompras->date(), c.guardada);
        } else {
            prueba::UnAviso(guion, QStringLiteral("La fecha ingresada no existe.") + ui::vbCrLf +
                                       QStringLiteral("Por favor ingrese nuevamente la fecha."),
                            QStringLiteral("Fecha incorrecta"));
            EXPECT_TRUE(cabeceras.empty());
            EXPECT_FALSE(p.DatosCorrectos());
            EXPECT_EQ(p.dteIVACompras->Text(), c.antes.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(Foco(), p.dteIVACompras);
            EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));
        }
    }
}

// The letter shows in capitals as it is typed: a voucher stored with the
// focus still in the letter box ("Siguiente comprobante" takes no focus)
// leaves the box showing the letter as stored.
TEST_F(Guardado, LaLetraSeVeEnMayusculaAlTeclearla) {
    ui::Guion guion;
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"));
    p.txtIVA[11]->setFocus();
    Tecla(Qt::Key_Backspace);
    Teclear(QStringLiteral("a"));
    EXPECT_EQ(p.txtIVA[11]->text(), QStringLiteral("A"));
    ASSERT_EQ(Foco(), p.txtIVA[11]);
    Siguiente();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    ASSERT_EQ(Cabeceras(true).size(), 1u);
    EXPECT_EQ(Cabeceras(true)[0].numero, QStringLiteral("A000100000123"));
    EXPECT_EQ(p.txtIVA[11]->text(), QStringLiteral("A"));
}

// A letter the VAT positions allow but the voucher type has no AFIP code
// for is refused by "Siguiente comprobante" and by Alt+S: nothing is stored,
// the focus goes to the letter box, and the letter typed again is saved.
TEST_F(Guardado, UnaLetraSinCodigoDeAFIPNoSeGuardaYVuelveALaLetra) {
    const QString aviso = QStringLiteral("La letra del comprobante ingresada es incorrecta.") + ui::vbCrLf +
                          QStringLiteral("El tipo de comprobante Recibo solo lleva las letras A, B, C o M.");
    for (const bool conAltS : {false, true}) {
        SCOPED_TRACE(conAltS ? "Alt+S" : "Siguiente comprobante");
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        PanelIVACompras& p = Abrir(false);
        Cabecera(QStringLiteral("Recibo"), QStringLiteral("57"), 7);
        Reemplazar(p.txtIVA[11], QStringLiteral("e"));
        Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Ventas gravadas"));
        {
            ui::Guion guion;
            guion.Aceptar();
            if (conAltS)
                Tecla(Qt::Key_S, Qt::AltModifier);
            else
                Siguiente();
            prueba::UnAviso(guion, aviso, QStringLiteral("Letra comprobante incorrecta"));
        }
        EXPECT_TRUE(Cabeceras(false).empty());
        EXPECT_TRUE(Importes(false).empty());
        EXPECT_EQ(Foco(), p.txtIVA[11]);
        EXPECT_EQ(p.txtIVA[11]->text(), QStringLiteral("E"));
        EXPECT_EQ(Grilla().CellAt(1, 1).Value().CDbl(), 100);

        ui::Guion guion;
        Tecla(Qt::Key_Backspace);
        Teclear(QStringLiteral("b"));
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        const auto cabeceras = Cabeceras(false);
        ASSERT_EQ(cabeceras.size(), 1u);
        EXPECT_EQ(cabeceras[0].tipo, 4);
        EXPECT_EQ(cabeceras[0].numero, QStringLiteral("B000100000057"));
        EXPECT_EQ(Importes(false).size(), 1u);
    }
}

TEST_F(Guardado, ImportacionYMantenerImportes) {
    ui::Guion guion;
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("9"), 5);
    QTest::mouseClick(p.chkImportacion, Qt::LeftButton);
    Teclear(QStringLiteral("24001IC04'00123X"));
    QTest::mouseClick(p.chkIVA[0], Qt::LeftButton);
    Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"), QStringLiteral("21"));
    // An apostrophe in the number text is stored as it is.
    p.txtIVA[13]->setText(QStringLiteral("9'"));
    Siguiente();
    EXPECT_TRUE(guion.Mostrados().empty());
    const auto cabeceras = Cabeceras(true);
    ASSERT_EQ(cabeceras.size(), 1u);
    EXPECT_EQ(cabeceras[0].numero, QStringLiteral("A00019'"));
    EXPECT_EQ(cabeceras[0].despacho, QStringLiteral("24001IC04'00123X"));
    // "Mantener importes": the amounts and the dispatch number stay on screen.
    EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));
    EXPECT_EQ(p.txtIVA[14]->text(), QStringLiteral("24001IC04'00123X"));
    EXPECT_EQ(Importes(true).size(), 1u);
}

TEST_F(Guardado, UnaFilaQueFallaNoDejaNadaYLosCamposQuedan) {
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"), QStringLiteral("21"));
    Fila(2, QStringLiteral("50"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos"));
    // The second row's account is gone by the time the voucher is stored:
    // the save refuses it as what it is, no unexpected error.
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='4'"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cuenta de imputación inexistente"));
    }
    EXPECT_FALSE(RegistroDeErrores().contains(QStringLiteral("GuardarComprobante")));
    EXPECT_FALSE(p.DatosCorrectos());
    EXPECT_TRUE(Cabeceras(true).empty());
    EXPECT_TRUE(Importes(true).empty());
    // Everything as typed, so the user can correct and store again.
    ASSERT_EQ(Grilla().DataRowCount(), 2);
    EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));
    EXPECT_EQ(Grilla().CellAt(2, 1).Value(), Variant(50.0));
    EXPECT_EQ(Grilla().CellAt(2, 3).Value().ToText(), QStringLiteral("4"));
    EXPECT_EQ(p.txtIVA[13]->text(), QStringLiteral("00000123"));

    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('4','Gastos exentos','Compra',6)"));
    ui::Guion guion;
    p.RealizarAccion(1);  // still pending: action 1 stores it
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_TRUE(p.DatosCorrectos());
    ASSERT_EQ(Cabeceras(true).size(), 1u);
    EXPECT_EQ(Importes(true).size(), 2u);
}

// On a full disk the save says so, naming the company's file: nothing is
// stored, everything typed stays, and once there is room the same voucher
// is stored. Run by DiscoLleno.LasVentanasLoDicenYNoPierdenNada.
TEST_F(Guardado, DISABLED_EnUnDiscoLlenoNoSeGuardaNadaYLosCamposQuedan) {
    if (!EmpresaEnDiscoLleno()) GTEST_SKIP() << "nothing can be mounted here";
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"), QStringLiteral("21"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Disco lleno"));
        EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("No se pudo escribir '%1': no queda espacio en el disco.")
                                                      .arg(Base(kCuit + QStringLiteral(".mdb")))))
            << guion.Ultimo().texto.toStdString();
    }
    EXPECT_FALSE(p.DatosCorrectos());
    EXPECT_TRUE(Cabeceras(true).empty());
    EXPECT_TRUE(Importes(true).empty());
    EXPECT_EQ(p.txtIVA[13]->text(), QStringLiteral("00000123"));
    ASSERT_EQ(Grilla().DataRowCount(), 1);
    EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));

    LiberarDisco();
    ui::Guion guion;
    p.RealizarAccion(1);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_TRUE(p.DatosCorrectos());
    EXPECT_EQ(Cabeceras(true).size(), 1u);
    EXPECT_EQ(Importes(true).size(), 1u);
}

// The saves of the entry panel, the modification window and the customer
// panel on a full disk, each in a mount namespace of its own.
TEST(DiscoLleno, LasVentanasLoDicenYNoPierdenNada) { prueba::CorrerEnMontajePropio(QStringLiteral("*.DISABLED_EnUnDiscoLleno*")); }

// Under each of the office's conditions the save says what is in the way,
// naming the company's file (and the folder), never as a program fault:
// nothing is stored, everything typed stays, and once the condition is gone
// the same voucher is stored.
class GuardadoBajoCondicion : public Guardado, public ::testing::WithParamInterface<prueba::CondicionDeOficina> {
protected:
    void Comprobar() {
        const prueba::CondicionDeOficina condicion = GetParam();
        PanelIVACompras& p = Abrir(true);
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
        Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"), QStringLiteral("21"));
        {
            QString porQueNo;
            const std::shared_ptr<void> hecha = Hacer(condicion, &porQueNo);
            if (!hecha) GTEST_SKIP() << porQueNo.toStdString();
            ui::Guion guion;
            guion.Aceptar();
            Siguiente();
            ComprobarAviso(guion, condicion);
            EXPECT_FALSE(p.DatosCorrectos());
        }
        EXPECT_TRUE(Cabeceras(true).empty());
        EXPECT_TRUE(Importes(true).empty());
        EXPECT_EQ(p.txtIVA[13]->text(), QStringLiteral("00000123"));
        ASSERT_EQ(Grilla().DataRowCount(), 1);
        EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));

        ui::Guion guion;
        p.RealizarAccion(1);
        EXPECT_TRUE(guion.Mostrados().empty());
        EXPECT_TRUE(p.DatosCorrectos());
        EXPECT_EQ(Cabeceras(true).size(), 1u);
        EXPECT_EQ(Importes(true).size(), 1u);
    }
};

// The read-only disk is mounted in a mount namespace of the test's own.
TEST_P(GuardadoBajoCondicion, NoSeGuardaNadaYSeDiceQuePasa) {
    if (GetParam() == prueba::CondicionDeOficina::SoloLectura)
        prueba::CorrerEnMontajePropio(QStringLiteral("*GuardadoBajoCondicion.DISABLED_EnSuMontaje*/SoloLectura"));
    else
        Comprobar();
}

TEST_P(GuardadoBajoCondicion, DISABLED_EnSuMontaje) { Comprobar(); }

INSTANTIATE_TEST_SUITE_P(Condiciones, GuardadoBajoCondicion,
                         ::testing::Values(prueba::CondicionDeOficina::SinPermiso, prueba::CondicionDeOficina::SoloLectura,
                                           prueba::CondicionDeOficina::OtroPrograma),
                         [](const auto& info) { return std::string(prueba::NombreDe(info.param)); });

TEST_F(Guardado, UnaFilaDeTotalComprobanteNoSeGuarda) {
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    Fila(1, QStringLiteral("121"), QStringLiteral("Total comprobante"), QStringLiteral("Mercaderías"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La fila 1 es de tipo \"Total comprobante\", que no "
                                                       "se guarda.\r\nCambie el tipo de esa fila por el del importe que "
                                                       "corresponda y vuelva a guardar el comprobante."));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Total comprobante"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    }
    EXPECT_FALSE(p.DatosCorrectos());
    EXPECT_TRUE(Cabeceras(true).empty());
    EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(121.0));

    // Typed as the net amount it stands for, the voucher is stored.
    ElegirEnCelda(1, 2, QStringLiteral("Neto Gravado"));
    ui::Guion guion;
    Siguiente();
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_TRUE(p.DatosCorrectos());
    EXPECT_EQ(Importes(true).size(), 1u);
}

// Sales in "Totales comúnes" and "Cigarrillos": an amount typed as a net or
// as a voucher total is split into its net and VAT once, and stored so;
// choosing the split row's account again does not split it a second time.
TEST_F(Guardado, VentasPorTotalesSeDividenUnaVez) {
    struct Caso {
        int modo;
        const char* importe;
        const char* tipo;
        QStringList filas;  // the grid: "amount|type|account|rate|VAT"
        double neto, iva, impuestoInterno;
    };
    const Caso casos[] = {
        {1, "242", "Neto Gravado", {"200|0|5|21|42"}, 200, 42, 0},
        {1, "242", "Total comprobante", {"200|0|5|21|42"}, 200, 42, 0},
        {3, "1000", "Neto Gravado", {"273,6|0|5|21|57,46", "668,94|3|5|21|"}, 273.6, 57.46, 668.94},
        {3, "1000", "Total comprobante", {"273,6|0|5|21|57,46", "668,94|3|5|21|"}, 273.6, 57.46, 668.94},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.modo) + " " + c.tipo);
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        ui::Guion guion;
        PanelIVACompras& p = Abrir(false);
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 7);
        QTest::mouseClick(p.opt[c.modo], Qt::LeftButton);
        Fila(1, QString::fromLatin1(c.importe), QString::fromUtf8(c.tipo), QStringLiteral("Ventas gravadas"));
        ElegirEnCelda(1, 3, QStringLiteral("Ventas gravadas"));
        // The internal tax a split leaves gets its account.
        if (Grilla().DataRowCount() > 1) ElegirEnCelda(2, 3, QStringLiteral("Ventas gravadas"));
        EXPECT_EQ(FilasComoTexto(5), c.filas);
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        const auto cabeceras = Cabeceras(false);
        ASSERT_EQ(cabeceras.size(), 1u);
        EXPECT_EQ(cabeceras[0].impuestoInterno, c.impuestoInterno);
        const std::vector<Importe> esperados = {{c.neto, QStringLiteral("5"), c.iva, 0, QStringLiteral("NG"), cabeceras[0].id}};
        EXPECT_EQ(Importes(false), esperados);
    }
}

// An internal tax of any size is stored to the cent: the save reads it back
// from its totals box, which shows every figure whole, however long its text.
TEST_F(Guardado, UnImpuestoInternoLargoSeGuardaAlCentavo) {
    const std::pair<const char*, double> casos[] = {{"99999,99", 99999.99}, {"1234567,89", 1234567.89}, {"123456789,01", 123456789.01}};
    for (const auto& [tecleado, interno] : casos) {
        SCOPED_TRACE(tecleado);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        ui::Guion guion;
        PanelIVACompras& p = Abrir(true);
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
        Fila(1, QStringLiteral("1000"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"));
        Fila(2, QString::fromLatin1(tecleado), QStringLiteral("Impuesto Interno"), QStringLiteral("Servicios"));
        EXPECT_EQ(p.txtIVA[5]->text(), loc::FormatCurrency(interno));
        EXPECT_EQ(p.txtIVA[10]->text(), loc::FormatCurrency(1210 + interno));
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        const auto cabeceras = Cabeceras(true);
        ASSERT_EQ(cabeceras.size(), 1u);
        EXPECT_EQ(cabeceras[0].impuestoInterno, interno);
        EXPECT_EQ(cabeceras[0].cuentaInterno, QStringLiteral("2"));
    }
}

// An account typed by the start of its name, blank included, and Enter:
// "Ventas grav" is "Ventas gravadas" (21 %), never "Ventas exentas" (0 %),
// which comes first in the list; the row's VAT follows from it and is stored
// with it.
TEST_F(Guardado, LaCuentaTecleadaPorElComienzoDeSuNombre) {
    ui::Guion guion;
    PanelIVACompras& p = Abrir(false);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 7);
    EscribirCelda(1, 1, QStringLiteral("10000"));
    ElegirEnCelda(1, 2, QStringLiteral("Neto Gravado"));
    EscribirCelda(1, 3, QStringLiteral("Ventas grav"));
    EXPECT_EQ(Valor(1, 3), Variant("5"));
    EXPECT_EQ(Grilla().CellAt(1, 3).Text(), QStringLiteral("Ventas gravadas"));
    EXPECT_EQ(Valor(1, 4), Variant(21.0));
    EXPECT_EQ(Valor(1, 5), Variant(2100.0));
    EXPECT_EQ(p.txtIVA[6]->text(), loc::FormatCurrency(2100));
    EXPECT_EQ(p.txtIVA[10]->text(), loc::FormatCurrency(12100));

    Siguiente();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    const auto cabeceras = Cabeceras(false);
    ASSERT_EQ(cabeceras.size(), 1u);
    const std::vector<Importe> esperados = {{10000, QStringLiteral("5"), 2100, 0, QStringLiteral("NG"), cabeceras[0].id}};
    EXPECT_EQ(Importes(false), esperados);
}

TEST_F(Guardado, EnDolaresSeConvierteUnaSolaVezAunqueSeReintente) {
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    QTest::mouseClick(p.chkDolar, Qt::LeftButton);
    Reemplazar(p.txtIVA[1], QStringLiteral("2"));
    Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"), QStringLiteral("21"));
    Fila(2, QStringLiteral("3,5"), QStringLiteral("Impuesto Interno"), QStringLiteral("Servicios"));
    Fila(3, QStringLiteral("50"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos"));
    // Two attempts refused: an account gone, then a rate that is no number.
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='4'"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        EXPECT_EQ(guion.Mostrados().size(), 1u);
    }
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('4','Gastos exentos','Compra',6)"));
    Reemplazar(p.txtIVA[1], QStringLiteral("dos"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cotización del dólar"));
    }
    EXPECT_TRUE(Cabeceras(true).empty());
    // The first attempt converted the grid: it shows pesos, once.
    EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(200.0));
    EXPECT_EQ(Grilla().CellAt(1, 5).Value(), Variant(42.0));
    EXPECT_EQ(p.txtIVA[5]->text(), QStringLiteral("$ 7,00"));

    p.txtIVA[1]->setText(QStringLiteral("2"));
    ui::Guion guion;
    Siguiente();
    EXPECT_TRUE(guion.Mostrados().empty());
    const auto cabeceras = Cabeceras(true);
    ASSERT_EQ(cabeceras.size(), 1u);
    EXPECT_EQ(cabeceras[0].impuestoInterno, 7.0);
    const std::vector<Importe> esperados = {
        {200, QStringLiteral("1"), 42, 0, QStringLiteral("NG"), cabeceras[0].id},
        {100, QStringLiteral("4"), 0, 0, QStringLiteral("EX"), cabeceras[0].id},
    };
    EXPECT_EQ(Importes(true), esperados);
}

// "Mantener importes" with a dollar voucher: after the save the grid and the
// totals show the pesos stored; kept rows stored again as the next voucher
// are not converted a second time, an amount typed again is.
TEST_F(Guardado, EnDolaresMantenerImportesDejaLosPesos) {
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    QTest::mouseClick(p.chkDolar, Qt::LeftButton);
    Reemplazar(p.txtIVA[1], QStringLiteral("2"));
    QTest::mouseClick(p.chkIVA[0], Qt::LeftButton);
    Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"));
    Fila(2, QStringLiteral("50"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos"));
    struct Paso {
        const char* numero;
        const char* exento;  // typed again into row 2 before the save; nullptr: kept
        QStringList filas;   // the grid after the save: "amount|VAT"
        QStringList totales;  // net taxed, exempt, VAT, total
        double exentoGuardado;
    };
    const Paso pasos[] = {
        {"123", nullptr, {"200|42", "100|"}, {"$ 200,00", "$ 100,00", "$ 42,00", "$ 342,00"}, 100},
        {"124", nullptr, {"200|42", "100|"}, {"$ 200,00", "$ 100,00", "$ 42,00", "$ 342,00"}, 100},
        {"125", "60", {"200|42", "120|"}, {"$ 200,00", "$ 120,00", "$ 42,00", "$ 362,00"}, 120},
    };
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.numero);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Reemplazar(p.txtIVA[13], QString::fromLatin1(paso.numero));
        if (paso.exento) EscribirCelda(2, 1, QString::fromLatin1(paso.exento));
        ui::Guion guion;
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        QStringList filas;
        for (int f = 1; f <= Grilla().DataRowCount(); ++f)
            filas << Grilla().CellAt(f, 1).Value().ToText() + QLatin1Char('|') + Grilla().CellAt(f, 5).Value().ToText();
        EXPECT_EQ(filas, paso.filas);
        EXPECT_EQ((QStringList{p.txtIVA[3]->text(), p.txtIVA[4]->text(), p.txtIVA[6]->text(), p.txtIVA[10]->text()}),
                  paso.totales);
        const auto cabeceras = Cabeceras(true);
        ASSERT_EQ(cabeceras.size(), 1u);
        const std::vector<Importe> esperados = {
            {200, QStringLiteral("1"), 42, 0, QStringLiteral("NG"), cabeceras[0].id},
            {paso.exentoGuardado, QStringLiteral("4"), 0, 0, QStringLiteral("EX"), cabeceras[0].id},
        };
        EXPECT_EQ(Importes(true), esperados);
    }
}

TEST_F(Guardado, ElNumeroDeVentasAvanzaConAutonumerar) {
    struct Caso {
        bool compra;
        const char* tipo;
        const char* numero;   // as typed
        bool autonumerar;
        const char* despues;  // the number box after the save
    };
    const Caso casos[] = {
        {false, "Factura", "123", true, "00000124"},
        {false, "Factura", "99999999", true, "100000000"},
        {false, "Cierre Z", "999", true, "001000"},
        {false, "Factura", "1/50", true, "00000002"},
        {false, "Factura", "X-7", true, "X-7"},  // no number: left as it is
        {false, "Factura", "123", false, "00000123"},
        {true, "Factura", "123", true, "00000123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + (c.compra ? " compras" : " ventas"));
        ui::Guion guion;
        PanelIVACompras& p = Abrir(c.compra);
        Cabecera(QString::fromUtf8(c.tipo), QString::fromLatin1(c.numero), c.compra ? 5 : 7);
        p.chkIVA[1]->setChecked(c.autonumerar);
        Fila(1, QStringLiteral("10"), QStringLiteral("Exento"),
             c.compra ? QStringLiteral("Gastos exentos") : QStringLiteral("Ventas exentas"));
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty());
        EXPECT_TRUE(p.DatosCorrectos());
        EXPECT_EQ(p.txtIVA[13]->text(), QString::fromLatin1(c.despues));
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
    }
}

// The routine the panel stores through, without a window: one transaction
// per voucher; a failing amount row leaves no header and no row.
TEST_F(Guardado, ElGuardadoSinVentanaEsTodoONada) {
    qolta::ComprobanteAGuardar c;
    c.compra = true;
    c.idTipoComprobante = 1;
    c.fecha = QDate(2024, 2, 29);
    c.nroComprobante = QStringLiteral("B000200000045");
    c.idContraparte = 5;
    c.periodo = QStringLiteral("03-2024");
    c.importes = {{10.005, QStringLiteral("1"), 0, 2.1, 0.0}, {20, QStringLiteral("NOEXISTE"), 1, 0, 0}};
    EXPECT_THROW(qolta::GuardarComprobanteEnBase(c), com::Error);
    EXPECT_TRUE(Cabeceras(true).empty());
    EXPECT_TRUE(Importes(true).empty());
    EXPECT_EQ(qolta::UltimoIdComprobante(true), 0);

    c.importes[1].idImputacion = QStringLiteral("2");
    const std::int32_t id = qolta::GuardarComprobanteEnBase(c);
    EXPECT_EQ(id, qolta::UltimoIdComprobante(true));
    const std::vector<Importe> esperados = {
        {10.01, QStringLiteral("1"), 2.1, 0, QStringLiteral("NG"), id},  // rounded half away from zero
        {20, QStringLiteral("2"), 0, 0, QStringLiteral("EX"), id},
    };
    EXPECT_EQ(Importes(true), esperados);
}

// The entry panel inside its VAT window, as the main window's toolbar opens
// it; besides supplier 5 and customer 7 (both registered taxpayers), a small
// taxpayer supplier 6 and a final consumer customer 8.
class GuardadoDesdeLaVentana : public Guardado {
protected:
    void SetUp() override {
        Guardado::SetUp();
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                "VALUES (6,'Monotributo SA','") + kCuit + QStringLiteral("',1,6)"));
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                "VALUES (8,'Consumidor','") + kCuit + QStringLiteral("',1,2)"));
    }
    void TearDown() override {
        CerrarVentanasIVA();
        Guardado::TearDown();
    }
    static void ClicEnBoton(qolta::VentanaIVA& v, int indice) {
        QTest::mouseClick(v.findChild<QToolBar*>()->widgetForAction(v.Boton(indice)), Qt::LeftButton);
    }
    // The window of the book opened from the main window's toolbar, an entry
    // started from its own, and the header typed with Enter after each box:
    // an invoice of that letter, point of sale 1, number 123, a date of the
    // open period, then the code, whose box is left.
    qolta::VentanaIVA& EmpezarEnLaVentana(bool compra, const char* letra, const char* codigo) {
        CerrarVentanasIVA();
        qolta::VentanaIVA& v = AbrirLibro(compra, 1);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        qolta::PanelIVACompras& p = v.PanelEntrada();
        ClicEnBoton(v, 2);
        EXPECT_EQ(v.focusWidget(), p.cboIvaCompras);
        const auto teclear = [&v](const char* texto) {
            for (const char* t = texto; *t; ++t) QTest::keyClick(v.focusWidget(), *t);
            QTest::keyClick(v.focusWidget(), Qt::Key_Return);
        };
        teclear("F");
        teclear(letra);
        teclear("1");
        teclear("123");
        p.dteIVACompras->setDate(QDate(2024, 3, 15));
        p.txtIVA[2]->setFocus();
        teclear(codigo);
        EXPECT_FALSE(p.lblIva[5]->text().isEmpty());
        return v;
    }
    // Back into the code box, the lists closed and the window active again:
    // another code typed over the old one, the box not left.
    static void OtroCodigo(qolta::VentanaIVA& v, const char* codigo) {
        qolta::PanelIVACompras& p = v.PanelEntrada();
        QApplication::setActiveWindow(&v);
        p.txtIVA[2]->setFocus();
        ASSERT_EQ(v.focusWidget(), p.txtIVA[2]);
        QTest::keyClick(p.txtIVA[2], Qt::Key_Backspace);
        for (const char* t = codigo; *t; ++t) QTest::keyClick(p.txtIVA[2], *t);
        ASSERT_EQ(p.txtIVA[2]->text(), QString::fromLatin1(codigo));
    }
};

// Whatever saves the voucher (Alt+S typed in the code box, a click on
// "Siguiente comprobante", the toolbar's "Listo"), a code typed after the
// last lookup is looked up first: a code that names no counterpart is
// refused, and a counterpart changed there is the one whose VAT position
// judges the letter and the one stored.
TEST_F(GuardadoDesdeLaVentana, ElGuardadoUsaLaContraparteDelCodigo) {
    enum Camino { PorAltS, PorBoton, PorListo };
    struct Caso {
        bool compra;
        const char* letra;
        const char* antes;    // the code looked up before the amounts are typed
        const char* despues;  // typed into the code box, then saved at once
        const char* aviso;    // the refusal's title; nullptr: stored
    };
    const Caso casos[] = {
        // A is good for supplier 5 only, C for supplier 6 only.
        {true, "a", "5", "99", "Proveedor inexistente"},
        {true, "c", "5", "6", nullptr},
        // B is good for customer 8 only, A for customer 7 only.
        {false, "b", "8", "99", "Cliente inexistente"},
        {false, "a", "8", "7", nullptr},
    };
    for (Camino camino : {PorAltS, PorBoton, PorListo}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(camino) + (c.compra ? " compras " : " ventas ") + c.despues);
            Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
            Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
            qolta::VentanaIVA& v = EmpezarEnLaVentana(c.compra, c.letra, c.antes);
            qolta::PanelIVACompras& p = v.PanelEntrada();
            grid::Grilla& g = *p.grdImporte;
            prueba::EscribirEnCelda(g, 1, 1, QStringLiteral("100"));
            prueba::ElegirEnCelda(g, 1, 2, QStringLiteral("Exento"));
            prueba::ElegirEnCelda(g, 1, 3, c.compra ? QStringLiteral("Gastos exentos") : QStringLiteral("Ventas exentas"));
            // Another code, and the save at once.
            OtroCodigo(v, c.despues);

            ui::Guion guion;
            if (c.aviso) guion.Aceptar();
            switch (camino) {
                case PorAltS: QTest::keyClick(p.txtIVA[2], Qt::Key_S, Qt::AltModifier); break;
                case PorBoton: QTest::mouseClick(p.btnIVACompras[0], Qt::LeftButton); break;
                case PorListo: ClicEnBoton(v, 3); break;
            }
            const auto cabeceras = Cabeceras(c.compra);
            if (c.aviso) {
                ASSERT_EQ(guion.Mostrados().size(), 1u);
                EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.aviso));
                EXPECT_EQ(p.lblIva[5]->text(), QString());
                EXPECT_EQ(v.focusWidget(), p.txtIVA[2]);
                EXPECT_FALSE(p.DatosCorrectos());
                EXPECT_TRUE(cabeceras.empty());
                continue;
            }
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            EXPECT_TRUE(p.DatosCorrectos());
            ASSERT_EQ(cabeceras.size(), 1u);
            EXPECT_EQ(cabeceras[0].contraparte, QString::fromLatin1(c.despues).toLong());
            EXPECT_EQ(cabeceras[0].numero, QString::fromLatin1(c.letra).toUpper() + QStringLiteral("000100000123"));
            EXPECT_EQ(Importes(c.compra).size(), 1u);
        }
    }
}

// A counterpart deleted after the code box looked it up: the save refuses the
// voucher inside its transaction and stores nothing.
TEST_F(GuardadoDesdeLaVentana, UnaContraparteBorradaAntesDeGuardarNoSeGuarda) {
    struct Caso {
        bool compra;
        int codigo;
        const char* tabla;
        const char* aviso;
    };
    const Caso casos[] = {
        {true, 5, "Proveedores WHERE idproveedor=5", "Proveedor inexistente"},
        {false, 7, "Clientes WHERE idcliente=7", "Cliente inexistente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        PanelIVACompras& p = Abrir(c.compra);
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), c.codigo);
        ASSERT_FALSE(p.lblIva[5]->text().isEmpty());
        Fila(1, QStringLiteral("100"), QStringLiteral("Exento"),
             c.compra ? QStringLiteral("Gastos exentos") : QStringLiteral("Ventas exentas"));
        Ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(c.tabla));
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        prueba::UnAviso(guion,
                        c.compra ? QStringLiteral("El proveedor ingresado no existe en la base de datos.\r\n"
                                                  "Por favor ingrese un proveedor existente para la empresa.")
                                 : QStringLiteral("El cliente ingresado no existe en la base de datos.\r\n"
                                                  "Por favor ingrese un cliente existente para la empresa."),
                        QString::fromUtf8(c.aviso));
        EXPECT_FALSE(p.DatosCorrectos());
        EXPECT_TRUE(Cabeceras(c.compra).empty());
        EXPECT_TRUE(Importes(c.compra).empty());
        EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));
    }
}

// Another desk renames or deletes what the entry's lists show, between the
// lists' read and the save: the save refuses, inside its transaction, a
// voucher naming a type, account or rate that is not stored (never type 0
// for a description no type has), names the field, stores nothing, keeps
// the rows and reads the list again.
TEST_F(GuardadoDesdeLaVentana, LoQueOtroEscritorioRenombroOBorroNoSeGuarda) {
    enum Cuando { AntesDeElegir, AntesDeGuardar };
    struct Caso {
        const char* caso;
        bool compra;
        Cuando cuando;
        const char* otro;      // desk B's statement
        const char* tipoFila;  // the row typed
        const char* cuenta;
        const char* texto;     // the refusal's first line
        const char* titulo;
    };
    const Caso casos[] = {
        {"tipo renombrado, elegido de la lista vieja", true, AntesDeElegir,
         "UPDATE TiposDeComprobantes SET Descripcion='Factura A/B/C' WHERE IdComprobante=1", "Exento", "Gastos exentos",
         "El tipo de comprobante \"Factura\" ya no existe tal como se lista.", "Tipo de comprobante inexistente"},
        {"tipo borrado después de elegirlo", false, AntesDeGuardar, "DELETE FROM TiposDeComprobantes WHERE IdComprobante=1",
         "Exento", "Ventas exentas", "El tipo de comprobante \"Factura\" ya no existe tal como se lista.",
         "Tipo de comprobante inexistente"},
        {"cuenta borrada", true, AntesDeGuardar, "DELETE FROM cuentasimputacion WHERE idcuenta='4'", "Exento", "Gastos exentos",
         "La cuenta de imputación de código 4 ya no existe.", "Cuenta de imputación inexistente"},
        {"tasa de la cuenta borrada", false, AntesDeGuardar, "DELETE FROM Tasas WHERE IdTasa=1", "Neto Gravado", "Ventas gravadas",
         "La tasa de IVA de la cuenta de imputación \"Ventas gravadas\" ya no existe.", "Tasa de IVA inexistente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case on the template's lists as they were.
        Ejecutar(QStringLiteral("DELETE FROM TiposDeComprobantes WHERE IdComprobante=1"));
        Ejecutar(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion) VALUES (1,'Factura')"));
        PanelIVACompras& p = Abrir(c.compra);
        if (c.cuando == AntesDeElegir) EnOtroEscritorio(QString::fromUtf8(c.otro));
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), c.compra ? 5 : 7);
        Fila(1, QStringLiteral("100"), QString::fromUtf8(c.tipoFila), QString::fromUtf8(c.cuenta));
        if (c.cuando == AntesDeGuardar) EnOtroEscritorio(QString::fromUtf8(c.otro));
        SiguienteRechazado(c.texto, c.titulo);
        EXPECT_FALSE(p.DatosCorrectos());
        EXPECT_TRUE(Cabeceras(c.compra).empty());
        EXPECT_TRUE(Importes(c.compra).empty());
        ASSERT_EQ(Grilla().DataRowCount(), 1);
        EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(100.0));
        // The list of the field refused, as stored now.
        QStringList tipos;
        for (int i = 0; i < p.cboIvaCompras->count(); ++i) tipos << p.cboIvaCompras->itemText(i);
        const QString titulo = QString::fromUtf8(c.titulo);
        EXPECT_EQ(tipos.contains(QStringLiteral("Factura")), titulo != QStringLiteral("Tipo de comprobante inexistente"));
        if (titulo == QStringLiteral("Tipo de comprobante inexistente")) {
            EXPECT_EQ(p.cboIvaCompras->currentText(), QString());
        }
        if (titulo == QStringLiteral("Cuenta de imputación inexistente")) {
            EXPECT_EQ(Grilla().Columns().At(3).ValueItems().IndexOfValue(Variant(QStringLiteral("4"))), -1);
        }
        Ejecutar(QStringLiteral("INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) SELECT 1,'IVA 21%',21 WHERE NOT EXISTS "
                                "(SELECT 1 FROM Tasas WHERE IdTasa=1)"));
        Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) SELECT '4','Gastos exentos',"
                                "'Compra',6 WHERE NOT EXISTS (SELECT 1 FROM cuentasimputacion WHERE idcuenta='4')"));
    }
}

// Another desk changes what the voucher names between the lists' read and
// the save: a type deleted, or deleted and its id given to a type of its
// own; a supplier (customer) deleted and its code given to another. The save
// refuses it naming the change and stores nothing; the rows stay, also when
// the type is chosen again, and the next save stores them under the type and
// the counterpart the window shows then.
TEST_F(Guardado, LoQueOtroEscritorioCambioSeEligeOtraVezConLasFilas) {
    struct Caso {
        const char* caso;
        bool compra;
        std::vector<const char*> otro;  // desk B's statements
        const char* texto;              // the refusal's first line begins so
        const char* titulo;
        const char* tipoDeNuevo;        // typed into the type box after it; "" none
        long tipo;                      // the type then stored
        const char* contraparte;        // the counterpart shown then begins so
    };
    const Caso casos[] = {
        {"tipo borrado", true, {"DELETE FROM TiposDeComprobantes WHERE IdComprobante=1"},
         "El tipo de comprobante \"Factura\" ya no existe tal como se lista.", "Tipo de comprobante inexistente", "Rec", 4,
         "Proveedor SA"},
        {"id del tipo dado a otro", false,
         {"DELETE FROM TiposDeComprobantes WHERE IdComprobante=1",
          "INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion) VALUES (1,'Otro tipo')"},
         "El tipo de comprobante \"Factura\" ya no existe tal como se lista.", "Tipo de comprobante inexistente", "Otro", 1,
         "Cliente SRL"},
        {"código del proveedor dado a otro", true,
         {"DELETE FROM Proveedores WHERE idproveedor=5",
          "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (5,'Otro Dueño SA','',1,4)"},
         "El proveedor de código 5 ya no es el que se muestra: Proveedor SA - ", "Proveedor modificado", "", 1,
         "Otro Dueño SA - Sin CUIT"},
        {"código del cliente dado a otro", false,
         {"DELETE FROM Clientes WHERE idcliente=7",
          "INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (7,'Otra Clienta SA','',1,4)"},
         "El cliente de código 7 ya no es el que se muestra: Cliente SRL - ", "Cliente modificado", "", 1,
         "Otra Clienta SA - Sin CUIT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case on the template's type and the fixture's counterparts.
        Ejecutar(QStringLiteral("DELETE FROM TiposDeComprobantes WHERE IdComprobante=1"));
        Ejecutar(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion) VALUES (1,'Factura')"));
        Ejecutar(QStringLiteral("UPDATE Proveedores SET razonsocial='Proveedor SA',CUIT='") + kCuit +
                 QStringLiteral("' WHERE idproveedor=5"));
        Ejecutar(QStringLiteral("UPDATE Clientes SET razonsocial='Cliente SRL',CUIT='") + kCuit + QStringLiteral("' WHERE idcliente=7"));
        Abrir(c.compra);
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), c.compra ? 5 : 7);
        const QString cuenta = c.compra ? QStringLiteral("Gastos exentos") : QStringLiteral("Ventas exentas");
        Fila(1, QStringLiteral("100"), QStringLiteral("Exento"), cuenta);
        for (const char* sql : c.otro) EnOtroEscritorio(QString::fromUtf8(sql));
        RechazadoYLuegoGuardado(c.compra, c.texto, c.titulo, c.tipoDeNuevo, c.contraparte, c.tipo);
        if (HasFatalFailure()) return;
        const std::vector<prueba::ImporteGuardado> importes = {
            {100, c.compra ? "4" : "6", 0, 0, "EX", Cabeceras(c.compra)[0].id}};
        EXPECT_EQ(Importes(c.compra), importes);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
    }
}

// What the voucher names changes under the window so that the save's check
// would pass if it judged what the window shows at the save rather than what
// the user chose: the type list read again after type 1 was deleted keeps
// "Factura" in the box with no item chosen, and then another type takes id
// 1; the code box entered, then the save clicked, which looks the code up
// again as the click takes the focus, after the supplier (customer) of the
// code was deleted and its code given to another. The save is refused naming
// what the user chose, nothing is stored, and the next save stores what the
// window shows then.
TEST_F(Guardado, UnCambioBajoLaVentanaNoSeGuardaPorLoQueSeMuestraAlGuardar) {
    struct Caso {
        const char* caso;
        bool compra;
        std::vector<const char*> antes;    // desk B, before the list is read again
        bool releerTipos;                  // the type list read again (another panel changed types)
        std::vector<const char*> despues;  // desk B, after it
        bool entrarEnElCodigo;             // the code box entered before the save's click
        const char* texto;
        const char* titulo;
        const char* tipoDeNuevo;
        long tipo;
        const char* contraparte;
    };
    const Caso casos[] = {
        {"tipo releído sin él, y su id dado a otro", true, {"DELETE FROM TiposDeComprobantes WHERE IdComprobante=1"}, true,
         {"INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion) VALUES (1,'Otro tipo')"}, false,
         "El tipo de comprobante \"Factura\" ya no existe tal como se lista.", "Tipo de comprobante inexistente", "Otro", 1,
         "Proveedor SA"},
        {"código del proveedor dado a otro, buscado con el clic", true,
         {"DELETE FROM Proveedores WHERE idproveedor=5",
          "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (5,'Otro Dueño SA','',1,4)"},
         false, {}, true, "El proveedor de código 5 ya no es el que se muestra: Proveedor SA - ", "Proveedor modificado", "", 1,
         "Otro Dueño SA - Sin CUIT"},
        {"código del cliente dado a otro, buscado con el clic", false,
         {"DELETE FROM Clientes WHERE idcliente=7",
          "INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (7,'Otra Clienta SA','',1,4)"},
         false, {}, true, "El cliente de código 7 ya no es el que se muestra: Cliente SRL - ", "Cliente modificado", "", 1,
         "Otra Clienta SA - Sin CUIT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Ejecutar(QStringLiteral("DELETE FROM TiposDeComprobantes WHERE IdComprobante=1"));
        Ejecutar(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion) VALUES (1,'Factura')"));
        Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor=5"));
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (5,'Proveedor SA','") +
                 kCuit + QStringLiteral("',1,4)"));
        Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE idcliente=7"));
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (7,'Cliente SRL','") +
                 kCuit + QStringLiteral("',1,4)"));
        PanelIVACompras& p = Abrir(c.compra);
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), c.compra ? 5 : 7);
        const QString cuenta = c.compra ? QStringLiteral("Gastos exentos") : QStringLiteral("Ventas exentas");
        Fila(1, QStringLiteral("100"), QStringLiteral("Exento"), cuenta);
        ASSERT_TRUE(p.lblIva[5]->text().startsWith(c.compra ? QStringLiteral("Proveedor SA - ") : QStringLiteral("Cliente SRL - ")));
        for (const char* sql : c.antes) EnOtroEscritorio(QString::fromUtf8(sql));
        if (c.releerTipos) {
            p.LlenarCboTiposComp();
            ASSERT_EQ(p.cboIvaCompras->currentText(), QStringLiteral("Factura"));
        }
        for (const char* sql : c.despues) EnOtroEscritorio(QString::fromUtf8(sql));
        if (c.entrarEnElCodigo) {
            QTest::mouseClick(p.txtIVA[2], Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&p] { return p.txtIVA[2]->hasFocus(); }));
        }
        RechazadoYLuegoGuardado(c.compra, c.texto, c.titulo, c.tipoDeNuevo, c.contraparte, c.tipo);
        if (HasFatalFailure()) return;
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
    }
}

// The same in one program: the sales window's type panel renames type 1
// while the purchase window's entry is typing a voucher. The entry lists the
// types again (both books share them), keeps the rows typed and keeps
// showing the type chosen, under its name now; the voucher is stored with it.
TEST_F(GuardadoDesdeLaVentana, UnTipoRenombradoEnLaOtraVentanaSeVuelveALeerEnLaEntrada) {
    struct Caso {
        const char* elegido;   // typed into the type box; "" keeps the invoice
        const char* mostrado;  // the type box after the rename
        long guardado;
    };
    const Caso casos[] = {
        {"", "Factura A/B/C", 1},
        {"Nota de C", "Nota de Crédito", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mostrado);
        Ejecutar(QStringLiteral("UPDATE TiposDeComprobantes SET Descripcion='Factura' WHERE IdComprobante=1"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        qolta::VentanaIVA& compras = EmpezarEnLaVentana(true, "a", "5");
        qolta::PanelIVACompras& p = compras.PanelEntrada();
        if (*c.elegido) {
            QApplication::setActiveWindow(&compras);
            p.cboIvaCompras->setFocus();
            for (const QChar letra : QString::fromUtf8(c.elegido)) QTest::keyClicks(p.cboIvaCompras, QString(letra));
            ASSERT_EQ(p.cboIvaCompras->currentText(), QString::fromUtf8(c.mostrado));
        }

        prueba::EscribirEnCelda(*p.grdImporte, 1, 1, QStringLiteral("100"));
        prueba::ElegirEnCelda(*p.grdImporte, 1, 2, QStringLiteral("Exento"));
        prueba::ElegirEnCelda(*p.grdImporte, 1, 3, QStringLiteral("Gastos exentos"));

        // The sales window's type panel: type 1 found, shown, renamed, saved.
        qolta::VentanaIVA& ventas = AbrirLibro(false, 6);
        auto* tipos = ventas.findChild<qolta::PanelTipoComprobante*>(QStringLiteral("pnlTipoComp"));
        ASSERT_NE(tipos, nullptr);
        {
            ui::Guion guion;
            guion.Modal(prueba::Pedir(QStringLiteral("factura"), qolta::frmBuscarDesc::Exacta));
            ClicEnBoton(ventas, 7);
            ASSERT_EQ(prueba::FilasDeBusqueda(*tipos->grd), QStringList{QStringLiteral("1|Factura")});
            QTableView* vista = tipos->grd->findChild<QTableView*>();
            const QModelIndex celda = vista->model()->index(0, 1);
            QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
            ASSERT_EQ(tipos->txt->text(), QStringLiteral("Factura"));
            ClicEnBoton(ventas, 4);
            tipos->txt->setFocus();
            tipos->txt->selectAll();
            QTest::keyClicks(tipos->txt, QStringLiteral("Factura A/B/C"));
            ClicEnBoton(ventas, 3);
            ASSERT_TRUE(tipos->DatosCorrectos());
        }

        QStringList lista;
        for (int i = 0; i < p.cboIvaCompras->count(); ++i) lista << p.cboIvaCompras->itemText(i);
        EXPECT_TRUE(lista.contains(QStringLiteral("Factura A/B/C")));
        EXPECT_FALSE(lista.contains(QStringLiteral("Factura")));
        EXPECT_EQ(p.cboIvaCompras->currentText(), QString::fromUtf8(c.mostrado));

        // The row typed before the rename is still there.
        EXPECT_EQ(p.grdImporte->CellAt(1, 1).Value(), Variant(100.0));
        ui::Guion guion;
        QTest::mouseClick(p.btnIVACompras[0], Qt::LeftButton);
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        const auto cabeceras = Cabeceras(true);
        ASSERT_EQ(cabeceras.size(), 1u);
        EXPECT_EQ(cabeceras[0].tipo, c.guardado);
    }
}

// The counterpart changed after the amounts were typed, and the voucher
// saved (Alt+S in the code box, a click on "Siguiente comprobante", the
// toolbar's "Listo", or the code box left with Tab first): every row's VAT
// and surcharge are those of the counterpart stored, as if the rows were
// typed for it, before the letter is judged; the grid and the totals boxes
// show them.
TEST_F(GuardadoDesdeLaVentana, OtraContraparteCalculaDeNuevoElIvaDeLasFilas) {
    // A registered supplier 10 with a surcharge rate of 10,5 % for an
    // unregistered buyer, and an unregistered customer 9.
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,TasaIVAInscr,"
                            "TasaIVANoInscr) VALUES (10,'Inscripto SA','") + kCuit + QStringLiteral("',1,4,1,2)"));
    Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (9,'No inscripto','") +
             kCuit + QStringLiteral("',1,3)"));
    enum Camino { PorAltS, PorBoton, PorListo, PorTab };
    struct Caso {
        int empresa;
        bool compra;
        const char* antes;  // the counterpart the row is typed for
        const char* despues;
        const char* letra;
        double iva, sobretasa;  // stored for a net row of 400 at 21 %
    };
    const Caso casos[] = {
        // A registered supplier's VAT is no monotributo supplier's.
        {4, true, "5", "6", "c", 0, 0},
        {4, true, "6", "5", "a", 84, 0},
        {3, true, "10", "6", "c", 0, 0},
        {3, true, "6", "10", "a", 84, 42},
        // Sales: the surcharge follows the customer (the company's rates).
        {4, false, "9", "7", "a", 84, 0},
        {4, false, "7", "9", "a", 84, 42},
        {4, false, "9", "8", "b", 84, 0},
    };
    for (Camino camino : {PorAltS, PorBoton, PorListo, PorTab}) {
        for (const Caso& c : casos) {
            // Leaving a purchase's code box fills the grid from the supplier's
            // last voucher instead.
            if (camino == PorTab && c.compra) continue;
            SCOPED_TRACE(std::to_string(camino) + (c.compra ? " compras " : " ventas ") + c.antes + " a " + c.despues);
            Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
            Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
            PosicionDeLaEmpresa(c.empresa);
            qolta::VentanaIVA& v = EmpezarEnLaVentana(c.compra, c.letra, c.antes);
            qolta::PanelIVACompras& p = v.PanelEntrada();
            grid::Grilla& g = *p.grdImporte;
            if (g.DataRowCount() == 0) g.SetDataRowCount(1);
            prueba::EscribirEnCelda(g, 1, 1, QStringLiteral("400"));
            prueba::ElegirEnCelda(g, 1, 2, QStringLiteral("Neto Gravado"));
            prueba::ElegirEnCelda(g, 1, 3, c.compra ? QStringLiteral("Mercaderías") : QStringLiteral("Ventas gravadas"));
            OtroCodigo(v, c.despues);

            ui::Guion guion;
            switch (camino) {
                case PorAltS: QTest::keyClick(p.txtIVA[2], Qt::Key_S, Qt::AltModifier); break;
                case PorBoton: QTest::mouseClick(p.btnIVACompras[0], Qt::LeftButton); break;
                case PorListo: ClicEnBoton(v, 3); break;
                case PorTab:
                    QTest::keyClick(p.txtIVA[2], Qt::Key_Tab);
                    // A surcharge that is not due is no surcharge: the cell is empty.
                    EXPECT_EQ(prueba::FilasComoTexto(g, 6),
                              QStringList{QStringLiteral("400|0|5|21|%1|%2")
                                              .arg(c.iva)
                                              .arg(c.sobretasa == 0 ? QString() : QString::number(c.sobretasa))});
                    EXPECT_EQ(p.txtIVA[6]->text(), loc::FormatCurrency(c.iva));
                    EXPECT_EQ(p.txtIVA[7]->text(), loc::FormatCurrency(c.sobretasa));
                    EXPECT_EQ(p.txtIVA[10]->text(), loc::FormatCurrency(400 + c.iva + c.sobretasa));
                    QTest::mouseClick(p.btnIVACompras[0], Qt::LeftButton);
                    break;
            }
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            const auto cabeceras = Cabeceras(c.compra);
            ASSERT_EQ(cabeceras.size(), 1u);
            EXPECT_EQ(cabeceras[0].contraparte, QString::fromLatin1(c.despues).toLong());
            const std::vector<Importe> esperados = {
                {400, c.compra ? QStringLiteral("1") : QStringLiteral("5"), c.iva, c.sobretasa, QStringLiteral("NG"), cabeceras[0].id}};
            EXPECT_EQ(Importes(c.compra), esperados);
        }
    }
}

// A voucher typed into the grid with Tab alone: from cell to cell, past the
// rate and VAT cells, and from the last column of a row to the amount of the
// next, the new-row line included; every amount typed is stored.
TEST_F(Guardado, UnComprobanteTecleadoConTabSolamente) {
    ui::Guion guion;
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    // The supplier has no earlier voucher: its pre-fill leaves the grid empty.
    ASSERT_EQ(Grilla().DataRowCount(), 0);
    ClicEnCelda(1, 1);
    struct Fila {
        const char *importe, *tipo, *cuenta;
    };
    const Fila filas[] = {
        {"400", "Neto", "Merc"}, {"100", "Ex", "Gastos"}, {"50", "Neto", "Merc"}, {"7", "Imp", "Serv"}, {"12", "Ret", "Merc"},
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.importe);
        Teclear(QString::fromLatin1(f.importe));
        Tecla(Qt::Key_Tab);
        Teclear(QString::fromLatin1(f.tipo));
        Tecla(Qt::Key_Tab);
        Teclear(QString::fromLatin1(f.cuenta));
        Tecla(Qt::Key_Tab);  // to the rate
        Tecla(Qt::Key_Tab);  // to the VAT
        Tecla(Qt::Key_Tab);  // to the amount of the next row
        EXPECT_EQ(Grilla().Row(), Grilla().DataRowCount() + 1);
        EXPECT_EQ(Grilla().Col(), 1);
        EXPECT_TRUE(Grilla().IsEditing());
    }
    EXPECT_EQ(Grilla().DataRowCount(), 5);
    EXPECT_EQ(p.txtIVA[10]->text(), loc::FormatCurrency(400 + 84 + 100 + 50 + 10.5 + 7 + 12));
    Tecla(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    const auto cabeceras = Cabeceras(true);
    ASSERT_EQ(cabeceras.size(), 1u);
    EXPECT_EQ(cabeceras[0].impuestoInterno, 7);
    EXPECT_EQ(cabeceras[0].cuentaInterno, QStringLiteral("2"));
    const long id = cabeceras[0].id;
    const std::vector<Importe> esperados = {
        {400, QStringLiteral("1"), 84, 0, QStringLiteral("NG"), id},
        {100, QStringLiteral("4"), 0, 0, QStringLiteral("EX"), id},
        {50, QStringLiteral("1"), 10.5, 0, QStringLiteral("NG"), id},
        {12, QStringLiteral("1"), 0, 0, QStringLiteral("RET"), id},
    };
    EXPECT_EQ(Importes(true), esperados);
}

// The first amount of the next voucher lands in "Importe", whatever cell the
// last voucher ended in: after a save (a supplier's save gives the next
// voucher its pre-filled rows), after "Limpiar" and after a cancelled
// voucher. Everything is typed where the focus is, Tab leading from field to
// field and from the code box into the grid.
TEST_F(Guardado, ElPrimerImporteDelComprobanteSiguienteVaEnImporte) {
    enum class Fin { Guardar, Limpiar, Cancelar };
    struct Caso {
        const char* nombre;
        bool compra;
        Fin fin;
        const char* cuenta;       // typed into the account cell
        const char* tasaDespues;  // the rate of row 1 once 2500 is typed
    };
    const Caso casos[] = {
        {"compra guardada", true, Fin::Guardar, "Merc", "21"},
        {"venta guardada", false, Fin::Guardar, "Ventas g", ""},
        {"limpiar", true, Fin::Limpiar, "Merc", ""},
        {"cancelado", false, Fin::Cancelar, "Ventas g", ""},
    };
    // Tab where the focus is until it reaches the control (the date box
    // takes a Tab per part of its date).
    const auto tabHasta = [this](const std::function<bool(QWidget*)>& llegado) {
        for (int i = 0; i < 20 && !llegado(Foco()); ++i) Tecla(Qt::Key_Tab);
        return llegado(Foco());
    };
    const auto enLaGrilla = [this](QWidget* foco) { return foco && Grilla().isAncestorOf(foco); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        ui::Guion guion;
        PanelIVACompras& p = Abrir(c.compra);
        const int codigo = c.compra ? 5 : 7;
        Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), codigo);
        ASSERT_TRUE(tabHasta(enLaGrilla));
        // A row typed with Tab: the voucher is left with the rate cell current.
        Teclear(QStringLiteral("400"));
        Tecla(Qt::Key_Tab);
        Teclear(QStringLiteral("Neto"));
        Tecla(Qt::Key_Tab);
        Teclear(QString::fromUtf8(c.cuenta));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Grilla().Col(), PanelIVACompras::kTasa);
        switch (c.fin) {
            case Fin::Guardar:
                Tecla(Qt::Key_S, Qt::AltModifier);
                ASSERT_EQ(Cabeceras(c.compra).size(), 1u);
                break;
            case Fin::Limpiar: Tecla(Qt::Key_L, Qt::AltModifier); break;
            case Fin::Cancelar:
                p.RealizarAccion(6);
                p.RealizarAccion(0);
                break;
        }
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());

        // The next voucher: another number, the counterpart's code, the grid.
        ASSERT_TRUE(tabHasta([&p](QWidget* foco) { return foco == p.txtIVA[13]; }));
        Teclear(QStringLiteral("124"));
        ASSERT_TRUE(tabHasta([&p](QWidget* foco) { return foco == p.txtIVA[2]; }));
        Teclear(QString::number(codigo));
        ASSERT_TRUE(tabHasta(enLaGrilla));
        Teclear(QStringLiteral("2500"));
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Valor(1, PanelIVACompras::kImporte).ToText(), QStringLiteral("2500"));
        EXPECT_EQ(Valor(1, PanelIVACompras::kTasa).ToText(), QString::fromLatin1(c.tasaDespues));
        EXPECT_EQ(Grilla().Row(), 1);
        EXPECT_EQ(Grilla().Col(), PanelIVACompras::kTipoImporte);
    }
}

// A dollar voucher converted by a refused save, whose VAT alone is typed
// again (in dollars): that VAT is converted, the amount already in pesos is
// not converted a second time.
TEST_F(Guardado, EnDolaresUnIvaTecleadoDeNuevoSeConvierteSolo) {
    PanelIVACompras& p = Abrir(true);
    Cabecera(QStringLiteral("Factura"), QStringLiteral("123"), 5);
    QTest::mouseClick(p.chkDolar, Qt::LeftButton);
    Reemplazar(p.txtIVA[1], QStringLiteral("2"));
    Fila(1, QStringLiteral("100"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"), QStringLiteral("21"));
    Fila(2, QStringLiteral("50"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos"));
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='4'"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        EXPECT_EQ(guion.Mostrados().size(), 1u);
    }
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('4','Gastos exentos','Compra',6)"));
    EXPECT_EQ(Grilla().CellAt(1, 1).Value(), Variant(200.0));
    EscribirCelda(1, 5, QStringLiteral("25"));
    ui::Guion guion;
    Siguiente();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    const auto cabeceras = Cabeceras(true);
    ASSERT_EQ(cabeceras.size(), 1u);
    const std::vector<Importe> esperados = {
        {200, QStringLiteral("1"), 50, 0, QStringLiteral("NG"), cabeceras[0].id},
        {100, QStringLiteral("4"), 0, 0, QStringLiteral("EX"), cabeceras[0].id},
    };
    EXPECT_EQ(Importes(true), esperados);
}

// A sales number typed into the number box, and the number stored: a range
// has its first number padded to eight digits as a single number has.
TEST_F(Guardado, ElNumeroTecleadoYElGuardado) {
    struct Caso {
        const char* tecleado;
        const char* guardado;
    };
    const Caso casos[] = {
        {"57/59", "A000100000057/59"},
        {"123", "A000100000123"},
        {"1234/1299", "A000100001234/1299"},
        {"12345/12399", "A000112345/12399"},
    };
    PanelIVACompras& p = Abrir(false);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        ui::Guion guion;
        Cabecera(QStringLiteral("Factura"), QString::fromLatin1(c.tecleado), 7);
        if (Grilla().DataRowCount() == 0) Grilla().SetDataRowCount(1);
        Fila(1, QStringLiteral("100"), QStringLiteral("Exento"), QStringLiteral("Ventas exentas"));
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        EXPECT_TRUE(p.DatosCorrectos());
        const auto cabeceras = Cabeceras(false);
        ASSERT_EQ(cabeceras.size(), 1u);
        EXPECT_EQ(cabeceras[0].numero, QString::fromLatin1(c.guardado));
    }
}

}  // namespace
