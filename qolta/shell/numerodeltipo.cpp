/*
 * Applies the running-number rule to tickets and Z closings. Agregar records, per type and group,
 * each point of sale a number names; SinPunto turns that set into one point, several or none; Leer
 * fills in a missing point of sale only when the group has exactly one. Leer and SinPunto see only
 * what Agregar has recorded so far.
 */
#include "shell/numerodeltipo.h"

#include <QStringList>

namespace qolta {

namespace {

QString CuatroCifras(qint64 punto) { return QString::number(punto).rightJustified(4, u'0'); }

}  // namespace

bool EsNumeroCorrido(std::int32_t tipo) { return tipo == 7 || tipo == 8; }

bool PuntoNombrado(QStringView numero, qint64& punto) {
    PartesEnTexto pegado;
    // Glued forms are read in place first, building no strings; any other text goes through the
    // full reader.
    if (LeerNumeroPegado(numero, pegado)) return !pegado.puntoVenta.isEmpty() && ValorDeDigitos(pegado.puntoVenta, punto);
    const PartesDelNumero p = LeerNumeroComprobante(numero);
    return !p.puntoVenta.isEmpty() && ValorDeDigitos(p.puntoVenta, punto);
}

void PuntosDeVentaDelMes::Agregar(std::int32_t tipo, qint64 grupo, QStringView numero) {
    qint64 punto = 0;
    if (EsNumeroCorrido(tipo) && PuntoNombrado(numero, punto)) puntos_[{tipo, grupo}].insert(punto);
}

PuntoSinEscribir PuntosDeVentaDelMes::SinPunto(std::int32_t tipo, qint64 grupo) const {
    PuntoSinEscribir r;
    if (!EsNumeroCorrido(tipo)) return r;
    const auto grupoLeido = puntos_.find({tipo, grupo});
    if (grupoLeido == puntos_.end() || grupoLeido->second.empty()) return r;
    const std::set<qint64>& puntos = grupoLeido->second;
    if (puntos.size() == 1) {
        r.caso = PuntoSinEscribir::DelGrupo;
        r.punto = *puntos.begin();
    } else {
        r.caso = PuntoSinEscribir::Ambiguo;
        r.puntos.assign(puntos.begin(), puntos.end());
    }
    return r;
}

NumeroDelTipo PuntosDeVentaDelMes::Leer(std::int32_t tipo, qint64 grupo, QStringView numero) const {
    NumeroDelTipo n;
    n.partes = LeerNumeroComprobante(numero);
    const PartesDelNumero& p = n.partes;
    // Only a readable running number with no point of sale written is changed; dispatch numbers
    // and every other number keep LeerNumeroComprobante's parts.
    if (!EsNumeroCorrido(tipo) || !p.legible || !p.despacho.isEmpty() || !p.puntoVenta.isEmpty()) return n;
    PuntoSinEscribir sinPunto = SinPunto(tipo, grupo);
    if (sinPunto.caso == PuntoSinEscribir::DelGrupo) {
        n.partes.puntoVenta = CuatroCifras(sinPunto.punto);
    } else if (sinPunto.caso == PuntoSinEscribir::Ambiguo) {
        n.ambiguo = true;
        n.puntos = std::move(sinPunto.puntos);
    }
    return n;
}

QString PuntosEnTexto(const std::vector<qint64>& puntos) {
    QStringList textos;
    for (const qint64 p : puntos) textos << CuatroCifras(p);
    // Fewer than two points need no joiner: an empty list gives an empty text, {1} gives "0001".
    if (textos.size() < 2) return textos.join(QString());
    const QString ultimo = textos.takeLast();
    return textos.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

}  // namespace qolta
