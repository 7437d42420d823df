#pragma once
// The system printer, with the platform's model:
//   Printer& pr = printer::Printer::Instance();   // one object for the process
//   pr.SetScaleMode(printer::vbMillimeters);
//   pr.SetCurrentX(20); pr.SetCurrentY(10);
//   pr.Print("Listado");        // below the text, back to x = 0
//   pr.Line(0, pr.CurrentY(), pr.ScaleWidth(), pr.CurrentY());  // position -> line's end
//   pr.NewPage(); ... pr.EndDoc();   // or KillDoc() to discard the job
//
// Coordinates are in the scale mode's unit from the top-left corner of the
// printable area; ScaleWidth/ScaleHeight give that area. The first drawing
// starts a job; the job's pages are recorded (document.h) and drawn on the
// destination one by one, each as soon as the next page is begun (the rest
// when EndDoc ends the job), and kept no longer; with a page sink they go to
// the sink instead. KillDoc discards the job: nothing is printed and no file
// is written or replaced. EndDoc on a job with nothing drawn does
// nothing, and a NewPage with nothing drawn after it adds no blank page.
// Scale, fonts, orientation and destination stay as the last printout left
// them; position and page number start afresh with every job.
//
// Destination: by default the system's default printer (CUPS); when no
// printer is installed, a new PDF file per job in the folder
// DefaultPdfFolder() (the user's documents folder, subfolder "QOLTA", made
// readable by its owner only, as are the files), named
// "impresion-<yyyyMMdd-HHmmss>.pdf". A program or a test can choose a
// printer by its device name, a fixed PDF file, or a record only; the
// printer set-up dialog (ui::CommonDialog::ShowPrinter) chooses the
// destination, paper, orientation and copies of the printouts that follow.
// A job for a printer is handed to the print service as a PDF document; a
// job the service does not take raises 482, described in Spanish with the
// printer and what its queue answered, so a printout that did not reach the
// printer's queue is never taken as printed. A PDF file (or the spool of a
// job) that cannot be written whole raises the machine's condition
// (com/sistema.h: 61 disk full, 70 read-only, 76 folder gone...) naming the
// file, and leaves no file of the printout behind.

#include "com/errors.h"
#include "printer/document.h"

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QFontMetricsF;
class QPrinter;
class QTemporaryFile;

namespace printer {

// Scale modes with the platform's numbers.
enum ScaleModeEnum {
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

using com::err::InvalidPicture;
using com::err::InvalidPropertyValue;

class Printer;

// A printout handed to the printer's destination one page at a time, as it
// is laid out elsewhere (the report engine): each page is drawn as it comes
// and kept no longer, so a book of thousands of pages costs the memory of
// one. The destination is the printer's when the first page comes. Finish
// sends the printout on, as EndDoc does (482, or the condition of a file,
// when the destination does not take it); destroyed unfinished, it leaves nothing behind: no job, no file.
class Output {
public:
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Add(const Page& page);
    void Finish();
    int PageCount() const { return count_; }

private:
    friend class Printer;
    explicit Output(Printer& owner);
    void Open();
    void Discard();

    Printer& owner_;
    enum class Kind { Nothing, File, NewFile, Device } kind_ = Kind::Nothing;
    QString path_;
    QString destino_;  // a file's: where the system puts path_, the one written
    QString device_;
    int copies_ = 1;
    std::unique_ptr<QTemporaryFile> spool_;
    std::unique_ptr<QPrinter> target_;
    std::unique_ptr<PageWriter> writer_;
    int count_ = 0;
    bool finished_ = false;
};

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The process-wide printer every printout draws on.
    static Printer& Instance();

    // --- Installed printers and destination ---
    // Device names of the installed printers, in the system's order.
    static QStringList Printers();
    // Error 20526 when no printer is installed, for callers that need a real one.
    static void RequireInstalledPrinter();
    // The folder of the PDF files written when no printer is installed.
    static QString DefaultPdfFolder();

