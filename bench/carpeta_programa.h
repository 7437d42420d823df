#pragma once
// Points the program's settings and its folder at a benchmark's own program
// folder, which holds the master database and the companies' "bases".

#include "settings/settings.h"
#include "shell/variables.h"

#include <QString>

namespace bench {

inline void UsarCarpetaPrograma(const QString& programa) {
    auto guardar = [](const char* clave, const QString& valor) {
        settings::SaveSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QLatin1String(clave), valor);
    };
    qolta::SetCarpetaPrograma(programa);
    guardar("CaminoEmpresa", programa);
    guardar("CaminoCliente", programa + QStringLiteral("/bases\\"));
    guardar("NombreBDEmpresa", QStringLiteral("empresas.mdb"));
}

}  // namespace bench
