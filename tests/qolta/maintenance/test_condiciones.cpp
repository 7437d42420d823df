// The machine's conditions met by a backup, a restore and a printout: a full
// disk, a read-only folder, a folder removed, a print queue that refuses the
// job. Each one gives the condition's box (never "Error inesperado", never a
// text of the system's own), which names the folder, file or printer, and
// nothing is lost: every file there was stays byte for byte, and nothing is
// left behind.
//
// A full disk and a read-only folder are a small file system mounted in a
// mount namespace of the test's own: the case runs again in a child process
// under `unshare`, which mounts it; a system that allows none skips the case.
#include "qolta/books/servicio_impresion.h"
#include "qolta/vouchers/panel_prueba.h"

#include "app/frmprincipal.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "maintenance/frmconfig.h"
#include "maintenance/modcompress.h"
#include "maintenance/panelconfiguracion.h"
#include "printer/printer.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "support/fixtures.h"
#include "ui/dirlistbox.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using qolta::PanelConfiguracion;

// Set in the child that runs a case inside its own mount namespace.
constexpr char kEnDiscoPropio[] = "QOLTA_PRUEBA_EN_DISCO_PROPIO";

enum class Accion { Respaldar, Restaurar, ImprimirEnPdf, ImprimirEnLaCola };
enum class Condicion { DiscoLleno, SoloLectura, CarpetaQuitada, ColaQueRechaza };

struct Caso {
    const char* nombre;
    Accion accion;
    Condicion condicion;
    const char* titulo;
};

std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nombre; }

bool EnDiscoPropio(const Caso& c) { return c.condicion == Condicion::DiscoLleno || c.condicion == Condicion::SoloLectura; }

QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fills the disk of the folder with one file until the system says there is
// no room left.
bool Llenar(const QString& carpeta) {
    const int fd = ::open(QFile::encodeName(carpeta + QStringLiteral("/relleno")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    static const char bloque[4096] = {};
    ssize_t n = 0;
    while ((n = ::write(fd, bloque, sizeof bloque)) > 0) {
    }
    const int causa = errno;
    ::close(fd);
    return n < 0 && causa == ENOSPC;
}

class Condiciones : public prueba::VentanaDeEmpresa<qolta::frmConfig>, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        // The case runs in a child with a disk of its own; here it only
        // waits for it.
        afuera_ = EnDiscoPropio(GetParam()) && qEnvironmentVariableIsEmpty(kEnDiscoPropio);
        if (afuera_) return;
        if (EnDiscoPropio(GetParam())) {
            // The company files themselves for a restore, the chosen folder
            // otherwise.
            disco_ = carpeta.Ruta(GetParam().accion == Accion::Restaurar ? QStringLiteral("prog") : QStringLiteral("destino"));
            QDir().mkpath(disco_);
            if (::mount("tmpfs", QFile::encodeName(disco_).constData(), "tmpfs", 0, "size=8m,mode=0700") != 0)
                GTEST_SKIP() << "no tmpfs in the mount namespace: " << std::strerror(errno);
        }
        VentanaDeEmpresa::SetUp();
        otroCuit = prueba::CuitValido(QStringLiteral("2012345678"));
        Empresa(2, QStringLiteral("Otra SRL"), otroCuit, otroCuit + QStringLiteral(".mdb"));
        ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(6);
        panel = Ventana().pnlConfig;
        preparado_ = true;
    }
    void TearDown() override {
        if (!preparado_) return;
        VentanaDeEmpresa::TearDown();
        // Every mount on the folder goes before the test's folder does.
        if (!disco_.isEmpty())
            while (::umount2(QFile::encodeName(disco_).constData(), MNT_DETACH) == 0) {
            }
    }

    // The case again, in a child process of a mount namespace of its own.
    void EnUnHijo() {
        const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kEnDiscoPropio), QStringLiteral("1"));
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QCoreApplication::applicationFilePath(),
                                               QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(prueba->test_suite_name()),
                                                                                          QLatin1String(prueba->name()))});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        const QString salida = QString::fromLocal8Bit(hijo.readAll());
        if (hijo.exitCode() != 0 && salida.startsWith(QLatin1String("unshare")))
            GTEST_SKIP() << "no mount namespace here: " << salida.toStdString();
        if (salida.contains(QLatin1String("[  SKIPPED ]"))) GTEST_SKIP() << salida.toStdString();
        EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QLatin1String("[  PASSED  ] 1 test"))) << salida.toStdString();
    }

    // What is there before the action: the company files, a backup of them
    // to restore, an earlier printout. Returns the file, folder or printer
    // that the message must name.
    QString Preparar() {
        switch (GetParam().accion) {
            case Accion::Respaldar: {
                const QString destino = carpeta.Ruta(QStringLiteral("destino"));
                QDir().mkpath(destino);
                panel->dirConfiguracion->SetPath(destino);
                panel->optConfiguracion[PanelConfiguracion::kModoRespaldar]->click();
                qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], PanelConfiguracion::kTodoElSistema);
                return destino;
            }
            case Accion::Restaurar: {
                const QString respaldo = carpeta.Ruta(QStringLiteral("respaldos/QOLTA-20240301-1010"));
                QDir().mkpath(respaldo);
                const QString prog = carpeta.Ruta(QStringLiteral("prog"));
                for (const QString& base : {QStringLiteral("empresas.mdb"), QStringLiteral("bases/") + cuit() + QStringLiteral(".mdb"),
                                            QStringLiteral("bases/") + otroCuit + QStringLiteral(".mdb")}) {
                    qolta::ErrorCompresion error;
                    EXPECT_TRUE(qolta::ZCompressFile(prog + QLatin1Char('/') + base,
                                                     respaldo + QLatin1Char('/') + QFileInfo(base).fileName() + QStringLiteral(".zip"), 9, true,
                                                     error))
                        << error.Descripcion.toStdString();
                }
                panel->dirConfiguracion->SetPath(respaldo);
                panel->optConfiguracion[PanelConfiguracion::kModoRestaurar]->click();
                qolta::SeleccionarElementoCBO(*panel->cboConfiguracion[0], PanelConfiguracion::kTodoElSistema);
                EXPECT_EQ(panel->grdConfiguracion->DataRowCount(), 3);
                // A full disk or a read-only one is the company folder's; a
                // folder removed is the backup's.
                return GetParam().condicion == Condicion::CarpetaQuitada ? respaldo + QStringLiteral("/empresas.mdb.zip")
                                                                          : prog + QStringLiteral("/bases");
            }
            case Accion::ImprimirEnPdf: {
                const QString destino = carpeta.Ruta(QStringLiteral("destino"));
                QDir().mkpath(destino);
                const QString pdf = destino + QStringLiteral("/libro.pdf");
                QFile anterior(pdf);
                EXPECT_TRUE(anterior.open(QIODevice::WriteOnly));
                anterior.write("la impresión anterior");
                return pdf;
            }
            case Accion::ImprimirEnLaCola: return prueba::ServicioDeImpresion::Cola();
        }
        return {};
    }

    void Imponer(Condicion condicion, const QString& nombrado) {
        switch (condicion) {
            case Condicion::DiscoLleno: ASSERT_TRUE(Llenar(disco_)); break;
            case Condicion::SoloLectura: {
                // The folder again over itself, read-only: the files the
                // program holds open for writing keep the disk from being
                // remounted read-only as a whole.
                const QByteArray ruta = QFile::encodeName(disco_);
                if (::mount(ruta.constData(), ruta.constData(), nullptr, MS_BIND, nullptr) != 0 ||
                    ::mount(nullptr, ruta.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                    GTEST_SKIP() << "no read-only mount here: " << std::strerror(errno);
                break;
            }
            case Condicion::CarpetaQuitada:
                ASSERT_TRUE(QDir(QFileInfo(nombrado).isDir() ? nombrado : QFileInfo(nombrado).absolutePath()).removeRecursively());
                break;
            case Condicion::ColaQueRechaza: ASSERT_TRUE(cola_->Rechazar()); break;
        }
    }

    // The action as the user starts it; the boxes it showed.
    std::vector<ui::Mostrado> Actuar() {
        ui::Guion guion;
        guion.Aceptar();
        switch (GetParam().accion) {
            case Accion::Respaldar: panel->btnConfiguracion[PanelConfiguracion::kRespaldar]->click(); break;
            case Accion::Restaurar: panel->btnConfiguracion[PanelConfiguracion::kRestaurar]->click(); break;
            case Accion::ImprimirEnPdf:
            case Accion::ImprimirEnLaCola: {
                const prueba::ImpresoraGuardada antes;
                printer::Printer& pr = printer::Printer::Instance();
                if (GetParam().accion == Accion::ImprimirEnPdf)
                    pr.SetDestinationPdf(carpeta.Ruta(QStringLiteral("destino/libro.pdf")));
                else
                    pr.SetDestinationDefault();
                // More than a small disk's last blocks take.
                for (int i = 0; i < 400; ++i) pr.Print(QStringLiteral("Renglón %1 del libro IVA Compras de la empresa").arg(i));
                try {
                    pr.EndDoc();
                } catch (const com::Error& e) {
                    qolta::MostrarMensajeError(e, QStringLiteral("Imprimir"));
                }
                break;
            }
        }
        return guion.De(ui::Clase::Mensaje);
    }

    // Every file under the test's folder with its bytes, but the disk's filler.
    QMap<QString, QByteArray> Contenidos() const {
        QMap<QString, QByteArray> contenidos;
        for (const QString& a : Archivos())
            if (!a.endsWith(QLatin1String("/relleno"))) contenidos[a] = Bytes(carpeta.Ruta(a));
        return contenidos;
    }
    QString cuit() { return ui::Ventana<qolta::frmPrincipal>::Instancia().CuitEmpresa(); }

    PanelConfiguracion* panel = nullptr;
    QString otroCuit;
    std::unique_ptr<prueba::ServicioDeImpresion> cola_;
    QString disco_;
    bool afuera_ = false;
    bool preparado_ = false;
};

TEST_P(Condiciones, ElMensajeDiceLaCondicionYNadaSePierde) {
    if (afuera_) return EnUnHijo();
    const Caso& caso = GetParam();
    if (caso.condicion == Condicion::ColaQueRechaza) {
        cola_ = std::make_unique<prueba::ServicioDeImpresion>();
        if (!cola_->EnMarcha()) GTEST_SKIP() << "No private CUPS scheduler can run here: " << cola_->Motivo().toStdString();
    }
    const QString nombrado = Preparar();
    Imponer(caso.condicion, nombrado);
    if (IsSkipped() || HasFatalFailure()) return;
    const QMap<QString, QByteArray> antes = Contenidos();
    const int trabajos = cola_ ? int(cola_->Trabajos().size()) : 0;

    const std::vector<ui::Mostrado> mensajes = Actuar();
    ASSERT_EQ(mensajes.size(), 1u);
    const ui::Mostrado& m = mensajes.front();
    EXPECT_EQ(m.titulo, QString::fromUtf8(caso.titulo)) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(nombrado)) << nombrado.toStdString() << "\n" << m.texto.toStdString();
    // The system's own texts and the program's temporary names stay out.
    for (const char* ajeno : {"file system", "No such", "ermission", "denied", "denegado", "accepting", "Destination", ".incompleto", "/temp-",
                              "/qolta-", "inesperado"})
        EXPECT_FALSE(m.texto.contains(QLatin1String(ajeno))) << ajeno << "\n" << m.texto.toStdString();

    // Nothing changed, nothing left behind; the folder as it was.
    EXPECT_EQ(Contenidos(), antes);
    if (caso.accion == Accion::Respaldar && caso.condicion != Condicion::CarpetaQuitada) {
        QStringList quedan = QDir(nombrado).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        quedan.removeAll(QStringLiteral("relleno"));
        EXPECT_TRUE(quedan.isEmpty()) << quedan.join(' ').toStdString();
    }
    if (cola_) EXPECT_EQ(cola_->Trabajos().size(), trabajos);
}

