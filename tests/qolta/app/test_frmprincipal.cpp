// The main window: start-up, the company list, choosing the current company,
// the period edit, the toolbar's refusal and the shut-down question.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "maintenance/restosrestauracion.h"
#include "qolta/shell/base_vieja.h"
#include "qolta/shell/ventana_empresas.h"
#include "settings/settings.h"
#include "shell/archivosempresa.h"
#include "shell/empresaactual.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"
#include "support/fixtures.h"
#include "support/otroprograma.h"
#include "support/teclado.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmivaventas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

using qolta::frmPrincipal;

namespace {

using prueba::GuardarAjuste;

QString Leer(const char* clave) { return settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QLatin1String(clave)); }

class Principal : public ::testing::Test {
protected:
    void SetUp() override {
        loc::ResetFromSystem();
        qolta::SetCarpetaPrograma(carpeta.Raiz());
        QDir(carpeta.Raiz()).mkpath(QStringLiteral("bases"));
        GuardarAjuste("CaminoEmpresa", carpeta.Raiz());
        GuardarAjuste("CaminoCliente", carpeta.Ruta(QStringLiteral("bases")) + QLatin1Char('/'));
        GuardarAjuste("NombreBDEmpresa", QStringLiteral("empresas.mdb"));
        qolta::esquema::CrearMaestra(carpeta.Ruta(QStringLiteral("empresas.mdb")), QString());
    }
    void TearDown() override {
        if (ui::Ventana<frmPrincipal>::Cargada()) {
            ui::Guion salir;
            salir.Responder(ui::vbYes);
            ui::Ventana<frmPrincipal>::Descargar();
        }
        QCoreApplication::processEvents();
        prueba::OlvidarInstalacion();
    }

    // A company in the master database, with its own database unless the file name is empty.
    void Empresa(int codigo, const QString& nombre, const QString& cuit, const QString& archivo, const QString& cp = QStringLiteral("5000")) {
        auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")));
        cn->Execute(QStringLiteral("INSERT INTO Empresas VALUES (%1,'%2','Calle 1','%3',21,10.5,3,4,'03-2024','%4','',False,0,0,'','','%5')")
                        .arg(codigo)
                        .arg(nombre, cp, cuit, archivo));
        if (!archivo.isEmpty() && !QFile::exists(Base(archivo))) qolta::esquema::CrearPlantilla(Base(archivo), QString());
    }
    QString Base(const QString& archivo) const { return carpeta.Ruta(QStringLiteral("bases/") + archivo); }

    // Loads the main window with a script that acknowledges the boxes given.
    frmPrincipal& Cargar() { return ui::Ventana<frmPrincipal>::Instancia(); }

    void Elegir(frmPrincipal& f, int fila) {
        f.grdEmpresas().SetRow(fila);
        f.grdEmpresas_DblClick();
    }

    prueba::Carpeta carpeta;
};

}  // namespace

TEST_F(Principal, SinEmpresasAvisaYNoRenombraNada) {
    ui::Guion guion;
    guion.Aceptar();
    frmPrincipal& f = Cargar();
    // Boxes and dialogs open over the main window, never behind it.
    EXPECT_EQ(ui::VentanaPrincipal(), &f);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Alta de clientes"));
    EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("En el sistema no están cargadas las empresas clientes de\r\n")));
    EXPECT_EQ(f.grdEmpresas().DataRowCount(), 0);
    EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateOpen);
    EXPECT_EQ(f.CodigoEmpresa(), 0);
    EXPECT_EQ(f.RazonSocialEmpresa(), QString());
    // The program's own separators, for this process only.
    EXPECT_EQ(loc::DecimalSeparator(), QStringLiteral(","));
    EXPECT_EQ(loc::ThousandsSeparator(), QStringLiteral("."));
}

