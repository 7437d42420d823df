/*
 * Helpers shared by the data-entry windows, all working through one client connection that
 * SetConexionBase must hand over before any database member runs. They build and run SQL for new
 * codes, descriptions and last insert ids, and set toolbar icons and enabled states by 1-based
 * button position. DefinirPermisosUsuario reads a user's rights for a window from
 * secciones_sistema, permisos, perfiles and usuarios, and applies each row to the control it
 * names, choosing the handler by the name's three-letter prefix. Searches drive the single
 * instances of frmBuscarCodigo, frmBuscarDesc and frmResultadoBusqueda, append a condition to the
 * caller's SQL, fill a grid, and store the picked description and id in members.
 */
#include "pelmora/funcionesabm.h"

#include "ado/jetsql.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "pelmora/recursos.h"
#include "pelmora/rellenogrilla.h"
#include "pelmora/ventanasbusqueda.h"
#include "report/reportengine.h"
#include "ui/commondialog.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>
#include <functional>

namespace pelmora {
namespace {

// The factory makes a new instance per request, so each one holds its own connection and last
// search pick.
const com::ClassRegistration registro(QStringLiteral("Pelmora.FuncionesABM"), FuncionesABM::kClassId,
                                      [] { return std::make_unique<FuncionesABM>(); });

const QString kFuente = QStringLiteral("Pelmora.FuncionesABM");

// The platform's errors for a control a window does not have.
constexpr std::int32_t ErrControlNoEncontrado = 730;
constexpr std::int32_t ErrElementoInexistente = 340;

// Text for SQL: between apostrophes, every apostrophe inside doubled.
QString Texto(const QString& texto) { return ado::jet::TextLiteral(texto); }

// ---- toolbar ----

QAction* Boton(QToolBar& tlb, int posicion) {
    // Positions are 1-based: position 1 is acciones[0], and 0 or anything above the count raises
    // SubscriptOutOfRange.
    const QList<QAction*> acciones = tlb.actions();
    if (posicion < 1 || posicion > acciones.size())
        com::Raise(com::err::SubscriptOutOfRange, QStringLiteral("Toolbar"), QStringLiteral("Índice fuera de los límites"));
    return acciones[posicion - 1];
}

void Habilitar(QToolBar& tlb, std::initializer_list<std::pair<int, bool>> estados) {
    // Pairs are applied in list order; a bad position raises midway and leaves the earlier buttons
    // already changed.
    for (auto [boton, activo] : estados) Boton(tlb, boton)->setEnabled(activo);
}

// ---- permissions ----

// A permission value: 0 is off, any other number on; Null is an error here.
bool Encendido(const com::Variant& permiso) { return permiso.CDbl() != 0; }

// One row of a permission query, fields in column order; the first three letters of nombre choose
// the handler in Aplicar.
struct Seccion {
    QString nombre;
    com::Variant indice;
    com::Variant subcontrol;
    com::Variant subindice;
    com::Variant permiso;
    com::Variant propiedad;
};

// A panel (a user control: "pnl" and its own name) holds controls of its own,
// which are not the window's.
bool EsPanel(const QObject* o) { return o->objectName().startsWith(QLatin1String("pnl"), Qt::CaseInsensitive); }

// The window's controls of that name: its descendants, those inside frames and
// other containers included, but none inside a panel.
void PorNombre(const QObject& padre, const QString& nombre, QList<QObject*>& r) {
    // Names match case-insensitively, and a panel can match itself; only the search below it
    // stops. Depth-first order decides which match comes first.
    for (QObject* o : padre.children()) {
        if (o->objectName().compare(nombre, Qt::CaseInsensitive) == 0) r << o;
        if (!EsPanel(o)) PorNombre(*o, nombre, r);
    }
}

QList<QObject*> PorNombre(QWidget& ventana, const QString& nombre) {
    QList<QObject*> r;
    PorNombre(ventana, nombre, r);
    return r;
}

// The control named `nombre`, or element `indice` of that control array.
QObject* Control(QWidget& ventana, const QString& nombre, const com::Variant& indice) {
    const QList<QObject*> candidatos = PorNombre(ventana, nombre);
    if (candidatos.isEmpty())
        com::Raise(ErrControlNoEncontrado, ventana.objectName(), QStringLiteral("No se encontró el control '%1'").arg(nombre));
    // Without an index the first match found is returned, even when the name belongs to a control
    // array.
    if (indice.IsNull() || indice.IsEmpty()) return candidatos.first();
    const std::int32_t i = indice.CLng();
    for (QObject* o : candidatos) {
        const QVariant propio = o->property("Index");
        // Array elements are told apart by their dynamic "Index" property. Example: indice 2 picks
        // the btnX whose Index is 2, wherever it sits in the tree.
        if (propio.isValid() && propio.toInt() == i) return o;
    }
    com::Raise(ErrElementoInexistente, ventana.objectName(),
               QStringLiteral("El elemento %1 de la matriz de controles '%2' no existe").arg(i).arg(nombre));
}

void Propiedad(QObject* o, const char* nombre, bool valor) {
    // A QMenu is handled through its menuAction, so enabling or hiding acts on the menu's entry
    // where it is shown.
    if (auto* menu = qobject_cast<QMenu*>(o)) o = menu->menuAction();
    // QObject::setProperty returns false for a name that is not a declared property, which is
    // taken as the control lacking it.
    if (!o->setProperty(nombre, valor))
        com::Raise(com::err::NoSuchMember, o->objectName(),
                   QStringLiteral("El objeto no admite la propiedad %1").arg(QLatin1String(nombre)));
}

void HabilitarControl(QObject* o, const com::Variant& permiso) { Propiedad(o, "enabled", Encendido(permiso)); }

void MostrarControl(QObject* o, const com::Variant& permiso) {
    // A Null value is the row's error, not one of setting Visible: it goes on.
    const bool visible = Encendido(permiso);
    try {
        Propiedad(o, "visible", visible);
    } catch (const com::Error&) {
        // A menu that cannot be shown or hidden keeps its state.
    }
}

void AplicarPermisoBarra(const Seccion& s, QWidget& ventana) {
    // The toolbar is looked up without an index; the row's indice is the 1-based button position
    // instead.
    auto* tlb = qobject_cast<QToolBar*>(Control(ventana, s.nombre, com::Variant::Null()));
    if (!tlb) com::Raise(com::err::NoSuchMember, s.nombre, QStringLiteral("El control no es una barra de herramientas"));
    QAction* boton = Boton(*tlb, s.indice.CLng());
    // Any non-Null subcontrol means the permission targets an entry of the button's drop-down
    // menu, numbered from 1 by subindice. Example: indice 3, subindice 2 is the second entry under
    // the third button.
    if (s.subcontrol.IsNull()) {
        HabilitarControl(boton, s.permiso);
        return;
    }
    QMenu* menu = boton->menu();
    if (!menu) com::Raise(com::err::SubscriptOutOfRange, s.nombre, QStringLiteral("El botón no tiene menú"));
    const QList<QAction*> entradas = menu->actions();
    const std::int32_t sub = s.subindice.CLng();
    if (sub < 1 || sub > entradas.size())
        com::Raise(com::err::SubscriptOutOfRange, s.nombre, QStringLiteral("Índice fuera de los límites"));
    HabilitarControl(entradas[sub - 1], s.permiso);
}

void AplicarPermisoControl(const Seccion& s, QWidget& ventana) {
    try {
        // Any com::Error from finding the control or setting it is dropped, so such rows never
        // reach the caller's error path.
        HabilitarControl(Control(ventana, s.nombre, s.indice), s.permiso);
    } catch (const com::Error&) {
        // Labels and buttons that the window lacks are passed over.
    }
}

void AplicarPermisoGrilla(const Seccion& s, QWidget& ventana) {
    auto* grd = qobject_cast<grid::Grilla*>(Control(ventana, s.nombre, s.indice));
    if (!grd) com::Raise(com::err::NoSuchMember, s.nombre, QStringLiteral("El control no es una grilla"));
    // Unlike the other handlers, a Null permission allows here.
    const bool si = s.permiso.IsNull() || Encendido(s.permiso);
    const QString derecho = s.propiedad.ToText().toLower();
    // Names are compared in lower case, and unknown ones change nothing. Allowing add-new also
    // turns editing on, but refusing it leaves editing as it was.
    if (derecho == QLatin1String("allowaddnew")) {
        grd->SetAllowAddNew(si);
        if (si) grd->SetAllowEdit(true);
    } else if (derecho == QLatin1String("allowedit")) {
        grd->SetAllowEdit(si);
    } else if (derecho == QLatin1String("allowdelete")) {
        grd->SetAllowDelete(si);
    }
}

// The row's value as a panel's method receives it, unchanged: Null as a null
// QVariant, a number as that number.
QVariant ValorParaPanel(const com::Variant& permiso) {
    // Empty goes to the panel as a null QVariant, the same as Null; anything neither integer nor
    // double goes as text.
    if (permiso.IsNull() || permiso.IsEmpty()) return {};
    if (permiso.IsInteger()) return QVariant::fromValue(permiso.IntegerValue());
    if (permiso.IsDouble()) return permiso.DoubleValue();
    return permiso.ToText();
}

void AplicarPermisoPanel(const Seccion& s, QWidget& ventana) {
    QObject* panel = Control(ventana, s.nombre, s.indice);
    if (!s.propiedad.IsNull() && !s.propiedad.ToText().isEmpty()) {
        const QString propiedad = s.propiedad.ToText();
        const QVariant permiso = ValorParaPanel(s.permiso);
        // The call is synchronous, and a panel lacking an invokable
        // MetodoGenericoDeSeguridad(QString, QVariant) makes invokeMethod return false.
        if (!QMetaObject::invokeMethod(panel, "MetodoGenericoDeSeguridad", Qt::DirectConnection, Q_ARG(QString, propiedad),
                                       Q_ARG(QVariant, permiso)))
            com::Raise(com::err::NoSuchMember, s.nombre,
                       QStringLiteral("El panel no admite el método MetodoGenericoDeSeguridad"));
        return;
    }
    // Without a property name the panel is enabled or disabled like a plain control.
    HabilitarControl(panel, s.permiso);
}

void AplicarPermisoMenu(const Seccion& s, QWidget& ventana) {
    // Menus are shown or hidden instead of enabled.
    MostrarControl(Control(ventana, s.nombre, s.indice), s.permiso);
}

void Aplicar(const Seccion& s, QWidget& ventana) {
    // The prefix is compared case-sensitively, unlike the control lookup: "mnuArchivo" is handled
    // but "MnuArchivo" is passed over, as is any other prefix.
    const QString clase = s.nombre.left(3);
    if (clase == QLatin1String("tlb"))
        AplicarPermisoBarra(s, ventana);
    else if (clase == QLatin1String("lbl") || clase == QLatin1String("btn"))
        AplicarPermisoControl(s, ventana);
    else if (clase == QLatin1String("grd"))
        AplicarPermisoGrilla(s, ventana);
    else if (clase == QLatin1String("pnl"))
        AplicarPermisoPanel(s, ventana);
    else if (clase == QLatin1String("mnu"))
        AplicarPermisoMenu(s, ventana);
}

// The section turned off, whatever fails on the way.
void Denegar(Seccion s, QWidget& ventana) {
    // s is a copy, so the caller's row keeps its value. A 0 disables, hides, refuses grid rights,
    // and reaches a panel method as the number 0.
    s.permiso = com::Variant(0);
    try {
        Aplicar(s, ventana);
    } catch (const com::Error&) {
    }
}

std::vector<Seccion> Leer(ado::Recordset& rs) {
    std::vector<Seccion> r;
    while (!rs.Eof()) {
        // Columns are read by position, so both permission queries must keep this column order.
        r.push_back({rs(0).Value().ToText(), rs(1).Value(), rs(2).Value(), rs(3).Value(), rs(4).Value(), rs(5).Value()});
        rs.MoveNext();
    }
    return r;
}

// The window key of a call: the window's name, and "-" with the panel's.
QString Clave(const QWidget& ventana, const QString& panel) {
    // Example: "frmClientes" with panel "pnlDatos" gives "frmClientes-pnlDatos"; the callers
    // uppercase it.
    return panel.isEmpty() ? ventana.objectName() : ventana.objectName() + QLatin1Char('-') + panel;
}

// ---- searches ----

// The tail of a description filter by match kind: the typed text quoted, and
// searched as it stands (its own % and _ are no wildcards).
QString Marco(int tipo, const QString& texto) {
    // Kind 0 is an equality; kinds 1 and 2 and any other value, negative ones included, build a
    // LIKE condition through ado::jet::LikeCondition with different flag pairs.
    switch (tipo) {
        case 0: return QStringLiteral(" = ") + Texto(texto);
        case 1: return ado::jet::LikeCondition(texto, false, true);
        case 2: return ado::jet::LikeCondition(texto, true, false);
        default: return ado::jet::LikeCondition(texto, true, true);
    }
}

QString CondicionDescripcion(int tipo, const QString& campo, const QString& texto) {
    const QString u = QStringLiteral("UPPER(") + campo + QLatin1Char(')');
    // Kind 0 is written without a blank before the equals sign.
    if (tipo == 0) return u + QStringLiteral("= ") + Texto(texto.toUpper());
    return u + Marco(tipo, texto.toUpper());
}

// A code of the code dialog as a number: the boxes hold digits only, but a
// code too long for a number can match no record.
std::optional<qulonglong> Codigo(const QString& texto) {
    bool ok = false;
    // toULongLong fails on anything but digits and on values past the largest qulonglong, such as
    // "18446744073709551616".
    const qulonglong n = texto.toULongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

// ===========================================================================
// ListaImagenes

void ListaImagenes::Add(const QIcon& imagen, int indice) {
    // Positions are 1-based. An index outside 1..size appends, so the first Add to an empty list
    // appends whatever index it names; inside the range, later images move back one.
    if (indice < 1 || indice > imagenes_.size())
        imagenes_.append(imagen);
    else
        imagenes_.insert(indice - 1, imagen);
}

QIcon ListaImagenes::Item(int numero) const {
    if (numero < 1 || numero > imagenes_.size())
        com::Raise(com::err::SubscriptOutOfRange, QStringLiteral("ImageList"), QStringLiteral("Índice fuera de los límites"));
    return imagenes_[numero - 1];
}

// ===========================================================================
// Frame and connection

void FuncionesABM::SetConexionBase(ado::Connection& conexion) { conexion_.Tomar(conexion); }

ado::Connection& FuncionesABM::Conexion() const {
    ado::Connection* cn = conexion_.Conexion();
    // Raises ObjectVariableNotSet both before SetConexionBase and once the client has destroyed
    // its connection.
    if (!cn) com::Raise(com::err::ObjectVariableNotSet, kFuente);
    return *cn;
}

QString FuncionesABM::ProveedorDeLaConexion() const { return Conexion().Provider(); }

ado::Recordset FuncionesABM::AbrirDesconectado(const QString& sql, ado::LockTypeEnum bloqueo) const {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, Conexion(), ado::adOpenForwardOnly, bloqueo);
    // Detaching after Open keeps the client-side rows readable without the connection.
    rs.SetActiveConnection(nullptr);
    return rs;
}

// ===========================================================================
// Toolbar and icons

void FuncionesABM::CargarIconos(ListaImagenes& lstimg, QToolBar& tlb) {
    const char* nombres[9] = {"nuevo", "guardar", "modificar", "eliminar", "imprimir", "lupa", "cancelar", "ayuda", "volver"};
    // Each icon is inserted at position i+1, so the nine come first even in a list that already
    // holds images, and Item(1..9) returns them.
    for (int i = 0; i < 9; ++i) lstimg.Add(IconoRecurso(QLatin1String(nombres[i])), i + 1);
    // Buttons 2 to 10 get the icons and button 1 is untouched; a toolbar with fewer than 10
    // actions raises partway through.
    for (int i = 0; i < 9; ++i) Boton(tlb, i + 2)->setIcon(lstimg.Item(i + 1));
}

void FuncionesABM::CargarIconoIndividual(ListaImagenes& lstimg, QToolBar& tlb, std::int32_t lngIndice,
                                         const QString& strNombreIcono) {
    // Count()+1 is past the end, so the image is always appended, and the next line reads it back
    // as the last item.
    lstimg.Add(IconoRecurso(strNombreIcono), lstimg.Count() + 1);
    Boton(tlb, lngIndice)->setIcon(lstimg.Item(lstimg.Count()));
}

QIcon FuncionesABM::ObtenerIcono(const QString& strNombre) {
    // An empty name returns a null icon without a resource lookup.
    if (strNombre.isEmpty()) return {};
    return IconoRecurso(strNombre);
}

void FuncionesABM::HabilitarNuevo(QToolBar& tlb) {
    // Buttons 3 and 8 take the opposite state to the rest; button 9 is set by neither method. With
    // CargarIconos' layout these are guardar, cancelar and ayuda.
    Habilitar(tlb, {{2, true}, {10, true}, {7, true}, {5, true}, {4, true}, {3, false}, {8, false}, {6, true}});
}

void FuncionesABM::DeshabilitarNuevo(QToolBar& tlb) {
    Habilitar(tlb, {{2, false}, {7, false}, {5, false}, {4, false}, {3, true}, {8, true}, {6, false}, {10, false}});
}

// ===========================================================================
// SQL utilities

ado::Recordset FuncionesABM::EjecutarConsultaSQL(const QString& strCampos, const QString& strWhere, const QString& strFrom,
                                                 const QString& strOrderBy) {
    QString sql;
    if (!strCampos.isEmpty() && !strFrom.isEmpty()) {
        // Example: campos "id,nombre", from "clientes", order "nombre" gives "SELECT id,nombre
        // FROM clientes ORDER BY nombre". With campos or from empty, sql stays empty.
        sql = QStringLiteral("SELECT ") + strCampos + QStringLiteral(" FROM ") + strFrom;
        if (!strWhere.isEmpty()) sql += QStringLiteral(" WHERE ") + strWhere;
        if (!strOrderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + strOrderBy;
    }
    ado::Recordset rs;
    // Unlike AbrirDesconectado, this recordset stays tied to the connection.
    rs.Open(sql, Conexion(), ado::adOpenForwardOnly);
    return rs;
}

std::int32_t FuncionesABM::CodigoNuevo(const QString& sql) {
    ado::Recordset rs = AbrirDesconectado(sql);
    // No row, or a Null maximum from an empty table, gives 1; otherwise the maximum plus one, so
    // 41 gives 42.
    if (rs.Eof()) return 1;
    const com::Variant maximo = rs(0).Value();
    if (maximo.IsNull()) return 1;
    return maximo.CLng() + 1;
}

std::int32_t FuncionesABM::CodigoNuevoRegistro(const QString& strCampo, const QString& strTabla) {
    return CodigoNuevo(QStringLiteral("SELECT MAX(") + strCampo + QStringLiteral(") FROM ") + strTabla +
                       QStringLiteral(" ORDER BY ") + strCampo);
}

std::int32_t FuncionesABM::CodigoNuevoRegistroFirebird(const QString& strCampo, const QString& strTabla) {
    // The same query as CodigoNuevoRegistro without its ORDER BY clause.
    return CodigoNuevo(QStringLiteral("SELECT MAX(") + strCampo + QStringLiteral(") FROM ") + strTabla);
}

QString FuncionesABM::DescripcionDeTabla(const QString& strSQL) {
    // Only text starting with SELECT, in any case, runs; the result is the first column of the
    // first row, or empty when there is no row.
    if (strSQL.left(6).toUpper() != QLatin1String("SELECT")) return {};
    ado::Recordset rs = AbrirDesconectado(strSQL, ado::adLockReadOnly);
    if (rs.Eof()) return {};
    return rs(0).Value().CStr();
}

std::int32_t FuncionesABM::UltimoIdAlta_MySQL() {
    const QString proveedor = ProveedorDeLaConexion();
    QString sql;
    // Only these two provider strings choose a statement; a Null or missing value gives 0.
    if (proveedor == QLatin1String("MSDASQL.1"))
        sql = QStringLiteral("SELECT LAST_INSERT_ID();");
    else if (proveedor == QLatin1String("SQLOLEDB.1"))
        sql = QStringLiteral("SELECT  Scope_Identity();");
    ado::Recordset rs = AbrirDesconectado(sql);
    std::int32_t id = 0;
    if (!rs.Eof() && !rs(0).Value().IsNull()) id = rs(0).Value().CLng();
    rs.Close();
    return id;
}

// ===========================================================================
// Entry checks

bool FuncionesABM::NumeroIngresadoCorrecto(const QString& strValor, bool blnMayorACero, bool blnObligatorio,
                                           bool blnPermitirValor0) {
    const QString titulo = QStringLiteral("Valor numérico incorrecto");
    // Checks run in this order. An empty value that is not obligatory moves on to the numeric
    // test, and a non-numeric value returns false without a message.
    if (strValor.isEmpty() && blnObligatorio) {
        ui::MsgBox(QStringLiteral("El valor numérico ingresado no puede estar en blanco ya que es obligatorio."),
                   ui::vbInformation + ui::vbOKOnly, QStringLiteral("Valor numérico obligatorio"));
        return false;
    }
    if (!com::IsNumeric(com::Variant(strValor))) return false;
    // Without blnMayorACero any number passes, negatives included.
    if (!blnMayorACero) return true;
    const double valor = com::Variant(strValor).CDbl();
    if (valor < 0) {
        ui::MsgBox(QStringLiteral("El valor numérico ingresado no puede ser menor a 0."), ui::vbInformation + ui::vbOKOnly, titulo);
        return false;
    }
    // Example: with blnMayorACero, "-3" gets the "menor a 0" message, "0" passes only with
    // blnPermitirValor0, and "5" passes.
    if (blnPermitirValor0 || valor != 0) return true;
    ui::MsgBox(QStringLiteral("El valor numérico ingresado debe ser un valor mayor a 0."), ui::vbInformation + ui::vbOKOnly,
               titulo);
    return false;
}

bool FuncionesABM::CadenaIngresadaCorrecta(const QString& strValor, bool blnObligatorio) {
    // Only emptiness is tested; a text of blanks passes.
    if (blnObligatorio && strValor.isEmpty()) {
        ui::MsgBox(QStringLiteral("La cadena de texto ingresada no puede estar en blanco ya que es obligatorio su ingreso."),
                   ui::vbInformation + ui::vbOKOnly, QStringLiteral("Cadena de texto incorrecta"));
        return false;
    }
    return true;
}

// ===========================================================================
// Image dialog and printing

void FuncionesABM::AbrirVentanaComunImagen(ui::CommonDialog& vntCtrl, QString& strDestino) {
    vntCtrl.SetFilter(QStringLiteral("Imágenes (*.GIF,*.JPG,*.BMP)|*.gif;*.jpg;*.bmp"));
    vntCtrl.SetFlags(ui::cdlOFNHideReadOnly);
    vntCtrl.ShowOpen();
    // strDestino changes only when the dialog returns a file name.
    if (!vntCtrl.FileName().isEmpty()) strDestino = vntCtrl.FileName();
}

namespace {
void PasarParametros(report::ReportEngine& motor, const QList<com::Variant>& parametros) {
    // The list alternates name and value: {"DESDE", 1, "HASTA", 9} sets two parameters, and a
    // trailing name without a value is ignored.
    for (int i = 0; i + 1 < parametros.size(); i += 2) motor.SetParamValue(parametros[i].CStr(), parametros[i + 1]);
}
}  // namespace

void FuncionesABM::ImprimirReportMan(report::ReportEngine& vntCtrl, const QString& strNombreReporte, bool blnPrevisualizar,
                                     const QList<com::Variant>& strParametros) {
    if (strNombreReporte.isEmpty()) return;
    vntCtrl.SetFileName(strNombreReporte);
    // The report connection comes from the object's stored name and string, not from the
    // parameters.
    vntCtrl.SetDatabaseConnectionString(nombreConexionReporte_, cadenaConexionReporte_);
    PasarParametros(vntCtrl, strParametros);
    vntCtrl.SetShowProgress(false);
    vntCtrl.SetPreview(blnPrevisualizar);
    vntCtrl.Execute();
}

void FuncionesABM::ImprimirListadoABMReportMan(const QString& strNombreConexion, const QString& strConexion,
                                               const QString& strCampo, const QString& strMensaje, bool blnFirebird,
                                               report::ReportEngine& vntCtrl, bool blnPrevisualizar,
                                               const QString& strNombreReporte, const QList<com::Variant>& strParametros) {
    if (strNombreReporte.isEmpty()) return;
    vntCtrl.SetFileName(strNombreReporte);
    // With strConexion empty, the report keeps the connection settings it already had.
    if (!strConexion.isEmpty()) vntCtrl.SetDatabaseConnectionString(strNombreConexion, strConexion);
    {
        frmBuscarDesc& dlg = ui::Ventana<frmBuscarDesc>::Instancia();
        dlg.setWindowTitle(strMensaje);
        ui::MostrarModal(dlg);
    }
    // The instance is fetched again after the modal window closes, and is not held from before it.
    frmBuscarDesc& dlg = ui::Ventana<frmBuscarDesc>::Instancia();
    const QString descripcion = dlg.Descripcion();
    if (descripcion.isEmpty()) return;
    // Example: campo "nombre", blnFirebird true, kind 0, "ana" gives "AND UPPER(nombre) = 'ANA'".
    // Without Firebird the bare field is compared with the uppercased text.
    QString filtro = blnFirebird ? QStringLiteral("AND UPPER(") + strCampo + QLatin1Char(')') : QStringLiteral("AND ") + strCampo;
    filtro += Marco(dlg.TipoConsulta(), descripcion.toUpper());
    PasarParametros(vntCtrl, strParametros);
    vntCtrl.SetParamValue(QStringLiteral("FILTRO"), filtro);
    vntCtrl.SetShowProgress(false);
    vntCtrl.SetPreview(blnPrevisualizar);
    vntCtrl.Execute();
}

// ===========================================================================
// Permissions

void FuncionesABM::DefinirPermisosUsuario(std::int32_t lngIdUsuario, QWidget& frmVentana, const QString& strNombrePanel,
                                          const QString& strControl) {
    // An administrator id that is no number fails here (13), before anything
    // is read or changed.
    if (com::Variant(usuarioSysDBA_).CLng() == lngIdUsuario) return;
    // Example: "frmClientes" with "pnlDatos" becomes 'FRMCLIENTES-PNLDATOS', quoted for SQL.
    const QString clave = Texto(Clave(frmVentana, strNombrePanel).toUpper());
    // strControl limits both halves of the query to one section name.
    const QString filtroControl = strControl.isEmpty() ? QString() : QStringLiteral(" AND UPPER(nombre)=") + Texto(strControl.toUpper());
    std::vector<Seccion> secciones;
    try {
        const QString id = QString::number(lngIdUsuario);
        // The first half gives the user's profile rights for the window's sections. The second
        // gives 0 for each section of the window that has no right in that profile, so every
        // section appears and a missing right means off.
        const QString sql =
            QStringLiteral("SELECT secciones_sistema.nombre,indice,subcontrol,subindice,permiso,propiedad_ctl ") +
            QStringLiteral("FROM secciones_sistema LEFT JOIN permisos ON ") +
            QStringLiteral("secciones_sistema.idseccion=permisos.idseccion ") +
            QStringLiteral("INNER JOIN perfiles ON perfiles.idperfil=permisos.idperfil ") +
            QStringLiteral("INNER JOIN usuarios ON perfiles.idperfil=usuarios.idperfil ") + QStringLiteral("WHERE idusuario=") + id +
            QStringLiteral(" AND UPPER(ventana)=") + clave + filtroControl + QStringLiteral(" UNION ") +
            QStringLiteral("SELECT secciones_sistema.nombre,indice,subcontrol,subindice,0,propiedad_ctl ") +
            QStringLiteral("From secciones_sistema WHERE UPPER(ventana)=") + clave + QStringLiteral(" and idseccion not in(") +
            QStringLiteral("SELECT idseccion FROM permisos,perfiles,usuarios where idusuario=") + id +
            QStringLiteral(" AND perfiles.idperfil=permisos.idperfil ") + QStringLiteral(" AND perfiles.idperfil=usuarios.idperfil )") +
            filtroControl;
        ado::Recordset rs;
        rs.Open(sql, Conexion(), ado::adOpenForwardOnly);
        secciones = Leer(rs);
    } catch (const com::Error&) {
        // The rights could not be read: every section this call governs goes
        // off, exactly as a denying right would set it, so a failure never
        // leaves a control open to the user and the next call that reads the
        // rights sets every one of them again. When not even the sections can
        // be read, what the call governs is unknown and nothing changes.
        try {
            ado::Recordset rs;
            rs.Open(QStringLiteral("SELECT nombre,indice,subcontrol,subindice,0,propiedad_ctl FROM secciones_sistema "
                                   "WHERE UPPER(ventana)=") +
                        clave + filtroControl,
                    Conexion(), ado::adOpenForwardOnly);
            for (const Seccion& s : Leer(rs)) Denegar(s, frmVentana);
        } catch (const com::Error&) {
        }
        // The original read error passes on after the denials.
        throw;
    }
    for (std::size_t i = 0; i < secciones.size(); ++i) {
        try {
            // Handlers for lbl, btn and mnu rows swallow most errors themselves, so the failures
            // reaching here come mostly from toolbar, grid and panel rows.
            Aplicar(secciones[i], frmVentana);
        } catch (const com::Error&) {
            // The failing row and those after it are not left as they were: they go off.
            for (std::size_t j = i; j < secciones.size(); ++j) Denegar(secciones[j], frmVentana);
            throw;
        }
    }
}

void FuncionesABM::HabilitarTodosPermisoVentana(QWidget& frmVentana) {
    // Every section gets -1, which Encendido takes as on. The key is the window name alone, so
    // sections keyed to a panel are left out, and a failing row raises with no denial.
    const QString sql = QStringLiteral("SELECT secciones_sistema.nombre,indice,subcontrol,subindice,-1 as permiso,propiedad_ctl ") +
                        QStringLiteral("FROM secciones_sistema WHERE UPPER(ventana)=") +
                        Texto(frmVentana.objectName().toUpper());
    ado::Recordset rs;
    rs.Open(sql, Conexion(), ado::adOpenForwardOnly);
    for (const Seccion& s : Leer(rs)) Aplicar(s, frmVentana);
}

// ===========================================================================
// Searches

QString FuncionesABM::BuscarPorDescripcion(const QString& strMensaje, QString& strSQL, const QString& strCampo,
                                           grid::Grilla* Grilla) {
    return Busqueda(false, strMensaje, strSQL, strCampo, Grilla);
}

QString FuncionesABM::BuscarPorCodigo(const QString& strMensaje, QString& strSQL, const QString& strCampo,
                                      grid::Grilla* Grilla) {
    return Busqueda(true, strMensaje, strSQL, strCampo, Grilla);
}

// Loops until a search returns or raises anything other than ErrSinRegistros; each repetition
// shows the dialog again.
QString FuncionesABM::Busqueda(bool porCodigo, const QString& strMensaje, QString& strSQL, const QString& strCampo,
                               grid::Grilla* grilla) {
    // Only the first attempt writes into the caller's text; a repetition after
    // "not found" works on a copy of the text as it was passed.
    const QString copia = strSQL;
    QString repeticion;
    QString* sql = &strSQL;
    for (;;) {
        try {
            return UnaBusqueda(porCodigo, strMensaje, *sql, strCampo, grilla);
        } catch (const com::Error& e) {
            // The hourglass set by UnaBusqueda is cleared before deciding whether to repeat.
            ui::SetMousePointer(ui::vbDefault);
            if (e.Number() != ErrSinRegistros)
                throw e.WithSource(porCodigo ? QStringLiteral("BuscarPorCodigo") : QStringLiteral("BuscarPorDescripcion"));
        }
        try {
            ui::MsgBox(QStringLiteral("No se ha encontrado la información buscada."), ui::vbInformation + ui::vbOKOnly,
                       QStringLiteral("Información no encontrada"));
        } catch (const com::Error& e) {
            // A message box that fails ends the loop with the member's name as the error's source.
            throw e.WithSource(porCodigo ? QStringLiteral("BuscarPorCodigo") : QStringLiteral("BuscarPorDescripcion"));
        }
        repeticion = copia;
        sql = &repeticion;
    }
}

QString FuncionesABM::UnaBusqueda(bool porCodigo, const QString& strMensaje, QString& strSQL, const QString& strCampo,
                                  grid::Grilla* grilla) {
    QString condicion;
    if (porCodigo) {
        {
            frmBuscarCodigo& dlg = ui::Ventana<frmBuscarCodigo>::Instancia();
            dlg.setWindowTitle(strMensaje);
            ui::MostrarModal(dlg);
        }
        ui::SetMousePointer(ui::vbHourglass);
        frmBuscarCodigo& dlg = ui::Ventana<frmBuscarCodigo>::Instancia();
        // An empty starting code returns "0" with nothing appended to the SQL and no pick stored.
        if (dlg.CodigoDesde().isEmpty()) {
            ui::SetMousePointer(ui::vbDefault);
            return QStringLiteral("0");
        }
        const std::optional<qulonglong> desde = Codigo(dlg.CodigoDesde());
        const bool rango = dlg.TipoConsulta() == 1;
        const std::optional<qulonglong> hasta = rango ? Codigo(dlg.CodigoHasta()) : std::nullopt;
        // A code that is no number raises ErrSinRegistros, so Busqueda shows "not found" and asks
        // again.
        if (!desde || (rango && !hasta))
            com::Raise(ErrSinRegistros, kFuente, QStringLiteral("No existen datos para llenar la grilla."));
        // Example: field "codigo", 5 to 12 gives "codigo BETWEEN 5 AND 12"; without a range,
        // "codigo = 5".
        condicion = rango ? strCampo + QStringLiteral(" BETWEEN ") + QString::number(*desde) + QStringLiteral(" AND ") +
                                QString::number(*hasta)
                          : strCampo + QStringLiteral(" = ") + QString::number(*desde);
    } else {
        {
            frmBuscarDesc& dlg = ui::Ventana<frmBuscarDesc>::Instancia();
            dlg.setWindowTitle(strMensaje);
            ui::MostrarModal(dlg);
        }
        ui::SetMousePointer(ui::vbHourglass);
        frmBuscarDesc& dlg = ui::Ventana<frmBuscarDesc>::Instancia();
        if (dlg.Descripcion().isEmpty()) {
            ui::SetMousePointer(ui::vbDefault);
            return QStringLiteral("0");
        }
        condicion = CondicionDescripcion(dlg.TipoConsulta(), strCampo, dlg.Descripcion());
    }
    // The caller's text must end where a condition can follow. Example: "SELECT codigo,nombre FROM
    // t WHERE " becomes "... WHERE codigo = 5 ORDER BY codigo".
    strSQL += condicion + QStringLiteral(" ORDER BY ") + strCampo;

    // The result window shows this search's rows or none, never the last one's.
    if (!grilla) ui::Ventana<frmResultadoBusqueda>::Instancia().Grilla().SetDataRowCount(0);
    grid::Grilla& destino = grilla ? *grilla : ui::Ventana<frmResultadoBusqueda>::Instancia().Grilla();
    LlenarGrillaDeBusqueda(destino, strSQL, conexion_.Conexion());
    // With the caller's grid, the rows are the result and "0" returns without touching the stored
    // description and id.
    if (grilla) {
        ui::SetMousePointer(ui::vbDefault);
        return QStringLiteral("0");
    }
    {
        frmResultadoBusqueda& res = ui::Ventana<frmResultadoBusqueda>::Instancia();
        // Exactly one row is selected with SetRow(1) and taken as picked.
        if (res.Grilla().DataRowCount() == 1)
            res.Grilla().SetRow(1);  // a single match is taken without showing the window
        else
            ui::MostrarModal(res);
    }
    // A window closed by the user loads afresh here, with nothing picked.
    frmResultadoBusqueda& res = ui::Ventana<frmResultadoBusqueda>::Instancia();
    // A code search judges the pick by its code, a description search by its description. With
    // nothing picked, "0" returns and both stored fields are cleared.
    const bool elegida = porCodigo ? !res.CodigoSeleccionado().isEmpty() : !res.DescripcionSeleccionada().isEmpty();
    QString resultado = QStringLiteral("0");
    if (elegida) {
        resultado = res.CodigoSeleccionado();
        descripcionSeleccionada_ = res.DescripcionSeleccionada();
        idSeleccionada_ = res.IdSeleccionado();
    } else {
        descripcionSeleccionada_.clear();
        idSeleccionada_.clear();
    }
    ui::SetMousePointer(ui::vbDefault);
    return resultado;
}

QString FuncionesABM::AbrirVentanaBusqDescripcion(const QString& strMensaje, const QString& strCampo) {
    {
        frmBuscarDesc& dlg = ui::Ventana<frmBuscarDesc>::Instancia();
        dlg.setWindowTitle(strMensaje);
        ui::MostrarModal(dlg);
    }
    ui::SetMousePointer(ui::vbHourglass);
    frmBuscarDesc& dlg = ui::Ventana<frmBuscarDesc>::Instancia();
    if (dlg.Descripcion().isEmpty()) return {};
    // Unlike CondicionDescripcion, neither field nor text is uppercased. Example: kind 0, "Ana"
    // gives " AND nombre = 'Ana'". An empty description returns an empty string.
    return QStringLiteral(" AND ") + strCampo + Marco(dlg.TipoConsulta(), dlg.Descripcion());
}

}  // namespace pelmora
