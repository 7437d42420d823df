#pragma once
// What the voucher entry is to do with a sequence typed into it, worked out
// apart from the panel: each edit of a row is looked up in a table of book ×
// calculation mode × amount type, worded as the rules of the amount
// computations word it, and the rows are read as a save stores them. Amounts
// are whole cents; a computed amount is rounded to the cent, half away from
// zero, and a split leaves to its last part what the total still holds.
//
// The table is the rules' own; where the entry differs from them on purpose
// (an accepted mend), the rule below says so in one line beginning "Mend:".

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace referencia {

// Amount types (column 2) and calculation modes (the option buttons).
enum Tipo {
    NetoGravado = 0,
    Exento = 1,
    Retencion = 2,
    ImpuestoInterno = 3,
    PercepcionIB = 4,
    TotalComprobante = 5,
    PercepcionIVA = 6
};
enum Modo { Netos = 0, TotalesComunes = 1, TotalesEspeciales = 2, Cigarrillos = 3 };

// The code a stored amount row carries for its type.
const char* CodigoGuardado(int tipo);

struct Cuenta {
    const char* id;
    const char* nombre;
    double tasa;  // percent
};

// One row of the amount grid: an empty cell is nothing.
struct Fila {
    std::optional<std::int64_t> importe;  // column 1
    std::optional<int> tipo;              // column 2
    QString cuenta;                       // column 3, the account id
    std::optional<double> tasa;           // column 4
    std::optional<std::int64_t> iva;      // column 5
    std::optional<std::int64_t> recargo;  // column 6
    // What the rows' own history decides: the mode the row's amount was read
    // in (-1 not yet), a net a split left, a VAT typed by hand, an amount type
    // the supplier's pre-fill gave and nobody chose since, the row (by its
    // number of identity) that holds the rest of its split.
    int modo = -1;
    bool dividida = false;
    bool ivaAMano = false;
    bool tipoDePrecarga = false;
    int resto = 0;
    int identidad = 0;
    // The total a split row was split from; a Z closing's, by the VAT typed.
    std::optional<std::int64_t> totalDividido;
    std::optional<std::int64_t> totalCierreZ;
};

// An amount row as stored: amount, account, VAT, surcharge, stored type.
struct Guardada {
    std::int64_t importe = 0;
    QString cuenta;
    std::int64_t iva = 0, recargo = 0;
    QString tipo;
    bool operator==(const Guardada&) const = default;
};

// The rows read as a save reads them: what would be stored, or the first row
// that stops the save.
struct Lectura {
    std::vector<Guardada> filas;
    std::int64_t impuestoInterno = 0;
    QString cuentaInterno;
    // The title of the notice that refuses the save; empty when it stores.
    QString rechazo;
    // The eight totals boxes' figures: net taxed, exempt, internal tax, VAT,
    // surcharge, retention, perception, total.
    std::int64_t cajas[8] = {};
};

// VAT positions and voucher types the rules name.
enum Posicion { NoInscripto = 3, Inscripto = 4, Exenta = 6 };
enum TipoDeComprobante { Factura = 1, NotaDeCredito = 3, Tique = 7, CierreZ = 8 };

// What holds for the whole voucher.
struct Condiciones {
    bool compra = true;
    int modo = Netos;
    double porcentaje = 0;  // the percentage box
    int tipoComprobante = Factura;
    int posicionEmpresa = Inscripto;
    int posicionContraparte = Inscripto;
    // The unregistered-taxpayer rate loaded with the counterpart: the
    // supplier's in purchases, the company's in sales.
    double tasaNoInscripto = 0;
    // The company's registered-taxpayer rate, for a sales row without a rate.
    double tasaEmpresa = 21;
    int codigoContraparte = 0;
};

// One voucher typed into the entry of one book.
class Entrada {
public:
    explicit Entrada(const Condiciones& c);

    // The supplier's pre-fill: rows of amount 0 with their accounts and types.
    void Precargar(const std::vector<Fila>& filas);

    // The user's edits. Rows count from 1; a row past the last is a new one.
    void Importe(int fila, std::int64_t importe);
    // False when the type was refused (a second internal tax), with its notice.
    bool ElegirTipo(int fila, int tipo);
    void ElegirCuenta(int fila, const Cuenta& cuenta);
    void IvaAMano(int fila, std::int64_t iva);
    void Borrar(int fila);
    // Another counterpart's code typed into its box, of that position; in
    // purchases `precarga` holds the rows of that supplier's last voucher,
    // which replace the grid's when the box is left (`salida`), not when the
    // save looks the code up.
    void CambiarContraparte(int codigo, int posicion, const std::vector<Fila>& precarga, bool salida = true);
    // Another option button; "Totales especiales" and "Cigarrillos" put their
    // percentage into the box, which every later split of those modes reads.
    void ElegirModo(int modo, double porcentaje);

    Lectura Leer() const;
    const std::vector<Fila>& Filas() const { return filas_; }
    int ModoEnVigor() const { return modo_; }
    bool Compra() const { return c_.compra; }
    int CodigoContraparte() const { return c_.codigoContraparte; }
    // The titles of the boxes shown while typing, in order.
    const QStringList& Avisos() const { return avisos_; }

private:
    Fila& FilaNumero(int fila);
    // The edit end of a row, after the cell `lectura` (the amount or the type)
    // or another cell was accepted, changed or not.
    void TerminarEdicion(Fila& f, bool celdaDeLectura, bool cambio);
    void Calcular(Fila& f, bool cambio);
    int FilaDelResto(Fila& f);
    int Posicion(int identidad) const;
    void DividirComun(Fila& f);
    void DividirEspecial(Fila& f);
    void DividirCigarrillos(Fila& f);
    void PartirConResto(Fila& f, std::int64_t neto, std::int64_t iva, std::int64_t resto);
    void IvaDelNeto(Fila& f);
    void DividirCierreZ(Fila& f);
    // The net and rest of a Z closing's total by the VAT typed; nothing, with
    // the notice, when a part would not have the total's sign.
    std::optional<std::pair<std::int64_t, std::int64_t>> PartesCierreZ(std::int64_t total, std::int64_t iva, double tasa);

    Condiciones c_;
    int modo_;
    double porcentaje_;
    std::vector<Fila> filas_;
    int siguienteIdentidad_ = 1;
    QStringList avisos_;
};

// The titles of the boxes this reference predicts while typing.
extern const QString kAvisoImpuestoInterno;
extern const QString kAvisoDivisionPorCero;
extern const QString kAvisoCierreZ;

}  // namespace referencia
