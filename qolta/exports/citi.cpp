/*
 * Builds the fixed-width lines of the five CITI files (header, sales vouchers, sales rates,
 * purchase vouchers, purchase rates), checks every field and writes through ArchivoTexto only the
 * lines that pass. Each RegistroCITI holds one layout's field values; AgregarRenglon turns them
 * into Windows-1252 bytes, checks each field's width and class, and records a ProblemaCITI for
 * each fault instead of raising. VincularAlicuotas makes a voucher writer and its rate writer
 * share one Estado: rate lines queue their voucher's key, and the next voucher line must claim
 * every queued key and state their count. GuardarArchivo or GuardarArchivos then discard the files
 * and raise if any problem was recorded, and confirm them otherwise; Texto, QueCorregir,
 * RenglonesRechazadosCITI and AvisoDeRechazoCITI turn the problems into messages.
 */
#include "exports/citi.h"

#include "com/error.h"
#include "com/errors.h"
#include "exports/citiconversiones.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/verificadorcuit.h"

#include <algorithm>
#include <optional>

namespace qolta {

namespace {

// False on an empty text. Only ASCII 0 to 9 count, so a digit of another script is refused.
bool SonDigitos(const QString& texto) {
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// C0 controls and DEL; a CR or LF inside a field would split the CR LF-ended line in two.
bool TieneControl(const QString& texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A CUIT whose field holds its digits alone, as the file must.
bool CuitValido(const QString& cuit) { return SonDigitos(cuit) && VerificarCUIT(cuit); }

}  // namespace

// Shared by a voucher writer and its rate writer once they are linked.
struct RegistroCITI::Estado {
    // Every problem of the writer, and of its linked writer once linked, in the order found; a
    // refused line does not stop later lines being checked.
    QList<ProblemaCITI> problemas;
    // The voucher of each rate line added since the last voucher line, and
    // the line number of the first of them in the rate file.
    QList<ClaveComprobante> alicuotasPendientes;
    // Set when the queue goes from empty to one entry, so it names the first rate line still
    // waiting.
    int primerRenglonPendiente = 0;
    // The rate writer's file, for the rate lines no voucher line claims.
    QString sufijoAlicuotas;
    // Set only by VincularAlicuotas; until then voucher lines skip the rate checks and
    // CerrarAlicuotasPendientes does nothing.
    bool vinculado = false;
};

// Empty parts are left out, e.g. "_CV_VENTAS_CBTE.txt, renglón 3, campo PuntoVenta: está vacío"
// for a problem with no voucher.
QString ProblemaCITI::Texto() const {
    QString texto = QStringLiteral("%1, renglón %2").arg(archivo).arg(renglon);
    if (!comprobante.isEmpty()) texto += QStringLiteral(", comprobante %1").arg(comprobante);
    if (!campo.isEmpty()) texto += QStringLiteral(", campo %1").arg(campo);
    return texto + QStringLiteral(": ") + motivo;
}

// A correction given to RechazarComprobante wins; otherwise the field name picks one, and an
// unknown or empty field falls back on whether a voucher is named.
QString ProblemaCITI::QueCorregir() const {
    if (!correccion.isEmpty()) return correccion;
    static const struct {
        const char* campo;
        const char* correccion;
    } kCorrecciones[] = {
        {"CUIT", "Corrija el CUIT de la empresa"},
        {"periodo", "Corrija el período"},
        {"Secuencia", "Corrija la secuencia de la presentación"},
        {"NroIdentificacionComprador", "Corrija el CUIT del cliente"},
        {"CodigoDocumentoComprador", "Corrija el tipo de documento del cliente"},
        {"DenominacionComprador", "Corrija la razón social del cliente"},
        {"NroIdentificacionVendedor", "Corrija el CUIT del proveedor"},
        {"NumeroIdentificacionVendedor", "Corrija el CUIT del proveedor"},
        {"CodigoDocumentoVendedor", "Corrija el tipo de documento del proveedor"},
        {"DenominacionVendedor", "Corrija la razón social del proveedor"},
        {"DespachoImportacion", "Corrija el número de despacho de importación del comprobante"},
        {"TipoComprobante", "Corrija el tipo o la letra del comprobante"},
        {"PuntoVenta", "Corrija el número del comprobante"},
        {"NumeroComprobante", "Corrija el número del comprobante"},
        {"NumeroComprobanteHasta", "Corrija el número del comprobante"},
        {"FechaComprobante", "Corrija la fecha del comprobante"},
        {"FechaVencimiento", "Corrija la fecha del comprobante"},
    };
    // Exact, case-sensitive match on the field name; the first entry found wins.
    for (const auto& c : kCorrecciones)
        if (campo == QLatin1String(c.campo)) return QString::fromUtf8(c.correccion);
    // The amounts, the rate lines and the stated count of rates all come
    // from the voucher's amount rows.
    return comprobante.isEmpty() ? QStringLiteral("Corrija los datos de la empresa")
                                 : QStringLiteral("Corrija los importes del comprobante");
}

// One text per distinct file and line, in the order first seen; claves and renglones grow
// together, so an index in one is the same line in the other.
QStringList RenglonesRechazadosCITI(const QList<ProblemaCITI>& problemas) {
    QStringList renglones;
    QList<std::pair<QString, int>> claves;
    for (const ProblemaCITI& p : problemas) {
        const std::pair<QString, int> clave{p.archivo, p.renglon};
        const qsizetype i = claves.indexOf(clave);
        if (i < 0) {
            claves.append(clave);
            renglones.append(p.Texto());
        } else {
            // A later problem of the same line is appended, e.g. "…: está vacío; campo PuntoVenta:
            // «12» no es un número".
            renglones[i] += QStringLiteral("; ") + (p.campo.isEmpty() ? QString() : QStringLiteral("campo %1: ").arg(p.campo)) +
                            p.motivo;
        }
    }
    return renglones;
}

// An empty string when there is no problem. Only the first problem is spelled out, its file named
// with nombrePrefijo in front, followed by what to correct.
QString AvisoDeRechazoCITI(const QList<ProblemaCITI>& problemas, const QString& nombrePrefijo) {
    if (problemas.isEmpty()) return QString();
    const ProblemaCITI& p = problemas.constFirst();
    QString texto = QStringLiteral("No se generó ningún archivo: el renglón %1 de %2").arg(p.renglon).arg(nombrePrefijo + p.archivo);
    if (!p.comprobante.isEmpty()) texto += QStringLiteral(", comprobante %1,").arg(p.comprobante);
    texto += p.campo.isEmpty() ? QStringLiteral(" no es válido: %1.").arg(p.motivo)
                               : QStringLiteral(" no es válido en el campo %1: %2.").arg(p.campo, p.motivo);
    texto += QStringLiteral("\r\n") + p.QueCorregir() + QStringLiteral(" y vuelva a exportar.");
    // Counts lines, not problems: three problems on one line give 1, and the Advertencias sentence
    // is left out.
    const qsizetype renglones = RenglonesRechazadosCITI(problemas).size();
    if (renglones > 1)
        texto += QStringLiteral(" Los %1 renglones rechazados se listan en Advertencias.").arg(renglones);
    return texto;
}

// One value and one flag per field of the layout. Each writer starts with an Estado of its own
// until it is linked.
RegistroCITI::RegistroCITI(const Diseno& diseno)
    : diseno_(diseno), valores_(int(diseno.campos.size())), dados_(diseno.campos.size()), estado_(std::make_shared<Estado>()) {}

RegistroCITI::~RegistroCITI() = default;

// Crear discards a file of this writer not yet confirmed, and the line count restarts at 0.
void RegistroCITI::EstablecerUbicacion(const QString& prefijo) {
    archivo_.Crear(prefijo + QLatin1String(diseno_.sufijo));
    renglon_ = 0;
    const QString sufijo = QLatin1String(diseno_.sufijo);
    // Filtered by suffix because the Estado may be shared: the linked writer's problems stay.
    estado_->problemas.removeIf([&](const ProblemaCITI& p) { return p.archivo == sufijo; });
    if (esAlicuota_) estado_->alicuotasPendientes.clear();
}

const QList<ProblemaCITI>& RegistroCITI::Problemas() const { return estado_->problemas; }

// Linked writers share one Estado; vistos keeps its problems from being added twice, e.g. when
// both the sales voucher and sales rate writers are passed.
QList<ProblemaCITI> RegistroCITI::ProblemasDe(std::initializer_list<const RegistroCITI*> registros) {
    QList<ProblemaCITI> todos;
    QList<const Estado*> vistos;
    for (const RegistroCITI* r : registros) {
        if (vistos.contains(r->estado_.get())) continue;
        vistos.append(r->estado_.get());
        todos += r->estado_->problemas;
    }
    return todos;
}

// Called on the voucher writer with its rate writer. The rate writer drops its own Estado, so
// problems it had recorded before are no longer reported: link before adding lines.
void RegistroCITI::VincularAlicuotas(RegistroCITI& alicuotas) {
    estado_->vinculado = true;
    estado_->sufijoAlicuotas = QLatin1String(alicuotas.diseno_.sufijo);
    alicuotas.estado_ = estado_;
    alicuotas.esAlicuota_ = true;
}

// An empty key for a layout with no voucher type field. The values are whatever the fields hold
// now, so it reads the current line.
RegistroCITI::ClaveComprobante RegistroCITI::Clave() const {
    if (diseno_.tipo < 0) return {};
    return {Valor(diseno_.tipo), Valor(diseno_.puntoVenta), Valor(diseno_.numero)};
}

QString RegistroCITI::ClaveComprobante::Texto() const { return QStringLiteral("%1 %2-%3").arg(tipo, puntoVenta, numero); }

// E.g. "001 00002-…", type, point of sale and number as stored.
QString RegistroCITI::Comprobante() const { return diseno_.tipo < 0 ? QString() : Clave().Texto(); }

// Uses renglon_ as it stands, so it names the line AgregarRenglon has just counted.
void RegistroCITI::Rechazar(const QString& campo, const QString& motivo) {
    estado_->problemas.append({QLatin1String(diseno_.sufijo), renglon_, Comprobante(), campo, motivo});
}

// Counts a line for a voucher refused before its fields were set, so later line numbers still
// match the vouchers; the recorded problem makes the file refused on saving.
void RegistroCITI::RechazarComprobante(const QString& comprobante, const QString& motivo, const QString& correccion) {
    if (!archivo_.Abierto()) com::Raise(com::err::ObjectVariableNotSet);
    ++renglon_;
    estado_->problemas.append({QLatin1String(diseno_.sufijo), renglon_, comprobante, QString(), motivo, correccion});
}

// Always returns 0; raises when EstablecerUbicacion has not opened the file. Problems of earlier
// lines do not stop this one being written, but saving discards the file anyway.
int RegistroCITI::AgregarRenglon() {
    if (!archivo_.Abierto()) com::Raise(com::err::ObjectVariableNotSet);
    ++renglon_;
    // The problem count before this line: the line is written only if it stays the same.
    const qsizetype antes = estado_->problemas.size();
    // One buffer for every line of the file.
    renglonArmado_.resize(0);
    // The field loop, in layout order, so the bytes land at the layout's columns.
    for (std::size_t i = 0; i < diseno_.campos.size(); ++i) {
        const Campo& campo = diseno_.campos[i];
        const QString& valor = valores_[qsizetype(i)];
        // ASCII is the same bytes in the code page, copied straight into
        // the line; only a field with other characters goes through the
        // converter.
        const qsizetype desde = renglonArmado_.size();
        // Grown by the character count first: for an ASCII field that is already its byte count.
        renglonArmado_.resize(desde + valor.size());
        char* destino = renglonArmado_.data() + desde;
        bool ascii = true;
        for (QChar c : valor) {
            // At the first non-ASCII character the copy stops and the whole field goes through the
            // converter.
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
            *destino++ = char(c.unicode());
        }
        std::optional<QByteArray> convertido;
        if (!ascii) {
            // The ASCII prefix already copied is dropped, since the converted bytes include it.
            renglonArmado_.resize(desde);
            QString noRepresentable;
            convertido = AWindows1252(valor, &noRepresentable);
            if (!convertido) {
                Rechazar(QLatin1String(campo.nombre), QStringLiteral("el carácter «%1» no se puede escribir en el archivo").arg(noRepresentable));
                // A field that cannot be converted is not checked further, so it gets one problem
                // only.
                continue;
            }
            renglonArmado_ += *convertido;
        }
        // One byte per character in the code page, so bytes count characters: a 29-character name
        // in a 30-wide field gives "tiene 29 caracteres en lugar de 30".
        const qsizetype bytes = renglonArmado_.size() - desde;
        if (bytes != campo.ancho) {
            renglonArmado_.resize(desde);
            Rechazar(QLatin1String(campo.nombre),
                     valor.isEmpty() ? QStringLiteral("está vacío")
                                     : QStringLiteral("«%1» tiene %2 caracteres en lugar de %3").arg(valor).arg(bytes).arg(campo.ancho));
            continue;
        }
        // Reached only by a field of the right width, so RevisarCampo sees exactly ancho
        // characters.
        RevisarCampo(campo, valor);
    }
    // Only layouts with a stated rate count field, and only once linked, check the queued rate
    // lines.
    if (diseno_.cantidadAlicuotas >= 0 && estado_->vinculado) RevisarAlicuotas();
    // A rate line queues its voucher's key even when the line itself was refused, so the voucher's
    // count still matches.
    if (esAlicuota_) {
        // Remembered for the problem CerrarAlicuotasPendientes records when no voucher claims the
        // queue.
        if (estado_->alicuotasPendientes.isEmpty()) estado_->primerRenglonPendiente = renglon_;
        estado_->alicuotasPendientes.append(Clave());
    }
    // A refused line is never written; its problems go with the file to GuardarArchivo.
    if (estado_->problemas.size() == antes) archivo_.EscribirRenglon(renglonArmado_);
    return 0;
}

// The last CUIT is compared first, then the map; isNull keeps the unset last CUIT from matching.
// Fifty lines of one customer call VerificarCUIT once.
bool RegistroCITI::CuitValidoUnaVez(QStringView cuit) {
    // A counterpart's CUIT comes on every line of its vouchers: its verdict
    // is worked out once per CUIT text, and the last one is at hand.
    if (!ultimoCuit_.isNull() && cuit == ultimoCuit_) return ultimoCuitValido_;
    ultimoCuit_ = cuit.toString();
    const auto visto = cuits_.constFind(ultimoCuit_);
    ultimoCuitValido_ = visto != cuits_.constEnd() ? *visto : CuitValido(ultimoCuit_);
    if (visto == cuits_.constEnd()) cuits_.insert(ultimoCuit_, ultimoCuitValido_);
    return ultimoCuitValido_;
}

// The width is already right; each class adds at most one problem.
void RegistroCITI::RevisarCampo(const Campo& campo, const QString& valor) {
    const auto nombre = [&] { return QString(QLatin1String(campo.nombre)); };
    switch (campo.clase) {
        case Clase::Texto:
            if (TieneControl(valor)) Rechazar(nombre(), QStringLiteral("tiene caracteres de control"));
            return;
        case Clase::Digitos:
            if (!SonDigitos(valor)) Rechazar(nombre(), QStringLiteral("«%1» no es un número").arg(valor));
            return;
        case Clase::Cuit:
            if (!CuitValidoUnaVez(valor)) Rechazar(nombre(), QStringLiteral("«%1» no es un CUIT válido").arg(valor));
            return;
        case Clase::CuitOpcional:
            // Eleven zeros mean no CUIT, as CUITEmisor stores for an empty text.
            if (valor != QString(11, QLatin1Char('0')) && !CuitValidoUnaVez(valor))
                Rechazar(nombre(), QStringLiteral("«%1» no es un CUIT válido").arg(valor));
            return;
        case Clase::TipoComprobante:
            if (!TiposDeComprobantesAFIP::CodigoConocido(valor))
                Rechazar(nombre(), QStringLiteral("«%1» no es un tipo de comprobante de AFIP").arg(valor));
            return;
        // Twenty digits; for document codes "80" and "86" they must be nine zeros followed by an
        // 11-digit CUIT that verifies. Other codes need digits only.
        case Clase::Identificacion: {
            if (!SonDigitos(valor)) {
                Rechazar(nombre(), QStringLiteral("«%1» no es un número").arg(valor));
                return;
            }
            // The document code field of the same line, its index given in the layout table.
            const QString& tipo = Valor(campo.documento);
            const bool cuitDebido = tipo == QLatin1String("80") || tipo == QLatin1String("86");
            if (cuitDebido && !(QStringView(valor).left(9) == QLatin1String("000000000") && CuitValidoUnaVez(QStringView(valor).right(11))))
                Rechazar(nombre(), QStringLiteral("«%1» no es un CUIT válido").arg(valor));
            return;
        }
    }
}

// Rate lines come before their voucher line: every queued key must be this voucher's. The queue is
// cleared either way, so one mismatch is not reported again on the next voucher.
void RegistroCITI::RevisarAlicuotas() {
    const ClaveComprobante propio = Clave();
    QList<ClaveComprobante>& pendientes = estado_->alicuotasPendientes;
    const auto propias = pendientes.count(propio);
    if (propias != pendientes.size())
        Rechazar(QString(), QStringLiteral("hay %1 renglones de alícuotas de otro comprobante antes de este").arg(pendientes.size() - propias));
    pendientes.clear();
    bool esNumero = false;
    const int declaradas = Valor(diseno_.cantidadAlicuotas).toInt(&esNumero);
    // A count that is not a number is left to the Digitos check. Two queued lines for this voucher
    // and "1" declared give "declara 1 alícuotas y el comprobante tiene 2 renglones de alícuotas".
    if (esNumero && declaradas != propias)
        Rechazar(QLatin1String(diseno_.campos[diseno_.cantidadAlicuotas].nombre),
                 QStringLiteral("declara %1 alícuotas y el comprobante tiene %2 renglones de alícuotas").arg(declaradas).arg(propias));
}

// Recorded against the rate file at the first waiting line, naming the first waiting voucher; the
// queue is then emptied.
void RegistroCITI::CerrarAlicuotasPendientes() {
    // Once every voucher line is in, a rate line still waiting belongs to no voucher.
    if (estado_->vinculado && !estado_->alicuotasPendientes.isEmpty()) {
        const QString huerfano = estado_->alicuotasPendientes.constFirst().Texto();
        estado_->problemas.append({estado_->sufijoAlicuotas, estado_->primerRenglonPendiente, huerfano, QString(),
                                   QStringLiteral("hay %1 renglones de alícuotas sin su comprobante").arg(estado_->alicuotasPendientes.size())});
        estado_->alicuotasPendientes.clear();
    }
}

// Needs at least one recorded problem. Discards this writer's file and raises; it never returns.
void RegistroCITI::RechazarArchivo() {
    // Named after the file of the first refused line, which may be the
    // linked writer's: both files share the prefix.
    const ProblemaCITI& primero = estado_->problemas.constFirst();
    const QString ruta = archivo_.Ruta();
    // This file's path with its suffix swapped: "/x/EMP_CV_VENTAS_CBTE.txt" with a first problem
    // in "_CV_VENTAS_ALICUOTAS.txt" gives "/x/EMP_CV_VENTAS_ALICUOTAS.txt".
    const QString rutaDelRenglon = ruta.left(ruta.size() - qsizetype(qstrlen(diseno_.sufijo))) + primero.archivo;
    archivo_.Descartar();
    com::Raise(com::err::RenglonesRechazados, QString(),
               QStringLiteral("No se generó el archivo '%1': hay %2 errores en los renglones. El primero: %3")
                   .arg(rutaDelRenglon)
                   .arg(estado_->problemas.size())
                   .arg(primero.Texto()));
}

// Confirms this writer's file alone; a linked writer's file is saved by its own call.
int RegistroCITI::GuardarArchivo() {
    if (!archivo_.Abierto()) com::Raise(com::err::ObjectVariableNotSet);
    CerrarAlicuotasPendientes();
    if (!estado_->problemas.isEmpty()) RechazarArchivo();
    archivo_.Confirmar();
    return 0;
}

// All or nothing: every writer must be open, and the first in the given order with problems raises
// after all the others are discarded. Linked writers share problems, so a bad rate line refuses
// its voucher writer too.
void RegistroCITI::GuardarArchivos(std::initializer_list<RegistroCITI*> registros) {
    for (RegistroCITI* r : registros)
        if (!r->archivo_.Abierto()) com::Raise(com::err::ObjectVariableNotSet);
    // Before the problems are looked at, since closing may add the orphan rate problem.
    for (RegistroCITI* r : registros) r->CerrarAlicuotasPendientes();
    RegistroCITI* rechazado = nullptr;
    for (RegistroCITI* r : registros)
        if (!rechazado && !r->estado_->problemas.isEmpty()) rechazado = r;
    if (rechazado) {
        for (RegistroCITI* r : registros)
            if (r != rechazado) r->archivo_.Descartar();
        rechazado->RechazarArchivo();
    }
    std::vector<ArchivoTexto*> archivos;
    for (RegistroCITI* r : registros) archivos.push_back(&r->archivo_);
    // Either every file replaces its target or every target stays as it was.
    ArchivoTexto::ConfirmarJuntos(archivos);
}

QString RegistroCITI::Ceros(const QString& texto, int ancho) { return RellenarConCeros(texto, ancho); }

// An empty result becomes "0", so the field is never left empty.
QString RegistroCITI::Identificacion(const QString& texto) {
    const QString numero = CifrasDeCUIT(texto);
    return Ceros(numero.isEmpty() ? QStringLiteral("0") : numero, 20);
}

// Spaces on the right, or cut to ancho characters. An "a" followed by a combining accent is two
// characters; the composed form makes it one, as the code page writes it.
QString RegistroCITI::TextoIzquierda(const QString& texto, int ancho) {
    // Composed form first (ASCII is): "á" typed as "a" and an accent is one
    // character of the code page, and the width counts it once.
    const bool ascii = std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x80; });
    return (ascii ? texto : texto.normalized(QString::NormalizationForm_C)).leftJustified(ancho, QLatin1Char(' '), true);
}

// ---- The five layouts ------------------------------------------------------

// The layouts, in line order. The tables and the index enums of the header
// must agree, field for field.
struct DisenosCITI : RegistroCITI {
    // The header layout: one line, company and period, with no voucher key.
    static constexpr Campo kCabecera[] = {
        {"CUIT", 11, Clase::Cuit},
        {"periodo", 6, Clase::Digitos},
        {"Secuencia", 2, Clase::Digitos},
        {"SinMovimiento", 1, Clase::Texto},
        {"ProrratearCFC", 1, Clase::Texto},
        {"CFCGlobaloPorComp", 1, Clase::Texto},
        {"ImporteCFCGlobal", 15, Clase::Digitos},
        {"ImporteCFCAsigDirecta", 15, Clase::Digitos},
        {"ImporteCFCPorProrateo", 15, Clase::Digitos},
        {"ImporteCFnoCGlobal", 15, Clase::Digitos},
        {"CFCContribSegSocOtros", 15, Clase::Digitos},
        {"CFCSegSocOtros", 15, Clase::Digitos},
    };

