#pragma once
// Faults of a ui script become test failures; CapturaFallos collects them
// instead, for the tests of the script itself.

#include <QStringList>

namespace prueba {

void FallosDelGuionAGtest();

class CapturaFallos {
public:
    CapturaFallos();
    ~CapturaFallos();
    const QStringList& Fallos() const { return fallos_; }

private:
    QStringList fallos_;
};

}  // namespace prueba
