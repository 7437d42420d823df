// The folio the company window stores for one the user typed: what she
// chose, but never below pages a final book printed in the meantime.
#include "ado/connection.h"
#include "shell/esquema.h"
#include "shell/maestroempresas.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

TEST(FolioTecleado, SeGuardaLoElegidoSinDevolverLoImpresoMientrasTanto) {
    prueba::Carpeta carpeta;
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    qolta::esquema::CrearMaestra(maestra, QString());
    auto cn = prueba::AbrirBase(maestra);
    cn->Execute(QStringLiteral("INSERT INTO Empresas VALUES (1,'Una SA','Calle 1','5000',21,10.5,3,4,'03-2024','20111111112','',"
                               "False,0,0,'','','20111111112.mdb')"));
    struct Caso {
        const char* caso;
        bool ventas;
        const char* ahora;  // stored when the save writes
        int tipeado;
        int guardado;       // stored when the user chose
        const char* queda;
    };
    const Caso casos[] = {
        {"lo sube", true, "7", 15, 7, "15"},
        {"lo sube y un libro imprime más antes de escribir", false, "20", 15, 7, "20"},
        {"lo baja, elegido", true, "12", 5, 12, "5"},
        {"lo baja y un libro imprime después de preguntar", false, "17", 5, 12, "17"},
        {"sin folio guardado", true, "NULL", 3, 0, "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString columna = c.ventas ? QStringLiteral("UltFolioVtas") : QStringLiteral("UltFolioCpas");
        cn->Execute(QStringLiteral("UPDATE Empresas SET %1=%2").arg(columna, QLatin1String(c.ahora)));
        cn->Execute(QStringLiteral("UPDATE Empresas SET ") + qolta::AsignacionDeFolio(c.ventas, c.tipeado, c.guardado) +
                    QStringLiteral(" WHERE IdEmpresa=1"));
        EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT %1 FROM Empresas").arg(columna)), QString::fromUtf8(c.queda));
    }
}