    // The sales voucher layout; the identification field carries the index of its document code
    // field.
    static constexpr Campo kVentas[] = {
        {"FechaComprobante", 8, Clase::Digitos},
        {"TipoComprobante", 3, Clase::TipoComprobante},
        {"PuntoVenta", 5, Clase::Digitos},
        {"NumeroComprobante", 20, Clase::Digitos},
        {"NumeroComprobanteHasta", 20, Clase::Digitos},
        {"CodigoDocumentoComprador", 2, Clase::Digitos},
        {"NroIdentificacionComprador", 20, Clase::Identificacion, CITIVentas::kCodigoDocumentoComprador},
        {"DenominacionComprador", 30, Clase::Texto},
        {"ImporteTotal", 15, Clase::Digitos},
        {"ImporteTotalNoGravado", 15, Clase::Digitos},
        {"ImportePercepcionNoCateg", 15, Clase::Digitos},
        {"ImporteExento", 15, Clase::Digitos},
        {"ImportePercepciones", 15, Clase::Digitos},
        {"ImportePercepcionesIngresosBrutos", 15, Clase::Digitos},
        {"ImportePercepImpMunicipales", 15, Clase::Digitos},
        {"ImporteImpuestosInternos", 15, Clase::Digitos},
        {"CodigoMoneda", 3, Clase::Texto},
        {"TipoCambio", 10, Clase::Digitos},
        {"CantidadAlicuotasIVA", 1, Clase::Digitos},
        {"CodigoOperacion", 1, Clase::Texto},
        {"OtrosTributos", 15, Clase::Digitos},
        {"FechaVencimiento", 8, Clase::Digitos},
    };