const Caso kCasos[] = {
    {"RespaldoEnDiscoLleno", Accion::Respaldar, Condicion::DiscoLleno, "Disco lleno"},
    {"RespaldoEnDiscoDeSoloLectura", Accion::Respaldar, Condicion::SoloLectura, "Sin permiso de escritura"},
    {"RespaldoEnCarpetaQuitada", Accion::Respaldar, Condicion::CarpetaQuitada, "Carpeta no disponible"},
    {"RestauracionEnDiscoLleno", Accion::Restaurar, Condicion::DiscoLleno, "Disco lleno"},
    {"RestauracionEnDiscoDeSoloLectura", Accion::Restaurar, Condicion::SoloLectura, "Sin permiso de escritura"},
    {"RestauracionDeCarpetaQuitada", Accion::Restaurar, Condicion::CarpetaQuitada, "Carpeta no disponible"},
    {"PdfEnDiscoLleno", Accion::ImprimirEnPdf, Condicion::DiscoLleno, "Disco lleno"},
    {"PdfEnDiscoDeSoloLectura", Accion::ImprimirEnPdf, Condicion::SoloLectura, "Sin permiso de escritura"},
    {"PdfEnCarpetaQuitada", Accion::ImprimirEnPdf, Condicion::CarpetaQuitada, "Carpeta no disponible"},
    {"ColaQueRechaza", Accion::ImprimirEnLaCola, Condicion::ColaQueRechaza, "Error de impresora"},
};

INSTANTIATE_TEST_SUITE_P(AccionPorCondicion, Condiciones, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

}  // namespace
