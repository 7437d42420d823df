// A window belongs to the company it was opened for. Two companies whose
// vouchers, customers, suppliers and accounts share their ids; the windows
// opened on the first; the second made current through the main window's
// double-click handler. Every window closes, and no action of one left
// open on the first company reads, writes or prints the second's file.
#include "ado/connection.h"
#include "app/frmprincipal.h"
#include "books/frmingbrutos.h"
#include "books/frminformes.h"
#include "books/frmivaporcliente.h"
#include "books/frmlibroiva.h"
#include "books/frmtotalesxletra.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "shell/consultasql.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmcomprobantes.h"
#include "vouchers/frmivacompras.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <functional>
#include <memory>

using prueba::Libro;
using qolta::frmLibroIva;

namespace {

qolta::frmPrincipal& Principal() { return ui::Ventana<qolta::frmPrincipal>::Instancia(); }
qolta::frmInformes& Hub() { return ui::Ventana<qolta::frmInformes>::Instancia(); }

class OtraEmpresa : public prueba::LibroIva {
protected:
    void SetUp() override {
        LibroIva::SetUp();
        // Company 1 (current): purchase and sale 10 of March.
        Compra("10,1,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
        ImportesDeCompra({"100,'7',10.5,0,'NG',10"});
        Venta("10,1,#2024/03/04#,'A000200000010',7,0,0,'03-2024'");
        ImportesDeVenta({"200,'12',54,0,'NG',10"});
        Ejecutar(QStringLiteral("UPDATE Proveedores SET IdProvincia = 2 WHERE IdProveedor = 5"));

        // Company 2: the same ids, other figures.
        const QString cuit = prueba::CuitValido(QStringLiteral("3071234568"));
        Empresa(2, QStringLiteral("Otra Empresa SRL"), cuit, cuit + QStringLiteral(".mdb"));
        otra_ = prueba::AbrirBase(Base(cuit + QStringLiteral(".mdb")));
        for (const char* sql : {
                 "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,IdProvincia) VALUES (5,'Proveedor de la Otra','30712345678',4,2)",
                 "INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA) VALUES (7,'Cliente de la Otra','20123456786',2)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('7','Insumos','Compra',1)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('12','Ventas al 27','Venta',3)",
                 "INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                 "IvaPercepcion,Periodo) VALUES (10,1,#2024/03/09#,'A000900000099',5,0,0,'03-2024')",
                 "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) "
                 "VALUES (777,'7',163.17,0,'NG',10)",
                 "INSERT INTO FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,"
                 "IvaPercepcion,Periodo) VALUES (10,1,#2024/03/08#,'A000300000088',7,0,0,'03-2024')",
                 "INSERT INTO ImportesVentas (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaVenta) "
                 "VALUES (888,'12',239.76,0,'NG',10)",
             })
            otra_->Execute(QString::fromUtf8(sql));
        Principal().BuscarEmpresas();
        antes_ = HuellaDeLaOtra();
    }
    void TearDown() override {
        otra_.reset();
        for (auto descargar : {&ui::Ventana<qolta::frmComprobantes>::Descargar, &ui::Ventana<qolta::frmIngBrutos>::Descargar,
                               &ui::Ventana<qolta::frmTotalesXLetra>::Descargar, &ui::Ventana<qolta::frmIVAPorCliente>::Descargar})
            descargar();
        CerrarVentanasIVA();
        LibroIva::TearDown();
    }

    // What company 2 holds that a stray action could change: both vouchers
    // 10 with their amount rows, its rates, and its folio counters.
    QString HuellaDeLaOtra() {
        QStringList partes;
        for (const char* sql : {
                 "SELECT NroComprobante & '|' & Fecha & '|' & Periodo & '|' & IdComprobante FROM FacturasCompras WHERE IdFacturaCompra=10",
                 "SELECT count(*) & '|' & sum(Importe) FROM ImportesCompras WHERE IdFacturaCompra=10",
                 "SELECT NroComprobante & '|' & Fecha & '|' & Periodo FROM FacturasVentas WHERE IdFacturaVenta=10",
                 "SELECT count(*) & '|' & sum(Importe) FROM ImportesVentas WHERE IdFacturaVenta=10",
                 "SELECT count(*) FROM Tasas",
             })
            partes << qolta::PrimerCampo(QString::fromUtf8(sql), *otra_).ToText();
        partes << QString::number(Contar(QStringLiteral("SELECT UltFolioCpas*1000+UltFolioVtas FROM Empresas WHERE IdEmpresa=2")));
        return partes.join(QLatin1Char('/'));
    }
    // The same of company 1, through a connection of its own.
    QString HuellaDeLaPrimera() {
        auto cn = prueba::AbrirBase(Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")));
        QStringList partes;
        for (const char* sql : {"SELECT NroComprobante & '|' & Periodo FROM FacturasCompras WHERE IdFacturaCompra=10",
                                "SELECT count(*) FROM ImportesCompras WHERE IdFacturaCompra=10", "SELECT count(*) FROM Tasas"})
            partes << qolta::PrimerCampo(QString::fromUtf8(sql), *cn).ToText();
        return partes.join(QLatin1Char('/'));
    }

    // The hub on company 1's March with that option chosen and shown.
    void DesdeElHub(int opcion) {
        qolta::frmInformes& hub = Hub();
        hub.Mostrar();
        hub.optInformes[opcion]->click();
        ui::Guion guion;
        hub.Boton(2)->trigger();
        EXPECT_EQ(guion.Mostrados().size(), 0u) << opcion;
    }

    std::unique_ptr<ado::Connection> otra_;
    QString antes_;
};

// A window opened on company 1, and an action it offers.
struct Ventana {
    const char* nombre;
    std::function<ui::Formulario*()> abrir;
    // The action, on the window still open, the script ready for what it asks.
    std::function<void(ui::Formulario&, ui::Guion&)> actuar;
};

}  // namespace

// Every window of company 1 closes when company 2 becomes current; an action
// reached on it afterwards does nothing, says so, and leaves both files as
// they were: no voucher deleted, moved or overwritten, no page printed, no
// folio counted.
TEST_F(OtraEmpresa, CadaVentanaSeCierraYNingunaAccionTocaLaOtraEmpresa) {
    const auto borrador = [this]() -> ui::Formulario* {
        DesdeElHub(0);
        return &Libro();
    };
    const auto libro = [](ui::Formulario& f) -> frmLibroIva& { return static_cast<frmLibroIva&>(f); };
    const Ventana casos[] = {
        {"borrador: eliminar comprobante", borrador,
         [&](ui::Formulario& f, ui::Guion&) { libro(f).mnuLibro_Click(0); }},
        {"borrador: modificar período", borrador,
         [&](ui::Formulario& f, ui::Guion&) { libro(f).mnuLibro_Click(2); }},
        {"borrador: modificar comprobante", borrador,
         [&](ui::Formulario& f, ui::Guion&) { libro(f).mnuLibro_Click(1); }},
        {"borrador: imprimir", borrador, [](ui::Formulario& f, ui::Guion&) { static_cast<frmLibroIva&>(f).tlb_ButtonClick(3); }},
        {"libro definitivo: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(6);
             return &Libro();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<frmLibroIva&>(f).tlb_ButtonClick(3); }},
        {"ventana de modificación: guardar",
         [this]() -> ui::Formulario* {
             DesdeElHub(0);
             Libro().GrillaActiva().SetRow(1);
             Libro().mnuLibro_Click(1);
             auto* v = ui::Ventana<qolta::frmComprobantes>::SiCargada();
             EXPECT_NE(v, nullptr);
             if (v) v->txtComprobante[4]->setText(QStringLiteral("A000100000077"));
             return v;
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmComprobantes&>(f).btnGuardar->trigger(); }},
        {"por provincia: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(3);
             return ui::Ventana<qolta::frmIngBrutos>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmIngBrutos&>(f).tlb_ButtonClick(3); }},
        {"por provincia: doble clic en la cuenta",
         [this]() -> ui::Formulario* {
             DesdeElHub(3);
             return ui::Ventana<qolta::frmIngBrutos>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) {
             auto& v = static_cast<qolta::frmIngBrutos&>(f);
             v.grdIngBruto->SetRow(2);
             v.grdIngBruto_DblClick();
         }},
        {"totales por letra: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(12);
             return ui::Ventana<qolta::frmTotalesXLetra>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmTotalesXLetra&>(f).tlb_ButtonClick(2); }},
        {"IVA por categoría: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(8);
             return ui::Ventana<qolta::frmIVAPorCliente>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmIVAPorCliente&>(f).tlb_ButtonClick(2); }},
        {"informes: mostrar el libro",
         []() -> ui::Formulario* {
             Hub().Mostrar();
             Hub().optInformes[6]->click();
             return &Hub();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmInformes&>(f).Boton(2)->trigger(); }},
        {"IVA Compras: nuevo en el panel de tasas",
         [this]() -> ui::Formulario* { return &AbrirLibro(true, 3); },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::VentanaIVA&>(f).tlb_ButtonClick(2); }},
    };
    for (const Ventana& c : casos) {
        SCOPED_TRACE(c.nombre);
        Elegir(1);
        const QString primera = HuellaDeLaPrimera();
        QPointer<ui::Formulario> ventana = c.abrir();
        ASSERT_TRUE(ventana);
        ASSERT_TRUE(ventana->Cargada());
        int paginas = 0;
        printer::Printer::Instance().SetPageSink([&paginas](printer::Page&&) { ++paginas; });

        Elegir(2);
        ASSERT_EQ(Principal().CodigoEmpresa(), 2);
        EXPECT_FALSE(ventana->Cargada());
        EXPECT_FALSE(ventana->isVisible());

        // Reached all the same (the window is gone once the events run).
        ASSERT_TRUE(ventana);
        {
            ui::Guion guion;
            guion.Aceptar();
            c.actuar(*ventana, guion);
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa cambiada"));
            EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("Empresa de Prueba SA")));
            EXPECT_TRUE(guion.De(ui::Clase::VistaPrevia).empty());
        }
        printer::Printer::Instance().SetPageSink({});
        EXPECT_EQ(paginas, 0);
        EXPECT_EQ(HuellaDeLaOtra(), antes_);
        EXPECT_FALSE(ui::Ventana<frmLibroIva>::Cargada());
        EXPECT_FALSE(ui::Ventana<qolta::frmComprobantes>::Cargada());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ventana);
        Elegir(1);
        EXPECT_EQ(HuellaDeLaPrimera(), primera);
    }
}