TEST_F(Principal, ListaPorNombreYEligeLaEmpresa) {
    Empresa(1, QStringLiteral("Zeta SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Alfa SRL"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"), QStringLiteral("X5000ABC"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    ASSERT_EQ(f.grdEmpresas().DataRowCount(), 2);
    EXPECT_EQ(f.grdEmpresas().CellAt(1, 2).Value().ToText(), QStringLiteral("Alfa SRL"));
    EXPECT_EQ(f.grdEmpresas().CellAt(1, 3).Value().ToText(), QStringLiteral("03-2024"));

    Elegir(f, 1);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(f.CodigoEmpresa(), 2);
    EXPECT_EQ(f.RazonSocialEmpresa(), QStringLiteral("Alfa SRL"));
    EXPECT_EQ(f.PeriodoEmpresa(), QStringLiteral("03-2024"));
    EXPECT_EQ(f.CuitEmpresa(), QStringLiteral("20111111112"));
    EXPECT_EQ(f.NombreBDEmpresa(), QStringLiteral("20111111112.mdb"));
    EXPECT_EQ(f.PosicionIVA(), 4);
    EXPECT_EQ(f.CPEmpresa(), QStringLiteral("X5000ABC - Córdoba"));
    EXPECT_EQ(f.TelefonoEmpresa(), QString());
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    EXPECT_EQ(f.grdEmpresas().Rows().At(1).Style().BackColor(), 0xFF0000);

    // Another company: its database replaces the first one's.
    Elegir(f, 2);
    EXPECT_EQ(f.CodigoEmpresa(), 1);
    EXPECT_EQ(f.grdEmpresas().Rows().At(1).Style().BackColor(), 0xFFFFFF);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM tpo_documento"), qolta::adocntEmpresaActual());
    EXPECT_EQ(rs(0).Value().CLng(), 38);
}

// A master made before the index of companies by name gets it at start; the
// list comes in the same order the name's collation gives (case and accents
// weigh as the collation says), with one company more added later.
TEST_F(Principal, UnaBaseDeEmpresasSinIndiceLoRecibeYListaEnElMismoOrden) {
    prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")))->Execute(QStringLiteral("DROP INDEX EmpresasRazonSocial ON Empresas"));
    QStringList nombres = {QStringLiteral("Zeta SA"), QStringLiteral("álamo SRL"), QStringLiteral("Ñandú SA"), QStringLiteral("nube SA"),
                           QStringLiteral("Alamo SA"), QStringLiteral("Éter SRL"), QStringLiteral("eter SA")};
    for (int i = 0; i < nombres.size(); ++i) Empresa(i + 1, nombres[i], QString(), QString());
    {
        auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")));
        EXPECT_FALSE(ado::IndexExists(*cn, QLatin1String(qolta::esquema::kIndiceEmpresas)));
    }
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    EXPECT_TRUE(ado::IndexExists(qolta::adocntEmpresas(), QLatin1String(qolta::esquema::kIndiceEmpresas)));
    std::stable_sort(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) { return ado::detail::CompareSpanish(a, b) < 0; });
    QStringList lista;
    for (int fila = 1; fila <= f.grdEmpresas().DataRowCount(); ++fila) lista << f.grdEmpresas().CellAt(fila, 2).Value().ToText();
    EXPECT_EQ(lista, nombres);
    EXPECT_TRUE(guion.Mostrados().empty());
}

// What the main window makes current is the record every other part reads:
// filled on choosing, kept up with the master record, emptied when the
// company is gone and when the main window closes.
TEST_F(Principal, LaEmpresaActualEsLaQueLaVentanaEligio) {
    Empresa(1, QStringLiteral("Alfa SRL"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"), QStringLiteral("X5000ABC"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    EXPECT_EQ(qolta::EmpresaActual().codigo, 0);
    Elegir(f, 1);
    const qolta::DatosEmpresa& actual = qolta::EmpresaActual();
    EXPECT_EQ(actual.codigo, 1);
    EXPECT_EQ(actual.razonSocial, QStringLiteral("Alfa SRL"));
    EXPECT_EQ(actual.periodo, QStringLiteral("03-2024"));
    EXPECT_EQ(actual.cuit, QStringLiteral("20111111112"));
    EXPECT_EQ(actual.nombreBD, QStringLiteral("20111111112.mdb"));
    EXPECT_EQ(actual.posicionIVA, 4);
    EXPECT_EQ(actual.cp, QStringLiteral("X5000ABC - Córdoba"));
    EXPECT_EQ(actual.direccion, QStringLiteral("Calle 1"));

    qolta::adocntEmpresas().Execute(QStringLiteral("UPDATE Empresas SET Periodo='04-2024', RazonSocial='Alfa SA' WHERE IdEmpresa=1"));
    f.ReleerEmpresaActual();
    EXPECT_EQ(actual.periodo, QStringLiteral("04-2024"));
    EXPECT_EQ(actual.razonSocial, QStringLiteral("Alfa SA"));
    EXPECT_EQ(actual.nombreBD, QStringLiteral("20111111112.mdb"));

    qolta::adocntEmpresas().Execute(QStringLiteral("DELETE * FROM Empresas WHERE IdEmpresa=1"));
    f.ReleerEmpresaActual();
    EXPECT_EQ(actual.codigo, 0);
    EXPECT_EQ(actual.razonSocial, QString());
    EXPECT_EQ(actual.periodo, QString());

    Empresa(1, QStringLiteral("Alfa SRL"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    f.BuscarEmpresas();
    Elegir(f, 1);
    ASSERT_EQ(actual.codigo, 1);
    guion.Responder(ui::vbYes);
    f.tlb_ButtonClick(7);
    EXPECT_EQ(actual.codigo, 0);
    EXPECT_EQ(actual.razonSocial, QString());
}

TEST_F(Principal, UnaEmpresaQueNoAbreDejaLaAnteriorComoActual) {
    Empresa(1, QStringLiteral("Buena SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Sin archivo SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    QFile::remove(carpeta.Ruta(QStringLiteral("bases/20111111112.mdb")));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);  // "Buena SA"
    ASSERT_EQ(f.CodigoEmpresa(), 1);
    guion.Aceptar();
    Elegir(f, 2);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Base de datos no encontrada"));
    EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("No se encontró la base de datos de la empresa Sin archivo SA:")));
    EXPECT_EQ(f.CodigoEmpresa(), 1);
    EXPECT_EQ(f.RazonSocialEmpresa(), QStringLiteral("Buena SA"));
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    EXPECT_TRUE(QFile::exists(carpeta.Ruta(QStringLiteral("Error.log"))));
    // The highlight is back on the company that stays current.
    EXPECT_EQ(f.grdEmpresas().Rows().At(1).Style().BackColor(), 0xFF0000);
    EXPECT_EQ(f.grdEmpresas().Rows().At(2).Style().BackColor(), 0xFFFFFF);

    // With no company current before, no row stays highlighted.
    guion.Responder(ui::vbYes);
    ui::Ventana<frmPrincipal>::Descargar();
    frmPrincipal& g = Cargar();
    guion.Aceptar();
    Elegir(g, 2);
    EXPECT_EQ(g.CodigoEmpresa(), 0);
    EXPECT_EQ(g.grdEmpresas().Rows().At(2).Style().BackColor(), 0xFFFFFF);
}

// A company whose file or folder is gone, or whose file another program
// holds for itself: the box names the company and the file and says what is
// in the way, never a program fault; the company before stays current, and
// once the condition is gone the company is chosen.
TEST_F(Principal, UnaEmpresaQueNoSePuedeAbrirDiceQuePasaYLuegoSeElige) {
    Empresa(1, QStringLiteral("Buena SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Otra S.A."), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    const QString base = Base(QStringLiteral("20111111112.mdb"));
    const QString bases = carpeta.Ruta(QStringLiteral("bases"));
    const QString apartada = carpeta.Ruta(QStringLiteral("apartada"));
    prueba::OtroPrograma otro;
    const struct {
        const char* caso;
        std::function<void()> hacer, deshacer;
        const char* titulo;
        QString dice;
    } casos[] = {
        {"archivo renombrado", [&] { QFile::rename(base, base + QStringLiteral(".viejo")); },
         [&] { QFile::rename(base + QStringLiteral(".viejo"), base); }, "Base de datos no encontrada",
         QStringLiteral("No se encontró la base de datos de la empresa Otra S.A.:\r\n") + base + QStringLiteral("\r\nEl archivo no está")},
        {"carpeta ida", [&] { QDir().rename(bases, apartada); }, [&] { QDir().rename(apartada, bases); },
         "Base de datos no encontrada", QStringLiteral("La carpeta ") + bases + QStringLiteral(" no existe o la unidad de red")},
        {"otro programa la tiene para sí", [&] { ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), base), QStringLiteral("listo")); },
         [&] { ASSERT_TRUE(otro.Soltar()); }, "Empresa en uso",
         QStringLiteral("Otro programa está usando la empresa Otra S.A.\r\nNo se pudo usar '") + base + QLatin1Char('\'')},
    };
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    ASSERT_EQ(f.CodigoEmpresa(), 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.hacer();
        ui::Guion aviso;
        aviso.Aceptar();
        Elegir(f, 2);
        ASSERT_EQ(aviso.Mostrados().size(), 1u);
        EXPECT_EQ(aviso.Ultimo().titulo, QString::fromUtf8(c.titulo));
        const QString texto = aviso.Ultimo().texto;
        EXPECT_TRUE(texto.contains(c.dice)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("servicio t"), Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("inesperado"), Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_EQ(f.CodigoEmpresa(), 1);
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);

        c.deshacer();
        Elegir(f, 2);
        EXPECT_EQ(aviso.Mostrados().size(), 1u);
        EXPECT_EQ(f.CodigoEmpresa(), 2);
        Elegir(f, 1);
    }
}

// The file is opened once, on a connection of its own that the company
// connection takes over whole: a password left on the company connection from
// before plays no part, and the connection's text (which reports and other
// connections open) carries the installation's password.
TEST_F(Principal, LaConexionDeLaEmpresaTomaElArchivoAbiertoConSuClave) {
    Empresa(1, QStringLiteral("Buena SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Otra SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    ASSERT_EQ(f.CodigoEmpresa(), 1);
    qolta::adocntEmpresaActual().Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QStringLiteral("otra-clave"));
    Elegir(f, 2);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(f.CodigoEmpresa(), 2);
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    const ado::ConnectionText texto = ado::ParseConnectionString(qolta::adocntEmpresaActual().ConnectionString());
    EXPECT_EQ(texto.password, qolta::esquema::ClaveBD());
    EXPECT_TRUE(texto.dataSource.endsWith(QStringLiteral("20111111112.mdb")));
    ado::Connection otra;
    otra.Open(qolta::adocntEmpresaActual().ConnectionString());
    EXPECT_EQ(otra.State(), ado::adStateOpen);
    EXPECT_EQ(f.grdEmpresas().Rows().At(1).Style().BackColor(), 0xFFFFFF);
    EXPECT_EQ(f.grdEmpresas().Rows().At(2).Style().BackColor(), 0xFF0000);
}

TEST_F(Principal, EmpresaSinArchivoQuedaActualConLaConexionCerrada) {
    // A CUIT that names no file: the start-up pass leaves its empty name.
    Empresa(1, QStringLiteral("Sin base"), QStringLiteral("NO POSEE"), QString());
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    EXPECT_EQ(f.RazonSocialEmpresa(), QStringLiteral("Sin base"));
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
}

TEST_F(Principal, EmpresaBorradaMientrasTantoNoCambiaLaActual) {
    Empresa(1, QStringLiteral("Queda"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Se va"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    qolta::adocntEmpresas().Execute(QStringLiteral("DELETE * FROM Empresas WHERE IdEmpresa=2"));
    guion.Aceptar();
    Elegir(f, 2);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Datos de Empresa inexistentes"));
    EXPECT_EQ(f.RazonSocialEmpresa(), QStringLiteral("Queda"));
}

// The period typed into the list's cell, key by key: a real period is
// stored; a text that is no date is refused by the grid, which puts the
// stored one back; one that reads as a date but is no "mm-aaaa" is refused
// with a message, and the cell keeps what was typed, for the user to mend.
TEST_F(Principal, ElPeriodoSoloSeGuardaSiEsUnPeriodoReal) {
    Empresa(1, QStringLiteral("Una"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    grid::Grilla& g = f.grdEmpresas();
    // The grid refuses what does not read as a date aloud and keeps it open
    // as typed; a date that is no period is stored nowhere, said, and stays.
    enum Resultado { Guarda, LaGrillaLoRechaza, SeAvisaYQuedaEscrito };
    struct Caso {
        const char* texto;
        Resultado resultado;
    };
    const Caso casos[] = {{"13-2024", LaGrillaLoRechaza}, {"0324", LaGrillaLoRechaza}, {"3-2024", SeAvisaYQuedaEscrito},
                          {"01-04-2024", SeAvisaYQuedaEscrito}, {"04-2024", Guarda}, {"12-2025", Guarda}};
    auto guardado = [this] {
        auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")));
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Periodo FROM Empresas WHERE IdEmpresa=1"), *cn);
        return rs(0).Value().ToText();
    };
    QTableView* vista = g.findChild<QTableView*>();
    ASSERT_NE(vista, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString antes = guardado();
        const std::size_t avisos = guion.Mostrados().size();
        if (c.resultado != Guarda) guion.Aceptar();
        const QRect celda = vista->visualRect(vista->model()->index(0, 3));
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, celda.center());
        QCoreApplication::processEvents();
        prueba::Teclear(QString::fromUtf8(c.texto));
        prueba::Tecla(Qt::Key_Return);
        if (c.resultado == LaGrillaLoRechaza) {
            EXPECT_TRUE(g.IsEditing());
            EXPECT_EQ(g.CurrentCell().Text(), QString::fromUtf8(c.texto));
            prueba::Tecla(Qt::Key_Escape);
        }
        ASSERT_TRUE(QTest::qWaitFor([&g] { return !g.IsEditing(); }));
        const QString texto = QString::fromUtf8(c.texto);
        switch (c.resultado) {
            case Guarda:
                EXPECT_EQ(guardado(), texto);
                EXPECT_EQ(f.PeriodoEmpresa(), texto);
                EXPECT_EQ(g.CellAt(1, 3).Value().ToText(), texto);
                EXPECT_EQ(guion.Mostrados().size(), avisos);
                break;
            case LaGrillaLoRechaza:
                EXPECT_EQ(guardado(), antes);
                EXPECT_EQ(g.CellAt(1, 3).Value().ToText(), antes);
                ASSERT_EQ(guion.Mostrados().size(), avisos + 1);
                EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Formato de período incorrecto"));
                break;
            case SeAvisaYQuedaEscrito:
                EXPECT_EQ(guardado(), antes);
                EXPECT_EQ(f.PeriodoEmpresa(), antes);
                ASSERT_EQ(guion.Mostrados().size(), avisos + 1);
                EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El formato de período ingresado no está acorde al formato mm-aaaa"));
                EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Formato de período incorrecto"));
                EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
                EXPECT_EQ(g.CellAt(1, 3).Value().ToText(), texto);
                break;
        }
    }
    f.hide();
}

// A period typed for a company that another desk deleted meanwhile: the
// record is said to be gone, nothing is stored, and the list is read again,
// without it. The current company deleted so is current no more: its
// database is closed and no row stays highlighted.
// A period typed while another program holds the list of companies is not
// stored, is told as the list being in use, and the cell shows again the
// period that stays stored.
TEST_F(Principal, ElPeriodoQueNoSeGuardaPorqueOtroProgramaUsaLaListaNoQuedaEnPantalla) {
    Empresa(1, QStringLiteral("Alfa"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Beta"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    // Another program holding the list for itself (neither writes nor reads
    // reach it): its lock outlasts the program's wait, cut to nothing here.
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.Ruta(QStringLiteral("empresas.mdb"))).constData(), &otro,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(otro, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int espera = qolta::adocntEmpresas().CommandTimeout();
    qolta::adocntEmpresas().SetCommandTimeout(0);
    guion.Aceptar();
    prueba::EscribirPeriodoEnLaLista(f, 1, QStringLiteral("05-2024"));
    qolta::adocntEmpresas().SetCommandTimeout(espera);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_TRUE(guion.Ultimo().titulo.contains(QStringLiteral("en uso"))) << guion.Ultimo().titulo.toStdString();
    EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("técnico"), Qt::CaseInsensitive));
    EXPECT_EQ(f.grdEmpresas().CellAt(1, 3).Value().ToText(), QStringLiteral("03-2024"));
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")));
    EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT IdEmpresa, Periodo FROM Empresas ORDER BY IdEmpresa")),
              QStringLiteral("1|03-2024;2|03-2024"));
}

TEST_F(Principal, ElPeriodoDeUnaEmpresaBorradaPorOtroEscritorioNoSeGuarda) {
    Empresa(1, QStringLiteral("Alfa"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Beta"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    Empresa(3, QStringLiteral("Gamma"), QStringLiteral("27222222221"), QStringLiteral("27222222221.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    grid::Grilla& g = f.grdEmpresas();
    auto filaDe = [&g](int codigo) {
        for (int fila = 1; fila <= g.DataRowCount(); ++fila)
            if (g.CellAt(fila, 1).Value().ToText() == QString::number(codigo)) return fila;
        return 0;
    };
    for (const bool actual : {false, true}) {
        SCOPED_TRACE(actual ? "la empresa actual" : "otra empresa");
        const int borrada = actual ? 3 : 2;
        Elegir(f, filaDe(actual ? 3 : 1));
        prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")))
            ->Execute(QStringLiteral("DELETE * FROM Empresas WHERE IdEmpresa=%1").arg(borrada));
        const std::size_t avisos = guion.Mostrados().size();
        guion.Aceptar();
        prueba::EscribirPeriodoEnLaLista(f, borrada, QStringLiteral("05-2024"));
        ASSERT_EQ(guion.Mostrados().size(), avisos + 1);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return filaDe(borrada) == 0; }));
        EXPECT_EQ(g.DataRowCount(), actual ? 1 : 2);
        auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")));
        EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT IdEmpresa, Periodo FROM Empresas ORDER BY IdEmpresa")),
                  actual ? QStringLiteral("1|03-2024") : QStringLiteral("1|03-2024;3|03-2024"));
        if (actual) {
            EXPECT_EQ(f.CodigoEmpresa(), 0);
            EXPECT_EQ(f.PeriodoEmpresa(), QString());
            EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
            EXPECT_EQ(g.Rows().At(1).Style().BackColor(), 0xFFFFFF);
        } else {
            EXPECT_EQ(f.CodigoEmpresa(), 1);
            EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
            EXPECT_EQ(g.Rows().At(filaDe(1)).Style().BackColor(), 0xFF0000);
        }
    }
    f.hide();
}

// Another desk deletes company 2 "Segunda SA" and creates "Tercera SRL",
// which takes code 2 (or corrects the CUIT, or renames it) while this list
// still shows "Segunda SA". A double click on the row, or a period typed on
// it (or F2 and Enter, nothing typed), acts on the company the row shows or
// on none: a company that is another one now is named, nothing is stored,
// nothing becomes current, and the list is read again; the same row acted
// on once more then means the company it shows now.
TEST_F(Principal, UnaFilaDeUnaEmpresaReemplazadaNoSeUsaParaOtra) {
    const QString cuit1 = QStringLiteral("30711111119"), cuit2 = QStringLiteral("20111111112"), cuit3 = QStringLiteral("27333333334");
    Empresa(3, QStringLiteral("Tercera SRL"), cuit3, cuit3 + QStringLiteral(".mdb"));  // its file, for later
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    grid::Grilla& g = f.grdEmpresas();
    QTableView* vista = g.findChild<QTableView*>();
    ASSERT_NE(vista, nullptr);
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    auto otro = prueba::AbrirBase(maestra);  // the other desk
    const auto filaDe = [&g](const QString& nombre) {
        for (int fila = 1; fila <= g.DataRowCount(); ++fila)
            if (g.CellAt(fila, 2).Value().ToText() == nombre) return fila;
        return 0;
    };
    const auto dobleClic = [&](int fila) {
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(fila - 1, 2)).center());
        QCoreApplication::processEvents();
    };
    const auto f2YEnter = [&](int fila) {
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(fila - 1, 3)).center());
        QCoreApplication::processEvents();
        prueba::Tecla(Qt::Key_F2);
        prueba::Tecla(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&g] { return !g.IsEditing(); }));
    };
    const QString reemplazada = QStringLiteral("El código 2 ya no es de la empresa Segunda SA: ahora es de la empresa Tercera SRL.");
    enum Accion { DobleClic, Periodo, F2YEnter };
    struct Caso {
        const char* caso;
        bool segundaActual;  // "Segunda SA" chosen before the other desk's change
        const char* otroEscritorio;
        Accion accion;
        const char* titulo;  // "" for no box: the action goes through
        const char* actual;  // the current company's name afterwards; "" for none
        const char* periodos;
    };
    const Caso casos[] = {
        {"doble clic, código dado a otra", false, "DELETE FROM Empresas WHERE IdEmpresa=2; UPDATE Empresas SET IdEmpresa=2 WHERE IdEmpresa=3",
         DobleClic, "Empresa modificada", "Primera SA", "1|03-2024;2|03-2024"},
        {"período, código dado a otra", false, "DELETE FROM Empresas WHERE IdEmpresa=2; UPDATE Empresas SET IdEmpresa=2 WHERE IdEmpresa=3",
         Periodo, "Empresa modificada", "Primera SA", "1|03-2024;2|03-2024"},
        {"F2 y Enter sin escribir, código dado a otra", false,
         "DELETE FROM Empresas WHERE IdEmpresa=2; UPDATE Empresas SET IdEmpresa=2 WHERE IdEmpresa=3", F2YEnter, "Empresa modificada",
         "Primera SA", "1|03-2024;2|03-2024"},
        {"período de la actual, código dado a otra", true,
         "DELETE FROM Empresas WHERE IdEmpresa=2; UPDATE Empresas SET IdEmpresa=2 WHERE IdEmpresa=3", Periodo, "Empresa modificada", "",
         "1|03-2024;2|03-2024"},
        {"doble clic, CUIT corregido", false, "UPDATE Empresas SET CUIT='20999999995' WHERE IdEmpresa=2", DobleClic, "", "Segunda SA",
         "1|03-2024;2|03-2024;3|03-2024"},
        {"período, CUIT corregido", false, "UPDATE Empresas SET CUIT='20999999995' WHERE IdEmpresa=2", Periodo, "", "Primera SA",
         "1|03-2024;2|05-2024;3|03-2024"},
        {"doble clic, renombrada", false, "UPDATE Empresas SET RazonSocial='Segunda SAU' WHERE IdEmpresa=2", DobleClic, "",
         "Segunda SAU", "1|03-2024;2|03-2024;3|03-2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        otro->Execute(QStringLiteral("DELETE FROM Empresas"));
        Empresa(1, QStringLiteral("Primera SA"), cuit1, cuit1 + QStringLiteral(".mdb"));
        Empresa(2, QStringLiteral("Segunda SA"), cuit2, cuit2 + QStringLiteral(".mdb"));
        Empresa(3, QStringLiteral("Tercera SRL"), cuit3, cuit3 + QStringLiteral(".mdb"));
        f.BuscarEmpresas();
        dobleClic(filaDe(c.segundaActual ? QStringLiteral("Segunda SA") : QStringLiteral("Primera SA")));
        ASSERT_EQ(f.RazonSocialEmpresa(), c.segundaActual ? QStringLiteral("Segunda SA") : QStringLiteral("Primera SA"));
        const int fila = filaDe(QStringLiteral("Segunda SA"));
        for (const QString& sql : QString::fromUtf8(c.otroEscritorio).split(QStringLiteral("; "))) otro->Execute(sql);
        const std::size_t avisos = guion.Mostrados().size();
        if (*c.titulo) guion.Aceptar();
        switch (c.accion) {
            case DobleClic: dobleClic(fila); break;
            case Periodo: prueba::EscribirPeriodoEnLaLista(f, 2, QStringLiteral("05-2024")); break;
            case F2YEnter: f2YEnter(fila); break;
        }
        if (*c.titulo) {
            ASSERT_EQ(guion.Mostrados().size(), avisos + 1);
            EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_TRUE(guion.Ultimo().texto.startsWith(reemplazada + QStringLiteral("\r\n"))) << guion.Ultimo().texto.toStdString();
            // Read again: the row shows the company of its code now.
            EXPECT_TRUE(QTest::qWaitFor([&] { return g.CellAt(fila, 2).Value().ToText() == QStringLiteral("Tercera SRL"); }));
        } else {
            EXPECT_EQ(guion.Mostrados().size(), avisos);
        }
        EXPECT_EQ(f.RazonSocialEmpresa(), QString::fromUtf8(c.actual));
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), *c.actual ? ado::adStateOpen : ado::adStateClosed);
        EXPECT_EQ(prueba::Filas(*otro, QStringLiteral("SELECT IdEmpresa, Periodo FROM Empresas ORDER BY IdEmpresa")),
                  QString::fromUtf8(c.periodos));
        if (QString::fromUtf8(c.actual) == QStringLiteral("Segunda SA")) EXPECT_EQ(f.CuitEmpresa(), QStringLiteral("20999999995"));
        if (QString::fromUtf8(c.actual) == QStringLiteral("Segunda SAU")) {
            EXPECT_EQ(g.CellAt(filaDe(QStringLiteral("Segunda SAU")), 2).Value().ToText(), QStringLiteral("Segunda SAU"));
            EXPECT_EQ(g.Rows().At(filaDe(QStringLiteral("Segunda SAU"))).Style().BackColor(), 0xFF0000);
        }
        if (!*c.titulo) continue;
        // The same row once more: it shows "Tercera SRL" now, and means it.
        const int tercera = filaDe(QStringLiteral("Tercera SRL"));
        ASSERT_GT(tercera, 0);
        if (c.accion == DobleClic) {
            dobleClic(tercera);
            EXPECT_EQ(f.RazonSocialEmpresa(), QStringLiteral("Tercera SRL"));
            EXPECT_EQ(f.NombreBDEmpresa(), cuit3 + QStringLiteral(".mdb"));
            EXPECT_EQ(f.CuitEmpresa(), cuit3);
        } else {
            prueba::EscribirPeriodoEnLaLista(f, 2, QStringLiteral("06-2024"));
            EXPECT_EQ(prueba::Filas(*otro, QStringLiteral("SELECT IdEmpresa, Periodo FROM Empresas ORDER BY IdEmpresa")),
                      QStringLiteral("1|03-2024;2|06-2024"));
            // Not the current company's period, whatever its code was.
            EXPECT_EQ(f.PeriodoEmpresa(), *c.actual ? QStringLiteral("03-2024") : QString());
        }
        EXPECT_EQ(guion.Mostrados().size(), avisos + 1);
    }
    f.hide();
}

