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

#include <QPrinter>
#include <map>
#include <memory>
#include <optional>

namespace report {

namespace {

// The detail query's rows, read whole when the printout begins and kept
// packed for every layout (the count of pages, the pages the preview shows,
// the print). The read ends before the first page is drawn, so other
// programs on the same file can save while a long book is looked at or
// printed, and every layout shows the same rows.
std::unique_ptr<PackedRows> ReadDetail(const QString& connectionText, const BoundQuery& query) {
    ado::Connection connection;
    connection.Open(connectionText);
    std::unique_ptr<PackedRows> rows;
    {
        // A sorted book of any size is sorted by the engine in files, not in memory.
        ado::OrdenEnArchivos orden(connection);
        ado::Lector reader(connection, query.sql, query.parameters);
        orden.Ordenados();
        QStringList names;
        for (int i = 0; i < reader.Count(); ++i) names << reader.Name(i);
        rows = std::make_unique<PackedRows>(names);
        for (; !reader.Eof(); reader.MoveNext()) rows->Append(reader);
    }
    connection.Close();
    return rows;
}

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
                detail_ = ReadDetail(text, query);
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
        if (!detail_ || detail_->Count() == 0)
            Fail(com::err::E_UNEXPECTED, QStringLiteral("La consulta del informe no devolvió registros"));
    }

    // Lays the detail rows out, from the rows Query read; the number of pages.
    // With `marks`, what laying out one page alone needs is left there.
    int Lay(const PageSink& sink, PageMarks* marks = nullptr) { return LayOut(t_, *detail_, Values(), sink, marks); }

    // One page of the layout that left `marks`.
    std::optional<printer::Page> LayPage(const PageMarks& marks, int page) {
        return LayOutPage(t_, *detail_, Values(), marks, page);
    }

private:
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
    std::unique_ptr<PackedRows> detail_;
};

}  // namespace

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::SetFileName(const QString& file) {
    fileName_ = file;
    params_.clear();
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
    // The first layout leaves its record: every page for tests that asked
    // for documents, the page count otherwise. Later ones leave none.
    bool recorded = false;
    const auto lay = [&](const PageSink& sink, PageMarks* marks) {
        const bool record = !recorded;
        recorded = true;
        const bool keep = record && printer::Printer::KeepDocuments();
        PageSink each;
        if (keep || sink)
            each = [&](printer::Page&& page) {
                if (keep) last_.pages.push_back(page);
                if (sink) sink(std::move(page));
            };
        const int pages = run.Lay(each, marks);
        if (record && !keep) last_.dropped = pages;
    };
    // One way to paper for every print, from the preview or without it: the
    // system printer's destination, which says where a PDF file went. The
    // pages go there as they are laid out.
    const auto print = [&] {
        const std::unique_ptr<printer::Output> output = system.BeginOutput();
        lay([&output](printer::Page&& page) { output->Add(page); }, nullptr);
        output->Finish();
        printed_ = true;
    };
    if (preview_) {
        // The count of pages leaves a mark per page; the preview then lays
        // out and draws the pages it shows, and no other.
        PageMarks marks;
        lay({}, &marks);
        ui::PedidoVistaPrevia pedido;
        pedido.titulo = t.name;
        pedido.paginas = marks.Pages();
        pedido.pagina = printer::PageLayoutOf(t.page);
        pedido.dibujar = [&run, &marks](int number, QPainter& painter) {
            try {
                const std::optional<printer::Page> page = run.LayPage(marks, number);
                if (page) printer::DrawPage(painter, *page);
            } catch (const com::Error&) {
                // The count laid every page out already; a page that still
                // fails shows blank, and the print reports its own failures.
            }
        };
        pedido.imprimir = print;
        ui::PresentadorActual().VistaPrevia(pedido);
        return;
    }
    if (showPrintDialog_) {
        const std::unique_ptr<QPrinter> target = system.CreateOutputPrinter();
        if (!ui::PresentadorActual().Impresora(*target, QString())) return;
        printer::PageWriter writer(*target);
        lay([&writer](printer::Page&& page) { writer.Add(page); }, nullptr);
        writer.Finish();
        printed_ = true;
        return;
    }
    print();
}

}  // namespace report
