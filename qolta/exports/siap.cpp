#include "exports/siap.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "exports/archivotexto.h"
#include "exports/citiconversiones.h"
#include "shell/numerodeltipo.h"
#include "shell/verificadorcuit.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace qolta {

namespace siap {

// A field of a layout: its name in the problem list and the form its text
// must have.
struct Campo {
    QString nombre;
    Forma forma;
};

// The fields of a record that the layouts take, each read once.
struct Registro {
    com::Variant numero, fecha, cuit, importe, tipo, agente;
    // The supplier the voucher names is no longer stored (the queries may
    // give the supplier's key as "contraparte", Null when it was deleted).
    bool sinContraparte = false;
    QString fechaTexto;  // "dd/mm/yyyy"; "" for a Null date
    // The number's type and supplier key ("idcomprobante", "contraparte"; 0
    // when not given) and the period's points of sale it is read with.
    std::int32_t idTipo = 0;
    qint64 grupo = 0;
    const PuntosDeVentaDelMes* puntos = nullptr;
};

// A layout: its fields in line order and how their texts come from a record.
struct Disposicion {
    std::vector<Campo> campos;
    bool leeTipo = false;    // idcomprobante
    bool leeAgente = false;  // nroagenteret
    // Puts the text of each field, in order, into valores[0..campos.size()).
    std::function<void(const Registro&, QString* valores)> valores;
    bool conPuntoDeVenta = true;  // a line carries the number's point of sale
};

}  // namespace siap

namespace {

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

bool SoloDigitos(QStringView t) { return !t.isEmpty() && std::all_of(t.begin(), t.end(), EsDigito); }

bool SonDigitos(QStringView t) { return std::all_of(t.begin(), t.end(), EsDigito); }

// No lone surrogate.
bool Utf16Valido(QStringView t) {
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) ++i;
        else if (c.isSurrogate()) return false;
    }
    return true;
}

// The free text of the I.V.A. voucher number: `ancho` characters, none a
// control character (below a blank, or DEL), the first not a blank.
bool TextoSinControles(QStringView t, int ancho) {
    int caracteres = 0;
    for (qsizetype i = 0; i < t.size(); ++i, ++caracteres) {
        const QChar c = t[i];
        if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) return false;
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (caracteres == 0 && u == 0x20)) return false;
    }
    return caracteres == ancho;
}

}  // namespace

