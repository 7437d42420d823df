// The company window's save: the checks of the fields, the update of the
// shown company, and the insert of a new company with its own database
// copied from the template.
#include "ado/connection.h"
#include "app/frmabmempresa.h"
#include "app/frmprincipal.h"
#include "com/error.h"
#include "com/errors.h"
#include "pelmora/actividadesabm.h"
#include "shell/archivosempresa.h"
#include "shell/ayudantes.h"
#include "shell/consultasql.h"
#include "shell/esquema.h"
#include "shell/maestroempresas.h"
#include "shell/mensajeerror.h"
#include "shell/periodo.h"
#include "shell/tiposiva.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace qolta {
namespace {

const QString kProgIdABM = QStringLiteral("Pelmora.ActividadesABM");

bool EnBlanco(const QLineEdit* caja) { return caja->text().trimmed().isEmpty(); }

QString Verdadero(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

bool frmABMEmpresa::Rechazar(const QString& linea1, const QString& linea2, const QString& titulo, QWidget* foco) {
    ui::MsgBox(linea2.isEmpty() ? linea1 : linea1 + ui::vbCrLf + linea2, ui::vbInformation, titulo);
    if (foco) foco->setFocus();
    return false;
}

void frmABMEmpresa::AccionGuardar() {
    ui::RelojArena reloj(ui::vbArrowHourglass);
    guardado_ = false;
    if (editando_) {
        if (ValidarInformacionEmpresa()) ActualizarInformacionEmpresa();
        return;
    }
    if (!ValidarInformacionEmpresa()) return;
    try {
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        if (abm->CodigoDuplicado(QStringLiteral("SELECT idempresa FROM Empresas WHERE idempresa= ") + valores_.codigo, adocntEmpresas())) {
            Rechazar(QStringLiteral("El código asignado a la empresa ya se encuentra asignado a otra empresa."),
                     QStringLiteral("Por favor controle el código ingresado."), QStringLiteral("Código duplicado"), txtEmpresa[0]);
            return;
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("AccionGuardar"));
        return;
    }
    GuardarInformacionEmpresa();
}

// The checks, in order; the first that fails says so and puts the focus on
// its field. Every value that goes into SQL is checked here, and kept in
// valores_ as it goes in: the code, the folios and the rates as numbers. The
// CUIT is its digits (a CUIT written with dashes is the same CUIT): the box
// takes them before the checks, so that the company's row, the duplicate
// test and the database file's name all see them. It is required and unique;
// its check is the warning on leaving its box, but since it names the
// database file it must be digits.
bool frmABMEmpresa::ValidarInformacionEmpresa() {
    try {
        valores_ = Valores();
        const auto codigo = EnteroSQL(txtEmpresa[0]->text());
        if (!codigo || *codigo == QLatin1String("0"))
            return Rechazar(QStringLiteral("El código de la empresa debe ser un valor numérico mayor a cero."),
                            QStringLiteral("Por favor controle el código ingresado."), QStringLiteral("Código incorrecto"), txtEmpresa[0]);
        valores_.codigo = *codigo;

        if (EnBlanco(txtEmpresa[1]))
            return Rechazar(QStringLiteral("La Razón Social no puede estar en blanco ya que es un campo requerido."),
                            QStringLiteral("Por favor ingrese el nombre de la empresa."), QStringLiteral("Razón Social incorrecta"),
                            txtEmpresa[1]);
        if (EnBlanco(txtEmpresa[2]))
            return Rechazar(QStringLiteral("La dirección no puede estar en blanco ya que es un campo requerido."),
                            QStringLiteral("Por favor ingrese el domicilio de la empresa."),
                            QStringLiteral("Dirección de la empresaincorrecta "), txtEmpresa[2]);
        if (EnBlanco(txtEmpresa[3]))
            return Rechazar(QStringLiteral("El código postal no puede estar en blanco ya que es un campo requerido."),
                            QStringLiteral("Por favor ingrese el código postal de la empresa."), QStringLiteral("Código Postal incorrecto"),
                            txtEmpresa[3]);

        txtEmpresa[13]->setText(CifrasDeCUIT(txtEmpresa[13]->text()));
        const QString cuit = txtEmpresa[13]->text();
        if (cuit.isEmpty())
            return Rechazar(QStringLiteral("El CUIT no puede estar en incompleto dado que es un dato requerido."),
                            QStringLiteral("Por favor ingrese un CUIT válido."), QStringLiteral("CUIT incorrecto."), txtEmpresa[13]);
        // It names the company's database file: nothing that could leave the
        // folder. And a CUIT is eleven digits, not all zeros; a wrong check
        // digit alone was told on leaving the box and is saved as typed.
        if (!CuitDeArchivo(cuit) || !CuitCompleto(cuit)) {
            AvisarCuitIncorrecto();
            txtEmpresa[13]->setFocus();
            return false;
        }
        // A company stored earlier may hold its CUIT with dashes, dots or blanks.
        QString otraConCuit = QStringLiteral("SELECT * FROM Empresas WHERE ") + CifrasDeCUITSQL(QStringLiteral("CUIT")) +
                              QStringLiteral(" = ") + TextoSQL(cuit);
        if (editando_) otraConCuit += QStringLiteral(" AND idEmpresa <>") + valores_.codigo;
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        if (abm->CodigoDuplicado(otraConCuit, adocntEmpresas()))
            return Rechazar(QStringLiteral("El CUIT ingresado ya existe en la base de datos."),
                            QStringLiteral("Es posible que la empresa se encuentre cargada con otra Razón Social."),
                            QStringLiteral("CUIT existente."), txtEmpresa[13]);

        const QString posicion = cboEmpresa[0]->currentText();
        if (posicion.isEmpty() || cboEmpresa[0]->findText(posicion, Qt::MatchFixedString) < 0)
            return Rechazar(QStringLiteral("No ha seleccionado la posición de IVA ante la AFIP."),
                            QStringLiteral("Por favor seleccione una posición."), QStringLiteral("Posición IVA incorrecta"), cboEmpresa[0]);
        valores_.posicion = TiposIVA().CodigoPosicionIVA(posicion, adocntEmpresas());

        // An empty rate is a missing one; any other text that is no number
        // ("21,,5") is there but wrong, and is told so.
        const QString otraTasa = QStringLiteral("Por favor ingrese la tasa correspondiente a la empresa.");
        const struct {
            int caja;
            const char* nombre;
            QString Valores::*valor;
        } tasas[] = {
            {10, "responsable inscripto", &Valores::tasaInscr},
            {11, "responsable no inscripto", &Valores::tasaNoInscr},
            {12, "retención", &Valores::tasaRetencion},
        };
        for (const auto& t : tasas) {
            QLineEdit* caja = txtEmpresa[t.caja];
            const QString nombre = QString::fromUtf8(t.nombre);
            if (EnBlanco(caja))
                return Rechazar(QStringLiteral("La tasa de IVA ") + nombre +
                                    QStringLiteral(" no puede estar en blanco ya que es un campo requerido."),
                                otraTasa, QStringLiteral("Tasa incorrecta "), caja);
            const auto tasa = DecimalSQL(caja->text());
            if (!tasa)
                return Rechazar(QStringLiteral("La tasa de IVA ") + nombre + QStringLiteral(" ingresada («") + caja->text().trimmed() +
                                    QStringLiteral("») no es una tasa válida."),
                                QStringLiteral("Por favor ingrese un número, con coma decimal si hace falta (por ejemplo 21 o 10,5)."),
                                QStringLiteral("Tasa incorrecta "), caja);
            valores_.*t.valor = *tasa;
        }

        if (EnBlanco(txtEmpresa[6]))
            return Rechazar(QStringLiteral("El período no puede estar en blanco ya que es un campo requerido."),
                            QStringLiteral("Por favor ingrese el período de la empresa."), QStringLiteral("Período incorrecto"),
                            txtEmpresa[6]);
        if (!EsPeriodo(txtEmpresa[6]->text()))
            return Rechazar(QStringLiteral("El formato de período ingresado no está acorde al formato mm-aaaa"), QString(),
                            QStringLiteral("Formato de período incorrecto"), txtEmpresa[6]);

        const struct {
            int caja;
            const char* vacio;
            const char* numero;
            const char* linea2;
            const char* titulo;
            QString Valores::*valor;
        } folios[] = {
            {7, "El último folio de ventas no puede estar en blanco ya que es un campo requerido.",
             "El último folio de ventas debe ser un valor numérico mayor a cero.", "Por favor ingrese el último folio de ventas de la empresa.",
             "Ultimo folio de ventas incorrecto", &Valores::folioVtas},
            {8, "El último folio de compras no puede estar en blanco ya que es un campo requerido.",
             "El último folio de compras debe ser un valor numérico mayor a cero.",
             "Por favor ingrese el último folio de compras de la empresa.", "Ultimo folio de compras incorrecto", &Valores::folioCpas},
        };
        for (const auto& f : folios) {
            QLineEdit* caja = txtEmpresa[f.caja];
            if (EnBlanco(caja))
                return Rechazar(QString::fromUtf8(f.vacio), QString::fromUtf8(f.linea2), QString::fromUtf8(f.titulo), caja);
            const auto folio = EnteroSQL(caja->text());
            if (!folio) return Rechazar(QString::fromUtf8(f.numero), QString::fromUtf8(f.linea2), QString::fromUtf8(f.titulo), caja);
            valores_.*f.valor = *folio;
        }
        return true;
    } catch (const com::Error& e) {
        if (e.Number() != com::err::TypeMismatch) MostrarMensajeError(e, QStringLiteral("ValidarInformacionEmpresa"));
        return false;
    }
}

// Only what the user changed is written: a column changed elsewhere since
// the company was shown (folios raised by a final book, a period typed in
// the main window's list, another desk's save) keeps its value. It is
// written into the company read and no other: one that another desk deleted
// meanwhile, and whose code it may have given to a new company, is said to
// be gone, before any question about its folios, and the update itself
// finds no row then. The database file keeps its name: after a change of
// CUIT the start-up pass renames it. The window then shows the company as
// stored, and the main window reads its current company and its list again.
void frmABMEmpresa::ActualizarInformacionEmpresa() {
    const std::int32_t codigo = valores_.codigo.toInt();
    try {
        const QString empresaLeida = CondicionEmpresaLeida();
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        if (!abm->CodigoDuplicado(QStringLiteral("SELECT IdEmpresa FROM empresas WHERE ") + empresaLeida, adocntEmpresas()))
            com::Raise(pelmora::RegistroInexistente, QStringLiteral("frmABMEmpresa"),
                       QStringLiteral("La empresa que se quiso modificar ya no existe."));
        QStringList asignaciones;
        auto poner = [&](const char* columna, const QString& valor) { asignaciones << QLatin1String(columna) + QLatin1Char('=') + valor; };
        auto cambiada = [this](int caja) { return txtEmpresa[caja]->text() != leido_.cajas[caja]; };
        auto texto = [&](int caja, const char* columna) {
            if (cambiada(caja)) poner(columna, TextoSQL(txtEmpresa[caja]->text()));
        };
        texto(1, "RazonSocial");
        texto(2, "Domicilio");
        texto(3, "CodigoPostal");
        texto(5, "Email");
        texto(4, "Telefono");
        // The box holds the CUIT's digits by now. One stored with dashes and
        // left alone is the same CUIT: it takes its digits, unless another
        // desk stored another CUIT meanwhile.
        const QString cuit = txtEmpresa[13]->text();
        if (cuit != CifrasDeCUIT(leido_.cajas[13]))
            poner("CUIT", TextoSQL(cuit));
        else if (cuit != leido_.cajas[13])
            poner("CUIT", QStringLiteral("IIf(CUIT=") + TextoSQL(leido_.cajas[13]) + QLatin1Char(',') + TextoSQL(cuit) +
                              QStringLiteral(",CUIT)"));
        texto(9, "IngresosBrutos");
        if (cboEmpresa[0]->currentText() != leido_.posicion) poner("PosicionIVA", QString::number(valores_.posicion));
        if (chkEmpresa->isChecked() != leido_.ganancias) poner("LiquidaGanancia", Verdadero(chkEmpresa->isChecked()));
        if (cambiada(10)) poner("TasaIVAInscr", valores_.tasaInscr);
        if (cambiada(11)) poner("TasaIVANoInscr", valores_.tasaNoInscr);
        if (cambiada(12)) poner("TasaIVARetencion", valores_.tasaRetencion);
        texto(6, "Periodo");
        const struct {
            int caja;
            bool ventas;
            const QString& valor;
        } folios[] = {{7, true, valores_.folioVtas}, {8, false, valores_.folioCpas}};
        for (const auto& f : folios) {
            if (!cambiada(f.caja)) continue;
            const std::int32_t tipeado = f.valor.toInt();
            const std::int32_t guardado = UltimoFolioGuardado(codigo, f.ventas);
            if (!FolioAceptado(f.caja, f.ventas, tipeado, guardado)) {
                editando_ = true;
                guardado_ = false;
                return;
            }
            asignaciones << AsignacionDeFolio(f.ventas, tipeado, guardado);
        }
        // Nothing changed: the statement still names the row, so that a
        // company deleted meanwhile is said to be gone rather than saved.
        if (asignaciones.isEmpty()) asignaciones << QStringLiteral("IdEmpresa=IdEmpresa");
        abm->ActualizarRegistro(QStringLiteral("UPDATE empresas SET ") + asignaciones.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
                                    empresaLeida,
                                adocntEmpresas());
        editando_ = false;
        guardado_ = true;
        DeshabilitarCtles();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("ActualizarInformacionEmpresa"));
        editando_ = true;
        guardado_ = false;
        // Deleted meanwhile (from another desk): nothing was stored, and the
        // main window shows it gone.
        if (e.Number() == pelmora::RegistroInexistente) ui::Ventana<frmPrincipal>::Instancia().ReleerEmpresas();
        return;
    }
    ui::Ventana<frmPrincipal>::Instancia().ReleerEmpresas();
    try {
        MostrarEmpresa(codigo);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("ActualizarInformacionEmpresa"));
    }
}

