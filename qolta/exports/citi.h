#pragma once
// The five record writers of the CITI purchases and sales files (AFIP RG 3685):
// header, sales vouchers, sales VAT rates, purchase vouchers, purchase VAT
// rates. Each holds the fields of one record as text, brings some of them to
// their width when they are assigned, and appends the record as one line of
// single-byte Windows-1252 text ended by CR LF.
//
// Every line is checked when it is added: the byte width of each field,
// digits where digits are due, a known voucher-type code, an eleven-digit CUIT
// with its check digit where a CUIT is due, characters the code page has, and
// (for a voucher writer linked to its rate writer) as many rate lines before a
// voucher line as the voucher states. The file is put in place only by
// GuardarArchivo and only when no line was refused; otherwise nothing is
// written, an earlier file of that name stays as it was, and Problemas() says
// which voucher and which field are wrong.

#include "exports/archivotexto.h"
#include "shell/verificadorcuit.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qolta {

// One fault of a line that was refused.
struct ProblemaCITI {
    QString archivo;      // the file's suffix, "_CV_VENTAS_CBTE.txt"
    int renglon = 0;      // line number in that file, from 1
    QString comprobante;  // "001 00001-00000000000000000123"; "" for the header
    QString campo;        // property name; "" when the line as a whole is wrong
    QString motivo;
    // What the user corrects, when the field does not say it.
    QString correccion = {};
    // "_CV_VENTAS_CBTE.txt, renglón 2, comprobante …, campo …: motivo".
    QString Texto() const;
    // What the user corrects, as an instruction: "Corrija el CUIT del
    // proveedor".
    QString QueCorregir() const;
};

// One text per refused line, in the order given: its file, line and voucher,
// then each of its faults.
QStringList RenglonesRechazadosCITI(const QList<ProblemaCITI>& problemas);
// The notice of a refused filing: no file was written; the file (its name
// made of `nombrePrefijo` and the suffix), the line, voucher, field and fault
// of the first refused line; what to correct; and, when more lines were
// refused, that the warnings list holds them. Two lines.
QString AvisoDeRechazoCITI(const QList<ProblemaCITI>& problemas, const QString& nombrePrefijo);
// The five files of one filing with that path prefix, in the order a run
// makes them: header, sales, sales rates, purchases, purchase rates.
QStringList ArchivosCITI(const QString& prefijo);

// What the five writers share. Not used on its own.
class RegistroCITI {
public:
    virtual ~RegistroCITI();
    RegistroCITI(const RegistroCITI&) = delete;
    RegistroCITI& operator=(const RegistroCITI&) = delete;

    // The path prefix (folder, period yyyymm, "_" and CUIT); the file is the
    // prefix followed by the writer's suffix. Starts a new file, dropping one
    // not yet saved and the problems of this writer's earlier lines. Raises
    // the machine's condition (PathNotFound naming the folder, PermissionDenied
    // naming the file, ...) when the file cannot be made there.
    void EstablecerUbicacion(const QString& prefijo);
    // Checks the current field values as one line and appends it; a refused
    // line is kept among the Problemas instead. Field values stay as they are.
    // Always 0. Raises ObjectVariableNotSet before EstablecerUbicacion or after
    // GuardarArchivo.
    int AgregarRenglon();
    // Puts the file in place, with every line added, when no line was refused
    // (here or in the linked writer); an empty file when none was added.
    // Otherwise writes nothing and raises RenglonesRechazados. Always 0.
    // Raises ObjectVariableNotSet without an open file, the machine's
    // condition naming the file when writing fails (a full disk).
    int GuardarArchivo();
    // GuardarArchivo for several writers that make one filing: every file is
    // put in place only when no line of any of them was refused; otherwise
    // none is written and RenglonesRechazados names the first writer's fault.
    // A file that cannot be written or put in place (a full disk) leaves
    // every earlier file of these names as it was.
    static void GuardarArchivos(std::initializer_list<RegistroCITI*> registros);
    // The refused lines since the locations were set, of this writer and of
    // the writer linked with it.
    const QList<ProblemaCITI>& Problemas() const;
    // The faults of several writers, each once (linked writers share
    // theirs), writer by writer in the order given.
    static QList<ProblemaCITI> ProblemasDe(std::initializer_list<const RegistroCITI*> registros);
    // The full name of the file, once the location is set.
    QString RutaArchivo() const { return archivo_.Ruta(); }
    // Refuses the next line as a whole before its fields are given, for a
    // stored voucher that no line can carry: `comprobante` names it as the
    // books show it, `correccion` says what the user does about it.
    void RechazarComprobante(const QString& comprobante, const QString& motivo, const QString& correccion);

protected:
    // How a field is checked when its line is added.
    enum class Clase {
        Texto,            // any characters of the code page but control characters
        Digitos,          // digits only
        Cuit,             // eleven digits, valid check digit
        CuitOpcional,     // eleven zeros, or a CUIT
        TipoComprobante,  // an AFIP voucher-type code
        Identificacion,   // digits; a CUIT (with nine zeros before it) when the
                          // document-type field holds 80 (CUIT) or 86 (CUIL)
    };
    struct Campo {
        const char* nombre;
        int ancho;
        Clase clase;
        int documento = -1;  // Identificacion: index of the document-type field
    };
    struct Diseno {
        const char* sufijo;
        std::span<const Campo> campos;
        // Indices of the fields that name the voucher; -1 on the header.
        int tipo = -1, puntoVenta = -1, numero = -1;
        // Voucher writers: index of the stated count of rate lines.
        int cantidadAlicuotas = -1;
    };
    static constexpr int Largo(std::span<const Campo> campos) {
        int total = 0;
        for (const Campo& c : campos) total += c.ancho;
        return total;
    }

