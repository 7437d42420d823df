#pragma once
// Blocks for the cells of large results, kept for reuse (memoria.h says when
// they go back to the system).

#include <cstddef>
#include <new>

namespace com {

// Blocks of a power of two bytes from 2 KiB to 64 KiB, the pieces a large
// result is kept in (grid cells, recordset cells). Freed ones are kept, up to
// 32 MiB in all, for the next result: a window opened again writes into
// memory already in use instead of fresh pages, which cost a fault each, and
// which the heap hands out anew when small allocations made in between split
// the space the last result left. Kept blocks go back with
// DevolverMemoriaLiberada.
bool BloqueGuardable(std::size_t bytes);
// A block of `bytes` (guardable): a kept one, or a new one.
void* TomarBloque(std::size_t bytes);
// Kept while the limit allows; else freed.
void DevolverBloque(void* bloque, std::size_t bytes);
// Bytes kept now.
std::size_t BytesGuardados();

// For containers of cells: a guardable size goes through TomarBloque, any
// other through the heap.
template <class T>
struct AsignadorDeBloques {
    using value_type = T;
    AsignadorDeBloques() = default;
    template <class U>
    AsignadorDeBloques(const AsignadorDeBloques<U>&) noexcept {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(BloqueGuardable(bytes) ? TomarBloque(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (BloqueGuardable(bytes))
            DevolverBloque(p, bytes);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const AsignadorDeBloques<U>&) const noexcept {
        return true;
    }
};

}  // namespace com
