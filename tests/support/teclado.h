#pragma once
// Keys and focus as Qt delivers them to a user: each key to the widget that
// has the focus when it is pressed, with the event loop run after it as it
// runs between two keys of a user. What the platform says about a list that
// a key dropped down (its window takes the keyboard) then arrives while the
// list is open, as on a desktop, and not once it has closed, which would
// leave the window without the keyboard and its focus events unsent.

#include <QString>
#include <Qt>

class QWidget;

namespace prueba {

// One key where the focus is.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The text one character after the other where the focus is (the first key
// may open an editor that takes the rest): each key carries its character,
// accented letters and combining marks included; '\b' is Backspace.
void Teclear(const QString& texto);
// The same into that widget, wherever the focus is (a window not active).
void TeclearEn(QWidget* destino, const QString& texto);

// A click of the mouse on the text of a box (or of the box inside a date or
// spin box) where the caret goes before its character `caracter`: the
// middle of the places that put it there.
void ClicEnCaracter(QWidget* caja, int caracter);

// After a choice closed a drop-down list: no list is open any more and the
// keyboard is back in the window, with the focus in it, as for a user.
void ListaCerrada(QWidget* ventana);

}  // namespace prueba
