#pragma once
// The print preview's window content: a toolbar ("Imprimir", zoom, page
// navigation with a box to type a page number, "Cerrar") over the page
// shown. Only the page on screen is drawn, when it is shown, through the
// request's drawing function; the last few drawn stay at hand, so that
// going back and forth does not lay them out again. Zoomed in past the size
// of a large screen, only the part of the page on screen is drawn (with a
// margin for scrolling), at the zoom's own resolution, so the text stays
// sharp. A book of any length, at any zoom, opens at once and costs the
// memory of a few pages. While the report is
// still being read the count of pages grows in the toolbar ("de 120…"),
// read in short turns between the user's own events; a page typed beyond
// it is read up to at once.

#include "ui/presentador.h"

#include <QImage>
#include <QWidget>
#include <deque>
#include <vector>

class QAction;
class QIntValidator;
class QTimer;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace ui {

class VistaPreviaPaginas : public QWidget {
    Q_OBJECT
public:
    explicit VistaPreviaPaginas(const PedidoVistaPrevia& pedido, QWidget* padre = nullptr);
    ~VistaPreviaPaginas() override;

    // The pages whole so far, and whether that is all of them.
    int Paginas() const { return paginas_; }
    bool Completa() const { return completa_; }
    int PaginaActual() const { return actual_; }
    // Goes to a page (kept within 1..Paginas).
    void IrA(int pagina);
    void AjustarAlAncho();
    void PaginaEntera();
    void Acercar();
    void Alejar();
    // Screen pixels per millimetre of paper.
    double Escala() const { return escala_; }
    // The pages drawn so far, in the order they were drawn (a page drawn in
    // parts once for each part).
    const std::vector<int>& Dibujadas() const { return dibujadas_; }
    // What the pictures of the pages kept drawn take.
    qint64 BytesGuardados() const;

signals:
    void imprimirPedido();
    void cerrarPedido();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class Hoja;
    enum class Ajuste { Ancho, Entera, Libre };
    struct Guardada {
        int pagina;
        double escala;
        QRect recorte;  // the part of the page drawn, in its pixels at that zoom
        QImage imagen;  // null when there is no memory for it
    };
    // The page shown, or the part of it around `visible` (in the page's
    // pixels), drawn if it is not at hand.
    const Guardada& Imagen(const QRect& visible);
    QSize TamanoHoja() const;  // in pixels at the zoom
    void Avanzar(int pagina);  // reads on (see PedidoVistaPrevia::avanzar)
    void Actualizar();
    void Cuenta();  // the count and the buttons it enables
    void AjustarEscala();
    double AnchoMm() const;
    double AltoMm() const;

    PedidoVistaPrevia pedido_;
    int paginas_ = 0;
    bool completa_ = true;
    QTimer* lectura_ = nullptr;
    QIntValidator* validador_ = nullptr;
    int actual_ = 1;
    double escala_ = 1;
    Ajuste ajuste_ = Ajuste::Ancho;
    QScrollArea* area_ = nullptr;
    Hoja* hoja_ = nullptr;
    QLineEdit* caja_ = nullptr;
    QLabel* total_ = nullptr;
    QAction* anterior_ = nullptr;
    QAction* siguiente_ = nullptr;
    std::deque<Guardada> guardadas_;
    Guardada sinMemoria_{};  // a picture that could not be made  // most recent first
    std::vector<int> dibujadas_;
};

}  // namespace ui
