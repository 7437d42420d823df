// A company's file stays whole, and its own, when the work on it is cut
// short: a child process is killed at chosen points of the start-up rename,
// of a company's deletion and of the schema steps, or leaves a save cut short
// (its journal) beside the file; the next start or opening then finds every
// company whole.
#include "qolta/shell/base_vieja.h"
#include "qolta/shell/instalacion_cortes.h"
#include "shell/pasosesquema.h"
#include "shell/variables.h"

using prueba::Cortar;
using prueba::Instalacion;
using prueba::kCuit;

// The start-up rename of a company whose CUIT was corrected, with or without
// a save cut short pending, cut at each of its steps: at the next start the
// file has the CUIT's name, the record names it, and it holds what was
// committed, in one copy.
TEST(ArchivosCortados, UnRenombreCortadoSeTerminaAlArrancar) {
    struct Caso {
        const char* nombre;
        bool diario;
        const char* punto;  // "" runs to the end
    };
    const Caso casos[] = {
        {"entero", false, ""},
        {"entero con un guardado cortado", true, ""},
        {"cortado tras cambiar el registro", true, "registro renombrado"},
        {"cortado tras renombrar el archivo", true, "archivo renombrado"},
        {"cortado tras renombrar, sin diario", false, "archivo renombrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Instalacion i;
        i.Empresa(1, kCuit, QStringLiteral("vieja.mdb"), 400);
        const QString importes = i.Importes(QStringLiteral("vieja.mdb"));
        ASSERT_TRUE(importes.startsWith(QLatin1String("1200|")));
        if (c.diario) prueba::DejarDiario(i, QStringLiteral("vieja.mdb"));
        EXPECT_EQ(Cortar({QStringLiteral("renombrar"), i.maestra, i.bases, QStringLiteral("1"), kCuit, QStringLiteral("vieja.mdb"),
                          QLatin1String(c.punto)}),
                  *c.punto != 0);
        i.Arrancar();
        EXPECT_EQ(i.NombreBD(1), kCuit + QStringLiteral(".mdb"));
        EXPECT_EQ(i.Importes(kCuit + QStringLiteral(".mdb")), importes);
        EXPECT_EQ(i.Archivos(), QStringList{kCuit + QStringLiteral(".mdb")});
    }
}

// A deleted company's journal never reaches the company that later takes its
// CUIT's name: a deletion takes the journal with the file, one cut between
// the two (or made by an older version, which left the journal) leaves a
// journal that the next start sets aside.
TEST(ArchivosCortados, ElDiarioDeUnaEmpresaEliminadaNoLlegaAOtra) {
    struct Caso {
        const char* nombre;
        const char* punto;  // of the deletion; nullptr: only the file goes, as an older version did
        bool apartado;      // the journal is set aside
    };
    const Caso casos[] = {
        {"eliminación entera", "", false},
        {"cortada entre el archivo y su diario", "archivo eliminado", true},
        {"de una versión anterior", nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Instalacion i;
        const QString nombre = kCuit + QStringLiteral(".mdb");
        i.Empresa(1, kCuit, nombre, 400);
        prueba::DejarDiario(i, nombre);
        if (c.punto) {
            EXPECT_EQ(Cortar({QStringLiteral("eliminar"), i.Ruta(nombre), QLatin1String(c.punto)}), *c.punto != 0);
        } else {
            ASSERT_TRUE(QFile::remove(i.Ruta(nombre)));
        }
        {
            auto cn = prueba::AbrirBase(i.maestra);
            cn->Execute(QStringLiteral("DELETE FROM Empresas WHERE IdEmpresa=1"));
        }
        // Another company's CUIT is corrected to the deleted one's.
        i.Empresa(2, kCuit, QStringLiteral("otra.mdb"), 1);
        const QString propios = i.Importes(QStringLiteral("otra.mdb"));
        i.Arrancar();
        EXPECT_EQ(i.NombreBD(2), nombre);
        EXPECT_EQ(i.Importes(nombre), propios);
        const QStringList archivos = i.Archivos();
        ASSERT_EQ(archivos.size(), c.apartado ? 2 : 1) << archivos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(archivos.contains(nombre), true);
        if (c.apartado) {
            const QString apartado = archivos[archivos[0] == nombre ? 1 : 0];
            EXPECT_TRUE(apartado.startsWith(kCuit + QStringLiteral("-apartado-")) && apartado.endsWith(QLatin1String(".mdb-journal")))
                << apartado.toStdString();
        }
        // The next start leaves the set-aside journal where it is.
        i.Arrancar();
        EXPECT_EQ(i.Archivos(), archivos);
    }
}

// A master of an older version holds two companies with one CUIT: the second
// one never gets the first one's file, whether its own is missing or there.
TEST(ArchivosCortados, UnCuitRepetidoNoDaElArchivoDeOtraEmpresa) {
    Instalacion i;
    const QString nombre = kCuit + QStringLiteral(".mdb");
    i.Empresa(1, kCuit, nombre, 1);
    i.Empresa(2, kCuit, QString(), 0);
    i.Empresa(3, kCuit, QStringLiteral("tercera.mdb"), 2);
    {
        auto cn = prueba::AbrirBase(i.maestra);
        cn->Execute(QStringLiteral("UPDATE Empresas SET NombreBD='falta.mdb' WHERE IdEmpresa=2"));
    }
    auto cn = prueba::AbrirBase(i.maestra);
    for (const auto& [codigo, archivo] : {std::pair{2, QStringLiteral("falta.mdb")}, std::pair{3, QStringLiteral("tercera.mdb")}}) {
        SCOPED_TRACE(codigo);
        const auto dejada = qolta::RenombrarBaseDeEmpresa(*cn, i.bases, QString(), codigo, kCuit, archivo);
        ASSERT_TRUE(dejada.has_value());
        EXPECT_EQ(dejada->numero, 58);
        EXPECT_TRUE(dejada->motivo.contains(nombre)) << dejada->motivo.toStdString();
        EXPECT_EQ(i.NombreBD(codigo), archivo);
    }
    EXPECT_TRUE(i.Importes(nombre).startsWith(QLatin1String("3|")));
    EXPECT_TRUE(i.Importes(QStringLiteral("tercera.mdb")).startsWith(QLatin1String("6|")));
}

// The schema steps on the first opening of an old company file, killed at
// each of their points: each step is in the file whole or not at all, and
// the next opening completes the file.
TEST(ArchivosCortados, UnPasoDeEsquemaCortadoNoQuedaAMedias) {
    struct Caso {
        const char* punto;
        int vez;
        bool paso171;  // the first step is in the file
    };
    const Caso casos[] = {
        {"columnas de la version 171", 1, false}, {"fin de la version 171", 1, false}, {"tabla de documentos", 1, true},
        {"columna de documento", 1, true},        {"columna de documento", 2, true},   {"tipo de documento", 1, true},
        {"tipo de documento", 20, true},          {"tipo de documento", 38, true},     {"fin de la version 20", 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.punto << " " << c.vez);
        Instalacion i;
        const QString ruta = i.Ruta(QStringLiteral("vieja.mdb"));
        {
            auto cn = prueba::NuevaBase(ruta);
            prueba::CrearBaseVieja(*cn);
        }
        ASSERT_TRUE(Cortar({QStringLiteral("esquema"), ruta, QLatin1String(c.punto), QString::number(c.vez)}));
        ado::Connection& cn = qolta::adocntEmpresaActual();
        cn.Open(ruta);
        qolta::PasosPendientes p = qolta::PasosPendientesEmpresa(cn);
        EXPECT_EQ(p.version171, !c.paso171);
        EXPECT_TRUE(p.version20);
        // Nothing of the second step: no table, no column.
        EXPECT_FALSE(ado::DeclaredColumnType(cn, QStringLiteral("tpo_documento")).has_value());
        EXPECT_EQ(prueba::Columnas(cn, QStringLiteral("Clientes")).size(), 8);
        EXPECT_EQ(prueba::Columnas(cn, QStringLiteral("Proveedores")).size(), c.paso171 ? 12 : 11);
        EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT count(*) FROM TiposDeComprobantes")), c.paso171 ? QStringLiteral("4") : QStringLiteral("2"));

        qolta::AplicarPasoVersion171();
        qolta::AplicarPasoVersion20();
        p = qolta::PasosPendientesEmpresa(cn);
        EXPECT_FALSE(p.version171);
        EXPECT_FALSE(p.version20);
        EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT count(*) FROM tpo_documento")), QStringLiteral("38"));
        cn.Close();
    }
}

// The number key's step on an old file with vouchers, killed at each of its
// points after the first two steps: no column, no index and no key is in the
// file, and the next opening completes it.
TEST(ArchivosCortados, ElPasoDeLaClaveCortadoNoQuedaAMedias) {
    const std::pair<const char*, int> casos[] = {
        {"columna de la clave del numero", 1}, {"columna de la clave del numero", 2}, {"fin de la clave del numero", 1}};
    for (const auto& [punto, vez] : casos) {
        SCOPED_TRACE(testing::Message() << punto << " " << vez);
        Instalacion i;
        const QString ruta = i.Ruta(QStringLiteral("vieja.mdb"));
        {
            auto cn = prueba::NuevaBase(ruta);
            prueba::CrearBaseVieja(*cn);
            cn->Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,NroComprobante,IdProveedor,Periodo) "
                                       "VALUES (1,'a-0001-00000833',1,'03-2024')"));
        }
        ASSERT_TRUE(Cortar({QStringLiteral("esquema"), ruta, QLatin1String(punto), QString::number(vez)}));
        ado::Connection& cn = qolta::adocntEmpresaActual();
        cn.Open(ruta);
        qolta::PasosPendientes p = qolta::PasosPendientesEmpresa(cn);
        EXPECT_FALSE(p.version20);
        EXPECT_TRUE(p.claveNumero);
        for (const QString& tabla : {QStringLiteral("FacturasCompras"), QStringLiteral("FacturasVentas")})
            EXPECT_FALSE(ado::DeclaredColumnType(cn, tabla, QStringLiteral("NroComprobanteClave")).has_value()) << tabla.toStdString();
        EXPECT_FALSE(ado::IndexExists(cn, QStringLiteral("FacturasComprasClave")));

        qolta::AplicarPasoClaveDelNumero();
        EXPECT_FALSE(qolta::PasosPendientesEmpresa(cn).claveNumero);
        EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT NroComprobanteClave FROM FacturasCompras")), QStringLiteral("A833"));
        cn.Close();
    }
}
