/*
 * Sends keys, typed text and mouse clicks as QTest events and runs pending events after each one,
 * so a widget's reaction to one key happens before the next. Tecla and Teclear aim at whichever
 * widget has the focus at that moment and fail the test through Foco when none has it. TeclearEn
 * aims at a given widget instead. ClicEnCaracter finds its click point by probing the line edit's
 * caret positions, and ListaCerrada checks the popup, the active window and the focus.
 */
#include "support/teclado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace prueba {
namespace {

QWidget* Foco(const QString& tecla) {
    QWidget* foco = QApplication::focusWidget();
    // EXPECT rather than ASSERT lets the test go on; callers skip the key when this returns null.
    EXPECT_NE(foco, nullptr) << "no widget has the focus for " << tecla.toStdString();
    return foco;
}

}  // namespace

void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods) {
    // The key code, written in hex, names the key in a failure message.
    QWidget* foco = Foco(QString::number(tecla, 16));
    if (!foco) return;
    QTest::keyPress(foco, tecla, mods);
    QCoreApplication::processEvents();
    // The key is let go where the focus is then: pressing it may have
    // closed the widget it was pressed in (a cell's editor).
    QWidget* ahora = QApplication::focusWidget();
    QTest::keyRelease(ahora ? ahora : foco, tecla, mods);
    QCoreApplication::processEvents();
}

void Teclear(const QString& texto) {
    for (const QChar c : texto) {
        if (c == QLatin1Char('\b')) {
            Tecla(Qt::Key_Backspace);
            continue;
        }
        QWidget* foco = Foco(QString(c));
        if (!foco) return;
        // A letter's key is its capital; a capital is typed with Shift.
        const auto tecla = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, foco, tecla, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

void TeclearEn(QWidget* destino, const QString& texto) {
    for (const QChar c : texto) {
        // Backspace carries no text, so the widget deletes a character rather than inserting one.
        const auto tecla = c == QLatin1Char('\b') ? Qt::Key_Backspace : Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, destino, tecla, c == QLatin1Char('\b') ? QString() : QString(c),
                            c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

void ClicEnCaracter(QWidget* caja, int caracter) {
    auto* linea = qobject_cast<QLineEdit*>(caja);
    if (!linea) linea = caja->findChild<QLineEdit*>();
    ASSERT_NE(linea, nullptr) << "no text box to click in";
    const int y = linea->height() / 2;
    int desde = -1, hasta = -1;
    // Scans every pixel column along the middle line, keeping the first and last x that put the
    // caret before the character. The click goes to their midpoint, so a run from 40 to 48 is
    // clicked at 44.
    for (int x = 0; x < linea->width(); ++x) {
        if (linea->cursorPositionAt(QPoint(x, y)) != caracter) continue;
        if (desde < 0) desde = x;
        hasta = x;
    }
    ASSERT_GE(desde, 0) << "no place in the box puts the caret before character " << caracter;
    QTest::mouseClick(linea, Qt::LeftButton, {}, QPoint((desde + hasta) / 2, y));
    QCoreApplication::processEvents();
}

void ListaCerrada(QWidget* ventana) {
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a drop-down list is still open";
    EXPECT_EQ(QApplication::activeWindow(), ventana->window()) << "the window lost the keyboard";
    EXPECT_TRUE(ventana->window()->isAncestorOf(QApplication::focusWidget())) << "the focus is not in the window";
}

}  // namespace prueba
