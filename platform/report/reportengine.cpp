#include "report/reportengine.h"

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/lector.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "printer/printer.h"
#include "report/binding.h"
#include "report/layout.h"
#include "report/rowstore.h"
#include "report/template.h"
#include "ui/presentador.h"

#include <QDir>
#include <QPrinter>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace report {

namespace {

// The detail query's rows, read into packed rows (kept for every layout:
// the count of pages, the pages the preview shows, the print). A print
// reads them whole before its first page; the preview shows its first page
// as soon as that page's rows are in and reads the rest while it is looked
// at. Either way each row is read once, in one read of the file, and every
// layout shows the same rows; once the read is over other programs can save.
class DetailRead {
public:
    DetailRead(const QString& connectionText, const BoundQuery& query) {
        connection_.Open(connectionText);
        // A query the engine must sort sorts in files, not in memory.
        order_.emplace(connection_);
        reader_.emplace(connection_, query.sql, query.parameters);
        order_->Ordenados();
        QStringList names;
        for (int i = 0; i < reader_->Count(); ++i) names << reader_->Name(i);
        // The rows of a long book wait in a file of their own, not in
        // memory; those of a file with a password stay in memory.
        rows_ = std::make_unique<PackedRows>(names, ado::IsEncrypted(connection_) ? QString() : QDir::tempPath());
        if (reader_->Eof()) End();
    }
    ~DetailRead() { End(); }
    DetailRead(const DetailRead&) = delete;
    DetailRead& operator=(const DetailRead&) = delete;

    // Reads up to `count` more rows; whether the read is over. A read that
    // failed fails again: its rows are never taken for the whole report.
    bool Read(std::size_t count) {
        if (failure_) std::rethrow_exception(failure_);
        if (!reader_) return true;
        try {
            for (; count > 0 && !reader_->Eof(); --count) {
                rows_->Append(*reader_);
                reader_->MoveNext();
            }
        } catch (...) {
            failure_ = std::current_exception();
            End();
            throw;
        }
        if (reader_->Eof()) End();
        return !reader_;
    }
    bool Over() const { return !reader_; }
    PackedRows& Rows() { return *rows_; }

private:
    void End() {
        reader_.reset();
        order_.reset();
        if (connection_.State() == ado::adStateOpen) connection_.Close();
    }

    ado::Connection connection_;
    std::optional<ado::OrdenEnArchivos> order_;
    std::optional<ado::Lector> reader_;
    std::unique_ptr<PackedRows> rows_;
    std::exception_ptr failure_;
};

// The first row of a query that texts name ({EMPRESA.RazonSocial}).
struct FirstRow {
    QStringList fields;  // upper case
    std::optional<std::vector<com::Variant>> row;
    int FieldIndex(const QString& name) const { return int(fields.indexOf(name.toUpper())); }
};

FirstRow ReadFirstRow(ado::Recordset& rs) {
    FirstRow out;
    const int n = rs.Fields().Count();
    for (int i = 0; i < n; ++i) out.fields << rs.Fields().Item(i).Name().toUpper();
    if (rs.Eof()) return out;
    std::vector<com::Variant> row;
    row.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) row.push_back(rs.Fields().Item(i).Value());
    out.row = std::move(row);
    return out;
}

class Run {
public:
    Run(const Template& t, const QMap<QString, com::Variant>& params, const QMap<QString, QString>& connections)
        : t_(t), params_(params), connections_(connections) {}

    [[noreturn]] void Fail(std::int32_t number, const QString& what) const {
        com::Raise(number, kSource, QStringLiteral("%1 (informe \"%2\")").arg(what, t_.file));
    }

    // The value of a parameter in its declared type; nothing when it has none.
    std::optional<com::Variant> Parameter(const QString& name) const {
        std::optional<com::Variant> value;
        const auto decl = t_.parameters.constFind(name);
        if (params_.contains(name)) value = params_.value(name);
        else if (decl != t_.parameters.constEnd() && decl->hasValue) value = decl->value;
        if (!value || decl == t_.parameters.constEnd() || value->IsNull() || value->IsEmpty()) return value;
        const QString& type = decl->type;
        try {
            if (type == QLatin1String("texto")) return com::Variant(value->CStr());
            if (type == QLatin1String("entero")) return com::Variant(value->CLng());
            if (type == QLatin1String("numero")) return com::Variant(value->CDbl());
            if (type == QLatin1String("fecha")) return com::Variant(value->CDate());
            if (type == QLatin1String("logico")) return com::Variant(value->CBool());
        } catch (const com::Error& e) {
            Fail(e.Number(), QStringLiteral("El valor del parámetro %1 no es del tipo %2").arg(name, type));
        }
        return value;
    }

