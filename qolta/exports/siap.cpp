#include "exports/siap.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "exports/archivotexto.h"
#include "exports/citiconversiones.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace qolta {

namespace siap {

// A field of a layout: its name in the problem list and the form its text
// must have, width included.
struct Campo {
    QString nombre;
    QRegularExpression forma;
};

// A layout: its fields in line order and the texts of those fields for the
// current record of a set.
struct Disposicion {
    std::vector<Campo> campos;
    std::function<QStringList(ado::Recordset&)> valores;
};

}  // namespace siap

namespace {

bool SoloDigitos(const QString& t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

namespace siap {

QString ConMascara(const com::Variant& v, const QString& mascara) {
    if (v.IsNull() || v.IsEmpty()) return {};
    QString digitos = v.ToText();
    if (!SoloDigitos(digitos)) return digitos;
    while (digitos.size() > 1 && digitos.front() == u'0') digitos.remove(0, 1);
    digitos = digitos.rightJustified(int(mascara.count(u'0')), u'0');
    qsizetype k = digitos.size();
    QString r = mascara;
    for (qsizetype i = r.size() - 1; i >= 0; --i)
        if (r[i] == u'0') r[i] = digitos[--k];
    return digitos.left(k) + r;
}

QString Monto(const com::Variant& v, int enteros) {
    if (v.IsNull() || v.IsEmpty()) return {};
    const double valor = v.CDbl();
    // Beyond what cents in 64 bits hold, and far beyond every field: shown
    // as it is so that the check refuses it.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15) return QString::number(valor, 'f', 2);
    const std::int64_t centavos = com::Centavos(valor);
    const std::int64_t absoluto = centavos < 0 ? -centavos : centavos;
    const QString enteras = QString::number(absoluto / 100);
    return (centavos < 0 ? u'-' + enteras.rightJustified(enteros - 1, u'0') : enteras.rightJustified(enteros, u'0')) + u',' +
           QString::number(absoluto % 100).rightJustified(2, u'0');
}

}  // namespace siap

namespace {

using siap::Campo;
using siap::ConMascara;
using siap::Monto;
using siap::Disposicion;

Campo Con(const QString& nombre, const QString& forma) {
    return {nombre, QRegularExpression(QRegularExpression::anchoredPattern(forma))};
}
Campo Digitos(const QString& nombre, int ancho) { return Con(nombre, QStringLiteral("[0-9]{%1}").arg(ancho)); }
Campo Fijo(const QString& texto) { return Con(QStringLiteral("fijo"), QRegularExpression::escape(texto)); }
Campo Cuit() { return Con(QStringLiteral("CUIT"), QStringLiteral("[0-9]{2}-[0-9]{8}-[0-9]")); }
Campo Fecha() { return Con(QStringLiteral("fecha"), QStringLiteral("[0-9]{2}/[0-9]{2}/[0-9]{4}")); }
// A negative amount's "-" takes the first of the integer positions.
Campo Importe(int enteros) {
    return Con(QStringLiteral("importe"), QStringLiteral("(?:[0-9]{%1}|-[0-9]{%2}),[0-9]{2}").arg(enteros).arg(enteros - 1));
}
Campo Comprobante(int ancho, int anchoMayor) {
    return Con(QStringLiteral("comprobante"), QStringLiteral("[A-Za-z0-9]{%1,%2}").arg(ancho).arg(anchoMayor));
}

QString FechaDe(ado::Recordset& rs) {
    const com::Variant v = rs(QStringLiteral("fecha")).Value();
    if (v.IsNull() || v.IsEmpty()) return {};
    return v.CDate().Date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The merge key: a Null date sorts first, as in the queries' order.
std::optional<com::DateTime> ClaveDeFecha(ado::Recordset& rs) {
    const com::Variant v = rs(QStringLiteral("fecha")).Value();
    if (v.IsNull() || v.IsEmpty()) return std::nullopt;
    return v.CDate();
}

QString CuitDe(ado::Recordset& rs) {
    return ConMascara(rs(QStringLiteral("cuit")).Value(), QStringLiteral("00-00000000-0"));
}
com::Variant NumeroDe(ado::Recordset& rs) { return rs(QStringLiteral("nrocomprobante")).Value(); }
// The stored number text with its point of sale and number zero-filled to
// four and eight digits, as the layouts hold them: a six-digit number of
// type 8 ("B0004000001") fits them like any other.
com::Variant NumeroCompletoDe(ado::Recordset& rs) {
    const com::Variant numero = NumeroDe(rs);
    if (numero.IsNull() || numero.IsEmpty()) return numero;
    return com::Variant(NumeroConPartesCompletas(numero.ToText()));
}
QString NumeroConMascara(ado::Recordset& rs, int ceros) { return ConMascara(NumeroCompletoDe(rs), QString(ceros, u'0')); }
QString MontoDe(ado::Recordset& rs, int enteros) { return Monto(rs(QStringLiteral("importe")).Value(), enteros); }

// The supplier's retention-agent number in nine digits: zeros on the left,
// the last nine characters of a longer one.
QString AgenteDe(ado::Recordset& rs) {
    const QString t = rs(QStringLiteral("nroagenteret")).Value().ToText();
    return t.isEmpty() ? QStringLiteral("000000000") : (QStringLiteral("0000000000") + t).right(9);
}

QString Descripcion(const std::vector<ProblemaDeLinea>& problemas) {
    QString d = QStringLiteral("No se generó el archivo: hay comprobantes cuyas líneas no tendrían el formato del aplicativo.");
    constexpr std::size_t kMostrados = 10;
    for (std::size_t i = 0; i < problemas.size() && i < kMostrados; ++i) {
        const ProblemaDeLinea& p = problemas[i];
        d += QStringLiteral("\nComprobante %1, CUIT %2: %3 \"%4\"").arg(p.comprobante, p.cuit, p.campo, p.valor);
    }
    if (problemas.size() > kMostrados) d += QStringLiteral("\ny %1 más.").arg(problemas.size() - kMostrados);
    return d;
}

// Córdoba: the operation, the agent number, the voucher number in a picture
// of `ceros` zeros (13 characters for the usual text) and the fixed fields
// after it, the amount in `enteros` digits.
Disposicion Cordoba(const QString& operacion, int ceros, const QStringList& fijos, int enteros) {
    std::vector<Campo> campos{Cuit(), Fecha(), Fijo(operacion), Digitos(QStringLiteral("número de agente"), 9),
                              Comprobante(13, ceros)};
    for (const QString& f : fijos) campos.push_back(Fijo(f));
    campos.push_back(Importe(enteros));
    return {std::move(campos), [=](ado::Recordset& rs) {
                return QStringList{CuitDe(rs), FechaDe(rs), operacion, AgenteDe(rs), NumeroConMascara(rs, ceros)} + fijos +
                       QStringList{MontoDe(rs, enteros)};
            }};
}

// SIFERE: the jurisdiction, the point of sale and number, "F", the voucher
// letter, the twelve zeros of the retentions, the amount.
Disposicion Sifere(const QString& jurisdiccion, bool retencion) {
    std::vector<Campo> campos{Digitos(QStringLiteral("jurisdicción"), 3), Cuit(), Fecha(),
                              Digitos(QStringLiteral("punto de venta y número"), 12), Fijo(QStringLiteral("F")),
                              Con(QStringLiteral("letra"), QStringLiteral("[A-Z]"))};
    const QStringList ceros = retencion ? QStringList{QStringLiteral("000000000000")} : QStringList{};
    for (const QString& f : ceros) campos.push_back(Fijo(f));
    campos.push_back(Importe(8));
    return {std::move(campos), [=](ado::Recordset& rs) {
                const QString numero = NumeroConMascara(rs, 12);
                return QStringList{jurisdiccion, CuitDe(rs), FechaDe(rs), numero.mid(1), QStringLiteral("F"), numero.left(1)} +
                       ceros + QStringList{MontoDe(rs, 8)};
            }};
}

}  // namespace

void EscritorSIAP::Exportar(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const siap::Disposicion& disposicion,
                            const QString& strRutaArchivo, const QString& origen) {
    problemas_.clear();
    QStringList lineas;
    const auto cargar = [&](ado::Recordset& rs) {
        const QStringList valores = disposicion.valores(rs);
        Q_ASSERT(std::size_t(valores.size()) == disposicion.campos.size());
        for (std::size_t i = 0; i < disposicion.campos.size(); ++i) {
            const Campo& campo = disposicion.campos[i];
            const QString& valor = valores[qsizetype(i)];
            if (!campo.forma.match(valor).hasMatch() || !EnWindows1252(valor))
                problemas_.push_back({int(lineas.size()) + 1, NumeroDe(rs).ToText(),
                                      rs(QStringLiteral("cuit")).Value().ToText(), campo.nombre, valor});
        }
        lineas << valores.join(QString());
        rs.MoveNext();
    };
    // Date order; on the same date the header perceptions come first, and
    // each set keeps its own order.
    while (!rsDatos.Eof() || !rsImportes.Eof()) {
        const bool datos = rsImportes.Eof() || (!rsDatos.Eof() && ClaveDeFecha(rsDatos) <= ClaveDeFecha(rsImportes));
        cargar(datos ? rsDatos : rsImportes);
    }
    if (!problemas_.empty()) com::Raise(com::err::LineaFueraDeFormato, origen, Descripcion(problemas_));
    GuardarArchivoTexto(strRutaArchivo, lineas, origen);
}

void SIAP_IVA::ExportarReten_Percep(ado::Recordset& rsDatos, ado::Recordset& rsImportes, std::int32_t lngCodigoRegimen,
                                    const QString& strRutaArchivo) {
    const QString regimen = QString::number(lngCodigoRegimen);
    // The number left-aligned in sixteen characters; it must not start blank.
    const Disposicion d{{Digitos(QStringLiteral("código de régimen"), 3), Cuit(), Fecha(),
                         Con(QStringLiteral("comprobante"), QStringLiteral("[^\\x{0}-\\x{20}\\x{7f}][^\\x{0}-\\x{1f}\\x{7f}]{15}")),
                         Importe(13)},
                        [&](ado::Recordset& rs) {
                            return QStringList{regimen, CuitDe(rs), FechaDe(rs),
                                               (NumeroDe(rs).ToText() + QString(18, u' ')).left(16), MontoDe(rs, 13)};
                        }};
    Exportar(rsDatos, rsImportes, d, strRutaArchivo, QStringLiteral("SIAP_IVA.ExportarReten_Percep"));
}

QString SIAP_BSAS::LetraTipoComprobante(std::int32_t idComprobante) {
    switch (idComprobante) {
        case 1: return QStringLiteral("F");
        case 2: return QStringLiteral("D");
        case 3: return QStringLiteral("C");
        case 4: return QStringLiteral("R");
        default: return QStringLiteral(" ");
    }
}

void SIAP_BSAS::ExportarRetencion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo) {
    // Point of sale and number: the last twelve characters of the number text.
    const Disposicion d{{Cuit(), Fecha(), Digitos(QStringLiteral("comprobante"), 12), Importe(7)}, [](ado::Recordset& rs) {
                            const com::Variant numero = NumeroCompletoDe(rs);
                            const com::Variant ultimos = numero.IsNull() ? numero : com::Variant(numero.ToText().right(12));
                            return QStringList{CuitDe(rs), FechaDe(rs), ConMascara(ultimos, QStringLiteral("000000000000")),
                                               MontoDe(rs, 7)};
                        }};
    Exportar(rsDatos, rsImportes, d, strRutaArchivo, QStringLiteral("SIAP_BSAS.ExportarRetencion"));
}

void SIAP_BSAS::ExportarPercepcion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo) {
    const Disposicion d{{Cuit(), Fecha(), Con(QStringLiteral("tipo de comprobante"), QStringLiteral("[FDCR ]")),
                         Comprobante(13, 13), Importe(8)},
                        [](ado::Recordset& rs) {
                            const com::Variant tipo = rs(QStringLiteral("idcomprobante")).Value();
                            return QStringList{CuitDe(rs), FechaDe(rs), LetraTipoComprobante(tipo.IsNull() ? 0 : tipo.CLng()),
                                               NumeroConMascara(rs, 13), MontoDe(rs, 8)};
                        }};
    Exportar(rsDatos, rsImportes, d, strRutaArchivo, QStringLiteral("SIAP_BSAS.ExportarPercepcion"));
}

void SIAP_CBA::ExportarRetencion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo) {
    Exportar(rsDatos, rsImportes, Cordoba(QStringLiteral("1"), 14, {QStringLiteral("0"), QStringLiteral("000")}, 8),
             strRutaArchivo, QStringLiteral("SIAP_CBA.ExportarRetencion"));
}

void SIAP_CBA::ExportarPercepcion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo) {
    Exportar(rsDatos, rsImportes, Cordoba(QStringLiteral("3"), 13, {}, 12), strRutaArchivo,
             QStringLiteral("SIAP_CBA.ExportarPercepcion"));
}

void SIAP_STAFE::ExportarRetencion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo) {
    Exportar(rsDatos, rsImportes, Sifere(jurisdiccion_, true), strRutaArchivo, QStringLiteral("SIAP_STAFE.ExportarRetencion"));
}

void SIAP_STAFE::ExportarPercepcion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo) {
    Exportar(rsDatos, rsImportes, Sifere(jurisdiccion_, false), strRutaArchivo,
             QStringLiteral("SIAP_STAFE.ExportarPercepcion"));
}

}  // namespace qolta
