// Two programs on one company folder: while another program has the company
// (or the master database) open, this one's compaction, period deletion,
// restore and change of location are refused with a plain notice and change
// nothing; the other program saves on and loses nothing. A program killed
// blocks nothing.

#include "qolta/vouchers/panel_prueba.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "maintenance/frmconfig.h"
#include "maintenance/panelconfiguracion.h"
#include "maintenance/respaldo.h"
#include "settings/settings.h"
#include "shell/llenarcombo.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "support/otroprograma.h"
#include "ui/dirlistbox.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"
#include "vouchers/frmeliminarcomprobantes.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

using qolta::PanelConfiguracion;
using prueba::OtroPrograma;

const QString kEmpresaEnUso = QStringLiteral("Otro programa está usando la empresa Empresa de Prueba SA.\r\n"
                                             "Ciérrela en ese programa y vuelva a intentarlo. No se ha modificado nada.");
const QString kBasesEnUso = QStringLiteral("Otro programa está usando las bases de datos del sistema.\r\n"
                                           "Ciérrelo y vuelva a intentarlo. No se ha modificado nada.");

// A bound for a stuck child, not a pace.
constexpr int kEsperaMaxima = 120000;

// Reads the saver's lines until it has reported that many more committed
// vouchers; the number it reported last, 0 when it stopped or went silent.
long EsperarGuardados(QProcess& guardador, int cuantos) {
    long ultimo = 0;
    for (int vistos = 0; vistos < cuantos;) {
        if (guardador.canReadLine()) {
            ultimo = guardador.readLine().trimmed().toLong();
            ++vistos;
        } else if (!guardador.waitForReadyRead(kEsperaMaxima)) {
            return 0;
        }
    }
    return ultimo;
}

class DosProgramas : public prueba::VentanaDeEmpresa<qolta::frmConfig> {
protected:
    void SetUp() override {
        VentanaDeEmpresa::SetUp();
        ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(6);
        panel = Ventana().pnlConfig;
        empresa = Base(ui::Ventana<qolta::frmPrincipal>::Instancia().NombreBDEmpresa());
        maestra = carpeta.Ruta(QStringLiteral("prog/empresas.mdb"));
        QDir().mkpath(carpeta.Ruta(QStringLiteral("respaldos")));
    }
    void TearDown() override {
        ui::Ventana<qolta::frmEliminarComprobantes>::Descargar();
        VentanaDeEmpresa::TearDown();
    }

