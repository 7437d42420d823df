// Typed sequences made up from a seed, for both books, driven through the
// real entry panel with keys delivered by Qt, each ending in one of the ways
// out of a voucher; what the panel showed in its totals boxes and stored is
// compared with the reference of entrada_referencia.h, worked out apart.
//
// The seeds come from QOLTA_SEMILLAS ("7" or "1,2,3"), else a fixed list.
// The sequences of a run are steered towards the book × mode in force ×
// amount type × action that no earlier sequence of the run visited, until
// every one was visited. A sequence whose outcome differs is shrunk by
// dropping steps while it still differs and printed with its seed.
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "qolta/shell/ventana_empresas.h"
#include "qolta/vouchers/entrada_referencia.h"
#include "qolta/vouchers/panel_prueba.h"
#include "support/teclado.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "ui/presentador.h"
#include "vouchers/panelivacompras.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

using qolta::PanelIVACompras;
namespace ref = referencia;

namespace {

const QString kCuit = prueba::CuitValido(QStringLiteral("3071234567"));

// The accounts of each book: the template's, and one at 10,5 % of the tests'.
const ref::Cuenta kCuentasCompras[] = {{"1", "Mercaderías", 21}, {"4", "Gastos exentos", 0}, {"F1", "Fletes", 10.5}};
const ref::Cuenta kCuentasVentas[] = {
    {"5", "Ventas gravadas", 21}, {"6", "Ventas exentas", 0}, {"V1", "Ventas reducidas", 10.5}};
const char* const kTipos[] = {"Neto Gravado",      "Exento",        "Retención", "Impuesto Interno", "Percepción IB",
                              "Total comprobante", "Percepción IVA"};
// Amounts typed, in cents.
const std::int64_t kImportes[] = {100000, 121000, 25050, 9999, 300000, 1};
const std::int64_t kIvas[] = {21000, 5000, 1234};
constexpr double kPorcentajeEspeciales = 10;
constexpr double kPorcentajeCigarrillos = 27.36;
// The dollar's exchange rate typed when a sequence is in dollars.
constexpr int kCotizacion = 2;

enum class Accion {
    FilaNueva,
    MismoImporte,
    OtroImporte,
    MismoTipo,
    OtroTipo,
    MismaCuenta,
    OtraCuenta,
    IvaAMano,
    Borrar,
    Modo,
    // An amount typed and left open, the last step: the way out takes it.
    ImporteAbierto,
    // Another counterpart's code typed into its box (`valor`).
    Contraparte,
    // The letter and another counterpart's code typed, the box not left:
    // the last step, the save looks the code up.
    CodigoSinSalir,
};
constexpr int kAcciones = 9;  // those that act on a row
const char* const kNombresAccion[] = {"fila nueva",
                                      "el mismo importe (F2, Enter)",
                                      "otro importe",
                                      "el mismo tipo",
                                      "otro tipo",
                                      "la misma cuenta",
                                      "otra cuenta",
                                      "IVA a mano",
                                      "fila borrada",
                                      "modo",
                                      "importe dejado abierto",
                                      "contraparte",
                                      "código sin salir de su caja"};

enum class Salida { AltS, BotonSiguiente, Listo, BotonLimpiar, AltL, Cancelar };
const char* const kNombresSalida[] = {"Alt+S", "\"Siguiente comprobante\"", "acción 1 (Listo)", "\"Limpiar\"",
                                      "Alt+L", "acción 6 (Cancelar)"};
bool Guarda(Salida s) { return s == Salida::AltS || s == Salida::BotonSiguiente || s == Salida::Listo; }

struct Paso {
    Accion accion;
    int fila = 0;              // rows from 1; FilaNueva: the one after the last
    std::int64_t valor = 0;    // amount or VAT
    int tipo = 0;              // FilaNueva, OtroTipo
    int cuenta = 0;            // FilaNueva, OtraCuenta: index into the book's accounts
    int modo = 0;              // Modo
    bool tipoPrimero = false;  // FilaNueva: type and account before the amount
};

struct Secuencia {
    bool compra = true;
    int modo = 0;
    bool dolares = false;
    bool precarga = false;  // purchases: the supplier whose last voucher pre-fills the grid
    std::vector<Paso> pasos;
    Salida salida = Salida::AltS;
    int tipoComprobante = ref::Factura;
    int posicionEmpresa = ref::Inscripto;
    int posicionContraparte = ref::Inscripto;
};

// The voucher types typed, by the start of their description.
const char* NombreDeTipo(int tipo) {
    switch (tipo) {
        case ref::NotaDeCredito: return "Nota de Cr";
        case ref::Tique: return "Tique";
        case ref::CierreZ: return "Cierre Z";
        default: return "Factura";
    }
}
// The unregistered-taxpayer rate of the suppliers and of the company.
constexpr double kTasaNoInscripto = 10.5;

QString Texto(std::int64_t centavos) { return loc::NumberToText(double(centavos) / 100); }

std::string Describir(const Secuencia& s) {
    std::ostringstream o;
    o << (s.compra ? "compras" : "ventas") << ", " << NombreDeTipo(s.tipoComprobante) << ", empresa " << s.posicionEmpresa
      << (s.compra ? " y proveedor " : " y cliente ") << s.posicionContraparte << ", modo " << s.modo
      << (s.dolares ? ", en U$S a 2" : "") << (s.precarga ? ", con la precarga del proveedor" : "") << ":\n";
    const auto& cuentas = s.compra ? kCuentasCompras : kCuentasVentas;
    for (const Paso& p : s.pasos) {
        o << "  " << kNombresAccion[int(p.accion)];
        switch (p.accion) {
            case Accion::FilaNueva:
                o << " " << Texto(p.valor).toStdString() << " " << kTipos[p.tipo] << " " << cuentas[p.cuenta].nombre
                  << (p.tipoPrimero ? " (el importe al final)" : "");
                break;
            case Accion::Contraparte:
            case Accion::CodigoSinSalir: o << " " << p.valor; break;
            case Accion::OtroImporte:
            case Accion::ImporteAbierto:
            case Accion::IvaAMano: o << " " << Texto(p.valor).toStdString() << " en la fila " << p.fila; break;
            case Accion::OtroTipo: o << " " << kTipos[p.tipo] << " en la fila " << p.fila; break;
            case Accion::OtraCuenta: o << " " << cuentas[p.cuenta].nombre << " en la fila " << p.fila; break;
            case Accion::Modo: o << " " << p.modo; break;
            default: o << " en la fila " << p.fila; break;
        }
        o << "\n";
    }
    o << "  salida: " << kNombresSalida[int(s.salida)] << "\n";
    return o.str();
}

}  // namespace