    // The first three fields make the voucher key, with the same widths as in the voucher layout,
    // so RevisarAlicuotas can compare the keys.
    static constexpr Campo kAlicuotasVentas[] = {
        {"TipoComprobante", 3, Clase::TipoComprobante},
        {"PuntoVenta", 5, Clase::Digitos},
        {"NumeroComprobante", 20, Clase::Digitos},
        {"ImporteNG", 15, Clase::Digitos},
        {"AlicuotaIVA", 4, Clase::Digitos},
        {"ImpuestoLiquidado", 15, Clase::Digitos},
    };

    // The purchase voucher layout; CUITEmisor may be all zeros.
    static constexpr Campo kCompras[] = {
        {"FechaComprobante", 8, Clase::Digitos},
        {"TipoComprobante", 3, Clase::TipoComprobante},
        {"PuntoVenta", 5, Clase::Digitos},
        {"NumeroComprobante", 20, Clase::Digitos},
        {"DespachoImportacion", 16, Clase::Texto},
        {"CodigoDocumentoVendedor", 2, Clase::Digitos},
        {"NroIdentificacionVendedor", 20, Clase::Identificacion, CITICompras::kCodigoDocumentoVendedor},
        {"DenominacionVendedor", 30, Clase::Texto},
        {"ImporteTotal", 15, Clase::Digitos},
        {"ImporteTotalNoGravado", 15, Clase::Digitos},
        {"ImporteExento", 15, Clase::Digitos},
        {"ImportePercepcionesIVA", 15, Clase::Digitos},
        {"ImportePercepImpNacionales", 15, Clase::Digitos},
        {"ImportePercepIngresosBrutos", 15, Clase::Digitos},
        {"ImportePercepImpMunicipales", 15, Clase::Digitos},
        {"ImporteImpuestosInternos", 15, Clase::Digitos},
        {"CodigoMoneda", 3, Clase::Texto},
        {"TipoCambio", 10, Clase::Digitos},
        {"CantidadAlicuotasIVA", 1, Clase::Digitos},
        {"CodigoOperacion", 1, Clase::Texto},
        {"CreditoFiscalComputable", 15, Clase::Digitos},
        {"OtrosTributos", 15, Clase::Digitos},
        {"CUITEmisor", 11, Clase::CuitOpcional},
        {"DenominacionEmisor", 30, Clase::Texto},
        {"IVAComision", 15, Clase::Digitos},
    };

