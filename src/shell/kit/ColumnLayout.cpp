/*
 * Builds a vertical layout; with a null holder, the caller must place it.
 */
#include "shell/kit/ColumnLayout.h"

#include <QVBoxLayout>

QVBoxLayout* columnLayout(QWidget* holder, int spacing)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}