namespace siap {

bool Cumple(const Forma& forma, QStringView t) {
    switch (forma.tipo) {
        case Forma::Digitos: return t.size() == forma.ancho && SonDigitos(t);
        case Forma::Fijo: return t == forma.fijo && Utf16Valido(t);
        case Forma::Cuit:
            return t.size() == 13 && t[2] == u'-' && t[11] == u'-' && SonDigitos(t.first(2)) && SonDigitos(t.sliced(3, 8)) &&
                   EsDigito(t[12]);
        case Forma::Fecha:
            return t.size() == 10 && t[2] == u'/' && t[5] == u'/' && SonDigitos(t.first(2)) && SonDigitos(t.sliced(3, 2)) &&
                   SonDigitos(t.sliced(6));
        case Forma::Importe: {
            const int e = forma.ancho;
            if (e < 1 || t.size() != e + 3 || t[e] != u',' || !SonDigitos(t.sliced(e + 1))) return false;
            // A negative amount's "-" takes the first of the integer positions.
            return SonDigitos(t.first(e)) || (t[0] == u'-' && SonDigitos(t.sliced(1, e - 1)));
        }
        case Forma::Alfanumerico:
            return t.size() >= forma.ancho && t.size() <= forma.anchoMayor && std::all_of(t.begin(), t.end(), [](QChar c) {
                       return EsDigito(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
                   });
        case Forma::Letra: return t.size() == 1 && t[0] >= u'A' && t[0] <= u'Z';
        case Forma::TipoComprobante: return t.size() == 1 && QStringView(u"FDCR ").contains(t[0]);
        case Forma::Texto: return TextoSinControles(t, forma.ancho);
    }
    return false;
}

QString ConMascara(const com::Variant& v, const QString& mascara) {
    if (v.IsNull() || v.IsEmpty()) return {};
    const QString texto = v.ToText();
    if (!SoloDigitos(texto)) return texto;
    // The number's digits, without its leading zeros ("0" for zeros only).
    qsizetype desde = 0;
    while (desde + 1 < texto.size() && texto[desde] == u'0') ++desde;
    qsizetype k = texto.size();
    const qsizetype ceros = mascara.count(u'0');
    // Digits beyond the picture go in front, whole.
    const qsizetype delante = std::max<qsizetype>(0, k - desde - ceros);
    QString r(delante + mascara.size(), Qt::Uninitialized);
    std::copy(texto.begin() + desde, texto.begin() + desde + delante, r.begin());
    for (qsizetype i = mascara.size() - 1; i >= 0; --i) {
        const QChar m = mascara[i];
        r[delante + i] = m != u'0' ? m : (k > desde + delante ? texto[--k] : QChar(u'0'));
    }
    return r;
}

void PonerMonto(QString& destino, const com::Variant& v, int enteros) {
    if (v.IsNull() || v.IsEmpty()) {
        destino.resize(0);
        return;
    }
    const double valor = v.CDbl();
    // Beyond what cents in 64 bits hold, and far beyond every field: shown
    // as it is so that the check refuses it.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15) {
        destino = QString::number(valor, 'f', 2);
        return;
    }
    const std::int64_t centavos = com::Centavos(valor);
    std::uint64_t resto = std::uint64_t(centavos < 0 ? -centavos : centavos);
    // Written from the right: two decimals, the comma, the integer digits
    // zero-filled to their positions (one fewer after a "-"), never cut.
    char cifras[64];
    char* p = cifras + sizeof cifras;
    *--p = char('0' + resto % 10);
    resto /= 10;
    *--p = char('0' + resto % 10);
    resto /= 10;
    *--p = ',';
    const int posiciones = centavos < 0 ? enteros - 1 : enteros;
    int escritas = 0;
    do {
        *--p = char('0' + resto % 10);
        resto /= 10;
        ++escritas;
    } while (resto > 0);
    for (; escritas < posiciones && p > cifras + 1; ++escritas) *--p = '0';
    if (centavos < 0) *--p = '-';
    // Into the text's own buffer: a line's field is written again for every
    // line without a new allocation.
    const qsizetype largo = cifras + sizeof cifras - p;
    destino.resize(largo);
    QChar* d = destino.data();
    for (qsizetype i = 0; i < largo; ++i) d[i] = QLatin1Char(p[i]);
}

QString Monto(const com::Variant& v, int enteros) {
    QString r;
    PonerMonto(r, v, enteros);
    return r;
}

}  // namespace siap

