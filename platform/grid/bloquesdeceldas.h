#pragma once
// The cells of a grid's rows, `stride` cells a row, in blocks of 64 KB (a
// row wider than that has a block of its own). A row costs no allocation of
// its own, and a large list is not one huge allocation. The blocks a grid
// frees are kept, up to a limit, for the next grid that fills: a window
// opened again, or a list filled again, writes into memory already in use
// instead of fresh pages (com::TomarBloque). A slot's cells are made (Empty) when the slot is, just before a fill writes
// them, so the memory is walked once.

#include "com/bloques.h"
#include "com/variant.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace grid {

class BloquesDeCeldas {
public:
    explicit BloquesDeCeldas(std::size_t stride = 0)
        : stride_(stride),
          shift_(std::size_t(std::countr_zero(std::bit_floor(std::max<std::size_t>(1, kCeldasPorBloque / std::max<std::size_t>(1, stride)))))) {}
    ~BloquesDeCeldas() { Liberar(); }
    BloquesDeCeldas(BloquesDeCeldas&& o) noexcept
        : stride_(o.stride_), shift_(o.shift_), slots_(std::exchange(o.slots_, 0)), blocks_(std::move(o.blocks_)) {}
    BloquesDeCeldas& operator=(BloquesDeCeldas&& o) noexcept {
        if (this != &o) {
            Liberar();
            stride_ = o.stride_;
            shift_ = o.shift_;
            slots_ = std::exchange(o.slots_, 0);
            blocks_ = std::move(o.blocks_);
        }
        return *this;
    }
    BloquesDeCeldas(const BloquesDeCeldas&) = delete;
    BloquesDeCeldas& operator=(const BloquesDeCeldas&) = delete;

    std::size_t Stride() const { return stride_; }
    // Slots made so far; each holds `stride` cells, Empty when made.
    std::size_t Slots() const { return slots_; }
    // The slot's cells; none (nullptr) when a row has no cells.
    com::Variant* At(std::size_t slot) {
        return stride_ ? blocks_[slot >> shift_].get() + (slot & Mask()) * stride_ : nullptr;
    }
    const com::Variant* At(std::size_t slot) const {
        return stride_ ? blocks_[slot >> shift_].get() + (slot & Mask()) * stride_ : nullptr;
    }
    // `count` more slots at the end.
    void Grow(std::size_t count) {
        if (stride_ == 0) {
            slots_ += count;
            return;
        }
        for (std::size_t k = 0; k < count; ++k) {
            if ((slots_ >> shift_) == blocks_.size())
                blocks_.emplace_back(static_cast<com::Variant*>(Guardable() ? com::TomarBloque(kBytesPorBloque)
                                                                            : ::operator new(PorBloque() * stride_ * sizeof(com::Variant))),
                                     Devolver{Guardable()});
            std::uninitialized_value_construct_n(At(slots_), stride_);
            ++slots_;
        }
    }
    // Room in the block list for `count` slots.
    void Reserve(std::size_t count) {
        if (stride_ > 0) blocks_.reserve((count >> shift_) + 1);
    }

private:
    static constexpr std::size_t kBytesPorBloque = 65536;
    static constexpr std::size_t kCeldasPorBloque = kBytesPorBloque / sizeof(com::Variant);
    struct Devolver {
        bool guardable = false;
        void operator()(com::Variant* p) const {
            if (guardable)
                com::DevolverBloque(p, kBytesPorBloque);
            else
                ::operator delete(p);
        }
    };
    // Every block but a wide row's own is of the kept size.
    bool Guardable() const { return PorBloque() * stride_ * sizeof(com::Variant) <= kBytesPorBloque; }
    std::size_t PorBloque() const { return std::size_t(1) << shift_; }
    std::size_t Mask() const { return PorBloque() - 1; }
    void Liberar() {
        for (std::size_t s = 0; s < slots_ && stride_ > 0; ++s) std::destroy_n(At(s), stride_);
        slots_ = 0;
        blocks_.clear();
    }

    std::size_t stride_;
    std::size_t shift_;  // slots per block: 1 << shift_
    std::size_t slots_ = 0;
    std::vector<std::unique_ptr<com::Variant, Devolver>> blocks_;
};

}  // namespace grid
