// A voucher saved while the maintenance window's run has the databases
// closed, or after another desk's compaction replaced the company's file
// where this desk's locks are not seen: the save is refused saying why and
// what to do, nothing is stored, the voucher stays typed, and the next
// "Siguiente comprobante" stores it once.
#include "qolta/vouchers/panel_prueba.h"

#include "ado/connection.h"
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "maintenance/frmconfig.h"
#include "maintenance/panelconfiguracion.h"
#include "shell/empresaactual.h"
#include "shell/llenarcombo.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "ui/dirlistbox.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/panelivacompras.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

using qolta::PanelConfiguracion;

const QString kCuit = prueba::CuitValido(QStringLiteral("3071234567"));

class GuardarEnMantenimiento : public prueba::PanelEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresaConComaDecimal();
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                "VALUES (5,'Proveedor SA','") + kCuit + QStringLiteral("',1,4)"));
        QDir().mkpath(carpeta.Ruta(QStringLiteral("respaldos")));
    }
    void TearDown() override {
        ui::Ventana<qolta::frmConfig>::Descargar();
        PanelEnVentana::TearDown();
    }

    // A purchase typed into the entry panel: header, supplier 5, one exempt row.
    void Tipear(const QString& numero) {
        ElegirTipoExistente(QStringLiteral("Factura"));
        Reemplazar(panel->txtIVA[11], QStringLiteral("a"));
        Reemplazar(panel->txtIVA[12], QStringLiteral("1"));
        Reemplazar(panel->txtIVA[13], numero);
        panel->dteIVACompras->setFocus();
        panel->dteIVACompras->setDate(QDate(2024, 3, 15));
        Reemplazar(panel->txtIVA[2], QStringLiteral("5"));
        if (Grilla().DataRowCount() < 1) Grilla().SetDataRowCount(1);
        EscribirCelda(1, 1, QStringLiteral("100"));
        ElegirEnCelda(1, 2, QStringLiteral("Exento"));
        ElegirEnCelda(1, 3, QStringLiteral("Gastos exentos"));
    }
    void Siguiente() { QTest::mouseClick(panel->btnIVACompras[0], Qt::LeftButton); }
    PanelConfiguracion& Mantenimiento() {
        ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(6);
        return *ui::Ventana<qolta::frmConfig>::Instancia().pnlConfig;
    }
};

// "Siguiente comprobante" pressed while the run goes on, once the run has
// closed the databases (it lets the event loop run before each file).
void GuardarDuranteLaCorrida(const std::function<void()>& guardar) {
    QTimer::singleShot(0, [guardar] {
        if (qolta::CorridaEnCurso() == qolta::Corrida::Ninguna)
            GuardarDuranteLaCorrida(guardar);
        else
            guardar();
    });
}

TEST_F(GuardarEnMantenimiento, UnComprobanteGuardadoDuranteUnaCorridaSeGuardaAlTerminar) {
    const struct {
        const char* nombre;
        int modo;
        QString aviso, fin;
    } casos[] = {
        {"respaldo", PanelConfiguracion::kModoRespaldar, QStringLiteral("Respaldo en curso"), QStringLiteral("Respaldo exitoso")},
        {"restauración", PanelConfiguracion::kModoRestaurar, QStringLiteral("Restauración en curso"),
         QStringLiteral("Restauración exitosa")},
    };
    PanelConfiguracion& mantenimiento = Mantenimiento();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const bool restaurar = caso.modo == PanelConfiguracion::kModoRestaurar;
        const QString respaldos = carpeta.Ruta(QStringLiteral("respaldos"));
        // The restore brings back the backup the first run made.
        const QString origen = restaurar ? respaldos + QLatin1Char('/') + QDir(respaldos).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0)
                                         : respaldos;
        mantenimiento.dirConfiguracion->SetPath(origen);
        mantenimiento.optConfiguracion[caso.modo]->click();
        qolta::SeleccionarElementoCBO(*mantenimiento.cboConfiguracion[0], PanelConfiguracion::kTodoElSistema);
        Abrir(true);
        const int numero = restaurar ? 201 : 200;
        Tipear(QString::number(numero));
        // The restored file is the backup made before the first voucher was stored.
        const std::size_t antes = restaurar ? 0 : Cabeceras(true).size();
        {
            ui::Guion guion;
            if (restaurar) guion.Responder(ui::vbYes);
            guion.Aceptar().Aceptar();
            GuardarDuranteLaCorrida([this] { Siguiente(); });
            mantenimiento.btnConfiguracion[restaurar ? PanelConfiguracion::kRestaurar : PanelConfiguracion::kRespaldar]->click();
            const auto mensajes = guion.De(ui::Clase::Mensaje);
            ASSERT_EQ(mensajes.size(), restaurar ? 3u : 2u);
            const ui::Mostrado& aviso = mensajes[restaurar ? 1 : 0];
            EXPECT_EQ(aviso.titulo, caso.aviso);
            EXPECT_TRUE(aviso.texto.contains(QStringLiteral("No se ha leído ni guardado nada"))) << aviso.texto.toStdString();
            EXPECT_EQ(mensajes.back().titulo, caso.fin);
        }
        EXPECT_FALSE(panel->DatosCorrectos());
        EXPECT_EQ(Cabeceras(true).size(), antes);
        EXPECT_EQ(panel->txtIVA[13]->text(), QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')));

        // Once the run ended, the voucher as typed is stored once.
        ui::Guion guion;
        Siguiente();
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        EXPECT_TRUE(panel->DatosCorrectos());
        const auto cabeceras = Cabeceras(true);
        ASSERT_EQ(cabeceras.size(), antes + 1);
        EXPECT_EQ(cabeceras.back().numero, QStringLiteral("A0001%1").arg(numero, 8, 10, QLatin1Char('0')));
        EXPECT_EQ(Importes(true).size(), antes + 1);
    }
}

// Another desk's compaction (or restore) put a new file under the company's
// file name, not seeing this desk's lock: the save says the company's
// database was replaced and to choose the company again; chosen again, the
// save goes into the new file, once.
TEST_F(GuardarEnMantenimiento, UnArchivoReemplazadoPorOtroProgramaSeDiceComoTal) {
    const QString base = Base(ui::Ventana<qolta::frmPrincipal>::Instancia().NombreBDEmpresa());
    Abrir(true);
    Tipear(QStringLiteral("300"));
    const QString copia = base + QStringLiteral(".compactada");
    ASSERT_TRUE(QFile::copy(base, copia));
    ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(base).constData()), 0);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ui::Guion guion;
        guion.Aceptar();
        Siguiente();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Base de datos reemplazada"));
        EXPECT_TRUE(guion.Ultimo().texto.contains(base)) << guion.Ultimo().texto.toStdString();
        EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("Elija de nuevo la empresa en la lista de empresas")))
            << guion.Ultimo().texto.toStdString();
        EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("no existe"))) << guion.Ultimo().texto.toStdString();
        EXPECT_FALSE(panel->DatosCorrectos());
    }
    EXPECT_EQ(prueba::Filas(*prueba::AbrirBase(base), QStringLiteral("SELECT count(*) FROM FacturasCompras")), QStringLiteral("0"));

    Elegir(1);
    ui::Guion guion;
    Siguiente();
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_TRUE(panel->DatosCorrectos());
    EXPECT_EQ(prueba::Filas(*prueba::AbrirBase(base), QStringLiteral("SELECT NroComprobante FROM FacturasCompras")),
              QStringLiteral("A000100000300"));
}

}  // namespace
