// The maintenance window: location change, backup and restore runs.

#include "qolta/vouchers/panel_prueba.h"

#include "ado/connection.h"
#include "app/frmprincipal.h"
#include "support/ayuda.h"
#include "support/fixtures.h"
#include "support/teclado.h"
#include "grid/grilla.h"
#include "maintenance/frmconfig.h"
#include "maintenance/modcompress.h"
#include "maintenance/panelconfiguracion.h"
#include "settings/settings.h"
#include "shell/esquema.h"
#include "shell/llenarcombo.h"
#include "shell/variables.h"
#include "ui/dirlistbox.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"
#include "vouchers/frmeliminarcomprobantes.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <functional>
#include <utility>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using qolta::PanelConfiguracion;

QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString Setting(const char* clave) {
    return settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QLatin1String(clave));
}

// Both connections open and answering a query.
bool ConexionesUsables() {
    const std::pair<ado::Connection*, const char*> conexiones[] = {{&qolta::adocntEmpresaActual(), "SELECT count(*) FROM Tasas"},
                                                                  {&qolta::adocntEmpresas(), "SELECT count(*) FROM Empresas"}};
    for (const auto& [cn, sql] : conexiones) {
        if (cn->State() != ado::adStateOpen) return false;
        ado::Recordset rs;
        rs.Open(QString::fromUtf8(sql), *cn);
    }
    return true;
}

class FrmConfig : public prueba::VentanaDeEmpresa<qolta::frmConfig> {
protected:
    void SetUp() override {
        VentanaDeEmpresa::SetUp();
        otroCuit = prueba::CuitValido(QStringLiteral("2012345678"));
        Empresa(2, QStringLiteral("Otra SRL"), otroCuit, otroCuit + QStringLiteral(".mdb"));
        cuit = ui::Ventana<qolta::frmPrincipal>::Instancia().CuitEmpresa();
        ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(6);
        panel = Ventana().pnlConfig;
        QDir().mkpath(carpeta.Ruta(QStringLiteral("respaldos")));
    }

    // Mode, then type, as a user chooses them, with that folder in the list.
    void Preparar(int modo, int tipo, const QString& carpetaElegida) {
        panel->dirConfiguracion->SetPath(carpetaElegida);
        panel->optConfiguracion[modo]->click();
        qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], tipo);
    }
    // The same from the placeholder type, so that only the chosen type lists.
    void PrepararDeCero(int modo, int tipo, const QString& carpetaElegida) {
        qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], PanelConfiguracion::kSinTipo);
        Preparar(modo, tipo, carpetaElegida);
    }
    // Chooses the company of that CUIT in the CUIT combo, as a user does.
    void ElegirCuit(const QString& elegido) {
        const int indice = panel->cboConfiguracion[1]->findText(elegido);
        ASSERT_GE(indice, 0) << elegido.toStdString();
        qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[1], indice);
    }
    // A new company made in the company window, which is closed again; its code.
    int NuevaEmpresa(const QString& cuitNuevo) {
        qolta::frmABMEmpresa& f = Abrir();
        f.tlb_ButtonClick(2);
        LlenarValida(f, cuitNuevo);
        const int codigo = f.txtEmpresa[0]->text().toInt();
        ui::Guion guion;
        f.tlb_ButtonClick(3);
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        ui::Ventana<qolta::frmABMEmpresa>::Descargar();
        return codigo;
    }
    // Every file under the test's folder with its bytes, and the check that
    // nothing was written since.
    QMap<QString, QByteArray> Contenidos() const {
        QMap<QString, QByteArray> contenidos;
        for (const QString& a : Archivos()) contenidos[a] = Bytes(carpeta.Ruta(a));
        return contenidos;
    }
    void SinCambios(const QMap<QString, QByteArray>& antes) const {
        EXPECT_EQ(Archivos(), antes.keys());
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) EXPECT_EQ(Bytes(carpeta.Ruta(it.key())), it.value()) << it.key().toStdString();
    }
    // "Restaurar" on what is listed, confirmed; the last message.
    ui::Mostrado RestaurarListado() {
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        return guion.Ultimo();
    }
    // What a restore of one company says once it replaced the company's file.
    static QString Restaurada(const QString& razonSocial, const QString& cuitDe, const QString& ruta) {
        return QStringLiteral("El proceso de restauración se realizo con exito\r\nSe reemplazó la base de datos de la empresa ") + razonSocial +
               QStringLiteral(" (CUIT ") + cuitDe + QStringLiteral("): ") + ruta;
    }
    // "Una única empresa" in backup mode, into a folder "una" of its own; the folder.
    QString PrepararRespaldoDeUna() {
        const QString una = carpeta.Ruta(QStringLiteral("una"));
        QDir().mkpath(una);
        PrepararDeCero(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kUnaEmpresa, una);
        return una;
    }
    // "Respal&dar" on what is listed, which must succeed; the one backup
    // folder made in that folder.
    QString RespaldarListado(const QString& en) {
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
        const QStringList hechas = QDir(en).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(hechas.size(), 1);
        return en + QLatin1Char('/') + hechas.value(0);
    }
    QStringList Nombres() {
        QStringList nombres;
        for (int fila = 1; fila <= panel->grdConfiguracion->DataRowCount(); ++fila)
            nombres << panel->grdConfiguracion->CellAt(fila, PanelConfiguracion::kColNombre).Value().ToText();
        nombres.sort();
        return nombres;
    }
    // The backup folders made in "respaldos".
    QStringList CarpetasDeRespaldo() {
        return QDir(carpeta.Ruta(QStringLiteral("respaldos"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // A folder "otra" with a master database and the current company's, chosen
    // through the location button under that script; the folder.
    QString OtraUbicacion(ui::Guion& guion) {
        const QString otra = carpeta.Ruta(QStringLiteral("otra"));
        QDir().mkpath(otra + QStringLiteral("/bases"));
        qolta::esquema::CrearMaestra(otra + QStringLiteral("/empresas.mdb"), QString());
        qolta::esquema::CrearPlantilla(otra + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb"), QString());
        guion.ElegirArchivo(otra + QStringLiteral("/empresas.mdb")).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kUbicacion]->click();
        return otra;
    }
    // A backup of "Todo el sistema" into "respaldos" that must succeed; the
    // folder it made.
    QString RespaldarTodo() {
        Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
        EXPECT_EQ(CarpetasDeRespaldo().size(), 1);
        return carpeta.Ruta(QStringLiteral("respaldos/") + CarpetasDeRespaldo().value(0));
    }
    // A restore of "Todo el sistema" from that folder that must succeed.
    void RestaurarTodo(const QString& origen) {
        Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, origen);
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Restauración exitosa"));
    }

    QString cuit, otroCuit;
    PanelConfiguracion* panel = nullptr;
};

TEST_F(FrmConfig, ChangingTheLocationStoresTheFolderAndTheRunsUseIt) {
    {
        ui::Guion guion;
        guion.CancelarArchivo();
        panel->btnConfiguracion[PanelConfiguracion::kUbicacion]->click();
        EXPECT_EQ(Setting("CaminoEmpresa"), carpeta.Ruta(QStringLiteral("prog")));
    }
    ui::Guion guion;
    const QString otra = OtraUbicacion(guion);

    EXPECT_EQ(Setting("CaminoEmpresa"), otra + QStringLiteral("/"));
    EXPECT_EQ(Setting("CaminoCliente"), otra + QStringLiteral("/bases/"));
    EXPECT_EQ(Setting("NombreBDEmpresa"), QStringLiteral("empresas.mdb"));
    EXPECT_EQ(panel->txtConfiguracion->text(), otra + QStringLiteral("/empresas.mdb"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Para que surtan efectos los cambios se debe reiniciar la aplicación"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Configurar aplicación"));

    // The listing reads the chosen folder, not the file path the box shows.
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
    EXPECT_EQ(Nombres(), QStringList({cuit + QStringLiteral(".mdb"), QStringLiteral("empresas.mdb")}));
    for (int fila = 1; fila <= panel->grdConfiguracion->DataRowCount(); ++fila)
        EXPECT_TRUE(panel->grdConfiguracion->CellAt(fila, PanelConfiguracion::kColRuta).Value().ToText().startsWith(otra));
}

TEST_F(FrmConfig, BackupWritesADatedFolderWhoseFilesRoundTrip) {
    struct Caso {
        int tipo;
        QStringList archivos;
    };
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    for (const Caso& caso : {Caso{PanelConfiguracion::kTodoElSistema,
                                  // Every database of the folder, the template included.
                                  {QStringLiteral("empresas.mdb"), QStringLiteral("QOLTA.mdb"), QStringLiteral("bases/") + cuit + QStringLiteral(".mdb"),
                                   QStringLiteral("bases/") + otroCuit + QStringLiteral(".mdb")}},
                             Caso{PanelConfiguracion::kUnaEmpresa, {QStringLiteral("bases/") + cuit + QStringLiteral(".mdb")}}}) {
        SCOPED_TRACE(caso.tipo);
        QDir(carpeta.Ruta(QStringLiteral("respaldos"))).removeRecursively();
        QDir().mkpath(carpeta.Ruta(QStringLiteral("respaldos")));
        Preparar(PanelConfiguracion::kModoRespaldar, caso.tipo, carpeta.Ruta(QStringLiteral("respaldos")));
        ASSERT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->isEnabled());
        const QDateTime antes = QDateTime::currentDateTime();
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();

        const QStringList carpetas = CarpetasDeRespaldo();
        ASSERT_EQ(carpetas.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^QOLTA-\\d{8}-\\d{4}$")).match(carpetas[0]).hasMatch()) << carpetas[0].toStdString();
        EXPECT_TRUE(carpetas[0] == qolta::NombreCarpetaRespaldo(antes) ||
                    carpetas[0] == qolta::NombreCarpetaRespaldo(QDateTime::currentDateTime()));
        const QString destino = carpeta.Ruta(QStringLiteral("respaldos/") + carpetas[0]);
        EXPECT_EQ(guion.Ultimo().texto,
                  QStringLiteral("El respaldo se realizó de manera exitosa. Verifique los archivos generados en la siguiente ubicación '") +
                      destino + QStringLiteral("/'"));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
        QStringList esperados;
        for (const QString& a : caso.archivos) esperados << QFileInfo(a).fileName() + QStringLiteral(".zip");
        esperados.sort();
        EXPECT_EQ(QDir(destino).entryList(QDir::Files, QDir::Name), esperados);
        // The backup holds the clients' data: its owner's alone.
        EXPECT_EQ(prueba::PermisosDe(destino), 0700);
        for (const QString& z : esperados) EXPECT_EQ(prueba::PermisosDe(destino + QLatin1Char('/') + z), 0600) << z.toStdString();
        for (const QString& a : caso.archivos) {
            qolta::ErrorCompresion error;
            const QString vuelta = carpeta.Ruta(QStringLiteral("vuelta.mdb"));
            ASSERT_TRUE(qolta::ZDecompressFile(destino + QStringLiteral("/") + QFileInfo(a).fileName() + QStringLiteral(".zip"), vuelta,
                                               true, error))
                << error.Descripcion.toStdString();
            EXPECT_EQ(Bytes(vuelta), Bytes(prog + QStringLiteral("/") + a)) << a.toStdString();
        }
        EXPECT_TRUE(ConexionesUsables());
        EXPECT_FALSE(panel->pgbConfiguracion->isVisible());
    }
}

// Choosing the backup mode empties the list and lists nothing, whatever type
// the combo shows; choosing the type lists the databases.
TEST_F(FrmConfig, TheBackupModeListsOnlyWhenTheTypeIsChosen) {
    qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], PanelConfiguracion::kTodoElSistema);
    EXPECT_EQ(panel->grdConfiguracion->DataRowCount(), 0);
    panel->optConfiguracion[PanelConfiguracion::kModoRespaldar]->click();
    EXPECT_EQ(panel->grdConfiguracion->DataRowCount(), 0);
    EXPECT_FALSE(panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->isEnabled());
    EXPECT_FALSE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
    qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], PanelConfiguracion::kTodoElSistema);
    EXPECT_TRUE(Nombres().contains(cuit + QStringLiteral(".mdb")));
    EXPECT_TRUE(Nombres().contains(QStringLiteral("empresas.mdb")));
    EXPECT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->isEnabled());
}