    // The purchase rate layout; it repeats the seller's document and checks it as an
    // identification.
    static constexpr Campo kAlicuotasCompras[] = {
        {"TipoComprobante", 3, Clase::TipoComprobante},
        {"PuntoVenta", 5, Clase::Digitos},
        {"NumeroComprobante", 20, Clase::Digitos},
        {"CodigoDocumentoVendedor", 2, Clase::Digitos},
        {"NumeroIdentificacionVendedor", 20, Clase::Identificacion, CITIAlicuotasCompras::kCodigoDocumentoVendedor},
        {"ImporteNG", 15, Clase::Digitos},
        {"AlicuotaIVA", 4, Clase::Digitos},
        {"ImpuestoLiquidado", 15, Clase::Digitos},
    };

    // Field counts must match the header's index enums and widths must add up to the line length,
    // e.g. 11+6+2+1+1+1+6×15 = 112.
    static_assert(std::size(kCabecera) == CITIRG3685::kCampos && Largo(kCabecera) == 112);
    static_assert(std::size(kVentas) == CITIVentas::kCampos && Largo(kVentas) == 266);
    static_assert(std::size(kAlicuotasVentas) == CITIAlicuotasVentas::kCampos && Largo(kAlicuotasVentas) == 62);
    static_assert(std::size(kCompras) == CITICompras::kCampos && Largo(kCompras) == 325);
    static_assert(std::size(kAlicuotasCompras) == CITIAlicuotasCompras::kCampos && Largo(kAlicuotasCompras) == 84);