namespace referencia {
void PrintTo(const Guardada& g, std::ostream* os) {
    *os << "{" << g.importe << " " << g.cuenta.toStdString() << " " << g.iva << " " << g.recargo << " "
        << g.tipo.toStdString() << "}";
}
}  // namespace referencia

namespace {

// What a sequence left: the boxes shown on the way, the totals boxes before
// the way out, and what was stored.
struct Resultado {
    QStringList avisos;
    QStringList cajas;
    bool guardado = false;
    std::int64_t impuestoInterno = 0;
    QString cuentaInterno;
    std::vector<ref::Guardada> filas;
    bool operator==(const Resultado&) const = default;
};

std::string Describir(const Resultado& r) {
    std::ostringstream o;
    o << "avisos [" << r.avisos.join(QStringLiteral(", ")).toStdString() << "], cajas ["
      << r.cajas.join(QStringLiteral(" | ")).toStdString() << "], " << (r.guardado ? "guardado" : "nada guardado");
    if (r.guardado) {
        o << ", interno " << r.impuestoInterno << " en '" << r.cuentaInterno.toStdString() << "', filas:";
        for (const auto& f : r.filas)
            o << " {" << f.importe << " " << f.cuenta.toStdString() << " " << f.iva << " " << f.recargo << " "
              << f.tipo.toStdString() << "}";
    }
    return o.str();
}

void PrintTo(const Resultado& r, std::ostream* os) { *os << Describir(r); }

// A visit of the table: book, mode in force, the row's amount type, action.
using Visita = std::tuple<bool, int, int, int>;

std::set<Visita> TodasLasVisitas() {
    std::set<Visita> todas;
    for (bool compra : {true, false})
        for (int modo = 0; modo < 4; ++modo) {
            if (!compra && modo == ref::TotalesEspeciales) continue;  // offered in purchases only
            for (int tipo = 0; tipo < 7; ++tipo)
                for (int accion = 0; accion < kAcciones; ++accion) todas.insert({compra, modo, tipo, accion});
        }
    return todas;
}

// Boxes answered as a user who reads them and presses the first button,
// recorded by their title.
class Avisos : public ui::Presentador {
public:
    Avisos() : anterior_(ui::InstalarPresentador(this)) {}
    ~Avisos() override { ui::InstalarPresentador(anterior_); }
    int Mensaje(const ui::PedidoMensaje& p) override {
        titulos << p.titulo;
        textos << p.texto;
        return p.botones == ui::vbYesNo || p.botones == ui::vbYesNoCancel ? ui::vbNo : ui::vbOK;
    }
    std::optional<QString> Entrada(const ui::PedidoEntrada&) override { return std::nullopt; }
    std::optional<QString> Archivo(const ui::PedidoArchivo&) override { return std::nullopt; }
    bool Impresora(QPrinter&, const QString&) override { return false; }
    void VistaPrevia(const ui::PedidoVistaPrevia&) override {}
    std::optional<QString> Carpeta(const QString&, const QString&) override { return std::nullopt; }
    void Modal(QWidget& ventana) override {
        titulos << QStringLiteral("ventana ") + ventana.objectName();
        ventana.hide();
    }
    bool Ayuda(const QUrl&) override { return false; }
    bool AbrirDocumento(const QString&) override { return false; }
    QStringList titulos, textos;

private:
    ui::Presentador* anterior_;
};

// The letter the VAT positions allow: C where one party is exempt.
QString Letra(int posicionEmpresa, int posicionContraparte) {
    return posicionEmpresa == ref::Exenta || posicionContraparte == ref::Exenta ? QStringLiteral("c") : QStringLiteral("a");
}

// The counterparts: suppliers 5 and 6 registered (6 with a voucher that
// pre-fills the grid), 8 exempt; customers 7 registered, 8 unregistered.
int PosicionDe(bool compra, int codigo) {
    if (codigo != 8) return ref::Inscripto;
    return compra ? ref::Exenta : ref::NoInscripto;
}
int CodigoDe(const Secuencia& s) {
    if (s.compra) return s.posicionContraparte == ref::Exenta ? 8 : s.precarga ? 6 : 5;
    return s.posicionContraparte == ref::NoInscripto ? 8 : 7;
}

// The rows the pre-fill of supplier 6 gives, as the reference holds them.
std::vector<ref::Fila> FilasPrecargadas() {
    std::vector<ref::Fila> filas(3);
    filas[0].importe = 0, filas[0].tipo = ref::NetoGravado, filas[0].cuenta = QStringLiteral("1"), filas[0].tasa = 21;
    filas[1].importe = 0, filas[1].tipo = ref::ImpuestoInterno, filas[1].cuenta = QStringLiteral("2"), filas[1].tasa = 0;
    filas[2].importe = 0, filas[2].tipo = ref::Exento, filas[2].cuenta = QStringLiteral("4"), filas[2].tasa = 0;
    return filas;
}

// A step as the reference takes it; false when it does not apply to the
// rows there are (a step left without its row by the shrinking).
bool Aplica(const ref::Entrada& e, const Paso& p) {
    if (p.accion == Accion::FilaNueva || p.accion == Accion::Modo || p.accion == Accion::Contraparte ||
        p.accion == Accion::CodigoSinSalir)
        return true;
    if (p.fila < 1 || p.fila > int(e.Filas().size())) return false;
    const ref::Fila& f = e.Filas()[std::size_t(p.fila - 1)];
    switch (p.accion) {
        case Accion::MismoImporte: return f.importe.has_value();
        case Accion::MismoTipo: return f.tipo.has_value();
        case Accion::MismaCuenta: return !f.cuenta.isEmpty();
        default: return true;
    }
}
void AplicarEnReferencia(ref::Entrada& e, const Paso& p) {
    const auto& cuentas = e.Compra() ? kCuentasCompras : kCuentasVentas;
    const int n = int(e.Filas().size());
    const ref::Fila* f = p.fila >= 1 && p.fila <= n ? &e.Filas()[std::size_t(p.fila - 1)] : nullptr;
    switch (p.accion) {
        case Accion::FilaNueva:
            if (p.tipoPrimero) {
                e.ElegirTipo(n + 1, p.tipo);
                e.ElegirCuenta(n + 1, cuentas[p.cuenta]);
                e.Importe(n + 1, p.valor);
            } else {
                e.Importe(n + 1, p.valor);
                e.ElegirTipo(n + 1, p.tipo);
                e.ElegirCuenta(n + 1, cuentas[p.cuenta]);
            }
            break;
        case Accion::MismoImporte: e.Importe(p.fila, *f->importe); break;
        case Accion::OtroImporte:
        case Accion::ImporteAbierto: e.Importe(p.fila, p.valor); break;
        case Accion::Contraparte:
        case Accion::CodigoSinSalir:
            e.CambiarContraparte(int(p.valor), PosicionDe(e.Compra(), int(p.valor)),
                                 e.Compra() && p.valor == 6 ? FilasPrecargadas() : std::vector<ref::Fila>{},
                                 p.accion == Accion::Contraparte);
            break;
        case Accion::MismoTipo: e.ElegirTipo(p.fila, *f->tipo); break;
        case Accion::OtroTipo: e.ElegirTipo(p.fila, p.tipo); break;
        case Accion::MismaCuenta: {
            const ref::Cuenta* c = std::find_if(std::begin(cuentas), std::end(cuentas),
                                                [f](const ref::Cuenta& c) { return f->cuenta == QLatin1String(c.id); });
            e.ElegirCuenta(p.fila, c != std::end(cuentas) ? *c : ref::Cuenta{"2", "Servicios", 21});
            break;
        }
        case Accion::OtraCuenta: e.ElegirCuenta(p.fila, cuentas[p.cuenta]); break;
        case Accion::IvaAMano: e.IvaAMano(p.fila, p.valor); break;
        case Accion::Borrar: e.Borrar(p.fila); break;
        case Accion::Modo:
            e.ElegirModo(p.modo, p.modo == ref::TotalesEspeciales ? kPorcentajeEspeciales : kPorcentajeCigarrillos);
            break;
    }
}
// The visit a step makes, before it is taken; none for a mode change or a
// row without a type.
std::optional<Visita> VisitaDe(const ref::Entrada& e, const Paso& p) {
    int tipo = p.tipo;
    if (p.accion == Accion::Modo || p.accion == Accion::ImporteAbierto || p.accion == Accion::Contraparte ||
        p.accion == Accion::CodigoSinSalir)
        return std::nullopt;
    if (p.accion != Accion::FilaNueva && p.accion != Accion::OtroTipo) {
        const auto& t = e.Filas()[std::size_t(p.fila - 1)].tipo;
        if (!t) return std::nullopt;
        tipo = *t;
    }
    return Visita{e.Compra(), e.ModoEnVigor(), tipo, int(p.accion)};
}

std::vector<ref::Fila> Iniciales(const Secuencia& s) { return s.precarga ? FilasPrecargadas() : std::vector<ref::Fila>{}; }
ref::Entrada NuevaReferencia(const Secuencia& s) {
    ref::Condiciones c;
    c.compra = s.compra;
    c.modo = s.modo;
    c.porcentaje = s.modo == ref::TotalesEspeciales ? kPorcentajeEspeciales : kPorcentajeCigarrillos;
    c.tipoComprobante = s.tipoComprobante;
    c.posicionEmpresa = s.posicionEmpresa;
    c.posicionContraparte = s.posicionContraparte;
    c.tasaNoInscripto = kTasaNoInscripto;
    c.codigoContraparte = CodigoDe(s);
    ref::Entrada e(c);
    e.Precargar(Iniciales(s));
    return e;
}

QStringList CajasDe(const std::int64_t (&cajas)[8]) {
    QStringList t;
    for (std::int64_t c : cajas) t << loc::FormatCurrency(double(c) / 100);
    return t;
}

class EntradaGenerada : public prueba::PanelEnVentana {
protected:
    // A cell typed or picked as a user does, who drops with Esc what the
    // cell refuses (the refusal's box is what the reference expects).
    void Escribir(int fila, int col, const QString& texto) { prueba::EscribirOSoltarEnCelda(Grilla(), fila, col, texto); }
    void Elegir(int fila, int col, const QString& texto) { prueba::ElegirOSoltarEnCelda(Grilla(), fila, col, texto); }

    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresaConComaDecimal();
        // Suppliers at 21 % and 10,5 % (rate ids 1 and 2): 5 and 6 registered,
        // 8 exempt; customers 7 registered, 8 unregistered.
        for (const char* p : {"5,'Proveedor SA',4", "6,'Proveedor con facturas SA',4", "8,'Proveedor exento SA',6"})
            Ejecutar(
                QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,TasaIVAInscr,"
                               "TasaIVANoInscr,TasaIVARetenc) VALUES (%1,'%2',1,%3,1,2,5)")
                    .arg(QString::fromUtf8(p).section(QLatin1Char(','), 0, 1), kCuit,
                         QString::fromUtf8(p).section(QLatin1Char(','), 2)));
        for (const char* c : {"7,'Cliente SRL',4", "8,'Cliente no inscripto',3"})
            Ejecutar(QStringLiteral(
                         "INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (%1,'%2',1,%3)")
                         .arg(QString::fromUtf8(c).section(QLatin1Char(','), 0, 1), kCuit,
                              QString::fromUtf8(c).section(QLatin1Char(','), 2)));
        posicionEmpresa_ = 0;
        // Rate id 2 is 10,5 %.
        Ejecutar(QStringLiteral(
            "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('F1','Fletes','Compra',2)"));
        Ejecutar(QStringLiteral(
            "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('V1','Ventas reducidas','Venta',2)"));
        // Supplier 6's last voucher: a net, an exempt amount and an internal tax.
        Ejecutar(
            QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                           "ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) "
                           "VALUES (900,1,#2024/03/01#,'A000100000900',6,5,'2',0,'','03-2024')"));
        for (const char* fila : {"100,'1',21,0,'NG'", "50,'4',0,0,'EX'"})
            Ejecutar(
                QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                               "IdFacturaCompra) VALUES (%1,900)")
                    .arg(QLatin1String(fila)));
    }
    // The company's VAT position, with its rates 21 % and 10,5 %.
    void Empresa(int posicion) {
        if (posicion == posicionEmpresa_) return;
        PosicionDeLaEmpresa(posicion, 21, kTasaNoInscripto);
        posicionEmpresa_ = posicion;
    }
    int posicionEmpresa_ = 0;
    // The sequence being typed.
    Secuencia s_;

    void TearDown() override {
        panel.reset();
        PanelEnVentana::TearDown();
        loc::ResetFromSystem();
    }

    // What the reference says the sequence leaves.
    static Resultado Esperado(const Secuencia& s) {
        ref::Entrada e = NuevaReferencia(s);
        bool tecleada = false;
        QStringList cajas;
        for (const Paso& p : s.pasos)
            if (Aplica(e, p)) {
                // The boxes are read with the amount left open still open, and
                // before the save looks up a code typed into its box.
                if (p.accion == Accion::ImporteAbierto || p.accion == Accion::CodigoSinSalir)
                    cajas = CajasDe(e.Leer().cajas);
                AplicarEnReferencia(e, p);
                tecleada = tecleada || (p.accion != Accion::Modo && p.accion != Accion::Contraparte &&
                                        p.accion != Accion::CodigoSinSalir);
            }
        Resultado r;
        r.avisos = e.Avisos();
        const ref::Lectura l = e.Leer();
        r.cajas = cajas.isEmpty() ? CajasDe(l.cajas) : cajas;
        // The window's "Listo" only closes an entry whose grid nobody typed
        // into (the pre-fill is no change of the user's).
        if (!Guarda(s.salida) || (s.salida == Salida::Listo && !tecleada)) return r;
        if (!l.rechazo.isEmpty()) {
            r.avisos << l.rechazo;
            return r;
        }
        // A dollar voucher is stored in pesos, each cell times the rate; a
        // credit note's figures are stored negated.
        const std::int64_t tasa = (s.dolares ? kCotizacion : 1) * (s.tipoComprobante == ref::NotaDeCredito ? -1 : 1);
        r.guardado = true;
        r.impuestoInterno = l.impuestoInterno * tasa;
        r.cuentaInterno = l.cuentaInterno;
        for (ref::Guardada g : l.filas) {
            g.importe *= tasa, g.iva *= tasa, g.recargo *= tasa;
            r.filas.push_back(g);
        }
        return r;
    }

    // The panel driven through the sequence, a new panel on a book without
    // the vouchers of earlier sequences.
    Resultado Obtenido(const Secuencia& s) {
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras WHERE IdFacturaCompra<>900"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        const std::size_t antes = Cabeceras(s.compra).size();
        Empresa(s.posicionEmpresa);
        Avisos avisos;
        Abrir(s.compra);
        ElegirTipoExistente(QString::fromLatin1(NombreDeTipo(s.tipoComprobante)));
        s_ = s;
        Reemplazar(panel->txtIVA[11], Letra(s.posicionEmpresa, s.posicionContraparte));
        Reemplazar(panel->txtIVA[12], QStringLiteral("1"));
        Reemplazar(panel->txtIVA[13], QStringLiteral("123"));
        panel->dteIVACompras->setFocus();
        panel->dteIVACompras->setDate(QDate(2024, 3, 15));
        const int codigo = CodigoDe(s);
        Reemplazar(panel->txtIVA[2], QString::number(codigo));
        if (s.dolares) {
            QTest::mouseClick(panel->chkDolar, Qt::LeftButton);
            Reemplazar(panel->txtIVA[1], QString::number(kCotizacion));
        }
        Modo(s.modo);

        ref::Entrada e = NuevaReferencia(s);
        for (const Paso& p : s.pasos) {
            if (!Aplica(e, p)) continue;
            TeclearPaso(e, p);
            AplicarEnReferencia(e, p);
        }
        Resultado r;
        for (int i = 3; i <= 10; ++i) r.cajas << panel->txtIVA[i]->text();
        switch (s.salida) {
            case Salida::AltS: Tecla(Qt::Key_S, Qt::AltModifier); break;
            case Salida::BotonSiguiente: QTest::mouseClick(panel->btnIVACompras[0], Qt::LeftButton); break;
            case Salida::Listo: panel->RealizarAccion(1); break;
            case Salida::BotonLimpiar: QTest::mouseClick(panel->btnIVACompras[1], Qt::LeftButton); break;
            case Salida::AltL: Tecla(Qt::Key_L, Qt::AltModifier); break;
            case Salida::Cancelar: panel->RealizarAccion(6); break;
        }
        r.avisos = avisos.titulos;
        const auto cabeceras = Cabeceras(s.compra);
        r.guardado = cabeceras.size() > antes;
        if (r.guardado) {
            const auto& h = cabeceras.back();
            r.impuestoInterno = std::llround(h.impuestoInterno * 100);
            r.cuentaInterno = h.cuentaInterno;
            for (const auto& i : Importes(s.compra))
                if (i.factura == h.id)
                    r.filas.push_back({std::llround(i.importe * 100), i.cuenta, std::llround(i.ivaInscripto * 100),
                                       std::llround(i.ivaNoInscripto * 100), i.tipo});
        }
        return r;
    }

    void Modo(int modo) {
        QTest::mouseClick(panel->opt[modo], Qt::LeftButton);
        if (modo == ref::TotalesEspeciales) Reemplazar(panel->txtIVA[0], loc::NumberToText(kPorcentajeEspeciales));
    }

    // The step typed into the panel, the reference's rows before it telling
    // what the cells hold.
    void TeclearPaso(const ref::Entrada& e, const Paso& p) {
        const auto& cuentas = e.Compra() ? kCuentasCompras : kCuentasVentas;
        const int n = int(e.Filas().size());
        const auto nombreCuenta = [&cuentas](const QString& id) {
            for (const ref::Cuenta& c : cuentas)
                if (id == QLatin1String(c.id)) return QString::fromUtf8(c.nombre);
            return QStringLiteral("Servicios");
        };
        switch (p.accion) {
            case Accion::FilaNueva:
                if (p.tipoPrimero) {
                    Elegir(n + 1, 2, QString::fromUtf8(kTipos[p.tipo]));
                    Elegir(n + 1, 3, QString::fromUtf8(cuentas[p.cuenta].nombre));
                    Escribir(n + 1, 1, Texto(p.valor));
                } else {
                    Escribir(n + 1, 1, Texto(p.valor));
                    Elegir(n + 1, 2, QString::fromUtf8(kTipos[p.tipo]));
                    Elegir(n + 1, 3, QString::fromUtf8(cuentas[p.cuenta].nombre));
                }
                break;
            case Accion::MismoImporte:
                ClicEnCelda(p.fila, 1);
                Tecla(Qt::Key_F2);
                Tecla(Qt::Key_Return);
                // A value the cell refuses stays open: the user drops it.
                if (Grilla().IsEditing()) Tecla(Qt::Key_Escape);
                EXPECT_FALSE(Grilla().IsEditing());
                break;
            case Accion::OtroImporte: Escribir(p.fila, 1, Texto(p.valor)); break;
            case Accion::ImporteAbierto:
                ClicEnCelda(p.fila, 1);
                Teclear(Texto(p.valor));
                EXPECT_TRUE(Grilla().IsEditing());
                break;
            case Accion::Contraparte: Reemplazar(panel->txtIVA[2], QString::number(p.valor)); break;
            case Accion::CodigoSinSalir:
                Reemplazar(panel->txtIVA[11], Letra(s_.posicionEmpresa, PosicionDe(e.Compra(), int(p.valor))));
                panel->txtIVA[2]->setFocus();
                Tecla(Qt::Key_Backspace);
                prueba::Teclear(QString::number(p.valor));
                break;
            case Accion::MismoTipo:
                Elegir(p.fila, 2, QString::fromUtf8(kTipos[*e.Filas()[std::size_t(p.fila - 1)].tipo]));
                break;
            case Accion::OtroTipo: Elegir(p.fila, 2, QString::fromUtf8(kTipos[p.tipo])); break;
            case Accion::MismaCuenta:
                Elegir(p.fila, 3, nombreCuenta(e.Filas()[std::size_t(p.fila - 1)].cuenta));
                break;
            case Accion::OtraCuenta: Elegir(p.fila, 3, QString::fromUtf8(cuentas[p.cuenta].nombre)); break;
            case Accion::IvaAMano: Escribir(p.fila, 5, Texto(p.valor)); break;
            case Accion::Borrar:
                ClicEnCelda(p.fila, 1);
                Tecla(Qt::Key_Delete);
                break;
            case Accion::Modo: Modo(p.modo); break;
        }
    }

    // The shortest sequence found that still differs: steps dropped one at a
    // time while the outcome still differs from the reference's.
    Secuencia Acortar(Secuencia s) {
        for (bool acorto = true; acorto;) {
            acorto = false;
            for (std::size_t i = 0; i < s.pasos.size(); ++i) {
                Secuencia menor = s;
                menor.pasos.erase(menor.pasos.begin() + std::ptrdiff_t(i));
                if (Obtenido(menor) != Esperado(menor)) {
                    s = menor;
                    acorto = true;
                    break;
                }
            }
        }
        return s;
    }
};