// A file is listed with the time it was made (its last change only where the
// file system keeps no birth time), and its size and date stand whole in
// their columns.
TEST_F(FrmConfig, EachFileShowsWhenItWasMadeAndItsSizeAndDateWhole) {
    const QString origen = carpeta.Ruta(QStringLiteral("respaldos"));
    QFile archivo(origen + QStringLiteral("/") + cuit + QStringLiteral(".mdb.zip"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(QByteArray(94208, 'x'));
    ASSERT_TRUE(archivo.setFileTime(QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)), QFileDevice::FileModificationTime));
    archivo.close();
    const QFileInfo info(archivo.fileName());
    const QString hecho = info.birthTime().isValid() ? info.birthTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                     : QStringLiteral("06/05/2023 07:08:09");

    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, origen);
    ASSERT_EQ(Nombres(), QStringList{cuit + QStringLiteral(".mdb.zip")});
    grid::Grilla& grilla = *panel->grdConfiguracion;
    EXPECT_EQ(grilla.CellAt(1, PanelConfiguracion::kColTamano).Text(), QStringLiteral("94208 Bytes"));
    EXPECT_EQ(grilla.CellAt(1, PanelConfiguracion::kColFecha).Text(), hecho);
    const QTableView* vista = grilla.findChild<QTableView*>();
    for (int columna : {PanelConfiguracion::kColTamano, PanelConfiguracion::kColFecha}) {
        const QString texto = grilla.CellAt(1, columna).Text();
        // The text and the cell's margins of a few pixels on either side.
        EXPECT_GE(vista->columnWidth(columna), vista->fontMetrics().horizontalAdvance(texto) + 6) << texto.toStdString();
    }
}

TEST_F(FrmConfig, CompactsTheCurrentCompanyAndOpensThePeriodDeletion) {
    ui::Guion guion;
    guion.Aceptar();
    panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La base de datos de la empresa Empresa de Prueba SA se ha compactado con éxito"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Proceso finalizado"));
    EXPECT_TRUE(ConexionesUsables());
    panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kEliminar);
    EXPECT_TRUE(ui::Ventana<qolta::frmEliminarComprobantes>::Cargada());
    ui::Ventana<qolta::frmEliminarComprobantes>::Descargar();
}

// F1 anywhere in the window and the toolbar's "Ayuda" open its help page.
TEST_F(FrmConfig, F1AndTheHelpButtonOpenTheBackupHelp) {
    ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    Ventana().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Ventana()));
    const std::function<void()> formas[] = {
        [&] {
            panel->cboConfiguracion[0]->setFocus();
            QTest::keyClick(panel->cboConfiguracion[0], Qt::Key_F1);
        },
        [&] {
            QWidget* boton = panel->tlbConfiguracion->widgetForAction(panel->botonesBarra[PanelConfiguracion::kAyuda]);
            ASSERT_NE(boton, nullptr);
            QTest::mouseClick(boton, Qt::LeftButton);
        },
    };
    for (const auto& abrir : formas) {
        ui::Guion guion;
        abrir();
        prueba::AyudaAbierta(guion, QStringLiteral("respaldos.html"));
    }
    ui::SetCarpetaAyuda(QString());
}

// The location button is a picture; "Restaurar" answers Alt+R as its tooltip says.
TEST_F(FrmConfig, TheLocationButtonIsAPictureAndAltRRestores) {
    QPushButton* ubicacion = panel->btnConfiguracion[PanelConfiguracion::kUbicacion];
    EXPECT_TRUE(ubicacion->text().isEmpty());
    EXPECT_FALSE(ubicacion->icon().isNull());

    const QString origen = carpeta.Ruta(QStringLiteral("respaldos"));
    QFile::copy(Base(cuit + QStringLiteral(".mdb")), origen + QStringLiteral("/") + cuit + QStringLiteral(".mdb.zip"));
    Ventana().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Ventana()));
    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, origen);
    ASSERT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
    panel->cboConfiguracion[0]->setFocus();
    ui::Guion guion;
    guion.Responder(ui::vbNo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // A mnemonic presses its button as a click does, released a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guion.Mostrados().empty(); }));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Importante"));
}

