#include "shell/finprograma.h"

#include "shell/variables.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace qolta {
namespace {

constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler may do almost nothing: it writes a byte that the event
// loop reads, and the loop does the rest.
int tuberia[2] = {-1, -1};

extern "C" void AlRecibirSenal(int) {
    const int guardado = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(tuberia[1], &byte, 1);
    errno = guardado;
}

}  // namespace

void PrepararFinDelPrograma(QCoreApplication& app) {
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, &CerrarConexionesDelPrograma);
    if (tuberia[0] >= 0 || ::pipe2(tuberia, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct Anterior {
        int senal;
        struct sigaction accion;
    };
    std::vector<Anterior> anteriores;
    struct sigaction accion {};
    accion.sa_handler = AlRecibirSenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (const int senal : kSenales) {
        Anterior anterior{senal, {}};
        if (::sigaction(senal, nullptr, &anterior.accion) != 0 || anterior.accion.sa_handler == SIG_IGN) continue;
        if (::sigaction(senal, &accion, nullptr) == 0) anteriores.push_back(anterior);
    }
    auto* aviso = new QSocketNotifier(tuberia[0], QSocketNotifier::Read, &app);
    QObject::connect(aviso, &QSocketNotifier::activated, &app, [aviso, anteriores] {
        char bytes[16];
        while (::read(tuberia[0], bytes, sizeof bytes) > 0) {
        }
        aviso->setEnabled(false);
        for (const Anterior& a : anteriores) ::sigaction(a.senal, &a.accion, nullptr);
        // Every loop running ends, a modal box's included; one that starts
        // later (the main one, when the signal came while the program was
        // starting) ends as soon as it runs.
        QCoreApplication::exit(0);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
}

}  // namespace qolta
