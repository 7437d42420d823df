#include "ado/motor.h"

#include "ado/fallos.h"
#include "ado/funciones.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/sistema.h"
#include "locale/separadores.h"

#define SQLITE_HAS_CODEC 1
#define SQLITE_ENABLE_COLUMN_METADATA 1
#include <sqlite3.h>

#include <openssl/crypto.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>


namespace ado::detail {

const QString kEngineSource = QStringLiteral("Motor de base de datos Microsoft JET");

namespace {
// The beginnings of the engine's own descriptions, which CausaDe reads back.
const QString kTextoDuplicado = QStringLiteral("No se realizaron los cambios solicitados en la tabla porque crearían "
                                               "valores duplicados");
const QString kTextoRelacion = QStringLiteral("No se puede agregar, cambiar o eliminar el registro porque "
                                              "lo impide una relación con registros de otra tabla.");
const QString kTextoBloqueo = QStringLiteral("No se pudo completar la operación: el archivo de base de datos está "
                                             "bloqueado por otro usuario o proceso");
}  // namespace

namespace {

com::Error EngineError(std::int32_t number, const QString& description) {
    return com::Error(number, description, kEngineSource);
}

QString After(const QString& message, const QString& prefix) { return message.mid(message.indexOf(prefix) + prefix.size()).trimmed(); }

bool IsPlainSqliteFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Every database, plain or encrypted, is whole pages of at least 512 bytes.
bool CouldBeADatabase(qint64 size) { return size >= 512 && size % 512 == 0; }

// A descriptor's path (archivos.h, DescriptorPath) names the open file
// itself, which may have no name at all: the engine's own lookup would
// follow it to the name the file had and find nothing there. Such a path is
// opened as it is written, through the system's file layer otherwise
// unchanged; every other path the usual way (null).
const char* FileLayerFor(const QString& path) {
    if (!path.startsWith(QLatin1String("/proc/self/fd/"))) return nullptr;
    static const char* const nombre = [] {
        static sqlite3_vfs tal = *sqlite3_vfs_find(nullptr);
        tal.zName = "qolta-descriptor";
        tal.pNext = nullptr;
        tal.xFullPathname = [](sqlite3_vfs*, const char* zName, int nOut, char* zOut) {
            const std::size_t largo = std::strlen(zName);
            if (largo + 1 > std::size_t(nOut)) return SQLITE_CANTOPEN;
            std::memcpy(zOut, zName, largo + 1);
            return SQLITE_OK;
        };
        sqlite3_vfs_register(&tal, 0);
        return tal.zName;
    }();
    return nombre;
}

}  // namespace

com::Error DamagedFile(const QString& path) {
    return EngineError(com::err::DatabaseDamaged,
                       QStringLiteral("El archivo de base de datos '%1' está dañado o no es una base de datos del sistema.").arg(path));
}

com::Error MapError(int rc, const QString& message, const QString& context) {
    using namespace com::err;
    const int primary = rc & 0xFF;
    const QString where = context.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(context);
    if (message.startsWith(QLatin1String(kMismatchMessage)))
        return EngineError(DB_E_CANTCONVERTVALUE,
                           QStringLiteral("No coinciden los tipos de datos en la expresión de criterios (%1).")
                               .arg(After(message, QLatin1String(kMismatchMessage))));
    switch (primary) {
        case SQLITE_CONSTRAINT:
            if (message.contains(QLatin1String("UNIQUE")) || message.contains(QLatin1String("PRIMARY KEY")) ||
                message.contains(QLatin1String("is not unique")))
                return EngineError(E_FAIL, kTextoDuplicado + QStringLiteral(" en el índice, clave principal o relación (%1).")
                                               .arg(After(message, QStringLiteral("failed:"))));
            if (message.contains(QLatin1String("FOREIGN KEY")))
                return EngineError(E_FAIL, kTextoRelacion);
            if (message.contains(QLatin1String("CHECK constraint failed: w_")))
                return EngineError(E_FAIL, QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad de "
                                                          "datos que intentó agregar.")
                                               .arg(After(message, QStringLiteral("failed: w_"))));
            if (message.contains(QLatin1String("NOT NULL")))
                return EngineError(E_FAIL, QStringLiteral("El campo '%1' no puede contener un valor nulo.")
                                               .arg(After(message, QStringLiteral("failed:"))));
            return EngineError(E_FAIL, QStringLiteral("Se infringió una regla de validación: %1").arg(message));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return EngineError(E_FAIL, kTextoBloqueo + QStringLiteral("%1.").arg(where));
        case SQLITE_NOTADB:
            return EngineError(DB_SEC_E_AUTH_FAILED, QStringLiteral("Contraseña no válida o archivo que no es una base de datos%1.").arg(where));
        case SQLITE_CANTOPEN:
            return EngineError(E_FAIL, QStringLiteral("No se puede abrir el archivo de base de datos%1.").arg(where));
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return EngineError(E_FAIL, QStringLiteral("No se puede actualizar. La base de datos es de sólo lectura%1.").arg(where));
        case SQLITE_FULL:
            return EngineError(E_FAIL, QStringLiteral("No queda espacio en el disco%1.").arg(where));
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
            return EngineError(E_FAIL, QStringLiteral("Error de lectura o escritura del archivo de base de datos%1.").arg(where));
        case SQLITE_MISMATCH:
            return EngineError(DB_E_CANTCONVERTVALUE, QStringLiteral("No coinciden los tipos de datos en la expresión de criterios."));
        default: break;
    }
    if (message.startsWith(QLatin1String("no such table:")))
        return EngineError(DB_E_NOTABLE, QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'.")
                                             .arg(After(message, QStringLiteral("no such table:")).remove(QLatin1String("main."))));
    if (message.startsWith(QLatin1String("no such column:")))
        return EngineError(DB_E_PARAMNOTOPTIONAL, QStringLiteral("No se han especificado valores para algunos de los parámetros "
                                                                 "requeridos (campo desconocido '%1').")
                                                      .arg(After(message, QStringLiteral("no such column:"))));
    if (message.startsWith(QLatin1String("duplicate column name:")))
        return EngineError(DB_E_DUPLICATECOLUMNID, QStringLiteral("El campo '%1' ya existe en la tabla.")
                                                       .arg(After(message, QStringLiteral("duplicate column name:"))));
    if (message.contains(QLatin1String("already exists")))
        return EngineError(DB_E_ERRORSINCOMMAND, QStringLiteral("El objeto ya existe: %1").arg(message));
    if (message.startsWith(QLatin1String("no such function:")))
        return EngineError(DB_E_ERRORSINCOMMAND, QStringLiteral("Función no definida '%1' en la expresión.")
                                                     .arg(After(message, QStringLiteral("no such function:"))));
    return EngineError(DB_E_ERRORSINCOMMAND, QStringLiteral("Error de sintaxis en la instrucción SQL: %1").arg(message));
}

