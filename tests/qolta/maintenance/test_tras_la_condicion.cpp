// The program usable after a maintenance step that the office's conditions
// stopped: the company folder moved away, another program holding the
// company file, a backup folder or file this user may not read, two backups
// in the same minute. Each step says the condition (never "Error
// inesperado", never "servicio técnico"), loses nothing, and leaves either
// the company open or no company current: the next action never meets a
// closed connection.
#include "qolta/vouchers/panel_prueba.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "maintenance/frmconfig.h"
#include "maintenance/panelconfiguracion.h"
#include "maintenance/respaldo.h"
#include "shell/conexionempresa.h"
#include "shell/empresaactual.h"
#include "shell/llenarcombo.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "support/otroprograma.h"
#include "ui/dirlistbox.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmeliminarcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using qolta::PanelConfiguracion;

// The thread without root's power to read and write past the permissions of
// files and folders, while it lives: a file or folder without permission is
// then refused to the program as to an office's user. Nothing for a user
// that never had that power.
class SinPrivilegioSobreArchivos {
public:
    SinPrivilegioSobreArchivos() {
        if (::syscall(SYS_capget, &cabecera_, antes_) != 0) return;
        __user_cap_data_struct sin[2] = {antes_[0], antes_[1]};
        sin[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        cambiado_ = ::syscall(SYS_capset, &cabecera_, sin) == 0;
    }
    ~SinPrivilegioSobreArchivos() {
        if (cambiado_) ::syscall(SYS_capset, &cabecera_, antes_);
    }
    SinPrivilegioSobreArchivos(const SinPrivilegioSobreArchivos&) = delete;
    SinPrivilegioSobreArchivos& operator=(const SinPrivilegioSobreArchivos&) = delete;

private:
    __user_cap_header_struct cabecera_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct antes_[2] = {};
    bool cambiado_ = false;
};

// What no box may say of the office's condition.
void SinFallaDelPrograma(const std::vector<ui::Mostrado>& mostrados) {
    for (const ui::Mostrado& m : mostrados)
        for (const char* ajeno : {"inesperado", "ervicio técnico", "ervicio Técnico", "3709", "3045"})
            EXPECT_FALSE(m.texto.contains(QString::fromUtf8(ajeno)) || m.titulo.contains(QString::fromUtf8(ajeno)))
                << ajeno << "\n" << m.titulo.toStdString() << ": " << m.texto.toStdString();
}

std::vector<QString> Titulos(const ui::Guion& guion) {
    std::vector<QString> titulos;
    for (const ui::Mostrado& m : guion.Mostrados()) titulos.push_back(m.titulo);
    return titulos;
}

class TrasLaCondicion : public prueba::VentanaDeEmpresa<qolta::frmConfig> {
protected:
    void SetUp() override {
        VentanaDeEmpresa::SetUp();
        ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(6);
        panel = Ventana().pnlConfig;
        empresa = Base(ui::Ventana<qolta::frmPrincipal>::Instancia().NombreBDEmpresa());
        QDir().mkpath(carpeta.Ruta(QStringLiteral("respaldos")));
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo)",
                {"11,1,#2024/03/07#,'A000100000011',2,'03-2024'", "12,1,#2024/02/07#,'A000100000012',2,'02-2024'"});
    }
    void TearDown() override {
        ui::Ventana<qolta::frmEliminarComprobantes>::Descargar();
        VentanaDeEmpresa::TearDown();
    }

    void Preparar(int modo, int tipo, const QString& carpetaElegida) {
        panel->dirConfiguracion->SetPath(carpetaElegida);
        panel->optConfiguracion[modo]->click();
        qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], tipo);
    }
    QStringList Respaldos() const {
        return QDir(carpeta.Ruta(QStringLiteral("respaldos"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    long Compras() {
        return qolta::adocntEmpresaActual().Execute(QStringLiteral("SELECT count(*) FROM FacturasCompras"))(0).Value().CLng();
    }

    PanelConfiguracion* panel = nullptr;
    QString empresa;
};

enum class Paso { Compactar, EliminarPeriodo, RespaldarEmpresa, RespaldarTodo };
enum class Condicion { CarpetaMovida, OtroProgramaLaTomo };

// Each maintenance step stopped by a condition: the boxes it shows, and
// the company still current on an open connection, or closed ("Empresa
// cerrada") and none current. Once the condition is gone, the company
// (chosen again) reads and saves, the step goes through, and nothing was lost.
TEST_F(TrasLaCondicion, ElPasoFallidoNoDejaLaConexionCerrada) {
    const struct {
        const char* nombre;
        Paso paso;
        Condicion condicion;
        std::vector<QString> titulos;
        // Backup folders the failed step leaves (the files it copied).
        int respaldosHechos = 0;
    } casos[] = {
        {"compactar sin carpeta", Paso::Compactar, Condicion::CarpetaMovida, {QStringLiteral("Empresa cerrada")}},
        // The deletion itself meets the folder gone: nothing is deleted, and
        // the company connection was never closed.
        {"eliminar sin carpeta", Paso::EliminarPeriodo, Condicion::CarpetaMovida,
         {QStringLiteral("Eliminar Comprobantes de Compras"), QStringLiteral("Carpeta no disponible"), QStringLiteral("Eliminar Comprobantes")}},
        // The company's file is listed again as the run starts: nothing is closed.
        {"respaldar la empresa sin carpeta", Paso::RespaldarEmpresa, Condicion::CarpetaMovida, {QStringLiteral("Carpeta no disponible")}},
        {"respaldar todo sin carpeta", Paso::RespaldarTodo, Condicion::CarpetaMovida,
         {QStringLiteral("Error durante el respaldo"), QStringLiteral("Respaldo incompleto"), QStringLiteral("Empresa cerrada")}, 1},
    };
    const QString bases = carpeta.Ruta(QStringLiteral("prog/bases"));
    const QString fuera = carpeta.Ruta(QStringLiteral("prog/bases-movida"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Elegir(1);
        ASSERT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
        // The step's choices are made before the condition.
        if (caso.paso == Paso::RespaldarEmpresa || caso.paso == Paso::RespaldarTodo)
            Preparar(PanelConfiguracion::kModoRespaldar,
                     caso.paso == Paso::RespaldarEmpresa ? PanelConfiguracion::kUnaEmpresa : PanelConfiguracion::kTodoElSistema,
                     carpeta.Ruta(QStringLiteral("respaldos")));
        const QStringList respaldosAntes = Respaldos();

        prueba::OtroPrograma otro;
        QString nombrado = empresa;
        if (caso.condicion == Condicion::CarpetaMovida) {
            ASSERT_TRUE(QDir().rename(bases, fuera));
            nombrado = bases;
        } else {
            ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), empresa), QStringLiteral("listo"));
        }
        {
            ui::Guion guion;
            for (std::size_t i = 0; i < caso.titulos.size(); ++i) {
                if (caso.titulos[i] == QStringLiteral("Eliminar Comprobantes de Compras"))
                    guion.Responder(ui::vbYes);
                else
                    guion.Aceptar();
            }
            switch (caso.paso) {
                case Paso::Compactar: panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar); break;
                case Paso::EliminarPeriodo: {
                    panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kEliminar);
                    auto& ventana = ui::Ventana<qolta::frmEliminarComprobantes>::Instancia();
                    ventana.chkEliminarComprobantes[1]->click();
                    ventana.tlb_ButtonClick(qolta::frmEliminarComprobantes::kEliminar);
                    break;
                }
                case Paso::RespaldarEmpresa:
                case Paso::RespaldarTodo: panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click(); break;
            }
            EXPECT_EQ(Titulos(guion), caso.titulos);
            SinFallaDelPrograma(guion.Mostrados());
            const auto cerrada = std::find_if(guion.Mostrados().begin(), guion.Mostrados().end(),
                                              [](const ui::Mostrado& m) { return m.titulo == QStringLiteral("Empresa cerrada"); });
            // Where no company was closed, the first box after the questions tells the condition.
            const auto primero = std::find_if(guion.Mostrados().begin(), guion.Mostrados().end(), [](const ui::Mostrado& m) {
                return m.titulo != QStringLiteral("Eliminar Comprobantes de Compras");
            });
            ASSERT_NE(primero, guion.Mostrados().end());
            const ui::Mostrado& condicion = cerrada != guion.Mostrados().end() ? *cerrada : *primero;
            EXPECT_TRUE(condicion.texto.contains(nombrado)) << nombrado.toStdString() << "\n" << condicion.texto.toStdString();
            if (cerrada != guion.Mostrados().end())
                EXPECT_TRUE(cerrada->texto.contains(QStringLiteral("Empresa de Prueba SA"))) << cerrada->texto.toStdString();
        }
        // No company is left current on a closed connection; the panel is
        // not left locked.
        if (qolta::EmpresaActual().codigo != 0) EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
        EXPECT_EQ(qolta::EmpresaActual().codigo == 0,
                  std::find(caso.titulos.begin(), caso.titulos.end(), QStringLiteral("Empresa cerrada")) != caso.titulos.end());
        EXPECT_FALSE(panel->EnCurso());
        EXPECT_TRUE(panel->fraConfiguracion[1]->isEnabled());
        EXPECT_EQ(Respaldos().size(), respaldosAntes.size() + caso.respaldosHechos);

        // The condition gone, the company is chosen again and works.
        if (caso.condicion == Condicion::CarpetaMovida)
            ASSERT_TRUE(QDir().rename(fuera, bases));
        else
            otro.Matar();
        Elegir(1);
        ASSERT_EQ(qolta::EmpresaActual().codigo, 1);
        EXPECT_EQ(Compras(), 2);
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                                "VALUES (99,1,#2024/03/09#,'A000100000099',2,'03-2024')"));
        EXPECT_EQ(Compras(), 3);
        Ejecutar(QStringLiteral("DELETE * FROM FacturasCompras WHERE IdFacturaCompra = 99"));

        // The step again goes through, and leaves the company open.
        ui::Guion guion;
        guion.Aceptar();
        if (caso.paso == Paso::RespaldarEmpresa || caso.paso == Paso::RespaldarTodo) {
            ASSERT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->isEnabled());
            panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
            EXPECT_EQ(Respaldos().size(), respaldosAntes.size() + caso.respaldosHechos + 1);
        } else {
            panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Proceso finalizado"));
        }
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
        EXPECT_EQ(Compras(), 2);
    }
}

