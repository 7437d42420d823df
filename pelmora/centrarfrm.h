#pragma once
// Two small public classes: CentrarFrm centres a window in the desktop work
// area (a normal window only); optButton gives the index of the selected
// option button of an array.

#include "com/registry.h"
#include "com/variant.h"

#include <QList>

class QAbstractButton;
class QWidget;

namespace pelmora {

class CentrarFrm : public com::Object {
public:
    // Moves only the left and top edges; a minimised or maximised window, or
    // no work area, moves nothing. The result is always Empty.
    com::Variant Centrar(QWidget& frm);
};

class optButton : public com::Object {
public:
    // Index (from the array's lower bound) of the first checked button; -1
    // when none is checked.
    std::int16_t CualOpt(const QList<QAbstractButton*>& opt, int limiteInferior = 0) const;
};

}  // namespace pelmora