    enum class Destination { Default, Device, PdfFile, RecordOnly };
    Destination CurrentDestination() const { return destination_; }
    // The system's default printer, or a new PDF file per job when none is installed.
    void SetDestinationDefault();
    // A printer by device name; 20526 when it is not installed.
    void SetDestinationDevice(const QString& deviceName);
    // Every job written to this PDF file (replaced each time).
    void SetDestinationPdf(const QString& path);
    // Jobs are recorded but go nowhere.
    void SetDestinationRecordOnly();
    // The printer jobs go to; "" when they go to a PDF file or nowhere.
    QString DeviceName() const;
    // The file SetDestinationPdf chose; "" for any other destination.
    QString PdfFile() const { return pdfPath_; }
    // The PDF file the last ended job was written to ("" when none).
    QString LastOutputFile() const { return lastOutputFile_; }
    // Called with the file's path each time a job ends in a PDF file, so the
    // program can tell the user where the printout went.
    void SetPdfWrittenNotice(std::function<void(const QString&)> notice) { pdfNotice_ = std::move(notice); }
    // Says whether printouts may be written into that file: "" when they
    // may, otherwise why not, in words for the user. A PDF file chosen in
    // the set-up dialog, and the file of every printout, is asked about
    // first; a refusal raises DestinoVedado with those words and changes and
    // writes nothing. The program registers it; until then any file may.
    void SetFileCheck(std::function<QString(const QString&)> check) { fileCheck_ = std::move(check); }
    // A QPrinter for the destination (not printing yet), for print dialogs and previews.
    std::unique_ptr<QPrinter> CreateOutputPrinter() const;
    // What the user accepted in the printer set-up dialog: its printer or
    // output file becomes the destination, its paper, orientation and copies
    // those of the pages begun from now on. A file the file check refuses
    // raises DestinoVedado, and nothing changes.
    void AdoptSetup(const QPrinter& chosen);
    // Copies of every job sent to a printer (a file holds one).
    int Copies() const { return copies_; }
    void SetCopies(int copies);  // 380 below 1

    // --- Page ---
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode);  // 380 for a mode not offered
    double ScaleWidth() const;
    double ScaleHeight() const;
    int Orientation() const { return setup_.orientation; }
    // 380 for a code other than 1 (portrait) or 2 (landscape). A page takes
    // the orientation in force when its first item is drawn.
    void SetOrientation(int orientation);
    // Paper and margins (mm) of the pages begun from now on.
    QPageSize::PageSizeId PaperSize() const { return setup_.size; }
    void SetPaperSize(QPageSize::PageSizeId size);
    QMarginsF Margins() const { return setup_.margins; }
    void SetMargins(const QMarginsF& millimetres);

    // --- Position ---
    double CurrentX() const { return FromMm(x_); }
    void SetCurrentX(double x) { x_ = ToMm(x); }
    double CurrentY() const { return FromMm(y_); }
    void SetCurrentY(double y) { y_ = ToMm(y); }

