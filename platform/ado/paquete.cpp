/*
 * Implements the "paquete" SQL aggregate and the reader for its blobs. Each step call appends one
 * row, encoded by Empaquetar, to a std::string that the group's aggregate context points at. The
 * final call hands the whole string to the engine as one blob and frees it. Paquete then walks
 * such a blob row by row with Tomar. Its values keep views into the given bytes rather than
 * copies, so the bytes must outlive the reader and every QUtf8StringView it hands out.
 */
#include "ado/paquete.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace ado {

// A row is its count of values (one byte), then each value: its SQLite type
// (one byte) and, for a number, its eight bytes; for a text or a blob, its
// length (four bytes) and its bytes; nothing for Null. Native byte order:
// the blob never leaves the process.

namespace {

// Appends the raw bytes of the value in native order: an int64 adds eight bytes, a uint32 length
// adds four.
template <class T>
void Poner(std::string& s, T valor) {
    s.append(reinterpret_cast<const char*>(&valor), sizeof valor);
}

// memcpy rather than a cast, since the bytes may sit at any alignment; when too few bytes remain,
// neither the view nor the value changes and the caller stops.
template <class T>
bool Tomar(QByteArrayView& resto, T& valor) {
    if (resto.size() < qsizetype(sizeof valor)) return false;
    std::memcpy(&valor, resto.data(), sizeof valor);
    resto = resto.sliced(sizeof valor);
    return true;
}

// Worked example: paquete(5, 'ab') adds the count byte 2, then INTEGER and eight bytes, then TEXT,
// a four-byte length of 2 and 'a','b': 17 bytes. The count fits one byte because PaqueteStep
// refuses more than 255 values.
void Empaquetar(std::string& s, int argc, sqlite3_value** argv) {
    s.push_back(char(argc));
    for (int i = 0; i < argc; ++i) {
        const int tipo = sqlite3_value_type(argv[i]);
        s.push_back(char(tipo));
        switch (tipo) {
            case SQLITE_INTEGER: Poner(s, std::int64_t(sqlite3_value_int64(argv[i]))); break;
            case SQLITE_FLOAT: Poner(s, sqlite3_value_double(argv[i])); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // The text pointer is taken before sqlite3_value_bytes, so the byte count measures
                // the UTF-8 form that the pointer refers to.
                const void* p = tipo == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(argv[i])) : sqlite3_value_blob(argv[i]);
                const int n = sqlite3_value_bytes(argv[i]);
                Poner(s, std::uint32_t(n));
                // An empty text or blob writes only its length; its pointer is not read.
                if (n > 0) s.append(static_cast<const char*>(p), std::size_t(n));
                break;
            }
            // A Null writes its type byte and nothing else.
            default: break;
        }
    }
}

void PaqueteStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // SQLite zeroes the context when it first allocates it, so the pointer starts null and the
    // string is made on the group's first row.
    auto** acumulado = static_cast<std::string**>(sqlite3_aggregate_context(ctx, sizeof(std::string*)));
    if (!acumulado) return sqlite3_result_error_nomem(ctx);
    // The count is stored in one byte, so it can be at most 255.
    if (argc > 255) return sqlite3_result_error(ctx, "paquete: demasiados valores", -1);
    // No exception may cross the engine's C frames.
    try {
        if (!*acumulado) *acumulado = new std::string;
        Empaquetar(**acumulado, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

void PaqueteFinal(sqlite3_context* ctx) {
    // With size 0 nothing is allocated: a group in which no step ran has no context, and its
    // result is NULL.
    auto** acumulado = static_cast<std::string**>(sqlite3_aggregate_context(ctx, 0));
    if (!acumulado || !*acumulado) return sqlite3_result_null(ctx);
    std::string* s = *acumulado;
    // SQLITE_TRANSIENT makes the engine copy the bytes, which is what lets the string be deleted
    // right after.
    sqlite3_result_blob64(ctx, s->data(), s->size(), SQLITE_TRANSIENT);
    delete s;
    *acumulado = nullptr;
}

}  // namespace

Paquete::Paquete(QByteArrayView bytes) : resto_(bytes) {}

// Reads the count, makes that many values, then fills each from its type byte; each call replaces
// the previous row.
bool Paquete::Siguiente() {
    valores_.clear();
    // Bytes cut short end the reading: no row is made of them.
    const auto sinMas = [&] {
        // Emptying the rest makes every later call return false as well.
        resto_ = {};
        valores_.clear();
        return false;
    };
    std::uint8_t n = 0;
    if (!Tomar(resto_, n)) return sinMas();
    valores_.resize(n);
    for (Valor& v : valores_) {
        std::uint8_t tipo = 0;
        if (!Tomar(resto_, tipo)) return sinMas();
        v.tipo = tipo;
        bool leido = true;
        switch (tipo) {
            case SQLITE_INTEGER: leido = Tomar(resto_, v.entero); break;
            case SQLITE_FLOAT: leido = Tomar(resto_, v.numero); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                std::uint32_t largo = 0;
                // The length is checked against the bytes left before any are taken, so a length
                // past the end stops the reading instead of slicing out of range.
                leido = Tomar(resto_, largo) && resto_.size() >= qsizetype(largo);
                if (leido) {
                    v.bytes = resto_.first(qsizetype(largo));
                    resto_ = resto_.sliced(qsizetype(largo));
                }
                break;
            }
            case SQLITE_NULL: break;
            // A type byte that Empaquetar never writes means the bytes were not made by the
            // aggregate.
            default: leido = false;
        }
        if (!leido) return sinMas();
    }
    return true;
}

const Paquete::Valor* Paquete::Celda(int i) const {
    // An index outside the current row gives nullptr, which each accessor turns into Null or
    // nothing.
    return i >= 0 && i < Count() ? &valores_[std::size_t(i)] : nullptr;
}

bool Paquete::IsNull(int i) const {
    const Valor* v = Celda(i);
    return !v || v->tipo == SQLITE_NULL;
}

std::optional<double> Paquete::Number(int i) const {
    const Valor* v = Celda(i);
    if (v && v->tipo == SQLITE_INTEGER) return double(v->entero);
    if (v && v->tipo == SQLITE_FLOAT) return v->numero;
    return std::nullopt;
}

std::optional<qint64> Paquete::Integer(int i) const {
    const Valor* v = Celda(i);
    if (v && v->tipo == SQLITE_INTEGER) return v->entero;
    return std::nullopt;
}

QUtf8StringView Paquete::Utf8(int i) const {
    const Valor* v = Celda(i);
    if (v && v->tipo == SQLITE_TEXT) return QUtf8StringView(v->bytes.data(), v->bytes.size());
    return {};
}

com::Variant Paquete::Value(int i) const {
    const Valor* v = Celda(i);
    if (!v) return com::Variant::Null();
    switch (v->tipo) {
        case SQLITE_INTEGER: return com::Variant(static_cast<long long>(v->entero));
        case SQLITE_FLOAT: return com::Variant(v->numero);
        case SQLITE_TEXT:
        // A blob's bytes are decoded as UTF-8, the same as a text's.
        case SQLITE_BLOB: return com::Variant(QString::fromUtf8(v->bytes.data(), v->bytes.size()));
        default: return com::Variant::Null();
    }
}

namespace detail {

void RegisterPaquete(sqlite3* db) {
    // -1 lets the aggregate take any count of arguments; the count limit is enforced in
    // PaqueteStep.
    sqlite3_create_function_v2(db, "paquete", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, PaqueteStep, PaqueteFinal,
                               nullptr);
}

}  // namespace detail

}  // namespace ado
