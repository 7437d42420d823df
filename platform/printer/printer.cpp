#include "printer/printer.h"

#include "com/error.h"
#include "com/errors.h"
#include "com/rutadeescritura.h"
#include "com/sistema.h"
#include "ui/commondialog.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>

namespace printer {

namespace {

const QString kSource = QStringLiteral("Printer");

[[noreturn]] void InvalidValue(const QString& what) {
    com::Raise(InvalidPropertyValue, kSource, QStringLiteral("Valor de propiedad no válido: %1").arg(what));
}

[[noreturn]] void NotInstalled(const QString& deviceName) {
    com::Raise(com::err::NoPrinterInstalled, kSource,
               deviceName.isEmpty() ? QStringLiteral("No hay ninguna impresora instalada en el sistema")
                                    : QStringLiteral("La impresora \"%1\" no está instalada").arg(deviceName));
}

[[noreturn]] void CannotWrite(const QString& what) {
    com::Raise(com::err::PrinterError, kSource, what);
}

// Whether the PDF a job wrote is there whole, to its last byte: a PDF ends
// with its end-of-file mark, and a disk that filled up (or a folder that
// stopped taking writes) half-way leaves it short, or empty.
bool PdfEntero(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 8) return false;
    f.seek(qMax<qint64>(0, f.size() - 32));
    return f.readAll().contains("%%EOF");
}

// What kept a file that the PDF writer left short from being written: the
// writer says nothing, so a little more is written to it (a full disk, a
// size limit, a disk gone read-only or gone answer that write as they
// answered the writer's), and what the folder shows otherwise. 0 when no
// cause can be seen. The file goes away afterwards anyway.
int CausaDeArchivoCorto(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? com::CausaEnCarpeta(QFileInfo(path).absolutePath()) : errno;
    static const char relleno[64 * 1024] = {};
    int causa = 0;
    for (std::size_t hecho = 0; hecho < sizeof relleno && causa == 0;) {
        const ssize_t n = ::write(fd, relleno + hecho, sizeof relleno - hecho);
        if (n > 0) hecho += std::size_t(n);
        else if (n < 0 && errno != EINTR) causa = errno;
        else if (n == 0) causa = ENOSPC;
    }
    ::close(fd);
    return causa != 0 ? causa : com::CausaEnCarpeta(QFileInfo(path).absolutePath());
}

// A printout that could not be written into its file: the machine's
// condition (the disk full, the folder read-only or gone) naming the file,
// as the system error `cause` (0: the one the folder shows) gives it. Nothing
// was saved: the caller has left no file of the printout behind.
[[noreturn]] void NoSeEscribio(const QString& path, int cause = 0) {
    if (cause == 0) cause = com::CausaEnCarpeta(QFileInfo(path).absolutePath());
    const QString noGuardada = QStringLiteral(" No se guardó la impresión.");
    if (cause == 0)
        com::Raise(com::err::PathFileAccessError, kSource,
                   QStringLiteral("No se pudo escribir entero el archivo '%1'.").arg(path) + noGuardada);
    const com::Error e = com::ErrorDeSistema(cause, path, com::Operacion::Escribir, kSource);
    throw com::Error(e.Number(), e.Description() + noGuardada, kSource);
}

// The same for a printout on its way to a printer, whose spool (a file of
// the temporary folder, never named to the user) could not be written.
[[noreturn]] void NoSePreparo(const QString& device, int cause) {
    const QString noEnviada = QStringLiteral(" No se envió la impresión a la impresora \"%1\".").arg(device);
    if (cause == 0) cause = com::CausaEnCarpeta(QDir::tempPath());
    if (cause == 0) CannotWrite(QStringLiteral("No se pudo preparar la impresión para la impresora \"%1\".").arg(device));
    const com::Error e = com::ErrorDeSistema(cause, QDir::tempPath(), com::Operacion::EscribirEnCarpeta, kSource);
    throw com::Error(e.Number(), e.Description() + noEnviada, kSource);
}

// Whether the print service shows the queue stopped (paused).
bool ColaDetenida(const QString& device) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, device.toLocal8Bit().constData(), nullptr);
    if (!dest) return false;
    const char* estado = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool detenida = estado && QByteArray(estado) == QByteArrayLiteral("5");
    cupsFreeDests(1, dest);
    return detenida;
}

