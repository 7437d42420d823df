/*
 * Runs caller-composed SQL on a connection the caller owns, each member first checking that the
 * statement starts with its own word. Deletes may ask the user first, and every statement goes
 * through Ejecutar, which opens a closed connection for that one statement and closes it again.
 * ConFuente wraps every member except ConectarDB, so a com::Error leaving one carries that
 * member's name in its source. BorrarRegistroSinUso alone holds a transaction around the delete
 * and the caller's tests, and commits only when the record is unused.
 */
#include "pelmora/actividadesabm.h"

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "ui/mensajes.h"

namespace pelmora {
namespace {

// Registers the class under its ProgID and class identifier; the factory makes a new, stateless
// instance for each request.
const com::ClassRegistration registro(QStringLiteral("Pelmora.ActividadesABM"),
                                      QStringLiteral("{6F1C2A41-3B7D-4E58-9A10-2C4D5E6F7A01}"),
                                      [] { return std::make_unique<ActividadesABM>(); });

// The statement is acted on only when its first six characters are the word;
// nothing is trimmed first.
bool PasaLaGuardia(const QString& sql, const char* palabra) {
    // Example: "DELETE FROM t WHERE id=3" lowercases to "delete" and passes; " delete ..." with a
    // leading blank gives " delet" and the member does nothing.
    return !sql.isEmpty() && sql.left(6).toLower() == QLatin1String(palabra);
}

bool Confirmar(const QString& pregunta) {
    return ui::MsgBox(pregunta, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, QStringLiteral("Borrar registro")) ==
           ui::vbYes;
}

// Opens a closed connection for one statement; true when this call opened it.
bool AbrirSiEstaCerrada(ado::Connection& cn) {
    // A connection in any state but closed is used as it is and left that way afterwards.
    if (cn.State() != ado::adStateClosed) return false;
    cn.Open();
    return true;
}

// The rows the statement changed.
long Ejecutar(const QString& sql, ado::Connection& cn) {
    const bool abierta = AbrirSiEstaCerrada(cn);
    ado::Command cmd;
    cmd.SetActiveConnection(cn);
    cmd.SetCommandText(sql);
    cmd.SetCommandType(ado::adCmdText);
    long filas = 0;
    // Execute fills filas with the affected-row count; callers compare it with 0 to learn that no
    // row matched.
    cmd.Execute(&filas);
    // A connection that failed stays as it is: only a clean run closes it again.
    if (abierta) cn.Close();
    return filas;
}

template <class F>
auto ConFuente(const char* miembro, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const com::Error& e) {
        // Example: an error raised inside EliminarRegistro leaves with " -
        // Pelmora-EliminarRegistro" added to its source; errors of other types pass untouched.
        throw e.WithSourceSuffix(QStringLiteral(" - Pelmora-") + QLatin1String(miembro));
    }
}

}  // namespace

void ActividadesABM::EliminarRegistro(const QString& strConsulta, ado::Connection& adocntConexion) {
    ConFuente("EliminarRegistro", [&] {
        // A statement that is not a delete returns silently, the same as a No answer.
        if (!PasaLaGuardia(strConsulta, "delete")) return;
        if (!Confirmar(kPreguntaBorrar)) return;
        Ejecutar(strConsulta, adocntConexion);
    });
}

bool ActividadesABM::BorrarRegistro(const QString& strConsulta, ado::Connection& adocntConexion, bool blnMostrarMensaje) {
    return ConFuente("BorrarRegistro", [&] {
        if (!PasaLaGuardia(strConsulta, "delete")) return false;
        if (blnMostrarMensaje && !Confirmar(kPreguntaEliminar))
            return false;
        Ejecutar(strConsulta, adocntConexion);
        return true;
    });
}

