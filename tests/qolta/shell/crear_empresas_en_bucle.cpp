// Creates companies one after the other, each with its database, through the
// routine the company window creates them with. Writes "fila <code> <file>"
// once a company's row is inserted (its transaction still open) and "<code>"
// once the company is created, each on a line of its own.
//   crear_empresas_en_bucle <master> <company folder> <template> <first code> [count]
// Without a count it goes on until it is killed. Company n has a CUIT of its
// own, the same in every run, so that a creation cut short is made again by
// the next run.
#include "ado/connection.h"
#include "com/error.h"
#include "shell/archivosempresa.h"
#include "shell/verificadorcuit.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

QString CuitDe(long codigo) {
    const QString diez = QStringLiteral("30%1").arg(codigo, 8, 10, QLatin1Char('0'));
    for (char digito = '0'; digito <= '9'; ++digito)
        if (qolta::VerificarCUIT(diez + QLatin1Char(digito))) return diez + QLatin1Char(digito);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "uso: crear_empresas_en_bucle <maestra> <carpeta> <plantilla> <desde> [cantidad]\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[2]);
    const QString plantilla = QString::fromLocal8Bit(argv[3]);
    const long desde = std::atol(argv[4]);
    const long cantidad = argc > 5 ? std::atol(argv[5]) : 0;
    try {
        ado::Connection maestra;
        maestra.SetConnectionString(QString::fromLocal8Bit(argv[1]));
        maestra.Open();
        for (long codigo = desde; cantidad == 0 || codigo < desde + cantidad; ++codigo) {
            const QString cuit = CuitDe(codigo);
            qolta::CrearBaseConEmpresa(maestra, carpeta, plantilla, QString(), cuit, [&](const QString& nombre) {
                maestra.Execute(QStringLiteral("INSERT INTO Empresas VALUES (%1,'Empresa %1','Calle 1','5000',21,10.5,3,4,'03-2024',"
                                               "'%2','',False,0,0,'','','%3')")
                                    .arg(codigo)
                                    .arg(cuit, nombre));
                std::printf("fila %ld %s\n", codigo, qPrintable(nombre));
                std::fflush(stdout);
            });
            std::printf("%ld\n", codigo);
            std::fflush(stdout);
        }
        maestra.Close();
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
