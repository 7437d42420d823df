/*
 * Type-ahead and list limiting for combo boxes. Item and typed texts are compared after folding:
 * decomposed, marks dropped except a tilde on n, then case-folded. CompletarTecleado builds the
 * search text from the edit's text, its selection and the key, then finds an item with
 * BuscarPrefijoTecleado. It chooses that item through ElegirElementoCombo, so activated fires as
 * for a user's choice. AjustarALaLista makes the edit's text match an item, and LimitarALaLista
 * runs it at the end of each edit.
 */
#include "ui/combo.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace ui {

namespace {

constexpr char16_t kTildeCombinante = 0x0303;

// The text as the type-ahead compares it: accents left out, letters case-
// folded, ñ kept apart from n.
QString Plegado(const QString& texto) {
    // Decomposition splits "ó" into "o" plus a combining accent, which the loop drops. "Ñandú"
    // becomes N, U+0303, a, n, d, u, U+0301; the tilde is folded back into "Ñ", giving "Ñandu" and
    // then "ñandu".
    const QString separado = texto.normalized(QString::NormalizationForm_D);
    QString plegado;
    plegado.reserve(separado.size());
    for (const QChar c : separado) {
        if (c.category() != QChar::Mark_NonSpacing) {
            plegado.append(c);
        } else if (c.unicode() == kTildeCombinante && !plegado.isEmpty() &&
                   (plegado.back() == u'n' || plegado.back() == u'N')) {
            plegado.back() = plegado.back() == u'n' ? QChar(u'ñ') : QChar(u'Ñ');
        }
    }
    return plegado.toCaseFolded();
}

bool TeclaDeTexto(int codigoTecla) {
    // Codes 32 through 127 count as text. Above that, only printable code points up to 0xFFFF
    // count.
    if (codigoTecla >= 32 && codigoTecla <= 127) return true;
    return codigoTecla > 127 && codigoTecla <= 0xFFFF && QChar(char16_t(codigoTecla)).isPrint();
}

}  // namespace

void ElegirElementoCombo(QComboBox& cbo, int indice) {
    cbo.setCurrentIndex(indice);
    emit cbo.activated(indice);
    emit cbo.textActivated(cbo.itemText(indice));
}

bool ComienzaConLoTecleado(const QString& texto, const QString& tecleado) {
    return Plegado(texto).startsWith(Plegado(tecleado));
}

int BuscarPrefijoTecleado(const QComboBox& cbo, const QString& tecleado) {
    // An item equal to what was typed comes first: one whose name begins
    // another's ("Nota", "Nota de Débito") could not be chosen otherwise.
    const QString buscado = Plegado(tecleado);
    int primero = -1;
    for (int i = 0; i < cbo.count(); ++i) {
        const QString item = Plegado(cbo.itemText(i));
        // An exact match wins even when an earlier item only begins with the text.
        if (item == buscado) return i;
        if (primero < 0 && item.startsWith(buscado)) primero = i;
    }
    return primero;
}

std::optional<int> CompletarTecleado(QComboBox& cbo, int codigoTecla, bool limitarALista) {
    QLineEdit* edit = cbo.lineEdit();
    const QString texto = edit ? edit->text() : cbo.currentText();
    const bool haySeleccion = edit && edit->hasSelectedText();
    // Where the typed part ends: the selection's start, else the caret. Without a line edit it is
    // the end of the text.
    const int inicio = edit ? (haySeleccion ? edit->selectionStart() : edit->cursorPosition()) : int(texto.size());
    QString buscado;
    if (codigoTecla == 8) {
        // Backspace this close to the start drops the key and leaves no item chosen.
        if (inicio <= 1) {
            cbo.setCurrentIndex(-1);
            if (edit) edit->clear();
            return 0;
        }
        // With "Córdoba" shown and "rdoba" selected from 2, the search text is "C". Without a
        // selection, the last character goes wherever the caret stands.
        buscado = haySeleccion ? texto.left(inicio - 1) : texto.left(texto.size() - 1);
    } else if (TeclaDeTexto(codigoTecla)) {
        buscado = (haySeleccion ? texto.left(inicio) : texto) + QChar(char16_t(codigoTecla));
    } else {
        return std::nullopt;
    }
    const int indice = BuscarPrefijoTecleado(cbo, buscado);
    // No item found: the key goes through, or is dropped when the combo is limited to its list.
    if (indice < 0) return limitarALista ? 0 : codigoTecla;
    ElegirElementoCombo(cbo, indice);
    if (edit) {
        const QString item = cbo.itemText(indice);
        // The typed length is measured in composed form, so a letter and its accent count as one.
        // Typing "cor" against "Córdoba" leaves the caret at 3 and "doba" selected.
        const int tecleado = std::min(int(buscado.normalized(QString::NormalizationForm_C).size()), int(item.size()));
        edit->setText(item);
        edit->setSelection(tecleado, int(item.size()) - tecleado);
    }
    return 0;
}

int ElementoNombrado(const QComboBox& cbo, const QString& texto) {
    const QString buscado = Plegado(texto);
    // An empty text names no item; the loop never runs.
    for (int i = 0; !buscado.isEmpty() && i < cbo.count(); ++i)
        if (Plegado(cbo.itemText(i)) == buscado) return i;
    return -1;
}

void AjustarALaLista(QComboBox& cbo) {
    QLineEdit* edit = cbo.lineEdit();
    if (!edit) return;
    const int i = ElementoNombrado(cbo, edit->text());
    // Three cases. Unknown text goes back to the chosen item's text. A different item is chosen
    // with its click. The chosen item typed in another spelling only gets its own spelling back.
    if (i < 0) {
        const int elegido = cbo.currentIndex();
        edit->setText(elegido < 0 ? QString() : cbo.itemText(elegido));
    } else if (i != cbo.currentIndex()) {
        ElegirElementoCombo(cbo, i);
    } else if (edit->text() != cbo.itemText(i)) {
        edit->setText(cbo.itemText(i));
    }
}

void LimitarALaLista(QComboBox& cbo) {
    // The combo is the connection's context, so the lambda's reference to it is not called after
    // the combo is destroyed.
    if (QLineEdit* edit = cbo.lineEdit()) QObject::connect(edit, &QLineEdit::editingFinished, &cbo, [&cbo] { AjustarALaLista(cbo); });
}

}  // namespace ui
