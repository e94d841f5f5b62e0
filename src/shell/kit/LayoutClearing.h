#pragma once

class QLayout;

// Empties a layout, nested layouts included: its widgets are hidden at once and deleted on a later
// turn, so a control may clear the layout that holds it from its own signal.
void clearLayout(QLayout* layout);
