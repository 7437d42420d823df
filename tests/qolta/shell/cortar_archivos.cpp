// Works on a company's file and is killed (SIGKILL, no clean-up, no
// rollback) at a chosen point of the work, as a power cut would stop it:
//   cortar_archivos diario <file> <statement>
//       runs the statement in a transaction that spills its pages into the
//       file, then dies: the file is left with its hot journal beside it
//   cortar_archivos renombrar <master> <folder> <code> <cuit> <file name> <point>
//   cortar_archivos eliminar <file> <point>
//   cortar_archivos esquema <file> <point> <n>
//       dies the n-th time the work reaches the point; "" runs to the end
// Writes "empieza" as the work begins and "fin" once it ended, each on a line
// of its own. Exits 0 when the work ended without reaching the point, 1 on an
// error.
#include "ado/connection.h"
#include "com/error.h"
#include "shell/archivosempresa.h"
#include "shell/pasosesquema.h"
#include "shell/puntosdecorte.h"
#include "shell/variables.h"

#include <QByteArray>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

[[noreturn]] void Morir() {
    ::kill(::getpid(), SIGKILL);
    std::abort();
}

void MorirEn(const QByteArray& punto, int vez) {
    if (punto.isEmpty()) return;
    qolta::VigilarPuntosDeCorte([punto, vez, veces = 0](const char* llegado) mutable {
        if (punto == llegado && ++veces == vez) Morir();
    });
}

QString Arg(char* a) { return QString::fromLocal8Bit(a); }

void Decir(const char* linea) {
    std::printf("%s\n", linea);
    std::fflush(stdout);
}

int Diario(const char* archivo, const char* sentencia) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    // A cache of a few pages: the changed pages go into the file before the
    // commit, their old contents being in the journal.
    for (const char* s : {"PRAGMA cache_size=1", "BEGIN", sentencia}) {
        if (sqlite3_exec(db, s, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return 1;
        }
    }
    Morir();
}

}  // namespace

int main(int argc, char** argv) {
    const QByteArray modo = argc > 1 ? argv[1] : "";
    try {
        if (modo == "diario" && argc == 4) return Diario(argv[2], argv[3]);
        if (modo == "renombrar" && argc == 8) {
            MorirEn(argv[7], 1);
            ado::Connection maestra;
            maestra.Open(Arg(argv[2]));
            Decir("empieza");
            const auto dejada = qolta::RenombrarBaseDeEmpresa(maestra, Arg(argv[3]), QString(), std::atoi(argv[4]), Arg(argv[5]), Arg(argv[6]));
            Decir("fin");
            if (dejada) std::printf("%d %s\n", dejada->numero, qPrintable(dejada->motivo));
            maestra.Close();
            return 0;
        }
        if (modo == "eliminar" && argc == 4) {
            MorirEn(argv[3], 1);
            Decir("empieza");
            const bool eliminada = qolta::EliminarBaseDeEmpresa(Arg(argv[2]));
            Decir("fin");
            return eliminada ? 0 : 1;
        }
        if (modo == "esquema" && argc == 5) {
            MorirEn(argv[3], std::atoi(argv[4]));
            qolta::adocntEmpresaActual().Open(Arg(argv[2]));
            Decir("empieza");
            qolta::AplicarPasoVersion171();
            qolta::AplicarPasoVersion20();
            qolta::AplicarPasoClaveDelNumero();
            Decir("fin");
            qolta::adocntEmpresaActual().Close();
            return 0;
        }
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    std::fprintf(stderr, "uso: cortar_archivos diario|renombrar|eliminar|esquema ...\n");
    return 2;
}