    // No key or rate count indices are passed to the header layout.
    static inline const Diseno cabecera{"_CV_CABECERA.txt", kCabecera};
    // Voucher layouts name their rate count field; the rate layouts do not, so only voucher lines
    // run RevisarAlicuotas.
    static inline const Diseno ventas{"_CV_VENTAS_CBTE.txt", kVentas, CITIVentas::kTipoComprobante, CITIVentas::kPuntoVenta,
                                      CITIVentas::kNumeroComprobante, CITIVentas::kCantidadAlicuotasIVA};
    static inline const Diseno alicuotasVentas{"_CV_VENTAS_ALICUOTAS.txt", kAlicuotasVentas,
                                               CITIAlicuotasVentas::kTipoComprobante, CITIAlicuotasVentas::kPuntoVenta,
                                               CITIAlicuotasVentas::kNumeroComprobante};
    static inline const Diseno compras{"_CV_COMPRAS_CBTE.txt", kCompras, CITICompras::kTipoComprobante, CITICompras::kPuntoVenta,
                                       CITICompras::kNumeroComprobante, CITICompras::kCantidadAlicuotasIVA};
    static inline const Diseno alicuotasCompras{"_CV_COMPRAS_ALICUOTAS.txt", kAlicuotasCompras,
                                                CITIAlicuotasCompras::kTipoComprobante, CITIAlicuotasCompras::kPuntoVenta,
                                                CITIAlicuotasCompras::kNumeroComprobante};
};

// Each writer class binds one layout for its whole life.
CITIRG3685::CITIRG3685() : RegistroCITI(DisenosCITI::cabecera) {}
CITIAlicuotasVentas::CITIAlicuotasVentas() : CamposDeAlicuota(DisenosCITI::alicuotasVentas) {}
CITIVentas::CITIVentas() : CamposDeComprobantePrincipal(DisenosCITI::ventas) {}
CITIAlicuotasCompras::CITIAlicuotasCompras() : CamposDeAlicuota(DisenosCITI::alicuotasCompras) {}
CITICompras::CITICompras() : CamposDeComprobantePrincipal(DisenosCITI::compras) {}

// The five paths for a prefix, in the order of the layouts.
QStringList ArchivosCITI(const QString& prefijo) {
    QStringList archivos;
    for (const auto* d : {&DisenosCITI::cabecera, &DisenosCITI::ventas, &DisenosCITI::alicuotasVentas, &DisenosCITI::compras,
                          &DisenosCITI::alicuotasCompras})
        archivos << prefijo + QLatin1String(d->sufijo);
    return archivos;
}

// ---- Rules that read another field -----------------------------------------

void CITIVentas::NumeroComprobanteHasta(const QString& v) {
    // Empty copies the number already stored as NumeroComprobante, so that field must be set
    // first; otherwise zero-padded to 20.
    Guardar(kNumeroComprobanteHasta, v.isEmpty() ? Valor(kNumeroComprobante) : Ceros(v, 20));
}

void CITIVentas::CantidadAlicuotasIVA(const QString& v) {
    // Only the exact text "0" with type "001" already stored becomes "1"; anything else is stored
    // as given.
    Guardar(kCantidadAlicuotasIVA, v == QLatin1String("0") && Valor(kTipoComprobante) == QLatin1String("001") ? QStringLiteral("1") : v);
}

// For types 081, 082 and 083, already stored, the date becomes eight zeros whatever was passed.
void CITIVentas::FechaVencimiento(const QString& v) {
    static const QStringList tiques = {QStringLiteral("081"), QStringLiteral("082"), QStringLiteral("083")};
    Guardar(kFechaVencimiento, tiques.contains(Valor(kTipoComprobante)) ? QStringLiteral("00000000") : v);
}

// A count that is not a number raises TypeMismatch. Types 083, 011 and 015 store "0"; otherwise a
// zero count such as "00" stores "1", and any other text is stored untrimmed, its width checked
// when the line is added.
void CITICompras::CantidadAlicuotasIVA(const QString& v) {
    bool esNumero = false;
    const qlonglong cantidad = v.trimmed().toLongLong(&esNumero);
    if (!esNumero) com::Raise(com::err::TypeMismatch);
    static const QStringList sinAlicuotas = {QStringLiteral("083"), QStringLiteral("011"), QStringLiteral("015")};
    if (sinAlicuotas.contains(Valor(kTipoComprobante)))
        Guardar(kCantidadAlicuotasIVA, QStringLiteral("0"));
    else
        Guardar(kCantidadAlicuotasIVA, cantidad == 0 ? QStringLiteral("1") : v);
}

void CITICompras::CUITEmisor(const QString& v) {
    // An empty text is stored as eleven zeros, which RevisarCampo accepts as no CUIT; any other as
    // its CUIT digits.
    Guardar(kCUITEmisor, v, [](const QString& t) { return t.isEmpty() ? QString(11, QLatin1Char('0')) : CifrasDeCUIT(t); });
}

}  // namespace qolta