std::shared_ptr<Database> Database::Open(const QString& path, const QString& password, int busyTimeoutSeconds, bool create) {
    using namespace com::err;
    if (path.trimmed().isEmpty()) throw EngineError(E_FAIL, QStringLiteral("No se indicó el archivo de base de datos."));
    const QFileInfo info(path);
    if (!create && !info.exists())
        throw EngineError(E_FAIL, QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
    if (!create && info.isDir())
        throw EngineError(E_FAIL, QStringLiteral("'%1' no es un archivo de base de datos.").arg(path));
    // SQLite takes an empty file for an empty database and would write its
    // schema into it at the first change: such a file is refused here.
    if (!create && info.size() == 0) throw DamagedFile(path);

    std::shared_ptr<Database> d(new Database);
    d->path_ = path;
    d->key_ = password.toUtf8();
    d->busySeconds_ = busyTimeoutSeconds;
    // Held before the file is read: another program may be replacing it.
    d->lock_ = DatabaseLock::Shared(path, busyTimeoutSeconds);
    d->OpenHandle(create);
    return d;
}

void Database::OpenHandle(bool create) {
    using namespace com::err;
    const QByteArray file = QFile::encodeName(path_);
    // A new file is its owner's alone from its first byte.
    if (create && !QFileInfo::exists(path_)) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    // Before the engine starts: temporary files (a large sort spilled to disk)
    // are read, not mapped, so that their pages never count as the program's
    // memory.
    static const int sinMapeo = sqlite3_config(SQLITE_CONFIG_MMAP_SIZE, sqlite3_int64(0), sqlite3_int64(0));
    (void)sinMapeo;
    // The cipher library is never cleaned up, which is settled before the
    // engine first starts it: its own clean-up at the end of the process
    // would otherwise run before the files still open then are closed (by
    // exit, or by the last static objects), and rolling back a transaction
    // left open decrypts the journal's pages.
    static const int cifradoHastaElFin = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    (void)cifradoHastaElFin;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.constData(), &db_, flags, FileLayerFor(path_));
    if (rc != SQLITE_OK) {
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        Close();
        const QFileInfo info(path_);
        if (rc == SQLITE_CANTOPEN && info.exists() && !info.isWritable())
            throw EngineError(E_FAIL, QStringLiteral("No se puede abrir '%1': permiso denegado.").arg(path_));
        throw MapError(rc, message, path_);
    }
    if (!key_.isEmpty()) sqlite3_key(db_, key_.constData(), key_.size());
    SetBusyTimeout(busySeconds_);
    // The first statement reads the schema, which checks the key (a wrong one
    // reads as "not a database"), and counts the file's pages. SQLite writes
    // whole pages, and the file holds exactly the pages its header counts (a
    // hot journal was played back by this first read): a file cut inside a
    // page, short of pages or with pages past its end is damaged, even where
    // the pages that are left still read. The count is read through the
    // connection, since an encrypted file's header is encrypted too. This
    // costs no read of the file's body: the rest of it is checked by every
    // read, which refuses a damaged page (Fail, Step).
    //
    // All of it is one read of the file: inside an explicit transaction the
    // header's cookie is read first (it needs no schema), so the read it
    // starts stays for the schema and the count, which would otherwise take
    // a read each.
    const bool unaLectura = !create && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    rc = SQLITE_OK;
    if (unaLectura) {
        sqlite3_stmt* cookie = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &cookie, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(cookie);
            if (rc == SQLITE_ROW) rc = SQLITE_OK;
            else if (rc == SQLITE_DONE) rc = SQLITE_CORRUPT;  // the cookie always comes back
            else rc = sqlite3_extended_errcode(db_);
        }
        sqlite3_finalize(cookie);
    }
    sqlite3_stmt* cuenta = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &cuenta, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(cuenta);
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
        else if (rc == SQLITE_DONE) rc = SQLITE_CORRUPT;  // a count always comes back
        else rc = sqlite3_extended_errcode(db_);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(cuenta);
        const int primary = rc & 0xFF;
        Close();
        // Damaged, cut short, or a format the engine cannot read ("unsupported file format").
        if (primary == SQLITE_CORRUPT || primary == SQLITE_IOERR || primary == SQLITE_ERROR) throw DamagedFile(path_);
        if (primary == SQLITE_NOTADB) {
            // No password can make this a database; nor a plain file that the
            // empty password does not open.
            if (!CouldBeADatabase(QFileInfo(path_).size()) || (key_.isEmpty() && IsPlainSqliteFile(path_))) throw DamagedFile(path_);
            if (key_.isEmpty())
                throw EngineError(DB_SEC_E_AUTH_FAILED, QStringLiteral("No se puede abrir '%1': la base de datos tiene contraseña "
                                                                       "o el archivo no es una base de datos.").arg(path_));
            if (IsPlainSqliteFile(path_))
                throw EngineError(DB_SEC_E_AUTH_FAILED, QStringLiteral("No se puede abrir '%1': la contraseña no corresponde a "
                                                                       "esta base de datos.").arg(path_));
            throw EngineError(DB_SEC_E_AUTH_FAILED, QStringLiteral("No se puede abrir '%1': contraseña no válida o archivo "
                                                                   "que no es una base de datos.").arg(path_));
        }
        throw MapError(rc, QString(), path_);
    }
    if (!create) {
        // Count and size are taken while the count's statement still holds
        // its read transaction: another program that commits meanwhile
        // changes the file only while it holds the file exclusively, which
        // the shared lock of this read keeps out.
        const sqlite3_int64 pageCount = sqlite3_column_int64(cuenta, 0);
        sqlite3_int64 pageSize = -1;  // not read: nothing to judge by
        sqlite3_stmt* tamano = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &tamano, nullptr) == SQLITE_OK && sqlite3_step(tamano) == SQLITE_ROW)
            pageSize = sqlite3_column_int64(tamano, 0);
        sqlite3_finalize(tamano);
        const qint64 size = QFileInfo(path_).size();
        sqlite3_finalize(cuenta);
        if (pageSize >= 0 && (pageSize == 0 || size % pageSize != 0 || pageCount * pageSize != size)) {
            Close();
            throw DamagedFile(path_);
        }
    } else {
        sqlite3_finalize(cuenta);
    }
    if (unaLectura) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    RegisterJetFunctions(db_);
    // Set on the connection itself: no statement to prepare and run.
    int encendidas = 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &encendidas);
    if (encendidas != 1) Exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