// A compaction that another program's lock refused, while the company
// connection still opens: the company stays open, and the next compaction
// leaves it open too, whatever state it found the connection in.
TEST_F(TrasLaCondicion, LaCompactacionRechazadaDejaLaEmpresaAbierta) {
    prueba::OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), empresa), QStringLiteral("listo"));
    for (const char* titulo : {"Empresa en uso", "Empresa en uso"}) {
        ui::Guion guion;
        guion.Aceptar();
        panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(titulo));
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
        EXPECT_EQ(Compras(), 2);
    }
    otro.Matar();
    // A connection that an earlier failure left closed is opened again too.
    qolta::CerrarConexionEmpresa();
    ui::Guion guion;
    guion.Aceptar();
    panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Proceso finalizado"));
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    EXPECT_EQ(Compras(), 2);
}

// Another program took the company for itself while its connection was
// closed (between two steps of a run): the compaction is refused, the
// connection cannot open again, and the company is closed, saying so; once
// the other program lets go it is chosen again and works.
TEST_F(TrasLaCondicion, LaEmpresaTomadaPorOtroProgramaQuedaCerrada) {
    const int espera = qolta::adocntEmpresaActual().CommandTimeout();
    // The connection does not wait for the other program's hold to end.
    qolta::adocntEmpresaActual().SetCommandTimeout(0);
    qolta::CerrarConexionEmpresa();
    prueba::OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), empresa), QStringLiteral("listo"));
    {
        ui::Guion guion;
        guion.Aceptar();
        panel->tlbConfiguracion_ButtonClick(PanelConfiguracion::kCompactar);
        ASSERT_EQ(Titulos(guion), std::vector<QString>{QStringLiteral("Empresa cerrada")});
        EXPECT_TRUE(guion.Ultimo().texto.contains(empresa)) << guion.Ultimo().texto.toStdString();
        EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("Otro programa la está usando."))) << guion.Ultimo().texto.toStdString();
        SinFallaDelPrograma(guion.Mostrados());
    }
    EXPECT_EQ(qolta::EmpresaActual().codigo, 0);
    qolta::adocntEmpresaActual().SetCommandTimeout(espera);
    otro.Matar();
    Elegir(1);
    EXPECT_EQ(Compras(), 2);
}

