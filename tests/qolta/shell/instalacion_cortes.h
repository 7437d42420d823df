#pragma once
// A program folder for the tests of cuts: master, template and company
// folder, companies with files, the child that works on a company's file and
// dies at a chosen point (cortar_archivos), and the next start.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "shell/archivosempresa.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace prueba {

inline const QString kCuit = QStringLiteral("20333333334");

// A program folder of its own: master, template and company folder.
struct Instalacion {
    Instalacion() {
        qolta::esquema::CrearMaestra(maestra, QString());
        qolta::esquema::CrearPlantilla(plantilla, QString());
        QDir().mkpath(bases);
    }
    QString Ruta(const QString& nombre) const { return QDir(bases).filePath(nombre); }

    // A company of the master, with a copy of the template holding that many
    // purchase vouchers (three amount rows each) unless the name is empty.
    void Empresa(int codigo, const QString& cuit, const QString& nombreBD, int comprobantes) const {
        auto cn = prueba::AbrirBase(maestra);
        cn->Execute(QStringLiteral("INSERT INTO Empresas VALUES (%1,'Empresa %1','Calle 1','5000',21,10.5,3,4,'03-2024','%2','',False,0,0,'','','%3')")
                        .arg(codigo)
                        .arg(cuit, nombreBD));
        if (nombreBD.isEmpty()) return;
        ASSERT_TRUE(QFile::copy(plantilla, Ruta(nombreBD)));
        auto base = prueba::AbrirBase(Ruta(nombreBD));
        prueba::LlenarCompras(*base, comprobantes);
    }
    QString NombreBD(int codigo) const {
        auto cn = prueba::AbrirBase(maestra);
        return prueba::Filas(*cn, QStringLiteral("SELECT NombreBD FROM Empresas WHERE IdEmpresa=%1").arg(codigo));
    }
    // The amount rows of a company file, counted and summed; the error's
    // number when it does not open.
    QString Importes(const QString& nombre) const {
        try {
            auto cn = prueba::AbrirBase(Ruta(nombre));
            return prueba::Filas(*cn, QStringLiteral("SELECT count(*), sum(Importe) FROM ImportesCompras"));
        } catch (const com::Error& e) {
            return QStringLiteral("error %1").arg(e.Number());
        }
    }
    // The files of the company folder, the lock files of the programs aside.
    QStringList Archivos() const {
        QStringList archivos = QDir(bases).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        archivos.removeIf([](const QString& a) { return a.endsWith(QLatin1String(".lock")); });
        return archivos;
    }
    // The next start: the pass over the folder, then the rename of every
    // company whose file is not named after its CUIT.
    void Arrancar() const {
        auto cn = prueba::AbrirBase(maestra);
        qolta::OrdenarCarpetaDeBases(*cn, bases);
        ado::Recordset rs = cn->Execute(QStringLiteral("SELECT IdEmpresa, CUIT, NombreBD FROM Empresas ORDER BY IdEmpresa"));
        for (; !rs.Eof(); rs.MoveNext())
            if (rs(2).Value().ToText() != rs(1).Value().ToText() + QStringLiteral(".mdb"))
                qolta::RenombrarBaseDeEmpresa(*cn, bases, QString(), rs(0).Value().CLng(), rs(1).Value().ToText(), rs(2).Value().ToText());
    }

    prueba::Carpeta carpeta;
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    const QString plantilla = carpeta.Ruta(QStringLiteral("QOLTA.mdb"));
    const QString bases = carpeta.Ruta(QStringLiteral("bases"));
};

// Runs the child to its end or its death; true when it was killed.
inline bool Cortar(const QStringList& argumentos) {
    QProcess hijo;
    hijo.start(QStringLiteral(QOLTA_CORTAR_ARCHIVOS), argumentos);
    EXPECT_TRUE(hijo.waitForFinished(60000));
    if (hijo.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString() << hijo.readAllStandardOutput().toStdString();
    }
    return hijo.exitStatus() == QProcess::CrashExit;
}

// A save cut short in the company's file: every amount row deleted, the
// changed pages written into the file, the old ones in its journal.
inline void DejarDiario(const Instalacion& i, const QString& nombre) {
    const QByteArray antes = prueba::SumaDeArchivo(i.Ruta(nombre));
    ASSERT_TRUE(Cortar({QStringLiteral("diario"), i.Ruta(nombre), QStringLiteral("DELETE FROM ImportesCompras")}));
    ASSERT_TRUE(QFileInfo::exists(i.Ruta(nombre) + QStringLiteral("-journal")));
    ASSERT_NE(prueba::SumaDeArchivo(i.Ruta(nombre)), antes);  // without its journal the file is not what was committed
}

}  // namespace prueba