void Database::CheckIntegrity(bool full) {
    std::vector<QString> problems;
    int rc = SQLITE_OK;
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, full ? "PRAGMA integrity_check" : "PRAGMA quick_check", -1, &st, nullptr);
        while (rc == SQLITE_OK) {
            const int step = sqlite3_step(st);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                rc = step;
                break;
            }
            problems.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        sqlite3_finalize(st);
    }
    const bool intact = rc == SQLITE_OK && problems.size() == 1 && problems.front() == QLatin1String("ok");
    if (intact) return;
    const int primary = rc & 0xFF;
    // Only the file's own state counts as damage; a lock is the engine's usual error.
    if (rc != SQLITE_OK && primary != SQLITE_CORRUPT && primary != SQLITE_IOERR && primary != SQLITE_NOTADB) Fail(rc);
    throw DamagedFile(path_);
}

bool Database::HasIndex(const QString& index) const {
    if (!db_) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADODB.Connection"));
    // The pragma answers from the schema the engine holds: no read of the file.
    const QByteArray sql = QStringLiteral("PRAGMA index_info('%1')").arg(QString(index).replace(QLatin1Char('\''), QLatin1String("''"))).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const bool hay = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return hay;
}

bool Database::HasTrigger(const QString& trigger) const {
    if (!db_) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADODB.Connection"));
    sqlite3_stmt* st = nullptr;
    const QByteArray sql("SELECT 1 FROM sqlite_master WHERE type='trigger' AND name=?1 COLLATE NOCASE");
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const QByteArray nombre = trigger.toUtf8();
    sqlite3_bind_text(st, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
    const bool hay = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return hay;
}

std::optional<QString> Database::DeclaredColumnType(const QString& table, const QString& column) const {
    if (!db_) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADODB.Connection"));
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    const char* declared = nullptr;
    if (sqlite3_table_column_metadata(db_, "main", t.constData(), column.isEmpty() ? nullptr : c.constData(), &declared, nullptr,
                                      nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    return column.isEmpty() || !declared ? QString() : QString::fromUtf8(declared);
}

Database::~Database() {
    Close();
    ForgetKey();
}

void Database::Close() {
    CloseHandle();
    lock_.Release();
}

void Database::CloseHandle() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    transactionLevel_ = 0;
}

void Database::ForgetKey() {
    key_.fill('\0');
    key_.clear();
}

void Database::SetBusyTimeout(int seconds) {
    if (db_) sqlite3_busy_timeout(db_, seconds > 0 ? seconds * 1000 : 0);
}

namespace {
// A page that does not read as the engine wrote it, met by any statement.
bool MeansDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why a file that the engine may not write is so: its disk is mounted
// read-only, or this user may not write it (or its folder).
int ReadOnlyCause(const QString& path) {
    return com::CausaEnCarpeta(QFileInfo(path).absolutePath()) == EROFS ? EROFS : EACCES;
}

// A write needs a journal beside the file: a folder that exists but takes no
// new file (no permission, a disk turned read-only) refuses it, whatever the
// engine's last system error says (its own checks leave "no such file"
// there). Told naming the file and the folder in the way; nothing when the
// folder takes files.
std::optional<com::Error> FolderRefuses(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const int code = com::CausaEnCarpeta(folder);
    if (code != EACCES && code != EPERM && code != EROFS) return std::nullopt;
    const QString why = code == EROFS ? QStringLiteral("la carpeta '%1' es de sólo lectura (el disco o la unidad no admite cambios).")
                                      : QStringLiteral("no tiene permiso de escritura en la carpeta '%1'.");
    return com::Error(com::NumeroDeSistema(code), QStringLiteral("No se pudo escribir '%1': ").arg(path) + why.arg(folder),
                      kEngineSource)
        .WithSystemCode(code);
}

// A statement's failure that is a condition of the machine rather than of
// the data: a full disk, a file or folder that cannot be written or is gone,
// a device that fails. Told as the condition (com/sistema.h), naming the
// database file; nothing for any other failure.
std::optional<com::Error> MachineCondition(sqlite3* db, int rc, const QString& path) {
    int code = 0;
    com::Operacion what = com::Operacion::Escribir;
    const int primary = rc & 0xFF;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || (primary == SQLITE_READONLY && rc != SQLITE_READONLY_DBMOVED)) &&
        QFileInfo::exists(path))
        if (auto folder = FolderRefuses(path)) return folder;
    switch (primary) {
        case SQLITE_FULL: code = ENOSPC; break;
        case SQLITE_READONLY:
            // The file was removed or moved away under the open database: its
            // folder or drive is gone.
            code = rc == SQLITE_READONLY_DBMOVED ? ENOENT : ReadOnlyCause(path);
            break;
        case SQLITE_PERM: code = ReadOnlyCause(path); break;
        case SQLITE_CANTOPEN:
            // A journal that cannot be made beside the file.
            code = db ? sqlite3_system_errno(db) : 0;
            if (code == 0) code = QFileInfo(path).absoluteDir().exists() ? ReadOnlyCause(path) : ENOENT;
            break;
        case SQLITE_IOERR:
            if (rc == SQLITE_IOERR_NOMEM) return std::nullopt;
            code = db ? sqlite3_system_errno(db) : 0;
            if (code == 0) return std::nullopt;
            if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ) what = com::Operacion::Leer;
            break;
        default: return std::nullopt;
    }
    return com::ErrorDeSistema(code, path, what, kEngineSource);
}

