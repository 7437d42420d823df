// Runs the program's writing actions where the machine refuses them and
// prints, for each, the box the error reporter showed and whether anything
// was lost:
//   condiciones_del_equipo <folder>
// The folder holds "lleno" and "lectura", each a small file system of its
// own (the test mounts them there, in a mount namespace of this process's
// own). Each condition gets a company database, one stored voucher and the
// files of an earlier export; then "lleno" is filled up, "lectura" is
// mounted again read-only and the company opened again, and "ida" (a plain
// folder) is removed while the company is open.
// Lines: "<action>|<condition>|<error number>|<box title>|<box text, its
// lines joined by " / ">|<intact: si or no>".
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "exports/archivotexto.h"
#include "exports/citi.h"
#include "qolta/exports/exportacion_de_prueba.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "pelmora/compactar.h"
#include "qolta/vouchers/comprobante_de_tres_filas.h"
#include "shell/esquema.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <sys/mount.h>

using namespace qolta;

namespace {

const QString kPrefijoCITI = QStringLiteral("/202403_30712345671");

ado::Connection& Empresa() { return adocntEmpresaActual(); }

void AbrirEmpresa(const QString& ruta) {
    ado::Connection& cn = Empresa();
    cn.SetProvider(QLatin1String(ado::kJetProvider));
    cn.SetConnectionString(ruta);
    cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QString());
    cn.Open();
}

long Contar(const QString& tabla) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM ") + tabla, Empresa());
    return rs(0).Value().CLng();
}

// The five CITI files of the period, with `ventas` sales vouchers.
void ExportarCITI(const QString& carpeta, int ventas) { prueba::ExportarCITIDePrueba(carpeta + kPrefijoCITI, ventas, 0, 0); }

QString Contenido(const QString& carpeta) { return prueba::ContenidoDeCarpeta(carpeta); }

void ExportarSIAP(const QString& carpeta, int renglones) {
    QStringList lineas;
    for (int i = 0; i < renglones; ++i) lineas << QStringLiteral("%1 renglón de un archivo de percepciones").arg(i, 10, 10, QLatin1Char('0'));
    GuardarArchivoTexto(carpeta + QStringLiteral("/percepciones.txt"), lineas, QStringLiteral("SIAP"));
}

// The diesel sheet ("|" text) or the spreadsheet of a grid of `filas` rows.
void GuardarGrilla(const QString& ruta, grid::FileFormat formato, int filas) {
    grid::Grilla g;
    g.SetDataColCount(0);
    for (const char* clave : {"factura", "litros", "credito"}) g.Columns().Add(QString::fromLatin1(clave));
    g.SetDataRowCount(filas);
    for (int r = 0; r < filas; ++r) {
        g.Array().SetValue(r, 0, com::Variant(QStringLiteral("A0001%1").arg(r, 8, 10, QLatin1Char('0'))));
        g.Array().SetValue(r, 1, com::Variant(100.5 + r));
        g.Array().SetValue(r, 2, com::Variant(12.25 * r));
    }
    g.SaveToFile(ruta, formato, grid::SaveAllColumns, QStringLiteral("|"));
}

// What the user sees of an error: the reporter's box, its lines joined.
QString Caja(const com::Error& e, const QString& etiqueta, QString* titulo) {
    ui::Guion guion;
    guion.Aceptar();
    MostrarMensajeError(e, etiqueta);
    if (guion.Mostrados().empty()) return QString();
    *titulo = guion.Ultimo().titulo;
    return guion.Ultimo().texto.split(ui::vbCrLf).join(QStringLiteral(" / "));
}

void Decir(const char* accion, const char* condicion, const std::function<void()>& hacer, const std::function<bool()>& intacto) {
    std::int32_t numero = 0;
    QString titulo, texto;
    try {
        hacer();
    } catch (const com::Error& e) {
        numero = e.Number();
        texto = Caja(e, QString::fromLatin1(accion), &titulo);
    }
    std::printf("%s|%s|%d|%s|%s|%s\n", accion, condicion, numero, titulo.toUtf8().constData(), texto.toUtf8().constData(),
                intacto() ? "si" : "no");
    std::fflush(stdout);
}

bool Ejecutar(const QString& sql) {
    try {
        Empresa().Execute(sql);
        return true;
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(e.Description()));
        return false;
    }
}

