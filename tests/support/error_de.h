#pragma once
// The component error that a call raises, if any.

#include "com/error.h"

#include <optional>

namespace prueba {

template <class F>
std::optional<com::Error> ErrorDe(F&& llamada) {
    try {
        llamada();
    } catch (const com::Error& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace prueba