    explicit RegistroCITI(const Diseno& diseno);
    const QString& Valor(int campo) const { return valores_[campo]; }
    void Guardar(int campo, const QString& valor) { valores_[campo] = valor; }
    // Stores what convertir makes of the text. A field given again the text
    // it was given last keeps what was made of it: a counterpart's fields
    // come the same on every line of its vouchers.
    template <class Convertir>
    void Guardar(int campo, const QString& texto, Convertir convertir) {
        std::optional<QString>& dado = dados_[std::size_t(campo)];
        if (dado && *dado == texto) return;
        valores_[campo] = convertir(texto);
        dado = texto;
    }
    // Makes the rate writer report its lines to this voucher writer, which
    // then checks each voucher's count of rate lines; both files then stand
    // or fall together.
    void VincularAlicuotas(RegistroCITI& alicuotas);

    // Rules applied on assignment.
    // A whole number right-aligned with zeros to the width (more digits are
    // kept); a text that is no whole number is kept as it is and refused with
    // its line.
    static QString Ceros(const QString& texto, int ancho);
    // A document number: its digits as a CUIT's are taken (CifrasDeCUIT),
    // "" taken as 0, then Ceros at 20.
    static QString Identificacion(const QString& texto);
    // The text followed by blanks, cut to the width.
    static QString TextoIzquierda(const QString& texto, int ancho);

private:
    // The fields that name a voucher, as they stand on a line.
    struct ClaveComprobante {
        QString tipo, puntoVenta, numero;
        bool operator==(const ClaveComprobante&) const = default;
        // "001 00001-00000000000000000123".
        QString Texto() const;
    };
    struct Estado;
    ClaveComprobante Clave() const;
    // Clave as text; "" for the header.
    QString Comprobante() const;
    // Counts the rate lines that no voucher line claimed among the problems.
    void CerrarAlicuotasPendientes();
    [[noreturn]] void RechazarArchivo();
    void Rechazar(const QString& campo, const QString& motivo);
    void RevisarCampo(const Campo& campo, const QString& valor);
    void RevisarAlicuotas();
    bool CuitValidoUnaVez(QStringView cuit);

    const Diseno& diseno_;
    QList<QString> valores_;
    std::vector<std::optional<QString>> dados_;  // the text each field was given, when converted
    ArchivoTexto archivo_;
    QByteArray renglonArmado_;
    QHash<QString, bool> cuits_;  // verdict by CUIT text
    QString ultimoCuit_;
    bool ultimoCuitValido_ = false;
    int renglon_ = 0;
    std::shared_ptr<Estado> estado_;
    bool esAlicuota_ = false;
};