    // --- Font ---
    QString FontName() const { return fontName_; }
    void SetFontName(const QString& name);  // "" leaves the font as it is
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);        // 380 outside (0, 2160]
    bool FontBold() const { return bold_; }
    void SetFontBold(bool on) { bold_ = on; }
    bool FontItalic() const { return italic_; }
    void SetFontItalic(bool on) { italic_ = on; }
    // Width of the widest line and height of all lines (one line height per
    // line; "" is one line) in the current font, in the scale's unit.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // The lines Print puts a text on (a line break is "\r\n", "\r" or "\n").
    static QStringList Lines(const QString& text);

    // --- Drawing ---
    // Prints the text at the current position; each further line of the text
    // starts at x = 0. Afterwards x = 0 and y is below the last line.
    void Print(const QString& text);
    // A straight line (or the outline of a box); the position moves to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, const QColor& color = Qt::black, bool box = false);
    // A picture file with its top-left corner at (x, y), in its natural size.
    // 53 when the file does not exist, 481 when it is not a picture.
    void PaintPicture(const QString& file, double x, double y);

    // --- Job ---
    int Page() const { return page_; }  // 1 on the first page of a job
    void NewPage();
    // Keeps a block clear of the page's footer: when a block ending at
    // `bottom` would reach `floor` (where the footer begins), `closePage`
    // draws this page's footer, a new page begins and `openPage` draws its
    // header, under which the block then goes. True when it broke the page.
    bool KeepAboveFooter(double bottom, double floor, const std::function<void()>& closePage,
                         const std::function<void()>& openPage);
    // Ends the job: its last pages go to the destination, and the printout
    // to the printer or into its file. A failing destination raises 482, or
    // the machine's condition for a file (here, or at the drawing that began
    // a page once the one before could not be drawn); the job is over
    // either way.
    void EndDoc();
    // Discards the job.
    void KillDoc();
    bool JobStarted() const { return started_; }

    // Sends pages laid out elsewhere (the report engine) to the destination,
    // outside any job of this object.
    void PrintDocument(const Document& document);
    // The same, one page at a time (see Output).
    std::unique_ptr<Output> BeginOutput();

    // Where the pages of this object's jobs go instead of the destination,
    // each one as soon as the next is begun (or the job ends); nothing is
    // kept of them. Empty: the destination, when the job ends.
    void SetPageSink(std::function<void(printer::Page&&)> sink) { sink_ = std::move(sink); }

    // --- Record ---
    const Document& CurrentDocument() const { return doc_; }  // the job in progress
    // The last job ended (empty after KillDoc): its pages while documents are
    // kept, otherwise its page count only.
    const Document& LastDocument() const { return last_; }
    // Tests read what was printed: they ask for the last document of each
    // printout to be kept whole, here and in the report engine. Off by
    // default, so that a printout keeps no page once it has been emitted.
    static void SetKeepDocuments(bool on);
    static bool KeepDocuments();

private:
    double MmPerUnit() const;
    double ToMm(double v) const { return v * MmPerUnit(); }
    double FromMm(double mm) const { return mm / MmPerUnit(); }
    double LineHeightMm() const;
    double WidthMm(const QString& line) const;
    // The current font's metrics on the measuring device, made again only
    // when the font or the device changes: a book measures every cell.
    const QFontMetricsF& Metrics() const;
    QPaintDevice* MetricsDevice() const;
    void ResetMetricsDevice();
    printer::Page& CurrentPage();  // creates the pages up to the current one
    Item NewText(const QString& text, double x, double y) const;
    void Deliver(const Document& document);
    void HandOutPages();
    // Whether the job's pages go to the destination as each one is finished.
    bool Streams() const;
    void ResetJob();
    // DestinoVedado when the file check refuses the file.
    void CheckFile(const QString& path) const;
    friend class Output;

    Destination destination_ = Destination::Default;
    QString deviceName_;
    QString pdfPath_;
    QString lastOutputFile_;
    std::function<void(const QString&)> pdfNotice_;
    std::function<QString(const QString&)> fileCheck_;
    mutable std::unique_ptr<QPrinter> metrics_;
    mutable std::unique_ptr<QFontMetricsF> fontMetrics_;
    mutable QString metricsName_;
    mutable double metricsSize_ = 0;
    mutable bool metricsBold_ = false, metricsItalic_ = false;
    mutable double mmPerPxX_ = 0, mmPerPxY_ = 0;  // on the measuring device
    // Advances (px) of the Latin-1 characters in the current font, measured
    // once each (< 0: not yet): a text of them is as wide as their sum, since
    // kerning is off. Where the font joins letters ("fi"), texts with an "f"
    // are measured whole.
    mutable std::array<double, 256> advances_{};
    mutable bool joinsF_ = false;

    PageSetup setup_;
    int copies_ = 1;
    int scaleMode_ = vbTwips;
    double x_ = 0, y_ = 0;  // mm
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;

    bool started_ = false;
    int page_ = 1;
    int handedOut_ = 0;  // pages of the job given out and no longer held
    int sent_ = 0;       // pages held (for tests) that went to the destination
    std::unique_ptr<Output> output_;  // the job's way to its destination
    std::function<void(printer::Page&&)> sink_;
    Document doc_;
    Document last_;
};

}  // namespace printer
