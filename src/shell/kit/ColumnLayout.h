#pragma once

class QVBoxLayout;
class QWidget;

// A column on `holder` (none: a layout to nest) without margins, its parts `spacing` apart, each
// given the whole width; wrapping texts take the height they need.
QVBoxLayout* columnLayout(QWidget* holder, int spacing);
