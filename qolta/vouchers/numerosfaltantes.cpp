#include "vouchers/numerosfaltantes.h"

#include "ado/recordset.h"
#include "shell/consultasql.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace qolta {
namespace {

using Numero = NumerosFaltantes::Numero;

// Gaps up to this size are listed number by number; a larger one is a
// mistyped number, and listing it would exhaust the memory and the printer.
constexpr qint64 kMaximoEnLinea = 100000;
// The largest number read: one more still fits.
constexpr qint64 kMaximoNumero = 999999999999999LL;

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool SoloDigitos(QStringView t) { return !t.isEmpty() && std::all_of(t.begin(), t.end(), EsDigito); }

// The value of a text's leading digits, leading zeros aside; nothing when
// it begins with none or they are too many.
std::optional<qint64> ValorInicial(QStringView texto) {
    qsizetype digitos = 0;
    while (digitos < texto.size() && EsDigito(texto.at(digitos))) ++digitos;
    qint64 valor = 0;
    if (digitos == 0 || !ValorDeDigitos(texto.left(digitos), valor) || valor > kMaximoNumero) return std::nullopt;
    return valor;
}

// A number by its parts, whatever its padding, letter case, blanks, dashes
// or missing letter: "a-1-5", "A00015" and "A000100000005" are the same
// voucher. False when it cannot be walked.
bool DeSusPartes(const PartesEnTexto& p, bool despacho, Numero& n) {
    n.letra = p.letra.unicode();
    n.conPunto = !p.puntoVenta.isEmpty();
    if (n.conPunto && !ValorDeDigitos(p.puntoVenta, n.punto)) return false;
    const std::optional<qint64> desde = ValorInicial(p.numero);
    if (despacho || !desde || p.numero.contains(u'-')) return false;
    n.desde = n.hasta = *desde;
    qint64 hasta = 0;
    if (SoloDigitos(p.numero) && ValorDeDigitos(p.hasta, hasta) && hasta <= kMaximoNumero) n.hasta = std::max(n.desde, hasta);
    return true;
}

bool Leer(QStringView texto, Numero& n) {
    // The entry panel's glued form is read in place; any other through the
    // whole reading.
    PartesEnTexto enTexto;
    if (LeerNumeroPegado(texto, enTexto)) return DeSusPartes(enTexto, false, n);
    const PartesDelNumero p = LeerNumeroComprobante(texto);
    enTexto.letra = p.letra.isEmpty() ? QChar() : p.letra.front();
    enTexto.puntoVenta = p.puntoVenta;
    enTexto.numero = p.numero;
    enTexto.hasta = p.hasta;
    return DeSusPartes(enTexto, !p.despacho.isEmpty(), n);
}

QString CuatroCifras(qint64 punto) { return QString::number(punto).rightJustified(4, u'0'); }

// The walk of one group from row `fila` (its first): each number expected
// is compared with the current row's. Equal: the next row; greater: the
// expected number is missing, the row stays; below (stored twice): passed
// over. Stops at the end of the rows or at a row of another group; gives
// the count.
qint64 RecorrerGrupo(const std::vector<Numero>& numeros, std::size_t& fila, QStringList& lineas) {
    const Numero& grupo = numeros[fila];
    qint64 esperado = grupo.desde;
    qint64 cuenta = 0;
    const char16_t letra = grupo.letra;
    const qint64 punto = grupo.punto;
    while (fila < numeros.size() && numeros[fila].letra == letra && numeros[fila].punto == punto) {
        const Numero& n = numeros[fila];
        if (n.desde > esperado && n.desde - esperado > kMaximoEnLinea) {
            lineas << QStringLiteral("%1 a %2").arg(esperado).arg(n.desde - 1);
            cuenta += n.desde - esperado;
            esperado = n.desde;
        } else if (n.desde > esperado) {
            lineas << QString::number(esperado);
            ++cuenta;
            ++esperado;
        } else {
            esperado = std::max(esperado, n.hasta + 1);
            ++fila;
        }
    }
    return cuenta;
}

QString LineaCantidad(qint64 cuenta) { return QStringLiteral("Cantidad de números faltantes: %1").arg(cuenta); }

}  // namespace

NumerosFaltantes::NumerosFaltantes(std::int32_t tipo, const QString& letra)
    : tipo_(tipo),
      porLetra_(tipo >= 1 && tipo <= 4),
      listable_(porLetra_ || EsNumeroCorrido(tipo)),
      letra_(letra.trimmed().toUpper()) {}