    BoundQuery Bind(const QString& alias) const {
        auto value = [this](const QString& name) -> com::Variant {
            const std::optional<com::Variant> v = Parameter(name);
            if (v) return *v;
            // The filter is optional: no value, no condition.
            if (name == kFilterParameter) return com::Variant();
            Fail(com::err::DB_E_PARAMNOTOPTIONAL, QStringLiteral("Falta el valor del parámetro %1").arg(name));
        };
        try {
            return BindParameters(t_.queries.value(alias), value);
        } catch (const com::Error& e) {
            if (e.Source() == kSource) throw;
            // The template's own SQL does not read.
            Fail(com::err::E_FAIL, QStringLiteral("Plantilla de informe no válida: la consulta de %1: %2").arg(alias, e.Description()));
        }
    }

    QString ConnectionText(const QString& alias) const {
        const QString text = connections_.value(alias);
        if (text.trimmed().isEmpty())
            Fail(com::err::E_FAIL, QStringLiteral("No se indicó la conexión del alias %1").arg(alias));
        return text;
    }

    // Runs every query once: the first row of each one that texts name, and
    // the detail query's rows, kept for every layout.
    void Query() {
        for (auto it = t_.queries.constBegin(); it != t_.queries.constEnd(); ++it) {
            const QString& alias = it.key();
            const BoundQuery query = Bind(alias);
            const QString text = ConnectionText(alias);
            if (alias == t_.detailAlias) {
                detail_ = std::make_unique<DetailRead>(text, query);
                continue;
            }
            ado::Connection cn;
            cn.Open(text);
            ado::Command command;
            command.SetActiveConnection(cn);
            command.SetCommandText(query.sql);
            command.Parameters() = query.parameters;
            ado::Recordset rs = command.Execute();
            firstRows_[alias] = ReadFirstRow(rs);
            rs.Close();
            cn.Close();
        }
        if (!detail_ || (detail_->Over() && detail_->Rows().Count() == 0))
            Fail(com::err::E_UNEXPECTED, QStringLiteral("La consulta del informe no devolvió registros"));
    }

    // The rest of the detail rows.
    void ReadAll() {
        while (!detail_->Read(std::size_t(1) << 20)) {
        }
    }

    // Lays the detail rows out, once they are all read; the number of pages.
    int Lay(const PageSink& sink) {
        ReadAll();
        return LayOut(t_, detail_->Rows(), values_, sink);
    }

    // The count of pages, as the rows are read: each page is marked as it
    // begins. Reads on for about `slice` (until page `page` is whole, when
    // given) and says how far the count has come; the count's number of
    // pages once the read is over.
    ui::PedidoVistaPrevia::Avance Count(PageMarks& marks, int page, std::chrono::milliseconds slice) {
        if (!counter_) counter_ = std::make_unique<PageCounter>(t_, detail_->Rows(), values_, marks);
        const auto until = std::chrono::steady_clock::now() + slice;
        while (!counted_) {
            const bool over = detail_->Read(kRowsAtATime);
            counter_->Rows();
            if (over) {
                counter_->Finish();
                counted_ = true;
            } else if (page > 0 ? marks.Pages() >= page : std::chrono::steady_clock::now() >= until) {
                break;
            }
        }
        return {marks.Pages(), counted_, false};
    }
    bool Counted() const { return counted_; }

    // One page of the layout that left `marks`.
    std::optional<printer::Page> LayPage(const PageMarks& marks, int page) {
        return LayOutPage(t_, detail_->Rows(), values_, marks, page);
    }

private:
    static constexpr std::size_t kRowsAtATime = 256;

    Lookup Values() const {
        return [this](const QString& name) -> std::optional<com::Variant> {
            const int dot = name.indexOf(QLatin1Char('.'));
            if (dot < 0) return Parameter(name);
            const auto first = firstRows_.find(name.left(dot));
            if (first == firstRows_.end()) return std::nullopt;
            const int field = first->second.FieldIndex(name.mid(dot + 1));
            if (field < 0) return std::nullopt;
            if (!first->second.row) return com::Variant();
            return (*first->second.row)[std::size_t(field)];
        };
    }

    const Template& t_;
    const QMap<QString, com::Variant>& params_;
    const QMap<QString, QString>& connections_;
    std::map<QString, FirstRow> firstRows_;
    const Lookup values_ = Values();
    std::unique_ptr<DetailRead> detail_;
    std::unique_ptr<PageCounter> counter_;
    bool counted_ = false;
};

}  // namespace

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::SetFileName(const QString& file) {
    fileName_ = file;
    params_.clear();
    guard_ = {};
}