class Restauracion : public FrmConfig {
protected:
    // A backup folder holding fresh databases under those backup names, the
    // master's a copy of the program's (a restored master that no longer
    // names the current company closes it); the sources are kept to compare
    // with.
    QString Respaldo(const QStringList& nombres) {
        const QString origen = carpeta.Ruta(QStringLiteral("respaldos/QOLTA-20240301-1010"));
        QDir().mkpath(origen);
        for (const QString& nombre : nombres) {
            const QString fuente = carpeta.Ruta(QStringLiteral("fuente-") + nombre);
            if (nombre == QStringLiteral("empresas.mdb.zip"))
                EXPECT_TRUE(QFile::copy(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")), fuente));
            else
                qolta::esquema::CrearPlantilla(fuente, QString());
            // Distinct content, so that a restore is seen in the bytes.
            auto cn = prueba::AbrirBase(fuente);
            cn->Execute(QStringLiteral("CREATE TABLE marca (nombre TEXT(50))"));
            cn->Execute(QStringLiteral("INSERT INTO marca VALUES ('%1')").arg(nombre));
            cn.reset();
            qolta::ErrorCompresion error;
            EXPECT_TRUE(qolta::ZCompressFile(fuente, origen + QStringLiteral("/") + nombre, 9, true, error));
        }
        return origen;
    }
    QString Fuente(const QString& nombre) { return carpeta.Ruta(QStringLiteral("fuente-") + nombre); }
};

TEST_F(Restauracion, OneCompanyAndTheWholeSystemAreWrittenBackInPlace) {
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    // A folder of the user's that happens to bear the test folder's old name.
    QDir().mkpath(prog + QStringLiteral("/bases/temp"));
    QFile propio(prog + QStringLiteral("/bases/temp/propio.txt"));
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
    propio.write("del usuario");
    propio.close();
    const QString empresa = cuit + QStringLiteral(".mdb.zip");
    const QString origen = Respaldo({QStringLiteral("empresas.mdb.zip"), empresa});
    const QByteArray maestraAntes = Bytes(prog + QStringLiteral("/empresas.mdb"));
    // Files of an older installation, readable by every user: restored, they are their owner's alone.
    for (const QString& a : {prog + QStringLiteral("/empresas.mdb"), prog + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb")})
        ASSERT_TRUE(QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    {
        Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, origen);
        EXPECT_EQ(Nombres(), QStringList{empresa});
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        EXPECT_EQ(guion.Ultimo().texto,
                  Restaurada(QStringLiteral("Empresa de Prueba SA"), cuit, prog + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb")));
        EXPECT_EQ(Bytes(prog + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb")), Bytes(Fuente(empresa)));
        EXPECT_EQ(prueba::PermisosDe(prog + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb")), 0600);
        EXPECT_EQ(Bytes(prog + QStringLiteral("/empresas.mdb")), maestraAntes);
        EXPECT_TRUE(ConexionesUsables());
    }
    {
        Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, origen);
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Restauración exitosa"));
        EXPECT_EQ(Bytes(prog + QStringLiteral("/empresas.mdb")), Bytes(Fuente(QStringLiteral("empresas.mdb.zip"))));
        EXPECT_EQ(prueba::PermisosDe(prog + QStringLiteral("/empresas.mdb")), 0600);
        EXPECT_TRUE(ConexionesUsables());
    }
    // The test folder went away; the user's folder is as it was, beside the
    // lock file of the company the program has open.
    EXPECT_EQ(QDir(prog + QStringLiteral("/bases")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({otroCuit + QStringLiteral(".mdb"), cuit + QStringLiteral(".mdb"), cuit + QStringLiteral(".mdb.lock"),
                           QStringLiteral("temp")}));
    EXPECT_EQ(Bytes(prog + QStringLiteral("/bases/temp/propio.txt")), QByteArray("del usuario"));
}

// A program killed in the middle of a save leaves the company's database with
// a hot journal. Restored before it is opened again, the company comes back
// as it was backed up: the old journal is not played into the restored file.
TEST_F(Restauracion, ARestoreOverADatabaseKilledMidSaveLeavesNoJournalBehind) {
    const QString empresa = cuit + QStringLiteral(".mdb.zip");
    const QString origen = Respaldo({empresa});
    const QString base = Base(cuit + QStringLiteral(".mdb"));
    qolta::adocntEmpresaActual().Execute(QStringLiteral("CREATE TABLE posterior (texto TEXT(200))"));
    for (int i = 0; i < 50; ++i)
        qolta::adocntEmpresaActual().Execute(QStringLiteral("INSERT INTO posterior VALUES ('%1')").arg(QString(150, QLatin1Char('a' + i % 26))));

    QProcess hijo;
    hijo.start(QStringLiteral(QOLTA_TRANSACCION_SIN_FIN), {base});
    ASSERT_TRUE(hijo.waitForStarted());
    while (!hijo.canReadLine()) ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(hijo.readLine(), QByteArray("listo\n"));
    hijo.kill();  // SIGKILL: no rollback, no close
    ASSERT_TRUE(hijo.waitForFinished());
    ASSERT_GT(QFileInfo(base + QStringLiteral("-journal")).size(), 0);

    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, origen);
    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Restauración exitosa"));
    EXPECT_TRUE(ConexionesUsables());
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("-journal")));
    EXPECT_EQ(Bytes(base), Bytes(Fuente(empresa)));
    auto cn = prueba::AbrirBase(base);
    EXPECT_NO_THROW(ado::CheckIntegrity(*cn));
    EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT nombre FROM marca")), empresa);
    // Nothing of the replacement stays beside the database: only the lock
    // file of the company the program has open.
    EXPECT_EQ(QDir(carpeta.Ruta(QStringLiteral("prog/bases"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({otroCuit + QStringLiteral(".mdb"), cuit + QStringLiteral(".mdb"), cuit + QStringLiteral(".mdb.lock")}));
}

// A new location: a fresh folder holding only an empty master database is
// chosen, and a whole-system backup restored into it. The restore makes the
// company folder it needs, and the program started again lists the restored
// companies.
TEST_F(FrmConfig, AFullRestoreIntoANewLocationBringsTheCompaniesThere) {
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    const QString origen = RespaldarTodo();
    ASSERT_FALSE(HasFailure());
    const QString nueva = carpeta.Ruta(QStringLiteral("nueva"));
    QDir().mkpath(nueva);
    qolta::esquema::CrearMaestra(nueva + QStringLiteral("/empresas.mdb"), QString());
    {
        ui::Guion guion;
        guion.ElegirArchivo(nueva + QStringLiteral("/empresas.mdb")).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kUbicacion]->click();
    }
    RestaurarTodo(origen);
    for (const QString& b : {QStringLiteral("empresas.mdb"), QStringLiteral("bases/") + cuit + QStringLiteral(".mdb"),
                             QStringLiteral("bases/") + otroCuit + QStringLiteral(".mdb")})
        EXPECT_EQ(Bytes(nueva + QStringLiteral("/") + b), Bytes(prog + QStringLiteral("/") + b)) << b.toStdString();
    EXPECT_EQ(prueba::PermisosDe(nueva + QStringLiteral("/bases")), 0700);

    ui::Ventana<qolta::frmConfig>::Descargar();
    {
        ui::Guion salir;
        salir.Responder(ui::vbYes);
        ui::Ventana<qolta::frmPrincipal>::Descargar();
    }
    qolta::frmPrincipal& principal = ui::Ventana<qolta::frmPrincipal>::Instancia();
    QStringList empresas;
    for (int fila = 1; fila <= principal.grdEmpresas().DataRowCount(); ++fila) empresas << principal.grdEmpresas().CellAt(fila, 2).Value().ToText();
    EXPECT_EQ(empresas, QStringList({QStringLiteral("Empresa de Prueba SA"), QStringLiteral("Otra SRL")}));
    EXPECT_TRUE(qolta::adocntEmpresas().ConnectionString().contains(nueva + QStringLiteral("/empresas.mdb")));
}

// A master database found damaged at start stays closed and the program
// goes on: a full restore from a backup brings it back and opens it.
TEST_F(Restauracion, AMasterFoundDamagedIsBroughtBackByAFullRestore) {
    const QString maestra = carpeta.Ruta(QStringLiteral("prog/empresas.mdb"));
    const QString origen = Respaldo({QStringLiteral("empresas.mdb.zip"), cuit + QStringLiteral(".mdb.zip")});
    qolta::adocntEmpresas().Close();
    ASSERT_TRUE(QFile::resize(maestra, QFileInfo(maestra).size() / 2));
    RestaurarTodo(origen);
    EXPECT_EQ(Bytes(maestra), Bytes(Fuente(QStringLiteral("empresas.mdb.zip"))));
    EXPECT_TRUE(ConexionesUsables());
}

TEST_F(Restauracion, AFullRestoreWithoutAGoodMasterBackupIsRefused) {
    const QString origen = Respaldo({cuit + QStringLiteral(".mdb.zip")});
    QFile danada(origen + QStringLiteral("/empresas.mdb.zip"));
    ASSERT_TRUE(danada.open(QIODevice::WriteOnly));
    danada.write("no es un respaldo");
    danada.close();
    const QByteArray antes = Bytes(carpeta.Ruta(QStringLiteral("prog/bases/")) + cuit + QStringLiteral(".mdb"));
    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, origen);
    ui::Guion guion;
    guion.Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo incorrecto"));
    EXPECT_EQ(Bytes(carpeta.Ruta(QStringLiteral("prog/bases/")) + cuit + QStringLiteral(".mdb")), antes);
    EXPECT_EQ(QDir(carpeta.Ruta(QStringLiteral("prog/bases"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Restauracion, ABadNameIsRefusedAndNamedInTheFinalMessage) {
    const QString origen = Respaldo({QStringLiteral("empresas.mdb.zip"), cuit + QStringLiteral(".mdb.zip")});
    QFile::copy(origen + QStringLiteral("/") + cuit + QStringLiteral(".mdb.zip"), origen + QStringLiteral("/notas.zip"));
    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, origen);
    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar().Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
    const auto mensajes = guion.De(ui::Clase::Mensaje);
    ASSERT_EQ(mensajes.size(), 3u);
    EXPECT_EQ(mensajes[1].titulo, QStringLiteral("Error al restaurar"));
    EXPECT_TRUE(mensajes[1].texto.contains(QStringLiteral("notas.zip")));
    EXPECT_EQ(mensajes[2].titulo, QStringLiteral("Restauración incompleta"));
    EXPECT_TRUE(mensajes[2].texto.endsWith(ui::vbCrLf + QStringLiteral("notas.zip")));
    EXPECT_FALSE(QFile::exists(carpeta.Ruta(QStringLiteral("prog/bases/notas"))));
    EXPECT_EQ(Bytes(carpeta.Ruta(QStringLiteral("prog/bases/")) + cuit + QStringLiteral(".mdb")), Bytes(Fuente(cuit + QStringLiteral(".mdb.zip"))));
    EXPECT_TRUE(ConexionesUsables());
}

TEST(DestinoDeRestauracion, OnlyPlainDatabaseBackupNamesHaveADestination) {
    const struct {
        QString nombre, destino;
    } casos[] = {
        {QStringLiteral("empresas.mdb.zip"), QStringLiteral("/d/empresas.mdb")},
        {QStringLiteral("EMPRESAS.MDB.ZIP"), QStringLiteral("/d/bases/EMPRESAS.mdb")},
        {QStringLiteral("30712345671.Mdb.Zip"), QStringLiteral("/d/bases/30712345671.mdb")},
        {QStringLiteral("notas.zip"), QString()},
        {QStringLiteral(".mdb.zip"), QString()},
        {QStringLiteral("../x.mdb.zip"), QString()},
        {QStringLiteral("a\\x.mdb.zip"), QString()},
        {QStringLiteral("a..mdb.zip"), QString()},
        {QStringLiteral("a") + QChar(0) + QStringLiteral(".mdb.zip"), QString()},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(qolta::DestinoDeRestauracion(QStringLiteral("/d"), c.nombre), c.destino) << c.nombre.toStdString();
        EXPECT_EQ(qolta::DestinoDeRestauracion(QStringLiteral("/d/"), c.nombre), c.destino) << c.nombre.toStdString();
    }
}

// Records, at each box a run shows, whether the panel could be used.
class Observador : public ui::Guion {
public:
    explicit Observador(PanelConfiguracion& p) : panel_(p) {}
    int Mensaje(const ui::PedidoMensaje& pedido) override {
        if (pedido.titulo == QStringLiteral("Error durante el respaldo")) {
            bloqueado = !panel_.btnConfiguracion[PanelConfiguracion::kRespaldar]->isEnabled() &&
                        !panel_.grdConfiguracion->isEnabled() && !panel_.dirConfiguracion->isEnabled() &&
                        !panel_.tlbConfiguracion->isEnabled() && !panel_.cboConfiguracion[0]->isEnabled();
            seCerro = ui::Ventana<qolta::frmConfig>::Descargar();
        }
        return Guion::Mensaje(pedido);
    }
    bool bloqueado = false;
    bool seCerro = true;

private:
    PanelConfiguracion& panel_;
};

TEST_F(FrmConfig, AFailingFileIsNamedAndThePanelIsLockedWhileTheRunGoesOn) {
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
    ASSERT_TRUE(QFile::remove(Base(otroCuit + QStringLiteral(".mdb"))));
    Observador guion(*panel);
    guion.Aceptar().Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
    EXPECT_TRUE(guion.bloqueado);
    EXPECT_FALSE(guion.seCerro);
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Se produjo un error al realizar copia de la base de datos ") + otroCuit + QStringLiteral(".mdb"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo incompleto"));
    EXPECT_TRUE(guion.Ultimo().texto.endsWith(ui::vbCrLf + otroCuit + QStringLiteral(".mdb")));
    EXPECT_TRUE(panel->grdConfiguracion->isEnabled());
    EXPECT_TRUE(panel->tlbConfiguracion->isEnabled());
    EXPECT_TRUE(ConexionesUsables());
}

// A company damaged deep inside, where opening it does not look: the backup
// finds it in its copy, says so and names the file, and saves no copy of it
// as good. The other databases are backed up.
TEST_F(FrmConfig, ADatabaseDamagedDeepInsideIsNamedAndNoCopyOfItIsSaved) {
    const QString danada = Base(otroCuit + QStringLiteral(".mdb"));
    prueba::LlenarCompras(*prueba::AbrirBase(danada), 300);
    prueba::DanarUltimaPagina(danada);
    const QByteArray antes = prueba::SumaDeArchivo(danada);
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
    ui::Guion guion;
    guion.Aceptar().Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Error durante el respaldo"));
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Se produjo un error al realizar copia de la base de datos ") + otroCuit +
                                              QStringLiteral(".mdb\r\nBase de datos dañada"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo incompleto"));
    EXPECT_TRUE(guion.Ultimo().texto.endsWith(QStringLiteral("\r\nBase de datos dañada: ") + danada)) << guion.Ultimo().texto.toStdString();
    ASSERT_EQ(CarpetasDeRespaldo().size(), 1);
    const QDir hecha(carpeta.Ruta(QStringLiteral("respaldos/") + CarpetasDeRespaldo().value(0)));
    EXPECT_EQ(hecha.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({cuit + QStringLiteral(".mdb.zip"), QStringLiteral("QOLTA.mdb.zip"), QStringLiteral("empresas.mdb.zip")}));
    EXPECT_EQ(prueba::SumaDeArchivo(danada), antes);
    EXPECT_TRUE(ConexionesUsables());
}

// A run that copies nothing (the one company it backs up is damaged) leaves
// no folder behind that looks like a backup, and says that nothing was copied.
TEST_F(FrmConfig, ARunThatCopiesNothingLeavesNoBackupFolder) {
    const QString actual = Base(cuit + QStringLiteral(".mdb"));
    prueba::LlenarCompras(qolta::adocntEmpresaActual(), 300);
    prueba::DanarUltimaPagina(actual);
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kUnaEmpresa, carpeta.Ruta(QStringLiteral("respaldos")));
    ui::Guion guion;
    guion.Aceptar().Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo incompleto"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El respaldo no se completó: no se ha copiado ninguna base de datos:\r\n"
                                                   "Base de datos dañada: ") + actual);
    EXPECT_EQ(QDir(carpeta.Ruta(QStringLiteral("respaldos"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// A company whose database file is missing lists nothing to back up: the
// run says so and makes no folder.
TEST_F(FrmConfig, ARunWithNothingListedSaysSoAndMakesNoFolder) {
    ASSERT_TRUE(QFile::remove(Base(otroCuit + QStringLiteral(".mdb"))));
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kUnaEmpresa, carpeta.Ruta(QStringLiteral("respaldos")));
    qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[1], panel->cboConfiguracion[1]->findText(otroCuit));
    ASSERT_EQ(panel->grdConfiguracion->DataRowCount(), 0);
    ui::Guion guion;
    guion.Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo incompleto"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El respaldo no se realizó: no hay ninguna base de datos en la lista para respaldar."));
    EXPECT_TRUE(CarpetasDeRespaldo().isEmpty());
}

// A backup run writes into a folder whose name says it is unfinished; the
// folder takes its own name only after the last file.
TEST_F(FrmConfig, ABackupTakesItsNameOnlyWhenItsLastFileIsWritten) {
    class Testigo : public ui::Guion {
    public:
        std::function<void()> alError;
        int Mensaje(const ui::PedidoMensaje& pedido) override {
            if (pedido.titulo == QStringLiteral("Error durante el respaldo")) alError();
            return Guion::Mensaje(pedido);
        }
    } guion;
    QStringList durante, escritos;
    guion.alError = [&] {
        durante = CarpetasDeRespaldo();
        if (durante.size() == 1) escritos = QDir(carpeta.Ruta(QStringLiteral("respaldos/") + durante[0])).entryList(QDir::Files, QDir::Name);
    };
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
    // A file that fails half way lets the run be seen while it writes.
    ASSERT_TRUE(QFile::remove(Base(otroCuit + QStringLiteral(".mdb"))));
    guion.Aceptar().Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
    ASSERT_EQ(durante.size(), 1);
    EXPECT_TRUE(durante[0].endsWith(QStringLiteral(".incompleto"))) << durante[0].toStdString();
    EXPECT_EQ(escritos, QStringList({QStringLiteral("QOLTA.mdb.zip"), QStringLiteral("empresas.mdb.zip")}));
    const QString final = durante[0].chopped(QStringLiteral(".incompleto").size());
    EXPECT_EQ(CarpetasDeRespaldo(), QStringList{final});
    EXPECT_TRUE(guion.Ultimo().texto.contains(carpeta.Ruta(QStringLiteral("respaldos/") + final + QStringLiteral("/'")))) << guion.Ultimo().texto.toStdString();
}

// What a killed backup run leaves is refused by both kinds of restore, and
// nothing is written.
TEST_F(Restauracion, ABackupCutShortIsNotRestored) {
    const QString origen = Respaldo({QStringLiteral("empresas.mdb.zip"), cuit + QStringLiteral(".mdb.zip")});
    const QString cortado = origen + QStringLiteral(".incompleto");
    ASSERT_TRUE(QDir().rename(origen, cortado));
    const QStringList archivosAntes = Archivos();
    QMap<QString, QByteArray> antes;
    for (const QString& a : archivosAntes) antes[a] = Bytes(carpeta.Ruta(a));
    for (int tipo : {PanelConfiguracion::kTodoElSistema, PanelConfiguracion::kUnaEmpresa}) {
        SCOPED_TRACE(tipo);
        Preparar(PanelConfiguracion::kModoRestaurar, tipo, cortado);
        ASSERT_EQ(panel->grdConfiguracion->DataRowCount(), tipo == PanelConfiguracion::kTodoElSistema ? 2 : 1);
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        prueba::UnAviso(guion,
                        QStringLiteral("El respaldo de la carpeta '") + cortado +
                            QStringLiteral("' no se terminó de realizar y no puede restaurarse. Elija otro respaldo."),
                        QStringLiteral("Respaldo incompleto"));
    }
    EXPECT_EQ(Archivos(), archivosAntes);
    for (const QString& a : archivosAntes) EXPECT_EQ(Bytes(carpeta.Ruta(a)), antes[a]) << a.toStdString();
    EXPECT_TRUE(ConexionesUsables());
}

// The folder list's keys choose a folder as a click does: a backup goes into
// the folder moved to with the arrow keys, and the folder it made is in view
// in the list afterwards, behind however many older backups.
TEST_F(FrmConfig, ABackupGoesIntoTheFolderChosenWithTheArrowKeysAndShowsThere) {
    const QString respaldos = carpeta.Ruta(QStringLiteral("respaldos"));
    for (int i = 1; i <= 30; ++i) QDir(respaldos).mkpath(QStringLiteral("QOLTA-2023%1-1010").arg(i, 4, 10, QLatin1Char('0')));
    Ventana().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Ventana()));
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, QFileInfo(respaldos).absolutePath());
    ui::DirListBox* lista = panel->dirConfiguracion;
    lista->setFocus();
    for (int i = 0; i < 10 && lista->Path() != respaldos; ++i) prueba::Tecla(Qt::Key_Down);
    ASSERT_EQ(lista->Path(), respaldos);

    ui::Guion guion;
    guion.Aceptar();
    QTest::mouseClick(panel->btnConfiguracion[PanelConfiguracion::kRespaldar], Qt::LeftButton);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
    const QStringList carpetas = CarpetasDeRespaldo();
    ASSERT_EQ(carpetas.size(), 31);
    const QString nueva = carpetas.last();
    EXPECT_TRUE(nueva.startsWith(QStringLiteral("QOLTA-20")) && !nueva.startsWith(QStringLiteral("QOLTA-2023"))) << nueva.toStdString();
    EXPECT_EQ(lista->Path(), respaldos);
    const QList<QTreeWidgetItem*> items = lista->findItems(nueva, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->parent(), lista->currentItem());
    EXPECT_TRUE(lista->viewport()->rect().contains(lista->visualItemRect(items[0])));
}

// A restore takes the backup folder moved to with the arrow keys; a folder
// passed on the way, without the company's backup, says so.
TEST_F(Restauracion, ARestoreTakesTheBackupFolderChosenWithTheArrowKeys) {
    const QString empresa = cuit + QStringLiteral(".mdb.zip");
    const QString origen = Respaldo({empresa});
    const QString respaldos = QFileInfo(origen).absolutePath();
    ASSERT_TRUE(QDir(respaldos).mkdir(QStringLiteral("antiguos")));
    Ventana().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Ventana()));
    ui::Guion guion;
    guion.Aceptar().Aceptar().Responder(ui::vbYes).Aceptar();
    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, respaldos);
    panel->dirConfiguracion->setFocus();
    prueba::Tecla(Qt::Key_Down);  // "antiguos"
    prueba::Tecla(Qt::Key_Down);  // the backup
    EXPECT_EQ(panel->dirConfiguracion->Path(), origen);
    EXPECT_EQ(Nombres(), QStringList{empresa});
    ASSERT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
    QTest::mouseClick(panel->btnConfiguracion[PanelConfiguracion::kRestaurar], Qt::LeftButton);

    QStringList titulos;
    for (const auto& m : guion.Mostrados()) titulos << m.titulo;
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Respaldo inexistente"), QStringLiteral("Respaldo inexistente"),
                                    QStringLiteral("Importante"), QStringLiteral("Restauración exitosa")}));
    EXPECT_EQ(Bytes(carpeta.Ruta(QStringLiteral("prog/bases/")) + cuit + QStringLiteral(".mdb")), Bytes(Fuente(empresa)));
    EXPECT_TRUE(ConexionesUsables());
}