// The error a statement's failure on the file at `path` is told as.
com::Error StatementError(sqlite3* db, int rc, const QString& message, const QString& path, const QString& context = {}) {
    if (MeansDamage(rc)) return DamagedFile(path);
    // Another file stands under the name now: another program's compaction
    // or restore replaced it where this one's lock was not seen (some
    // network shares). The folder is there; the open file is no one's.
    if (rc == SQLITE_READONLY_DBMOVED && QFileInfo::exists(path))
        return EngineError(com::err::ArchivoReemplazado,
                           QStringLiteral("Otro programa reemplazó el archivo de base de datos '%1' mientras estaba abierto; no se escribió "
                                          "nada en él.")
                               .arg(path));
    if (auto condition = MachineCondition(db, rc, path)) return *condition;
    // Another program holding the file: the user is told which file.
    const int primary = rc & 0xFF;
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && context.isEmpty())
        return MapError(rc, message, path);
    return MapError(rc, message, context);
}
}  // namespace

void Database::Fail(int rc, const QString& context) const {
    throw StatementError(db_, rc, db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString(), path_, context);
}

long Database::Exec(const QString& sql, const Parameters& parameters) {
    Prepared p(*this, sql);
    p.BindAll(parameters);
    while (p.Step() == SQLITE_ROW) {
    }
    return sqlite3_changes(db_);
}

