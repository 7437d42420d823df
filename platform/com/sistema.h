#pragma once
// The machine's own conditions (a full disk, a read-only or vanished folder,
// a device gone) as the error numbers the program handles, with a Spanish
// description that names the file or folder. Every layer that meets a system
// failure raises it through here, so the error reporter can say what
// happened and what to do instead of calling it a program fault.

#include "com/error.h"

#include <QString>

namespace com {

// What a write or a read was doing when the system refused it. The path is a
// file's, but for EscribirEnCarpeta (a file of the program's own was being
// made there: the folder is what the user knows) and Compactar (a database
// compacted through a copy of its own).
enum class Operacion { Escribir, Leer, Crear, Borrar, EscribirEnCarpeta, Compactar };

// The error number for a system error code (errno): 61 disk full, 70 no
// permission or read-only, 76 folder missing, 57 device input/output error,
// 75 any other.
std::int32_t NumeroDeSistema(int codigo);

// The error for a system error code met on a path: its number by
// NumeroDeSistema, a Spanish description naming the path and the code kept
// (Error::SystemCode).
Error ErrorDeSistema(int codigo, const QString& ruta, Operacion operacion = Operacion::Escribir, const QString& fuente = {});
[[noreturn]] void RaiseSistema(int codigo, const QString& ruta, Operacion operacion = Operacion::Escribir,
                               const QString& fuente = {});

// Why a folder takes no new file, as far as can be seen from outside: the
// system error code (ENOENT or ENOTDIR for a folder gone, EROFS or EACCES for
// one that is read-only or not the user's, ENOSPC for a disk with no room
// left), or 0 when nothing is seen in the way. For a write that failed
// without an errno at hand (a library's), to say which condition it met.
int CausaEnCarpeta(const QString& carpeta);
// The same condition told of another path: where the system failed on a
// file of the program's own (a temporary copy), the user is told of the file
// or folder they know. Its number, source and code stay; an error raised
// without a system code comes back as it was.
Error CondicionEn(const Error& error, const QString& ruta, Operacion operacion);

// True for the numbers that stand for a condition of the machine rather
// than a fault of the program.
bool EsCondicionDelEquipo(std::int32_t numero);

}  // namespace com
