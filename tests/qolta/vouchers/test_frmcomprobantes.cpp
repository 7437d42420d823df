// The voucher modification window on a company made current in the main
// window (position 4, open period 03-2024), opened as the VAT book opens it:
// a stored voucher loaded with its amount rows and its header's internal tax
// and IVA perception as rows; edits saved in one transaction and read back
// from the database; the credit-note sign; rows without amount, type or
// account refused; a second internal tax refused; a tolerated duplicate
// number still checked for letter and date; a failed save told as such;
// rows deleted only by a save, after a question.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "books/frmlibroiva.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "support/ayuda.h"
#include "ui/ventana.h"
#include "vouchers/frmcomprobantes.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <vector>

using qolta::frmComprobantes;

namespace {

using Importe = prueba::ImporteGuardado;

frmComprobantes& Ventana() { return ui::Ventana<frmComprobantes>::Instancia(); }

using Cabecera = prueba::CabeceraGuardada;

// Suppliers 5 and 6 and customer 7 are registered taxpayers, customer 8 a
// final consumer. Accounts of the template: purchases 1 "Mercaderías",
// 2 "Servicios", 3 "Bienes de uso", 4 "Gastos exentos".
class Modificacion : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
        ElegirEmpresa();
        Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)",
                {"5,'Proveedor SA','30712345678',1,4", "6,'Otro Proveedor','',2,4"});
        Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)",
                {"7,'Cliente SRL','20123456786',1,4", "8,'Consumidor','',1,2"});
    }
    void TearDown() override {
        ui::Ventana<frmComprobantes>::Descargar();
        ui::Ventana<qolta::frmLibroIva>::Descargar();
        VentanaEmpresas::TearDown();
        loc::ResetFromSystem();
    }

    // Purchase voucher 1, a Factura of supplier 5 dated 10 March 2024, with
    // the amount rows of the given signs and a header internal tax of 5,05
    // (account 2) and IVA perception of 3 (account given).
    void Compra(int tipo = 1, double signo = 1, const char* cuentaPercepcion = "'1'") {
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                "ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) VALUES "
                                "(1,%1,#2024/03/10#,'A000100000123',5,%2,'2',%3,%4,'03-2024')")
                     .arg(tipo)
                     .arg(signo * 5.05)
                     .arg(signo * 3)
                     .arg(QLatin1String(cuentaPercepcion)));
        // Stored in another order than the grid shows them.
        const char* filas[] = {"%1*20,'4',0,0,'RET'", "%1*100,'1',%1*21,%1*10.5,'NG'", "%1*7,'1',0,0,'PIV'",
                               "%1*50,'4',0,0,'EX'",  "%1*8,'1',0,0,'PER'",           "%1*200,'2',%1*42,0,'NG'"};
        for (const char* f : filas)
            Ejecutar(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                                    "IdFacturaCompra) VALUES (") +
                     QString::fromLatin1(f).arg(signo) + QStringLiteral(",1)"));
    }

public:
    // As the VAT book opens it: the book kind, then the voucher, shown.
    frmComprobantes& Abrir(bool compra, int id) {
        ui::Ventana<frmComprobantes>::Descargar();
        frmComprobantes& f = Ventana();
        f.COMPRAS(compra);
        f.CodigoComprobante(id);
        f.Mostrar();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    grid::Grilla& Grilla() { return *Ventana().grdNG; }
    // The grid's rows as "id|amount|type|VAT|VAT unregistered|account".
    QStringList Filas() { return prueba::FilasComoTexto(Grilla(), 6); }
    void Escribir(int fila, int col, const QString& texto) { prueba::EscribirEnCelda(Grilla(), fila, col, texto); }
    void Elegir(int fila, int col, const QString& texto) { prueba::ElegirEnCelda(Grilla(), fila, col, texto); }
    // A row typed into the new-row line: amount, type, account.
    int Agregar(const QString& importe, const QString& tipo, const QString& cuenta) {
        const int fila = Grilla().DataRowCount() + 1;
        Escribir(fila, frmComprobantes::kMonto, importe);
        Elegir(fila, frmComprobantes::kTipo, tipo);
        Elegir(fila, frmComprobantes::kImputacion, cuenta);
        return fila;
    }
    void Vaciar(int fila, int col) {
        prueba::ClicEnCelda(Grilla(), fila, col);
        QWidget* foco = Grilla().window()->focusWidget();
        QTest::keyClick(foco, Qt::Key_F2);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void Suprimir(int fila) {
        prueba::ClicEnCelda(Grilla(), fila, frmComprobantes::kMonto);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Delete);
    }
    // A box's text replaced as a user does, then left for the number box
    // (or the code box when the number box is the one replaced).
    void Reemplazar(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->clear();
        caja->setText(texto);
        (caja == Ventana().txtComprobante[4] ? Ventana().txtComprobante[0] : Ventana().txtComprobante[4])->setFocus();
    }
    void Guardar() { Ventana().btnGuardar->trigger(); }
};

