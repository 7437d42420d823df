#pragma once
// FuncionesABM: the toolkit of record-maintenance windows.
// - Toolbar: the standard buttons at fixed positions (button 1 is the
//   window's own), their icons, and the browse and edit states.
// - SQL utilities on the connection handed over through SetConexionBase.
// - Entry checks with fixed messages, the image-file dialog, printing through
//   a report engine that the client passes.
// - User permissions: applies a user's rights, read from the tables
//   secciones_sistema, permisos, perfiles and usuarios, to a window's
//   controls (see DefinirPermisosUsuario).
// - Searches by description and by code with the library's own dialogs and
//   result window, and the condition builder AbrirVentanaBusqDescripcion.
// Created by ProgID "Pelmora.FuncionesABM".

#include "ado/connection.h"
#include "com/registry.h"
#include "com/variant.h"
#include "pelmora/conexioncliente.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <cstdint>

class QToolBar;
class QWidget;
class QObject;

namespace grid {
class Grilla;
}
namespace report {
class ReportEngine;
}
namespace ui {
class CommonDialog;
}

namespace pelmora {

// The images a toolbar takes its pictures from, numbered from 1.
class ListaImagenes {
public:
    // Inserts the picture so that it gets number `indice` (appended when
    // `indice` is 0 or past the end).
    void Add(const QIcon& imagen, int indice = 0);
    int Count() const { return int(imagenes_.size()); }
    // Error 9 outside 1..Count.
    QIcon Item(int numero) const;
    void Clear() { imagenes_.clear(); }

private:
    QList<QIcon> imagenes_;
};

class FuncionesABM : public com::Object {
public:
    inline static const QString kClassId = QStringLiteral("{6F1C2A41-3B7D-4E58-9A10-2C4D5E6F7A07}");

    FuncionesABM() = default;
    ~FuncionesABM() override = default;
    FuncionesABM(const FuncionesABM&) = delete;
    FuncionesABM& operator=(const FuncionesABM&) = delete;

    // ---- Searches ----
    // Description and id of the row that the last search picked ("" at first).
    QString DescripcionSeleccionada() const { return descripcionSeleccionada_; }
    QString IdSeleccionada() const { return idSeleccionada_; }

    // ---- Connection and administrator ----
    // Keeps the connection; a closed one is opened here and closed again when
    // the object ends. One that was open stays open.
    // The connection stays the caller's, who may destroy it before this object.
    void SetConexionBase(ado::Connection& conexion);
    // The id (a number, as text) of the user who is never restricted.
    void SetUsuarioSysDBA(const QString& usuario) { usuarioSysDBA_ = usuario; }

    // ---- Toolbar ----
    std::int32_t IndiceBtnNuevo() const { return 2; }
    std::int32_t IndiceBtnGuardar() const { return 3; }
    std::int32_t IndiceBtnModificar() const { return 4; }
    std::int32_t IndiceBtnEliminar() const { return 5; }
    std::int32_t IndiceBtnCancelar() const { return 8; }
    std::int32_t IndiceBtnBuscar() const { return 7; }
    std::int32_t IndiceBtnImprimir() const { return 6; }
    std::int32_t IndiceBtnAyuda() const { return 9; }
    std::int32_t IndiceBtnVolver() const { return 10; }

    // Puts the nine standard icons at image numbers 1 to 9 and gives them to
    // buttons 2 to 10. A toolbar's button n is its n-th action (separators count).
    void CargarIconos(ListaImagenes& lstimg, QToolBar& tlb);
    // Browse state: New, Back, Search, Delete, Modify and Print on; Save and Cancel off.
    void HabilitarNuevo(QToolBar& tlb);
    // Edit state: Save and Cancel on, the others off. Help keeps its state in both.
    void DeshabilitarNuevo(QToolBar& tlb);
    // Appends the icon named strNombreIcono and gives it to button lngIndice.
    void CargarIconoIndividual(ListaImagenes& lstimg, QToolBar& tlb, std::int32_t lngIndice, const QString& strNombreIcono);
    // The icon resource by name (case ignored); a null icon for ""; error 326
    // for a name the library does not hold.
    QIcon ObtenerIcono(const QString& strNombre);

    // ---- SQL utilities (the parts are the client's own SQL, never a user's) ----
    // "SELECT fields FROM from [WHERE where] [ORDER BY order]", opened on the
    // connection and handed to the client.
    ado::Recordset EjecutarConsultaSQL(const QString& strCampos, const QString& strWhere, const QString& strFrom,
                                       const QString& strOrderBy);
    // The highest value of the field + 1; 1 for an empty table.
    std::int32_t CodigoNuevoRegistro(const QString& strCampo, const QString& strTabla);
    std::int32_t CodigoNuevoRegistroFirebird(const QString& strCampo, const QString& strTabla);
    // The first field of the first row as text; "" when the text does not
    // begin with SELECT or no row is found.
    QString DescripcionDeTabla(const QString& strSQL);
    // The last id inserted on the connection, asked in the dialect of its
    // provider ("MSDASQL.1" or "SQLOLEDB.1"); 0 when there is none.
    std::int32_t UltimoIdAlta_MySQL();

