#include "ado/copia.h"

#include "ado/archivos.h"
#include "ado/motor.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ado {
namespace {

constexpr sqlite3_int64 kTrozo = 1 << 20;

sqlite3_int64 Pragma(detail::Database& db, const char* pragma) {
    detail::Prepared p(db, QString::fromLatin1(pragma));
    if (p.Step() != SQLITE_ROW) throw detail::DamagedFile(db.Path());
    return sqlite3_column_int64(p.get(), 0);
}

// A write that failed, as the machine's condition it met, naming the file:
// a write that found no room is a full disk whatever the code said.
[[noreturn]] void FalloDeEscritura(const QString& ruta, const QString& carpeta, int error, std::size_t faltan) {
    com::RaiseSistema(NoRoomFor(carpeta, (long long)faltan, error) ? ENOSPC : error, ruta);
}

void EscribirTodo(int fd, const char* datos, std::size_t largo, const QString& ruta, const QString& carpeta) {
    for (std::size_t hecho = 0; hecho < largo;) {
        const ssize_t w = ::write(fd, datos + hecho, largo - hecho);
        if (w > 0) hecho += std::size_t(w);
        else if (w < 0 && errno != EINTR) FalloDeEscritura(ruta, carpeta, errno, largo - hecho);
        else if (w == 0) FalloDeEscritura(ruta, carpeta, ENOSPC, largo - hecho);
    }
}

// The new file, taken away unless it was written whole.
class Destino {
public:
    explicit Destino(const QString& ruta) : ruta_(ruta), nombre_(QFile::encodeName(ruta)) {
        fd_ = ::open(nombre_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ >= 0) return;
        const int error = errno;
        if (error == EEXIST) com::Raise(com::err::FileAlreadyExists, QString(), QStringLiteral("El archivo '%1' ya existe.").arg(ruta));
        FalloDeEscritura(ruta_, Carpeta(), error, 0);
    }
    ~Destino() {
        if (fd_ >= 0) ::close(fd_);
        if (!hecho_) ::unlink(nombre_.constData());
    }
    Destino(const Destino&) = delete;
    Destino& operator=(const Destino&) = delete;

    void Escribir(const char* datos, std::size_t largo) { EscribirTodo(fd_, datos, largo, ruta_, Carpeta()); }
    void Cerrar() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) FalloDeEscritura(ruta_, Carpeta(), errno, 0);
        hecho_ = true;
    }

private:
    QString Carpeta() const { return QFileInfo(ruta_).absolutePath(); }

    QString ruta_;
    QByteArray nombre_;
    int fd_ = -1;
    bool hecho_ = false;
};

// The database's bytes, read inside one read of it, handed on in order.
void CopiarComoUnEstado(const QString& source, const QString& password, int busySeconds,
                        const std::function<void(const char* datos, std::size_t largo)>& escribir);

}  // namespace

void CopyDatabaseFile(const QString& source, const QString& password, const QString& target, int busySeconds) {
    // Made once the source is open and read: a source refused leaves no file.
    std::optional<Destino> destino;
    CopiarComoUnEstado(source, password, busySeconds, [&](const char* datos, std::size_t largo) {
        if (!destino) destino.emplace(target);
        destino->Escribir(datos, largo);
    });
    if (!destino) destino.emplace(target);
    destino->Cerrar();
}

void CopyDatabaseFile(const QString& source, const QString& password, int targetFd, const QString& folder, int busySeconds) {
    const QString ruta = QDir(folder).filePath(QStringLiteral("(copia sin nombre)"));
    CopiarComoUnEstado(source, password, busySeconds,
                       [&](const char* datos, std::size_t largo) { EscribirTodo(targetFd, datos, largo, ruta, folder); });
}

namespace {

void CopiarComoUnEstado(const QString& source, const QString& password, int busySeconds,
                        const std::function<void(const char* datos, std::size_t largo)>& escribir) {
    const auto db = detail::Database::Open(source, password, busySeconds);
    // One read from here to the end: the first statement takes the engine's
    // shared lock (a hot journal of a killed program is played back first)
    // and the transaction keeps it until the last page is copied.
    db->Exec(QStringLiteral("BEGIN"));
    struct FinDeLectura {
        detail::Database& db;
        ~FinDeLectura() { sqlite3_exec(db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr); }
    } fin{*db};
    const sqlite3_int64 paginas = Pragma(*db, "PRAGMA page_count");
    const sqlite3_int64 tamanoPagina = Pragma(*db, "PRAGMA page_size");

    // The bytes come through the engine's own handle of the file: a second
    // descriptor of it, closed, would drop the process's locks on it.
    sqlite3_file* archivo = nullptr;
    if (sqlite3_file_control(db->Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &archivo) != SQLITE_OK || !archivo || !archivo->pMethods)
        com::Raise(com::err::PathFileAccessError, QString(), QStringLiteral("No se pudo leer '%1'.").arg(source));
    sqlite3_int64 largo = 0;
    if (archivo->pMethods->xFileSize(archivo, &largo) != SQLITE_OK || largo != paginas * tamanoPagina)
        throw detail::DamagedFile(source);

    std::vector<char> trozo(std::size_t(std::min(kTrozo, std::max<sqlite3_int64>(largo, 1))));
    for (sqlite3_int64 hecho = 0; hecho < largo;) {
        const int n = int(std::min<sqlite3_int64>(sqlite3_int64(trozo.size()), largo - hecho));
        const int rc = archivo->pMethods->xRead(archivo, trozo.data(), n, hecho);
        // Short of what the engine counted: the file was cut under it.
        if (rc == SQLITE_IOERR_SHORT_READ) throw detail::DamagedFile(source);
        if (rc != SQLITE_OK) db->Fail(rc);
        escribir(trozo.data(), std::size_t(n));
        hecho += n;
    }
}

}  // namespace

void CheckDatabaseFile(const QString& path, const QString& password) {
    DatabaseCheck check(path, password);
    check.Wait();
}

DatabaseCheck::DatabaseCheck(const QString& path, const QString& password) : db_(detail::Database::Open(path, password, 0)) {
    worker_ = std::thread([this] {
        try {
            db_->CheckIntegrity(true);
        } catch (...) {
            outcome_ = std::current_exception();
        }
    });
}

DatabaseCheck::~DatabaseCheck() {
    if (worker_.joinable()) worker_.join();
}

void DatabaseCheck::Wait() {
    if (!worker_.joinable()) return;
    worker_.join();
    db_->Close();
    db_.reset();
    if (outcome_) std::rethrow_exception(std::exchange(outcome_, nullptr));
}

}  // namespace ado