// Backups one after the other into one destination, within a minute or
// across one, and after a run that was cut short: each takes a name of its
// own, none calls the disk faulty, and the folder the cut run left goes.
TEST_F(TrasLaCondicion, DosRespaldosSeguidosTomanCadaUnoSuCarpeta) {
    const QString destino = carpeta.Ruta(QStringLiteral("respaldos"));
    const QString cortado = destino + QStringLiteral("/") + qolta::NombreCarpetaRespaldo(QDateTime::currentDateTime()) +
                            QStringLiteral(".incompleto");
    ASSERT_TRUE(QDir().mkpath(cortado));
    QFile zip(cortado + QStringLiteral("/empresas.mdb.zip"));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.write("a medio escribir");
    zip.close();
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, destino);
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso")) << guion.Ultimo().texto.toStdString();
        EXPECT_EQ(Respaldos().size(), vez) << Respaldos().join(' ').toStdString();
    }
    for (const QString& nombre : Respaldos()) {
        EXPECT_FALSE(qolta::RespaldoSinTerminar(nombre)) << nombre.toStdString();
        EXPECT_EQ(QDir(destino + QLatin1Char('/') + nombre).entryList(QDir::Files).size(), 3) << nombre.toStdString();
    }
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    EXPECT_EQ(Compras(), 2);
}