TEST_F(Principal, LaBarraPideUnaEmpresaYAbreLasVentanas) {
    Empresa(1, QStringLiteral("Una empresa con un nombre bastante largo"), QStringLiteral("30711111119"),
            QStringLiteral("30711111119.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    for (int boton : {3, 4, 5}) {
        guion.Aceptar();
        f.tlb_ButtonClick(boton);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Primero debe seleccionar en la grilla una empresa\r\ncon la cual desee trabajar"));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Seleccionar Empresa"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    }
    Elegir(f, 1);
    f.tlb_ButtonClick(4);
    auto* compras = ui::Ventana<qolta::frmIvaCompras>::SiCargada();
    ASSERT_NE(compras, nullptr);
    EXPECT_TRUE(compras->pnlIvaCompras().Compra());
    EXPECT_EQ(compras->windowTitle(), QStringLiteral("IVA Compras - Empresa: Una empresa con un nombre...-Periodo: 03-2024"));
    f.tlb_ButtonClick(3);
    EXPECT_EQ(ui::Ventana<qolta::frmIVAVentas>::Instancia().windowTitle(),
              QStringLiteral("IVA Ventas- Empresa: Una empresa con un nombre...-Periodo: 03-2024"));
    ui::Ventana<qolta::frmIvaCompras>::Descargar();
    ui::Ventana<qolta::frmIVAVentas>::Descargar();
}

// The captions keep their underlined Alt letters, but the letter acts once,
// through the window, not a second time through a shortcut of the button.
TEST_F(Principal, LosBotonesSubrayanSuLetraYActuanUnaSolaVez) {
    ui::Guion guion;
    guion.Aceptar();  // no companies
    frmPrincipal& f = Cargar();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* barra = f.findChild<QToolBar*>(QStringLiteral("tlb"));
    ASSERT_NE(barra, nullptr);
    const struct {
        const char* accion;
        const char* texto;
    } botones[] = {{"tlb2", "Empresas"}, {"tlb3", "&IVA Ventas"}, {"tlb4", "I&VA Compras"}, {"tlb5", "Listados"},
                   {"tlb6", "&Configuración"}, {"tlb7", "&Salir"}};
    for (const auto& b : botones) {
        auto* accion = f.findChild<QAction*>(QLatin1String(b.accion));
        ASSERT_NE(accion, nullptr) << b.accion;
        auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(accion));
        ASSERT_NE(boton, nullptr) << b.accion;
        EXPECT_EQ(boton->text(), QString::fromUtf8(b.texto));
        EXPECT_TRUE(boton->shortcut().isEmpty()) << b.accion;
        EXPECT_EQ(boton->iconSize(), barra->iconSize());
    }
    guion.Aceptar();
    QWidget* foco = f.focusWidget() ? f.focusWidget() : &f;
    QTest::keyPress(foco, Qt::Key_I, Qt::AltModifier);
    QTest::keyRelease(foco, Qt::Key_I, Qt::AltModifier);
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Seleccionar Empresa"));
}

