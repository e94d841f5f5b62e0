#pragma once

#include <functional>

class QWidget;

// Redraws a widget when the application's appearance switches between light and dark, after
// `apply` (re-applying palette colours, for instance) when given. Lives as long as the widget.
void followAppearance(QWidget* widget, std::function<void()> apply = {});
