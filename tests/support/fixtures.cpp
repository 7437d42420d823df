/*
 * Shared test helpers: file checksums, file damage and permission bits, databases created and
 * filled through the database layer, and query results flattened to text. Others print and read
 * PDFs through external tools, and some are scoped objects that change HOME, the printer's
 * settings or its document keeping and put them back in their destructors. NuevaBase, AbrirBase
 * and ConexionReemplazable all open connections through one internal routine, so the provider and
 * password are set the same way for each.
 */
#include "support/fixtures.h"

#include "ado/catalog.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "printer/printer.h"
#include "ui/presentador.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <stdexcept>
#include <sys/stat.h>

namespace prueba {

QByteArray SumaDeArchivo(const QString& ruta) {
    QFile f(ruta);
    // An unreadable file gives an empty checksum, which callers can tell from any real SHA-256
    // digest (64 hex characters).
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash suma(QCryptographicHash::Sha256);
    suma.addData(&f);
    return suma.result().toHex();
}

void DanarUltimaPagina(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadWrite)) throw std::runtime_error("no se pudo abrir la base a dañar");
    // Only the header is read; the page size sits in its bytes 16 and 17.
    const QByteArray cabecera = f.read(100);
    // The page size is the header's big-endian word at 16; 1 means 65536.
    const int valor = (quint8(cabecera.at(16)) << 8) | quint8(cabecera.at(17));
    // For example, bytes 0x10 0x00 give 4096, while the stored value 1 stands for 65536, which
    // does not fit in 16 bits.
    const qint64 pagina = valor == 1 ? 65536 : valor;
    // Asking for at least four pages keeps the damage off the first pages. A size below 512
    // refuses a file whose header gives a nonsense size.
    if (pagina < 512 || f.size() < 4 * pagina) throw std::runtime_error("la base no tiene páginas que dañar");
    // The write goes to the start of the last page: 16 bytes of 0xff overwrite its first bytes,
    // and the file length is unchanged.
    f.seek(f.size() - pagina);
    f.write(QByteArray(16, '\xff'));
}

void LlenarCompras(ado::Connection& cn, int vouchers) {
    // One transaction wraps every insert, so the whole fill commits once.
    cn.BeginTrans();
    for (int i = 1; i <= vouchers; ++i) {
        // The voucher number is 'A0001' followed by i padded to 8 digits: i = 7 gives
        // A000100000007, so each voucher gets a distinct number.
        cn.Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante, Fecha, NroComprobante, IdProveedor, Periodo) "
                                  "VALUES (1, #2024/03/05#, 'A0001%1', 1, '03-2024')")
                       .arg(i, 8, 10, QLatin1Char('0')));
        for (int fila = 0; fila < 3; ++fila)
            cn.Execute(QStringLiteral("INSERT INTO ImportesCompras (Importe, TipoImporte, IdFacturaCompra) "
                                      "SELECT %1, 'NG', max(IdFacturaCompra) FROM FacturasCompras")
                           .arg(100 + fila));
    }
    cn.CommitTrans();
}

int PermisosDe(const QString& ruta) {
    struct stat st {};
    // A failed stat (for example a missing path) gives -1. The mask keeps permission, setuid,
    // setgid and sticky bits and drops the file-type bits.
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

int NumeroDeError(const std::function<void()>& llamada) {
    try {
        llamada();
    } catch (const com::Error& e) {
        // Only component errors are caught; any other exception reaches the test.
        return e.Number();
    }
    return 0;
}

std::function<void(const ui::PedidoVistaPrevia&)> ImprimirEnPdf(const QString& pdf) {
    return [pdf](const ui::PedidoVistaPrevia& vista) {
        // The guard saves the printer's settings now and restores them when the lambda returns or
        // throws, so the PDF destination does not carry into later steps.
        const ImpresoraGuardada antes;
        printer::Printer::Instance().SetDestinationPdf(pdf);
        vista.imprimir();
    };
}

void DibujarVistaEnPdf(const ui::PedidoVistaPrevia& vista, const QString& pdf) {
    QPrinter destino(QPrinter::HighResolution);
    destino.setOutputFormat(QPrinter::PdfFormat);
    destino.setOutputFileName(pdf);
    destino.setFullPage(false);
    // The preview's layout gives size, orientation and margins; with full page off, drawing is
    // placed relative to the margins.
    destino.setPageLayout(vista.pagina);
    QPainter pintor(&destino);
    for (int n = 1; n <= vista.paginas; ++n) {
        // A new page comes before each page after the first, so no blank page trails the document.
        if (n > 1) destino.newPage();
        // Each page is drawn between save and restore, so its pen, transform or clip does not
        // reach the next page.
        pintor.save();
        vista.dibujar(n, pintor);
        pintor.restore();
    }
}

// Document keeping is a static setting of the printer class: off while this lives, back on
// afterwards, matching main, which starts it on.
SinGuardarDocumentos::SinGuardarDocumentos() { printer::Printer::SetKeepDocuments(false); }

SinGuardarDocumentos::~SinGuardarDocumentos() { printer::Printer::SetKeepDocuments(true); }

QString TextoDePdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A tool that fails to start, runs past 60 seconds or exits non-zero gives the marker text
    // instead.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {
// One field of pdfinfo's report ("Pages", "Page size"); "" when unread.
QString CampoDePdf(const QString& pdf, const QString& campo) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    for (const QString& linea : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (linea.startsWith(campo + QLatin1Char(':'))) return linea.mid(campo.size() + 1).trimmed();
    return {};
}
}  // namespace

