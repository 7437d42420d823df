#pragma once
// Memory a large result frees (a book of a million vouchers, a long
// recordset) is kept for the next one instead of being handed back to the
// system at once: handing it back and taking it again page by page made the
// second book as slow as the first. It goes back to the system once the user
// has left the program alone for a while.

#include "com/bloques.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>

namespace com {

// The allocator keeps what is freed for reuse (blocks up to 32 MiB come from
// the reusable heap). For the program's start, before anything large is
// made; true when the allocator took the settings.
bool ConservarMemoriaLiberada();

// Hands the memory freed and kept back to the system now, the kept cell
// blocks (bloques.h) with it.
void DevolverMemoriaLiberada();

// Hands the kept memory back once no key, click or wheel has reached the
// application for `quieto`; each of them starts the wait again.
class DevolucionDeMemoria : public QObject {
    Q_OBJECT
public:
    explicit DevolucionDeMemoria(std::chrono::milliseconds quieto = std::chrono::seconds(30), QObject* parent = nullptr);
    ~DevolucionDeMemoria() override;

signals:
    void Devuelta();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTimer espera_;
};

}  // namespace com
