#pragma once
// The numbers missing between the stored sales vouchers of one voucher type
// in a period, as the "Comprobantes faltantes" window lists them.
//
// Types 1 to 4 are walked by letter and point of sale, types 7 and 8 as one
// running number per point of sale whatever their letter (a number written
// without its point of sale takes it by the type's rule, see
// shell/numerodeltipo.h); other types list nothing. Each number is read by
// its parts; its value is that of its number's leading digits, and a sales
// range "a/b" stands for every number from a to b. A number below the one
// expected (stored twice) is passed over. Every missing number has a line of
// its own, but for a gap too large to list (a mistyped number), which is one
// line "first a last"; the count counts each. A number that cannot be read,
// or whose point of sale cannot be told, might fill any gap: then nothing is
// listed and it is named.

#include "shell/numerodeltipo.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace ado {
class Connection;
}

namespace qolta {

class NumerosFaltantes {
public:
    // The numbers of type `tipo`; with a letter (as typed: letter case and
    // the blanks around it aside) only those whose number has that letter
    // are walked.
    NumerosFaltantes(std::int32_t tipo, const QString& letra);

    // One stored number of the type in the period, in any order. Every
    // number of the type counts for the points of sale of the type's rule,
    // whatever the letter.
    void Agregar(QStringView numero);

    // The numbers of the type in the period, read from the company file.
    void AgregarDelPeriodo(ado::Connection& cn, const QString& periodo);

    // No number with the letter was added.
    bool Vacio() const { return cuantos_ == 0; }

    // The result lines; empty when some number cannot be read (Ilegibles).
    QStringList Lineas();
    // The texts of the numbers that cannot be read, in the order added, then
    // those whose point of sale cannot be told. Complete after Lineas.
    const QStringList& Ilegibles() const { return ilegibles_; }

    // One number as the walk reads it.
    struct Numero {
        char16_t letra = 0;  // upper case; 0 for none, and for tickets
        bool conPunto = false;
        qint64 punto = 0;
        qint64 desde = 0;
        qint64 hasta = 0;
    };

private:
    std::int32_t tipo_;
    bool porLetra_;
    bool listable_;
    QString letra_;  // as compared: trimmed, upper case; empty for every letter
    qsizetype cuantos_ = 0;
    PuntosDeVentaDelMes puntos_;
    std::vector<Numero> numeros_;
    // The rows without a point of sale, by their place in numeros_, with
    // their text: the rule decides them once every number is in.
    std::vector<std::pair<std::size_t, QString>> sinPunto_;
    QStringList ilegibles_;
};

}  // namespace qolta
