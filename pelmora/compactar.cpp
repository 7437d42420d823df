#include "pelmora/compactar.h"

#include "ado/catalog.h"
#include "ado/connection.h"
#include "com/error.h"

#include <QFile>
#include <QFileInfo>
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

}  // namespace

void Compactar::Reemplazar(const QString& copia, const QString& destino) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(copia).toStdString(), QFile::encodeName(destino).toStdString(), ec);
    if (ec) com::Raise(com::err::PathFileAccessError, QString(), QStringLiteral("No se pudo reemplazar '%1' por la copia compactada: %2")
                                                                     .arg(destino, QString::fromLocal8Bit(ec.message().c_str())));
}

void Compactar::CompactarBaseDeDatosMDB(QString& strCamino, const QString& strNombreBase, const QString& strClave) {
    QString copia;
    try {
        if (strCamino.isEmpty() || strNombreBase.isEmpty())
            throw com::Error(BaseInexistente, QStringLiteral("No se ha especificado el camino o el nombre de la base de datos"), kFuente);
        if (!strCamino.endsWith(QLatin1Char('\\'))) strCamino += QLatin1Char('\\');
        const QString origen = ado::LocalPath(strCamino + strNombreBase);
        if (!QFileInfo(origen).isFile())
            throw com::Error(BaseInexistente, QStringLiteral("No se ha encontrado la base de datos en el camino especificado"), kFuente);

        // A name of its own beside the source: never an existing file, never
        // one that another compaction is writing.
        copia = QFileInfo(origen).absolutePath() + QStringLiteral("/.%1.%2.compactando")
                                                       .arg(QFileInfo(origen).fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces));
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