    // ---- Entry checks ----
    bool NumeroIngresadoCorrecto(const QString& strValor, bool blnMayorACero, bool blnObligatorio, bool blnPermitirValor0);
    bool CadenaIngresadaCorrecta(const QString& strValor, bool blnObligatorio);

    // ---- Image dialog ----
    // Offers GIF, JPG and BMP files; the chosen file goes into strDestino,
    // which stays as it was when none is chosen.
    void AbrirVentanaComunImagen(ui::CommonDialog& vntCtrl, QString& strDestino);

    // ---- Printing through the client's report engine ----
    void SetCadenaConexionReportman(const QString& cadena) { cadenaConexionReporte_ = cadena; }
    void SetNombreConexionReportman(const QString& nombre) { nombreConexionReporte_ = nombre; }
    // strParametros: name, value, name, value... (an unpaired last item is ignored).
    void ImprimirReportMan(report::ReportEngine& vntCtrl, const QString& strNombreReporte, bool blnPrevisualizar,
                           const QList<com::Variant>& strParametros = {});
    // Asks for a description with the library's description dialog and
    // prints the listing filtered by it (parameter "FILTRO").
    void ImprimirListadoABMReportMan(const QString& strNombreConexion, const QString& strConexion, const QString& strCampo,
                                     const QString& strMensaje, bool blnFirebird, report::ReportEngine& vntCtrl,
                                     bool blnPrevisualizar, const QString& strNombreReporte,
                                     const QList<com::Variant>& strParametros = {});

    // ---- Permissions ----
    // Applies the rights of user lngIdUsuario to the sections of the window
    // (of its panel strNombrePanel when given; of the control strControl
    // only, when given). Controls are the window's own, found by object name
    // (case ignored) among its descendants, those in frames and other
    // containers included; a panel (a descendant named "pnl...") is one of
    // them, but the controls inside it are the panel's, never the window's.
    // Element i of a control array is the control of that name whose
    // property "Index" is i. Kinds by the name's first three
    // letters: "tlb" a QToolBar (button = action by position from 1, its menu
    // entries likewise), "lbl"/"btn" enabled, "grd" a grid::Grilla's rights,
    // "pnl" a panel (enabled, or its invokable
    // MetodoGenericoDeSeguridad(QString propiedad, QVariant permiso), told the
    // row's value unchanged, a null QVariant for Null), "mnu" a menu or action
    // made visible or hidden.
    // A UsuarioSysDBA that is no number fails (13) before anything is read.
    // When the rights cannot be read, or a row fails, every section that the
    // call governs (from the failing row on) is set as a denying right sets
    // it before the error goes on; nothing else is touched, so the next call
    // that reads the rights, or HabilitarTodosPermisoVentana, sets them all
    // again. When not even the sections can be read, nothing changes.
    void DefinirPermisosUsuario(std::int32_t lngIdUsuario, QWidget& frmVentana, const QString& strNombrePanel = {},
                                const QString& strControl = {});
    // Turns on every section registered under the window's name alone.
    void HabilitarTodosPermisoVentana(QWidget& frmVentana);

    // ---- Searches ----
    // strSQL: a SELECT of code, description and id ending in "WHERE " (or
    // " AND "); the condition and " ORDER BY " strCampo are appended to it.
    // The picked row's code, or "0". With Grilla, that grid is filled instead
    // of the result window and the result is "0".
    QString BuscarPorDescripcion(const QString& strMensaje, QString& strSQL, const QString& strCampo,
                                 grid::Grilla* Grilla = nullptr);
    QString BuscarPorCodigo(const QString& strMensaje, QString& strSQL, const QString& strCampo,
                            grid::Grilla* Grilla = nullptr);
    // " AND field <condition>" for the client's own query; "" when the dialog
    // was closed. Leaves the hourglass on for the client to restore.
    QString AbrirVentanaBusqDescripcion(const QString& strMensaje, const QString& strCampo);

protected:
    // The provider of the connection, which decides the dialect of UltimoIdAlta_MySQL.
    virtual QString ProveedorDeLaConexion() const;
    ado::Connection& Conexion() const;

private:
    ado::Recordset AbrirDesconectado(const QString& sql, ado::LockTypeEnum bloqueo = ado::adLockUnspecified) const;
    std::int32_t CodigoNuevo(const QString& sql);
    void AplicarPermisos(const QString& sql, QWidget& ventana);
    QString Busqueda(bool porCodigo, const QString& strMensaje, QString& strSQL, const QString& strCampo,
                     grid::Grilla* grilla);
    QString UnaBusqueda(bool porCodigo, const QString& strMensaje, QString& strSQL, const QString& strCampo,
                        grid::Grilla* grilla);

    // The client's connection, never owned here: closed at the end only when
    // SetConexionBase opened it, and not touched once the client destroyed it.
    ConexionCliente conexion_;
    QString usuarioSysDBA_;
    QString descripcionSeleccionada_;
    QString idSeleccionada_;
    QString cadenaConexionReporte_;
    QString nombreConexionReporte_;
};

}  // namespace pelmora