// Whether the print service answers and has no queue of that name: a printer
// removed from it (a replaced office printer) after it was chosen.
bool YaNoExiste(const QString& device) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, device.toLocal8Bit().constData(), nullptr);
    if (dest) {
        cupsFreeDests(1, dest);
        return false;
    }
    return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
}

// That printer is gone from the service, which runs: another must be chosen.
[[noreturn]] void YaNoEsta(const QString& device) {
    com::Raise(com::err::ImpresoraQuitada, kSource,QStringLiteral("La impresora \"%1\" ya no existe en el servicio de impresión: fue quitada o reemplazada. "
                               "Elija otra impresora con \"Configurar Impresora\". No se imprimió nada.")
                    .arg(device));
}

// A job the print service did not take, in the user's words: what the queue
// answered, never the service's own (English) text. Nothing was printed.
[[noreturn]] void NoSeRecibio(const QString& device, ipp_status_t status) {
    if (YaNoExiste(device)) YaNoEsta(device);
    QString why;
    switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            why = ColaDetenida(device) ? QStringLiteral("la impresora está detenida y su cola no acepta trabajos")
                                       : QStringLiteral("su cola no acepta trabajos");
            break;
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE: why = QStringLiteral("el servicio de impresión no tiene una cola con ese nombre"); break;
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED: why = QStringLiteral("el servicio de impresión no le permite imprimir en ella"); break;
        case IPP_STATUS_ERROR_BUSY:
        case IPP_STATUS_ERROR_TOO_MANY_JOBS: why = QStringLiteral("la impresora está ocupada o su cola está llena"); break;
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_INTERNAL: why = QStringLiteral("no se pudo comunicar con el servicio de impresión"); break;
        default:
            why = QStringLiteral("el servicio de impresión rechazó el trabajo (código 0x%1)").arg(unsigned(status), 4, 16, QLatin1Char('0'));
            break;
    }
    CannotWrite(QStringLiteral("La impresora \"%1\" no recibió la impresión: %2. No se imprimió nada.").arg(device, why));
}

// The folder of the printouts without a printer, readable by its owner only:
// they hold the clients' books.
void MakeDefaultPdfFolder() {
    const QString folder = Printer::DefaultPdfFolder();
    if (QFileInfo(folder).isDir()) return;
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) NoSeEscribio(folder, com::CausaEnCarpeta(QFileInfo(parent).absolutePath()));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        const com::Error e = com::ErrorDeSistema(errno, folder, com::Operacion::Crear, kSource);
        throw com::Error(e.Number(), e.Description() + QStringLiteral(" No se guardó la impresión."), kSource);
    }
}

// A new file of the default folder, created empty and readable by its owner
// only before the printout is written into it.
QString NewDefaultPdfFile() {
    const QDir dir(Printer::DefaultPdfFolder());
    const QString stem = QStringLiteral("impresion-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(n == 1 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) NoSeEscribio(path, errno);
    }
}

// Whether tests asked for whole documents (Printer::SetKeepDocuments).
bool keepDocuments = false;

// The printer set-up dialog shows and changes the process's printer.
const bool kSetupDialogRegistered = [] {
    ui::SetImpresoraSistema({[] { return Printer::Instance().CreateOutputPrinter(); },
                             [](const QPrinter& chosen) { Printer::Instance().AdoptSetup(chosen); }});
    return true;
}();

}  // namespace

Printer::Printer() = default;
Printer::~Printer() = default;

Printer& Printer::Instance() {
    // Never destroyed: its measuring device and fonts are the GUI library's,
    // whose own process-wide objects may be gone when a static's turn comes.
    // exit (the display lost) ends the program with the application object
    // still there, and then the routine below never runs.
    static Printer* const instance = [] {
        auto* nueva = new Printer;
        // The measuring device must go before the application object does.
        qAddPostRoutine([] {
            Instance().fontMetrics_.reset();
            Instance().metrics_.reset();
        });
        return nueva;
    }();
    return *instance;
}

// --- Installed printers and destination ---


QStringList Printer::Printers() { return QPrinterInfo::availablePrinterNames(); }

void Printer::RequireInstalledPrinter() {
    if (Printers().isEmpty()) NotInstalled({});
}

QString Printer::DefaultPdfFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    return QDir(docs).filePath(QStringLiteral("QOLTA"));
}

void Printer::SetDestinationDefault() {
    destination_ = Destination::Default;
    deviceName_.clear();
    pdfPath_.clear();
    ResetMetricsDevice();
}