// Folios are raised by printing a final book; a lower one makes the next
// final book number again pages that may be printed already. Lowering it is
// still the user's to choose (a book printed by mistake and thrown away).
bool frmABMEmpresa::FolioAceptado(int caja, bool ventas, std::int32_t tipeado, std::int32_t guardado) {
    if (tipeado >= guardado) return true;
    const QString libro = ventas ? QStringLiteral("ventas") : QStringLiteral("compras");
    const int respuesta =
        ui::MsgBox(QStringLiteral("El último folio de %1 guardado es %2 y el ingresado, %3, es menor.").arg(libro).arg(guardado).arg(tipeado) +
                       ui::vbCrLf +
                       QStringLiteral("El próximo libro definitivo volvería a usar folios que pueden estar ya impresos.") + ui::vbCrLf +
                       QStringLiteral("¿Desea guardar %1 como último folio de %2?").arg(tipeado).arg(libro),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Folio menor al guardado"));
    if (respuesta == ui::vbYes) return true;
    txtEmpresa[caja]->setFocus();
    return false;
}

// The database and the record go together: the file has its name only once
// the record is stored, and neither stays when the other fails.
void frmABMEmpresa::GuardarInformacionEmpresa() {
    bool insertado = false;
    try {
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        const QString nombreBD = CrearBaseEmpresa(txtEmpresa[13]->text(), [&](const QString& nombre) {
            // The values in the column order of Empresas; the statement names none.
            const QString sql = QStringLiteral("INSERT INTO empresas VALUES(") + valores_.codigo + QStringLiteral(", ") +
                                TextoSQL(txtEmpresa[1]->text()) + QLatin1Char(',') + TextoSQL(txtEmpresa[2]->text()) + QLatin1Char(',') +
                                TextoSQL(txtEmpresa[3]->text()) + QStringLiteral(", ") + valores_.tasaInscr + QLatin1Char(',') +
                                valores_.tasaNoInscr + QLatin1Char(',') + valores_.tasaRetencion + QLatin1Char(',') +
                                QString::number(valores_.posicion) + QLatin1Char(',') + TextoSQL(txtEmpresa[6]->text()) + QLatin1Char(',') +
                                TextoSQL(txtEmpresa[13]->text()) + QLatin1Char(',') + TextoSQL(txtEmpresa[9]->text()) + QLatin1Char(',') +
                                Verdadero(chkEmpresa->isChecked()) + QLatin1Char(',') + valores_.folioVtas + QLatin1Char(',') +
                                valores_.folioCpas + QLatin1Char(',') + TextoSQL(txtEmpresa[5]->text()) + QLatin1Char(',') +
                                TextoSQL(txtEmpresa[4]->text()) + QLatin1Char(',') + TextoSQL(nombre) + QLatin1Char(')');
            abm->AgregarRegistro(sql, adocntEmpresas());
        });
        if (nombreBD.isEmpty()) {
            ui::MsgBox(QStringLiteral("No se pudo crear la base de datos de la empresa.") + ui::vbCrLf +
                           QStringLiteral("Las causas pueden ser que ya exista una base de datos con nombre similar") + ui::vbCrLf +
                           QStringLiteral("o que no exista el archivo qolta.mdb en la carpeta del sistema"),
                       ui::vbInformation, QStringLiteral("Base no creada"));
            guardado_ = false;
            return;
        }
        insertado = true;
        guardado_ = true;
        DeshabilitarCtles();
        ui::Ventana<frmPrincipal>::Instancia().BuscarEmpresas();
        // The new company as stored is the one shown: what a delete or a
        // modification that follows acts on.
        MostrarEmpresa(valores_.codigo.toInt());
    } catch (const PlantillaDanada& e) {
        guardado_ = false;
        AvisarBaseDanada(e.Ruta(), e, QStringLiteral("No se creó la empresa: vuelva a instalar el sistema para reponer ese archivo."),
                         QStringLiteral("GuardarInformacionEmpresa"));
    } catch (const com::Error& e) {
        if (!insertado) guardado_ = false;
        MostrarMensajeError(e, QStringLiteral("GuardarInformacionEmpresa"));
    }
}

// The template "QOLTA.mdb" of the program folder, copied into the company
// folder once it reads whole under the installation's password.
QString frmABMEmpresa::CrearBaseEmpresa(const QString& cuit, const std::function<void(const QString& nombreBD)>& insertar) {
    return CrearBaseConEmpresa(adocntEmpresas(), CarpetaBasesEmpresas(), RutaPlantilla(), esquema::ClaveBD(), cuit, insertar);
}

}  // namespace qolta
