// Start-up of the main window on a master database of 1,000 companies (or as
// many as QOLTA_BENCH_EMPRESAS says), every file already named after its
// CUIT, against start-up on an empty master: the load step, the company grid
// and the renaming pass that reads each company. Prints the medians and the
// ratio.
#include "ado/connection.h"
#include "app/frmprincipal.h"
#include "comparar.h"
#include "carpeta_programa.h"
#include "sembrado.h"
#include "settings/settings.h"
#include "grid/grilla.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A program folder with its master database and `empresas` companies.
class Instalacion {
public:
    explicit Instalacion(int empresas) : empresas_(empresas) {
        programa_ = dir_.filePath(QStringLiteral("prog"));
        QDir().mkpath(programa_ + QStringLiteral("/bases"));
        const QString maestra = programa_ + QStringLiteral("/empresas.mdb");
        qolta::esquema::CrearMaestra(maestra, QString());
        qolta::esquema::CrearPlantilla(programa_ + QStringLiteral("/QOLTA.mdb"), QString());
        ado::Connection cn;
        cn.Open(maestra);
        cn.BeginTrans();
        for (int i = 1; i <= empresas; ++i) {
            const QString cuit = bench::CuitValido(i);
            cn.Execute(QStringLiteral("INSERT INTO Empresas VALUES (%1,'Empresa %1 SA','Calle 1','5000',21,10.5,3,4,'03-2024','%2','',"
                                      "False,7,9,'','','%2.mdb')")
                           .arg(i)
                           .arg(cuit));
        }
        cn.CommitTrans();
        cn.Close();
    }

    int Empresas() const { return empresas_; }

    // The settings and program folder point here.
    void Usar() const {
        bench::UsarCarpetaPrograma(programa_);
    }

private:
    QTemporaryDir dir_;
    QString programa_;
    int empresas_;
};

// Each run loads the main window afresh on one installation.
class Inicio {
public:
    void Preparar(const Instalacion& inst) {
        Descargar();
        inst.Usar();
        guion_ = std::make_unique<ui::Guion>();
        if (inst.Empresas() == 0) guion_->Aceptar();  // the notice of an empty list
        esperadas_ = inst.Empresas();
    }
    void Cargar() {
        qolta::frmPrincipal& f = ui::Ventana<qolta::frmPrincipal>::Instancia();
        if (f.grdEmpresas().DataRowCount() != esperadas_) {
            std::fprintf(stderr, "bench_inicio: the grid does not hold every company\n");
            std::exit(1);
        }
    }
    void Descargar() {
        guion_.reset();
        if (ui::Ventana<qolta::frmPrincipal>::Cargada()) {
            ui::Guion salir;
            salir.Responder(ui::vbYes);
            ui::Ventana<qolta::frmPrincipal>::Descargar();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (ado::Connection* cn : {&qolta::adocntEmpresaActual(), &qolta::adocntEmpresas()})
            if (cn->State() == ado::adStateOpen) cn->Close();
    }

private:
    std::unique_ptr<ui::Guion> guion_;
    int esperadas_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const bench::EntornoPropio entorno;
    QApplication app(argc, argv);
    const Instalacion muchas(bench::Cantidad("QOLTA_BENCH_EMPRESAS", 1000));
    const Instalacion vacia(0);
    Inicio inicio;
    const auto r = bench::Comparar(bench::Cantidad("QOLTA_BENCH_VECES", 21), {{"inicio con empresas", [&] { inicio.Cargar(); }, [&] { inicio.Preparar(muchas); }},
                                       {"inicio sin empresas", [&] { inicio.Cargar(); }, [&] { inicio.Preparar(vacia); }}});
    inicio.Descargar();
    bench::Informar(qPrintable(QStringLiteral("arranque con %1 empresas").arg(muchas.Empresas())), r);
    bench::InformarMemoria();
    return 0;
}
