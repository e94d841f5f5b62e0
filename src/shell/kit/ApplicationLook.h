#pragma once

#include "platform/Appearance.h"

#include <QPalette>

// What every window, menu, list, scroll bar and dialog of the application draws with, whether a
// page of ours or a standard Qt control: the application style and a palette made from the kit's
// colours for the effective appearance.
namespace ApplicationLook {

// Sets the style and the palette for the effective appearance, and again whenever it changes.
// Once, after the QApplication exists; later calls change nothing.
void install();

// The application palette for an appearance.
QPalette palette(plat::Appearance::Mode mode);

} // namespace ApplicationLook
