#pragma once
// What an engine failure was. The engine reports a refused write with one
// number (E_FAIL, as Jet does) whatever refused it; a window that must tell
// the user why (a duplicate, a relation, another program writing to the same
// file) asks here instead of guessing from the number.

namespace com {
class Error;
}

namespace ado {

enum class CausaDeFallo {
    Otra,        // not one of the causes below, or no engine failure at all
    Duplicado,   // a unique index or key already holds the value
    Relacion,    // another table's rows name the record (referential integrity)
    Bloqueo,     // another program (or connection) is writing to the file
};

CausaDeFallo CausaDe(const com::Error& e);

}  // namespace ado
