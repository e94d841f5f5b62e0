#pragma once

#include "shell/kit/Color.h"

class QWidget;

// The fill of fields and pop-ups: a little lighter than a dark card, white on a light one.
const Color::Adaptive& fieldFill();

// Gives a standard Qt control (pop-up, text field) palette colours for the current appearance,
// and again whenever the appearance changes.
void applyControlPalette(QWidget* control);