// The name a run takes among what the destination holds, at 10:10 of
// 2024-03-01; what the destination holds afterwards besides it.
TEST(RespaldoEnCurso, TomaUnNombreLibreYQuitaLoQueDejoUnaCorridaCortada) {
    const struct {
        const char* nombre;
        QStringList carpetas, archivos;
        bool otraCorridaEnCurso;
        QString tomada;
        QStringList quedan;
    } casos[] = {
        {"vacío", {}, {}, false, "QOLTA-20240301-1010", {}},
        {"otro del mismo minuto", {"QOLTA-20240301-1010"}, {}, false, "QOLTA-20240301-1010-2", {"QOLTA-20240301-1010"}},
        {"dos del mismo minuto",
         {"QOLTA-20240301-1010", "QOLTA-20240301-1010-2"},
         {},
         false,
         "QOLTA-20240301-1010-3",
         {"QOLTA-20240301-1010", "QOLTA-20240301-1010-2"}},
        {"un archivo con el nombre", {}, {"QOLTA-20240301-1010"}, false, "QOLTA-20240301-1010-2", {}},
        {"cortado del mismo minuto", {"QOLTA-20240301-1010.incompleto"}, {}, false, "QOLTA-20240301-1010", {}},
        {"cortados de antes",
         {"QOLTA-20240229-0900.incompleto", "QOLTA-20240229-0900-2.incompleto", "Otra cosa.incompleto"},
         {},
         false,
         "QOLTA-20240301-1010",
         {"Otra cosa.incompleto"}},
        {"otra corrida escribiendo", {}, {}, true, "QOLTA-20240301-1010-2", {"QOLTA-20240301-1010.incompleto"}},
    };
    const QDateTime momento(QDate(2024, 3, 1), QTime(10, 10, 30));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::Carpeta carpeta;
        const QString destino = carpeta.Ruta(QStringLiteral("respaldos"));
        QDir().mkpath(destino);
        for (const QString& c : caso.carpetas) {
            QDir().mkpath(destino + QLatin1Char('/') + c);
            QFile f(destino + QLatin1Char('/') + c + QStringLiteral("/empresas.mdb.zip"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (const QString& a : caso.archivos) {
            QFile f(destino + QLatin1Char('/') + a);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        qolta::RespaldoEnCurso otra;
        if (caso.otraCorridaEnCurso) ASSERT_EQ(otra.Crear(destino, momento), 0);

        qolta::RespaldoEnCurso corrida;
        ASSERT_EQ(corrida.Crear(destino, momento), 0);
        EXPECT_EQ(QFileInfo(corrida.CarpetaFinal()).fileName(), caso.tomada);
        EXPECT_TRUE(QFileInfo(corrida.Carpeta()).isDir());
        ASSERT_TRUE(corrida.Terminar());
        QStringList quedan = QDir(destino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        quedan.removeAll(caso.tomada);
        for (const QString& a : caso.archivos) quedan.removeAll(a);
        EXPECT_EQ(quedan, caso.quedan);
    }
}

// A folder or backup file this user may not read: the restore says so,
// naming it, and replaces nothing; with the permission back it restores.
TEST_F(TrasLaCondicion, UnRespaldoQueNoSePuedeLeerLoDice) {
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
    {
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
        ASSERT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
    }
    const QString respaldo = carpeta.Ruta(QStringLiteral("respaldos/") + Respaldos().value(0));
    const QString maestraZip = respaldo + QStringLiteral("/empresas.mdb.zip");
    const QString empresaZip = respaldo + QLatin1Char('/') + QFileInfo(empresa).fileName() + QStringLiteral(".zip");
    const struct {
        const char* nombre;
        QString sinPermiso;
        int tipo;
    } casos[] = {
        {"la maestra", maestraZip, PanelConfiguracion::kTodoElSistema},
        {"la empresa, todo el sistema", empresaZip, PanelConfiguracion::kTodoElSistema},
        {"la empresa sola", empresaZip, PanelConfiguracion::kUnaEmpresa},
        {"la carpeta", respaldo, PanelConfiguracion::kTodoElSistema},
    };
    const QByteArray antes = prueba::SumaDeArchivo(empresa);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const bool carpetaSinPermiso = caso.sinPermiso == respaldo;
        Preparar(PanelConfiguracion::kModoRestaurar, caso.tipo, respaldo);
        ASSERT_TRUE(QFile::setPermissions(caso.sinPermiso, carpetaSinPermiso ? QFile::WriteOwner | QFile::ExeOwner : QFile::WriteOwner));
        {
            const SinPrivilegioSobreArchivos comoUnUsuario;
            ui::Guion guion;
            guion.Aceptar();
            if (carpetaSinPermiso) {
                // The type chosen again lists the folder again.
                qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], caso.tipo);
            } else {
                ASSERT_TRUE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
                panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
            }
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin permiso de lectura"));
            EXPECT_TRUE(guion.Ultimo().texto.contains(caso.sinPermiso)) << guion.Ultimo().texto.toStdString();
            SinFallaDelPrograma(guion.Mostrados());
            if (carpetaSinPermiso) EXPECT_FALSE(panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->isEnabled());
        }
        EXPECT_EQ(prueba::SumaDeArchivo(empresa), antes);
        EXPECT_EQ(Compras(), 2);
        ASSERT_TRUE(QFile::setPermissions(caso.sinPermiso, carpetaSinPermiso ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                             : QFile::ReadOwner | QFile::WriteOwner));
    }
    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar();
    Preparar(PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, respaldo);
    panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Restauración exitosa"));
    EXPECT_EQ(Compras(), 2);
}

}  // namespace

