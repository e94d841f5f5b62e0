#pragma once

#include "shelf/ShelfItem.h"

#include <QList>
#include <QString>

// The items the shelf's next action applies to, with the texts that describe them.
struct ShelfScope {
    QList<ShelfItem> items;
    bool selected = false; // the items are the selection, not the whole shelf

    // The file and folder items, in order.
    QList<ShelfItem> files() const;
    QString count() const;
    QString copyLabel() const;
    QString preparation() const;
    QString detail() const;
};
