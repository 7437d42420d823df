/*
 * Packs each row's cells into a compact tagged byte form and keeps the rows in 64 KB blocks handed
 * out from the front. Write packs the cells into scratch_ with Empaquetar, then either overwrites
 * the row's old place when the new bytes fit or gives that place up and takes a new one from
 * Reservar. vivos_ and muertos_, together with each block's own counts, track live and abandoned
 * bytes, and CompactarSiConviene repacks every row into fresh blocks once abandoned bytes
 * dominate. Arrays stay out of line in matrices_, addressed by a 4-byte index in the bytes, and
 * Get and Read walk a row tag by tag, using Tamano to step over cells.
 */
#include "grid/celdasempaquetadas.h"

#include "com/bloques.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace grid {
namespace {

// What a cell's first byte says it holds.
enum Marca : std::uint8_t {
    // These values are what Empaquetar writes and what Tamano and Leer switch on; a new tag needs
    // a case in both, since Tamano's default of 1 byte fits only tags with no payload.
    kVacia = 0,
    kNula,
    kEntero8,
    kEntero32,
    kEntero64,
    kCentavos,  // a double that is a whole number of cents / 100, in 4 bytes
    kDoble,
    kFalso,
    kVerdadero,
    kDias,  // a date of whole days, in 4 bytes
    kFecha,
    kTextoNulo,
    kLatin1Corto,  // 1 byte of length, then the characters
    kLatin1Largo,  // 4 bytes of length
    kUtf16Corto,   // 1 byte of length in characters, then 2 bytes each
    kUtf16Largo,
    kMatriz,  // 4 bytes: its index in the store's arrays
};

constexpr std::size_t kBytesPorBloque = 65536;

template <class T>
T Tomar(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void Poner(std::vector<std::uint8_t>& out, T v) {
    const std::size_t n = out.size();
    out.resize(n + sizeof v);
    std::memcpy(out.data() + n, &v, sizeof v);
}

// Bytes of the cell at p, its tag included.
std::size_t Tamano(const std::uint8_t* p) {
    // Example: "año" as kLatin1Corto takes 2 + 3 = 5 bytes, and 1000 as kEntero32 takes 1 + 4; a
    // UTF-16 text counts two bytes per unit after its header.
    switch (p[0]) {
        case kEntero8: return 2;
        case kEntero32:
        case kCentavos:
        case kDias:
        case kMatriz: return 5;
        case kEntero64:
        case kDoble:
        case kFecha: return 9;
        case kLatin1Corto: return 2 + p[1];
        case kUtf16Corto: return 2 + 2 * std::size_t(p[1]);
        case kLatin1Largo: return 5 + std::size_t(Tomar<std::uint32_t>(p + 1));
        case kUtf16Largo: return 5 + 2 * std::size_t(Tomar<std::uint32_t>(p + 1));
        default: return 1;
    }
}

bool MismosBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A 32-bit whole number n such that n / divisor gives back exactly v.
bool EnteroExacto(double v, double porCien, std::int32_t* n) {
    // Example: 19.99 scales to 1999, and 1999 / 100 gives back 19.99's bits, so it fits in 4
    // bytes; 0.1 + 0.2 scales to 30.000000000000004 and rounds to 30, but 30 / 100 is 0.3, whose
    // bits differ, so it is refused; -0.0 is refused too, because 0 / 100 is +0.0.
    const double escalado = v * porCien;
    if (!(std::fabs(escalado) < 2147483647.0)) return false;  // NaN too
    const auto entero = std::int32_t(std::nearbyint(escalado));
    if (!MismosBits(porCien == 1.0 ? double(entero) : double(entero) / porCien, v)) return false;
    *n = entero;
    return true;
}

void PonerTexto(std::vector<std::uint8_t>& out, const QString& texto) {
    if (texto.isNull()) {
        out.push_back(kTextoNulo);
        return;
    }
    const qsizetype largo = texto.size();
    // The limit keeps twice the length, the UTF-16 byte count, within 32 bits.
    if (largo > qsizetype(std::numeric_limits<std::uint32_t>::max() / 2)) throw std::bad_alloc();
    const char16_t* u = reinterpret_cast<const char16_t*>(texto.utf16());
    // An empty text passes this test, so it is always stored as kLatin1Corto with length 0, and
    // LeerUtf16 never sees a zero length from Empaquetar.
    const bool latin1 = std::all_of(u, u + largo, [](char16_t c) { return c < 256; });
    const bool corto = largo < 256;
    out.push_back(latin1 ? (corto ? kLatin1Corto : kLatin1Largo) : (corto ? kUtf16Corto : kUtf16Largo));
    if (corto)
        out.push_back(std::uint8_t(largo));
    else
        Poner(out, std::uint32_t(largo));
    const std::size_t n = out.size();
    if (latin1) {
        out.resize(n + std::size_t(largo));
        std::uint8_t* d = out.data() + n;
        for (qsizetype i = 0; i < largo; ++i) d[i] = std::uint8_t(u[i]);
    } else {
        out.resize(n + 2 * std::size_t(largo));
        std::memcpy(out.data() + n, u, 2 * std::size_t(largo));
    }
}

QString LeerLatin1(const std::uint8_t* p, std::size_t largo) {
    // Built from an empty view so that it reads back as a non-null empty text, apart from
    // kTextoNulo's null one.
    if (largo == 0) return QString(QLatin1StringView(""));
    return QString::fromLatin1(reinterpret_cast<const char*>(p), qsizetype(largo));
}

QString LeerUtf16(const std::uint8_t* p, std::size_t largo) {
    QString s(qsizetype(largo), Qt::Uninitialized);
    std::memcpy(s.data(), p, 2 * largo);
    return s;
}

}  // namespace

CeldasEmpaquetadas::~CeldasEmpaquetadas() { Liberar(); }

// The source is left holding no blocks: its lugares_ and bloques_ are cleared and actual_ is
// reset, so the Liberar in its destructor frees nothing that was taken over here.
CeldasEmpaquetadas::CeldasEmpaquetadas(CeldasEmpaquetadas&& o) noexcept
    : stride_(o.stride_),
      lugares_(std::move(o.lugares_)),
      bloques_(std::move(o.bloques_)),
      bloquesLibres_(std::move(o.bloquesLibres_)),
      actual_(std::exchange(o.actual_, UINT32_MAX)),
      vivos_(std::exchange(o.vivos_, 0)),
      muertos_(std::exchange(o.muertos_, 0)),
      matrices_(std::move(o.matrices_)),
      matricesLibres_(std::move(o.matricesLibres_)) {
    o.lugares_.clear();
    o.bloques_.clear();
}

CeldasEmpaquetadas& CeldasEmpaquetadas::operator=(CeldasEmpaquetadas&& o) noexcept {
    if (this != &o) {
        Liberar();
        stride_ = o.stride_;
        lugares_ = std::move(o.lugares_);
        bloques_ = std::move(o.bloques_);
        bloquesLibres_ = std::move(o.bloquesLibres_);
        actual_ = std::exchange(o.actual_, UINT32_MAX);
        vivos_ = std::exchange(o.vivos_, 0);
        muertos_ = std::exchange(o.muertos_, 0);
        matrices_ = std::move(o.matrices_);
        matricesLibres_ = std::move(o.matricesLibres_);
        o.lugares_.clear();
        o.bloques_.clear();
    }
    return *this;
}

void CeldasEmpaquetadas::Liberar() {
    for (std::uint32_t i = 0; i < bloques_.size(); ++i) LiberarBloque(i);
    bloques_.clear();
    bloquesLibres_.clear();
    lugares_.clear();
    matrices_.clear();
    matricesLibres_.clear();
    actual_ = UINT32_MAX;
    vivos_ = 0;
    muertos_ = 0;
}

void CeldasEmpaquetadas::LiberarBloque(std::uint32_t indice) {
    Bloque& b = bloques_[indice];
    // An entry with no memory is already in bloquesLibres_; returning here keeps it from being
    // queued twice.
    if (!b.datos) return;
    // Only a block of exactly the kept size came from com::TomarBloque; Reservar never gives a
    // row's own block that size, so the size alone tells which release to use.
    if (b.tamano == kBytesPorBloque)
        com::DevolverBloque(b.datos, kBytesPorBloque);
    else
        ::operator delete(b.datos);
    muertos_ -= b.usados - b.vivos;
    vivos_ -= b.vivos;
    b = Bloque{};
    bloquesLibres_.push_back(indice);
    if (actual_ == indice) actual_ = UINT32_MAX;
}

CeldasEmpaquetadas::Lugar CeldasEmpaquetadas::Reservar(std::size_t largo) {
    // A freed entry is reused before the list grows; a Lugar holds a block index rather than a
    // pointer, so it stays valid while bloques_ reallocates.
    const auto nuevo = [this](std::size_t tamano) {
        std::uint32_t indice;
        if (!bloquesLibres_.empty()) {
            indice = bloquesLibres_.back();
            bloquesLibres_.pop_back();
        } else {
            indice = std::uint32_t(bloques_.size());
            bloques_.emplace_back();
        }
        Bloque& b = bloques_[indice];
        b.datos = static_cast<std::uint8_t*>(tamano == kBytesPorBloque ? com::TomarBloque(kBytesPorBloque)
                                                                       : ::operator new(tamano));
        b.tamano = std::uint32_t(tamano);
        return indice;
    };
    std::uint32_t indice;
    if (largo > kBytesPorBloque / 2) {
        if (largo > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
        // Not kBytesPorBloque: that size goes back to the kept blocks.
        indice = nuevo(largo == kBytesPorBloque ? largo + 1 : largo);
    } else {
        // Example: with 60000 of 65536 bytes used, a 6000-byte row does not fit the remaining
        // 5536, so it starts a new current block at offset 0, and those 5536 bytes stay unused.
        if (actual_ == UINT32_MAX || bloques_[actual_].tamano - bloques_[actual_].usados < largo) {
            // SoltarBytes frees an empty block only when a row in it goes, so a block that is
            // already empty when it is left behind would otherwise never be freed.
            const std::uint32_t anterior = actual_;
            actual_ = nuevo(kBytesPorBloque);
            // A block left behind with no row in it goes.
            if (anterior != UINT32_MAX && bloques_[anterior].vivos == 0) LiberarBloque(anterior);
        }
        indice = actual_;
    }
    Bloque& b = bloques_[indice];
    const Lugar l{indice, b.usados, std::uint32_t(largo)};
    b.usados += std::uint32_t(largo);
    b.vivos += std::uint32_t(largo);
    vivos_ += largo;
    return l;
}

void CeldasEmpaquetadas::SoltarMatrices(const Lugar& lugar) {
    // When every array index is in matricesLibres_, no cell holds an array and the walk over the
    // bytes is skipped.
    if (lugar.largo == 0 || matrices_.size() == matricesLibres_.size()) return;
    const std::uint8_t* p = Bytes(lugar);
    for (const std::uint8_t* fin = p + lugar.largo; p < fin; p += Tamano(p))
        if (p[0] == kMatriz) {
            const std::uint32_t i = Tomar<std::uint32_t>(p + 1);
            matrices_[i].reset();
            matricesLibres_.push_back(i);
        }
}

void CeldasEmpaquetadas::SoltarBytes(Lugar& lugar) {
    if (lugar.largo == 0) return;
    Bloque& b = bloques_[lugar.bloque];
    // Example: a block with 100 bytes used and 40 live that gives up a 40-byte row is left with 0
    // live bytes and all 100 abandoned.
    b.vivos -= lugar.largo;
    vivos_ -= lugar.largo;
    muertos_ += lugar.largo;
    const std::uint32_t indice = lugar.bloque;
    lugar = Lugar{};
    if (b.vivos > 0) return;
    // Only the current block is kept and rewound: all of its used bytes are abandoned now, so they
    // leave muertos_. Any other empty block, a row's own block among them, is freed.
    if (indice == actual_) {
        // The block being filled starts over.
        muertos_ -= b.usados;
        b.usados = 0;
    } else {
        LiberarBloque(indice);
    }
}

std::uint32_t CeldasEmpaquetadas::GuardarMatriz(const std::shared_ptr<com::VariantMatrix>& m) {
    if (!matricesLibres_.empty()) {
        const std::uint32_t i = matricesLibres_.back();
        matricesLibres_.pop_back();
        matrices_[i] = m;
        return i;
    }
    matrices_.push_back(m);
    return std::uint32_t(matrices_.size() - 1);
}

void CeldasEmpaquetadas::Empaquetar(const com::Variant* cells) {
    std::vector<std::uint8_t>& out = scratch_;
    out.clear();
    // Trailing Empty cells are not written, so an all-Empty row packs to nothing and keeps no
    // bytes; an Empty cell before a written one costs its 1-byte tag.
    std::size_t usadas = stride_;
    while (usadas > 0 && cells[usadas - 1].IsEmpty()) --usadas;
    for (std::size_t c = 0; c < usadas; ++c) {
        const com::Variant& v = cells[c];
        switch (v.Type()) {
            case com::VarType::Empty: out.push_back(kVacia); break;
            case com::VarType::Null: out.push_back(kNula); break;
            case com::VarType::Long: {
                const std::int64_t n = v.IntegerValue();
                // The narrowest form is chosen: 100 takes 2 bytes, 100000 takes 5 and 10000000000
                // takes 9.
                if (n >= INT8_MIN && n <= INT8_MAX) {
                    out.push_back(kEntero8);
                    out.push_back(std::uint8_t(std::int8_t(n)));
                } else if (n >= INT32_MIN && n <= INT32_MAX) {
                    out.push_back(kEntero32);
                    Poner(out, std::int32_t(n));
                } else {
                    out.push_back(kEntero64);
                    Poner(out, n);
                }
                break;
            }
            case com::VarType::Double: {
                const double d = v.DoubleValue();
                std::int32_t centavos;
                // Leer divides the cents by 100.0 again, which gives back the same bits that
                // EnteroExacto checked.
                if (EnteroExacto(d, 100.0, &centavos)) {
                    out.push_back(kCentavos);
                    Poner(out, centavos);
                } else {
                    out.push_back(kDoble);
                    Poner(out, d);
                }
                break;
            }
            case com::VarType::Boolean: out.push_back(v.BoolValue() ? kVerdadero : kFalso); break;
            case com::VarType::Date: {
                const double serial = v.DateValue().Serial();
                std::int32_t dias;
                if (EnteroExacto(serial, 1.0, &dias)) {
                    out.push_back(kDias);
                    Poner(out, dias);
                } else {
                    out.push_back(kFecha);
                    Poner(out, serial);
                }
                break;
            }
            case com::VarType::String: PonerTexto(out, v.TextValue()); break;
            // Any type not listed above is stored as an array through v.Array(), with the array
            // itself kept in matrices_.
            default:
                out.push_back(kMatriz);
                Poner(out, GuardarMatriz(v.Array()));
                break;
        }
    }
    if (out.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
}

void CeldasEmpaquetadas::Write(std::size_t slot, const com::Variant* cells) {
    // The old bytes' arrays go first: the new ones may take their places.
    SoltarMatrices(lugares_[slot]);
    Empaquetar(cells);
    const std::size_t largo = scratch_.size();
    Lugar& l = lugares_[slot];
    // The new bytes reuse the old place when they fit; a row that grew or was empty takes a new
    // place, and an all-Empty row ends with none.
    if (largo > 0 && largo <= l.largo) {
        // In place: the bytes it no longer needs count as gone.
        std::memcpy(Bytes(l), scratch_.data(), largo);
        // Example: a 50-byte row rewritten as 30 bytes stays where it is, and 20 bytes move from
        // live to abandoned until the block is freed or the store is compacted.
        const std::uint32_t sobra = l.largo - std::uint32_t(largo);
        bloques_[l.bloque].vivos -= sobra;
        vivos_ -= sobra;
        muertos_ += sobra;
        l.largo = std::uint32_t(largo);
    } else {
        SoltarBytes(l);
        if (largo > 0) {
            const Lugar nuevo = Reservar(largo);
            std::memcpy(Bytes(nuevo), scratch_.data(), largo);
            lugares_[slot] = nuevo;
        }
    }
    CompactarSiConviene();
}

void CeldasEmpaquetadas::Clear(std::size_t slot) {
    SoltarMatrices(lugares_[slot]);
    SoltarBytes(lugares_[slot]);
    CompactarSiConviene();
}

void CeldasEmpaquetadas::CompactarSiConviene() {
    // Both conditions must hold. 600000 abandoned bytes against 400000 live ones trigger a repack,
    // while 500000 abandoned bytes, which is not above 8 blocks (524288), never do.
    if (muertos_ <= 8 * kBytesPorBloque || muertos_ <= vivos_) return;
    // Every row's bytes again, one after another, into fresh blocks.
    CeldasEmpaquetadas nuevas(stride_);
    nuevas.matrices_ = std::move(matrices_);
    nuevas.matricesLibres_ = std::move(matricesLibres_);
    nuevas.lugares_.resize(lugares_.size());
    for (std::size_t s = 0; s < lugares_.size(); ++s) {
        const Lugar& l = lugares_[s];
        if (l.largo == 0) continue;
        nuevas.lugares_[s] = nuevas.Reservar(l.largo);
        std::memcpy(nuevas.Bytes(nuevas.lugares_[s]), Bytes(l), l.largo);
    }
    // The move assignment frees the old blocks through Liberar; scratch_ and celdas_ take no part
    // in it, so a Set in progress keeps its row.
    matrices_.clear();
    matricesLibres_.clear();
    *this = std::move(nuevas);
}

std::size_t CeldasEmpaquetadas::BytesHeld() const {
    std::size_t bytes = 0;
    for (const Bloque& b : bloques_) bytes += b.tamano;
    return bytes;
}

// Each case rebuilds the type Empaquetar saw: kEntero8 sign-extends its byte, whole days become a
// DateTime of that serial, and kMatriz passes along the stored shared pointer. An unknown tag
// reads as Empty.
com::Variant CeldasEmpaquetadas::Leer(const std::uint8_t* p) const {
    switch (p[0]) {
        case kVacia: return {};
        case kNula: return com::Variant::Null();
        case kEntero8: return com::Variant(static_cast<long long>(std::int8_t(p[1])));
        case kEntero32: return com::Variant(static_cast<long long>(Tomar<std::int32_t>(p + 1)));
        case kEntero64: return com::Variant(static_cast<long long>(Tomar<std::int64_t>(p + 1)));
        case kCentavos: return com::Variant(double(Tomar<std::int32_t>(p + 1)) / 100.0);
        case kDoble: return com::Variant(Tomar<double>(p + 1));
        case kFalso: return com::Variant(false);
        case kVerdadero: return com::Variant(true);
        case kDias: return com::Variant(com::DateTime(double(Tomar<std::int32_t>(p + 1))));
        case kFecha: return com::Variant(com::DateTime(Tomar<double>(p + 1)));
        case kTextoNulo: return com::Variant(QString());
        case kLatin1Corto: return com::Variant(LeerLatin1(p + 2, p[1]));
        case kLatin1Largo: return com::Variant(LeerLatin1(p + 5, Tomar<std::uint32_t>(p + 1)));
        case kUtf16Corto: return com::Variant(LeerUtf16(p + 2, p[1]));
        case kUtf16Largo: return com::Variant(LeerUtf16(p + 5, Tomar<std::uint32_t>(p + 1)));
        case kMatriz: return com::Variant(matrices_[Tomar<std::uint32_t>(p + 1)]);
        default: return {};
    }
}

com::Variant CeldasEmpaquetadas::Get(std::size_t slot, std::size_t col) const {
    const Lugar& l = lugares_[slot];
    if (l.largo == 0) return {};
    const std::uint8_t* p = Bytes(l);
    const std::uint8_t* fin = p + l.largo;
    // Example: the bytes [kEntero8 5][kVacia][kTextoNulo] give col 2 a null text after steps of 2
    // and 1 bytes, while col 3 reaches the end and reads as a trimmed Empty cell.
    for (std::size_t c = 0; c < col && p < fin; ++c) p += Tamano(p);
    return p < fin ? Leer(p) : com::Variant();
}

void CeldasEmpaquetadas::Read(std::size_t slot, com::Variant* out) const {
    const Lugar& l = lugares_[slot];
    std::size_t c = 0;
    if (l.largo) {
        const std::uint8_t* p = Bytes(l);
        for (const std::uint8_t* fin = p + l.largo; p < fin && c < stride_; p += Tamano(p)) out[c++] = Leer(p);
    }
    for (; c < stride_; ++c) out[c] = com::Variant();
}

void CeldasEmpaquetadas::Set(std::size_t slot, std::size_t col, const com::Variant& value) {
    // col is not checked and must be below Stride. The whole row is decoded, one cell is changed
    // and the row is packed again, so a Set costs about as much as writing the row.
    celdas_.resize(stride_);
    Read(slot, celdas_.data());
    celdas_[col] = value;
    Write(slot, celdas_.data());
    // No text or array is held here past the write.
    std::fill(celdas_.begin(), celdas_.end(), com::Variant());
}

}  // namespace grid