TEST_F(Modificacion, CargaElComprobanteConSusFilasYLasDeLaCabecera) {
    Compra();
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificar Comprobante-Empresa: Empresa de Prueba SA-Periodo: 03-2024"));
    EXPECT_EQ(f.fraComprobante[1]->title(), QStringLiteral("Proveedor"));
    EXPECT_EQ(f.cboComprobante->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000123"));
    EXPECT_EQ(f.dteComprobante->date(), QDate(2024, 3, 10));
    EXPECT_EQ(f.txtComprobante[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(f.lblComprobante[4]->text(),
              QStringLiteral("Proveedor SA - 30712345678-Ciudad Autónoma de Buenos Aires-Responsable Inscripto"));
    // Net taxed, exempt, retentions and perceptions, then the header's
    // internal tax and IVA perception (a "Percepción IVA" row).
    EXPECT_EQ(Filas(), (QStringList{"2|100|0|21|10,5|1", "6|200|0|42|0|2", "4|50|1|0|0|4", "1|20|2|0|0|4", "3|7|6|0|0|1",
                                    "5|8|4|0|0|1", "|5,05|3|||2", "|3|6|||1"}));
    EXPECT_EQ(Grilla().CellAt(8, frmComprobantes::kTipo).Text(), QStringLiteral("Percepción IVA"));
    EXPECT_EQ(Grilla().CellAt(2, frmComprobantes::kImputacion).Text(), QStringLiteral("Servicios"));
    EXPECT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(466.55));
    EXPECT_TRUE(guion.Mostrados().empty());

    // A voucher that is not stored shows nothing.
    frmComprobantes& otra = Abrir(false, 99);
    EXPECT_EQ(otra.fraComprobante[1]->title(), QStringLiteral("Cliente"));
    EXPECT_EQ(otra.grdNG->DataRowCount(), 0);
}

// F1 in the window opens the help page at its "modificar" part.
TEST_F(Modificacion, F1AbreLaAyudaEnModificar) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    f.txtComprobante[4]->setFocus();
    ui::Guion guion;
    QTest::keyClick(f.txtComprobante[4], Qt::Key_F1);
    prueba::AyudaAbierta(guion, QStringLiteral("funcion_comprobante.html"), QStringLiteral("modificar"));
    ui::SetCarpetaAyuda(QString());
}

TEST_F(Modificacion, LoGuardadoSeLeeDeLaBaseYElLibroSeActualiza) {
    Compra();
    qolta::frmLibroIva& libro = ui::Ventana<qolta::frmLibroIva>::Instancia();
    libro.TipoDeInforme(3);
    libro.MostrarInforme();
    // The book's total counts the VAT for registered taxpayers only.
    ASSERT_EQ(libro.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(libro.grdVisualizacion->CellAt(1, 13).Value().CDbl(), 456.05);

    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    // An apostrophe in the number is stored as typed.
    Reemplazar(f.txtComprobante[4], QStringLiteral("A-0001-0000'124"));
    f.dteComprobante->setDate(QDate(2024, 3, 20));
    Reemplazar(f.txtComprobante[0], QStringLiteral("6"));
    EXPECT_TRUE(f.lblComprobante[4]->text().startsWith(QStringLiteral("Otro Proveedor - Sin CUIT-Buenos Aires-")));
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    Elegir(2, frmComprobantes::kImputacion, QStringLiteral("Bienes de uso"));
    const int nueva = Agregar(QStringLiteral("10"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"));
    Escribir(nueva, frmComprobantes::kIvaInscripto, QStringLiteral("2,1"));
    Guardar();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("Listo"));

    const std::vector<Cabecera> cabeceras = {
        {1, QDate(2024, 3, 20), QStringLiteral("A-0001-0000'124"), 6, 5.05, "2", 0, "", "03-2024", "", 1}};
    EXPECT_EQ(Cabeceras(true), cabeceras);
    // The header's IVA perception is an amount row now; the new row after it.
    const std::vector<Importe> importes = {
        {20, "4", 0, 0, "RET", 1}, {150, "1", 21, 10.5, "NG", 1}, {7, "1", 0, 0, "PIV", 1}, {50, "4", 0, 0, "EX", 1},
        {8, "1", 0, 0, "PER", 1},  {200, "3", 42, 0, "NG", 1},    {3, "1", 0, 0, "PIV", 1}, {10, "1", 2.1, 0, "NG", 1}};
    EXPECT_EQ(Importes(true), importes);
    // The grid as stored: every row has its id but the internal tax's.
    EXPECT_EQ(Filas(), (QStringList{"2|150|0|21|10,5|1", "6|200|0|42|0|3", "8|10|0|2,1|0|1", "4|50|1|0|0|4", "1|20|2|0|0|4",
                                    "3|7|6|0|0|1", "5|8|4|0|0|1", "7|3|6|0|0|1", "|5,05|3|||2"}));
    EXPECT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(528.65));
    ASSERT_EQ(libro.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(libro.grdVisualizacion->CellAt(1, 13).Value().CDbl(), 518.15);
}

TEST_F(Modificacion, UnSegundoGuardarNoInsertaOtraVezLasFilas) {
    Compra();
    ui::Guion guion;
    Abrir(true, 1);
    Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos"));
    Guardar();
    const std::vector<Importe> despues = Importes(true);
    ASSERT_EQ(despues.size(), 8u);  // the new row and the header's perception
    Guardar();
    EXPECT_EQ(Importes(true), despues);
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Modificacion, TodoCambioDeUnaFilaSeGuardaYUnaCeldaVaciaEsCero) {
    Compra();
    ui::Guion guion;
    Abrir(true, 1);
    // An amount typed, then the VAT cleared: both are kept.
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("120"));
    Vaciar(1, frmComprobantes::kIvaInscripto);
    // The VAT alone cleared.
    Vaciar(2, frmComprobantes::kIvaInscripto);
    Guardar();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    const std::vector<Importe> importes = Importes(true);
    ASSERT_GE(importes.size(), 6u);
    EXPECT_EQ(importes[1], (Importe{120, "1", 0, 10.5, "NG", 1}));
    EXPECT_EQ(importes[5], (Importe{200, "2", 0, 0, "NG", 1}));
}

TEST_F(Modificacion, UnaFilaSinImporteTipoOCuentaNoSeGuarda) {
    struct Caso {
        const char* nombre;
        std::function<void(Modificacion&)> editar;
        const char* texto;
        const char* titulo;
    };
    const Caso casos[] = {
        {"importe 0", [](Modificacion& m) { m.Escribir(1, frmComprobantes::kMonto, QStringLiteral("0")); },
         "El importe de la fila 1 es 0.\r\nIngrese el importe o elimine la fila (tecla Supr).", "Importe incorrecto"},
        {"importe borrado", [](Modificacion& m) { m.Vaciar(4, frmComprobantes::kMonto); },
         "El importe de la fila 4 es 0.\r\nIngrese el importe o elimine la fila (tecla Supr).", "Importe incorrecto"},
        {"fila sin tipo", [](Modificacion& m) {
             const int fila = m.Grilla().DataRowCount() + 1;
             m.Escribir(fila, frmComprobantes::kMonto, QStringLiteral("9"));
             m.Elegir(fila, frmComprobantes::kImputacion, QStringLiteral("Servicios"));
         },
         "La fila 9 no tiene tipo de importe.\r\nElija el tipo de importe de la fila.", "Tipo de importe"},
        {"fila sin cuenta", [](Modificacion& m) {
             const int fila = m.Grilla().DataRowCount() + 1;
             m.Escribir(fila, frmComprobantes::kMonto, QStringLiteral("9"));
             m.Elegir(fila, frmComprobantes::kTipo, QStringLiteral("Exento"));
         },
         "La fila 9 no tiene cuenta de imputación.\r\nElija la cuenta de imputación de la fila.", "Cuenta de imputación"},
        {"segundo impuesto interno",
         [](Modificacion& m) { m.Agregar(QStringLiteral("4"), QStringLiteral("Impuesto Interno"), QStringLiteral("Servicios")); },
         "Por comprobante solo se puede cargar un monto de impuesto interno.", "Impuesto interno"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra();
        const std::vector<Importe> antes = Importes(true);
        const std::vector<Cabecera> cabeceraAntes = Cabeceras(true);
        Abrir(true, 1);
        c.editar(*this);
        ui::Guion guion;
        guion.Aceptar();
        Guardar();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_EQ(Importes(true), antes);
        EXPECT_EQ(Cabeceras(true), cabeceraAntes);
    }
}

TEST_F(Modificacion, LaPercepcionIVASinCuentaNoSePierde) {
    Compra(1, 1, "''");
    Abrir(true, 1);
    ui::Guion guion;
    guion.Aceptar();
    Guardar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto,
              QStringLiteral("La fila 8 no tiene cuenta de imputación.\r\nElija la cuenta de imputación de la fila."));
    EXPECT_EQ(Cabeceras(true)[0].ivaPercepcion, 3);

    Elegir(8, frmComprobantes::kImputacion, QStringLiteral("Servicios"));
    Guardar();
    EXPECT_EQ(Cabeceras(true)[0].ivaPercepcion, 0);
    EXPECT_EQ(Importes(true).back(), (Importe{3, "2", 0, 0, "PIV", 1}));
}

// A credit note is stored negative, also when it is retyped or the voucher
// type changes to or from it; other vouchers keep the amounts as they are.
TEST_F(Modificacion, LaNotaDeCreditoSeGuardaNegativa) {
    struct Caso {
        int tipoCargado;
        const char* tipoNuevo;
        double signo;  // of what is stored after the save
    };
    const Caso casos[] = {{3, "Nota de Crédito", -1}, {1, "Nota de Crédito", -1}, {3, "Factura", 1}, {1, "Factura", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipoCargado) + " a " + c.tipoNuevo);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        const double s = c.tipoCargado == 3 ? -1 : 1;
        Compra(c.tipoCargado, s);
        ui::Guion guion;
        frmComprobantes& f = Abrir(true, 1);
        EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), s * 100);
        f.cboComprobante->setCurrentText(QString::fromUtf8(c.tipoNuevo));
        Escribir(4, frmComprobantes::kMonto, QStringLiteral("25"));  // the retention retyped, without a sign
        Guardar();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        const double t = c.signo;
        const std::vector<Importe> importes = {
            {t * 25, "4", 0, 0, "RET", 1}, {t * 100, "1", t * 21, t * 10.5, "NG", 1}, {t * 7, "1", 0, 0, "PIV", 1},
            {t * 50, "4", 0, 0, "EX", 1},  {t * 8, "1", 0, 0, "PER", 1},              {t * 200, "2", t * 42, 0, "NG", 1},
            {t * 3, "1", 0, 0, "PIV", 1}};
        EXPECT_EQ(Importes(true), importes);
        EXPECT_EQ(Cabeceras(true)[0].impuestoInterno, t * 5.05);
        EXPECT_EQ(Cabeceras(true)[0].tipo, c.signo < 0 ? 3 : 1);
    }
}