int PaginasDePdf(const QString& pdf) {
    bool ok = false;
    // The empty string from a failed read makes toInt fail, so ok stays false and the result is
    // -1.
    const int paginas = CampoDePdf(pdf, QStringLiteral("Pages")).toInt(&ok);
    return ok ? paginas : -1;
}

// Cuts at " pts": "841.89 x 595.28 pts (A4)" becomes "841.89 x 595.28", and an empty field stays
// empty.
QString TamanoDePdf(const QString& pdf) { return CampoDePdf(pdf, QStringLiteral("Page size")).section(QStringLiteral(" pts"), 0, 0); }

ImpresoraGuardada::ImpresoraGuardada() {
    const printer::Printer& pr = printer::Printer::Instance();
    // The destination is kept as an int and cast back in the destructor; the device name is kept
    // only when the destination is a device.
    destino_ = int(pr.CurrentDestination());
    dispositivo_ = pr.CurrentDestination() == printer::Printer::Destination::Device ? pr.DeviceName() : QString();
    archivo_ = pr.PdfFile();
    papel_ = int(pr.PaperSize());
    orientacion_ = pr.Orientation();
    copias_ = pr.Copies();
}

ImpresoraGuardada::~ImpresoraGuardada() {
    printer::Printer& pr = printer::Printer::Instance();
    switch (printer::Printer::Destination(destino_)) {
        case printer::Printer::Destination::Default: pr.SetDestinationDefault(); break;
        case printer::Printer::Destination::Device:
            // A printer of a scheduler that has gone leaves the default one.
            if (printer::Printer::Printers().contains(dispositivo_)) pr.SetDestinationDevice(dispositivo_);
            else pr.SetDestinationDefault();
            break;
        case printer::Printer::Destination::PdfFile: pr.SetDestinationPdf(archivo_); break;
        case printer::Printer::Destination::RecordOnly: pr.SetDestinationRecordOnly(); break;
    }
    // Paper, orientation and copies are restored after the destination, whichever destination it
    // was.
    pr.SetPaperSize(QPageSize::PageSizeId(papel_));
    pr.SetOrientation(orientacion_);
    pr.SetCopies(copias_);
}

QStringList Columnas(ado::Connection& cn, const QString& tabla) {
    ado::Recordset rs;
    // WHERE 1=0 returns no rows but still describes every field, so only the column names are
    // read.
    rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE 1=0").arg(tabla), cn);
    QStringList nombres;
    for (int i = 0; i < rs.Fields().Count(); ++i) nombres << rs(i).Name();
    return nombres;
}

QString Filas(ado::Connection& cn, const QString& jet) {
    ado::Recordset rs;
    rs.Open(jet, cn, ado::adOpenStatic, ado::adLockReadOnly);
    return Filas(rs);
}

QString Filas(ado::Recordset& rs) {
    QStringList filas;
    // The loop reads from the current row to the end and leaves the recordset at Eof; a recordset
    // already at its end gives "".
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList celdas;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const com::Variant v = rs(i).Value();
            // Null is written as NULL, so it differs from an empty text.
            celdas << (v.IsNull() ? QStringLiteral("NULL") : v.ToText());
        }
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas.join(QLatin1Char(';'));
}

// raiz_ is declared after dir_, so the folder already exists when its path is copied.
Carpeta::Carpeta() : raiz_(dir_.path()) {}

// The old HOME is saved before it is replaced; carpeta_ is built first, so its folder exists by
// the time HOME points to it.
HogarTemporal::HogarTemporal() : antes_(qgetenv("HOME")) { qputenv("HOME", carpeta_.Raiz().toUtf8()); }

HogarTemporal::~HogarTemporal() { qputenv("HOME", antes_); }

QString Carpeta::Ruta(const QString& nombre) const { return raiz_ + QLatin1Char('/') + nombre; }

std::unique_ptr<ado::Connection> NuevaBase(const QString& ruta, const QString& clave) {
    adox::Catalog cat;
    // The catalog creates the file from a connection string carrying the password; a fresh
    // connection then opens it.
    cat.Create(ado::BuildConnectionString(QString(), ruta, clave));
    return AbrirBase(ruta, clave);
}

namespace {
void AbrirEn(ado::Connection& cn, const QString& ruta, const QString& clave) {
    cn.SetProvider(QStringLiteral("Microsoft.JET.OLEDB.4.0"));
    cn.SetConnectionString(ruta);
    // The password is set as a property before Open, so Open uses it, and an empty clave is set as
    // well.
    cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(clave);
    cn.Open();
}
}  // namespace

std::unique_ptr<ado::Connection> AbrirBase(const QString& ruta, const QString& clave) {
    auto cn = std::make_unique<ado::Connection>();
    AbrirEn(*cn, ruta, clave);
    return cn;
}

ConexionReemplazable::ConexionReemplazable(QString ruta) : ruta_(std::move(ruta)) {
    cn_.emplace();
    AbrirEn(*cn_, ruta_, {});
}

void ConexionReemplazable::Reemplazar() {
    // reset destroys the old connection before emplace builds the new one in the same storage
    // inside the optional. The new connection therefore sits at the address the first one had,
    // opened on the same path with an empty password.
    cn_.reset();
    cn_.emplace();
    AbrirEn(*cn_, ruta_, {});
}

}  // namespace prueba
