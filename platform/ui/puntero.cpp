#include "ui/puntero.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

int actual = vbDefault;

Qt::CursorShape Forma(int puntero) {
    switch (puntero) {
    case vbHourglass: return Qt::WaitCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

int MousePointer() {
    return actual;
}

// The program's pointer is one override cursor of its own, changed in place,
// so that any number of "set hourglass" calls is undone by one "default".
void SetMousePointer(int puntero) {
    if (puntero == actual)
        return;
    const bool habia = actual != vbDefault;
    actual = puntero;
    if (!qGuiApp)
        return;
    if (puntero == vbDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (habia)
        QGuiApplication::changeOverrideCursor(QCursor(Forma(puntero)));
    else
        QGuiApplication::setOverrideCursor(QCursor(Forma(puntero)));
}

RelojArena::RelojArena(int puntero) : anterior_(actual) {
    SetMousePointer(puntero);
}

RelojArena::~RelojArena() {
    SetMousePointer(anterior_);
}

}  // namespace ui
