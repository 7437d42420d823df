#include "com/memoria.h"

#include <QCoreApplication>
#include <QEvent>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace com {

bool ConservarMemoriaLiberada() {
    // Fixed values also stop the allocator from moving the mapping threshold
    // on its own, so the same block sizes behave the same at every fill.
    constexpr int kMapeoDirecto = 32 * 1024 * 1024;  // the largest the allocator accepts
    constexpr int kRecorte = 1024 * 1024 * 1024;
    const bool mapeo = mallopt(M_MMAP_THRESHOLD, kMapeoDirecto) == 1;
    const bool recorte = mallopt(M_TRIM_THRESHOLD, kRecorte) == 1;
    return mapeo && recorte;
}

void DevolverMemoriaLiberada() { malloc_trim(0); }

std::size_t MemoriaResidente() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long total = 0, residente = 0;
    const bool leido = std::fscanf(f, "%lu %lu", &total, &residente) == 2;
    std::fclose(f);
    return leido ? std::size_t(residente) * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
}

DevolucionDeMemoria::DevolucionDeMemoria(std::chrono::milliseconds quieto, QObject* parent) : QObject(parent) {
    espera_.setSingleShot(true);
    espera_.setInterval(quieto);
    connect(&espera_, &QTimer::timeout, this, [this] {
        DevolverMemoriaLiberada();
        emit Devuelta();
    });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    espera_.start();
}

DevolucionDeMemoria::~DevolucionDeMemoria() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool DevolucionDeMemoria::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        espera_.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

}  // namespace com