void Printer::SetDestinationDevice(const QString& deviceName) {
    const QStringList names = Printers();
    if (names.isEmpty()) NotInstalled({});
    if (!names.contains(deviceName)) NotInstalled(deviceName);
    destination_ = Destination::Device;
    deviceName_ = deviceName;
    pdfPath_.clear();
    ResetMetricsDevice();
}

void Printer::SetDestinationPdf(const QString& path) {
    destination_ = Destination::PdfFile;
    pdfPath_ = path;
    deviceName_.clear();
    ResetMetricsDevice();
}

void Printer::SetDestinationRecordOnly() {
    destination_ = Destination::RecordOnly;
    deviceName_.clear();
    pdfPath_.clear();
    ResetMetricsDevice();
}

QString Printer::DeviceName() const {
    switch (destination_) {
        case Destination::Device: return deviceName_;
        case Destination::Default: {
            const QPrinterInfo def = QPrinterInfo::defaultPrinter();
            if (!def.isNull()) return def.printerName();
            const QStringList names = Printers();
            return names.isEmpty() ? QString() : names.first();
        }
        default: return {};
    }
}

std::unique_ptr<QPrinter> Printer::CreateOutputPrinter() const {
    const QString device = DeviceName();
    std::unique_ptr<QPrinter> out;
    if (!device.isEmpty()) {
        out = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(device), QPrinter::HighResolution);
    } else {
        out = std::make_unique<QPrinter>(QPrinter::HighResolution);
        out->setOutputFormat(QPrinter::PdfFormat);
        if (destination_ == Destination::PdfFile) out->setOutputFileName(pdfPath_);
    }
    out->setFullPage(false);
    out->setPageLayout(QPageLayout(QPageSize(setup_.size),
                                   setup_.orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   setup_.margins, QPageLayout::Millimeter));
    out->setCopyCount(copies_);
    return out;
}

void Printer::CheckFile(const QString& path) const {
    if (!fileCheck_) return;
    const QString why = fileCheck_(path);
    if (!why.isEmpty()) com::Raise(com::err::DestinoVedado, kSource, why);
}

void Printer::AdoptSetup(const QPrinter& chosen) {
    // The destination first: a printer that is gone, or a file that must not
    // be written, changes nothing.
    if (chosen.outputFormat() == QPrinter::PdfFormat) {
        if (!chosen.outputFileName().isEmpty()) {
            CheckFile(chosen.outputFileName());
            SetDestinationPdf(chosen.outputFileName());
        }
    } else if (!chosen.printerName().isEmpty()) {
        SetDestinationDevice(chosen.printerName());
    }
    const QPageLayout layout = chosen.pageLayout();
    if (layout.pageSize().isValid() && layout.pageSize().id() != QPageSize::Custom) setup_.size = layout.pageSize().id();
    setup_.orientation = layout.orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
    copies_ = std::max(1, chosen.copyCount());
    ResetMetricsDevice();
}

void Printer::SetCopies(int copies) {
    if (copies < 1) InvalidValue(QStringLiteral("Copies = %1").arg(copies));
    copies_ = copies;
}

QPaintDevice* Printer::MetricsDevice() const {
    // Text is measured on the device it will be drawn on; a PDF device
    // stands in when the job goes to a file or nowhere.
    if (!metrics_) metrics_ = CreateOutputPrinter();
    return metrics_.get();
}

void Printer::ResetMetricsDevice() {
    fontMetrics_.reset();
    metrics_.reset();
}

const QFontMetricsF& Printer::Metrics() const {
    if (!fontMetrics_ || metricsName_ != fontName_ || metricsSize_ != fontSize_ || metricsBold_ != bold_ || metricsItalic_ != italic_) {
        QPaintDevice* device = MetricsDevice();
        fontMetrics_ = std::make_unique<QFontMetricsF>(MakeFont(fontName_, fontSize_, bold_, italic_), device);
        metricsName_ = fontName_;
        metricsSize_ = fontSize_;
        metricsBold_ = bold_;
        metricsItalic_ = italic_;
        mmPerPxX_ = 25.4 / device->logicalDpiX();
        mmPerPxY_ = 25.4 / device->logicalDpiY();
        advances_.fill(-1);
        const QFontMetricsF& fm = *fontMetrics_;
        const double f = fm.horizontalAdvance(QLatin1Char('f'));
        joinsF_ = false;
        for (const char* pair : {"fi", "fl", "ff", "ft", "fj", "fb", "fh", "fk"})
            if (fm.horizontalAdvance(QLatin1String(pair)) != f + fm.horizontalAdvance(QLatin1Char(pair[1]))) joinsF_ = true;
    }
    return *fontMetrics_;
}