namespace {

using siap::Campo;
using siap::ConMascara;
using siap::Disposicion;
using siap::Forma;
using siap::Monto;
using siap::Registro;

Campo Digitos(const QString& nombre, int ancho) { return {nombre, {Forma::Digitos, ancho}}; }
Campo Fijo(const QString& texto) { return {QStringLiteral("fijo"), {Forma::Fijo, 0, 0, texto}}; }
Campo Cuit() { return {QStringLiteral("CUIT"), {Forma::Cuit}}; }
Campo Fecha() { return {QStringLiteral("fecha"), {Forma::Fecha}}; }
Campo Importe(int enteros) { return {QStringLiteral("importe"), {Forma::Importe, enteros}}; }
Campo Comprobante(int ancho, int anchoMayor) { return {QStringLiteral("comprobante"), {Forma::Alfanumerico, ancho, anchoMayor}}; }

const QString kMascaraCuit = QStringLiteral("00-00000000-0");

// The text replaced by those characters, in its own buffer when it has one.
void Poner(QString& destino, QStringView texto) {
    destino.resize(texto.size());
    std::copy(texto.begin(), texto.end(), destino.data());
}

const QString& FechaDe(const Registro& r) { return r.fechaTexto; }
// A CUIT stored with blanks, dots or dashes of any kind is its digits.
QString CuitDe(const Registro& r) {
    if (r.cuit.IsNull() || r.cuit.IsEmpty()) return {};
    return ConMascara(com::Variant(CifrasDeCUIT(r.cuit.ToText())), kMascaraCuit);
}
// The stored number text read by its type's rule, with its point of sale
// and number zero-filled to four and eight digits, as the layouts hold them:
// "b-4-1", "B0004000001" and "B000400000001" are one voucher, and a Z
// closing "B-000123" of a supplier whose others are of 0004 is B000400000123.
// A text that cannot be read is given as stored, for the field check to name
// it.
NumeroDelTipo NumeroLeido(const Registro& r) {
    static const PuntosDeVentaDelMes sinPuntos;
    return (r.puntos ? *r.puntos : sinPuntos).Leer(r.idTipo, r.grupo, r.numero.ToText());
}
com::Variant NumeroCompletoDe(const Registro& r) {
    if (r.numero.IsNull() || r.numero.IsEmpty() || EscritoComoCompleto(r.numero.ToText())) return r.numero;
    const QString completo = NumeroLeido(r).partes.Completo();
    return completo.isEmpty() ? r.numero : com::Variant(completo);
}
// The pictures of zeros of the number fields (12, 13 or 14 zeros), made once.
const QString& Ceros(int ceros) {
    static const QString kCeros[] = {QString(12, u'0'), QString(13, u'0'), QString(14, u'0')};
    return kCeros[ceros - 12];
}
QString NumeroConMascara(const Registro& r, int ceros) { return ConMascara(NumeroCompletoDe(r), Ceros(ceros)); }
void PonerMonto(QString& destino, const Registro& r, int enteros) { siap::PonerMonto(destino, r.importe, enteros); }

// The supplier's retention-agent number in nine digits: zeros on the left,
// the last nine characters of a longer one.
QString AgenteDe(const Registro& r) {
    const QString t = r.agente.ToText();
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
    return {std::move(campos), false, true, [=](const Registro& r, QString* v) {
                *v++ = CuitDe(r);
                *v++ = FechaDe(r);
                *v++ = operacion;
                *v++ = AgenteDe(r);
                *v++ = NumeroConMascara(r, ceros);
                for (const QString& f : fijos) *v++ = f;
                PonerMonto(*v, r, enteros);
            }};
}

// SIFERE: the jurisdiction, the point of sale and number, "F", the voucher
// letter, the twelve zeros of the retentions, the amount.
Disposicion Sifere(const QString& jurisdiccion, bool retencion) {
    std::vector<Campo> campos{Digitos(QStringLiteral("jurisdicción"), 3), Cuit(), Fecha(),
                              Digitos(QStringLiteral("punto de venta y número"), 12), Fijo(QStringLiteral("F")),
                              {QStringLiteral("letra"), {Forma::Letra}}};
    const QString ceros = QStringLiteral("000000000000");
    if (retencion) campos.push_back(Fijo(ceros));
    campos.push_back(Importe(8));
    return {std::move(campos), false, false, [=](const Registro& r, QString* v) {
                const QString numero = NumeroConMascara(r, 12);
                *v++ = jurisdiccion;
                *v++ = CuitDe(r);
                *v++ = FechaDe(r);
                Poner(*v++, QStringView(numero).mid(1));
                *v++ = QStringLiteral("F");
                Poner(*v++, QStringView(numero).left(1));
                if (retencion) *v++ = ceros;
                PonerMonto(*v, r, 8);
            }};
}

// One of the two sets, at its current record.
class Conjunto {
public:
    Conjunto(ado::Recordset& rs, const Disposicion& d, const PuntosDeVentaDelMes& puntos) : rs_(rs), disposicion_(d) {
        registro_.puntos = &puntos;
        Leer();
    }