// With no backup file listed (the chosen folder went away, its listing
// failed and left the button as it was), a restore says that no backup
// folder is chosen, asks nothing and writes nothing.
TEST_F(Restauracion, ARestoreWithNoBackupListedSaysNoneIsChosen) {
    const QStringList bases = {carpeta.Ruta(QStringLiteral("prog/empresas.mdb")),
                               carpeta.Ruta(QStringLiteral("prog/bases/")) + cuit + QStringLiteral(".mdb")};
    QMap<QString, QByteArray> antes;
    for (const QString& b : bases) antes[b] = Bytes(b);
    const QString guardado = Respaldo({QStringLiteral("empresas.mdb.zip"), cuit + QStringLiteral(".mdb.zip")});
    for (int tipo : {PanelConfiguracion::kTodoElSistema, PanelConfiguracion::kUnaEmpresa}) {
        SCOPED_TRACE(tipo);
        const QString origen = guardado + QStringLiteral("-%1").arg(tipo);
        QDir().mkpath(origen);
        for (const QString& z : QDir(guardado).entryList(QDir::Files)) QFile::copy(guardado + QLatin1Char('/') + z, origen + QLatin1Char('/') + z);
        Preparar(PanelConfiguracion::kModoRestaurar, tipo, origen);
        ASSERT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
        ASSERT_TRUE(QDir(origen).removeRecursively());
        ui::Guion guion;
        guion.Aceptar().Aceptar();
        qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], tipo);  // the listing fails
        ASSERT_EQ(panel->grdConfiguracion->DataRowCount(), 0);
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        ASSERT_EQ(guion.Mostrados().size(), 2u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo no elegido"));
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No hay ninguna carpeta de respaldo elegida para restaurar.\r\nElija en la lista de "
                                                       "carpetas la carpeta del respaldo que desea restaurar."));
    }
    for (const QString& b : bases) EXPECT_EQ(Bytes(b), antes[b]) << b.toStdString();
    EXPECT_TRUE(ConexionesUsables());
}