// A password that does not open the master database: the user is told what
// to check, never the password, and the program ends in order.
TEST_F(Principal, UnaClaveQueNoAbreLaBaseLoDiceYTermina) {
    const QString separador = loc::DecimalSeparator();
    for (const bool porEntorno : {true, false}) {
        SCOPED_TRACE(porEntorno);
        if (porEntorno)
            qputenv("QOLTA_CLAVE_BD", "clave-que-no-es");
        else
            GuardarAjuste("ClaveBD", QStringLiteral("clave-que-no-es"));
        ui::Guion guion;
        guion.Aceptar();
        frmPrincipal& f = Cargar();
        qunsetenv("QOLTA_CLAVE_BD");
        settings::DeleteSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("ClaveBD"));
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        const ui::Mostrado& m = guion.Ultimo();
        EXPECT_EQ(m.titulo, QStringLiteral("Clave de la base de datos"));
        EXPECT_EQ(m.icono, ui::vbExclamation);
        EXPECT_TRUE(m.texto.startsWith(QStringLiteral("La clave de bases de datos de esta instalación no abre el archivo\r\n") +
                                       carpeta.Ruta(QStringLiteral("empresas.mdb"))))
            << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(porEntorno ? QStringLiteral("la variable de entorno QOLTA_CLAVE_BD")
                                                : QStringLiteral("la clave \"ClaveBD\" de la sección [Base] del archivo ") +
                                                      settings::SettingsFile(QStringLiteral("QOLTA"))))
            << m.texto.toStdString();
        EXPECT_FALSE(m.texto.contains(QStringLiteral("clave-que-no-es")));
        EXPECT_TRUE(m.texto.endsWith(QStringLiteral("El sistema se cerrará.")));
        // Nothing half-built: no list, no company, the separators back as they were.
        EXPECT_EQ(f.grdEmpresas().DataRowCount(), 0);
        EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateClosed);
        EXPECT_EQ(loc::DecimalSeparator(), separador);
        EXPECT_TRUE(f.ProgramaTerminado());
        guion.Responder(ui::vbYes);
        ui::Ventana<frmPrincipal>::Descargar();
        // The process-wide connection keeps the password it was given; the next test's is "".
        qolta::adocntEmpresas().Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QString());
    }
    QFile log(carpeta.Ruta(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("clave-que-no-es"));
}

