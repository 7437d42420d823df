#pragma once
// Rows read in runs by key, such as a period's amount rows by voucher key:
// each key's rows one run, in the order they were read, found by the key.
// The rows are kept in blocks, so that a large read never copies the rows
// read so far nor holds them twice.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qolta {

template <class Fila>
class CorridasPorClave {
public:
    // A new row of the key, as the read gives it.
    Fila& Agregar(std::int64_t clave) {
        const bool nueva = entradas_.empty() || entradas_.back().clave != clave;
        if (nueva && !entradas_.empty() && clave < entradas_.back().clave) desordenadas_ = true;
        std::vector<Fila>* bloque = bloques_.empty() ? nullptr : bloques_.back().get();
        if (!bloque || bloque->size() == bloque->capacity()) {
            // A key's run stays in one block: its rows read so far move along.
            const std::size_t propias = nueva ? 0 : entradas_.back().cuantas;
            auto otro = std::make_unique<std::vector<Fila>>();
            otro->reserve(std::max(kBloque, 2 * propias));
            if (propias > 0) {
                otro->insert(otro->end(), bloque->end() - std::ptrdiff_t(propias), bloque->end());
                bloque->resize(bloque->size() - propias);
                entradas_.back().desde = otro->data();
            }
            bloque = otro.get();
            bloques_.push_back(std::move(otro));
        }
        if (nueva) entradas_.push_back({clave, bloque->data() + bloque->size(), 0});
        ++entradas_.back().cuantas;
        return bloque->emplace_back();
    }

    // After the last row. Rows of a key that came apart, or keys that came
    // out of order, are brought together in key order; a key's rows keep
    // the order they were read in.
    void Cerrar() {
        if (!desordenadas_) return;
        std::vector<Entrada> viejas = std::move(entradas_);
        std::vector<std::unique_ptr<std::vector<Fila>>> bloques = std::move(bloques_);
        entradas_.clear();
        bloques_.clear();
        desordenadas_ = false;
        std::stable_sort(viejas.begin(), viejas.end(), [](const Entrada& a, const Entrada& b) { return a.clave < b.clave; });
        for (const Entrada& e : viejas)
            for (std::size_t i = 0; i < e.cuantas; ++i) Agregar(e.clave) = e.desde[i];
    }

    // How many keys have rows.
    std::size_t Claves() const { return entradas_.size(); }

    // The key's rows, once closed; none for a key that was never read.
    std::span<const Fila> De(std::int64_t clave) const {
        const auto e = std::lower_bound(entradas_.begin(), entradas_.end(), clave,
                                        [](const Entrada& a, std::int64_t buscada) { return a.clave < buscada; });
        if (e == entradas_.end() || e->clave != clave) return {};
        return {e->desde, e->cuantas};
    }

private:
    static constexpr std::size_t kBloque = std::size_t(1) << 16;
    struct Entrada {
        std::int64_t clave;
        Fila* desde;
        std::size_t cuantas;
    };

    std::vector<std::unique_ptr<std::vector<Fila>>> bloques_;
    std::vector<Entrada> entradas_;  // one per run, in the order read
    bool desordenadas_ = false;
};

}  // namespace qolta