long Database::Run(const jet::Statement& st, const Parameters& parameters) {
    if (st.kind == jet::Statement::Kind::AlterColumn) {
        AlterColumn(st);
        return 0;
    }
    return Exec(st.sql, parameters);
}

int Database::Begin() {
    Exec(transactionLevel_ == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT jet_%1").arg(transactionLevel_));
    return ++transactionLevel_;
}

void Database::Commit() {
    if (transactionLevel_ == 0) com::Raise(com::err::XACT_E_NOTRANSACTION, QStringLiteral("ADODB.Connection"));
    Exec(transactionLevel_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE jet_%1").arg(transactionLevel_ - 1));
    --transactionLevel_;
}

void Database::Rollback() {
    if (transactionLevel_ == 0) com::Raise(com::err::XACT_E_NOTRANSACTION, QStringLiteral("ADODB.Connection"));
    // After some failures (a damaged page met inside the transaction) the
    // engine has already rolled the whole transaction back: each level's
    // rollback then has nothing left to undo.
    if (db_ && sqlite3_get_autocommit(db_)) {
        --transactionLevel_;
        return;
    }
    if (transactionLevel_ == 1) {
        Exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("jet_%1").arg(transactionLevel_ - 1);
        Exec(QStringLiteral("ROLLBACK TO ") + sp);
        Exec(QStringLiteral("RELEASE ") + sp);
    }
    --transactionLevel_;
}

// Jet can change a text column's width in place. SQLite keeps the table's
// definition as text: the column's definition is replaced there, after
// checking that the stored values fit the new width.
void Database::AlterColumn(const jet::Statement& st) {
    using namespace com::err;
    if (transactionLevel_ > 0)
        throw EngineError(DB_E_ERRORSINCOMMAND, QStringLiteral("No se puede cambiar un campo dentro de una transacción."));
    QString tableSql, tableName;
    {
        Prepared p(*this, QStringLiteral("SELECT sql, name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
        p.Bind(1, st.table);
        if (p.Step() != SQLITE_ROW)
            throw EngineError(DB_E_NOTABLE, QStringLiteral("No se encuentra la tabla '%1'.").arg(st.table));
        tableSql = ReadValue(p.get(), 0, jet::ColumnKind::Text).ToText();
        tableName = ReadValue(p.get(), 1, jet::ColumnKind::Text).ToText();
    }
    const std::vector<jet::Token> t = jet::Tokenize(tableSql, true);
    // Column definitions are the top-level items of the outer parentheses.
    int open = -1, depth = 0, itemStart = -1;
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < int(t.size()); ++i) {
        if (t[i].IsOp("(")) {
            if (depth == 0) {
                open = i;
                itemStart = i + 1;
            }
            ++depth;
        } else if (t[i].IsOp(")")) {
            --depth;
            if (depth == 0) items.emplace_back(itemStart, i);
        } else if (t[i].IsOp(",") && depth == 1) {
            items.emplace_back(itemStart, i);
            itemStart = i + 1;
        }
    }
    Q_UNUSED(open);
    int found = -1;
    QString storedName;
    jet::ColumnType oldType;
    for (int k = 0; k < int(items.size()); ++k) {
        int i = items[k].first;
        while (i < items[k].second && t[i].kind == jet::Token::Space) ++i;
        if (i >= items[k].second) continue;
        if (t[i].kind != jet::Token::Ident && t[i].kind != jet::Token::QuotedIdent) continue;
        if (t[i].text.compare(st.column, Qt::CaseInsensitive) != 0) continue;
        found = k;
        storedName = t[i].text;
        int j = i + 1;
        while (j < items[k].second && t[j].kind == jet::Token::Space) ++j;
        QString declared = j < items[k].second ? t[j].text : QString();
        if (j + 1 < items[k].second && t[j + 1].IsOp("(") && j + 3 < items[k].second)
            declared += QLatin1Char('(') + t[j + 2].text + QLatin1Char(')');
        oldType = jet::ClassifyDeclared(declared);
        break;
    }
    if (found < 0)
        throw EngineError(DB_E_ERRORSINCOMMAND, QStringLiteral("El campo '%1' no existe en la tabla '%2'.").arg(st.column, tableName));
    if (oldType.kind != st.newType.kind)
        throw EngineError(DB_E_ERRORSINCOMMAND,
                          QStringLiteral("No se puede cambiar el tipo de datos del campo '%1' en esta base de datos.").arg(storedName));
    if (st.newType.width > 0 && (oldType.width == 0 || st.newType.width < oldType.width)) {
        Prepared p(*this, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE length(\"%2\") > %3")
                              .arg(QString(tableName).replace(QLatin1Char('"'), QLatin1String("\"\"")),
                                   QString(storedName).replace(QLatin1Char('"'), QLatin1String("\"\"")))
                              .arg(st.newType.width));
        p.Step();
        if (ReadValue(p.get(), 0, jet::ColumnKind::Integer).CLng() > 0)
            throw EngineError(E_FAIL, QStringLiteral("El campo '%1' es demasiado pequeño para los datos que ya contiene.").arg(storedName));
    }
    std::vector<jet::Token> rebuilt(t.begin(), t.begin() + items[found].first);
    rebuilt.push_back({jet::Token::Space, QStringLiteral(" ")});
    rebuilt.push_back({jet::Token::Ident, jet::ColumnDefinition(tableName, storedName, st.newType, st.columnConstraints)});
    rebuilt.insert(rebuilt.end(), t.begin() + items[found].second, t.end());
    // Emit in SQLite mode: quoted names come back with double quotes.
    const QString newSql = jet::Emit(rebuilt);
    if (newSql == jet::Emit(t)) return;  // the same width restated

    int schemaVersion = 0;
    {
        Prepared p(*this, QStringLiteral("PRAGMA schema_version"));
        p.Step();
        schemaVersion = sqlite3_column_int(p.get(), 0);
    }
    Exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        Exec(QStringLiteral("PRAGMA writable_schema=ON"));
        Prepared p(*this, QStringLiteral("UPDATE sqlite_master SET sql=? WHERE type='table' AND name=?"));
        p.Bind(1, newSql);
        p.Bind(2, tableName);
        p.Step();
        Exec(QStringLiteral("PRAGMA schema_version=%1").arg(schemaVersion + 1));
        Exec(QStringLiteral("PRAGMA writable_schema=OFF"));
        Exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db_, "PRAGMA writable_schema=OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // This connection keeps the definition it read; other connections see the
    // new schema version and read it again. Open the file afresh, under the
    // lock it holds.
    CloseHandle();
    OpenHandle(false);
}

Prepared::Prepared(const Database& db, const QString& sql) : db_(db) {
    if (!db.Handle()) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADODB.Connection"));
    const QByteArray u = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db.Handle(), u.constData(), u.size(), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // Another connection may have changed the schema (a column appended by
        // the catalogue): any read checks the schema version and reloads it.
        sqlite3_exec(db.Handle(), "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        rc = sqlite3_prepare_v2(db.Handle(), u.constData(), u.size(), &stmt_, nullptr);
    }
    if (rc != SQLITE_OK) db.Fail(rc);
}

Prepared::~Prepared() { sqlite3_finalize(stmt_); }

int Prepared::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    // The statement's own error code is the precise one after a failed step.
    const int code = sqlite3_extended_errcode(db_.Handle());
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_.Handle()));
    // Read before the reset, which may meet the file again.
    const com::Error error = StatementError(db_.Handle(), code, message, db_.Path());
    sqlite3_reset(stmt_);
    // A damaged file, a full disk, a file that cannot be written: the
    // statement's transaction is rolled back by whoever holds it.
    throw error;
}