// Makes the sequences of one seed, steered by the visits still missing.
class Generador {
public:
    Generador(unsigned semilla, std::set<Visita>& faltan) : azar_(semilla), faltan_(faltan) {}

    Secuencia Siguiente() {
        Secuencia s;
        // The book and mode with the most visits missing, now and then another.
        std::map<std::pair<bool, int>, int> porModo;
        for (const auto& [compra, modo, tipo, accion] : faltan_) ++porModo[{compra, modo}];
        if (!porModo.empty() && Azar(4) != 0) {
            const auto mas = std::max_element(porModo.begin(), porModo.end(),
                                              [](const auto& a, const auto& b) { return a.second < b.second; });
            s.compra = mas->first.first;
            s.modo = mas->first.second;
        } else {
            s.compra = Azar(2) == 0;
            s.modo = Modos(s.compra)[std::size_t(Azar(int(Modos(s.compra).size())))];
        }
        s.dolares = Azar(5) == 0;
        // Mostly an invoice between registered parties; now and then another
        // pair of VAT positions or another voucher type.
        static constexpr std::array<std::pair<int, int>, 3> kPosicionesCompras{{{4, 4}, {3, 4}, {4, 6}}};
        static constexpr std::array<std::pair<int, int>, 3> kPosicionesVentas{{{4, 4}, {4, 3}, {6, 4}}};
        if (Azar(2) == 0)
            std::tie(s.posicionEmpresa, s.posicionContraparte) =
                (s.compra ? kPosicionesCompras : kPosicionesVentas)[std::size_t(Azar(3))];
        if (Azar(3) == 0) {
            const int otros[] = {ref::NotaDeCredito, ref::Tique, ref::CierreZ};
            s.tipoComprobante = s.compra ? ref::NotaDeCredito : otros[Azar(3)];
        }
        s.precarga = s.compra && s.posicionContraparte == ref::Inscripto && Azar(3) == 0;
        ref::Entrada e = NuevaReferencia(s);
        const int largo = 4 + Azar(9);
        std::vector<Paso> plan;
        // Most vouchers start with a net at a rate above 0.
        if (Azar(2) == 0)
            plan.push_back({Accion::FilaNueva, 0, kImportes[Azar(5)], ref::NetoGravado, 2 * Azar(2), 0, false});
        for (int i = 0; i < largo; ++i) {
            Paso p;
            if (!plan.empty()) {
                p = plan.front();
                plan.erase(plan.begin());
            } else {
                p = Elegir(e, plan);
            }
            if (const auto v = VisitaDe(e, p)) faltan_.erase(*v);
            if (Aplica(e, p)) AplicarEnReferencia(e, p);
            s.pasos.push_back(p);
        }
        s.salida = Salida(Azar(6));
        // Most ways out store: those are where the rows are compared.
        if (!Guarda(s.salida) && Azar(3) != 0) s.salida = Salida::AltS;
        // Now and then the last amount is left open for the way out to take,
        // or another counterpart's code typed and saved from its box.
        if (!e.Filas().empty() && Azar(4) == 0) {
            const int fila = 1 + Azar(int(e.Filas().size()));
            s.pasos.push_back({Accion::ImporteAbierto, fila, kImportes[Azar(int(std::size(kImportes)))]});
        } else if (Azar(2) == 0) {
            // Another counterpart than the one looked up.
            std::vector<int> otros;
            for (int codigo : s.compra ? std::vector<int>{5, 6, 8} : std::vector<int>{7, 8})
                if (codigo != e.CodigoContraparte()) otros.push_back(codigo);
            s.pasos.push_back({Accion::CodigoSinSalir, 0, otros[std::size_t(Azar(int(otros.size())))]});
            s.salida = Azar(2) == 0 ? Salida::AltS : Salida::Listo;
        }
        return s;
    }

private:
    int Azar(int n) { return int(azar_() % unsigned(n)); }
    static std::vector<int> Modos(bool compra) { return compra ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 1, 3}; }

    std::vector<Paso> Candidatos(const ref::Entrada& e) {
        std::vector<Paso> c;
        const int n = int(e.Filas().size());
        const auto importe = [this] { return kImportes[Azar(int(std::size(kImportes)))]; };
        if (n < 8)
            for (int tipo = 0; tipo < 7; ++tipo)
                c.push_back({Accion::FilaNueva, 0, importe(), tipo, Azar(3), 0, Azar(3) == 0});
        for (int fila = 1; fila <= n; ++fila) {
            const ref::Fila& f = e.Filas()[std::size_t(fila - 1)];
            if (f.importe) c.push_back({Accion::MismoImporte, fila});
            c.push_back({Accion::OtroImporte, fila, importe()});
            if (f.tipo) c.push_back({Accion::MismoTipo, fila});
            for (int tipo = 0; tipo < 7; ++tipo)
                if (f.tipo != tipo) c.push_back({Accion::OtroTipo, fila, 0, tipo});
            if (!f.cuenta.isEmpty()) c.push_back({Accion::MismaCuenta, fila});
            c.push_back({Accion::OtraCuenta, fila, 0, 0, Azar(3)});
            c.push_back({Accion::IvaAMano, fila, kIvas[Azar(int(std::size(kIvas)))]});
            c.push_back({Accion::Borrar, fila});
        }
        // Another counterpart of the same letter: suppliers 5 and 6, customers 7 and 8.
        if (Azar(8) == 0) {
            const int codigo = e.CodigoContraparte();
            if (e.Compra() && (codigo == 5 || codigo == 6)) c.push_back({Accion::Contraparte, 0, 11 - codigo});
            if (!e.Compra()) c.push_back({Accion::Contraparte, 0, 15 - codigo});
        }
        return c;
    }

    Paso Elegir(const ref::Entrada& e, std::vector<Paso>& plan) {
        const std::vector<Paso> candidatos = Candidatos(e);
        std::vector<Paso> nuevos;
        for (const Paso& p : candidatos)
            if (const auto v = VisitaDe(e, p); v && faltan_.count(*v)) nuevos.push_back(p);
        if (!nuevos.empty() && Azar(5) != 0) return nuevos[std::size_t(Azar(int(nuevos.size())))];
        // Visits of this mode that need a voucher total still in the grid:
        // one typed in "Netos", then back to this mode.
        const int modo = e.ModoEnVigor();
        if (modo != ref::Netos && int(e.Filas().size()) < 7 && Azar(2) == 0)
            for (int accion = 1; accion < kAcciones; ++accion)
                if (faltan_.count({e.Compra(), modo, ref::TotalComprobante, accion})) {
                    plan.push_back({Accion::FilaNueva, 0, kImportes[Azar(5)], ref::TotalComprobante, 0, 0, false});
                    plan.push_back({Accion::Modo, 0, 0, 0, 0, modo});
                    return {Accion::Modo, 0, 0, 0, 0, ref::Netos};
                }
        if (Azar(6) == 0) {
            std::vector<int> otros;
            for (int m : Modos(e.Compra()))
                if (m != modo) otros.push_back(m);
            return {Accion::Modo, 0, 0, 0, 0, otros[std::size_t(Azar(int(otros.size())))]};
        }
        return candidatos[std::size_t(Azar(int(candidatos.size())))];
    }

    std::mt19937 azar_;
    std::set<Visita>& faltan_;
};