bool Preparar(const QString& carpeta) {
    if (!QDir().mkpath(carpeta)) return false;
    const QString base = carpeta + QStringLiteral("/empresa.mdb");
    try {
        esquema::CrearPlantilla(base, QString());
        AbrirEmpresa(base);
        GuardarComprobanteEnBase(prueba::ComprobanteDeTresFilas(1));
        ExportarCITI(carpeta, 3);
        ExportarSIAP(carpeta, 10);
        GuardarGrilla(carpeta + QStringLiteral("/gasoil.txt"), grid::FileFormat::Text, 3);
        GuardarGrilla(carpeta + QStringLiteral("/totales.xls"), grid::FileFormat::Spreadsheet, 3);
    } catch (const com::Error& e) {
        std::fprintf(stderr, "preparar %s: %d %s\n", qPrintable(carpeta), e.Number(), qPrintable(e.Description()));
        return false;
    }
    return Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                   "VALUES (1,'Cliente SRL','30712345671',1,4)"));
}

// Fills the disk of the folder up to its last byte.
bool Llenar(const QString& carpeta) {
    QFile relleno(carpeta + QStringLiteral("/relleno"));
    if (!relleno.open(QIODevice::WriteOnly)) return false;
    const QByteArray bloque(4096, 'x');
    while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
    }
    const QByteArray byte(1, 'x');
    while (relleno.write(byte) == 1 && relleno.flush()) {
    }
    return true;
}

// Every action under one condition of the folder's.
void Acciones(const char* condicion, const QString& carpeta) {
    const QString base = carpeta + QStringLiteral("/empresa.mdb");
    const long comprobantes = Contar(QStringLiteral("FacturasCompras"));
    const long importes = Contar(QStringLiteral("ImportesCompras"));
    const long clientes = Contar(QStringLiteral("Clientes"));
    const auto baseIntacta = [&] {
        return Contar(QStringLiteral("FacturasCompras")) == comprobantes && Contar(QStringLiteral("ImportesCompras")) == importes &&
               Contar(QStringLiteral("Clientes")) == clientes;
    };
    Decir("comprobante", condicion, [] { GuardarComprobanteEnBase(prueba::ComprobanteDeTresFilas(2)); }, baseIntacta);
    Decir("cliente", condicion,
          [] {
              auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
              abm->AgregarRegistro(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                                  "VALUES (2,'Nuevo SA','30712345671',1,4)"),
                                   Empresa());
          },
          baseIntacta);
    // The company's folder gone: the compaction's own "not found" stays.
    if (QDir(carpeta).exists()) {
        Empresa().Close();
        const QString antes = Contenido(carpeta);
        Decir("compactacion", condicion,
              [&] {
                  QString camino = carpeta;
                  com::CreateObject<pelmora::Compactar>(pelmora::Compactar::kClassId)
                      ->CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb"), QString());
              },
              [&] { return Contenido(carpeta) == antes; });
        AbrirEmpresa(base);
    }
    const QString antes = Contenido(carpeta);
    const auto archivosIntactos = [&] { return Contenido(carpeta) == antes; };
    Decir("citi", condicion, [&] { ExportarCITI(carpeta, 200); }, archivosIntactos);
    Decir("siap", condicion, [&] { ExportarSIAP(carpeta, 2000); }, archivosIntactos);
    Decir("gasoil", condicion, [&] { GuardarGrilla(carpeta + QStringLiteral("/gasoil.txt"), grid::FileFormat::Text, 2000); },
          archivosIntactos);
    Decir("planilla", condicion,
          [&] { GuardarGrilla(carpeta + QStringLiteral("/totales.xls"), grid::FileFormat::Spreadsheet, 2000); }, archivosIntactos);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: condiciones_del_equipo <carpeta>\n");
        return 2;
    }
    const QString raiz = QString::fromLocal8Bit(argv[1]);
    // The error log goes where the conditions are not.
    SetCarpetaPrograma(raiz);

    const QString lleno = raiz + QStringLiteral("/lleno");
    if (!Preparar(lleno) || !Llenar(lleno)) return 1;
    Acciones("lleno", lleno);
    Empresa().Close();

    const QString lectura = raiz + QStringLiteral("/lectura");
    if (!Preparar(lectura)) return 1;
    Empresa().Close();
    if (::mount(nullptr, QFile::encodeName(lectura).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        std::perror("mount");
        return 1;
    }
    AbrirEmpresa(lectura + QStringLiteral("/empresa.mdb"));
    Acciones("lectura", lectura);
    Empresa().Close();

    const QString ida = raiz + QStringLiteral("/ida");
    if (!Preparar(ida) || !QDir(ida).removeRecursively()) return 1;
    Acciones("ida", ida);
    Empresa().Close();
    return 0;
}
