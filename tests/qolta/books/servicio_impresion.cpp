/*
 * Runs a private CUPS scheduler and reads back the jobs it prints. The constructor saves
 * CUPS_SERVER and HOME and calls Iniciar, which builds a temporary tree with configuration, spool,
 * logs and a shell backend and starts cupsd in the foreground. Iniciar then points the environment
 * and libcups at the scheduler's socket, waits until lpstat reports it running, and adds the
 * Captura queue as the default. A failed step records its reason and calls Detener, which stops
 * cupsd and restores both variables. Trabajos, EsperarTrabajos and Copias read the files the
 * backend leaves in recibidos.
 */
#include "qolta/books/servicio_impresion.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

namespace prueba {

namespace {

// The scheduler runs its helpers (the backend among them) through this
// program of the installed service.
const QStringList kAyudantes = {QStringLiteral("/usr/lib/cups/daemon/cups-exec"), QStringLiteral("/usr/libexec/cups/daemon/cups-exec")};

// True only when the file opens, the whole content is written and the permissions are set; an
// existing file is truncated.
bool Escribir(const QString& ruta, const QByteArray& contenido, QFile::Permissions permisos) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenido) != contenido.size()) return false;
    f.close();
    return f.setPermissions(permisos);
}

// Keeps each job whole under a hidden name first, then under its own, so a
// file that is there is complete; the copies asked for go beside it.
const QByteArray kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct captura "Unknown" "Captura de trabajos"'; exit 0; fi
dir="${DEVICE_URI#captura:}"
if [ $# -ge 6 ]; then cat "$6" > "$dir/.trabajo-$1"; else cat > "$dir/.trabajo-$1"; fi || exit 1
echo "$4" > "$dir/trabajo-$1.copias"
mv "$dir/.trabajo-$1" "$dir/trabajo-$1"
)";

}  // namespace

ServicioDeImpresion::ServicioDeImpresion()
    : raiz_(QDir(QDir::tempPath()).filePath(QStringLiteral("impr-XXXXXX"))),
      servidorAntes_(qgetenv("CUPS_SERVER")),
      hogarAntes_(qgetenv("HOME")) {
    // Both variables are saved in the initializers before Iniciar changes them. qgetenv gives a
    // null array for an unset variable, which Detener uses to unset CUPS_SERVER rather than set it
    // empty.
    Iniciar();
}

void ServicioDeImpresion::Iniciar() {
    // Every failure returns through this lambda: the reason goes to Motivo(), Detener undoes what
    // was started, and EnMarcha() stays false.
    const auto fallar = [this](const QString& motivo) {
        motivo_ = motivo;
        Detener();
    };
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    QString ayudante;
    // There is no break, so when both paths are executable the later one is used.
    for (const QString& a : kAyudantes)
        if (QFileInfo(a).isExecutable()) ayudante = a;
    if (cupsd.isEmpty() || ayudante.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
        return fallar(QStringLiteral("the CUPS scheduler or its client is not installed (scripts/deps installs them)"));
    if (!raiz_.isValid()) return fallar(QStringLiteral("no temporary folder"));

    const QDir r(raiz_.path());
    for (const char* sub : {"conf", "spool/tmp", "cache", "state", "log", "bin/backend", "recibidos", "hogar"})
        r.mkpath(QLatin1String(sub));
    socket_ = r.filePath(QStringLiteral("sock"));
    recibidos_ = r.filePath(QStringLiteral("recibidos"));
    // bin/daemon is linked to the installed helper's folder, while bin/backend holds the capture
    // backend; both sit under the ServerBin set below.
    QFile::link(QFileInfo(ayudante).absolutePath(), r.filePath(QStringLiteral("bin/daemon")));
    const QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions legible = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Listens on its own socket only; anyone on it may administer it.
    const QByteArray conf = "Listen " + QFile::encodeName(socket_) + R"(
Browsing No
WebInterface No
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";
    const QByteArray raiz = QFile::encodeName(r.path());
    const QByteArray archivos = "ServerRoot " + raiz + "/conf\nRequestRoot " + raiz + "/spool\nTempDir " + raiz +
                                "/spool/tmp\nCacheDir " + raiz + "/cache\nStateDir " + raiz + "/state\nServerBin " + raiz +
                                "/bin\nErrorLog " + raiz + "/log/error_log\nAccessLog " + raiz + "/log/access_log\nPageLog " + raiz +
                                "/log/page_log\nSandboxing Relaxed\n";
    if (!Escribir(r.filePath(QStringLiteral("conf/cupsd.conf")), conf, legible) ||
        !Escribir(r.filePath(QStringLiteral("conf/cups-files.conf")), archivos, legible) ||
        !Escribir(r.filePath(QStringLiteral("bin/backend/captura")), kBackend, soloDueno))
        return fallar(QStringLiteral("cannot write the scheduler's files"));

    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProgram(cupsd);
    // -f keeps cupsd in the foreground as this process's child, so terminate and kill in Detener
    // reach it; -c and -s name the two files written above.
    cupsd_->setArguments({QStringLiteral("-f"), QStringLiteral("-c"), r.filePath(QStringLiteral("conf/cupsd.conf")), QStringLiteral("-s"),
                          r.filePath(QStringLiteral("conf/cups-files.conf"))});
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    cupsd_->setStandardOutputFile(r.filePath(QStringLiteral("log/salida")));
    cupsd_->start();
    if (!cupsd_->waitForStarted(10000)) return fallar(QStringLiteral("cupsd did not start: ") + cupsd_->errorString());

    // The program and every client it starts talk to this scheduler only,
    // with no client.conf or lpoptions of the real home in the way.
    qputenv("CUPS_SERVER", QFile::encodeName(socket_));
    qputenv("HOME", QFile::encodeName(r.filePath(QStringLiteral("hogar"))));
    // The environment covers clients started from here. cupsSetServer does the same for libcups
    // calls in this process, and Detener resets it with nullptr.
    cupsSetServer(QFile::encodeName(socket_).constData());

    // Ready when it answers; gone when it could not run at all.
    const QDeadlineTimer plazo(30000);
    QString salida;
    // Polls every 20 ms until lpstat -r exits 0 and says the scheduler is running. A dead cupsd or
    // 30 s without an answer fails, though each lpstat may itself wait up to 30 s.
    while (!Administrar(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &salida) || !salida.contains(QLatin1String("is running"))) {
        if (cupsd_->state() != QProcess::Running)
            return fallar(QStringLiteral("cupsd stopped at once: ") + Registro());
        if (plazo.hasExpired()) return fallar(QStringLiteral("cupsd did not answer: ") + Registro());
        QThread::msleep(20);
    }
    // The captura:<recibidos> URI selects the backend above, which strips the prefix to find the
    // folder. -E enables the queue, and the second call makes it the default.
    if (!Administrar(QStringLiteral("lpadmin"), {QStringLiteral("-p"), Cola(), QStringLiteral("-E"), QStringLiteral("-v"),
                                                 QStringLiteral("captura:") + recibidos_, QStringLiteral("-m"), QStringLiteral("raw")}) ||
        !Administrar(QStringLiteral("lpadmin"), {QStringLiteral("-d"), Cola()}))
        return fallar(QStringLiteral("lpadmin could not add the queue: ") + Registro());
    enMarcha_ = true;
}

ServicioDeImpresion::~ServicioDeImpresion() { Detener(); }

void ServicioDeImpresion::Detener() {
    // Terminates first, allows 30 s to exit, then kills and waits without limit. A second call, as
    // from the destructor after a failed start, finds cupsd_ empty and only restores the
    // environment.
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(30000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(-1);
        }
    }
    cupsd_.reset();
    cupsSetServer(nullptr);
    if (servidorAntes_.isNull()) qunsetenv("CUPS_SERVER");
    else qputenv("CUPS_SERVER", servidorAntes_);
    qputenv("HOME", hogarAntes_);
    enMarcha_ = false;
}

