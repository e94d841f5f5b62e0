/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
 * namespace beside the Qt types, and they are inline so that several test sources can include
 * them.
 */
#pragma once

// Lets GoogleTest print Qt values in failure messages.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    // The separator carries the quotes: two items print as ["a", "b"], none as [].
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << ']';
}

inline void PrintTo(const QPointF& point, std::ostream* os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSizeF& size, std::ostream* os)
{
    *os << size.width() << " x " << size.height();
}

inline void PrintTo(const QRectF& rect, std::ostream* os)
{
    *os << '(' << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ')';
}
