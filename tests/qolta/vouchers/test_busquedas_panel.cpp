// The voucher entry panel's checking half, on a company made current in the
// main window (position 4, open period 03-2024): the counterpart lookup of
// the code box, the F2 and F4 searches through the shared prompt and result
// list, the period search of a voucher number and the check that runs before
// a voucher is stored, message by message.
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "qolta/shell/ventana_empresas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/frmbuscardesc.h"
#include "shell/consultasql.h"
#include "shell/frmresultadobusqueda.h"
#include "shell/numerocomprobante.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/panelivacompras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

using qolta::PanelIVACompras;

using prueba::Pedir;

namespace {

const QString kDAmico = QStringLiteral("Distribuidora D'Amico SRL - 20123456786-Córdoba-Responsable Inscripto");


class BusquedasPanel : public prueba::PanelEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresa();
        ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PeriodoEmpresa(), QStringLiteral("03-2024"));
        ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PosicionIVA(), 4);
        // Provinces 1 "Ciudad Autónoma de Buenos Aires", 2 "Buenos Aires",
        // 6 "Córdoba", 21 "Santa Fe"; 99 has no row. Positions 4
        // "Responsable Inscripto", 6 "Monotributista".
        Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)",
                {"5,'Distribuidora D''Amico SRL','20123456786',6,4",
                 "6,'Almacén Sin Número','',1,6",
                 "7,'Huérfana SA','30111111118',99,4",
                 "8,'Distribuidora Norte SA','30222222226',2,4"});
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                "VALUES (5,'Cliente del Sur SA','27333333338',21,4)"));
        // Supplier 5: a voucher of an earlier period, and one stored with
        // dashes by the modification window.
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                                "VALUES (10,1,#2024/01/20#,'A000100000124',5,'01-2024')"));
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                                "VALUES (11,1,#2024/02/10#,'A-0001-00000200',5,'02-2024')"));
        Ejecutar(QStringLiteral("INSERT INTO FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo) "
                                "VALUES (20,1,#2024/03/01#,'A000200000050',5,'03-2024')"));
    }
    void TearDown() override {
        panel.reset();
        ui::Ventana<qolta::frmBuscarDesc>::Descargar();
        ui::Ventana<qolta::frmResultadoBusqueda>::Descargar();
        PanelEnVentana::TearDown();
    }
};

// ---- the lookup ---------------------------------------------------------------------

TEST_F(BusquedasPanel, ElCodigoMuestraLaContraparteOVaciaLaEtiqueta) {
    struct Caso {
        bool compra;
        const char* codigo;
        QString etiqueta;
    };
    const Caso casos[] = {
        {true, "5", kDAmico},
        {true, "006", QStringLiteral("Almacén Sin Número - Sin CUIT-Ciudad Autónoma de Buenos Aires-Monotributista")},
        {true, "7", QString()},   // its province has no row
        {true, "99", QString()},  // no such supplier
        {false, "5", QStringLiteral("Cliente del Sur SA - 27333333338-Santa Fe-Responsable Inscripto")},
        {false, "6", QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.compra ? "compras " : "ventas ") + c.codigo);
        PanelIVACompras& p = Abrir(c.compra);
        ui::Guion guion;
        p.lblIva[5]->setText(QStringLiteral("anterior"));
        Poner(p.txtIVA[2], QString::fromLatin1(c.codigo));
        EXPECT_EQ(p.lblIva[5]->text(), c.etiqueta);
        EXPECT_TRUE(guion.Mostrados().empty());
    }
}

