#pragma once

class QWindow;

namespace plat::x11 {

// Whether the desktop is an X server, with the connection the platform plugin opened.
bool isAvailable();

// Asks the window manager to keep a window on every desktop, or on one only as windows are: the
// window's _NET_WM_DESKTOP (0xFFFFFFFF: all) and the _NET_WM_STATE_STICKY of its _NET_WM_STATE. Set
// on the window before it is mapped, which is when a window manager reads them; Qt keeps atoms of
// _NET_WM_STATE that it does not manage. Without a window manager the properties just stay on the
// window; without an X server nothing happens.
void setOnAllDesktops(QWindow& window, bool onAll);

// The window's _NET_WM_DESKTOP and whether its _NET_WM_STATE holds _NET_WM_STATE_STICKY, as the X
// server has them (for tests); none without an X server.
struct DesktopState {
    bool hasDesktop = false;
    unsigned desktop = 0;
    bool sticky = false;
};
bool readDesktopState(QWindow& window, DesktopState& state);

} // namespace plat::x11