    bool Fin() const { return fin_; }
    // The merge key: a Null date sorts first, as in the queries' order.
    const std::optional<com::DateTime>& Clave() const { return clave_; }
    const Registro& Actual() const { return registro_; }
    void Siguiente() {
        rs_.MoveNext();
        Leer();
    }

private:
    void Leer() {
        fin_ = rs_.Eof();
        if (fin_) return;
        // The fields are found by name once, at the first record.
        if (!fecha_) {
            numero_ = &rs_(QStringLiteral("nrocomprobante"));
            fecha_ = &rs_(QStringLiteral("fecha"));
            cuit_ = &rs_(QStringLiteral("cuit"));
            importe_ = &rs_(QStringLiteral("importe"));
            if (disposicion_.leeTipo) tipo_ = &rs_(QStringLiteral("idcomprobante"));
            if (disposicion_.leeAgente) agente_ = &rs_(QStringLiteral("nroagenteret"));
            for (int i = 0; i < rs_.Fields().Count(); ++i) {
                const QString nombre = rs_.Fields(i).Name();
                if (nombre.compare(QLatin1String("contraparte"), Qt::CaseInsensitive) == 0) contraparte_ = &rs_.Fields(i);
                if (nombre.compare(QLatin1String("idcomprobante"), Qt::CaseInsensitive) == 0) idTipo_ = &rs_.Fields(i);
            }
        }
        registro_.fecha = fecha_->Value();
        clave_ = registro_.fecha.IsNull() || registro_.fecha.IsEmpty() ? std::nullopt
                                                                        : std::optional(registro_.fecha.CDate());
        // Records come by date: one date's text serves the records of that day.
        if (!clave_) {
            registro_.fechaTexto.clear();
            fechaEscrita_.reset();
        }
        else if (clave_ != fechaEscrita_) {
            registro_.fechaTexto = clave_->Date().toString(QStringLiteral("dd/MM/yyyy"));
            fechaEscrita_ = clave_;
        }
        registro_.numero = numero_->Value();
        registro_.cuit = cuit_->Value();
        registro_.importe = importe_->Value();
        if (tipo_) registro_.tipo = tipo_->Value();
        if (agente_) registro_.agente = agente_->Value();
        registro_.sinContraparte = contraparte_ && contraparte_->Value().IsNull();
        const com::Variant idTipo = idTipo_ ? idTipo_->Value() : com::Variant();
        registro_.idTipo = idTipo.IsNull() || idTipo.IsEmpty() ? 0 : idTipo.CLng();
        // Only a ticket's or Z closing's number is read by its supplier's.
        registro_.grupo = contraparte_ && EsNumeroCorrido(registro_.idTipo) ? contraparte_->Value().ToText().toLongLong() : 0;
    }

    ado::Recordset& rs_;
    const Disposicion& disposicion_;
    ado::Field *numero_ = nullptr, *fecha_ = nullptr, *cuit_ = nullptr, *importe_ = nullptr, *tipo_ = nullptr,
               *agente_ = nullptr, *contraparte_ = nullptr, *idTipo_ = nullptr;
    bool fin_ = true;
    std::optional<com::DateTime> clave_;
    std::optional<com::DateTime> fechaEscrita_;  // the date registro_.fechaTexto shows
    Registro registro_;
};

}  // namespace

