#pragma once
// Back and fore colour of a row, a cell or a named style of the grid. Colours
// are the platform's RGB numbers: red in the low byte, then green, then blue
// (RGB(231, 203, 123) = 231 + 203 * 256 + 123 * 65536); -1 means "not set",
// the grid's default shows.

#include <QColor>
#include <cstdint>

namespace grid {

class Grilla;

constexpr std::int32_t RGB(int red, int green, int blue) {
    return std::int32_t((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The platform number as a Qt colour (invalid for -1).
QColor ToQColor(std::int32_t rgb);

class Style {
public:
    std::int32_t BackColor() const { return back_; }
    void SetBackColor(std::int32_t rgb);
    std::int32_t ForeColor() const { return fore_; }
    void SetForeColor(std::int32_t rgb);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    bool IsSet() const { return back_ >= 0 || fore_ >= 0 || bold_; }

private:
    friend class Grilla;
    friend class Cell;
    void Changed();
    Grilla* owner_ = nullptr;
    std::int32_t back_ = -1;
    std::int32_t fore_ = -1;
    bool bold_ = false;
};

}  // namespace grid