    long Comprobantes(const char* tabla) {
        ado::Recordset rs = qolta::adocntEmpresaActual().Execute(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabla)));
        return rs(0).Value().CLng();
    }
    void Compactar(ui::Guion& guion) {
        guion.Aceptar();
        panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar);
    }
    // Mode, then type, as a user chooses them, with that folder in the list.
    void Preparar(int modo, int tipo, const QString& carpetaElegida) {
        panel->dirConfiguracion->SetPath(carpetaElegida);
        panel->optConfiguracion[modo]->click();
        qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], tipo);
    }
    // A backup of the whole system into "respaldos"; the folder it made.
    QString Respaldar() {
        Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
        const QStringList hechas = QDir(carpeta.Ruta(QStringLiteral("respaldos"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return carpeta.Ruta(QStringLiteral("respaldos/") + hechas.value(0));
    }
    // A restore of that type from that folder, confirmed; the last notice.
    ui::Mostrado Restaurar(int tipo, const QString& origen) {
        Preparar(PanelConfiguracion::kModoRestaurar, tipo, origen);
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        return guion.Ultimo();
    }

    PanelConfiguracion* panel = nullptr;
    QString empresa, maestra;
};

// The office's case: one program saves vouchers while the other compacts.
TEST_F(DosProgramas, UnoGuardaMientrasElOtroCompactaYNoSePierdeNada) {
    QProcess guardador;
    guardador.start(QStringLiteral(QOLTA_GUARDAR_EN_BUCLE), {empresa});
    long guardados = EsperarGuardados(guardador, 2);
    ASSERT_GT(guardados, 0) << guardador.readAllStandardError().toStdString();
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        ui::Guion guion;
        Compactar(guion);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa en uso"));
        EXPECT_EQ(guion.Ultimo().texto, kEmpresaEnUso);
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        // The other program saves on.
        guardados = EsperarGuardados(guardador, 1);
        ASSERT_GT(guardados, 0) << guardador.readAllStandardError().toStdString();
    }
    ASSERT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    guardador.kill();
    ASSERT_TRUE(guardador.waitForFinished(kEsperaMaxima));
    EXPECT_GE(Comprobantes("FacturasCompras"), guardados);

    // Killed, it holds nothing: the compaction goes through, and every
    // voucher it committed is there.
    ui::Guion guion;
    Compactar(guion);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Proceso finalizado"));
    EXPECT_GE(Comprobantes("FacturasCompras"), guardados);
}

// One program saves vouchers while the other backs the company up, over and
// over. Every backup is the company at one moment: it restores to a database
// that passes the whole check, with every voucher the saver had committed
// before the backup began, each with its three amount rows. The saver is never
// refused: it waits for a copy to end.
TEST_F(DosProgramas, UnoGuardaMientrasElOtroRespaldaYCadaRespaldoEsLaEmpresaEnUnMomento) {
    // Pages enough (3 MB) that reading them takes a while, so that a commit
    // can come in the middle of a copy: copied as plain bytes, one in a few
    // backups is torn.
    prueba::LlenarCompras(qolta::adocntEmpresaActual(), 20000);
    QProcess guardador;
    guardador.start(QStringLiteral(QOLTA_GUARDAR_EN_BUCLE), {empresa});
    long guardados = EsperarGuardados(guardador, 1);
    ASSERT_GT(guardados, 0) << guardador.readAllStandardError().toStdString();
    constexpr int kRespaldos = 50;
    std::vector<long> antes;
    for (int vez = 0; vez < kRespaldos; ++vez) {
        SCOPED_TRACE(vez);
        antes.push_back(guardados);
        qolta::ErrorCompresion error;
        ASSERT_TRUE(qolta::RespaldarBaseDeDatos(empresa, carpeta.Ruta(QStringLiteral("respaldos/%1.mdb.zip").arg(vez)), QString(), error))
            << error.Descripcion.toStdString();
        // The saver saved on meanwhile.
        guardados = EsperarGuardados(guardador, 1);
        ASSERT_GT(guardados, 0) << guardador.readAllStandardError().toStdString();
    }
    guardador.kill();
    ASSERT_TRUE(guardador.waitForFinished(kEsperaMaxima));

    const QString restaurada = carpeta.Ruta(QStringLiteral("restaurada.mdb"));
    for (int vez = 0; vez < kRespaldos; ++vez) {
        SCOPED_TRACE(vez);
        QFile::remove(restaurada);
        qolta::ErrorCompresion error;
        ASSERT_TRUE(qolta::RestaurarBaseDeDatos(carpeta.Ruta(QStringLiteral("respaldos/%1.mdb.zip").arg(vez)), restaurada, QString(), error))
            << error.Descripcion.toStdString();
        const auto cn = prueba::AbrirBase(restaurada);
        EXPECT_GE(prueba::Filas(*cn, QStringLiteral("SELECT count(*) FROM FacturasCompras")).toLong(), antes[vez]);
        EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT count(*) FROM FacturasCompras f WHERE "
                                                    "(SELECT count(*) FROM ImportesCompras i WHERE i.IdFacturaCompra = f.IdFacturaCompra) <> 3")),
                  QStringLiteral("0"));
        cn->Close();
    }
}