// The fields that name a voucher, on the four writers that have them; each
// writer finds them by its own field indices.
template <class Registro>
class CamposDeComprobante : public RegistroCITI {
public:
    // AFIP voucher-type code, three digits.
    QString TipoComprobante() const { return Valor(Registro::kTipoComprobante); }
    void TipoComprobante(const QString& v) { Guardar(Registro::kTipoComprobante, v); }
    QString PuntoVenta() const { return Valor(Registro::kPuntoVenta); }
    void PuntoVenta(const QString& v) { Guardar(Registro::kPuntoVenta, v, [](const QString& t) { return Ceros(t, 5); }); }
    QString NumeroComprobante() const { return Valor(Registro::kNumeroComprobante); }
    void NumeroComprobante(const QString& v) { Guardar(Registro::kNumeroComprobante, v, [](const QString& t) { return Ceros(t, 20); }); }

protected:
    using RegistroCITI::RegistroCITI;
};

// The amounts of one VAT rate of a voucher, on both rate writers.
template <class Registro>
class CamposDeAlicuota : public CamposDeComprobante<Registro> {
public:
    QString ImporteNG() const { return this->Valor(Registro::kImporteNG); }
    void ImporteNG(const QString& v) { this->Guardar(Registro::kImporteNG, v); }
    // VAT-rate code, four digits.
    QString AlicuotaIVA() const { return this->Valor(Registro::kAlicuotaIVA); }
    void AlicuotaIVA(const QString& v) { this->Guardar(Registro::kAlicuotaIVA, v); }
    QString ImpuestoLiquidado() const { return this->Valor(Registro::kImpuestoLiquidado); }
    void ImpuestoLiquidado(const QString& v) { this->Guardar(Registro::kImpuestoLiquidado, v); }

protected:
    using CamposDeComprobante<Registro>::CamposDeComprobante;
};

// What the sales and the purchase voucher writers share: the fields of the
// same name and meaning, the link to their rate writer and the flag of a
// period without vouchers.
template <class Registro, class Alicuotas>
class CamposDeComprobantePrincipal : public CamposDeComprobante<Registro> {
public:
    // From now on each voucher line must follow exactly as many lines of this
    // rate writer, of the same voucher, as CantidadAlicuotasIVA states.
    void VincularAlicuotas(Alicuotas& alicuotas) { RegistroCITI::VincularAlicuotas(alicuotas); }

    // yyyymmdd.
    QString FechaComprobante() const { return this->Valor(Registro::kFechaComprobante); }
    void FechaComprobante(const QString& v) { this->Guardar(Registro::kFechaComprobante, v); }
    // Amounts: fifteen digits, cents.
    QString ImporteTotal() const { return this->Valor(Registro::kImporteTotal); }
    void ImporteTotal(const QString& v) { this->Guardar(Registro::kImporteTotal, v); }
    QString ImporteTotalNoGravado() const { return this->Valor(Registro::kImporteTotalNoGravado); }
    void ImporteTotalNoGravado(const QString& v) { this->Guardar(Registro::kImporteTotalNoGravado, v); }
    QString ImporteExento() const { return this->Valor(Registro::kImporteExento); }
    void ImporteExento(const QString& v) { this->Guardar(Registro::kImporteExento, v); }
    QString ImportePercepImpMunicipales() const { return this->Valor(Registro::kImportePercepImpMunicipales); }
    void ImportePercepImpMunicipales(const QString& v) { this->Guardar(Registro::kImportePercepImpMunicipales, v); }
    QString ImporteImpuestosInternos() const { return this->Valor(Registro::kImporteImpuestosInternos); }
    void ImporteImpuestosInternos(const QString& v) { this->Guardar(Registro::kImporteImpuestosInternos, v); }
    QString CodigoMoneda() const { return this->Valor(Registro::kCodigoMoneda); }
    void CodigoMoneda(const QString& v) { this->Guardar(Registro::kCodigoMoneda, v); }
    QString TipoCambio() const { return this->Valor(Registro::kTipoCambio); }
    void TipoCambio(const QString& v) { this->Guardar(Registro::kTipoCambio, v); }
    QString CodigoOperacion() const { return this->Valor(Registro::kCodigoOperacion); }
    void CodigoOperacion(const QString& v) { this->Guardar(Registro::kCodigoOperacion, v); }
    QString OtrosTributos() const { return this->Valor(Registro::kOtrosTributos); }
    void OtrosTributos(const QString& v) { this->Guardar(Registro::kOtrosTributos, v); }