TEST_F(FrmConfig, AFailedRunLeavesTheConnectionsOpen) {
    const QString idos = carpeta.Ruta(QStringLiteral("respaldos/ida"));
    QDir().mkpath(idos);
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, idos);
    ASSERT_TRUE(QDir(idos).removeRecursively());
    ui::Guion guion;
    guion.Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
    EXPECT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
    EXPECT_NE(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
    EXPECT_TRUE(ConexionesUsables());
    EXPECT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->isEnabled());
}


// Writes the bytes over a file.
void Sobrescribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// The master database and three companies backed up, changed, then restored
// from that backup: every file comes back byte for byte. A "bases/temp" folder
// of the user's is left as it was, and the restore leaves no folder behind.
TEST_F(FrmConfig, AFullBackupAndRestoreGiveEveryDatabaseBackByteForByte) {
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    const QString tercerCuit = prueba::CuitValido(QStringLiteral("2798765432"));
    Empresa(3, QStringLiteral("Tercera SA"), tercerCuit, tercerCuit + QStringLiteral(".mdb"));
    QDir().mkpath(prog + QStringLiteral("/bases/temp"));
    Sobrescribir(prog + QStringLiteral("/bases/temp/propio.txt"), "del usuario");
    const QStringList bases{QStringLiteral("empresas.mdb"), QStringLiteral("bases/") + cuit + QStringLiteral(".mdb"),
                            QStringLiteral("bases/") + otroCuit + QStringLiteral(".mdb"), QStringLiteral("bases/") + tercerCuit + QStringLiteral(".mdb")};
    QList<QByteArray> antes;
    for (const QString& b : bases) antes << Bytes(prog + QStringLiteral("/") + b);

    const QString origen = RespaldarTodo();
    ASSERT_FALSE(HasFailure());

    // Every database changes after the backup: the open ones through their
    // connections, the others opened for it.
    qolta::adocntEmpresas().Execute(QStringLiteral("UPDATE Empresas SET RazonSocial = 'Cambiada' WHERE IdEmpresa = 1"));
    qolta::adocntEmpresaActual().Execute(QStringLiteral("CREATE TABLE cambio (n INTEGER)"));
    for (const QString& c : {otroCuit, tercerCuit}) prueba::AbrirBase(Base(c + QStringLiteral(".mdb")))->Execute(QStringLiteral("CREATE TABLE cambio (n INTEGER)"));
    for (int i = 0; i < bases.size(); ++i) ASSERT_NE(Bytes(prog + QStringLiteral("/") + bases[i]), antes[i]) << bases[i].toStdString();

    RestaurarTodo(origen);
    for (int i = 0; i < bases.size(); ++i) EXPECT_EQ(Bytes(prog + QStringLiteral("/") + bases[i]), antes[i]) << bases[i].toStdString();
    EXPECT_TRUE(ConexionesUsables());
    EXPECT_EQ(QDir(prog + QStringLiteral("/bases")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("temp")});
    EXPECT_EQ(QDir(prog + QStringLiteral("/bases/temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("propio.txt")});
    EXPECT_EQ(Bytes(prog + QStringLiteral("/bases/temp/propio.txt")), QByteArray("del usuario"));
}

// A damaged backup (a cut stream, a size no stream of that length can have)
// and names that would climb out of the database folder are each refused and
// named; no file is written but the good master database.
TEST_F(Restauracion, DamagedOrClimbingBackupsAreRefusedAndOverwriteNothing) {
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    const QString empresa = cuit + QStringLiteral(".mdb.zip"), otra = otroCuit + QStringLiteral(".mdb.zip");
    const QString origen = Respaldo({QStringLiteral("empresas.mdb.zip"), empresa, otra});
    const QByteArray bueno = Bytes(origen + QStringLiteral("/") + empresa);
    Sobrescribir(origen + QStringLiteral("/") + empresa, bueno.left(bueno.size() - 56) + bueno.right(16));
    const QByteArray otroBueno = Bytes(origen + QStringLiteral("/") + otra);
    Sobrescribir(origen + QStringLiteral("/") + otra,
                 otroBueno.left(otroBueno.size() - 16) + QByteArray(5, '\0') + QByteArray("2000000000") + QByteArray(1, '\0'));
    // A backslash is a plain character in a name here, a separator elsewhere.
    const QStringList trepadores{QStringLiteral("..\\QOLTA.mdb.zip"), QStringLiteral("..\\..\\fuera.mdb.zip")};
    for (const QString& n : trepadores) Sobrescribir(origen + QStringLiteral("/") + n, bueno);

    const QStringList archivosAntes = Archivos();
    QMap<QString, QByteArray> antes;
    for (const QString& a : archivosAntes) antes[a] = Bytes(carpeta.Ruta(a));

    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, origen);
    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar().Aceptar().Aceptar().Aceptar().Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();

    const auto mensajes = guion.De(ui::Clase::Mensaje);
    ASSERT_EQ(mensajes.size(), 6u);
    QStringList errores;
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(mensajes[i].titulo, QStringLiteral("Error al restaurar"));
        errores << mensajes[i].texto;
    }
    // Both damaged backups are named, in Spanish, with the database they left as it was.
    for (const QString& danado : {empresa, otra}) {
        const QString texto = QStringLiteral("El archivo de respaldo '") + origen + QStringLiteral("/") + danado +
                              QStringLiteral("' está dañado o incompleto y no puede restaurarse. La base de datos '") + prog +
                              QStringLiteral("/bases/") + danado.chopped(4) + QStringLiteral("' no se ha modificado.");
        EXPECT_TRUE(errores.contains(texto)) << texto.toStdString() << "\n" << errores.join('|').toStdString();
    }
    EXPECT_EQ(mensajes[5].titulo, QStringLiteral("Restauración incompleta"));
    for (const QString& n : trepadores + QStringList{empresa, otra})
        EXPECT_TRUE(mensajes[5].texto.contains(ui::vbCrLf + n)) << n.toStdString();

    EXPECT_EQ(Archivos(), archivosAntes);
    for (const QString& a : archivosAntes) {
        if (a.endsWith(QStringLiteral("prog/empresas.mdb")))
            EXPECT_EQ(Bytes(carpeta.Ruta(a)), Bytes(Fuente(QStringLiteral("empresas.mdb.zip"))));
        else
            EXPECT_EQ(Bytes(carpeta.Ruta(a)), antes[a]) << a.toStdString();
    }
    EXPECT_TRUE(ConexionesUsables());
}

// A backup folder of this minute's name (or the next's) made earlier is
// never written into: the run takes a name of its own beside it.
TEST_F(FrmConfig, ABackupFolderThatExistsAlreadyIsLeftAsItWas) {
    const QString respaldos = carpeta.Ruta(QStringLiteral("respaldos"));
    const QDateTime ahora = QDateTime::currentDateTime();
    for (const QDateTime& momento : {ahora, ahora.addSecs(60)}) {
        const QString previa = respaldos + QStringLiteral("/") + qolta::NombreCarpetaRespaldo(momento);
        QDir().mkpath(previa);
        Sobrescribir(previa + QStringLiteral("/empresas.mdb.zip"), "respaldo anterior");
    }
    const QStringList antes = CarpetasDeRespaldo();
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, respaldos);
    ui::Guion guion;
    guion.Aceptar();
    panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();

    ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
    QStringList nuevas = CarpetasDeRespaldo();
    for (const QString& previa : antes) nuevas.removeAll(previa);
    ASSERT_EQ(nuevas.size(), 1) << CarpetasDeRespaldo().join(' ').toStdString();
    EXPECT_TRUE(guion.Ultimo().texto.contains(nuevas.front())) << guion.Ultimo().texto.toStdString();
    EXPECT_TRUE(nuevas.front().endsWith(QStringLiteral("-2"))) << nuevas.front().toStdString();
    for (const QString& previa : antes) {
        EXPECT_EQ(QDir(respaldos + QStringLiteral("/") + previa).entryList(QDir::Files), QStringList{QStringLiteral("empresas.mdb.zip")});
        EXPECT_EQ(Bytes(respaldos + QStringLiteral("/") + previa + QStringLiteral("/empresas.mdb.zip")), QByteArray("respaldo anterior"));
    }
    EXPECT_TRUE(ConexionesUsables());
    EXPECT_FALSE(panel->pgbConfiguracion->isVisible());
}

