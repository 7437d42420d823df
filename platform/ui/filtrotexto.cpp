/*
 * Keeps control characters out of line edits and gives a box a paste that passes the clipboard
 * text through a reading function first. The validators strip control characters and move the
 * caret back by those removed before it; the capitals one then uppercases. PegarLeyendo installs a
 * filter, owned by the box, that takes the paste key and rebuilds the context menu so its paste
 * entry calls the same routine.
 */
#include "ui/filtrotexto.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace ui {

namespace {

// The paste entry of a line edit's standard menu, named as the toolkit names
// it (by its object name where the toolkit gives one).
bool EsPegar(const QAction& accion) {
    // Matches by object name, or by a label that starts with the toolkit's translated paste text,
    // so a label with more after it still counts.
    return accion.objectName() == QLatin1String("edit-paste") ||
           (!accion.text().isEmpty() && accion.text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")));
}

// Takes the box's paste over: the box's own would cut the text to the
// length limit before its separators were out, losing a digit.
class PegadoDeCifras : public QObject {
public:
    PegadoDeCifras(QLineEdit& caja, std::function<std::optional<QString>(const QString&)> leer)
        : QObject(&caja), caja_(caja), leer_(std::move(leer)) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // A read-only box keeps its own handling, and events of other objects pass on untouched.
        if (objeto != &caja_ || caja_.isReadOnly()) return false;
        if (evento->type() == QEvent::KeyPress) {
            if (!static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Paste)) return false;
            Pegar();
            return true;
        }
        if (evento->type() == QEvent::ContextMenu) {
            // The box's own menu, whose "Pegar" pastes as above.
            QMenu* menu = caja_.createStandardContextMenu();
            for (QAction* accion : menu->actions()) {
                if (!EsPegar(*accion)) continue;
                // Cutting the box's own slot keeps its paste from also running, which would cut
                // the text at the length limit.
                disconnect(accion, &QAction::triggered, &caja_, nullptr);
                connect(accion, &QAction::triggered, this, &PegadoDeCifras::Pegar);
            }
            // A fresh menu is built on each right click; this frees it once it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(evento)->globalPos());
            return true;
        }
        return false;
    }

private:
    void Pegar() {
        // An empty result inserts nothing; insert replaces any selected text.
        if (const auto texto = leer_(QGuiApplication::clipboard()->text())) caja_.insert(*texto);
    }

    QLineEdit& caja_;
    std::function<std::optional<QString>(const QString&)> leer_;
};

}  // namespace

QValidator::State SinCaracteresDeControl::validate(QString& texto, int& posicion) const {
    QString limpio;
    int antesDelCursor = 0;
    // Example: "a<tab>b" with the caret at 3: the tab at index 1 lies before the caret, so the
    // text becomes "ab" and the caret 2.
    for (int i = 0; i < texto.size(); ++i) {
        if (texto.at(i).category() != QChar::Other_Control) {
            limpio += texto.at(i);
        } else if (i < posicion) {
            ++antesDelCursor;
        }
    }
    if (limpio.size() != texto.size()) {
        texto = limpio;
        posicion -= antesDelCursor;
    }
    // Always Acceptable: the cleaned text is never refused.
    return Acceptable;
}

QValidator::State EnMayusculas::validate(QString& texto, int& posicion) const {
    const State estado = SinCaracteresDeControl::validate(texto, posicion);
    texto = texto.toUpper();
    return estado;
}

void SinControlEnCaja(QLineEdit& caja) {
    // A box's own validator is left in place.
    if (!caja.validator()) caja.setValidator(new SinCaracteresDeControl(&caja));
}

QString SoloCifras(QStringView texto) {
    QString cifras;
    cifras.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) cifras += c;
    return cifras;
}

void PegarSoloCifras(QLineEdit& caja) {
    PegarLeyendo(caja, [](const QString& texto) { return std::optional<QString>(SoloCifras(texto)); });
}

void PegarLeyendo(QLineEdit& caja, std::function<std::optional<QString>(const QString&)> leer) {
    caja.installEventFilter(new PegadoDeCifras(caja, std::move(leer)));
}

}  // namespace ui