namespace {

// At the run's own final message, the office's condition begins: another
// program takes the master database for itself, or the data folder drops.
class CondicionAlTerminar : public ui::Guion {
public:
    std::function<void()> alTerminar;
    int Mensaje(const ui::PedidoMensaje& pedido) override {
        if ((pedido.titulo == QStringLiteral("Respaldo exitoso") || pedido.titulo == QStringLiteral("Restauración exitosa")) && alTerminar)
            std::exchange(alTerminar, nullptr)();
        return Guion::Mensaje(pedido);
    }
};

}  // namespace

// A run whose end finds the master database held by another program, or its
// folder gone for a moment: the run's end names the condition; while it
// lasts, a company pick and the company window name it too (never 3709),
// and once it ends the next action opens the master again and works. The
// company is left open, or closed and said so.
TEST_F(TrasLaCondicion, LaMaestraQueNoSeReabrioSeAbreEnLaProximaAccion) {
    enum class Caida { OtroPrograma, Carpeta };
    const QString enUso = QStringLiteral("Bases de datos en uso");
    const QString noDisponible = QStringLiteral("Base de datos de empresas no disponible");
    const struct {
        const char* nombre;
        int modo, tipo;
        Caida caida;
        std::vector<QString> titulos;
    } casos[] = {
        {"respaldar una empresa, otro programa", PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kUnaEmpresa, Caida::OtroPrograma,
         {QStringLiteral("Respaldo exitoso"), enUso}},
        {"respaldar todo, carpeta", PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, Caida::Carpeta,
         {QStringLiteral("Respaldo exitoso"), noDisponible, QStringLiteral("Empresa cerrada")}},
        {"restaurar una empresa, otro programa", PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kUnaEmpresa, Caida::OtroPrograma,
         {QStringLiteral("Importante"), QStringLiteral("Restauración exitosa"), enUso}},
        {"restaurar todo, carpeta", PanelConfiguracion::kModoRestaurar, PanelConfiguracion::kTodoElSistema, Caida::Carpeta,
         {QStringLiteral("Importante"), QStringLiteral("Restauración exitosa"), noDisponible, QStringLiteral("Empresa cerrada")}},
    };
    const QString prog = carpeta.Ruta(QStringLiteral("prog"));
    const QString caida = carpeta.Ruta(QStringLiteral("prog-caida"));
    const QString maestra = prog + QStringLiteral("/empresas.mdb");
    // A master held by another program is refused at once, not after the wait.
    const int espera = qolta::adocntEmpresas().CommandTimeout();
    qolta::adocntEmpresas().SetCommandTimeout(0);
    // A backup of the whole system to restore from.
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
    {
        ui::Guion guion;
        guion.Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
        ASSERT_EQ(guion.Ultimo().titulo, QStringLiteral("Respaldo exitoso"));
    }
    const QString respaldo = carpeta.Ruta(QStringLiteral("respaldos/") + Respaldos().value(0));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString condicion = caso.titulos[caso.modo == PanelConfiguracion::kModoRestaurar ? 2 : 1];
        Preparar(caso.modo, caso.tipo,
                 caso.modo == PanelConfiguracion::kModoRestaurar ? respaldo : carpeta.Ruta(QStringLiteral("respaldos")));
        prueba::OtroPrograma otro;
        {
            CondicionAlTerminar guion;
            guion.alTerminar = [&] {
                if (caso.caida == Caida::Carpeta)
                    ASSERT_TRUE(QDir().rename(prog, caida));
                else
                    ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), maestra), QStringLiteral("listo"));
            };
            if (caso.modo == PanelConfiguracion::kModoRestaurar) guion.Responder(ui::vbYes);
            for (std::size_t i = caso.modo == PanelConfiguracion::kModoRestaurar ? 1 : 0; i < caso.titulos.size(); ++i) guion.Aceptar();
            panel->btnConfiguracion[caso.modo == PanelConfiguracion::kModoRestaurar ? PanelConfiguracion::kRestaurar
                                                                                      : PanelConfiguracion::kRespaldar]
                ->click();
            EXPECT_EQ(Titulos(guion), caso.titulos);
            SinFallaDelPrograma(guion.Mostrados());
            const auto aviso = std::find_if(guion.Mostrados().begin(), guion.Mostrados().end(),
                                            [&](const ui::Mostrado& m) { return m.titulo == condicion; });
            ASSERT_NE(aviso, guion.Mostrados().end());
            EXPECT_TRUE(aviso->texto.contains(maestra)) << aviso->texto.toStdString();
        }
        EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateClosed);
        EXPECT_FALSE(panel->EnCurso());

        // While it lasts: a company pick and the company window name it.
        for (const char* paso : {"elegir", "ventana de empresas"}) {
            SCOPED_TRACE(paso);
            ui::Guion guion;
            guion.Aceptar();
            if (QLatin1String(paso) == QLatin1String("elegir"))
                Elegir(1);
            else
                ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(2);
            EXPECT_EQ(Titulos(guion), std::vector<QString>{condicion});
            SinFallaDelPrograma(guion.Mostrados());
            EXPECT_FALSE(ui::Ventana<qolta::frmABMEmpresa>::Cargada());
        }

        // Once it ends, the next action opens the master and works.
        if (caso.caida == Caida::Carpeta)
            ASSERT_TRUE(QDir().rename(caida, prog));
        else
            otro.Matar();
        {
            ui::Guion guion;
            Elegir(1);
            EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
            EXPECT_EQ(qolta::EmpresaActual().codigo, 1);
            EXPECT_EQ(Compras(), 2);
            ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(2);
            EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
            auto* empresas = ui::Ventana<qolta::frmABMEmpresa>::SiCargada();
            ASSERT_NE(empresas, nullptr);
            EXPECT_EQ(empresas->txtEmpresa[1]->text(), QStringLiteral("Empresa de Prueba SA"));
            ui::Ventana<qolta::frmABMEmpresa>::Descargar();
            EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
        }
    }
    qolta::adocntEmpresas().SetCommandTimeout(espera);
}

