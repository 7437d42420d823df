#include "pelmora/compactar.h"

#include "ado/bloqueos.h"
#include "ado/catalog.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUuid>
#include <filesystem>
#include <system_error>

namespace pelmora {
namespace {

const com::ClassRegistration registroCompactar(QStringLiteral("Pelmora.Compactar"), Compactar::kClassId,
                                               [] { return std::make_unique<Compactar>(); });
const com::ClassRegistration registroEscape(QStringLiteral("Pelmora.CadenaEscapeMySQL"),
                                            QStringLiteral("{6F1C2A41-3B7D-4E58-9A10-2C4D5E6F7A03}"),
                                            [] { return std::make_unique<CadenaEscapeMySQL>(); });

const QString kFuente = QStringLiteral("Pelmora_Compactar");
const QString kSufijoCopia = QStringLiteral(".compactando");
const QString kSinCambios = QStringLiteral("La base de datos quedó como estaba antes de compactar.");

// The copy of a compaction is ".<database>.<id>.compactando"; SQLite puts
// its journal beside it under the same name with a suffix, and the copy's
// lock file is its name with ".lock".
QString NombreDeCopia(const QString& base) {
    return QLatin1Char('.') + base + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces) + kSufijoCopia;
}

// The leftovers in the folder, by the name of the database they copied.
QMap<QString, QStringList> Restos(const QString& carpeta) {
    static const QRegularExpression patron(
        QStringLiteral("^\\.(.+)\\.[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\.compactando"
                       "(-journal|-wal|-shm|\\.lock)?$"));
    QMap<QString, QStringList> restos;
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nombre : nombres) {
        const QRegularExpressionMatch m = patron.match(nombre);
        if (m.hasMatch()) restos[m.captured(1)] << nombre;
    }
    return restos;
}

// Raises unless the database opens under the password and every page of it
// reads as SQLite's quick check wants.
void VerificarIntacta(const QString& ruta, const QString& clave) {
    ado::Connection cn;
    cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(clave);
    cn.Open(ruta);
    ado::CheckIntegrity(cn);
    cn.Close();
}

int Eliminar(const QString& carpeta, const QStringList& nombres) {
    int eliminados = 0;
    for (const QString& nombre : nombres)
        if (QFile::remove(QDir(carpeta).filePath(nombre))) ++eliminados;
    return eliminados;
}

}  // namespace

int EliminarRestosDeCompactacion(const QString& carpeta, const QString& clave) {
    int eliminados = 0;
    const QMap<QString, QStringList> restos = Restos(carpeta);
    for (auto it = restos.cbegin(); it != restos.cend(); ++it) {
        const QString original = QDir(carpeta).filePath(it.key());
        if (!QFileInfo(original).isFile()) continue;
        try {
            VerificarIntacta(original, clave);
        } catch (const com::Error&) {
            continue;
        }
        eliminados += Eliminar(carpeta, it.value());
    }
    return eliminados;
}

void Compactar::Reemplazar(const QString& copia, const QString& destino) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(copia).toStdString(), QFile::encodeName(destino).toStdString(), ec);
    if (ec) com::RaiseSistema(ec.value(), destino);
}

void Compactar::CompactarBaseDeDatosMDB(QString& strCamino, const QString& strNombreBase, const QString& strClave) {
    QString copia, origen;
    try {
        if (strCamino.isEmpty() || strNombreBase.isEmpty())
            throw com::Error(BaseInexistente, QStringLiteral("No se ha especificado el camino o el nombre de la base de datos"), kFuente);
        if (!strCamino.endsWith(QLatin1Char('\\'))) strCamino += QLatin1Char('\\');
        origen = ado::LocalPath(strCamino + strNombreBase);
        if (!QFileInfo(origen).isFile())
            throw com::Error(BaseInexistente, QStringLiteral("No se ha encontrado la base de datos en el camino especificado"), kFuente);

        // The file is replaced: never under another program that has it open,
        // whose later writes would go to the file replaced.
        const ado::DatabaseLock exclusivo = ado::DatabaseLock::Exclusive(origen);

        // A damaged database is not compacted: its leftovers stay with it.
        const QFileInfo info(origen);
        VerificarIntacta(origen, strClave);
        Eliminar(info.absolutePath(), Restos(info.absolutePath()).value(info.fileName()));

        // A name of its own beside the source: never an existing file, never
        // one that another compaction is writing.
        copia = info.absolutePath() + QLatin1Char('/') + NombreDeCopia(info.fileName());
        ado::CompactDatabase(origen, copia, strClave);
        {
            // The copy must open under the same password before it replaces anything.
            ado::Connection prueba;
            prueba.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(strClave);
            prueba.Open(copia);
            prueba.Close();
        }
        Reemplazar(copia, origen);
        copia.clear();
    } catch (const com::Error& e) {
        if (!copia.isEmpty()) QFile::remove(copia);
        // A full disk, a read-only folder: told of the database the user
        // knows, never of the copy, and that it was left as it was.
        if (!origen.isEmpty() && com::EsCondicionDelEquipo(e.Number())) {
            const com::Error dicho = com::CondicionEn(e, origen, com::Operacion::Compactar);
            throw com::Error(dicho.Number(), dicho.Description() + QStringLiteral(" ") + kSinCambios,
                             kFuente + QLatin1Char(' ') + dicho.Source())
                .WithSystemCode(dicho.SystemCode());
        }
        throw e.WithSource(kFuente + QLatin1Char(' ') + e.Source());
    }
}

QString CadenaEscapeMySQL::ReemplazarTilde(const QString& strCadena) const {
    QString out;
    out.reserve(strCadena.size() + 8);
    for (const QChar c : strCadena) {
        if (c == QLatin1Char('\'')) out += QStringLiteral("\\'");
        else if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else out += c;
    }
    return out;
}

}  // namespace pelmora