std::vector<unsigned> Semillas() {
    const QByteArray texto = qgetenv("QOLTA_SEMILLAS");
    if (texto.isEmpty()) return {20261216};
    std::vector<unsigned> semillas;
    for (const QByteArray& s : texto.split(',')) semillas.push_back(s.trimmed().toUInt());
    return semillas;
}

TEST_F(EntradaGenerada, CadaSecuenciaGuardaLoQueLaReferenciaCalcula) {
    constexpr int kMaximo = 200;
    for (unsigned semilla : Semillas()) {
        std::set<Visita> faltan = TodasLasVisitas();
        Generador generador(semilla, faltan);
        int fallos = 0, n = 0;
        for (; n < kMaximo && !faltan.empty() && fallos < 3; ++n) {
            const Secuencia s = generador.Siguiente();
            const Resultado esperado = Esperado(s), obtenido = Obtenido(s);
            if (obtenido == esperado) continue;
            ++fallos;
            const Secuencia corta = Acortar(s);
            ADD_FAILURE() << "semilla " << semilla << ", secuencia " << n << "; la más corta que difiere:\n"
                          << Describir(corta) << "esperado: " << Describir(Esperado(corta))
                          << "\nobtenido: " << Describir(Obtenido(corta));
        }
        std::cout << "semilla " << semilla << ": " << n << " secuencias, " << faltan.size() << " visitas sin hacer\n";
        if (fallos == 0) {
            EXPECT_TRUE(faltan.empty()) << faltan.size() << " visitas de la tabla sin hacer";
        }
    }
}

}  // namespace