// --- Page ---

double Printer::MmPerUnit() const {
    switch (scaleMode_) {
        case vbTwips: return 25.4 / 1440.0;
        case vbPoints: return 25.4 / 72.0;
        case vbPixels: return 25.4 / MetricsDevice()->logicalDpiX();
        case vbInches: return 25.4;
        case vbCentimeters: return 10.0;
        case vbMillimeters:
        default: return 1.0;
    }
}

void Printer::SetScaleMode(int mode) {
    switch (mode) {
        case vbTwips:
        case vbPoints:
        case vbPixels:
        case vbInches:
        case vbMillimeters:
        case vbCentimeters: break;
        default: InvalidValue(QStringLiteral("ScaleMode = %1").arg(mode));
    }
    // The position stays where it is on the page; only its unit changes.
    scaleMode_ = mode;
}

double Printer::ScaleWidth() const { return FromMm(setup_.PrintableWidth()); }

double Printer::ScaleHeight() const { return FromMm(setup_.PrintableHeight()); }

void Printer::SetOrientation(int orientation) {
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        InvalidValue(QStringLiteral("Orientation = %1").arg(orientation));
    setup_.orientation = orientation;
}

void Printer::SetPaperSize(QPageSize::PageSizeId size) {
    if (!QPageSize(size).isValid()) InvalidValue(QStringLiteral("PaperSize"));
    setup_.size = size;
}

void Printer::SetMargins(const QMarginsF& millimetres) {
    if (millimetres.left() < 0 || millimetres.top() < 0 || millimetres.right() < 0 || millimetres.bottom() < 0)
        InvalidValue(QStringLiteral("Margins"));
    setup_.margins = millimetres;
}

// --- Font ---

void Printer::SetFontName(const QString& name) {
    if (!name.trimmed().isEmpty()) fontName_ = name;
}

void Printer::SetFontSize(double points) {
    if (!(points > 0) || points > 2160) InvalidValue(QStringLiteral("FontSize = %1").arg(points));
    fontSize_ = points;
}

double Printer::LineHeightMm() const {
    const QFontMetricsF& fm = Metrics();
    return std::max(fm.height(), fm.lineSpacing()) * mmPerPxY_;
}

double Printer::WidthMm(const QString& line) const {
    const QFontMetricsF& fm = Metrics();
    // A book measures every figure and name it prints.
    double px = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        // Controls, the soft hyphen and anything past Latin-1 are left to the shaper.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u > 0xFF || (joinsF_ && u == u'f'))
            return fm.horizontalAdvance(line) * mmPerPxX_;
        double& a = advances_[u];
        if (a < 0) a = fm.horizontalAdvance(c);
        px += a;
    }
    return px * mmPerPxX_;
}

double Printer::TextWidth(const QString& text) const {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return FromMm(WidthMm(text));
    double widest = 0;
    for (const QString& line : Lines(text)) widest = std::max(widest, WidthMm(line));
    return FromMm(widest);
}

QStringList Printer::Lines(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return {text};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

double Printer::TextHeight(const QString& text) const { return FromMm(LineHeightMm() * Lines(text).size()); }

// --- Drawing ---

printer::Page& Printer::CurrentPage() {
    started_ = true;
    while (handedOut_ + int(doc_.pages.size()) < page_) {
        // The pages before the one begun now are finished.
        if (sink_ || Streams()) HandOutPages();
        doc_.pages.push_back(printer::Page{setup_, {}});
    }
    return doc_.pages.back();
}

bool Printer::Streams() const { return !sink_ && destination_ != Destination::RecordOnly; }

void Printer::HandOutPages() {
    if (sink_) {
        std::vector<printer::Page> finished = std::move(doc_.pages);
        doc_.pages.clear();
        handedOut_ += int(finished.size());
        for (printer::Page& page : finished) sink_(std::move(page));
        return;
    }
    // To the destination: drawn there now; kept only for tests that asked.
    if (!output_) output_ = BeginOutput();
    for (std::size_t i = std::size_t(sent_); i < doc_.pages.size(); ++i) output_->Add(doc_.pages[i]);
    if (keepDocuments) {
        sent_ = int(doc_.pages.size());
        return;
    }
    handedOut_ += int(doc_.pages.size());
    doc_.pages.clear();
    sent_ = 0;
}

Item Printer::NewText(const QString& text, double x, double y) const {
    Item item;
    item.kind = Item::Text;
    item.x = x;
    item.y = y;
    item.text = text;
    item.fontName = fontName_;
    item.fontSize = fontSize_;
    item.bold = bold_;
    item.italic = italic_;
    return item;
}

void Printer::Print(const QString& text) {
    const double lineHeight = LineHeightMm();
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        if (!text.isEmpty()) CurrentPage().items.push_back(NewText(text, x_, y_));
        x_ = 0;
        y_ += lineHeight;
        return;
    }
    const QStringList lines = Lines(text);
    double x = x_;
    double y = y_;
    for (const QString& line : lines) {
        if (!line.isEmpty()) CurrentPage().items.push_back(NewText(line, x, y));
        y += lineHeight;
        x = 0;
    }
    x_ = 0;
    y_ = y;
}