TEST_F(BusquedasPanel, UnCodigoQueNoEsNumeroNoLlegaAlSQLYVaciaLaEtiqueta) {
    PanelIVACompras& p = Abrir(true);
    ui::Guion guion;
    for (const char* codigo : {"1e3", "9'9", "5 OR", "-5", "99999999999"}) {
        SCOPED_TRACE(codigo);
        Poner(p.txtIVA[2], QStringLiteral("5"));
        ASSERT_EQ(p.lblIva[5]->text(), kDAmico);
        Poner(p.txtIVA[2], QString::fromLatin1(codigo));
        EXPECT_EQ(p.lblIva[5]->text(), QString());
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

// ---- F2 and F4 ----------------------------------------------------------------------

TEST_F(BusquedasPanel, F2YF4ListanPorNombreYPonenElCodigoElegido) {
    // A CUIT stored before with dots: F4 finds it by its digits.
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)", {"9,'Importadora Punto SA','30.71234567.1',1,4"});
    struct Caso {
        bool compra;
        Qt::Key tecla;
        const char* texto;
        int tipo;                    // the prompt's option
        QStringList filas;           // "code|name" of the list, in its order
        int elegida;                 // the row chosen; 0 leaves the list with Esc
        const char* codigo;          // the code box afterwards (it held "1")
        const char* titulo;          // the prompt's caption
    };
    const Caso casos[] = {
        {true, Qt::Key_F2, "d'am", 3, {"5|Distribuidora D'Amico SRL"}, 1, "5", "Buscar por nombre"},
        {true, Qt::Key_F2, "Distribuidora", 1, {"5|Distribuidora D'Amico SRL", "8|Distribuidora Norte SA"}, 2, "8",
         "Buscar por nombre"},
        // Exact: an equal comparison, without regard to case; "_" and "%" are no wildcards.
        {true, Qt::Key_F2, "distribuidora norte sa", 0, {"8|Distribuidora Norte SA"}, 1, "8", "Buscar por nombre"},
        {true, Qt::Key_F2, "HUÉRFANA", 1, {"7|Huérfana SA"}, 1, "7", "Buscar por nombre"},
        {true, Qt::Key_F2, "Almacén", 3, {"6|Almacén Sin Número"}, 0, "1", "Buscar por nombre"},
        {true, Qt::Key_F4, "3022", 1, {"8|Distribuidora Norte SA"}, 1, "8", "Buscar por C.U.I.T."},
        {true, Qt::Key_F4, "30111111118", 0, {"7|Huérfana SA"}, 1, "7", "Buscar por C.U.I.T."},
        {true, Qt::Key_F4, "30-22222222-6", 0, {"8|Distribuidora Norte SA"}, 1, "8", "Buscar por C.U.I.T."},
        {true, Qt::Key_F4, "30-71234567-1", 0, {"9|Importadora Punto SA"}, 1, "9", "Buscar por C.U.I.T."},
        {true, Qt::Key_F4, "30712345671", 0, {"9|Importadora Punto SA"}, 1, "9", "Buscar por C.U.I.T."},
        {false, Qt::Key_F2, "sur", 3, {"5|Cliente del Sur SA"}, 1, "5", "Buscar por nombre"},
        {false, Qt::Key_F4, "338", 2, {"5|Cliente del Sur SA"}, 1, "5", "Buscar por C.U.I.T."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto));
        PanelIVACompras& p = Abrir(c.compra);
        p.txtIVA[2]->setFocus();
        Teclear(QStringLiteral("1"));
        ui::Guion guion;
        guion.Modal(Pedir(c.texto, c.tipo));
        guion.Modal([&c](QWidget& w) {
            auto& r = static_cast<qolta::frmResultadoBusqueda&>(w);
            QStringList filas;
            for (int f = 1; f <= r.grdResultadoBusq->DataRowCount(); ++f)
                filas << r.grdResultadoBusq->CellAt(f, 1).Value().ToText() + QLatin1Char('|') +
                             r.grdResultadoBusq->CellAt(f, 2).Value().ToText();
            EXPECT_EQ(filas, c.filas);
            if (c.elegida > 0) {
                r.grdResultadoBusq->SetRow(c.elegida);
                r.hide();
            } else {
                r.Descargar();
            }
        });
        Tecla(c.tecla);
        EXPECT_EQ(guion.Mostrados().at(0).titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(p.txtIVA[2]->text(), QString::fromLatin1(c.codigo));
        // The search looked nothing up; leaving the box does.
        EXPECT_EQ(p.lblIva[5]->text(), QString());
        EXPECT_EQ(guion.Pendientes(), 0);
    }
    // The chosen code is looked up when the box is left.
    ASSERT_EQ(panel->txtIVA[2]->text(), QStringLiteral("5"));
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    panel->txtIVA[2]->setFocus();
    panel->txtIVA[13]->setFocus();
    EXPECT_EQ(panel->lblIva[5]->text(), QStringLiteral("Cliente del Sur SA - 27333333338-Santa Fe-Responsable Inscripto"));
}

TEST_F(BusquedasPanel, F2YF4SinCoincidenciasOSinTexto) {
    struct Caso {
        bool compra;
        Qt::Key tecla;
        const char* texto;  // "" leaves the prompt with Esc
        const char* mensaje;
        const char* titulo;
    };
    const Caso casos[] = {
        {true, Qt::Key_F2, "Zeta'", "No se ha encontrado el proveedor buscado", "Proveedor no encontrado"},
        {true, Qt::Key_F4, "99", "No se ha encontrado el proveedor buscado", "Proveedor no encontrado"},
        {false, Qt::Key_F2, "Norte", "No se ha encontrado el cliente buscado", "Cliente no encontrado"},
        {false, Qt::Key_F4, "2012", "No se ha encontrado el cliente buscado", "Cliente no encontrado"},
        {true, Qt::Key_F2, "", nullptr, nullptr},
        {false, Qt::Key_F4, "", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto));
        PanelIVACompras& p = Abrir(c.compra);
        p.txtIVA[2]->setFocus();
        Teclear(QStringLiteral("12"));
        ui::Guion guion;
        guion.Modal(Pedir(c.texto, qolta::frmBuscarDesc::QueContenga));
        if (c.mensaje) guion.Aceptar();
        Tecla(c.tecla);
        ASSERT_EQ(guion.Mostrados().size(), c.mensaje ? 2u : 1u);
        if (c.mensaje) {
            EXPECT_EQ(guion.Ultimo().texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        }
        EXPECT_EQ(p.txtIVA[2]->text(), QStringLiteral("12"));
        EXPECT_EQ(guion.Pendientes(), 0);
    }
}

// ---- the period search --------------------------------------------------------------

TEST_F(BusquedasPanel, BuscarPeriodoListaLosComprobantesSinEsperar) {
    PanelIVACompras& p = Abrir(true);
    ui::Guion guion;
    guion.Escribir(QStringLiteral("0124")).Escribir(QStringLiteral("00'1")).Aceptar().CancelarEntrada();
    p.RealizarAccion(5);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Ingrese el número de comprobante a buscar"));
    EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Buscar Periodo"));
    // Shown modeless: the panel goes on while the list stays open.
    ASSERT_TRUE(ui::Ventana<qolta::frmResultadoBusqueda>::Cargada());
    qolta::frmResultadoBusqueda& r = ui::Ventana<qolta::frmResultadoBusqueda>::Instancia();
    EXPECT_TRUE(r.isVisible());
    EXPECT_FALSE(r.isModal());
    ASSERT_EQ(r.grdResultadoBusq->DataRowCount(), 1);
    EXPECT_EQ(r.grdResultadoBusq->CellAt(1, 1).Value().ToText(), QStringLiteral("A000100000124"));
    EXPECT_EQ(r.grdResultadoBusq->CellAt(1, 2).Value().ToText(), QStringLiteral("01-2024"));

    // A text with an apostrophe that matches nothing.
    p.RealizarAccion(5);
    ASSERT_EQ(guion.Mostrados().size(), 3u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se ha encontrado un comprobante con el número ingresado.\r\n"
                                                   "Para mejorar la búsqueda solo ingrese los últimos números del mismo."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobante no encontrado"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    // Cancel: nothing more.
    p.RealizarAccion(5);
    EXPECT_EQ(guion.Mostrados().size(), 4u);

    // The sales book's vouchers; several digits match both purchase numbers.
    Abrir(false);
    guion.Escribir(QStringLiteral("0050"));
    panel->RealizarAccion(5);
    EXPECT_EQ(r.grdResultadoBusq->DataRowCount(), 1);
    EXPECT_EQ(r.grdResultadoBusq->CellAt(1, 1).Value().ToText(), QStringLiteral("A000200000050"));
    Abrir(true);
    guion.Escribir(QStringLiteral("0001"));
    panel->RealizarAccion(5);
    EXPECT_EQ(r.grdResultadoBusq->DataRowCount(), 2);
    // A typed % or _ is part of the number, not a wildcard: no number holds one.
    for (const QString& comodin : {QStringLiteral("%"), QStringLiteral("0_24")}) {
        SCOPED_TRACE(comodin.toStdString());
        const size_t antes = guion.Mostrados().size();
        guion.Escribir(comodin).Aceptar();
        panel->RealizarAccion(5);
        ASSERT_EQ(guion.Mostrados().size(), antes + 2);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobante no encontrado"));
    }
    EXPECT_EQ(guion.Pendientes(), 0);

    // The list is the company's: another company made current closes it.
    const QString cuit = prueba::CuitValido(QStringLiteral("3071234568"));
    Empresa(2, QStringLiteral("Otra SA"), cuit, cuit + QStringLiteral(".mdb"));
    ui::Ventana<qolta::frmPrincipal>::Instancia().BuscarEmpresas();
    Elegir(2);
    EXPECT_FALSE(ui::Ventana<qolta::frmResultadoBusqueda>::Cargada());
}

// ---- the check before a save ----------------------------------------------------------

TEST_F(BusquedasPanel, LaValidacionAvisaEnOrdenYLlevaElFoco) {
    const QString posterior = QStringLiteral(
        "La fecha del comprobante es posterior al período\r\n"
        "en que se encuentra la empresa. Cambie la fecha del\r\n"
        "comprobante o el período de la empresa.");
    const QString soloC = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que la empresa y el proveedor no son ambos\r\n"
        "responsables inscriptos, la letra del comprobante \r\n"
        "solo puede ser C.");
    enum Destino { Numero, Letra, Fecha, Codigo, Ninguno };
    struct Caso {
        const char* descripcion;
        bool compra;
        const char* tipo;
        const char* letra;
        const char* numero;
        const char* codigo;
        QDate fecha;
        QString mensaje;  // empty: the voucher passes
        const char* titulo;
        Destino foco;
        const char* puntoDeVenta = "1";
    };
    const QDate marzo(2024, 3, 10), abril(2024, 4, 2);
    const Caso casos[] = {
        // The empty number comes first, before the code, the duplicate and the date.
        {"número vacío", true, "F", "A", "", "", abril,
         QStringLiteral("El número del comprobante ingresado no puede estar en blanco.\r\n"
                        "Por favor ingrese un valor mayor a 0 para el mismo."),
         "Número incorrecto", Numero},
        // A duplicate of an earlier period, though the date is outside too.
        {"duplicado", true, "F", "A", "124", "5", abril,
         QStringLiteral("El número de comprobante ya fue ingresado en el período 01-2024.\r\n"
                        "El comprobante no se guardará hasta que lo cambie."),
         "Comprobante Duplicado", Letra},
        // Supplier 6 is a small taxpayer: C only, though the date is outside too.
        {"letra", true, "F", "A", "125", "6", abril, soloC, "Letra comprobante incorrecta", Letra},
        {"fecha", true, "F", "A", "125", "5", abril, posterior, "Fecha fuera de período", Fecha},
        // Stored as "A-0001-00000200" by the modification window: the same
        // number, told with its period.
        {"duplicado con guiones", true, "F", "A", "200", "5", marzo,
         QStringLiteral("El número de comprobante ya fue ingresado en el período 02-2024.\r\n"
                        "El comprobante no se guardará hasta que lo cambie."),
         "Comprobante Duplicado", Letra},
        {"proveedor inexistente", true, "F", "A", "125", "99", marzo,
         QStringLiteral("El proveedor ingresado no existe en la base de datos.\r\n"
                        "Por favor ingrese un proveedor existente para la empresa."),
         "Proveedor inexistente", Codigo},
        {"cliente inexistente", false, "F", "A", "51", "6", marzo,
         QStringLiteral("El cliente ingresado no existe en la base de datos.\r\n"
                        "Por favor ingrese un cliente existente para la empresa."),
         "Cliente inexistente", Codigo},
        // A code that names no counterpart is the last check: another rule
        // broken too is told first.
        {"cliente inexistente y duplicado", false, "F", "A", "50", "6", marzo,
         QStringLiteral("El número de comprobante ya fue ingresado en el período 03-2024.\r\n"
                        "El comprobante no se guardará hasta que lo cambie."),
         "Comprobante Duplicado", Letra, "2"},
        {"proveedor inexistente y fecha", true, "F", "A", "125", "99", abril, posterior, "Fecha fuera de período", Fecha},
        // Stored, but its province has no row: the lookup finds it not.
        {"proveedor sin provincia", true, "F", "A", "125", "7", marzo,
         QStringLiteral("El proveedor ingresado no existe en la base de datos.\r\n"
                        "Por favor ingrese un proveedor existente para la empresa."),
         "Proveedor inexistente", Codigo},
        {"cliente inexistente y venta de otro mes", false, "F", "A", "51", "6", QDate(2024, 2, 28),
         QStringLiteral("La fecha del comprobante no coincide con el período\r\n"
                        "en que se encuentra la empresa. Cambie la fecha del\r\n"
                        "comprobante o el período de la empresa."),
         "Fecha fuera de período", Fecha},
        {"venta de otro mes", false, "F", "A", "51", "5", QDate(2024, 2, 28),
         QStringLiteral("La fecha del comprobante no coincide con el período\r\n"
                        "en que se encuentra la empresa. Cambie la fecha del\r\n"
                        "comprobante o el período de la empresa."),
         "Fecha fuera de período", Fecha},
        // An import dispatch needs no number; the rest decides.
        {"despacho sin número", true, "Desp", "", "", "5", marzo, QString(), nullptr, Ninguno},
        {"correcto", true, "F", "A", "125", "5", marzo, QString(), nullptr, Ninguno},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        PanelIVACompras& p = Abrir(c.compra);
        ElegirTipo(QString::fromUtf8(c.tipo));
        ASSERT_TRUE(p.cboIvaCompras->currentText().startsWith(QString::fromUtf8(c.tipo)));
        // The counterpart first: a supplier found before one that is not
        // leaves its VAT position, and only the empty label refuses.
        Poner(p.txtIVA[2], QStringLiteral("5"));
        Poner(p.txtIVA[2], QString::fromLatin1(c.codigo));
        Poner(p.txtIVA[11], QString::fromLatin1(c.letra));
        Poner(p.txtIVA[12], QString::fromLatin1(*c.numero ? c.puntoDeVenta : ""));
        Poner(p.txtIVA[13], QString::fromLatin1(c.numero));
        p.dteIVACompras->SetValue(c.fecha);
        p.cboIvaCompras->setFocus();

        const std::size_t guardados = Cabeceras(c.compra).size();
        ui::Guion guion;
        if (!c.mensaje.isEmpty()) guion.Aceptar();
        p.btnIVACompras[0]->click();
        if (c.mensaje.isEmpty()) {
            // Checks passed: the voucher is stored and the next one starts at its letter.
            EXPECT_TRUE(guion.Mostrados().empty());
            EXPECT_TRUE(p.DatosCorrectos());
            EXPECT_EQ(Foco(), p.txtIVA[11]);
            continue;
        }
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, c.mensaje);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        QWidget* foco[] = {p.txtIVA[13], p.txtIVA[11], p.dteIVACompras, p.txtIVA[2]};
        EXPECT_TRUE(Foco() == foco[c.foco] || foco[c.foco]->isAncestorOf(Foco())) << Foco()->objectName().toStdString();
        EXPECT_FALSE(p.DatosCorrectos());
        EXPECT_EQ(Cabeceras(c.compra).size(), guardados);
    }
}

