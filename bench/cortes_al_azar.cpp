// Kill loops, run by hand: 20 times each, the first opening of an old company
// file, the start-up rename of a company with a save cut short pending, and a
// company's deletion are killed at a random moment of the work (within the
// span an uncut run takes from "empieza" to "fin"); the next start or opening
// must find every company whole and complete. Prints how many runs the kill
// cut short.
//   cortes_al_azar [--gtest_repeat=n]
#include "qolta/shell/base_vieja.h"
#include "qolta/shell/instalacion_cortes.h"
#include "shell/pasosesquema.h"
#include "shell/variables.h"

#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace {

constexpr int kVeces = 20;

// A line of the child's; false when it ended first.
bool Esperar(QProcess& hijo, const QByteArray& linea) {
    for (;;) {
        while (hijo.canReadLine())
            if (hijo.readLine().trimmed() == linea) return true;
        if (!hijo.waitForReadyRead(30000)) return false;
    }
}

// Starts the child and kills it a random part of `duracion` microseconds
// after its work began; true when the kill cut it short.
bool MatarAlAzar(const QStringList& argumentos, qint64 duracion, std::mt19937& azar) {
    QProcess hijo;
    hijo.start(QStringLiteral(QOLTA_CORTAR_ARCHIVOS), argumentos);
    EXPECT_TRUE(Esperar(hijo, "empieza"));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<qint64>(0, duracion)(azar)));
    hijo.kill();
    EXPECT_TRUE(hijo.waitForFinished(10000));
    return hijo.exitStatus() == QProcess::CrashExit && !hijo.readAllStandardOutput().contains("fin");
}

// The microseconds of an uncut run's work.
qint64 Duracion(const QStringList& argumentos) {
    QProcess hijo;
    hijo.start(QStringLiteral(QOLTA_CORTAR_ARCHIVOS), argumentos);
    EXPECT_TRUE(Esperar(hijo, "empieza"));
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_TRUE(Esperar(hijo, "fin"));
    const qint64 duracion = reloj.nsecsElapsed() / 1000;
    EXPECT_TRUE(hijo.waitForFinished(10000));
    std::printf("una corrida entera: %lld microsegundos\n", static_cast<long long>(duracion));
    return duracion;
}

void Informar(const char* que, int cortadas) { std::printf("%s: %d de %d corridas cortadas por la muerte\n", que, cortadas, kVeces); }

}  // namespace

TEST(CortesAlAzar, PrimeraAperturaDeUnaBaseVieja) {
    std::mt19937 azar(std::random_device{}());
    auto preparar = [](const prueba::Instalacion& i) {
        auto cn = prueba::NuevaBase(i.Ruta(QStringLiteral("vieja.mdb")));
        prueba::CrearBaseVieja(*cn);
        return QStringList{QStringLiteral("esquema"), i.Ruta(QStringLiteral("vieja.mdb")), QString(), QStringLiteral("0")};
    };
    qint64 duracion;
    {
        prueba::Instalacion i;
        duracion = Duracion(preparar(i));
    }
    int cortadas = 0;
    for (int vez = 0; vez < kVeces; ++vez) {
        SCOPED_TRACE(vez);
        prueba::Instalacion i;
        cortadas += MatarAlAzar(preparar(i), duracion, azar);
        ado::Connection& cn = qolta::adocntEmpresaActual();
        cn.Open(i.Ruta(QStringLiteral("vieja.mdb")));
        // Each step whole or not at all.
        const bool tabla = ado::DeclaredColumnType(cn, QStringLiteral("tpo_documento")).has_value();
        EXPECT_EQ(ado::DeclaredColumnType(cn, QStringLiteral("Clientes"), QStringLiteral("idDocumento")).has_value(), tabla);
        EXPECT_EQ(ado::DeclaredColumnType(cn, QStringLiteral("FacturasCompras"), QStringLiteral("NroDespachoImportacion")).has_value(), tabla);
        if (tabla) EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT count(*) FROM tpo_documento")), QStringLiteral("38"));
        const bool idtasa = ado::DeclaredColumnType(cn, QStringLiteral("cuentasimputacion"), QStringLiteral("idtasa")).has_value();
        EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT count(*) FROM TiposDeComprobantes")), idtasa ? QStringLiteral("4") : QStringLiteral("2"));
        // The next opening completes it.
        qolta::AplicarPasoVersion171();
        qolta::AplicarPasoVersion20();
        const qolta::PasosPendientes p = qolta::PasosPendientesEmpresa(cn);
        EXPECT_FALSE(p.version171 || p.version20);
        cn.Close();
    }
    Informar("primera apertura", cortadas);
}

