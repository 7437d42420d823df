// Exports the five CITI files of a period twice into one folder and prints
// what the second export answered and what the folder held before and after
// it:
//   guardar_citi_sin_espacio <folder> lleno|ocupado
// "lleno": the folder is a small file system (the test mounts it there) with
// room for the sales files of the second export but not for its purchase
// files. "ocupado": the second export is as small as the first, but the first
// export's purchase voucher file is made a mount point of itself, so that it
// cannot be moved, and its sales voucher file is removed.
// Lines: "antes|<file>:<checksum>,...", "guardar|<error number>|<description>"
// and "despues|<file>:<checksum>,...", every file of the folder, hidden ones
// too, by name.
#include "com/error.h"
#include "exports/citi.h"
#include "exports/citiconversiones.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <sys/mount.h>

using namespace qolta;

namespace {

const QString kCeros15(15, QLatin1Char('0'));

template <class Registro>
void Identificar(Registro& r, const QString& tipo, int numero) {
    r.TipoComprobante(tipo);
    r.PuntoVenta(QStringLiteral("2"));
    r.NumeroComprobante(QString::number(numero));
}

void Ventas(CITIVentas& cbte, CITIAlicuotasVentas& alic, int cantidad, int vez) {
    for (int i = 1; i <= cantidad; ++i) {
        Identificar(alic, QStringLiteral("001"), i);
        alic.ImporteNG(FormatearImporte(1000 + vez));
        alic.AlicuotaIVA(QStringLiteral("0005"));
        alic.ImpuestoLiquidado(FormatearImporte(210));
        alic.AgregarRenglon();
        cbte.FechaComprobante(QStringLiteral("20240315"));
        Identificar(cbte, QStringLiteral("001"), i);
        cbte.NumeroComprobanteHasta(QString());
        cbte.CodigoDocumentoComprador(QStringLiteral("80"));
        cbte.NroIdentificacionComprador(QStringLiteral("20123456786"));
        cbte.DenominacionComprador(QStringLiteral("Peña Ñandú S.A."));
        cbte.ImporteTotal(FormatearImporte(1210 + vez));
        cbte.ImporteTotalNoGravado(kCeros15);
        cbte.ImportePercepcionNoCateg(kCeros15);
        cbte.ImporteExento(kCeros15);
        cbte.ImportePercepciones(kCeros15);
        cbte.ImportePercepcionesIngresosBrutos(kCeros15);
        cbte.ImportePercepImpMunicipales(kCeros15);
        cbte.ImporteImpuestosInternos(kCeros15);
        cbte.OtrosTributos(kCeros15);
        cbte.CodigoMoneda(QStringLiteral("PES"));
        cbte.TipoCambio(QStringLiteral("0001000000"));
        cbte.CantidadAlicuotasIVA(QStringLiteral("1"));
        cbte.CodigoOperacion(QStringLiteral(" "));
        cbte.FechaVencimiento(QStringLiteral("20240315"));
        cbte.AgregarRenglon();
    }
}

void Compras(CITICompras& cbte, CITIAlicuotasCompras& alic, int cantidad, int vez) {
    for (int i = 1; i <= cantidad; ++i) {
        Identificar(alic, QStringLiteral("001"), i);
        alic.CodigoDocumentoVendedor(QStringLiteral("80"));
        alic.NumeroIdentificacionVendedor(QStringLiteral("30712345671"));
        alic.ImporteNG(FormatearImporte(500 + vez));
        alic.AlicuotaIVA(QStringLiteral("0005"));
        alic.ImpuestoLiquidado(FormatearImporte(105));
        alic.AgregarRenglon();
        cbte.FechaComprobante(QStringLiteral("20240301"));
        Identificar(cbte, QStringLiteral("001"), i);
        cbte.DespachoImportacion(QString());
        cbte.CodigoDocumentoVendedor(QStringLiteral("80"));
        cbte.NroIdentificacionVendedor(QStringLiteral("30712345671"));
        cbte.DenominacionVendedor(QStringLiteral("Distribuidora Álamo"));
        cbte.ImporteTotal(FormatearImporte(605 + vez));
        cbte.ImporteTotalNoGravado(kCeros15);
        cbte.ImporteExento(kCeros15);
        cbte.ImportePercepcionesIVA(kCeros15);
        cbte.ImportePercepImpNacionales(kCeros15);
        cbte.ImportePercepIngresosBrutos(kCeros15);
        cbte.ImportePercepImpMunicipales(kCeros15);
        cbte.ImporteImpuestosInternos(kCeros15);
        cbte.OtrosTributos(kCeros15);
        cbte.IVAComision(kCeros15);
        cbte.CodigoMoneda(QStringLiteral("PES"));
        cbte.TipoCambio(QStringLiteral("0001000000"));
        cbte.CantidadAlicuotasIVA(QStringLiteral("1"));
        cbte.CodigoOperacion(QStringLiteral(" "));
        cbte.CreditoFiscalComputable(FormatearImporte(105));
        cbte.CUITEmisor(QString());
        cbte.DenominacionEmisor(QString());
        cbte.AgregarRenglon();
    }
}

// One export of the period, as the export window runs it: the five files,
// then every line, then all of them saved together.
void Exportar(const QString& prefijo, int ventas, int compras, int vez) {
    CITIRG3685 cabecera;
    CITIVentas cbteVentas;
    CITIAlicuotasVentas alicVentas;
    CITICompras cbteCompras;
    CITIAlicuotasCompras alicCompras;
    cbteVentas.VincularAlicuotas(alicVentas);
    cbteCompras.VincularAlicuotas(alicCompras);
    for (RegistroCITI* r : std::initializer_list<RegistroCITI*>{&cabecera, &cbteVentas, &alicVentas, &cbteCompras, &alicCompras})
        r->EstablecerUbicacion(prefijo);
    Ventas(cbteVentas, alicVentas, ventas, vez);
    Compras(cbteCompras, alicCompras, compras, vez);
    cabecera.CUIT(QStringLiteral("30712345671"));
    cabecera.periodo(QStringLiteral("202403"));
    cabecera.Secuencia(QStringLiteral("0%1").arg(vez));
    cabecera.SinMovimiento(QStringLiteral("N"));
    cabecera.ProrratearCFC(QStringLiteral("N"));
    cabecera.CFCGlobaloPorComp(QStringLiteral(" "));
    cabecera.ImporteCFCGlobal(kCeros15);
    cabecera.ImporteCFCAsigDirecta(kCeros15);
    cabecera.ImporteCFCPorProrateo(kCeros15);
    cabecera.ImporteCFnoCGlobal(kCeros15);
    cabecera.CFCContribSegSocOtros(kCeros15);
    cabecera.CFCSegSocOtros(kCeros15);
    cabecera.AgregarRenglon();
    RegistroCITI::GuardarArchivos({&alicVentas, &cbteVentas, &alicCompras, &cbteCompras, &cabecera});
}

QString Contenido(const QString& carpeta) {
    QStringList archivos;
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile f(QDir(carpeta).filePath(nombre));
        const QByteArray suma = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                                            : QByteArray("ilegible");
        archivos << nombre + QLatin1Char(':') + QString::fromLatin1(suma);
    }
    return archivos.join(QLatin1Char(','));
}

}  // namespace

