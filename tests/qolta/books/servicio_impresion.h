#pragma once
// A print service of the test's own: a CUPS scheduler started on a Unix
// socket in a temporary folder (its own configuration, spool, logs and
// backend), with one queue, made the default, that keeps every job it gets as
// a file. The process is pointed at it through CUPS_SERVER and a HOME of its
// own for as long as the object lives; the machine's own print service is
// never touched. Stopping it leaves nothing behind.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace prueba {

class ServicioDeImpresion {
public:
    ServicioDeImpresion();
    ~ServicioDeImpresion();
    ServicioDeImpresion(const ServicioDeImpresion&) = delete;
    ServicioDeImpresion& operator=(const ServicioDeImpresion&) = delete;

    // False when the scheduler could not run at all; Motivo() says why.
    bool EnMarcha() const { return enMarcha_; }
    QString Motivo() const { return motivo_; }

    // The queue's name, as the program lists its printers.
    static QString Cola() { return QStringLiteral("Captura"); }

    // The jobs received so far, as files in the order they arrived.
    QStringList Trabajos() const;
    // Waits until `cantidad` jobs have arrived (at most `ms`); their files.
    QStringList EsperarTrabajos(int cantidad, int ms = 60000) const;
    // The copies the service asked the backend for, for a received job.
    int Copias(const QString& trabajo) const;
    // The queue refuses new jobs (a printer taken out of service), or takes
    // them again.
    bool Rechazar();
    bool Aceptar();
    // Another queue of the service (an office's second printer), and its
    // removal (a printer replaced).
    bool AgregarCola(const QString& nombre);
    bool QuitarCola(const QString& nombre);

    // The scheduler's error log, for a failure's message.
    QString Registro() const;

private:
    void Iniciar();
    bool Administrar(const QString& programa, const QStringList& argumentos, QString* salida = nullptr);
    void Detener();

    QTemporaryDir raiz_;
    QString socket_;
    QString recibidos_;
    std::unique_ptr<QProcess> cupsd_;
    QByteArray servidorAntes_;
    QByteArray hogarAntes_;
    bool enMarcha_ = false;
    QString motivo_;
};

}  // namespace prueba
