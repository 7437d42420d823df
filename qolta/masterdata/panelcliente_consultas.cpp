// The counterpart panel's reading half: the searches into its grid, the
// listing, a counterpart's vouchers in the VAT book window and a supplier's
// VAT per imputation account.
#include "masterdata/panelcliente.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "masterdata/frmprovimputacion.h"
#include "shell/busquedaengrilla.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/frmbuscardesc.h"
#include "shell/frmseleccionfecha.h"
#include "shell/listados.h"
#include "shell/mensajeerror.h"
#include "shell/tablaslibro.h"
#include "shell/periodo.h"
#include "shell/servicios.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qolta {

namespace {

// A period "MM-yyyy" as a Jet date literal (the first of the month); any
// other text fails before it can reach the statement.
QString PeriodoSQL(const QString& periodo) {
    if (!EsPeriodo(periodo))
        com::Raise(com::err::TypeMismatch, QStringLiteral("PanelCliente"), QStringLiteral("Período incorrecto: ") + periodo);
    return QLatin1Char('#') + periodo + QLatin1Char('#');
}

}  // namespace

// ---- searches --------------------------------------------------------------------------

// The exact kind compares with "=", which ignores case: a name holding "%"
// or "_" finds only itself.
void PanelCliente::BuscarClientesPorDescripcion(bool silenciosa) {
    BuscarPor(QStringLiteral("razonsocial"), silenciosa, QStringLiteral("Buscar por nombre"),
              QStringLiteral("BuscarClientesPorDescripcion"));
}

// A CUIT is usually searched whole: the prompt opens on the exact kind.
void PanelCliente::BuscarClientesPorCUIT() {
    ui::Ventana<frmBuscarDesc>::Instancia().optBuscar[frmBuscarDesc::Exacta]->setChecked(true);
    BuscarPor(QStringLiteral("CUIT"), false, QStringLiteral("Buscar por CUIT"), QStringLiteral("BuscarClientesPorCUIT"));
}

// Code and name of the counterparts whose column matches, by name.
void PanelCliente::BuscarPor(const QString& columna, bool silenciosa, const QString& titulo, const QString& etiqueta) {
    // The search lists the current company's records: from a panel left on
    // another company, nothing.
    if (!EmpresaDeVentanaVigente(*this)) return;
    BuscarEnGrilla(
        *grdCliente, silenciosa, titulo,
        [this, columna](const Busqueda& b) {
            // A CUIT is found by its digits, however it was typed or stored.
            const bool porCuit = columna.compare(QLatin1String("CUIT"), Qt::CaseInsensitive) == 0;
            return QStringLiteral("SELECT %1, razonsocial FROM %2 WHERE %3 ORDER BY razonsocial")
                .arg(Clave(), Tabla(), porCuit ? b.CondicionCUIT(columna) : b.Condicion(columna));
        },
        etiqueta, &ConexionDeVentana(*this));
}

// ---- listing ---------------------------------------------------------------------------

// The template selects the counterparts itself and appends the filter, built
// here with the name quoted.
void PanelCliente::ImprimirListado() {
    const auto busqueda = PedirBusqueda(Proveedores() ? QStringLiteral("Imprimir proveedores por su nombre")
                                                      : QStringLiteral("Imprimir clientes por su nombre"));
    if (!busqueda) return;
    qolta::ImprimirListado(Proveedores() ? QStringLiteral("proveedores") : QStringLiteral("clientes"), ConexionDeVentana(*this),
                           {{QStringLiteral("EMPRESA"), EmpresaActual().razonSocial},
                            {QStringLiteral("FILTRO"), QStringLiteral("AND ") + busqueda->Condicion(QStringLiteral("razonsocial"))}},
                           QStringLiteral("PanelCliente_ImprimirListado"));
}

// ---- the buttons -----------------------------------------------------------------------

void PanelCliente::btnCliente_Click(int indice) {
    if (indice == 0)
        DiscriminarIVA();
    else if (indice == 1)
        BuscarComprobantesEnElPeriodo();
}