TEST(CortesAlAzar, RenombreAlArrancarConUnGuardadoCortado) {
    std::mt19937 azar(std::random_device{}());
    auto preparar = [](const prueba::Instalacion& i) {
        i.Empresa(1, prueba::kCuit, QStringLiteral("vieja.mdb"), 2000);
        prueba::DejarDiario(i, QStringLiteral("vieja.mdb"));
        return QStringList{QStringLiteral("renombrar"), i.maestra, i.bases, QStringLiteral("1"), prueba::kCuit, QStringLiteral("vieja.mdb"), QString()};
    };
    qint64 duracion;
    QString importes;
    {
        prueba::Instalacion i;
        duracion = Duracion(preparar(i));
        importes = i.Importes(prueba::kCuit + QStringLiteral(".mdb"));
    }
    int cortadas = 0;
    for (int vez = 0; vez < kVeces; ++vez) {
        SCOPED_TRACE(vez);
        prueba::Instalacion i;
        cortadas += MatarAlAzar(preparar(i), duracion, azar);
        i.Arrancar();
        EXPECT_EQ(i.NombreBD(1), prueba::kCuit + QStringLiteral(".mdb"));
        EXPECT_EQ(i.Importes(prueba::kCuit + QStringLiteral(".mdb")), importes);
        EXPECT_EQ(i.Archivos(), QStringList{prueba::kCuit + QStringLiteral(".mdb")});
    }
    Informar("renombre al arrancar", cortadas);
}

TEST(CortesAlAzar, EliminacionDeUnaEmpresaConUnGuardadoCortado) {
    std::mt19937 azar(std::random_device{}());
    const QString nombre = prueba::kCuit + QStringLiteral(".mdb");
    auto preparar = [&](const prueba::Instalacion& i) {
        i.Empresa(1, prueba::kCuit, nombre, 2000);
        prueba::DejarDiario(i, nombre);
        return QStringList{QStringLiteral("eliminar"), i.Ruta(nombre), QString()};
    };
    qint64 duracion;
    {
        prueba::Instalacion i;
        duracion = Duracion(preparar(i));
    }
    int cortadas = 0;
    for (int vez = 0; vez < kVeces; ++vez) {
        SCOPED_TRACE(vez);
        prueba::Instalacion i;
        cortadas += MatarAlAzar(preparar(i), duracion, azar);
        if (QFileInfo::exists(i.Ruta(nombre))) {
            // Killed before the file went: the company is whole.
            i.Arrancar();
            EXPECT_TRUE(i.Importes(nombre).startsWith(QLatin1String("6000|")));
            continue;
        }
        // Gone: another company that takes the CUIT's name keeps its own rows.
        {
            auto cn = prueba::AbrirBase(i.maestra);
            cn->Execute(QStringLiteral("DELETE FROM Empresas WHERE IdEmpresa=1"));
        }
        i.Empresa(2, prueba::kCuit, QStringLiteral("otra.mdb"), 1);
        i.Arrancar();
        EXPECT_EQ(i.NombreBD(2), nombre);
        EXPECT_EQ(i.Importes(nombre), QStringLiteral("3|303"));
    }
    Informar("eliminación", cortadas);
}