    // True when the period has no voucher of this book; read for the header.
    bool SinMovimientos() const { return sinMovimientos_; }
    void SinMovimientos(bool v) { sinMovimientos_ = v; }

protected:
    using CamposDeComprobante<Registro>::CamposDeComprobante;

private:
    bool sinMovimientos_ = false;
};

// Header record, "_CV_CABECERA.txt", 112 characters, one line per export.
class CITIRG3685 : public RegistroCITI {
public:
    enum Indice {
        kCUIT, kPeriodo, kSecuencia, kSinMovimiento, kProrratearCFC, kCFCGlobaloPorComp, kImporteCFCGlobal,
        kImporteCFCAsigDirecta, kImporteCFCPorProrateo, kImporteCFnoCGlobal, kCFCContribSegSocOtros, kCFCSegSocOtros,
        kCampos
    };
    CITIRG3685();

    // The informing company's CUIT, its digits alone (CifrasDeCUIT).
    QString CUIT() const { return Valor(kCUIT); }
    void CUIT(const QString& v) { Guardar(kCUIT, CifrasDeCUIT(v)); }
    // yyyymm.
    QString periodo() const { return Valor(kPeriodo); }
    void periodo(const QString& v) { Guardar(kPeriodo, v); }
    // "00" first filing, "01" to "10" rectifications.
    QString Secuencia() const { return Valor(kSecuencia); }
    void Secuencia(const QString& v) { Guardar(kSecuencia, v); }
    // "S" when neither book has a voucher, else "N".
    QString SinMovimiento() const { return Valor(kSinMovimiento); }
    void SinMovimiento(const QString& v) { Guardar(kSinMovimiento, v); }
    QString ProrratearCFC() const { return Valor(kProrratearCFC); }
    void ProrratearCFC(const QString& v) { Guardar(kProrratearCFC, v); }
    QString CFCGlobaloPorComp() const { return Valor(kCFCGlobaloPorComp); }
    void CFCGlobaloPorComp(const QString& v) { Guardar(kCFCGlobaloPorComp, v); }
    // Amounts: fifteen digits, cents.
    QString ImporteCFCGlobal() const { return Valor(kImporteCFCGlobal); }
    void ImporteCFCGlobal(const QString& v) { Guardar(kImporteCFCGlobal, v); }
    QString ImporteCFCAsigDirecta() const { return Valor(kImporteCFCAsigDirecta); }
    void ImporteCFCAsigDirecta(const QString& v) { Guardar(kImporteCFCAsigDirecta, v); }
    QString ImporteCFCPorProrateo() const { return Valor(kImporteCFCPorProrateo); }
    void ImporteCFCPorProrateo(const QString& v) { Guardar(kImporteCFCPorProrateo, v); }
    QString ImporteCFnoCGlobal() const { return Valor(kImporteCFnoCGlobal); }
    void ImporteCFnoCGlobal(const QString& v) { Guardar(kImporteCFnoCGlobal, v); }
    // The line carries CFCContribSegSocOtros before CFCSegSocOtros.
    QString CFCSegSocOtros() const { return Valor(kCFCSegSocOtros); }
    void CFCSegSocOtros(const QString& v) { Guardar(kCFCSegSocOtros, v); }
    QString CFCContribSegSocOtros() const { return Valor(kCFCContribSegSocOtros); }
    void CFCContribSegSocOtros(const QString& v) { Guardar(kCFCContribSegSocOtros, v); }
};

// Sales VAT-rate record, "_CV_VENTAS_ALICUOTAS.txt", 62 characters.
class CITIAlicuotasVentas : public CamposDeAlicuota<CITIAlicuotasVentas> {
public:
    enum Indice { kTipoComprobante, kPuntoVenta, kNumeroComprobante, kImporteNG, kAlicuotaIVA, kImpuestoLiquidado, kCampos };
    CITIAlicuotasVentas();

