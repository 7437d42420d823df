#pragma once
// The library's own search windows, one instance each per process (reached
// through ui::Ventana<T>), shared by every FuncionesABM object:
// - frmBuscarCodigo: one code or a range of codes (digits only);
// - frmBuscarDesc ("Pelmora.frmBuscarDesc"): a description and a match kind;
//   remembers the last accepted text in the settings ("Ultima búsqueda") and
//   starts with the kind of "Busqueda por defecto";
// - frmResultadoBusqueda ("Pelmora.frmResultadoBusqueda"): the rows found, of
//   which the user picks one (double click or Enter) or none (Esc, close box).
// Hiding a window keeps its state for the next search; closing it unloads it.

#include "ui/formulario.h"

#include <QList>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid {
class Grilla;
}

namespace pelmora {

// Where Pelmora keeps its settings.
inline const QString kAplicacion = QStringLiteral("Pelmora");
inline const QString kSeccion = QStringLiteral("Configuracion");
inline const QString kUltimaBusqueda = QStringLiteral("Ultima búsqueda");
inline const QString kBusquedaPorDefecto = QStringLiteral("Busqueda por defecto");

class frmBuscarCodigo : public ui::Formulario {
    Q_OBJECT
public:
    frmBuscarCodigo();

    QString CodigoDesde() const;
    QString CodigoHasta() const;
    // 0 exact, 1 range: the selected option.
    std::int32_t TipoConsulta() const;

    QLineEdit* txtBuscar[2] = {};
    QLabel* lblBuscar[2] = {};
    QRadioButton* optBuscar[2] = {};
    QPushButton* cmdBuscar = nullptr;
    QGroupBox* fraBuscar = nullptr;

protected:
    void Load() override;
    void Paint() override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    void ElegirTipo(int indice);
    void Buscar();
};

class frmBuscarDesc : public ui::Formulario {
    Q_OBJECT
public:
    frmBuscarDesc();

    QString Descripcion() const;
    // The match kind: 0 exact, 1 begins with, 2 ends with, 3 contains.
    std::int16_t TipoConsulta() const { return tipo_; }
    // Sets the kind TipoConsulta reports, without touching the options.
    void SetTipoBusquedaPredefinida(std::int16_t intValor) { tipo_ = intValor; }

    QLineEdit* txtBuscar = nullptr;
    QLabel* lblBuscar = nullptr;
    QRadioButton* optBuscar[4] = {};
    QPushButton* cmdBuscar = nullptr;
    QGroupBox* fraBuscar = nullptr;

protected:
    void Load() override;
    void Paint() override;
    bool KeyUp(QKeyEvent& evento) override;
    void Unload(bool& cancelar) override;

private:
    void Buscar();
    std::int16_t tipo_ = 3;
};

class frmResultadoBusqueda : public ui::Formulario {
    Q_OBJECT
public:
    frmResultadoBusqueda();

    grid::Grilla& Grilla() { return *grdBusqueda; }
    // Data column 1, 2 or 3 of the current row, as text ("" without rows).
    QString CodigoSeleccionado() const { return Valor(1); }
    QString DescripcionSeleccionada() const { return Valor(2); }
    QString IdSeleccionado() const { return Valor(3); }
    // Adds a column keyed and titled strTitulo, widening grid and window; a
    // step that fails is skipped.
    void AgregarColumna(const QString& strTitulo, std::int32_t lngAncho);
    // Removes column lngCol, narrowing grid and window by its width.
    void EliminarColumna(std::int32_t lngCol);

    grid::Grilla* grdBusqueda = nullptr;

protected:
    void Load() override;
    void Paint() override;

private:
    QString Valor(int columna) const;
    int twipsDeAncho_ = 0;
};

// Twips (1440 an inch) as pixels of the widget's screen.
int Twips(const QWidget& w, int twips);

}  // namespace pelmora