void Printer::Line(double x1, double y1, double x2, double y2, const QColor& color, bool box) {
    Item item;
    item.kind = box ? Item::Box : Item::Line;
    item.x = ToMm(x1);
    item.y = ToMm(y1);
    item.x2 = ToMm(x2);
    item.y2 = ToMm(y2);
    item.color = color;
    CurrentPage().items.push_back(item);
    x_ = item.x2;
    y_ = item.y2;
}

void Printer::PaintPicture(const QString& file, double x, double y) {
    if (!QFileInfo(file).isFile())
        com::Raise(com::err::FileNotFound, kSource, QStringLiteral("No se encontró el archivo %1").arg(file));
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        com::Raise(InvalidPicture, kSource, QStringLiteral("Imagen no válida: %1").arg(file));
    // Natural size: the picture's own resolution, 96 dpi when it has none.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    Item item;
    item.kind = Item::Picture;
    item.x = ToMm(x);
    item.y = ToMm(y);
    item.x2 = item.x + image.width() * 1000.0 / dpmX;
    item.y2 = item.y + image.height() * 1000.0 / dpmY;
    item.text = file;
    item.image = std::move(image);
    CurrentPage().items.push_back(std::move(item));
}

// --- Job ---

void Printer::NewPage() {
    started_ = true;
    ++page_;
    x_ = 0;
    y_ = 0;
}

bool Printer::KeepAboveFooter(double bottom, double floor, const std::function<void()>& closePage,
                              const std::function<void()>& openPage) {
    if (bottom < floor) return false;
    closePage();
    NewPage();
    openPage();
    return true;
}

void Printer::ResetJob() {
    output_.reset();
    doc_ = {};
    handedOut_ = 0;
    sent_ = 0;
    started_ = false;
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

void Printer::EndDoc() {
    // A trailing NewPage with nothing drawn after it left no page behind.
    if ((sink_ || Streams()) && !doc_.pages.empty()) HandOutPages();
    Document finished = std::move(doc_);
    finished.dropped = handedOut_;
    const std::unique_ptr<Output> output = std::move(output_);
    ResetJob();
    lastOutputFile_.clear();
    if (keepDocuments) {
        last_ = finished;
    } else {
        last_ = {};
        last_.dropped = finished.PageCount();
    }
    // The job is over either way; a destination that does not take it raises.
    if (output) output->Finish();
}

void Printer::KillDoc() {
    ResetJob();
    last_ = {};
}

void Printer::PrintDocument(const Document& document) {
    lastOutputFile_.clear();
    Deliver(document);
}

void Printer::Deliver(const Document& document) {
    const std::unique_ptr<Output> output = BeginOutput();
    for (const printer::Page& page : document.pages) output->Add(page);
    output->Finish();
}

std::unique_ptr<Output> Printer::BeginOutput() {
    lastOutputFile_.clear();
    return std::unique_ptr<Output>(new Output(*this));
}

void Printer::SetKeepDocuments(bool on) { keepDocuments = on; }

bool Printer::KeepDocuments() { return keepDocuments; }

// --- Output ---

Output::Output(Printer& owner) : owner_(owner) {}

Output::~Output() {
    if (!finished_) Discard();
}

void Output::Discard() {
    writer_.reset();
    target_.reset();
    spool_.reset();
    // A half-written file must not pass for the printout.
    if (kind_ == Kind::NewFile) QFile::remove(path_);
}

// Where the pages go, decided when the first one comes: a printout with no
// page touches no file and no queue.
void Output::Open() {
    switch (owner_.destination_) {
        case Printer::Destination::RecordOnly: kind_ = Kind::Nothing; return;
        case Printer::Destination::PdfFile: {
            // Written beside its name and put in its place only when whole:
            // a printout that fails half-way leaves the earlier file as it was.
            owner_.CheckFile(owner_.pdfPath_);
            kind_ = Kind::File;
            path_ = owner_.pdfPath_;
            // Written where the system puts that name, and only there: the
            // file checked is the file replaced, whatever links lead to it.
            destino_ = com::RutaDeEscritura(path_);
            if (destino_ != path_) owner_.CheckFile(destino_);
            const QFileInfo info(destino_);
            spool_ = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
            if (!spool_->open()) NoSeEscribio(path_);
            spool_->close();
            break;
        }
        case Printer::Destination::Device:
        case Printer::Destination::Default: {
            device_ = owner_.DeviceName();
            if (!device_.isEmpty()) {
                // The print service takes the printout as a PDF document.
                // Told before a page is laid out for it.
                if (YaNoExiste(device_)) YaNoEsta(device_);
                kind_ = Kind::Device;
                copies_ = owner_.copies_;
                spool_ = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("qolta-XXXXXX.pdf")));
                if (!spool_->open()) NoSePreparo(device_, 0);
                spool_->close();
                path_ = spool_->fileName();
                break;
            }
            if (owner_.destination_ == Printer::Destination::Device) NotInstalled(owner_.deviceName_);
            MakeDefaultPdfFolder();
            path_ = NewDefaultPdfFile();
            kind_ = Kind::NewFile;
            break;
        }
    }
    target_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    target_->setOutputFormat(QPrinter::PdfFormat);
    target_->setOutputFileName(spool_ ? spool_->fileName() : path_);
    target_->setCreator(QStringLiteral("QOLTA"));
    writer_ = std::make_unique<PageWriter>(*target_);
}

