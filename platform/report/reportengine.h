#pragma once
// The report engine of the program's printed books and listings. One print:
//   report::ReportEngine& r = ...;
//   r.SetFileName(programFolder + "\\reportes\\empresas.rep");
//   r.SetDatabaseConnectionString("IVA", cnEmpresas.ConnectionString());
//   r.SetParamValue("EMPRESA", razonSocial);         // once per parameter
//   r.SetShowProgress(false);
//   r.SetPreview(true);
//   r.Execute();
// Execute reads the template (template.h), opens one connection per alias
// from its connection text, runs the queries with the parameters bound as
// values, lays the pages out through the printer layer and shows them in a
// print preview or, without preview, prints them. The detail rows are read
// whole before the first page (the read is over before drawing starts, so
// other programs can save meanwhile) and kept packed (report/rowstore.h).
// The preview's page count comes from a layout that draws nothing and marks
// where each page starts; each page is then laid out and drawn when it is
// shown, and its print lays the pages out again from the same rows, each page
// going on as soon as it is laid out: a book of thousands of pages opens at
// once and never sits whole in memory. Either way a print goes to
// the system printer's destination (printer::Printer::PrintDocument): the
// system's printer, or without one a PDF file that the printer's notice
// names. The preview and the print dialog go through the user-interface seam
// (ui/presentador.h).
//
// Failures reach the caller as com::Error: 53 or E_FAIL naming the template
// file for a missing or malformed template, E_UNEXPECTED (0x8000FFFF) when
// the detail query gives no rows, the database layer's own errors unchanged,
// the printer's 482 when a print asked for from the preview or without it
// could not be made.
// Connection texts carry the database password: they are never shown, logged
// or put into an error.
//
// Setting FileName clears the parameters of an earlier print (a listing's
// "FILTRO" must not leak into the next one) and its print guard; connection
// texts by alias stay.

#include "com/variant.h"
#include "printer/document.h"

#include <QMap>
#include <QString>
#include <functional>

namespace report {

class ReportEngine {
public:
    ReportEngine();
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    QString FileName() const { return fileName_; }
    void SetFileName(const QString& file);
    // An empty alias is ignored.
    void SetDatabaseConnectionString(const QString& alias, const QString& connectionString);
    void SetParamValue(const QString& name, const com::Variant& value);
    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool on) { showProgress_ = on; }  // the layout needs no progress window; kept for callers
    bool Preview() const { return preview_; }
    void SetPreview(bool on) { preview_ = on; }
    bool ShowPrintDialog() const { return showPrintDialog_; }
    void SetShowPrintDialog(bool on) { showPrintDialog_ = on; }  // without preview: ask for the printer first
    int Language() const { return language_; }
    void SetLanguage(int language) { language_ = language; }  // texts are Spanish whatever the value

    // Runs around every print of the next Execute (from the preview or
    // without it), once its pages are counted and before the first one goes
    // out: `pages` is their number and `send` lays them out and sends them.
    // Parameter values set before `send` are those the printed pages read
    // (the preview keeps showing its own until it draws again). A guard that
    // raises before `send` sends nothing; one that catches send's failure to
    // undo its own step must raise it again.
    using PrintGuard = std::function<void(int pages, const std::function<void()>& send)>;
    void SetPrintGuard(PrintGuard guard) { guard_ = std::move(guard); }

    void Execute();

    // The pages of the last Execute that got as far as its layout: every page
    // while documents are kept for tests (printer::Printer::SetKeepDocuments),
    // otherwise the page count only.
    const printer::Document& LastDocument() const { return last_; }
    // Whether the last Execute's pages reached a printer or a file: printed
    // from the preview (looking at them is not printing) or sent without one.
    // A print that failed, or a preview closed without printing, leaves it false.
    bool Printed() const { return printed_; }

private:
    QString fileName_;
    QMap<QString, QString> connections_;    // by upper-case alias
    QMap<QString, com::Variant> params_;    // by upper-case name
    bool showProgress_ = false;
    bool preview_ = false;
    bool showPrintDialog_ = false;
    int language_ = 0;
    PrintGuard guard_;
    printer::Document last_;
    bool printed_ = false;
};

}  // namespace report
