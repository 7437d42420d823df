#pragma once
// Backup files and the routines that write and read them.
//
// A backup file holds a whole file compressed by zlib (the stream exactly as
// compress2 writes it) followed by a 16-byte size trailer: five 0x00 bytes,
// the uncompressed length in ASCII decimal digits, 0x00 bytes up to the end.
// The ".zip" name the backups carry notwithstanding, no archive tool opens them.
//
// No routine raises: each answers true on success, or false with the number,
// source and description of what failed in its error output, which it first
// resets. Numbers: 99 for failures the module detects itself, zlib's return
// code for a zlib failure, the platform's number for a file or memory failure.

#include <QString>
#include <cstdint>
#include <vector>

namespace qolta {

using Bytes = std::vector<std::uint8_t>;

struct ErrorCompresion {
    std::int32_t Numero = 0;
    QString Fuente;
    QString Descripcion;
};

// The number of the failures the module detects itself.
constexpr std::int32_t kErrorDeProceso = 99;
// The length of the size trailer.
constexpr int kLargoTrailer = 16;

// Compresses a whole file into a backup file. Levels -1, 0, 1 and 9 are
// zlib's; any other becomes 9. An existing destination is replaced (only with
// sobrescribir) once the new file is complete; until then it stays as it was.
bool ZCompressFile(const QString& origen, const QString& destino, int nivel, bool sobrescribir, ErrorCompresion& error);
// Restores a file from a backup file, replacing an existing destination the
// same way. A backup whose trailer is malformed, states an impossible length or
// disagrees with its stream is refused and nothing is written.
bool ZDecompressFile(const QString& origen, const QString& destino, bool sobrescribir, ErrorCompresion& error);

// Compresses entrada into salida (replaced), with the size trailer behind the
// stream when conTrailer is true. An empty input gives an empty output.
bool ZCompressByteArray(const Bytes& entrada, Bytes& salida, int nivel, bool conTrailer, ErrorCompresion& error);
// Inflates entrada into salida (replaced). With tamano -1 the length comes
// from the trailer, which is then cut off entrada (an input shorter than the
// trailer fails with the platform's out-of-range error, 9); any other tamano is the
// length the whole entrada must inflate to. Either way the stream must
// inflate to exactly that length. An empty input gives an empty output.
bool ZDecompressByteArray(Bytes& entrada, Bytes& salida, std::int32_t tamano, ErrorCompresion& error);

// Reads a whole file; an empty file gives an empty array.
bool LoadFromBinaryFile(const QString& ruta, Bytes& salida, std::int64_t& longitud, ErrorCompresion& error);
// Creates a new file with exactly these bytes; an existing file is refused.
// The file appears only once it is complete.
bool SaveToBinaryFile(const QString& ruta, const Bytes& entrada, ErrorCompresion& error);

// The text of a zlib return code.
QString DescripcionErrorZlib(int codigo);

}  // namespace qolta