// The same company chosen again, renamed or given another period keeps its
// windows: their data is still the company's.
TEST_F(OtraEmpresa, LaMismaEmpresaConservaSusVentanas) {
    DesdeElHub(0);
    ASSERT_TRUE(ui::Ventana<frmLibroIva>::Cargada());
    Elegir(1);
    EXPECT_TRUE(ui::Ventana<frmLibroIva>::Cargada());
    EXPECT_TRUE(Hub().Cargada());
    prueba::EscribirPeriodoEnLaLista(Principal(), 1, QStringLiteral("04-2024"));
    EXPECT_TRUE(ui::Ventana<frmLibroIva>::Cargada());
    // Still acting on its company: the draft deletes company 1's voucher.
    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar();  // the book then has no voucher left
    Libro().GrillaActiva().SetRow(1);
    Libro().mnuLibro_Click(0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 2);
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE IdFacturaCompra=10"),
                                 qolta::adocntEmpresaActual())
                  .CLng(),
              0);
    EXPECT_EQ(HuellaDeLaOtra(), antes_);
}

// A company without a database file may be current with its connection
// closed: nothing reopens that connection on the previous company's file,
// so a statement fails with the closed connection's error and stores nothing.
TEST_F(OtraEmpresa, UnaConexionCerradaNoSeReabreSobreOtraEmpresa) {
    Empresa(3, QStringLiteral("Sin Archivo SA"), prueba::CuitValido(QStringLiteral("3071234569")), QString());
    Principal().BuscarEmpresas();
    const QString primera = HuellaDeLaPrimera();
    Elegir(3);
    ASSERT_EQ(Principal().CodigoEmpresa(), 3);
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    for (const char* sql : {"INSERT INTO Tasas (Tasa,Descripcion) VALUES (19,'Diecinueve')",
                            "DELETE * FROM FacturasCompras WHERE IdFacturaCompra=10",
                            "UPDATE FacturasCompras SET Periodo='04-2024' WHERE IdFacturaCompra=10"}) {
        SCOPED_TRACE(sql);
        try {
            const QString texto = QString::fromUtf8(sql);
            if (texto.startsWith(QLatin1String("INSERT")))
                abm->AgregarRegistro(texto, qolta::adocntEmpresaActual());
            else if (texto.startsWith(QLatin1String("DELETE")))
                abm->BorrarRegistro(texto, qolta::adocntEmpresaActual(), false);
            else
                abm->ActualizarRegistro(texto, qolta::adocntEmpresaActual());
            ADD_FAILURE() << "the statement ran";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::ConnectionInvalid);
            // Told as what it is, not as a program fault.
            ui::Guion guion;
            guion.Aceptar();
            qolta::MostrarMensajeError(e, QStringLiteral("Prueba"));
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa sin base de datos"));
            EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("La empresa Sin Archivo SA no tiene una base de datos abierta")));
        }
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
    }
    EXPECT_EQ(HuellaDeLaPrimera(), primera);
    // Chosen again, company 1 opens its own file.
    Elegir(1);
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT NroComprobante FROM FacturasCompras WHERE IdFacturaCompra=10"),
                                 qolta::adocntEmpresaActual())
                  .ToText(),
              QStringLiteral("A000100000010"));
}