// A number stored in another form (the modification window stores it as
// typed) is a duplicate: letter case, blanks and dashes aside, a Z closing
// also without its point of sale, a sales range by both its ends. One that
// differs in a part is stored, with the key it is looked up by.
TEST_F(BusquedasPanel, UnNumeroGuardadoEnOtraFormaEsDuplicado) {
    struct Caso {
        bool compra;
        const char* tipo;  // the start of its description
        int idTipo;
        const char* guardado;
        const char *letra, *punto, *numero;  // typed in the panel
        bool duplicado;
    };
    const Caso casos[] = {
        {true, "F", 1, "a-0001-00000833", "A", "1", "833", true},
        {true, "F", 1, " A-0001-00000833 ", "A", "1", "833", true},
        {true, "F", 1, "A000100000833", "a", "0001", "00000833", true},
        {true, "F", 1, "a0001-833", "A", "1", "833", true},
        {true, "F", 1, "A-0002-00000833", "A", "1", "833", false},
        {true, "F", 1, "B-0001-00000833", "A", "1", "833", false},
        {true, "Cierre", 8, "Z-000045", "Z", "1", "45", true},
        {true, "Cierre", 8, "z0001000045", "Z", "1", "45", true},
        {true, "Cierre", 8, "Z0002000045", "Z", "1", "45", false},
        {false, "F", 1, "b-0003-00000057/59", "B", "3", "57/59", true},
        {false, "F", 1, "B000357/59", "B", "3", "57/60", false},
        {false, "F", 1, "B000357/59", "B", "3", "57", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.guardado) + " | " + c.letra + " " + c.punto + " " + c.numero);
        const QString tabla = c.compra ? QStringLiteral("FacturasCompras") : QStringLiteral("FacturasVentas");
        const QString id = c.compra ? QStringLiteral("IdFacturaCompra") : QStringLiteral("IdFacturaVenta");
        // A sales number is another customer's too.
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2,IdComprobante,Fecha,NroComprobante,%3,Periodo) "
                                "VALUES (100,%4,#2024/02/10#,'%5',%6,'02-2024')")
                     .arg(tabla, id, c.compra ? QStringLiteral("IdProveedor") : QStringLiteral("IdCliente"))
                     .arg(c.idTipo)
                     .arg(QLatin1String(c.guardado))
                     .arg(c.compra ? 5 : 9));
        PanelIVACompras& p = Abrir(c.compra);
        ElegirTipo(QString::fromLatin1(c.tipo));
        ASSERT_TRUE(p.cboIvaCompras->currentText().startsWith(QString::fromLatin1(c.tipo)));
        Poner(p.txtIVA[2], QStringLiteral("5"));
        Poner(p.txtIVA[11], QString::fromLatin1(c.letra));
        Poner(p.txtIVA[12], QString::fromLatin1(c.punto));
        Poner(p.txtIVA[13], QString::fromLatin1(c.numero));
        p.dteIVACompras->SetValue(QDate(2024, 3, 10));
        p.cboIvaCompras->setFocus();

        const std::size_t guardados = Cabeceras(c.compra).size();
        ui::Guion guion;
        if (c.duplicado) guion.Aceptar();
        p.btnIVACompras[0]->click();
        if (c.duplicado) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El número de comprobante ya fue ingresado en el período 02-2024.\r\n"
                                                           "El comprobante no se guardará hasta que lo cambie."));
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobante Duplicado"));
            EXPECT_EQ(Cabeceras(c.compra).size(), guardados);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            ASSERT_EQ(Cabeceras(c.compra).size(), guardados + 1);
            const QString ultimo = QStringLiteral(" FROM %1 ORDER BY %2 DESC").arg(tabla, id);
            const QString numero = qolta::PrimerCampo(QStringLiteral("SELECT NroComprobante") + ultimo, qolta::adocntEmpresaActual()).ToText();
            EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT NroComprobanteClave") + ultimo, qolta::adocntEmpresaActual()).ToText(),
                      qolta::ClaveDelNumero(numero));
        }
        Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2>=100").arg(tabla, id));
    }
}

TEST_F(BusquedasPanel, UnCodigoVacioEsUnErrorDeTipoYNoSeGuarda) {
    PanelIVACompras& p = Abrir(true);
    ElegirTipo(QStringLiteral("F"));
    Poner(p.txtIVA[11], QStringLiteral("A"));
    Poner(p.txtIVA[13], QStringLiteral("125"));
    ui::Guion guion;
    guion.Aceptar();
    p.btnIVACompras[0]->click();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("Se ha tratado de asignar un tipo de datos que")))
        << guion.Ultimo().texto.toStdString();
    EXPECT_FALSE(p.DatosCorrectos());
}

}  // namespace