// After a location change the box shows the chosen file; backup and restore
// work on its folder, and the program's own folder is not touched.
TEST_F(FrmConfig, AfterALocationChangeTheRunsWorkOnTheChosenFolder) {
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    QString otra;
    {
        ui::Guion guion;
        otra = OtraUbicacion(guion);
    }
    ASSERT_EQ(panel->txtConfiguracion->text(), otra + QStringLiteral("/empresas.mdb"));
    const QStringList enOtra{QStringLiteral("empresas.mdb"), QStringLiteral("bases/") + cuit + QStringLiteral(".mdb")};
    const QStringList enProg = enOtra + QStringList{QStringLiteral("QOLTA.mdb"), QStringLiteral("bases/") + otroCuit + QStringLiteral(".mdb")};
    QList<QByteArray> otraAntes, progAntes;
    for (const QString& b : enOtra) otraAntes << Bytes(otra + QStringLiteral("/") + b);
    for (const QString& b : enProg) progAntes << Bytes(prog + QStringLiteral("/") + b);

    const QString origen = RespaldarTodo();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(QDir(origen).entryList(QDir::Files, QDir::Name),
              QStringList({cuit + QStringLiteral(".mdb.zip"), QStringLiteral("empresas.mdb.zip")}));

    for (const QString& b : enOtra) Sobrescribir(otra + QStringLiteral("/") + b, "cambiada");
    RestaurarTodo(origen);
    for (int i = 0; i < enOtra.size(); ++i) EXPECT_EQ(Bytes(otra + QStringLiteral("/") + enOtra[i]), otraAntes[i]) << enOtra[i].toStdString();
    for (int i = 0; i < enProg.size(); ++i) EXPECT_EQ(Bytes(prog + QStringLiteral("/") + enProg[i]), progAntes[i]) << enProg[i].toStdString();
    EXPECT_EQ(QDir(otra + QStringLiteral("/bases")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{cuit + QStringLiteral(".mdb")});
    EXPECT_TRUE(ConexionesUsables());
}

// The main window with a company but none selected, and the maintenance
// window opened from it.
class SinEmpresa : public prueba::VentanaEmpresas {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        Empresa(1, QStringLiteral("Empresa de Prueba SA"), prueba::CuitValido(QStringLiteral("3071234567")), QStringLiteral("una.mdb"));
        ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(6);
        panel = ui::Ventana<qolta::frmConfig>::Instancia().pnlConfig;
    }
    void TearDown() override {
        ui::Ventana<qolta::frmConfig>::Descargar();
        VentanaEmpresas::TearDown();
    }
    PanelConfiguracion* panel = nullptr;
};

TEST_F(SinEmpresa, CompactionAndVoucherDeletionAreRefused) {
    ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().RazonSocialEmpresa(), QString());
    const QByteArray antes = Bytes(Base(QStringLiteral("una.mdb")));
    for (int boton : {PanelConfiguracion::kCompactar, PanelConfiguracion::kEliminar}) {
        SCOPED_TRACE(boton);
        ui::Guion guion;
        guion.Aceptar();
        panel->tlbConfiguracion_ButtonClick(boton);
        prueba::UnAviso(guion,
                        QStringLiteral("Para realizar este proceso debe seleccionar previamente una empresa del listado de empresas de "
                                       "la pantalla principal."),
                        QStringLiteral("Proceso deshabilitado"));
        EXPECT_FALSE(ui::Ventana<qolta::frmEliminarComprobantes>::Cargada());
        EXPECT_EQ(Bytes(Base(QStringLiteral("una.mdb"))), antes);
        EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateOpen);
    }
}

// The window left open while a company is created and chosen: "Una única
// empresa" names the new company, lists its file and backs it up; a restore
// from a full backup made before the company existed finds no backup of it
// and leaves the first company's newer data as it is, and a restore from its
// own backup replaces exactly its file and says so.
TEST_F(FrmConfig, AWindowLeftOpenActsOnTheCompanyCreatedAndChosenMeanwhile) {
    const QString completo = RespaldarTodo();
    ASSERT_FALSE(HasFailure());
    // The first company goes on working after that backup.
    qolta::adocntEmpresaActual().Execute(QStringLiteral("CREATE TABLE posterior (n INTEGER)"));
    const QString primera = Base(cuit + QStringLiteral(".mdb"));
    const QByteArray primeraAntes = Bytes(primera);

    const QString nuevoCuit = prueba::CuitValido(QStringLiteral("2733344455"));
    Elegir(NuevaEmpresa(nuevoCuit));
    ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().CuitEmpresa(), nuevoCuit);
    const QString nueva = Base(nuevoCuit + QStringLiteral(".mdb"));

    const QString una = PrepararRespaldoDeUna();
    EXPECT_EQ(panel->cboConfiguracion[1]->currentText(), nuevoCuit);
    EXPECT_EQ(panel->lblConfiguracion[3]->text(), QStringLiteral("D'Amico Hnos. SA"));
    EXPECT_EQ(Nombres(), QStringList{nuevoCuit + QStringLiteral(".mdb")});
    const QString propio = RespaldarListado(una);
    ASSERT_EQ(QDir(propio).entryList(QDir::Files | QDir::Hidden), QStringList{nuevoCuit + QStringLiteral(".mdb.zip")});
    qolta::ErrorCompresion error;
    const QString copia = carpeta.Ruta(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(qolta::ZDecompressFile(propio + QLatin1Char('/') + nuevoCuit + QStringLiteral(".mdb.zip"), copia, true, error));
    EXPECT_EQ(Bytes(copia), Bytes(nueva));

    {
        ui::Guion guion;
        guion.Aceptar();
        PrepararDeCero(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, completo);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo inexistente"));
        EXPECT_FALSE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
    }
    EXPECT_EQ(Bytes(primera), primeraAntes);

    qolta::adocntEmpresaActual().Execute(QStringLiteral("CREATE TABLE cambio (n INTEGER)"));
    PrepararDeCero(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, propio);
    ASSERT_EQ(Nombres(), QStringList{nuevoCuit + QStringLiteral(".mdb.zip")});
    EXPECT_EQ(RestaurarListado().texto, Restaurada(QStringLiteral("D'Amico Hnos. SA"), nuevoCuit, nueva));
    EXPECT_EQ(Bytes(nueva), Bytes(copia));
    EXPECT_EQ(Bytes(primera), primeraAntes);
    EXPECT_TRUE(ConexionesUsables());
}

// The first company's CUIT is corrected (its file keeps its name until the
// next start) and a new company takes the freed CUIT ("<CUIT>1.mdb"). A
// restore of either replaces exactly the file its record names, from the
// backups of that file: the new company finds none in a backup of the first
// company's file, whose data stays.
TEST_F(FrmConfig, ARestoreAfterACuitCorrectionReplacesExactlyThatCompanysFile) {
    const QString completo = RespaldarTodo();
    ASSERT_FALSE(HasFailure());
    const QString corregido = prueba::CuitValido(QStringLiteral("2055566677"));
    {
        qolta::frmABMEmpresa& f = Abrir();
        f.tlb_ButtonClick(4);
        f.txtEmpresa[13]->setText(corregido);
        ui::Guion guion;
        f.tlb_ButtonClick(3);
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        ui::Ventana<qolta::frmABMEmpresa>::Descargar();
    }
    NuevaEmpresa(cuit);
    const QString primera = Base(cuit + QStringLiteral(".mdb")), nueva = Base(cuit + QStringLiteral("1.mdb"));
    ASSERT_TRUE(QFile::exists(nueva));
    qolta::adocntEmpresaActual().Execute(QStringLiteral("CREATE TABLE posterior (n INTEGER)"));

    // The new company backed up, then changed.
    const QString una = PrepararRespaldoDeUna();
    EXPECT_EQ(panel->cboConfiguracion[1]->currentText(), corregido);  // the current company, by its record
    ElegirCuit(cuit);
    EXPECT_EQ(panel->lblConfiguracion[3]->text(), QStringLiteral("D'Amico Hnos. SA"));
    EXPECT_EQ(Nombres(), QStringList{cuit + QStringLiteral("1.mdb")});
    const QString propio = RespaldarListado(una);
    const QByteArray nuevaRespaldada = Bytes(nueva);
    prueba::AbrirBase(nueva)->Execute(QStringLiteral("CREATE TABLE cambio (n INTEGER)"));
    const QByteArray primeraAntes = Bytes(primera), nuevaCambiada = Bytes(nueva);

    // From the full backup: only the first company's file is there.
    {
        ui::Guion guion;
        guion.Aceptar();
        panel->dirConfiguracion->SetPath(completo);
        panel->optConfiguracion[PanelConfiguracion::kModoRestaurar]->click();
        prueba::UnAviso(guion,
                        QStringLiteral("No existe ningún archivo de respaldo que coincida con el CUIT de la empresa seleccionada, por favor "
                                       "verifique el origen del respaldo."),
                        QStringLiteral("Respaldo inexistente"));
    }
    EXPECT_EQ(Bytes(primera), primeraAntes);
    EXPECT_EQ(Bytes(nueva), nuevaCambiada);

    // From its own backup: its file, and only its file.
    {
        panel->dirConfiguracion->SetPath(propio);
        ASSERT_EQ(Nombres(), QStringList{cuit + QStringLiteral("1.mdb.zip")});
        EXPECT_EQ(RestaurarListado().texto, Restaurada(QStringLiteral("D'Amico Hnos. SA"), cuit, nueva));
        EXPECT_EQ(Bytes(nueva), nuevaRespaldada);
        EXPECT_EQ(Bytes(primera), primeraAntes);
    }

    // The first company, under its corrected CUIT, finds the backup of its
    // file (none in its new company's folder).
    {
        {
            ui::Guion guion;
            guion.Aceptar();
            ElegirCuit(corregido);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo inexistente"));
        }
        panel->dirConfiguracion->SetPath(completo);
        ASSERT_EQ(Nombres(), QStringList{cuit + QStringLiteral(".mdb.zip")});
        EXPECT_EQ(RestaurarListado().texto, Restaurada(QStringLiteral("Empresa de Prueba SA"), corregido, primera));
        EXPECT_EQ(Bytes(nueva), nuevaRespaldada);
        EXPECT_NE(prueba::NumeroDeError([] { qolta::adocntEmpresaActual().Execute(QStringLiteral("SELECT * FROM posterior")); }), 0);
    }
    EXPECT_TRUE(ConexionesUsables());
}