void NumerosFaltantes::Agregar(QStringView texto) {
    puntos_.Agregar(tipo_, 0, texto);
    // Letters are compared as letters, read from the number by its parts:
    // "a" or "A " finds "a000100000001" and " A-1-2" as well.
    if (!letra_.isEmpty() && (letra_.size() != 1 || LetraDelNumero(texto) != letra_.front())) return;
    ++cuantos_;
    if (!listable_) return;
    Numero n;
    if (!Leer(texto, n)) {
        ilegibles_ << texto.toString();
        return;
    }
    // A ticket's running number is the point of sale's, whatever letter it
    // was typed with (or none).
    if (!porLetra_) n.letra = 0;
    if (!porLetra_ && !n.conPunto) sinPunto_.emplace_back(numeros_.size(), texto.toString());
    numeros_.push_back(n);
}

void NumerosFaltantes::AgregarDelPeriodo(ado::Connection& cn, const QString& periodo) {
    // In text order, the order they are walked in when stored as the entry
    // panel stores them. Read whole at once: the numbers of a month, however
    // many, are held by the walk anyway.
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT NroComprobante FROM FacturasVentas WHERE periodo=") + TextoSQL(periodo) +
                QStringLiteral(" AND Idcomprobante=") + QString::number(tipo_) + QStringLiteral(" ORDER BY NroComprobante"),
            cn, ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    if (listable_) numeros_.reserve(numeros_.size() + std::size_t(std::max(0L, rs.RecordCount())));
    for (; !rs.Eof(); rs.MoveNext()) Agregar(rs(0).Value().ToText());
}

QStringList NumerosFaltantes::Lineas() {
    // A ticket or Z closing written without its point of sale takes the one
    // the month's others name; beside several it is named as a number that
    // cannot be read rather than walked in a group of its own.
    if (!sinPunto_.empty()) {
        const PuntoSinEscribir regla = puntos_.SinPunto(tipo_, 0);
        std::vector<bool> fuera(regla.caso == PuntoSinEscribir::Ambiguo ? numeros_.size() : 0);
        for (auto& [fila, texto] : sinPunto_) {
            if (regla.caso == PuntoSinEscribir::Ambiguo) {
                ilegibles_ << texto;
                fuera[fila] = true;
            } else if (regla.caso == PuntoSinEscribir::DelGrupo) {
                numeros_[fila].conPunto = true;
                numeros_[fila].punto = regla.punto;
            }
        }
        if (!fuera.empty()) {
            std::size_t quedan = 0;
            for (std::size_t i = 0; i < numeros_.size(); ++i)
                if (!fuera[i]) numeros_[quedan++] = numeros_[i];
            numeros_.resize(quedan);
        }
        sinPunto_.clear();
    }
    QStringList lineas;
    if (!ilegibles_.isEmpty() || numeros_.empty()) return lineas;
    // Stored as the entry panel stores them, the numbers come in walking
    // order already; only other forms need a sort.
    const auto antes = [](const Numero& a, const Numero& b) {
        return std::tie(a.letra, a.punto, a.desde) < std::tie(b.letra, b.punto, b.desde);
    };
    if (!std::is_sorted(numeros_.begin(), numeros_.end(), antes)) std::stable_sort(numeros_.begin(), numeros_.end(), antes);
    // Tickets of one point of sale are one running number, listed without
    // group lines; several points of sale are listed as invoices are.
    const bool conGrupos = porLetra_ || numeros_.front().punto != numeros_.back().punto;
    for (std::size_t fila = 0; fila < numeros_.size();) {
        const Numero grupo = numeros_[fila];
        const qint64 cuenta = RecorrerGrupo(numeros_, fila, lineas);
        // A group followed by another is closed with its lines, even without
        // missing numbers; the last one only when it misses some.
        const bool ultimo = fila == numeros_.size();
        if (!conGrupos) {
            if (cuenta > 0) lineas << LineaCantidad(cuenta);
            continue;
        }
        if (!ultimo || cuenta > 0)
            lineas << QStringLiteral("Punto de venta: ") + (grupo.conPunto ? CuatroCifras(grupo.punto) : QString())
                   << LineaCantidad(cuenta);
        if (!ultimo) lineas << QString(55, u'-');
    }
    return lineas;
}

}  // namespace qolta