void PanelCliente::DiscriminarIVA() {
    if (!Proveedores()) return;
    const auto codigo = EnteroSQL(txtCliente[0]->text());
    if (!codigo) return;
    frmProvImputacion& ventana = ui::Ventana<frmProvImputacion>::Instancia();
    ventana.CodigoProveedor(codigo->toInt());
    ventana.NombreProveedor(txtCliente[1]->text());
    ventana.MostrarIVAPorImputacion();
    ui::MostrarModal(ventana);
}

void PanelCliente::AbrirComprobantesEnElPeriodo(const QString& desde, const QString& hasta, std::int32_t codigo,
                                                ado::Recordset& rsComprobantes, ado::Recordset& rsImportes) const {
    const TablasDeLibro& libro = TablasDe(Proveedores());
    const QString facturas = QLatin1String(libro.facturas);
    const QString importes = QLatin1String(libro.importes);
    const QString idFactura = QLatin1String(libro.idFactura);
    const QString idContraparte = QLatin1String(libro.idContraparte);
    const QString condicion = QStringLiteral("cdate(%1.Periodo) BETWEEN %2 AND %3 AND %4.%5 = %6")
                                  .arg(facturas, PeriodoSQL(desde), PeriodoSQL(hasta), Tabla(), Clave())
                                  .arg(codigo);

    rsComprobantes.SetCursorLocation(ado::adUseClient);
    rsComprobantes.Open(QStringLiteral("SELECT %1.*, %2.razonsocial, %2.cuit, %2.posicionIVA FROM %2 INNER JOIN %1 ON %2.%3 = %1.%4 "
                                       "WHERE %5 ORDER BY %1.Fecha")
                            .arg(facturas, Tabla(), Clave(), idContraparte, condicion),
                        ConexionDeVentana(*this), ado::adOpenStatic);
    rsComprobantes.SetActiveConnection(nullptr);

    rsImportes.SetCursorLocation(ado::adUseClient);
    rsImportes.Open(QStringLiteral("SELECT Sum(%1.Importe), Sum(%1.ValorIvaInscr), %1.TipoImporte, %1.%2 "
                                   "FROM %1 INNER JOIN (%3 INNER JOIN %4 ON %3.%5 = %4.%6) ON %1.%2 = %3.%2 "
                                   "WHERE %7 GROUP BY %1.%2, %1.TipoImporte")
                        .arg(importes, idFactura, facturas, Tabla(), idContraparte, Clave(), condicion),
                    ConexionDeVentana(*this), ado::adOpenStatic);
    rsImportes.SetActiveConnection(nullptr);
}

// The VAT book window shows the counterpart's vouchers of a range of periods;
// it is shown modal over the panel.
void PanelCliente::BuscarComprobantesEnElPeriodo() {
    try {
        frmSeleccionFecha& periodos = ui::Ventana<frmSeleccionFecha>::Instancia();
        ui::MostrarModal(periodos);
        const QString desde = ui::Ventana<frmSeleccionFecha>::Instancia().FechaInicial();
        const QString hasta = ui::Ventana<frmSeleccionFecha>::Instancia().FechaFinal();
        const auto codigo = EnteroSQL(txtCliente[0]->text());
        if (!codigo) com::Raise(com::err::TypeMismatch, QStringLiteral("PanelCliente"), QStringLiteral("Código incorrecto"));

        ui::RelojArena reloj;
        ado::Recordset comprobantes;
        ado::Recordset importes;
        AbrirComprobantesEnElPeriodo(desde, hasta, codigo->toInt(), comprobantes, importes);
        if (comprobantes.Eof()) {
            ui::MsgBox(QStringLiteral("El %1 en el período ingresado no tiene comprobantes cargados").arg(Contraparte()), ui::vbInformation,
                       QStringLiteral("Comprobantes inexistente"));
            return;
        }
        ComprobantesDeContraparte libro;
        libro.proveedores = Proveedores();
        libro.idContraparte = codigo->toInt();
        libro.nombre = txtCliente[1]->text();
        libro.desde = desde;
        libro.hasta = hasta;
        libro.comprobantes = &comprobantes;
        libro.importes = &importes;
        MostrarLibroDeContraparte(libro);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("BuscarComprobantesEnElPeriodo"));
    }
}

}  // namespace qolta