void Prepared::Bind(int index, const com::Variant& value) {
    switch (value.Type()) {
        case com::VarType::Empty:
        case com::VarType::Null: sqlite3_bind_null(stmt_, index); break;
        case com::VarType::Long: sqlite3_bind_int64(stmt_, index, value.IntegerValue()); break;
        case com::VarType::Double: sqlite3_bind_double(stmt_, index, value.DoubleValue()); break;
        case com::VarType::Boolean: sqlite3_bind_int(stmt_, index, value.BoolValue() ? 1 : 0); break;
        case com::VarType::Date: {
            const QByteArray u = value.DateValue().Iso().toUtf8();
            sqlite3_bind_text(stmt_, index, u.constData(), u.size(), SQLITE_TRANSIENT);
            break;
        }
        case com::VarType::String: {
            const QByteArray u = value.TextValue().toUtf8();
            sqlite3_bind_text(stmt_, index, u.constData(), u.size(), SQLITE_TRANSIENT);
            break;
        }
        default: com::Raise(com::err::TypeMismatch);
    }
}

void Prepared::BindAll(const Parameters& parameters) {
    const int n = sqlite3_bind_parameter_count(stmt_);
    int positional = 0;
    for (int i = 1; i <= n; ++i) {
        // ":NAME" comes back with its colon; a "?" has no name.
        const char* raw = sqlite3_bind_parameter_name(stmt_, i);
        const QString name = raw ? QString::fromUtf8(raw + 1) : QString();
        const Parameter* p = nullptr;
        if (raw) p = parameters.Find(name);
        else if (positional < parameters.Count()) p = &parameters.Item(positional++);
        if (!p)
            throw EngineError(com::err::DB_E_PARAMNOTOPTIONAL,
                              QStringLiteral("No se han especificado valores para algunos de los parámetros requeridos (%1).")
                                  .arg(raw ? QString::fromUtf8(raw) : QStringLiteral("?")));
        Bind(i, p->value);
    }
}