namespace {

// The ways a database file turns up spoiled: written as nothing, cut short by
// a copy or a disk that filled, or something else under its name.
const struct Dano {
    const char* nombre;
    QByteArray (*aplicar)(const QByteArray&);
} kDanos[] = {
    {"vacío", [](const QByteArray&) { return QByteArray(); }},
    {"cortado", [](const QByteArray& b) { return b.left(b.size() / 2); }},
    {"otra cosa", [](const QByteArray&) { return QByteArray("<html>no es una base</html>\n"); }},
};

void Danar(const QString& ruta, const Dano& dano) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray danado = dano.aplicar(f.readAll());
    ASSERT_TRUE(f.resize(0));
    f.write(danado);
}

void EsElAvisoDeBaseDanada(const ui::Mostrado& m, const QString& ruta) {
    EXPECT_EQ(m.titulo, QStringLiteral("Base de datos dañada"));
    EXPECT_EQ(m.icono, ui::vbInformation);
    EXPECT_EQ(m.texto, QStringLiteral("No se puede abrir la base de datos\r\n") + ruta +
                           QStringLiteral("\r\nporque el archivo está dañado o no es una base de datos del sistema.\r\n"
                                          "No se ha modificado. Puede recuperarla restaurando un respaldo desde Configuración."));
}

}  // namespace

// A damaged company file is named and left as it is; the company does not
// become current, and the one that was stays with its database open.
TEST_F(Principal, UnaBaseDeEmpresaDanadaNoQuedaActualNiSeEscribe) {
    Empresa(1, QStringLiteral("Buena SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Dañada SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    const QString danada = Base(QStringLiteral("20111111112.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTableView* vista = f.grdEmpresas().findChild<QTableView*>();
    const auto dobleClic = [&](int fila) {
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(fila - 1, 2)).center());
    };
    dobleClic(1);
    ASSERT_EQ(f.CodigoEmpresa(), 1);
    const QByteArray sana = [&] {
        QFile b(danada);
        return b.open(QIODevice::ReadOnly) ? b.readAll() : QByteArray();
    }();
    for (const Dano& d : kDanos) {
        SCOPED_TRACE(d.nombre);
        {
            QFile b(danada);
            ASSERT_TRUE(b.open(QIODevice::WriteOnly));
            b.write(sana);
        }
        Danar(danada, d);
        const QByteArray antes = prueba::SumaDeArchivo(danada);
        ui::Guion aviso;
        aviso.Aceptar();
        dobleClic(2);
        ASSERT_EQ(aviso.Mostrados().size(), 1u);
        EsElAvisoDeBaseDanada(aviso.Ultimo(), danada);
        EXPECT_EQ(f.CodigoEmpresa(), 1);
        EXPECT_EQ(f.RazonSocialEmpresa(), QStringLiteral("Buena SA"));
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
        EXPECT_EQ(f.grdEmpresas().Rows().At(1).Style().BackColor(), 0xFF0000);
        EXPECT_EQ(f.grdEmpresas().Rows().At(2).Style().BackColor(), 0xFFFFFF);
        EXPECT_EQ(prueba::SumaDeArchivo(danada), antes);
        EXPECT_FALSE(QFileInfo::exists(danada + QStringLiteral("-journal")));
    }
}

