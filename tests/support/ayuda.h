#pragma once
// The help a window opened, as the user gets it from the program's own help
// folder.

#include <QString>

namespace ui {
class Guion;
}

namespace prueba {

// The script shows exactly one thing: the help page of that name, at that
// anchor, which the help folder holds (with the anchor's element), so the
// browser opens it instead of the program saying it found no page.
void AyudaAbierta(const ui::Guion& guion, const QString& pagina, const QString& ancla = {});

}  // namespace prueba