// The child inherits this process's CUPS_SERVER and HOME. Returns false when it fails to start or
// outlives 30 s; otherwise true only for a normal exit with code 0.
bool ServicioDeImpresion::Administrar(const QString& programa, const QStringList& argumentos, QString* salida) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);  // CUPS_SERVER and HOME come from this process
    if (!p.waitForFinished(30000)) return false;
    if (salida) *salida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ServicioDeImpresion::Rechazar() { return Administrar(QStringLiteral("cupsreject"), {Cola()}); }

bool ServicioDeImpresion::Aceptar() { return Administrar(QStringLiteral("cupsaccept"), {Cola()}); }

// Uses the same device folder as Captura, so this queue's jobs land beside Captura's and Trabajos
// counts them; it is not made the default.
bool ServicioDeImpresion::AgregarCola(const QString& nombre) {
    return Administrar(QStringLiteral("lpadmin"), {QStringLiteral("-p"), nombre, QStringLiteral("-E"), QStringLiteral("-v"),
                                                   QStringLiteral("captura:") + recibidos_, QStringLiteral("-m"), QStringLiteral("raw")});
}

bool ServicioDeImpresion::QuitarCola(const QString& nombre) { return Administrar(QStringLiteral("lpadmin"), {QStringLiteral("-x"), nombre}); }

QStringList ServicioDeImpresion::Trabajos() const {
    QDir dir(recibidos_);
    QStringList trabajos;
    // Job numbers grow; in the order of their number.
    QStringList nombres = dir.entryList({QStringLiteral("trabajo-*")}, QDir::Files);
    // The pattern skips the backend's hidden .trabajo-N files, so only jobs already renamed are
    // listed; the .copias files beside them are dropped here.
    nombres.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".copias")); });
    // mid(8) skips "trabajo-", so trabajo-9 sorts before trabajo-10, which a plain name sort would
    // reverse.
    std::sort(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) { return a.mid(8).toInt() < b.mid(8).toInt(); });
    for (const QString& n : nombres) trabajos << dir.filePath(n);
    return trabajos;
}

QStringList ServicioDeImpresion::EsperarTrabajos(int cantidad, int ms) const {
    const QDeadlineTimer plazo(ms);
    QStringList trabajos = Trabajos();
    // At the deadline returns what has arrived, even when fewer than cantidad; it may also return
    // more.
    while (trabajos.size() < cantidad && !plazo.hasExpired()) {
        QThread::msleep(20);
        trabajos = Trabajos();
    }
    return trabajos;
}

int ServicioDeImpresion::Copias(const QString& trabajo) const {
    QFile f(trabajo + QStringLiteral(".copias"));
    // Returns -1 when no copies file exists; text that is not a number reads as 0.
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().trimmed().toInt();
}

QString ServicioDeImpresion::Registro() const {
    QString texto;
    // Reads the scheduler's output first, then its error log; a file that cannot be opened is
    // skipped, so the result may be empty.
    for (const char* nombre : {"log/salida", "log/error_log"}) {
        QFile f(QDir(raiz_.path()).filePath(QLatin1String(nombre)));
        if (f.open(QIODevice::ReadOnly)) texto += QString::fromLocal8Bit(f.readAll());
    }
    return texto;
}

}  // namespace prueba