// The company window left open through a run whose end could not open the
// master again: its steps name the condition while it lasts, never 3709;
// once it ends, the first step opens the master and says to try again, and
// the window then works.
TEST_F(TrasLaCondicion, LaVentanaDeEmpresasAbiertaDuranteLaCorridaNombraLaCondicion) {
    const QString maestra = carpeta.Ruta(QStringLiteral("prog/empresas.mdb"));
    const int espera = qolta::adocntEmpresas().CommandTimeout();
    qolta::adocntEmpresas().SetCommandTimeout(0);
    qolta::frmABMEmpresa& empresas = Abrir();
    Preparar(PanelConfiguracion::kModoRespaldar, PanelConfiguracion::kTodoElSistema, carpeta.Ruta(QStringLiteral("respaldos")));
    prueba::OtroPrograma otro;
    {
        CondicionAlTerminar guion;
        guion.alTerminar = [&] { ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), maestra), QStringLiteral("listo")); };
        guion.Aceptar().Aceptar();
        panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click();
        EXPECT_EQ(Titulos(guion), std::vector<QString>({QStringLiteral("Respaldo exitoso"), QStringLiteral("Bases de datos en uso")}));
    }
    const struct {
        const char* nombre;
        bool otroLaTiene;
        int boton;
        std::vector<QString> titulos;
    } pasos[] = {
        {"modificar con la maestra tomada", true, 4, {QStringLiteral("Bases de datos en uso")}},
        {"cancelar con la maestra tomada", true, 6, {QStringLiteral("Bases de datos en uso")}},
        {"modificar ya libre", false, 4, {QStringLiteral("Base de datos de empresas")}},
        {"cancelar ya libre", false, 6, {}},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        if (!paso.otroLaTiene) otro.Matar();
        ui::Guion guion;
        for (std::size_t i = 0; i < paso.titulos.size(); ++i) guion.Aceptar();
        empresas.tlb_ButtonClick(paso.boton);
        EXPECT_EQ(Titulos(guion), paso.titulos);
        SinFallaDelPrograma(guion.Mostrados());
    }
    EXPECT_EQ(empresas.txtEmpresa[1]->text(), QStringLiteral("Empresa de Prueba SA"));
    EXPECT_EQ(qolta::adocntEmpresas().State(), ado::adStateOpen);
    qolta::adocntEmpresas().SetCommandTimeout(espera);
}
