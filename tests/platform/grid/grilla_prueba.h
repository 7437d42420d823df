#pragma once
// Helpers of the grid tests: the error number a call raises, and a grid with
// the columns of a small amount list.

#include "com/error.h"
#include "grid/grilla.h"
#include "locale/separadores.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace prueba {

inline std::optional<std::int32_t> ErrorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.Number();
    }
    return std::nullopt;
}

// Columns: 1 codigo (long), 2 nombre (text), 3 importe (currency), 4 fecha
// (date), 5 activo (Boolean), 6 tasa (double, hidden).
inline void DefinirColumnas(grid::Grilla& g) {
    g.SetDataColCount(0);
    struct Def {
        const char* key;
        const char* caption;
        int type;
        int width;
        bool hidden;
    };
    const Def defs[] = {
        {"codigo", "Código", 3, 1005, false},  {"nombre", "Nombre", 8, 3000, false},
        {"importe", "Importe", 6, 1200, false}, {"fecha", "Fecha", 7, 1200, false},
        {"activo", "Activo", 11, 600, false},   {"tasa", "Tasa", 5, 800, true},
    };
    for (const Def& d : defs) {
        grid::Column& c = g.Columns().Add(QString::fromUtf8(d.key));
        c.SetCaption(QString::fromUtf8(d.caption));
        c.SetDataType(d.type);
        c.SetWidth(d.width);
        c.SetHidden(d.hidden);
    }
}

// The process separators of the program: "," decimal, "." thousands.
class ConSeparadores : public ::testing::Test {
protected:
    void SetUp() override {
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
    }
    void TearDown() override { loc::ResetFromSystem(); }
};

}  // namespace prueba
