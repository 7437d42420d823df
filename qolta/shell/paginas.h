#pragma once
// Page breaks of the printouts drawn straight on the system printer: each
// page has its header at the top and its footer at the bottom, and nothing
// printed between them reaches the footer.

#include <functional>

namespace printer {
class Printer;
}

namespace qolta {

// Before a block `alto` high (in the printer's scale) is printed from the
// printer's current position: when its bottom would reach `piso`, the top of
// the page's footer, the footer is printed, a new page begun and its header
// printed, and true is returned; the block then goes where the header left
// the position.
bool SaltarPaginaSiNoCabe(printer::Printer& pr, double alto, double piso, const std::function<void()>& pie,
                          const std::function<void()>& encabezado);

}  // namespace qolta
