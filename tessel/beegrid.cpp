#include "tessel/beegrid.h"

#include "com/error.h"

namespace tessel {
namespace {

const com::ClassRegistration registro(BeeGrid::kProgId, BeeGrid::kClassId, [] { return std::make_unique<BeeGrid>(); });

const QString kSinDatos = QStringLiteral("No existen datos para llenar la grilla.");

// One step of a fill: an item missing from a collection (3265) skips the step
// and the fill goes on with the next one; any other error ends the fill.
template <class F>
void Paso(F&& f) {
    try {
        f();
    } catch (const com::Error& e) {
        if (e.Number() != com::err::ItemNotFound) throw;
    }
}

// The common ending of both fills: a closed or unusable connection ends them
// quietly, every other error leaves with the member's name as its source.
template <class F>
void ConFuente(const QString& miembro, F&& f) {
    try {
        f();
    } catch (const com::Error& e) {
        if (e.Number() == com::err::ConnectionInvalid) return;
        throw e.WithSource(miembro);
    }
}

// Writing thousands of cells with the view following each one is what makes a
// fill slow; the grid draws once at the end, as the caller had it.
class SinRedibujar {
public:
    explicit SinRedibujar(grid::Grilla& g) : g_(g), estaba_(g.Redraw()) {
        if (estaba_) g_.SetRedraw(false);
    }
    ~SinRedibujar() {
        if (estaba_) g_.SetRedraw(true);
    }
    SinRedibujar(const SinRedibujar&) = delete;
    SinRedibujar& operator=(const SinRedibujar&) = delete;

private:
    grid::Grilla& g_;
    bool estaba_;
};

}  // namespace

void BeeGrid::SetGrillaDestino(grid::Grilla* grilla) { grilla_ = grilla; }

grid::Grilla& BeeGrid::Destino() const {
    if (!grilla_) com::Raise(com::err::ObjectRequired, QStringLiteral("Tessel"));
    return *grilla_;
}

void BeeGrid::LlenarGrilla(const QString& strConsultaSQL, ado::Connection& adocntConexion, std::int16_t intSaltarColumna) {
    if (strConsultaSQL.isEmpty() || strConsultaSQL.left(6).trimmed().toLower() != QLatin1String("select")) return;
    ConFuente(QStringLiteral("LlenarGrilla"), [&] {
        ado::Recordset rs;
        com::Variant filas;
        Paso([&] { rs.SetCursorLocation(ado::adUseClient); });
        Paso([&] { rs.Open(strConsultaSQL, adocntConexion, ado::adOpenForwardOnly); });
        // Disconnected: the rows stay in memory and the connection is free again.
        Paso([&] { rs.SetActiveConnection(nullptr); });
        Paso([&] {
            if (rs.Eof()) throw com::Error(SinRegistros, kSinDatos);
        });
        Paso([&] {
            if (intSaltarColumna == INT16_MIN) com::Raise(com::err::Overflow);
            saltar_ = std::int16_t(intSaltarColumna - 1);
        });
        Paso([&] { filas = rs.GetRows(); });
        Paso([&] { LlenarGrillaConMatriz(filas); });
    });
}

void BeeGrid::LlenarGrillaConRecordset(ado::Recordset& rsRegistros) {
    ConFuente(QStringLiteral("LlenarGrillaConRecordset"), [&] {
        bool alFinal = false;
        Paso([&] { alFinal = rsRegistros.Eof(); });
        if (alFinal) return;
        com::Variant filas;
        Paso([&] { filas = rsRegistros.GetRows(); });
        Paso([&] { LlenarGrillaConMatriz(filas); });
    });
}

void BeeGrid::LlenarGrillaConMatriz(const com::Variant& vntMatrizDatos) {
    grid::Grilla& g = Destino();
    if (vntMatrizDatos.IsEmpty())
        throw com::Error(SinRegistros, kSinDatos, QStringLiteral("Grilla-LlenarGrillaConMatriz"));
    const auto& matriz = vntMatrizDatos.Array();
    if (!matriz) com::Raise(com::err::TypeMismatch, QStringLiteral("Tessel"));

    SinRedibujar sinRedibujar(g);
    const com::VariantMatrix& m = *matriz;
    const int campos = m.Size(1);
    // All rows in one pass, into the rows the grid already has: their looks
    // (the highlighted company) and the cells no field lands in stay.
    g.SetRows(
        m.Size(2),
        [&](int r, grid::Grilla::RowValues& valores) {
            bool corrido = false;
            for (int f = 0; f < campos; ++f) {
                if (f == saltar_) corrido = true;
                valores.Set(corrido ? f + 1 : f, m(f, r));
            }
        },
        grid::Grilla::ExistingRows::Kept);
}

}  // namespace tessel
