#pragma once
// Tells the windows below the main window how to reach the windows above
// them: the main window's services, the VAT book that the customer and
// supplier panels open, the totals panel that the VAT windows host; and has
// the printer refuse files the program never writes (shell/destinos.h). The main
// window calls it when it is made; a program or test that opens a lower
// window before any main window calls it first. Calling it again is harmless.

namespace qolta {

void RegistrarVentanas();

}  // namespace qolta