// A number that another voucher shares is tolerated while it is not edited,
// but the letter and the date are still checked.
TEST_F(Modificacion, UnNumeroDuplicadoToleradoSigueControlandoLetraYFecha) {
    struct Caso {
        const char* nombre;
        bool compra;
        int id;
        std::function<void(Modificacion&)> editar;
        const char* titulo;  // "" when it is saved
    };
    const Caso casos[] = {
        {"sin cambios", true, 1, [](Modificacion&) {}, ""},
        {"fecha posterior al período", true, 1, [](Modificacion&) { Ventana().dteComprobante->setDate(QDate(2024, 4, 2)); },
         "Fecha fuera de período"},
        {"número vuelto a escribir", true, 1,
         [](Modificacion& m) { m.Reemplazar(Ventana().txtComprobante[4], QStringLiteral("A000100000123")); },
         "Comprobante Duplicado"},
        // Letter A for a final consumer: only B passes.
        {"letra incorrecta", false, 2, [](Modificacion&) {}, "Letra comprobante incorrecta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo)",
                {"1,1,#2024/03/10#,'A000100000123',5,0,'03-2024'", "2,1,#2024/02/10#,'A000100000123',5,0,'02-2024'"});
        Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,Periodo)",
                {"1,1,#2024/03/10#,'A000100000123',7,0,'03-2024'", "2,1,#2024/03/11#,'A000100000123',8,0,'03-2024'"});
        const std::vector<Cabecera> antes = Cabeceras(c.compra);
        Abrir(c.compra, c.id);
        c.editar(*this);
        ui::Guion guion;
        if (*c.titulo) guion.Aceptar();
        Guardar();
        if (*c.titulo) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(Cabeceras(c.compra), antes);
            EXPECT_EQ(Ventana().TextoDeEstado(), QStringLiteral("No se guardaron los cambios del comprobante."));
        } else {
            EXPECT_TRUE(guion.Mostrados().empty());
            EXPECT_EQ(Ventana().TextoDeEstado(), QStringLiteral("Listo"));
        }
    }
}

