// A voucher saved after another desk's compaction replaced the company's
// file where this desk's locks are not seen: the save is refused saying why
// and what to do, nothing is stored, the voucher stays typed, and the next
// "Siguiente comprobante" stores it once.
#include "qolta/vouchers/panel_prueba.h"

#include "ado/connection.h"
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "shell/empresaactual.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/panelivacompras.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString kCuit = prueba::CuitValido(QStringLiteral("3071234567"));

class GuardarEnMantenimiento : public prueba::PanelEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresaConComaDecimal();
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                "VALUES (5,'Proveedor SA','") + kCuit + QStringLiteral("',1,4)"));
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
};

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
