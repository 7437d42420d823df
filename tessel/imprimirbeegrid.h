#pragma once
// ImprimirBeegrid: prints a grid on the process-wide printer, in millimetres:
// a page header (optional picture, title, subtitle, a rule, the heads of the
// shown columns in widths proportional to their grid widths, a second rule),
// the rows formatted by column data type with group rows in bold, page breaks
// with the footer and the header again, optional vertical column lines and
// rules between lines, an optional closing text, and the page footer.
// Created by class identifier (kClassId) or by ProgID; one object per printout.
//
//   auto imp = com::CreateObject<tessel::ImprimirBeegrid>(tessel::ImprimirBeegrid::kClassId);
//   imp->SetTituloInforme(QStringLiteral("Listado")); ...settings...
//   imp->ImprimirEncabezado(grilla);
//   imp->ImprimirCuerpo(grilla, 9, QStringLiteral("Total: ..."));
//   imp->ImprimirPiePagina();
//   printer::Printer::Instance().EndDoc();   // the caller ends the job
//
// The object starts the job by drawing on the printer and never ends or
// cancels it. Scale, fonts and position that it leaves set stay the caller's.
// Errors: the header never raises (a step that fails is skipped); every other
// member passes the printer's and the grid's errors on unchanged, leaving the
// page half printed and the job open. The body needs a header printed by the
// same object first (error 9 otherwise).
//
// The columns printed are the data columns 1..DataColCount that are not hidden.
// Every line of the body and of the closing text stands above the footer's
// rule: a line that would reach it goes to the next page, after this page's
// footer and the next one's header.

#include "com/registry.h"
#include "com/variant.h"
#include "grid/grilla.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tessel {

class ImprimirBeegrid : public com::Object {
public:
    inline static const QString kClassId = QStringLiteral("{3B8E51D2-7C04-4A9F-8E21-5D6A0B7C1E02}");
    inline static const QString kProgId = QStringLiteral("Tessel.ImprimirBeegrid");

    // Sets the printer's scale to millimetres.
    ImprimirBeegrid();

    // Where the next line goes, mm from the top of the printable area.
    float PosicionY() const { return y_; }
    void SetPosicionY(float y) { y_ = y; }

    // The printer's orientation code (1 portrait, 2 landscape), set by every header.
    void SetOrientacionHoja(std::int32_t codigo) { orientacion_ = codigo; }
    // 0 left, 1 right, 2 centred; any other code prints no title.
    void SetAlineacionTitulo(std::int32_t codigo) { alineacionTitulo_ = codigo; }
    void SetAlineacionSubTitulo(std::int32_t codigo) { alineacionSubTitulo_ = codigo; }
    void SetTituloInforme(const QString& texto) { titulo_ = texto; }
    // May hold line breaks.
    void SetSubTituloInforme(const QString& texto) { subTitulo_ = texto; }
    // Points; a value below 5 becomes 8.
    void SetTamañoFuenteEncabezado(std::int32_t puntos) { tamEncabezado_ = Tamaño(puntos); }
    void SetTamañoFuenteTitulo(std::int32_t puntos) { tamTitulo_ = Tamaño(puntos); }
    void SetTamañoFuenteSubTitulo(std::int32_t puntos) { tamSubTitulo_ = Tamaño(puntos); }
    // "" becomes "Times New Roman".
    void SetFuenteEncabezado(const QString& nombre);
    void SetFuenteCuerpo(const QString& nombre);
    // A picture file drawn at the top-left corner of every page, natural size.
    void SetImagenEncabezado(const QString& archivo) { imagen_ = archivo; }
    // mm from the top where the title starts.
    void SetPosicionTitulo(std::int32_t mm) { posicionTitulo_ = mm; }
    // mm between body lines; 0 or less becomes 1.
    void SetInterlineadoParrafo(std::int32_t mm) { interlineado_ = mm <= 0 ? 1 : mm; }
    void SetImprimirLineaSeparacion(bool on) { lineaSeparacion_ = on; }
    void SetImprimirLineaVertical(bool on) { lineaVertical_ = on; }

    // The header of the current page; fixes the column widths for the body.
    void ImprimirEncabezado(grid::Grilla& vntGrilla);
    // Every row of the grid in the font size given, breaking pages as they
    // fill; then Total at the left edge when it is not Empty or "".
    void ImprimirCuerpo(grid::Grilla& vntGrilla, std::int32_t lngTamañoFuente, const com::Variant& Total = {});
    // Rule, credit line with the date and time, "Página N° " and the page number.
    void ImprimirPiePagina();
    // Prints the value as text at (x, y) in the printer's scale, unless it is
    // empty (Null counts as empty); the printer's position is then the line below.
    void MandarAImpresion(const com::Variant& vntContenido, float sngPosicionX, float sngPosicionY);

private:
    static std::int32_t Tamaño(std::int32_t puntos) { return puntos < 5 ? 8 : puntos; }
    float Ancho(int columna) const;  // 9 when the header made no width for it
    QString AjustarTextoAncho(const QString& texto, float ancho) const;
    void AvanzarLinea(grid::Grilla& grilla);
    void ImprimirLineasVerticales();
    // A cell's text and its x, for a column starting at x; no text when it prints nothing.
    struct Pieza {
        QString texto;
        float x = 0;
    };
    Pieza PiezaDeCelda(grid::Grilla& grilla, int fila, int columna, float x) const;
    void ImprimirFila(grid::Grilla& grilla, int fila, int columnas);
    // The y of the footer's rule in the font in force: the floor of every
    // other line of the page.
    float PisoPagina() const;
    // When a block `alto` high at the current line would reach the footer,
    // closes the page (its column lines when `lineas`, the footer) and starts
    // the next one with the header; true when it did.
    bool HacerLugar(grid::Grilla& grilla, double alto, bool lineas = true);
    void CerrarPagina(bool lineas);

    QString titulo_, subTitulo_;
    std::int32_t alineacionTitulo_ = 0, alineacionSubTitulo_ = 0;
    std::int32_t tamTitulo_ = 0, tamSubTitulo_ = 0, tamEncabezado_ = 0;
    QString fuenteEncabezado_, fuenteCuerpo_;
    std::int32_t orientacion_ = 0;
    QString imagen_;
    std::int32_t posicionTitulo_ = 0;
    std::int32_t interlineado_ = 0;
    bool lineaSeparacion_ = false;
    bool lineaVertical_ = false;

    float y_ = 0;
    float x_ = 0;
    float topeEncabezados_ = 0;
    std::vector<float> anchos_;  // by grid column index, 0 for columns not printed
};

}  // namespace tessel
