#pragma once

#include "shelf/ShelfItem.h"

#include <QList>
#include <QString>
#include <QUuid>

// One named shelf: its items keep ShelfItem::merge's rule (one item per path, one per text).
struct ShelfGroup {
    QUuid id; // fixed when the shelf is made
    QString name;
    QList<ShelfItem> items;
    bool operator==(const ShelfGroup&) const = default;
};
