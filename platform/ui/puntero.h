#pragma once
// The screen's mouse pointer, one setting for the whole program as the
// platform has it: set the hourglass while working, put the default back at
// the end. RelojArena does both for one scope.

namespace ui {

inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbHourglass = 11;
inline constexpr int vbArrowHourglass = 13;

int MousePointer();
void SetMousePointer(int puntero);

// Sets the pointer (hourglass unless told otherwise) and puts back the one
// that was in force when it goes out of scope, on every path.
class RelojArena {
public:
    explicit RelojArena(int puntero = vbHourglass);
    ~RelojArena();
    RelojArena(const RelojArena&) = delete;
    RelojArena& operator=(const RelojArena&) = delete;

private:
    int anterior_;
};

}  // namespace ui