int main(int argc, char** argv) {
    const QString modo = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (modo != QLatin1String("lleno") && modo != QLatin1String("ocupado")) {
        std::fprintf(stderr, "uso: guardar_citi_sin_espacio <carpeta> lleno|ocupado\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    const QString prefijo = carpeta + QStringLiteral("/202403_30712345671");
    try {
        Exportar(prefijo, 1, 1, 1);
    } catch (const com::Error& e) {
        std::fprintf(stderr, "la primera exportación falló: %d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    const bool lleno = modo == QLatin1String("lleno");
    if (!lleno) {
        const QByteArray compras = QFile::encodeName(prefijo + QStringLiteral("_CV_COMPRAS_CBTE.txt"));
        if (::mount(compras.constData(), compras.constData(), nullptr, MS_BIND, nullptr) != 0) {
            std::perror("mount");
            return 1;
        }
        QFile::remove(prefijo + QStringLiteral("_CV_VENTAS_CBTE.txt"));
    }
    std::printf("antes|%s\n", Contenido(carpeta).toUtf8().constData());
    try {
        Exportar(prefijo, 10, lleno ? 1000 : 1, 2);
        std::printf("guardar|0|\n");
    } catch (const com::Error& e) {
        std::printf("guardar|%d|%s\n", e.Number(), e.Description().toUtf8().constData());
    }
    std::printf("despues|%s\n", Contenido(carpeta).toUtf8().constData());
    return 0;
}
