#pragma once
// The voucher entry panel; one class serves purchases and sales.

#include <QWidget>

namespace qolta {

class PanelIVACompras : public QWidget {
public:
    explicit PanelIVACompras(QWidget* parent = nullptr) : QWidget(parent) {}
    // True: purchase mode; false: sales.
    bool Compra() const { return compra_; }
    void SetCompra(bool compra) { compra_ = compra; }

private:
    bool compra_ = false;
};

}  // namespace qolta
