#include "printer/printer.h"

#include "com/error.h"
#include "com/errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cmath>

namespace printer {

namespace {

const QString kSource = QStringLiteral("Printer");

QStringList SplitLines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

[[noreturn]] void InvalidValue(const QString& what) {
    com::Raise(InvalidPropertyValue, kSource, QStringLiteral("Valor de propiedad no válido: %1").arg(what));
}

[[noreturn]] void NotInstalled(const QString& deviceName) {
    com::Raise(com::err::NoPrinterInstalled, kSource,
               deviceName.isEmpty() ? QStringLiteral("No hay ninguna impresora instalada en el sistema")
                                    : QStringLiteral("La impresora \"%1\" no está instalada").arg(deviceName));
}

QString NewDefaultPdfPath() {
    const QDir dir(Printer::DefaultPdfFolder());
    const QString stem = QStringLiteral("impresion-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
    return path;
}

}  // namespace

Printer::Printer() = default;
Printer::~Printer() = default;

Printer& Printer::Instance() {
    static Printer instance;
    static const bool cleanup = [] {
        // The measuring device must go before the application object does.
        qAddPostRoutine([] { instance.metrics_.reset(); });
        return true;
    }();
    (void)cleanup;
    return instance;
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
    return out;
}

QPaintDevice* Printer::MetricsDevice() const {
    // Text is measured on the device it will be drawn on; a PDF device
    // stands in when the job goes to a file or nowhere.
    if (!metrics_) metrics_ = CreateOutputPrinter();
    return metrics_.get();
}

void Printer::ResetMetricsDevice() { metrics_.reset(); }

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
    const QFontMetricsF fm(MakeFont(fontName_, fontSize_, bold_, italic_), MetricsDevice());
    const double px = std::max(fm.height(), fm.lineSpacing());
    return px * 25.4 / MetricsDevice()->logicalDpiY();
}

double Printer::WidthMm(const QString& line) const {
    const QFontMetricsF fm(MakeFont(fontName_, fontSize_, bold_, italic_), MetricsDevice());
    return fm.horizontalAdvance(line) * 25.4 / MetricsDevice()->logicalDpiX();
}

double Printer::TextWidth(const QString& text) const {
    double widest = 0;
    for (const QString& line : SplitLines(text)) widest = std::max(widest, WidthMm(line));
    return FromMm(widest);
}

double Printer::TextHeight(const QString& text) const { return FromMm(LineHeightMm() * SplitLines(text).size()); }

// --- Drawing ---

printer::Page& Printer::CurrentPage() {
    started_ = true;
    while (int(doc_.pages.size()) < page_) doc_.pages.push_back(printer::Page{setup_, {}});
    return doc_.pages.back();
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
    const QStringList lines = SplitLines(text);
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

void Printer::ResetJob() {
    doc_ = {};
    started_ = false;
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

void Printer::EndDoc() {
    // A trailing NewPage with nothing drawn after it left no page behind.
    Document finished = std::move(doc_);
    ResetJob();
    last_ = finished;
    lastOutputFile_.clear();
    if (!finished.IsEmpty()) Deliver(finished);
}

void Printer::KillDoc() {
    ResetJob();
    last_ = {};
}

void Printer::PrintDocument(const Document& document) {
    lastOutputFile_.clear();
    if (!document.IsEmpty()) Deliver(document);
}

void Printer::Deliver(const Document& document) {
    QString pdf;
    switch (destination_) {
        case Destination::RecordOnly: return;
        case Destination::PdfFile: pdf = pdfPath_; break;
        case Destination::Device:
        case Destination::Default: {
            const QString device = DeviceName();
            if (!device.isEmpty()) {
                QPrinter out(QPrinterInfo::printerInfo(device), QPrinter::HighResolution);
                out.setDocName(QStringLiteral("QOLTA"));
                Render(document, out);
                return;
            }
            if (destination_ == Destination::Device) NotInstalled(deviceName_);
            if (!QDir().mkpath(DefaultPdfFolder()))
                com::Raise(com::err::PrinterError, kSource,
                           QStringLiteral("No se pudo crear la carpeta %1").arg(DefaultPdfFolder()));
            pdf = NewDefaultPdfPath();
            break;
        }
    }
    WritePdf(document, pdf);
    lastOutputFile_ = pdf;
    if (pdfNotice_) pdfNotice_(pdf);
}

}  // namespace printer