// Another desk changes the company the window lists, before the restore
// starts: the restore reads the company's record as it acts. A corrected CUIT
// is named and the company's file replaced; a company deleted is refused and
// nothing is written.
TEST_F(Restauracion, ARestoreReadsTheCompanysRecordAsItActs) {
    const QString empresa = otroCuit + QStringLiteral(".mdb.zip");
    const QString origen = Respaldo({empresa});
    const QString base = Base(otroCuit + QStringLiteral(".mdb"));
    auto otraMesa = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
    {
        ui::Guion guion;
        guion.Aceptar();  // the current company has no backup there
        PrepararDeCero(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, origen);
        ElegirCuit(otroCuit);
    }
    ASSERT_EQ(Nombres(), QStringList{empresa});

    const QString corregido = prueba::CuitValido(QStringLiteral("2055566677"));
    otraMesa->Execute(QStringLiteral("UPDATE Empresas SET CUIT = '%1' WHERE IdEmpresa = 2").arg(corregido));
    EXPECT_EQ(RestaurarListado().texto, Restaurada(QStringLiteral("Otra SRL"), corregido, base));
    EXPECT_EQ(Bytes(base), Bytes(Fuente(empresa)));
    EXPECT_EQ(panel->cboConfiguracion[1]->currentText(), corregido);

    prueba::AbrirBase(base)->Execute(QStringLiteral("CREATE TABLE cambio (n INTEGER)"));
    otraMesa->Execute(QStringLiteral("DELETE FROM Empresas WHERE IdEmpresa = 2"));
    const QMap<QString, QByteArray> antes = Contenidos();
    {
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        prueba::UnAviso(guion,
                        QStringLiteral("La empresa Otra SRL ya no está registrada en el sistema.\r\nElija la empresa en la lista y vuelva a "
                                       "intentarlo. No se ha modificado nada."),
                        QStringLiteral("Empresa inexistente"));
    }
    EXPECT_EQ(panel->grdConfiguracion->DataRowCount(), 0);
    EXPECT_FALSE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
    EXPECT_EQ(panel->cboConfiguracion[1]->findText(corregido), -1);
    SinCambios(antes);
    EXPECT_TRUE(ConexionesUsables());
}

