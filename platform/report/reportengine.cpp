#include "report/reportengine.h"

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "printer/printer.h"
#include "report/binding.h"
#include "report/layout.h"
#include "report/template.h"
#include "ui/presentador.h"

#include <QPrinter>
#include <map>
#include <memory>
#include <optional>

namespace report {

namespace {

Rows ReadRows(ado::Recordset& rs) {
    Rows out;
    const int n = rs.Fields().Count();
    for (int i = 0; i < n; ++i) out.fields << rs.Fields().Item(i).Name().toUpper();
    while (!rs.Eof()) {
        std::vector<com::Variant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.push_back(rs.Fields().Item(i).Value());
        out.rows.push_back(std::move(row));
        rs.MoveNext();
    }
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

    void Query() {
        for (auto it = t_.queries.constBegin(); it != t_.queries.constEnd(); ++it) {
            const QString& alias = it.key();
            const BoundQuery query = Bind(alias);
            const QString text = connections_.value(alias);
            if (text.trimmed().isEmpty())
                Fail(com::err::E_FAIL, QStringLiteral("No se indicó la conexión del alias %1").arg(alias));
            ado::Connection cn;
            cn.Open(text);
            ado::Command command;
            command.SetActiveConnection(cn);
            command.SetCommandText(query.sql);
            command.Parameters() = query.parameters;
            ado::Recordset rs = command.Execute();
            results_[alias] = ReadRows(rs);
            rs.Close();
            cn.Close();
        }
        if (results_[t_.detailAlias].rows.empty())
            Fail(com::err::E_UNEXPECTED, QStringLiteral("La consulta del informe no devolvió registros"));
    }

    printer::Document Pages() const {
        const Lookup lookup = [this](const QString& name) -> std::optional<com::Variant> {
            const int dot = name.indexOf(QLatin1Char('.'));
            if (dot < 0) return Parameter(name);
            const auto rows = results_.find(name.left(dot));
            if (rows == results_.end()) return std::nullopt;
            const int field = rows->second.FieldIndex(name.mid(dot + 1));
            if (field < 0) return std::nullopt;
            if (rows->second.rows.empty()) return com::Variant();
            return rows->second.rows.front()[field];
        };
        return LayOut(t_, results_.at(t_.detailAlias), lookup);
    }

private:
    const Template& t_;
    const QMap<QString, com::Variant>& params_;
    const QMap<QString, QString>& connections_;
    std::map<QString, Rows> results_;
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
    last_ = run.Pages();
    printer::Printer& system = printer::Printer::Instance();
    // One way to paper for every print, from the preview or without it: the
    // system printer's destination, which says where a PDF file went.
    const auto print = [this, &system] {
        system.PrintDocument(last_);
        printed_ = true;
    };
    if (preview_) {
        const std::unique_ptr<QPrinter> target = system.CreateOutputPrinter();
        ui::PedidoVistaPrevia pedido;
        pedido.titulo = t.name;
        pedido.paginas = last_.PageCount();
        pedido.impresora = target.get();
        pedido.dibujar = [this](QPrinter& destino) {
            try {
                printer::Render(last_, destino);
            } catch (const com::Error&) {
                // A preview device that cannot start shows no pages; the
                // print itself reports its own failures.
            }
        };
        pedido.imprimir = print;
        ui::PresentadorActual().VistaPrevia(pedido);
        return;
    }
    if (showPrintDialog_) {
        const std::unique_ptr<QPrinter> target = system.CreateOutputPrinter();
        if (!ui::PresentadorActual().Impresora(*target, QString())) return;
        printer::Render(last_, *target);
        printed_ = true;
        return;
    }
    print();
}

}  // namespace report