namespace {

Paso FilaNueva(std::int64_t importe, int tipo, int cuenta) { return {Accion::FilaNueva, 0, importe, tipo, cuenta}; }
Paso Importe(int fila, std::int64_t importe) { return {Accion::OtroImporte, fila, importe}; }
Paso Con(Accion accion, int fila, std::int64_t valor = 0) { return {accion, fila, valor}; }
Paso Tipo(int fila, int tipo) { return {Accion::OtroTipo, fila, 0, tipo}; }
Paso AModo(int modo) { return {Accion::Modo, 0, 0, 0, 0, modo}; }

// A net's VAT survives the row read again in a total mode, a hand-typed VAT
// an edit that changes nothing, and no typed amount is lost by a split: the
// sequences as a user types them, the voucher stored with Alt+S.
TEST_F(EntradaGenerada, LoTecleadoDeNuevoConservaSuIvaYNingunImporteSePierde) {
    struct Caso {
        const char* nombre;
        Secuencia secuencia;
        std::int64_t interno;
        std::vector<ref::Guardada> filas;
    };
    // Accounts: purchases 0 "Mercaderías" (21 %), 1 "Gastos exentos" (0 %);
    // sales 1 "Ventas exentas" (0 %).
    const ref::Guardada mil{100000, QStringLiteral("1"), 21000, 0, QStringLiteral("NG")};
    const Caso casos[] = {
        {"un neto de Netos, luego Totales comúnes y F2, Enter en su importe",
         {true, 0, false, false, {FilaNueva(100000, ref::NetoGravado, 0), AModo(1), Con(Accion::MismoImporte, 1)}},
         0,
         {mil}},
        {"el mismo neto tecleado otra vez en Totales comúnes",
         {true, 0, false, false, {FilaNueva(100000, ref::NetoGravado, 0), AModo(1), Importe(1, 100000)}},
         0,
         {mil}},
        {"Neto Gravado elegido otra vez en Totales comúnes",
         {true, 0, false, false, {FilaNueva(100000, ref::NetoGravado, 0), AModo(1), Con(Accion::MismoTipo, 1)}},
         0,
         {mil}},
        {"el mismo neto en Cigarrillos",
         {true, 0, false, false, {FilaNueva(100000, ref::NetoGravado, 0), AModo(3), Importe(1, 100000)}},
         0,
         {mil}},
        {"un total de Totales comúnes con su neto corregido",
         {true, 1, false, false, {FilaNueva(121000, ref::TotalComprobante, 0), Importe(1, 100100)}},
         0,
         {{100100, QStringLiteral("1"), 21000, 0, QStringLiteral("NG")}}},
        {"un total en la fila precargada, en Totales comúnes", {true, 1, false, true, {Importe(1, 121000)}}, 0, {mil}},
        {"Total comprobante elegido en la fila precargada antes que su importe",
         {true, 1, false, true, {Tipo(1, ref::TotalComprobante), Importe(1, 121000)}},
         0,
         {mil}},
        {"un total dividido, elegido como total otra vez",
         {true, 1, false, false, {FilaNueva(121000, ref::TotalComprobante, 0), Tipo(1, ref::TotalComprobante)}},
         0,
         {mil}},
        {"el total en la fila precargada, luego Total comprobante elegido",
         {true, 1, false, true, {Importe(1, 121000), Tipo(1, ref::TotalComprobante)}},
         0,
         {mil}},
        {"un IVA a mano en la fila precargada y F2, Enter en su importe",
         {true, 0, false, true, {Importe(1, 100000), Con(Accion::IvaAMano, 1, 20000), Con(Accion::MismoImporte, 1)}},
         0,
         {{100000, QStringLiteral("1"), 20000, 0, QStringLiteral("NG")}}},
        {"un IVA a mano y la misma cuenta elegida otra vez",
         {true,
          0,
          false,
          false,
          {FilaNueva(100000, ref::NetoGravado, 0), Con(Accion::IvaAMano, 1, 20000), Con(Accion::MismaCuenta, 1)}},
         0,
         {{100000, QStringLiteral("1"), 20000, 0, QStringLiteral("NG")}}},
        {"Totales comúnes en una cuenta al 0 %",
         {true, 1, false, false, {FilaNueva(121000, ref::TotalComprobante, 1)}},
         0,
         {{121000, QStringLiteral("4"), 0, 0, QStringLiteral("NG")}}},
        {"un neto dividido, corregido en Netos con un proveedor exento",
         {true,
          1,
          false,
          false,
          {FilaNueva(121000, ref::TotalComprobante, 0), AModo(0), Importe(1, 100100)},
          Salida::AltS,
          ref::Factura,
          ref::Inscripto,
          ref::Exenta},
         0,
         {{100100, QStringLiteral("1"), 21000, 0, QStringLiteral("NG")}}},
        {"un neto dividido de un tique, corregido en Netos",
         {false,
          1,
          false,
          false,
          {FilaNueva(121000, ref::TotalComprobante, 0), AModo(0), Importe(1, 100100)},
          Salida::AltS,
          ref::Tique},
         0,
         {{100100, QStringLiteral("5"), 21000, 0, QStringLiteral("NG")}}},
        {"un neto de un proveedor inscripto, guardado con el código de uno exento",
         {true, 0, false, false, {FilaNueva(100000, ref::NetoGravado, 0), {Accion::CodigoSinSalir, 0, 8}}},
         0,
         {{100000, QStringLiteral("1"), 0, 0, QStringLiteral("NG")}}},
        {"Cigarrillos sobre un total de un centavo",
         {true, 3, false, false, {FilaNueva(1, ref::TotalComprobante, 0)}},
         1,
         {}},
        {"Cigarrillos en una cuenta de compras al 0 %",
         {true, 3, false, false, {FilaNueva(100000, ref::TotalComprobante, 1)}},
         72640,
         {{27360, QStringLiteral("4"), 0, 0, QStringLiteral("NG")}}},
        {"Cigarrillos en una cuenta de ventas al 0 %",
         {false, 3, false, false, {FilaNueva(100000, ref::TotalComprobante, 1)}},
         72640,
         {{27360, QStringLiteral("6"), 0, 0, QStringLiteral("NG")}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Resultado r = Obtenido(c.secuencia);
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(QStringLiteral(", ")).toStdString();
        ASSERT_TRUE(r.guardado);
        EXPECT_EQ(r.impuestoInterno, c.interno);
        EXPECT_EQ(r.filas, c.filas) << Describir(r);
        // The reference agrees.
        EXPECT_EQ(r, Esperado(c.secuencia)) << Describir(Esperado(c.secuencia));
    }
}

}  // namespace