void ReportEngine::SetDatabaseConnectionString(const QString& alias, const QString& connectionString) {
    if (alias.trimmed().isEmpty()) return;
    connections_.insert(alias.trimmed().toUpper(), connectionString);
}

void ReportEngine::SetParamValue(const QString& name, const com::Variant& value) {
    if (name.trimmed().isEmpty())
        com::Raise(com::err::InvalidProcedureCall, kSource, QStringLiteral("Falta el nombre del parámetro del informe"));
    params_.insert(name.trimmed().toUpper(), value);
}

void ReportEngine::Execute() {
    last_ = {};
    printed_ = false;
    const Template t = LoadTemplate(fileName_);
    Run run(t, params_, connections_);
    run.Query();
    printer::Printer& system = printer::Printer::Instance();
    // The first whole layout leaves its record: every page for tests that
    // asked for documents, the page count otherwise. Later ones leave none.
    bool recorded = false;
    const auto lay = [&](const PageSink& sink) {
        const bool record = !recorded;
        recorded = true;
        const bool keep = record && printer::Printer::KeepDocuments();
        PageSink each;
        if (keep || sink)
            each = [&](printer::Page&& page) {
                if (keep) last_.pages.push_back(page);
                if (sink) sink(std::move(page));
            };
        const int pages = run.Lay(each);
        if (record && !keep) last_.dropped = pages;
    };
    // The preview's count, and the count a print guard is told.
    PageMarks marks;
    // Every print goes through the guard, if any, with its number of pages.
    const auto guarded = [&](const std::function<void()>& send) {
        if (!guard_) {
            send();
            return;
        }
        while (!run.Counted()) run.Count(marks, 0, std::chrono::hours(1));
        guard_(marks.Pages(), send);
    };
    // One way to paper for every print, from the preview or without it: the
    // system printer's destination, which says where a PDF file went. The
    // pages go there as they are laid out.
    const auto print = [&] {
        guarded([&] {
            const std::unique_ptr<printer::Output> output = system.BeginOutput();
            lay([&output](printer::Page&& page) { output->Add(page); });
            output->Finish();
            printed_ = true;
        });
    };
    if (preview_) {
        // The preview opens on the first page as soon as its rows are read;
        // the rest is read and counted while it is shown, a page being
        // marked as it begins. A page is then laid out and drawn only when
        // it is shown.
        std::exception_ptr failure;
        const auto count = [&](int page, std::chrono::milliseconds slice) -> ui::PedidoVistaPrevia::Avance {
            if (failure) return {marks.Pages(), true, true};
            try {
                const ui::PedidoVistaPrevia::Avance avance = run.Count(marks, page, slice);
                // The pages of a test that keeps its documents are those of
                // the whole layout; a printout only has its count.
                if (avance.completo && !recorded) {
                    if (printer::Printer::KeepDocuments()) {
                        lay({});
                    } else {
                        last_.dropped = avance.paginas;
                        recorded = true;
                    }
                }
                return avance;
            } catch (...) {
                failure = std::current_exception();
                return {marks.Pages(), true, true};
            }
        };
        count(1, std::chrono::milliseconds(0));
        if (failure) std::rethrow_exception(failure);
        ui::PedidoVistaPrevia pedido;
        pedido.titulo = t.name;
        pedido.paginas = marks.Pages();
        pedido.pagina = printer::PageLayoutOf(t.page);
        if (!run.Counted())
            pedido.avanzar = [&count](int page) { return count(page, std::chrono::milliseconds(page > 0 ? 0 : 20)); };
        pedido.dibujar = [&run, &marks](int number, QPainter& painter) {
            try {
                const std::optional<printer::Page> page = run.LayPage(marks, number);
                if (page) printer::DrawPage(painter, *page);
            } catch (const com::Error&) {
                // The count laid the page out already; a page that still
                // fails shows blank, and the print reports its own failures.
            }
        };
        pedido.imprimir = print;
        ui::PresentadorActual().VistaPrevia(pedido);
        if (failure) std::rethrow_exception(failure);
        // Closed before the count was over: the pages counted by then.
        if (!recorded) last_.dropped = marks.Pages();
        return;
    }
    if (showPrintDialog_) {
        const std::unique_ptr<QPrinter> target = system.CreateOutputPrinter();
        if (!ui::PresentadorActual().Impresora(*target, QString())) return;
        guarded([&] {
            printer::PageWriter writer(*target);
            lay([&writer](printer::Page&& page) { writer.Add(page); });
            writer.Finish();
            printed_ = true;
        });
        return;
    }
    print();
}

}  // namespace report