TEST_F(DosProgramas, LaEliminacionDeUnPeriodoNoBorraNadaMientrasOtroProgramaUsaLaEmpresa) {
    Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo)",
            {"1,1,#2024/03/05#,'A000100000001',1,'03-2024'"});
    Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo)",
            {"11,1,#2024/03/07#,'A000100000011',2,'03-2024'"});
    const auto eliminar = [&](ui::Guion& guion) {
        panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kEliminar);
        auto& ventana = ui::Ventana<qolta::frmEliminarComprobantes>::Instancia();
        ventana.chkEliminarComprobantes[0]->setChecked(true);
        ventana.chkEliminarComprobantes[1]->setChecked(true);
        ventana.tlb_ButtonClick(qolta::frmEliminarComprobantes::kEliminar);
    };
    OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), empresa), QStringLiteral("listo"));
    const QByteArray antes = prueba::SumaDeArchivo(empresa);
    {
        // Told at once: no question is asked.
        ui::Guion guion;
        guion.Aceptar();
        eliminar(guion);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa en uso"));
        EXPECT_EQ(guion.Ultimo().texto, kEmpresaEnUso);
    }
    EXPECT_EQ(prueba::SumaDeArchivo(empresa), antes);
    EXPECT_EQ(Comprobantes("FacturasVentas") + Comprobantes("FacturasCompras"), 2);

    otro.Matar();
    ui::Guion guion;
    guion.Responder(ui::vbYes).Responder(ui::vbYes).Aceptar();
    eliminar(guion);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Los comprobantes se han eliminado con éxito."));
    EXPECT_EQ(Comprobantes("FacturasVentas") + Comprobantes("FacturasCompras"), 0);
}

TEST_F(DosProgramas, NoSeRestauraLoQueOtroProgramaTieneAbierto) {
    const QString respaldo = Respaldar();
    const QByteArray antesEmpresa = prueba::SumaDeArchivo(empresa), antesMaestra = prueba::SumaDeArchivo(maestra);
    {
        // Every running program has the master database open.
        OtroPrograma otro;
        ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), maestra), QStringLiteral("listo"));
        const ui::Mostrado m = Restaurar(PanelConfiguracion::kTodoElSistema, respaldo);
        EXPECT_EQ(m.titulo, QStringLiteral("Bases de datos en uso"));
        EXPECT_EQ(m.texto, kBasesEnUso);
    }
    {
        OtroPrograma otro;
        ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), empresa), QStringLiteral("listo"));
        const ui::Mostrado m = Restaurar(PanelConfiguracion::kUnaEmpresa, respaldo);
        EXPECT_EQ(m.titulo, QStringLiteral("Empresa en uso"));
        EXPECT_EQ(m.texto, kEmpresaEnUso);
        EXPECT_EQ(prueba::SumaDeArchivo(empresa), antesEmpresa);
        EXPECT_EQ(prueba::SumaDeArchivo(maestra), antesMaestra);
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
        EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateOpen);
        otro.Matar();
    }
    EXPECT_EQ(Restaurar(PanelConfiguracion::kUnaEmpresa, respaldo).titulo, QStringLiteral("Restauración exitosa"));
}

TEST_F(DosProgramas, NoSeCambiaLaUbicacionMientrasOtroProgramaUsaLasBases) {
    const QString otra = carpeta.Ruta(QStringLiteral("otra"));
    QDir().mkpath(otra + QStringLiteral("/bases"));
    const auto cambiar = [&](ui::Guion& guion) {
        guion.ElegirArchivo(otra + QStringLiteral("/empresas.mdb")).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kUbicacion]->click();
    };
    const QString caminoEmpresa = settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa"));
    const QString caja = panel->txtConfiguracion->text();
    OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), maestra), QStringLiteral("listo"));
    {
        ui::Guion guion;
        cambiar(guion);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Bases de datos en uso"));
    }
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), caminoEmpresa);
    EXPECT_EQ(panel->txtConfiguracion->text(), caja);

    otro.Matar();
    ui::Guion guion;
    cambiar(guion);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Configurar aplicación"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), otra + QStringLiteral("/"));
}

}  // namespace