// A damaged master database is named and left as it is, and not taken for a
// missing one; the window stays, so that a backup can be restored from it.
TEST_F(Principal, UnaBaseDeEmpresasDanadaLoDiceYNoSeEscribe) {
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    Empresa(1, QStringLiteral("Buena SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    QFile::copy(maestra, carpeta.Ruta(QStringLiteral("sana.mdb")));
    for (const Dano& d : kDanos) {
        SCOPED_TRACE(d.nombre);
        QFile::remove(maestra);
        QFile::copy(carpeta.Ruta(QStringLiteral("sana.mdb")), maestra);
        Danar(maestra, d);
        const QByteArray antes = prueba::SumaDeArchivo(maestra);
        ui::Guion guion;
        guion.Aceptar();
        frmPrincipal& f = Cargar();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EsElAvisoDeBaseDanada(guion.Ultimo(), maestra);
        EXPECT_FALSE(f.ProgramaTerminado());
        EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateClosed);
        EXPECT_EQ(f.grdEmpresas().DataRowCount(), 0);
        EXPECT_EQ(prueba::SumaDeArchivo(maestra), antes);
        guion.Responder(ui::vbYes);
        ui::Ventana<frmPrincipal>::Descargar();
    }
}

// At start the copies left by compactions cut short go, but only those of a
// database that is intact.
TEST_F(Principal, AlIniciarSeVanLosRestosDeCompactacionDeLasBasesSanas) {
    Empresa(1, QStringLiteral("Buena SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    Empresa(2, QStringLiteral("Dañada SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    Danar(Base(QStringLiteral("20111111112.mdb")), kDanos[1]);
    for (const QString& base : {QStringLiteral("30711111119.mdb"), QStringLiteral("20111111112.mdb")})
        for (const char* sufijo : {"", "-journal"}) {
            QFile resto(Base(QStringLiteral(".%1.0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b.compactando%2").arg(base, QLatin1String(sufijo))));
            ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
            resto.write("copia");
        }
    ui::Guion guion;
    Cargar();
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    const QStringList restos = QDir(Base(QString())).entryList({QStringLiteral("*.compactando*")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(restos, (QStringList{QStringLiteral(".20111111112.mdb.0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b.compactando"),
                                   QStringLiteral(".20111111112.mdb.0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b.compactando-journal")}));
}

// At start what restores cut short left goes too, beside the master and
// beside a company's database: the backup's copy and the journal set aside.
TEST_F(Principal, AlIniciarSeVanLosRestosDeRestauracion) {
    Empresa(1, QStringLiteral("Buena SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    QStringList restos;
    for (const QString& base : {carpeta.Ruta(QStringLiteral("empresas.mdb")), Base(QStringLiteral("30711111119.mdb"))})
        for (const QString& sufijo : {QStringLiteral(".restaurando"), QStringLiteral("-journal.anterior")}) {
            QFile resto(qolta::NombreApartadoDeRestauracion(base, sufijo));
            ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
            resto.write("copia");
            restos << resto.fileName();
        }
    ui::Guion guion;
    Cargar();
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    for (const QString& resto : restos) EXPECT_FALSE(QFileInfo::exists(resto)) << resto.toStdString();
    EXPECT_TRUE(QFileInfo::exists(carpeta.Ruta(QStringLiteral("empresas.mdb"))));
    EXPECT_TRUE(QFileInfo::exists(Base(QStringLiteral("30711111119.mdb"))));
}

// What creations cut short left in the company folder goes at start, also
// with no company at all: the temporary copies, and nothing else. A company
// file that the master in use does not name (a company of another master the
// program was started on once, or a creation cut short) stays where it is,
// whole: back on its own master, its company opens.
TEST_F(Principal, AlIniciarSeVaLoQueDejaronLasAltasCortadas) {
    qolta::esquema::CrearPlantilla(carpeta.Ruta(QStringLiteral("QOLTA.mdb")), QString());
    ASSERT_TRUE(QFile::copy(carpeta.Ruta(QStringLiteral("QOLTA.mdb")), Base(QStringLiteral("20222222223.mdb"))));
    const QByteArray suma = prueba::SumaDeArchivo(Base(QStringLiteral("20222222223.mdb")));
    for (bool conEmpresas : {false, true}) {
        SCOPED_TRACE(conEmpresas);
        if (conEmpresas) Empresa(1, QStringLiteral("Una"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
        const QString temporal = QStringLiteral(".20222222223.mdb.0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b.nueva");
        ASSERT_TRUE(QFile::copy(carpeta.Ruta(QStringLiteral("QOLTA.mdb")), Base(temporal)));
        ui::Guion guion;
        if (!conEmpresas) guion.Aceptar();
        Cargar();
        const QStringList archivos = QDir(Base(QString())).entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(archivos.contains(temporal));
        EXPECT_TRUE(archivos.contains(QStringLiteral("20222222223.mdb")));
        EXPECT_EQ(prueba::SumaDeArchivo(Base(QStringLiteral("20222222223.mdb"))), suma);
        EXPECT_TRUE(archivos.filter(QStringLiteral("-apartado-")).isEmpty()) << archivos.join(' ').toStdString();
        EXPECT_EQ(archivos.contains(QStringLiteral("30711111119.mdb")), conEmpresas);
        ui::Guion salir;
        salir.Responder(ui::vbYes);
        ui::Ventana<frmPrincipal>::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Principal, SalirPreguntaYNoCierraSiLaRespuestaEsNo) {
    ui::Guion guion;
    guion.Aceptar();  // no companies
    frmPrincipal& f = Cargar();
    guion.Responder(ui::vbNo);
    f.tlb_ButtonClick(7);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("¿Desea salir del sistema?"));
    EXPECT_EQ(guion.Ultimo().botones, ui::vbYesNo);
    EXPECT_TRUE(ui::Ventana<frmPrincipal>::Cargada());
    EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateOpen);
    guion.Responder(ui::vbYes);
    f.tlb_ButtonClick(7);
    EXPECT_FALSE(ui::Ventana<frmPrincipal>::Cargada());
    EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateClosed);
}

TEST_F(Principal, SinBaseDeEmpresasPideDondeEstaYLaGuarda) {
    const QString otra = carpeta.Ruta(QStringLiteral("otra"));
    QDir().mkpath(otra);
    QFile::rename(carpeta.Ruta(QStringLiteral("empresas.mdb")), otra + QStringLiteral("/empresas.mdb"));
    ui::Guion guion;
    guion.Aceptar().ElegirArchivo(otra + QStringLiteral("/empresas.mdb")).Aceptar();
    Cargar();
    EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Base no encontrada"));
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("No se ha encontrado la base de datos con las empresas. Seleccione\r\n"
                                                         "el directorio en donde se encuentra el archivo empresas.mdb"));
    EXPECT_EQ(guion.Mostrados()[1].texto, QStringLiteral("Base de datos de empresas"));
    EXPECT_EQ(Leer("CaminoEmpresa"), otra + QLatin1Char('/'));
    EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateOpen);
    EXPECT_FALSE(ui::Ventana<frmPrincipal>::Instancia().ProgramaTerminado());
}

// Without the master database there is nothing to work on: a cancelled
// choice ends the program in order, with nothing shown.
TEST_F(Principal, SinBaseDeEmpresasYSinElegirlaTermina) {
    QFile::remove(carpeta.Ruta(QStringLiteral("empresas.mdb")));
    const QString separador = loc::DecimalSeparator();
    ui::Guion guion;
    guion.Aceptar().CancelarArchivo();
    frmPrincipal& f = Cargar();
    EXPECT_TRUE(f.ProgramaTerminado());
    EXPECT_EQ(loc::DecimalSeparator(), separador);
    EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateClosed);
    guion.Responder(ui::vbYes);
    ui::Ventana<frmPrincipal>::Descargar();
}

namespace {

QStringList Filas(const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, qolta::adocntEmpresaActual());
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.Fields().Count(); ++i) campos << rs(i).Value().ToText();
        filas << campos.join(QLatin1Char('|'));
    }
    return filas;
}

// Everything the schema steps could change in a company database.
QStringList Forma() {
    QStringList forma;
    for (const char* t : {"cuentasimputacion", "Proveedores", "Clientes", "FacturasCompras", "FacturasVentas", "TiposDeComprobantes"})
        forma << QLatin1String(t) + QLatin1Char(':') + prueba::Columnas(qolta::adocntEmpresaActual(), QLatin1String(t)).join(QLatin1Char(','));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT NroComprobante FROM FacturasVentas WHERE 1=0"), qolta::adocntEmpresaActual());
    forma << QStringLiteral("ancho:%1").arg(rs(0).DefinedSize());
    forma << Filas(QStringLiteral("SELECT * FROM TiposDeComprobantes ORDER BY IdComprobante"));
    forma << Filas(QStringLiteral("SELECT * FROM tpo_documento"));
    return forma;
}

}  // namespace

TEST_F(Principal, UnaBaseViejaSeCompletaAlElegirlaYLaSegundaVezNoCambiaNada) {
    {
        auto cn = prueba::NuevaBase(Base(QStringLiteral("20111111112.mdb")));
        prueba::CrearBaseVieja(*cn);
    }
    Empresa(1, QStringLiteral("Vieja SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    Empresa(2, QStringLiteral("Nueva SA"), QStringLiteral("20222222223"), QStringLiteral("20222222223.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);  // "Nueva SA"
    Elegir(f, 2);  // "Vieja SA"
    ASSERT_EQ(f.CodigoEmpresa(), 1);
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_FALSE(QFile::exists(carpeta.Ruta(QStringLiteral("Error.log"))));

    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("cuentasimputacion")).last(), QStringLiteral("idtasa"));
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Proveedores")).mid(11), (QStringList{QStringLiteral("nroagenteret"), QStringLiteral("idDocumento")}));
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).mid(8), QStringList{QStringLiteral("idDocumento")});
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasCompras")).mid(10),
              (QStringList{QStringLiteral("NroDespachoImportacion"), QStringLiteral("NroComprobanteClave")}));
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasVentas")).last(), QStringLiteral("NroComprobanteClave"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdComprobante, Descripcion FROM TiposDeComprobantes WHERE IdComprobante IN (10,11) ORDER BY 1")),
              (QStringList{QStringLiteral("10|Certificado de retención"), QStringLiteral("11|Liquidación agropecuaria")}));
    QStringList ids;
    for (int id = 0; id <= 24; ++id)
        if (id != 15) ids << QString::number(id);
    for (int id : {30, 80, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 99}) ids << QString::number(id);
    EXPECT_EQ(Filas(QStringLiteral("SELECT id FROM tpo_documento ORDER BY id")), ids);
    EXPECT_EQ(Filas(QStringLiteral("SELECT descripcion FROM tpo_documento WHERE id IN (0,88) ORDER BY id")),
              (QStringList{QStringLiteral("CI Policía Federal"), QStringLiteral("Usado por Anses para Padrón")}));
    // The sales voucher number takes 18 characters now.
    qolta::adocntEmpresaActual().Execute(
        QStringLiteral("INSERT INTO FacturasVentas (IdComprobante,NroComprobante,IdCliente,Periodo) VALUES (1,'A00010000000100/05',1,'03-2024')"));
    // Positional inserts of nine and thirteen values fit.
    qolta::adocntEmpresaActual().Execute(QStringLiteral("INSERT INTO Clientes VALUES (2,'C','20111111112',1,4,'','','',80)"));
    qolta::adocntEmpresaActual().Execute(
        QStringLiteral("INSERT INTO Proveedores VALUES (2,'P','20111111112',1,4,'','','',1,1,1,'',80)"));

    // Opening it again changes nothing and says nothing.
    const QStringList antes = Forma();
    Elegir(f, 1);
    Elegir(f, 2);
    EXPECT_EQ(Forma(), antes);
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Principal, UnaBaseAlDiaNoCambiaNiAvisa) {
    Empresa(1, QStringLiteral("Al día SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    QStringList antes;
    {
        ado::Connection& cn = qolta::adocntEmpresaActual();
        cn.Open(Base(QStringLiteral("20111111112.mdb")));
        antes = Forma();
        cn.Close();
    }
    // Nothing is written into it either, however often it is chosen.
    const QByteArray suma = prueba::SumaDeArchivo(Base(QStringLiteral("20111111112.mdb")));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    Elegir(f, 1);
    EXPECT_EQ(prueba::SumaDeArchivo(Base(QStringLiteral("20111111112.mdb"))), suma);
    EXPECT_EQ(Forma(), antes);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_FALSE(QFile::exists(carpeta.Ruta(QStringLiteral("Error.log"))));
}

TEST_F(Principal, UnaBaseConElTipo10YSinEl11RecibeEl11) {
    {
        auto cn = prueba::NuevaBase(Base(QStringLiteral("20111111112.mdb")));
        prueba::CrearBaseVieja(*cn);
        cn->Execute(QStringLiteral("INSERT INTO TiposDeComprobantes VALUES (10,'Propio','')"));
    }
    Empresa(1, QStringLiteral("Vieja SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdComprobante, Descripcion FROM TiposDeComprobantes WHERE IdComprobante IN (10,11) ORDER BY 1")),
              (QStringList{QStringLiteral("10|Propio"), QStringLiteral("11|Liquidación agropecuaria")}));
}

// At start every company file gets its CUIT's name, but only from a CUIT that
// can name a file, only for a plain name in the company folder, and never over
// an existing file.
TEST_F(Principal, ElPasoDeInicioRenombraLasBasesSegunElCuit) {
    auto escribir = [this](const QString& archivo, const QByteArray& contenido) {
        QFile f(Base(archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    };
    escribir(QStringLiteral("vieja.mdb"), "A");
    escribir(QStringLiteral("otra.mdb"), "C");
    escribir(QStringLiteral("20444444445.mdb"), "de otro");
    escribir(QStringLiteral("e.mdb"), "E");
    Empresa(1, QStringLiteral("A"), QStringLiteral("20333333334"), QStringLiteral("vieja.mdb"));
    Empresa(2, QStringLiteral("B"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    Empresa(3, QStringLiteral("C"), QStringLiteral("20444444445"), QStringLiteral("otra.mdb"));
    Empresa(4, QStringLiteral("D"), QStringLiteral("20555555556"), QStringLiteral("falta.mdb"));
    QFile::remove(Base(QStringLiteral("falta.mdb")));
    Empresa(5, QStringLiteral("E"), QStringLiteral("../../x0"), QStringLiteral("e.mdb"));
    Empresa(6, QStringLiteral("F"), QStringLiteral("30666666662"), QStringLiteral("../empresas.mdb"));
    Empresa(7, QStringLiteral("G"), QStringLiteral("20777777778"), QString());
    // CUITs that fail the check digit (stored earlier, or foreign) and one with dashes name files all the same.
    escribir(QStringLiteral("mala.mdb"), "H");
    escribir(QStringLiteral("guiones.mdb"), "I");
    Empresa(8, QStringLiteral("H"), QStringLiteral("20333333330"), QStringLiteral("mala.mdb"));
    Empresa(9, QStringLiteral("I"), QStringLiteral("20-44444444-0"), QStringLiteral("guiones.mdb"));

    // A company another program is working on keeps its file's name.
    escribir(QStringLiteral("abierta.mdb"), "J");
    Empresa(10, QStringLiteral("J"), QStringLiteral("20888888889"), QStringLiteral("abierta.mdb"));
    prueba::OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), Base(QStringLiteral("abierta.mdb"))), QStringLiteral("listo"));

    ui::Guion guion;
    Cargar();
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();

    auto nombreBD = [](int codigo) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT NombreBD FROM Empresas WHERE IdEmpresa=%1").arg(codigo), qolta::adocntEmpresas());
        return rs(0).Value().ToText();
    };
    auto contenido = [this](const QString& archivo) {
        QFile f(Base(archivo));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no está>");
    };
    EXPECT_EQ(nombreBD(10), QStringLiteral("abierta.mdb"));
    EXPECT_EQ(contenido(QStringLiteral("abierta.mdb")), QByteArray("J"));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("20888888889.mdb"))));
    // Renamed, the old file gone.
    EXPECT_EQ(nombreBD(1), QStringLiteral("20333333334.mdb"));
    EXPECT_EQ(contenido(QStringLiteral("20333333334.mdb")), QByteArray("A"));
    EXPECT_EQ(prueba::PermisosDe(Base(QStringLiteral("20333333334.mdb"))), 0600);
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("vieja.mdb"))));
    // Already named after its CUIT.
    EXPECT_EQ(nombreBD(2), QStringLiteral("20111111112.mdb"));
    // The new name is taken: both files and the record stay.
    EXPECT_EQ(nombreBD(3), QStringLiteral("otra.mdb"));
    EXPECT_EQ(contenido(QStringLiteral("otra.mdb")), QByteArray("C"));
    EXPECT_EQ(contenido(QStringLiteral("20444444445.mdb")), QByteArray("de otro"));
    // A missing file: only the record changes.
    EXPECT_EQ(nombreBD(4), QStringLiteral("20555555556.mdb"));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("20555555556.mdb"))));
    // A CUIT that cannot name a file, a name outside the folder: untouched.
    EXPECT_EQ(nombreBD(5), QStringLiteral("e.mdb"));
    EXPECT_EQ(contenido(QStringLiteral("e.mdb")), QByteArray("E"));
    EXPECT_EQ(nombreBD(6), QStringLiteral("../empresas.mdb"));
    EXPECT_TRUE(QFile::exists(carpeta.Ruta(QStringLiteral("empresas.mdb"))));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("30666666662.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(carpeta.Ruta(QStringLiteral("x0.mdb"))));
    // No file name yet: the record gets the CUIT's name, no file is made.
    EXPECT_EQ(nombreBD(7), QStringLiteral("20777777778.mdb"));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("20777777778.mdb"))));
    EXPECT_EQ(nombreBD(8), QStringLiteral("20333333330.mdb"));
    EXPECT_EQ(contenido(QStringLiteral("20333333330.mdb")), QByteArray("H"));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("mala.mdb"))));
    EXPECT_EQ(nombreBD(9), QStringLiteral("20-44444444-0.mdb"));
    EXPECT_EQ(contenido(QStringLiteral("20-44444444-0.mdb")), QByteArray("I"));

    // Each company left as it was is in the log, under the pass's tag, with the reason.
    QFile log(carpeta.Ruta(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 4) << lineas.join(QLatin1Char('\n')).toStdString();
    const struct {
        const char* inicio;
        const char* empresa;
    } anotadas[] = {{"58,", "empresa 3 "}, {"52,", "empresa 5 "}, {"52,", "empresa 6 "}, {"3045,", "empresa 10 "}};
    for (const auto& a : anotadas) {
        const bool hay = std::any_of(lineas.begin(), lineas.end(), [&](const QString& l) {
            return l.startsWith(QLatin1String(a.inicio)) && l.contains(QLatin1String(a.empresa)) &&
                   l.endsWith(QStringLiteral("\"frmprincipal-ActualizarAVersion17212\""));
        });
        EXPECT_TRUE(hay) << a.empresa;
    }
}

