#pragma once
// A period's figures as each report gives them: the VAT book's totals under
// its grid, the sworn statement's month and the sums of the CITI files of a
// book, with the voucher numbers those files hold.

#include "books/declaracionjurada.h"
#include "books/frmlibroiva.h"
#include "exports/citi.h"
#include "exports/citiregistros.h"
#include "qolta/books/libro_prueba.h"
#include "shell/tiposdecomprobantesafip.h"
#include "ui/guion.h"

#include <QFile>
#include <QLabel>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace prueba {

// An amount as the windows show it ("$ 1.800,67", "Neto Gravado:$ 5,00"), in cents.
inline std::int64_t Centavos(const QString& texto) {
    QString numero;
    for (const QChar c : texto.section(QLatin1Char(':'), -1))
        if (c.isDigit() || c == QLatin1Char('-')) numero += c;
        else if (c == QLatin1Char(',')) numero += QLatin1Char('.');
    return std::llround(numero.toDouble() * 100);
}

inline std::int64_t Centavos(double importe) { return std::llround(importe * 100); }

// The lines of a file written by the CITI writers.
inline QStringList Renglones(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList renglones = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    renglones.removeAll(QString());
    return renglones;
}

// A 15-digit amount field of a CITI line, in cents.
inline std::int64_t Campo(const QString& renglon, int desde) { return renglon.mid(desde, 15).toLongLong(); }

// What the VAT book shows under its grid.
struct TotalesDelLibro {
    std::int64_t neto, exento, iva, percepcionIVA, percepcionIB, retenciones, interno, total;
};

// The sums of a book's CITI files: the voucher lines' amounts and the rate
// lines'; and each voucher line's point of sale and number.
struct Citi {
    std::int64_t total = 0, noGravado = 0, exento = 0, percepcionIVA = 0, percepcionIB = 0, interno = 0, credito = 0;
    std::int64_t neto = 0, iva = 0;
    std::multiset<std::pair<int, long long>> numeros;
};

inline std::int64_t Celda(const qolta::DeclaracionJurada::Matriz& m, qolta::DeclaracionJurada::Categoria c) {
    return Centavos(m[3][c]);
}

class TotalesDelPeriodo : public LibroIva {
protected:
    TotalesDelLibro LibroDelPeriodo(bool compra) {
        Mostrar(compra ? 3 : 4);
        const auto etiqueta = [](int i) { return Centavos(prueba::Libro().lblVisualizacion[i]->text()); };
        return {etiqueta(3), etiqueta(2), etiqueta(4), etiqueta(9), etiqueta(6), etiqueta(7), etiqueta(8), etiqueta(5)};
    }

    qolta::DeclaracionJurada::Matriz Declaracion(bool compra) {
        qolta::DeclaracionJurada dj;
        dj.SetAñoComprobantes(2024);
        return compra ? dj.AcumuladosCompras() : dj.AcumuladosVentas();
    }

    Citi ArchivosCiti(bool compra) {
        const QString prefijo = carpeta.Ruta(QStringLiteral("202403_30"));
        qolta::TiposDeComprobantesAFIP tipos;
        Citi sumas;
        ui::Guion guion;
        const auto numero = [&sumas](const QString& r) {
            sumas.numeros.insert({r.mid(11, 5).toInt(), r.mid(16, 20).toLongLong()});
        };
        if (compra) {
            qolta::CITICompras comprobantes;
            qolta::CITIAlicuotasCompras alicuotas;
            comprobantes.EstablecerUbicacion(prefijo);
            alicuotas.EstablecerUbicacion(prefijo);
            qolta::ExportarCompras(QStringLiteral("03-2024"), false, tipos, comprobantes, alicuotas);
            qolta::RegistroCITI::GuardarArchivos({&alicuotas, &comprobantes});
            for (const QString& r : Renglones(prefijo + QStringLiteral("_CV_COMPRAS_CBTE.txt"))) {
                EXPECT_EQ(r.size(), 325);
                numero(r);
                sumas.total += Campo(r, 104);
                sumas.noGravado += Campo(r, 119);
                sumas.exento += Campo(r, 134);
                sumas.percepcionIVA += Campo(r, 149);
                sumas.percepcionIB += Campo(r, 179);
                sumas.interno += Campo(r, 209);
                sumas.credito += Campo(r, 239);
            }
            for (const QString& r : Renglones(prefijo + QStringLiteral("_CV_COMPRAS_ALICUOTAS.txt"))) {
                sumas.neto += Campo(r, 50);
                sumas.iva += Campo(r, 69);
            }
        } else {
            qolta::CITIVentas comprobantes;
            qolta::CITIAlicuotasVentas alicuotas;
            comprobantes.EstablecerUbicacion(prefijo);
            alicuotas.EstablecerUbicacion(prefijo);
            qolta::ExportarVentas(QStringLiteral("03-2024"), tipos, comprobantes, alicuotas);
            qolta::RegistroCITI::GuardarArchivos({&alicuotas, &comprobantes});
            for (const QString& r : Renglones(prefijo + QStringLiteral("_CV_VENTAS_CBTE.txt"))) {
                EXPECT_EQ(r.size(), 266);
                numero(r);
                sumas.total += Campo(r, 108);
                sumas.exento += Campo(r, 153);
                sumas.percepcionIVA += Campo(r, 168);
                sumas.percepcionIB += Campo(r, 183);
                sumas.interno += Campo(r, 213);
            }
            for (const QString& r : Renglones(prefijo + QStringLiteral("_CV_VENTAS_ALICUOTAS.txt"))) {
                sumas.neto += Campo(r, 28);
                sumas.iva += Campo(r, 47);
            }
        }
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        return sumas;
    }
};

}  // namespace prueba
