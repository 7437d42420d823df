#include "support/fixtures.h"

#include "ado/catalog.h"
#include "com/error.h"

namespace prueba {

int NumeroDeError(const std::function<void()>& llamada) {
    try {
        llamada();
    } catch (const com::Error& e) {
        return e.Number();
    }
    return 0;
}

Carpeta::Carpeta() : raiz_(dir_.path()) {}

QString Carpeta::Ruta(const QString& nombre) const { return raiz_ + QLatin1Char('/') + nombre; }

std::unique_ptr<ado::Connection> NuevaBase(const QString& ruta, const QString& clave) {
    adox::Catalog cat;
    cat.Create(ado::BuildConnectionString(QString(), ruta, clave));
    return AbrirBase(ruta, clave);
}

std::unique_ptr<ado::Connection> AbrirBase(const QString& ruta, const QString& clave) {
    auto cn = std::make_unique<ado::Connection>();
    cn->SetProvider(QStringLiteral("Microsoft.JET.OLEDB.4.0"));
    cn->SetConnectionString(ruta);
    cn->Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(clave);
    cn->Open();
    return cn;
}

}  // namespace prueba
