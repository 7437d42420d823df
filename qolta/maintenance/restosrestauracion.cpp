#include "maintenance/restosrestauracion.h"

#include "ado/bloqueos.h"
#include "com/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <iterator>

namespace qolta {
namespace {

// What a restore puts after the id: its copy of the backup, and the
// journal it keeps aside, of each kind SQLite keeps beside a database.
const QString kCopia = QStringLiteral(".restaurando");
const QString kSufijos[] = {kCopia, QStringLiteral("-journal.anterior"), QStringLiteral("-wal.anterior"), QStringLiteral("-shm.anterior")};

// The names NombreApartadoDeRestauracion gives, with the database's name
// captured; the id as QUuid writes it. The copy of the backup is written
// through a file of its name followed by "." and six letters or digits
// (QSaveFile's), which a restore killed while it writes leaves instead, and
// is checked under the lock file of its name with ".lock", which a restore
// killed while it checks leaves beside it.
const QRegularExpression& NombreDeRestauracion() {
    static const QRegularExpression patron = [] {
        QStringList sufijos;
        for (const QString& sufijo : kSufijos)
            sufijos << QRegularExpression::escape(sufijo) + (sufijo == kCopia ? QStringLiteral("(?:\\.[A-Za-z0-9]{6}|\\.lock)?") : QString());
        return QRegularExpression(QStringLiteral("^\\.(.+)\\.[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}(?:%1)$")
                                      .arg(sufijos.join(QLatin1Char('|'))));
    }();
    return patron;
}

}  // namespace

QString NombreApartadoDeRestauracion(const QString& ruta, const QString& sufijo) {
    Q_ASSERT(std::find(std::begin(kSufijos), std::end(kSufijos), sufijo) != std::end(kSufijos));
    const QFileInfo info(ruta);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
                               QUuid::createUuid().toString(QUuid::WithoutBraces) + sufijo);
}

int EliminarRestosDeRestauracion(const QString& carpeta) {
    const QDir dir(carpeta);
    QMap<QString, QStringList> restos;  // by the name of the database they were beside
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = NombreDeRestauracion().match(nombre);
        if (m.hasMatch()) restos[m.captured(1)] << nombre;
    }
    int eliminados = 0;
    for (auto it = restos.cbegin(); it != restos.cend(); ++it) {
        // Held only while its leftovers go: a restore that starts meanwhile
        // in another program waits for nothing, it is refused and says so.
        ado::DatabaseLock propia;
        try {
            propia = ado::DatabaseLock::Exclusive(dir.filePath(it.key()));
        } catch (const com::Error&) {
            continue;
        }
        if (!propia.Holds()) continue;
        for (const QString& nombre : it.value())
            if (QFile::remove(dir.filePath(nombre))) ++eliminados;
    }
    return eliminados;
}

}  // namespace qolta