com::Variant ReadValue(sqlite3_stmt* stmt, int i, jet::ColumnKind kind) {
    const int type = sqlite3_column_type(stmt, i);
    if (type == SQLITE_NULL) return com::Variant::Null();
    auto text = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt, i));
    };
    switch (kind) {
        case jet::ColumnKind::Integer:
            if (type == SQLITE_INTEGER) return com::Variant(static_cast<long long>(sqlite3_column_int64(stmt, i)));
            if (type == SQLITE_FLOAT) return com::Variant(sqlite3_column_double(stmt, i));
            return com::Variant(text());
        case jet::ColumnKind::Double:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return com::Variant(sqlite3_column_double(stmt, i));
            return com::Variant(text());
        case jet::ColumnKind::Boolean:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return com::Variant(sqlite3_column_double(stmt, i) != 0);
            return com::Variant(text());
        case jet::ColumnKind::Date:
            if (type == SQLITE_TEXT) {
                // Read from the stored bytes: no text is made for a date.
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                if (auto d = com::DateTime::FromIso(QByteArrayView(p, sqlite3_column_bytes(stmt, i)))) return com::Variant(*d);
                return com::Variant(text());
            }
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return com::Variant(com::DateTime(sqlite3_column_double(stmt, i)));
            return com::Variant(text());
        case jet::ColumnKind::Text:
            if (type == SQLITE_FLOAT) return com::Variant(loc::NumberToText(sqlite3_column_double(stmt, i)));
            return com::Variant(text());
        case jet::ColumnKind::Blob:
        case jet::ColumnKind::Unknown:
            break;
    }
    switch (type) {
        case SQLITE_INTEGER: return com::Variant(static_cast<long long>(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT: return com::Variant(sqlite3_column_double(stmt, i));
        default: return com::Variant(text());
    }
}

}  // namespace ado::detail

namespace ado {

CausaDeFallo CausaDe(const com::Error& e) {
    if (e.Number() != com::err::E_FAIL) return CausaDeFallo::Otra;
    const QString& d = e.Description();
    if (d.startsWith(detail::kTextoDuplicado)) return CausaDeFallo::Duplicado;
    if (d.startsWith(detail::kTextoRelacion)) return CausaDeFallo::Relacion;
    if (d.startsWith(detail::kTextoBloqueo)) return CausaDeFallo::Bloqueo;
    return CausaDeFallo::Otra;
}

}  // namespace ado
