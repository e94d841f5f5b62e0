#pragma once

#include "platform/Appearance.h"
#include "shell/MainWindowView.h"

#include <QSize>

#include <ostream>

namespace shelltest {

// The main window as galleries show it: light and dark, at its minimum and at a large size.
struct WindowLook {
    const char* name;
    plat::Appearance::Mode mode;
    QSize size;
};

inline void PrintTo(const WindowLook& look, std::ostream* os)
{
    *os << look.name;
}

inline const WindowLook windowLooks[] = {
    {"LightSmallest", plat::Appearance::Mode::light, MainWindowView::minimumSize},
    {"DarkSmallest", plat::Appearance::Mode::dark, MainWindowView::minimumSize},
    {"LightLarge", plat::Appearance::Mode::light, QSize(1680, 1050)},
    {"DarkLarge", plat::Appearance::Mode::dark, QSize(1680, 1050)},
};

} // namespace shelltest