TEST_F(Modificacion, UnGuardadoFallidoNoDejaNadaYLoDice) {
    Compra();
    const std::vector<Cabecera> antes = Cabeceras(true);
    const std::vector<Importe> importesAntes = Importes(true);
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    Reemplazar(f.txtComprobante[4], QStringLiteral("A000100000999"));
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Bienes de uso"));
    // The new row's account is gone by the time the voucher is saved.
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='3'"));
    guion.Aceptar();
    Guardar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().icono, ui::vbExclamation);
    EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("No se guardaron los cambios del comprobante."));
    EXPECT_EQ(Cabeceras(true), antes);
    EXPECT_EQ(Importes(true), importesAntes);
    // The edits stay for another try.
    EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000999"));
    EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), 150);
}

TEST_F(Modificacion, UnaFilaSeBorraAlGuardarYDespuesDePreguntar) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    {
        ui::Guion guion;
        guion.Responder(ui::vbNo);
        Suprimir(1);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto,
                  QStringLiteral("¿Desea eliminar el importe seleccionado?\r\nSe eliminará del comprobante cuando lo guarde."));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbQuestion);
        EXPECT_EQ(guion.Ultimo().botones, ui::vbYesNo);
    }
    EXPECT_EQ(Grilla().DataRowCount(), 8);
    ui::Guion guion;
    guion.Responder(ui::vbYes).Responder(ui::vbYes);
    Suprimir(1);  // the stored row 2
    Suprimir(6);  // the header's internal tax
    EXPECT_EQ(Grilla().DataRowCount(), 6);
    EXPECT_EQ(Importes(true).size(), 6u);  // nothing deleted before the save

    // A save that fails deletes nothing and puts the rows back.
    Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Bienes de uso"));
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='3'"));
    guion.Aceptar();
    Guardar();
    EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("No se guardaron los cambios del comprobante."));
    EXPECT_EQ(Importes(true).size(), 6u);
    EXPECT_EQ(Cabeceras(true)[0].impuestoInterno, 5.05);
    const QStringList filas = Filas();
    EXPECT_TRUE(filas.contains(QStringLiteral("2|100|0|21|10,5|1")));
    EXPECT_TRUE(filas.contains(QStringLiteral("|5,05|3|||2")));

    // The account back, the two rows deleted again, and saved.
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('3','Bienes de uso','Compra',1)"));
    ASSERT_EQ(Filas().mid(6), (QStringList{"|10|1|||3", "2|100|0|21|10,5|1", "|5,05|3|||2"}));
    guion.Responder(ui::vbYes).Responder(ui::vbYes);
    Suprimir(8);
    Suprimir(8);
    Guardar();
    EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("Listo"));
    // One row deleted; the new row and the header's perception added.
    const std::vector<Importe> importes = Importes(true);
    EXPECT_EQ(importes.size(), 7u);
    for (const Importe& i : importes) EXPECT_NE(i.importe, 100);
    EXPECT_EQ(Cabeceras(true)[0].impuestoInterno, 0);
    EXPECT_EQ(guion.Pendientes(), 0);
}

TEST_F(Modificacion, UnaFilaBorradaSinGuardarQuedaEnLaBase) {
    Compra();
    Abrir(true, 1);
    ui::Guion guion;
    guion.Responder(ui::vbYes);
    Suprimir(1);
    Ventana().btnSalir->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ui::Ventana<frmComprobantes>::Cargada());
    EXPECT_EQ(Importes(true).size(), 6u);
}

}  // namespace