Borrado ActividadesABM::BorrarRegistroSinUso(const QString& strConsulta, ado::Connection& adocntConexion,
                                             const std::function<bool()>& enUso, const QString& pregunta,
                                             const std::function<bool()>& sigueIgual) {
    return ConFuente("BorrarRegistro", [&] {
        // The question comes before the connection is touched, so NoConfirmado leaves the
        // connection in its earlier state.
        if (!PasaLaGuardia(strConsulta, "delete") || !Confirmar(pregunta)) return Borrado::NoConfirmado;
        const bool abierta = AbrirSiEstaCerrada(adocntConexion);
        // EnUso is what remains when the delete ran but enUso() reported the record as named, so
        // Commit is never reached.
        Borrado borrado = Borrado::EnUso;
        {
            // The transaction's scope ends before the connection is closed; leaving it without
            // Commit is what undoes the delete for Cambiado and EnUso.
            ado::Transaccion transaccion(adocntConexion);
            if (sigueIgual && !sigueIgual()) {
                borrado = Borrado::Cambiado;
            } else if (Ejecutar(strConsulta, adocntConexion) == 0) {
                throw com::Error(RegistroInexistente, QStringLiteral("El registro que se quiso eliminar ya no existe."),
                                 QStringLiteral("Pelmora"));
            } else if (!enUso()) {
                transaccion.Commit();
                borrado = Borrado::Hecho;
            }
        }
        if (abierta) adocntConexion.Close();
        return borrado;
    });
}

void ActividadesABM::ActualizarRegistro(const QString& strConsulta, ado::Connection& adocntConexion) {
    ConFuente("ActualizarRegistro", [&] {
        // A statement that is not an update returns without error; the zero-row check applies only
        // to one that ran.
        if (PasaLaGuardia(strConsulta, "update") && Ejecutar(strConsulta, adocntConexion) == 0)
            throw com::Error(RegistroInexistente, QStringLiteral("El registro que se quiso modificar ya no existe."),
                             QStringLiteral("Pelmora"));
    });
}

void ActividadesABM::AgregarRegistro(const QString& strConsulta, ado::Connection& adocntConexion) {
    ConFuente("AgregarRegistro", [&] {
        if (PasaLaGuardia(strConsulta, "insert")) Ejecutar(strConsulta, adocntConexion);
    });
}

void ActividadesABM::ConectarDB(const QString& strPathDB, ado::Connection& Conexion, const QString& strProveedor,
                                const QString& strClave) {
    // The provider is checked before the path, so with both empty the error is ProveedorInvalido;
    // these errors get no member suffix.
    if (strProveedor.isEmpty())
        throw com::Error(ProveedorInvalido, QStringLiteral("El proveedor de la base de datos no puede estar en blanco"),
                         QStringLiteral("Pelmora"));
    if (strPathDB.isEmpty())
        throw com::Error(CaminoInvalido, QStringLiteral("El camino de la base de datos no puede estar en blanco"),
                         QStringLiteral("Pelmora"));
    Conexion.SetProvider(strProveedor);
    Conexion.SetCommandTimeout(15);
    // An empty strClave sets no password, leaving whatever the connection already held.
    if (!strClave.isEmpty()) Conexion.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(strClave);
    Conexion.SetConnectionString(strPathDB);
    Conexion.SetCursorLocation(ado::adUseServer);
    Conexion.Open();
}

bool ActividadesABM::CodigoDuplicado(const QString& strConsulta, ado::Connection& adocntConexion) {
    return ConFuente("CodigoDuplicado", [&] {
        if (strConsulta.isEmpty()) return false;
        const bool abierta = AbrirSiEstaCerrada(adocntConexion);
        ado::Recordset rs;
        // A client cursor keeps the rows readable after the connection is detached two lines
        // below.
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(strConsulta, adocntConexion, ado::adOpenForwardOnly);
        rs.SetActiveConnection(nullptr);
        // An empty result has Bof and Eof both true; any row makes one of them false.
        const bool hay = !(rs.Bof() && rs.Eof());
        if (abierta) adocntConexion.Close();
        return hay;
    });
}

}  // namespace pelmora
