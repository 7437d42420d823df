/*
 * Keeps freed memory inside the process. It sets the C allocator's thresholds so freed heap space
 * is not handed back, and keeps freed cell blocks in one list per power-of-two size, under a
 * mutex, up to 32 MiB in all. DevolverMemoriaLiberada empties those lists and then trims the heap;
 * DevolucionDeMemoria calls it after a quiet spell of user input.
 */
#include "com/memoria.h"

#include <QCoreApplication>
#include <QEvent>

#include <malloc.h>

#include <bit>
#include <mutex>
#include <vector>

namespace com {

bool ConservarMemoriaLiberada() {
    // Fixed values also stop the allocator from moving the mapping threshold
    // on its own, so the same block sizes behave the same at every fill.
    constexpr int kMapeoDirecto = 32 * 1024 * 1024;  // the largest the allocator accepts
    constexpr int kRecorte = 1024 * 1024 * 1024;
    // mallopt returns 1 when it accepts a setting; the result is true only if both calls succeed,
    // and one may have taken effect even when the other did not.
    const bool mapeo = mallopt(M_MMAP_THRESHOLD, kMapeoDirecto) == 1;
    const bool recorte = mallopt(M_TRIM_THRESHOLD, kRecorte) == 1;
    return mapeo && recorte;
}

namespace {

constexpr unsigned kMenor = 11;  // 2 KiB
constexpr unsigned kMayor = 16;  // 64 KiB
constexpr std::size_t kLimite = std::size_t(32) << 20;

struct Guardados {
    std::mutex mutex;
    // Six lists, one for each exponent from 11 to 16; bytes is their total, kept within kLimite.
    std::vector<void*> porTamano[kMayor - kMenor + 1];
    std::size_t bytes = 0;
};

// Never destroyed: a grid that outlives the others at the program's end
// still gives its blocks back here.
Guardados& LosGuardados() {
    static Guardados* const g = new Guardados;
    return *g;
}

// The exponent picks the list: 4096 bytes has 12 trailing zeros, so it goes to list 1. Only
// guardable sizes may be passed, or the index falls outside the array.
std::vector<void*>& Clase(Guardados& g, std::size_t bytes) { return g.porTamano[std::countr_zero(bytes) - kMenor]; }

void VaciarGuardados() {
    Guardados& g = LosGuardados();
    std::vector<void*> fuera;
    {
        const std::lock_guard<std::mutex> guardia(g.mutex);
        for (auto& clase : g.porTamano) {
            fuera.insert(fuera.end(), clase.begin(), clase.end());
            // Swapping with an empty vector also frees the list's own storage, which clear would
            // keep.
            std::vector<void*>().swap(clase);
        }
        g.bytes = 0;
    }
    // The blocks are freed after the lock is released, so other threads wait only while the
    // pointers are moved.
    for (void* b : fuera) ::operator delete(b);
}

}  // namespace

bool BloqueGuardable(std::size_t bytes) {
    return std::has_single_bit(bytes) && bytes >= (std::size_t(1) << kMenor) && bytes <= (std::size_t(1) << kMayor);
}

void* TomarBloque(std::size_t bytes) {
    Guardados& g = LosGuardados();
    {
        const std::lock_guard<std::mutex> guardia(g.mutex);
        std::vector<void*>& clase = Clase(g, bytes);
        // The block returned last is taken first; on a miss, the new allocation is made outside
        // the lock.
        if (!clase.empty()) {
            void* b = clase.back();
            clase.pop_back();
            g.bytes -= bytes;
            return b;
        }
    }
    return ::operator new(bytes);
}

void DevolverBloque(void* bloque, std::size_t bytes) {
    Guardados& g = LosGuardados();
    {
        const std::lock_guard<std::mutex> guardia(g.mutex);
        // A block that would take the total past 32 MiB is freed instead: with 32 MiB less 1 KiB
        // kept, a 2 KiB block goes to the heap.
        if (g.bytes + bytes <= kLimite) {
            Clase(g, bytes).push_back(bloque);
            g.bytes += bytes;
            return;
        }
    }
    ::operator delete(bloque);
}

std::size_t BytesGuardados() {
    Guardados& g = LosGuardados();
    const std::lock_guard<std::mutex> guardia(g.mutex);
    return g.bytes;
}

void DevolverMemoriaLiberada() {
    VaciarGuardados();
    // The lists are emptied first, so their blocks are back in the heap before malloc_trim(0)
    // releases free pages.
    malloc_trim(0);
}

DevolucionDeMemoria::DevolucionDeMemoria(std::chrono::milliseconds quieto, QObject* parent) : QObject(parent) {
    espera_.setSingleShot(true);
    espera_.setInterval(quieto);
    connect(&espera_, &QTimer::timeout, this, [this] {
        DevolverMemoriaLiberada();
        emit Devuelta();
    });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    // The wait starts at construction, so the memory goes back after quieto even if no input ever
    // comes. Without an application, no filter is installed and only this first wait happens.
    espera_.start();
}

DevolucionDeMemoria::~DevolucionDeMemoria() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool DevolucionDeMemoria::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    // Only key presses, button presses and the wheel restart the wait; mouse moves do not.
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