    QString ImpuestoLiquidado() const { return Valor(kImpuestoLiquidado); }
    void ImpuestoLiquidado(const QString& v) { Guardar(kImpuestoLiquidado, v); }
};

// Sales voucher record, "_CV_VENTAS_CBTE.txt", 266 characters.
class CITIVentas : public CamposDeComprobantePrincipal<CITIVentas, CITIAlicuotasVentas> {
public:
    enum Indice {
        kFechaComprobante, kTipoComprobante, kPuntoVenta, kNumeroComprobante, kNumeroComprobanteHasta,
        kCodigoDocumentoComprador, kNroIdentificacionComprador, kDenominacionComprador, kImporteTotal,
        kImporteTotalNoGravado, kImportePercepcionNoCateg, kImporteExento, kImportePercepciones,
        kImportePercepcionesIngresosBrutos, kImportePercepImpMunicipales, kImporteImpuestosInternos, kCodigoMoneda,
        kTipoCambio, kCantidadAlicuotasIVA, kCodigoOperacion, kOtrosTributos, kFechaVencimiento, kCampos
    };
    CITIVentas();

    // "" repeats NumeroComprobante as it stands.
    QString NumeroComprobanteHasta() const { return Valor(kNumeroComprobanteHasta); }
    void NumeroComprobanteHasta(const QString& v);
    QString CodigoDocumentoComprador() const { return Valor(kCodigoDocumentoComprador); }
    void CodigoDocumentoComprador(const QString& v) { Guardar(kCodigoDocumentoComprador, v, [](const QString& t) { return Ceros(t, 2); }); }
    QString NroIdentificacionComprador() const { return Valor(kNroIdentificacionComprador); }
    void NroIdentificacionComprador(const QString& v) { Guardar(kNroIdentificacionComprador, v, Identificacion); }
    QString DenominacionComprador() const { return Valor(kDenominacionComprador); }
    void DenominacionComprador(const QString& v) { Guardar(kDenominacionComprador, v, [](const QString& t) { return TextoIzquierda(t, 30); }); }
    QString ImportePercepcionNoCateg() const { return Valor(kImportePercepcionNoCateg); }
    void ImportePercepcionNoCateg(const QString& v) { Guardar(kImportePercepcionNoCateg, v); }
    QString ImportePercepciones() const { return Valor(kImportePercepciones); }
    void ImportePercepciones(const QString& v) { Guardar(kImportePercepciones, v); }
    QString ImportePercepcionesIngresosBrutos() const { return Valor(kImportePercepcionesIngresosBrutos); }
    void ImportePercepcionesIngresosBrutos(const QString& v) { Guardar(kImportePercepcionesIngresosBrutos, v); }
    // "0" on a voucher of type "001" becomes "1".
    QString CantidadAlicuotasIVA() const { return Valor(kCantidadAlicuotasIVA); }
    void CantidadAlicuotasIVA(const QString& v);
    // "00000000" on tickets ("081", "082", "083") whatever is assigned.
    QString FechaVencimiento() const { return Valor(kFechaVencimiento); }
    void FechaVencimiento(const QString& v);
};

// Purchase VAT-rate record, "_CV_COMPRAS_ALICUOTAS.txt", 84 characters.
class CITIAlicuotasCompras : public CamposDeAlicuota<CITIAlicuotasCompras> {
public:
    enum Indice {
        kTipoComprobante, kPuntoVenta, kNumeroComprobante, kCodigoDocumentoVendedor, kNumeroIdentificacionVendedor,
        kImporteNG, kAlicuotaIVA, kImpuestoLiquidado, kCampos
    };
    CITIAlicuotasCompras();

    QString CodigoDocumentoVendedor() const { return Valor(kCodigoDocumentoVendedor); }
    void CodigoDocumentoVendedor(const QString& v) { Guardar(kCodigoDocumentoVendedor, v, [](const QString& t) { return Ceros(t, 2); }); }
    QString NumeroIdentificacionVendedor() const { return Valor(kNumeroIdentificacionVendedor); }
    void NumeroIdentificacionVendedor(const QString& v) { Guardar(kNumeroIdentificacionVendedor, v, Identificacion); }
    QString ImpuestoLiquidado() const { return Valor(kImpuestoLiquidado); }
    void ImpuestoLiquidado(const QString& v) { Guardar(kImpuestoLiquidado, v); }
};

