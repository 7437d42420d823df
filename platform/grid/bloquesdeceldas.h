#pragma once
// The cells of a grid's rows, `stride` cells a row, in blocks of at most
// 64 KB. A row costs no allocation of its own, and a large list is not one
// huge allocation: blocks come from the heap and go back to it, so a list
// filled again reuses the memory of the last fill instead of asking the
// system for fresh pages.

#include "com/variant.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace grid {

class BloquesDeCeldas {
public:
    explicit BloquesDeCeldas(std::size_t stride = 0)
        : stride_(stride),
          shift_(std::size_t(std::countr_zero(std::bit_floor(std::max<std::size_t>(1, kCeldasPorBloque / std::max<std::size_t>(1, stride)))))) {}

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
        slots_ += count;
        if (stride_ == 0) return;
        const std::size_t porBloque = std::size_t(1) << shift_;
        while (blocks_.size() * porBloque < slots_)
            blocks_.push_back(std::make_unique<com::Variant[]>(porBloque * stride_));
    }
    // Room in the block list for `count` slots.
    void Reserve(std::size_t count) {
        if (stride_ > 0) blocks_.reserve((count >> shift_) + 1);
    }

private:
    static constexpr std::size_t kCeldasPorBloque = 65536 / sizeof(com::Variant);
    std::size_t Mask() const { return (std::size_t(1) << shift_) - 1; }

    std::size_t stride_;
    std::size_t shift_;  // slots per block: 1 << shift_
    std::size_t slots_ = 0;
    std::vector<std::unique_ptr<com::Variant[]>> blocks_;
};

}  // namespace grid
