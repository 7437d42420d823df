#pragma once
// The cells of a grid's rows, `stride` cells a row, each row packed into a
// few bytes: a tag byte a cell, then the cell's value inline (integers in 1,
// 4 or 8 bytes, whole cents and whole days in 4, other doubles and dates in
// 8, texts as Latin-1 bytes when every character is one, else as UTF-16),
// the empty cells at the end of a row not written at all. A row of a large
// book costs about its text instead of a 32-byte value a cell and a heap
// text a text cell. Every value reads back as it was put in: its type, the
// bits of its double, a null text apart from an empty one.
//
// Rows live in 64 KB blocks (a row larger than half of one has a block of
// its own); a row written again that no longer fits where it was moves to the
// end, and the blocks are packed again once most of their bytes are of rows
// gone. A row is addressed by its slot, which stays while the row's bytes
// move.

#include "com/variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace grid {

class CeldasEmpaquetadas {
public:
    explicit CeldasEmpaquetadas(std::size_t stride = 0) : stride_(stride) {}
    ~CeldasEmpaquetadas();
    CeldasEmpaquetadas(CeldasEmpaquetadas&& o) noexcept;
    CeldasEmpaquetadas& operator=(CeldasEmpaquetadas&& o) noexcept;
    CeldasEmpaquetadas(const CeldasEmpaquetadas&) = delete;
    CeldasEmpaquetadas& operator=(const CeldasEmpaquetadas&) = delete;

    std::size_t Stride() const { return stride_; }
    // Slots made so far.
    std::size_t Slots() const { return lugares_.size(); }
    // `count` more slots at the end, every cell Empty (they cost no bytes).
    void Grow(std::size_t count) { lugares_.resize(lugares_.size() + count); }
    void Reserve(std::size_t count) { lugares_.reserve(count); }

    // Cell `col` (from 0, below Stride) of the slot.
    com::Variant Get(std::size_t slot, std::size_t col) const;
    void Set(std::size_t slot, std::size_t col, const com::Variant& value);
    // All the slot's cells, Stride of them, into `out`.
    void Read(std::size_t slot, com::Variant* out) const;
    // The slot's cells become these Stride values.
    void Write(std::size_t slot, const com::Variant* cells);
    // Every cell of the slot Empty; its bytes are given up.
    void Clear(std::size_t slot);

    // Bytes of the rows as they stand (without the blocks' slack): for
    // checking what a row costs.
    std::size_t BytesOfRows() const { return vivos_; }
    // Bytes of the blocks held.
    std::size_t BytesHeld() const;

private:
    struct Lugar {
        std::uint32_t bloque = 0;
        std::uint32_t desde = 0;
        std::uint32_t largo = 0;  // 0: every cell Empty, no bytes
    };
    struct Bloque {
        std::uint8_t* datos = nullptr;
        std::uint32_t tamano = 0;
        std::uint32_t usados = 0;  // bytes handed out, from the start
        std::uint32_t vivos = 0;   // of those, bytes of rows still there
    };

    // The row's cells packed into scratch_.
    void Empaquetar(const com::Variant* cells);
    // The arrays the bytes hold are released.
    void SoltarMatrices(const Lugar& lugar);
    // The bytes are given up; the place becomes that of an empty row.
    void SoltarBytes(Lugar& lugar);
    // Room for `largo` bytes.
    Lugar Reservar(std::size_t largo);
    void LiberarBloque(std::uint32_t indice);
    void CompactarSiConviene();
    void Liberar();
    const std::uint8_t* Bytes(const Lugar& l) const { return bloques_[l.bloque].datos + l.desde; }
    std::uint8_t* Bytes(const Lugar& l) { return bloques_[l.bloque].datos + l.desde; }
    com::Variant Leer(const std::uint8_t* p) const;
    std::uint32_t GuardarMatriz(const std::shared_ptr<com::VariantMatrix>& m);

    std::size_t stride_;
    std::vector<Lugar> lugares_;
    std::vector<Bloque> bloques_;
    std::vector<std::uint32_t> bloquesLibres_;  // entries of bloques_ without memory
    std::uint32_t actual_ = UINT32_MAX;         // the block new rows go into
    std::size_t vivos_ = 0;                     // bytes of rows there
    std::size_t muertos_ = 0;                   // bytes of rows gone, in blocks still held
    // Cells holding an array keep it here, by index; few grids have any.
    std::vector<std::shared_ptr<com::VariantMatrix>> matrices_;
    std::vector<std::uint32_t> matricesLibres_;
    std::vector<std::uint8_t> scratch_;      // the row being written, packed
    std::vector<com::Variant> celdas_;       // the row Set changes
};

}  // namespace grid