// Purchase voucher record, "_CV_COMPRAS_CBTE.txt", 325 characters.
class CITICompras : public CamposDeComprobantePrincipal<CITICompras, CITIAlicuotasCompras> {
public:
    enum Indice {
        kFechaComprobante, kTipoComprobante, kPuntoVenta, kNumeroComprobante, kDespachoImportacion,
        kCodigoDocumentoVendedor, kNroIdentificacionVendedor, kDenominacionVendedor, kImporteTotal,
        kImporteTotalNoGravado, kImporteExento, kImportePercepcionesIVA, kImportePercepImpNacionales,
        kImportePercepIngresosBrutos, kImportePercepImpMunicipales, kImporteImpuestosInternos, kCodigoMoneda,
        kTipoCambio, kCantidadAlicuotasIVA, kCodigoOperacion, kCreditoFiscalComputable, kOtrosTributos, kCUITEmisor,
        kDenominacionEmisor, kIVAComision, kCampos
    };
    CITICompras();

    // Sixteen blanks when empty.
    QString DespachoImportacion() const { return Valor(kDespachoImportacion); }
    void DespachoImportacion(const QString& v) { Guardar(kDespachoImportacion, v, [](const QString& t) { return TextoIzquierda(t, 16); }); }
    QString CodigoDocumentoVendedor() const { return Valor(kCodigoDocumentoVendedor); }
    void CodigoDocumentoVendedor(const QString& v) { Guardar(kCodigoDocumentoVendedor, v, [](const QString& t) { return Ceros(t, 2); }); }
    QString NroIdentificacionVendedor() const { return Valor(kNroIdentificacionVendedor); }
    void NroIdentificacionVendedor(const QString& v) { Guardar(kNroIdentificacionVendedor, v, Identificacion); }
    QString DenominacionVendedor() const { return Valor(kDenominacionVendedor); }
    void DenominacionVendedor(const QString& v) { Guardar(kDenominacionVendedor, v, [](const QString& t) { return TextoIzquierda(t, 30); }); }
    QString ImportePercepcionesIVA() const { return Valor(kImportePercepcionesIVA); }
    void ImportePercepcionesIVA(const QString& v) { Guardar(kImportePercepcionesIVA, v); }
    QString ImportePercepImpNacionales() const { return Valor(kImportePercepImpNacionales); }
    void ImportePercepImpNacionales(const QString& v) { Guardar(kImportePercepImpNacionales, v); }
    QString ImportePercepIngresosBrutos() const { return Valor(kImportePercepIngresosBrutos); }
    void ImportePercepIngresosBrutos(const QString& v) { Guardar(kImportePercepIngresosBrutos, v); }
    // A value reading as 0 becomes "1"; types "083", "011" and "015" always
    // carry "0". Raises TypeMismatch for a text that is no whole number.
    QString CantidadAlicuotasIVA() const { return Valor(kCantidadAlicuotasIVA); }
    void CantidadAlicuotasIVA(const QString& v);
    // States "0" rate lines whatever the type: a letter B or C purchase
    // without taxed rows, whose VAT the buyer does not compute, has none.
    void SinAlicuotas() { Guardar(kCantidadAlicuotasIVA, QStringLiteral("0")); }
    QString CreditoFiscalComputable() const { return Valor(kCreditoFiscalComputable); }
    void CreditoFiscalComputable(const QString& v) { Guardar(kCreditoFiscalComputable, v); }
    // Eleven zeros when empty; otherwise the CUIT without dashes or blanks.
    QString CUITEmisor() const { return Valor(kCUITEmisor); }
    void CUITEmisor(const QString& v);
    // Thirty blanks when empty.
    QString DenominacionEmisor() const { return Valor(kDenominacionEmisor); }
    void DenominacionEmisor(const QString& v) { Guardar(kDenominacionEmisor, v, [](const QString& t) { return TextoIzquierda(t, 30); }); }
    QString IVAComision() const { return Valor(kIVAComision); }
    void IVAComision(const QString& v) { Guardar(kIVAComision, v); }
};

}  // namespace qolta