void EscritorSIAP::Exportar(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const siap::Disposicion& disposicion,
                            const QString& strRutaArchivo, const QString& origen) {
    problemas_.clear();
    // A file that cannot be made is reported only once every line has been
    // checked: lines out of their layout are named first.
    ArchivoDeRenglones archivo(origen);
    std::optional<com::Error> alCrear;
    try {
        archivo.Crear(strRutaArchivo);
    } catch (const com::Error& e) {
        alCrear = e;
    }
    const std::size_t campos = disposicion.campos.size();
    std::vector<QString> valores(campos);
    QByteArray linea;
    int lineas = 0;
    Conjunto datos(rsDatos, disposicion, puntos_), importes(rsImportes, disposicion, puntos_);
    // Date order; on the same date the header perceptions come first, and
    // each set keeps its own order.
    while (!datos.Fin() || !importes.Fin()) {
        Conjunto& c = importes.Fin() || (!datos.Fin() && datos.Clave() <= importes.Clave()) ? datos : importes;
        const Registro& r = c.Actual();
        ++lineas;
        disposicion.valores(r, valores.data());
        const std::size_t antes = problemas_.size();
        linea.resize(0);
        // Its CUIT and agent number went with the deleted supplier: the
        // voucher is named for that, not left out.
        if (r.sinContraparte)
            problemas_.push_back({lineas, r.numero.ToText(), QString(), QStringLiteral("proveedor"),
                                  QStringLiteral("ya no existe: fue borrado")});
        // A ticket or Z closing written without its point of sale beside
        // several of its supplier's: which one goes into the line cannot be told.
        if (!r.sinContraparte && disposicion.conPuntoDeVenta && EsNumeroCorrido(r.idTipo) && !r.numero.IsNull()) {
            const NumeroDelTipo leido = NumeroLeido(r);
            if (leido.ambiguo)
                problemas_.push_back({lineas, r.numero.ToText(), r.cuit.ToText(), QStringLiteral("punto de venta"),
                                      QStringLiteral("no está escrito, y los demás de su tipo y su proveedor en el período "
                                                     "son de los puntos de venta %1")
                                          .arg(PuntosEnTexto(leido.puntos))});
        }
        for (std::size_t i = 0; i < campos && !r.sinContraparte; ++i) {
            const Campo& campo = disposicion.campos[i];
            const QString& valor = valores[i];
            bool bien = siap::Cumple(campo.forma, valor);
            if (bien) bien = AgregarEnWindows1252(linea, valor);
            if (!bien) problemas_.push_back({lineas, r.numero.ToText(), r.cuit.ToText(), campo.nombre, valor});
        }
        if (problemas_.empty()) {
            if (!alCrear) archivo.Escribir(linea);
        } else if (antes == 0) {
            // Nothing of this export will be written.
            archivo.Descartar();
        }
        c.Siguiente();
    }
    if (!problemas_.empty()) com::Raise(com::err::LineaFueraDeFormato, origen, Descripcion(problemas_));
    if (alCrear) throw *alCrear;
    archivo.Confirmar();
}

void SIAP_IVA::ExportarReten_Percep(ado::Recordset& rsDatos, ado::Recordset& rsImportes, std::int32_t lngCodigoRegimen,
                                    const QString& strRutaArchivo) {
    const QString regimen = QString::number(lngCodigoRegimen);
    // The number left-aligned in sixteen characters; it must not start blank.
    const Disposicion d{{Digitos(QStringLiteral("código de régimen"), 3), Cuit(), Fecha(),
                         {QStringLiteral("comprobante"), {Forma::Texto, 16}}, Importe(13)},
                        false,
                        false,
                        [&](const Registro& r, QString* v) {
                            v[0] = regimen;
                            v[1] = CuitDe(r);
                            v[2] = FechaDe(r);
                            v[3] = r.numero.ToText().leftJustified(16, u' ', true);
                            PonerMonto(v[4], r, 13);
                        },
                        // The number goes as stored, a free text.
                        false};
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
    const Disposicion d{{Cuit(), Fecha(), Digitos(QStringLiteral("comprobante"), 12), Importe(7)},
                        false,
                        false,
                        [](const Registro& r, QString* v) {
                            const com::Variant numero = NumeroCompletoDe(r);
                            const com::Variant ultimos = numero.IsNull() ? numero : com::Variant(numero.ToText().right(12));
                            v[0] = CuitDe(r);
                            v[1] = FechaDe(r);
                            v[2] = ConMascara(ultimos, QStringLiteral("000000000000"));
                            PonerMonto(v[3], r, 7);
                        }};
    Exportar(rsDatos, rsImportes, d, strRutaArchivo, QStringLiteral("SIAP_BSAS.ExportarRetencion"));
}

void SIAP_BSAS::ExportarPercepcion(ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& strRutaArchivo) {
    const Disposicion d{{Cuit(), Fecha(), {QStringLiteral("tipo de comprobante"), {Forma::TipoComprobante}},
                         Comprobante(13, 13), Importe(8)},
                        true,
                        false,
                        [](const Registro& r, QString* v) {
                            v[0] = CuitDe(r);
                            v[1] = FechaDe(r);
                            v[2] = LetraTipoComprobante(r.tipo.IsNull() ? 0 : r.tipo.CLng());
                            v[3] = NumeroConMascara(r, 13);
                            PonerMonto(v[4], r, 8);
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