// A backup whose name came back in capitals ("<CUIT>.MDB.ZIP", copied through
// a system that keeps no letter case) is the backup of the company's
// "<CUIT>.mdb": both kinds of restore replace that file and make no file of
// another name beside it. Two backups of one database in a folder are
// refused before anything is asked.
TEST_F(Restauracion, ACaseVariantBackupNameRestoresOverTheCompanysOwnFile) {
    const QString variante = cuit + QStringLiteral(".MDB.ZIP");
    const QString origen = Respaldo({QStringLiteral("empresas.mdb.zip"), variante});
    const QString base = Base(cuit + QStringLiteral(".mdb"));
    auto restaurar = [&](int tipo) {
        SCOPED_TRACE(tipo);
        qolta::adocntEmpresaActual().Execute(QStringLiteral("CREATE TABLE antes%1 (n INTEGER)").arg(tipo));
        ASSERT_NE(Bytes(base), Bytes(Fuente(variante)));
        PrepararDeCero(PanelConfiguracion::kModoRestaurar, tipo, origen);
        ASSERT_TRUE(Nombres().contains(variante));
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Restauración exitosa"));
        EXPECT_EQ(Bytes(base), Bytes(Fuente(variante)));
        EXPECT_EQ(QDir(carpeta.Ruta(QStringLiteral("prog/bases"))).entryList({cuit + QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({cuit + QStringLiteral(".mdb"), cuit + QStringLiteral(".mdb.lock")}));
        EXPECT_TRUE(ConexionesUsables());
    };
    restaurar(PanelConfiguracion::kUnaEmpresa);

    const QString dos = origen + QLatin1Char('/') + cuit + QStringLiteral(".mdb.zip");
    ASSERT_TRUE(QFile::copy(origen + QLatin1Char('/') + variante, dos));
    qolta::adocntEmpresaActual().Execute(QStringLiteral("CREATE TABLE despues (n INTEGER)"));
    const QMap<QString, QByteArray> antes = Contenidos();
    for (int tipo : {PanelConfiguracion::kUnaEmpresa, PanelConfiguracion::kTodoElSistema}) {
        SCOPED_TRACE(tipo);
        PrepararDeCero(PanelConfiguracion::kModoRestaurar, tipo, origen);
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        prueba::UnAviso(guion,
                        QStringLiteral("La carpeta de respaldo tiene más de un archivo para la misma base de datos:\r\n") + cuit +
                            QStringLiteral(".MDB.ZIP\r\n") + cuit +
                            QStringLiteral(".mdb.zip\r\nDeje uno solo y vuelva a intentarlo. No se ha modificado nada."),
                        QStringLiteral("Respaldo ambiguo"));
    }
    SinCambios(antes);

    ASSERT_TRUE(QFile::remove(dos));
    restaurar(PanelConfiguracion::kTodoElSistema);
}

// A location chosen in the window takes effect when the program starts
// again: until then the company chosen, the company created and the
// compaction work where the program's master database is, and after the
// start on the new location.
TEST_F(FrmConfig, ANewLocationTakesEffectOnlyAtTheNextStart) {
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    QString otra;
    {
        ui::Guion guion;
        otra = OtraUbicacion(guion);
    }
    // The new location holds the same companies, and a copy of the current
    // one with room to compact.
    ASSERT_TRUE(QFile::remove(otra + QStringLiteral("/empresas.mdb")));
    ASSERT_TRUE(QFile::copy(prog + QStringLiteral("/empresas.mdb"), otra + QStringLiteral("/empresas.mdb")));
    const QString otraBase = otra + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb");
    {
        auto cn = prueba::AbrirBase(otraBase);
        prueba::LlenarCompras(*cn, 100);
        cn->Execute(QStringLiteral("DELETE FROM FacturasCompras"));
    }
    const QByteArray otraAntes = Bytes(otraBase);

    Elegir(1);
    EXPECT_TRUE(qolta::adocntEmpresaActual().ConnectionString().contains(prog + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb")))
        << qolta::adocntEmpresaActual().ConnectionString().toStdString();
    const QString nuevoCuit = prueba::CuitValido(QStringLiteral("2733344455"));
    NuevaEmpresa(nuevoCuit);
    EXPECT_TRUE(QFile::exists(prog + QStringLiteral("/bases/") + nuevoCuit + QStringLiteral(".mdb")));
    EXPECT_FALSE(QFile::exists(otra + QStringLiteral("/bases/") + nuevoCuit + QStringLiteral(".mdb")));
    {
        ui::Guion guion;
        guion.Aceptar();
        panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Proceso finalizado"));
    }
    EXPECT_EQ(Bytes(otraBase), otraAntes);

    ui::Ventana<qolta::frmConfig>::Descargar();
    {
        ui::Guion salir;
        salir.Responder(ui::vbYes);
        ui::Ventana<qolta::frmPrincipal>::Descargar();
    }
    ui::Ventana<qolta::frmPrincipal>::Instancia();
    EXPECT_TRUE(qolta::adocntEmpresas().ConnectionString().contains(otra + QStringLiteral("/empresas.mdb")));
    Elegir(1);
    EXPECT_TRUE(qolta::adocntEmpresaActual().ConnectionString().contains(otraBase)) << qolta::adocntEmpresaActual().ConnectionString().toStdString();
}

}  // namespace

namespace {

// Another desk deletes the company the window lists (its record and file),
// and in some cases gives its code to a new company; then "Respal&dar" or
// "Restaurar" on what is listed. Each is refused naming the change, before
// or inside its step (another desk acting while the restore asks its
// question), writes nothing and reads the CUIT list again; the company
// chosen again in the list is backed up.
class OtroEscritorioEnLaPregunta : public ui::Guion {
public:
    std::function<void()> alPreguntar;
    int Mensaje(const ui::PedidoMensaje& pedido) override {
        if (pedido.titulo == QStringLiteral("Importante") && alPreguntar) std::exchange(alPreguntar, nullptr)();
        return Guion::Mensaje(pedido);
    }
};

}  // namespace

TEST_F(Restauracion, AListedCompanyChangedUnderTheWindowIsRefusedNamingTheChange) {
    const QString tercerCuit = prueba::CuitValido(QStringLiteral("3071122233"));
    const QString reutilizado = QStringLiteral("La empresa Otra SRL ya no está registrada en el sistema: su código 2 es ahora el de la empresa "
                                               "Tercera SRL (CUIT ") +
                                tercerCuit + QStringLiteral(").\r\nElija la empresa en la lista y vuelva a intentarlo. No se ha modificado nada.");
    const QString borrada = QStringLiteral("La empresa Otra SRL ya no está registrada en el sistema.\r\nElija la empresa en la lista y vuelva a "
                                           "intentarlo. No se ha modificado nada.");
    const struct {
        const char* nombre;
        int modo;
        bool codigoReutilizado;
        // The other desk acts while the restore asks its question.
        bool enLaPregunta;
        QString aviso;
    } casos[] = {
        {"respaldar, borrada", PanelConfiguracion::kModoRespaldar, false, false, borrada},
        {"respaldar, código dado a otra", PanelConfiguracion::kModoRespaldar, true, false, reutilizado},
        {"restaurar, código dado a otra", PanelConfiguracion::kModoRestaurar, true, false, reutilizado},
        {"restaurar, dado a otra durante la pregunta", PanelConfiguracion::kModoRestaurar, true, true, reutilizado},
    };
    const QString origen = Respaldo({otroCuit + QStringLiteral(".mdb.zip")});
    const QString una = carpeta.Ruta(QStringLiteral("una"));
    QDir().mkpath(una);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Otra SRL, listed as it is now.
        VentanaEmpresas::EnOtroEscritorio(QStringLiteral("DELETE FROM Empresas WHERE IdEmpresa = 2"));
        QFile::remove(Base(tercerCuit + QStringLiteral(".mdb")));
        Empresa(2, QStringLiteral("Otra SRL"), otroCuit, otroCuit + QStringLiteral(".mdb"));
        {
            ui::Guion guion;
            // In restore mode the current company has no backup there.
            if (caso.modo == PanelConfiguracion::kModoRestaurar) guion.Aceptar();
            PrepararDeCero(caso.modo, PanelConfiguracion::kUnaEmpresa, caso.modo == PanelConfiguracion::kModoRespaldar ? una : origen);
            ElegirCuit(otroCuit);
        }
        ASSERT_EQ(panel->lblConfiguracion[3]->text(), QStringLiteral("Otra SRL"));
        ASSERT_EQ(Nombres().size(), 1);

        QByteArray tercera;
        const auto otroEscritorio = [&] {
            VentanaEmpresas::EnOtroEscritorio(QStringLiteral("DELETE FROM Empresas WHERE IdEmpresa = 2"));
            ASSERT_TRUE(QFile::remove(Base(otroCuit + QStringLiteral(".mdb"))));
            if (!caso.codigoReutilizado) return;
            Empresa(2, QStringLiteral("Tercera SRL"), tercerCuit, tercerCuit + QStringLiteral(".mdb"));
            tercera = Bytes(Base(tercerCuit + QStringLiteral(".mdb")));
        };
        if (!caso.enLaPregunta) otroEscritorio();
        const QMap<QString, QByteArray> antes = Contenidos();
        {
            OtroEscritorioEnLaPregunta guion;
            if (caso.enLaPregunta) {
                guion.alPreguntar = otroEscritorio;
                guion.Responder(ui::vbYes);
            }
            guion.Aceptar();
            panel->btnConfiguracion[caso.modo == PanelConfiguracion::kModoRespaldar ? PanelConfiguracion::kRespaldar
                                                                                      : PanelConfiguracion::kRestaurar]
                ->click();
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa inexistente"));
            EXPECT_EQ(guion.Ultimo().texto, caso.aviso);
            EXPECT_EQ(guion.Pendientes(), 0);
        }
        if (!caso.enLaPregunta) SinCambios(antes);
        if (caso.codigoReutilizado) {
            EXPECT_EQ(Bytes(Base(tercerCuit + QStringLiteral(".mdb"))), tercera);
        }
        EXPECT_TRUE(QDir(una).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(panel->grdConfiguracion->DataRowCount(), 0);
        EXPECT_FALSE(panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->isEnabled());
        EXPECT_FALSE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
        // The list read again: the deleted company's CUIT is gone.
        EXPECT_EQ(panel->cboConfiguracion[1]->findText(otroCuit), -1);
        EXPECT_EQ(panel->cboConfiguracion[1]->findText(tercerCuit) >= 0, caso.codigoReutilizado);
        EXPECT_TRUE(ConexionesUsables());
    }

    // The company chosen again in the list: the second run backs it up.
    PrepararDeCero(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kUnaEmpresa, una);
    ElegirCuit(tercerCuit);
    EXPECT_EQ(panel->lblConfiguracion[3]->text(), QStringLiteral("Tercera SRL"));
    const QString hecho = RespaldarListado(una);
    EXPECT_EQ(QDir(hecho).entryList(QDir::Files), QStringList{tercerCuit + QStringLiteral(".mdb.zip")});
    EXPECT_TRUE(ConexionesUsables());
}

namespace {

long ComprasEn(const QString& base) { return prueba::Filas(*prueba::AbrirBase(base), QStringLiteral("SELECT count(*) FROM FacturasCompras")).toLong(); }

const QString kCompra = QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                                       "VALUES (%1,1,#2024/03/07#,'A00010000%1',2,'03-2024')");

}  // namespace

// After a whole-system restore the company works on the file that its
// restored record names, never on one no record names. Its CUIT corrected
// (the file renamed after it at the next start), a backup taken before that
// start: the restore brings back the record naming the old file, and the
// voucher typed after the restore goes there and is there at the next start.
// A company the restored master does not know is closed, and its file is not
// written to.
TEST_F(FrmConfig, AfterAFullRestoreTheCompanyWorksOnTheFileItsRestoredRecordNames) {
    const QString corregido = prueba::CuitValido(QStringLiteral("2055566677"));
    {
        qolta::frmABMEmpresa& f = Abrir();
        f.tlb_ButtonClick(4);
        f.txtEmpresa[13]->setText(corregido);
        ui::Guion guion;
        f.tlb_ButtonClick(3);
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        ui::Ventana<qolta::frmABMEmpresa>::Descargar();
    }
    const QString completo = RespaldarTodo();
    ASSERT_FALSE(HasFailure());
    const QString vieja = Base(cuit + QStringLiteral(".mdb")), renombrada = Base(corregido + QStringLiteral(".mdb"));

    // The next start renames the file after the CUIT; a voucher goes there.
    ui::Ventana<qolta::frmConfig>::Descargar();
    {
        ui::Guion salir;
        salir.Responder(ui::vbYes);
        ui::Ventana<qolta::frmPrincipal>::Descargar();
    }
    ui::Ventana<qolta::frmPrincipal>::Instancia();
    Elegir(1);
    ASSERT_EQ(qolta::EmpresaActual().nombreBD, corregido + QStringLiteral(".mdb"));
    ASSERT_FALSE(QFile::exists(vieja));
    Ejecutar(kCompra.arg(11));
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(6);
    panel = Ventana().pnlConfig;

    RestaurarTodo(completo);
    EXPECT_EQ(qolta::EmpresaActual().codigo, 1);
    EXPECT_EQ(qolta::EmpresaActual().nombreBD, cuit + QStringLiteral(".mdb"));
    EXPECT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().CuitEmpresa(), corregido);
    EXPECT_TRUE(ConexionesUsables());
    Ejecutar(kCompra.arg(12));
    EXPECT_EQ(ComprasEn(vieja), 1);
    EXPECT_EQ(ComprasEn(renombrada), 1);

    // At the next start the company opens that file, with the voucher.
    ui::Ventana<qolta::frmConfig>::Descargar();
    {
        ui::Guion salir;
        salir.Responder(ui::vbYes);
        ui::Ventana<qolta::frmPrincipal>::Descargar();
    }
    ui::Ventana<qolta::frmPrincipal>::Instancia();
    Elegir(1);
    EXPECT_EQ(prueba::Filas(qolta::adocntEmpresaActual(), QStringLiteral("SELECT NroComprobante FROM FacturasCompras")),
              QStringLiteral("A0001000012"));
}

TEST_F(FrmConfig, AFullRestoreThatDoesNotKnowTheCurrentCompanyClosesIt) {
    const QString completo = RespaldarTodo();
    ASSERT_FALSE(HasFailure());
    const QString nuevoCuit = prueba::CuitValido(QStringLiteral("2733344455"));
    Elegir(NuevaEmpresa(nuevoCuit));
    const QString nueva = Base(nuevoCuit + QStringLiteral(".mdb"));
    ASSERT_EQ(qolta::EmpresaActual().nombreBD, nuevoCuit + QStringLiteral(".mdb"));
    const QByteArray antes = Bytes(nueva);

    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, completo);
    {
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar().Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
        ASSERT_EQ(guion.Mostrados().size(), 3u);
        EXPECT_EQ(guion.Mostrados()[1].titulo, QStringLiteral("Restauración exitosa"));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa cerrada"));
        EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("La base de datos de empresas restaurada no registra la empresa "
                                                                   "D'Amico Hnos. SA")))
            << guion.Ultimo().texto.toStdString();
    }
    EXPECT_EQ(qolta::EmpresaActual().codigo, 0);
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
    EXPECT_EQ(Bytes(nueva), antes);
    EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateOpen);
    Elegir(1);
    EXPECT_TRUE(ConexionesUsables());
}
