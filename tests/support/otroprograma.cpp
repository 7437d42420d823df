/*
 * Runs a helper program as a child process that holds a database file and answers by lines. Tener
 * starts it and reads its first line, Soltar writes a request and waits for "suelto", and the
 * destructor or Matar ends it.
 */
#include "support/otroprograma.h"

namespace prueba {
namespace {

// A bound for a stuck child, not a pace: a slow build only waits longer.
constexpr int kEsperaMaxima = 120000;

}  // namespace

OtroPrograma::~OtroPrograma() {
    if (proceso_.state() == QProcess::NotRunning) return;
    proceso_.closeWriteChannel();
    // Closing its input asks it to end; it is killed only if it has not finished within the bound.
    if (!proceso_.waitForFinished(kEsperaMaxima)) Matar();
}

QString OtroPrograma::Linea() {
    while (!proceso_.canReadLine())
        if (!proceso_.waitForReadyRead(kEsperaMaxima)) return proceso_.canReadLine() ? Linea() : QString();
    return QString::fromLocal8Bit(proceso_.readLine()).trimmed();
}

QString OtroPrograma::Tener(const QString& modo, const QString& ruta) {
    proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso_.start(QStringLiteral(QOLTA_TENER_BASE), {modo, ruta});
    if (!proceso_.waitForStarted(kEsperaMaxima)) return {};
    return Linea();
}

bool OtroPrograma::Soltar() {
    proceso_.write("soltar\n");
    return Linea() == QLatin1String("suelto");
}

void OtroPrograma::Matar() {
    proceso_.kill();
    proceso_.waitForFinished(kEsperaMaxima);
}

QString IntentoExclusivo(const QString& ruta) {
    OtroPrograma otro;
    return otro.Tener(QStringLiteral("exclusiva"), ruta);
}

}  // namespace prueba