// A company whose CUIT was corrected, with a save cut short pending in its
// file (another program killed inside it): the start renames the file with
// what it committed, and the company opens whole, with nothing left under
// the old name.
TEST_F(Principal, UnaEmpresaConUnGuardadoCortadoSeRenombraEnteraAlIniciar) {
    Empresa(1, QStringLiteral("A"), QStringLiteral("20333333334"), QStringLiteral("vieja.mdb"));
    prueba::LlenarCompras(*prueba::AbrirBase(Base(QStringLiteral("vieja.mdb"))), 400);
    QProcess otro;
    otro.start(QStringLiteral(QOLTA_CORTAR_ARCHIVOS), {QStringLiteral("diario"), Base(QStringLiteral("vieja.mdb")), QStringLiteral("DELETE FROM ImportesCompras")});
    ASSERT_TRUE(otro.waitForFinished(60000));
    ASSERT_EQ(otro.exitStatus(), QProcess::CrashExit) << otro.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(Base(QStringLiteral("vieja.mdb-journal"))));

    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_EQ(f.NombreBDEmpresa(), QStringLiteral("20333333334.mdb"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM ImportesCompras")), QStringList{QStringLiteral("1200")});
    const QStringList archivos = QDir(Base(QString())).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(archivos.contains(QStringLiteral("vieja.mdb")));
    EXPECT_FALSE(archivos.contains(QStringLiteral("vieja.mdb-journal")));
}

// A file counts as named after the CUIT when its name without the last four
// characters is the CUIT exactly, case included.
TEST_F(Principal, ElPasoDeInicioComparaElNombreConElCuitTalCual) {
    QFile f(Base(QStringLiteral("AB.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Empresa(1, QStringLiteral("A"), QStringLiteral("20888888889"), QStringLiteral("20888888889.MDB"));
    Empresa(2, QStringLiteral("B"), QStringLiteral("ab"), QStringLiteral("AB.mdb"));
    ui::Guion guion;
    Cargar();
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT NombreBd FROM Empresas ORDER BY IdEmpresa"), qolta::adocntEmpresas());
    EXPECT_EQ(rs(0).Value().ToText(), QStringLiteral("20888888889.MDB"));
    rs.MoveNext();
    EXPECT_EQ(rs(0).Value().ToText(), QStringLiteral("AB.mdb"));
    // Only the second is looked at: its CUIT cannot name a file.
    QFile log(carpeta.Ruta(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 1) << lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineas[0].contains(QLatin1String("empresa 2 "))) << lineas[0].toStdString();
}

// A long list lets the event loop run only now and then; every company of it,
// before and after those pauses, is still renamed.
TEST_F(Principal, ElPasoDeInicioRenombraTodaUnaListaLarga) {
    constexpr int kEmpresas = 120;
    for (int i = 1; i <= kEmpresas; ++i) {
        const QString base = QStringLiteral("2030%1").arg(i, 6, 10, QLatin1Char('0'));
        QString cuit;
        for (int digito = 0; digito <= 9 && cuit.isEmpty(); ++digito)
            if (qolta::VerificarCUIT(base + QString::number(digito))) cuit = base + QString::number(digito);
        ASSERT_FALSE(cuit.isEmpty()) << base.toStdString();
        Empresa(i, QStringLiteral("Empresa %1").arg(i, 3, 10, QLatin1Char('0')), cuit, QString());
    }
    ui::Guion guion;
    Cargar();
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT CUIT, NombreBd FROM Empresas"), qolta::adocntEmpresas());
    int renombradas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_EQ(rs(1).Value().ToText(), rs(0).Value().ToText() + QStringLiteral(".mdb"));
        ++renombradas;
    }
    EXPECT_EQ(renombradas, kEmpresas);
}

TEST_F(Principal, UnCodigoDeSeisCifrasSeElige) {
    Empresa(123456, QStringLiteral("Grande SA"), QStringLiteral("30711111119"), QStringLiteral("30711111119.mdb"));
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    Elegir(f, 1);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(f.CodigoEmpresa(), 123456);
}

// A company file made with only the one-column period indexes gets those in
// the books' order too when it is selected. While another program is writing to it
// the selection goes ahead without them and the file opens as always; the
// next selection adds them.
TEST_F(Principal, UnaBaseConLosIndicesDePeriodoViejosRecibeLosNuevosAlElegirla) {
    Empresa(1, QStringLiteral("Vieja SA"), QStringLiteral("20111111112"), QStringLiteral("20111111112.mdb"));
    const QString indices = QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name LIKE 'Facturas%' ORDER BY name");
    {
        auto cn = prueba::AbrirBase(Base(QStringLiteral("20111111112.mdb")));
        for (const char* s : {"DROP INDEX FacturasComprasLibro ON FacturasCompras",
                              "DROP INDEX FacturasVentasLibro ON FacturasVentas",
                              "DROP INDEX FacturasComprasProveedor ON FacturasCompras",
                              "DROP INDEX FacturasVentasCliente ON FacturasVentas",
                              "INSERT INTO Proveedores (idproveedor,razonsocial) VALUES (1,'P')",
                              "INSERT INTO FacturasCompras (IdComprobante,Fecha,IdProveedor,Periodo) VALUES (1,#2024/03/05#,1,'03-2024')"})
            cn->Execute(QString::fromUtf8(s));
    }
    ui::Guion guion;
    frmPrincipal& f = Cargar();
    {
        auto otro = prueba::AbrirBase(Base(QStringLiteral("20111111112.mdb")));
        otro->BeginTrans();
        otro->Execute(QStringLiteral("INSERT INTO Provincias VALUES (99,'Otra')"));
        Elegir(f, 1);
        ASSERT_EQ(f.CodigoEmpresa(), 1);
        EXPECT_EQ(Filas(indices), (QStringList{QStringLiteral("FacturasComprasClave"), QStringLiteral("FacturasComprasPeriodo"),
                                               QStringLiteral("FacturasVentasClave"), QStringLiteral("FacturasVentasPeriodo")}));
        EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE Periodo LIKE '03-2024'")), QStringList{QStringLiteral("1")});
        // The voucher written without its key waits for a later selection too.
        EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE NroComprobanteClave IS NULL")), QStringList{QStringLiteral("1")});
        otro->RollbackTrans();
    }
    Elegir(f, 1);
    ASSERT_EQ(f.CodigoEmpresa(), 1);
    EXPECT_EQ(Filas(indices), (QStringList{QStringLiteral("FacturasComprasClave"), QStringLiteral("FacturasComprasLibro"),
                                           QStringLiteral("FacturasComprasPeriodo"), QStringLiteral("FacturasComprasProveedor"),
                                           QStringLiteral("FacturasVentasClave"), QStringLiteral("FacturasVentasCliente"),
                                           QStringLiteral("FacturasVentasLibro"), QStringLiteral("FacturasVentasPeriodo")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE Periodo LIKE '03-2024'")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE NroComprobanteClave IS NULL")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_FALSE(QFile::exists(carpeta.Ruta(QStringLiteral("Error.log"))));
}