void Output::Add(const Page& page) {
    if (finished_) return;
    if (count_ == 0) Open();
    ++count_;
    if (writer_) writer_->Add(page);
}

void Output::Finish() {
    if (finished_) return;
    if (!writer_) {
        finished_ = true;
        return;
    }
    writer_->Finish();
    writer_.reset();
    target_.reset();
    // Nothing written short is left, named or printed: the spool goes with
    // its object, a new file of the default folder is removed.
    if (!PdfEntero(spool_ ? spool_->fileName() : path_)) {
        finished_ = true;
        const int cause = CausaDeArchivoCorto(spool_ ? spool_->fileName() : path_);
        spool_.reset();
        if (kind_ == Kind::NewFile) QFile::remove(path_);
        if (kind_ == Kind::Device) NoSePreparo(device_, cause);
        NoSeEscribio(path_, cause);
    }
    if (kind_ == Kind::File) {
        // The finished file takes the place of the earlier one in one step,
        // with the permissions a new file of the user's would have: a
        // failure leaves the earlier file as it was.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        finished_ = true;
        if (::rename(QFile::encodeName(spool_->fileName()).constData(), QFile::encodeName(destino_).constData()) != 0) {
            const int cause = errno;
            spool_.reset();
            NoSeEscribio(path_, cause);
        }
        spool_->setAutoRemove(false);
        spool_.reset();
        ::chmod(QFile::encodeName(destino_).constData(), 0666 & ~mask);
    }
    if (!QFileInfo::exists(kind_ == Kind::File ? destino_ : path_)) {
        finished_ = true;
        spool_.reset();
        if (kind_ == Kind::Device) NoSePreparo(device_, 0);
        NoSeEscribio(path_);
    }
    if (kind_ == Kind::Device) {
        // The service has taken the printout when it gives the job a number;
        // anything else is a failure the caller must hear of (a book's folios
        // advance only after a real print).
        cups_option_t* options = nullptr;
        int count = cupsAddOption("copies", QByteArray::number(copies_).constData(), 0, &options);
        const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, device_.toLocal8Bit().constData(), QFile::encodeName(path_).constData(),
                                       "QOLTA", count, options);
        cupsFreeOptions(count, options);
        finished_ = true;
        if (job == 0) {
            const ipp_status_t status = cupsLastError();
            spool_.reset();
            NoSeRecibio(device_, status);
        }
        spool_.reset();
        return;
    }
    finished_ = true;
    owner_.lastOutputFile_ = path_;
    if (owner_.pdfNotice_) owner_.pdfNotice_(path_);
}

}  // namespace printer
