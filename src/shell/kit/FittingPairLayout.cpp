/*
 * Lays out up to two owned items as a row or a stack. sideBySide makes that choice for both
 * heightForWidth and setGeometry, so the height asked for and the places given follow the same
 * arrangement; change them together. The slots fill from the front and takeAt closes the gap, so a
 * lone item sits in slot 0.
 */
#include "shell/kit/FittingPairLayout.h"

#include <algorithm>

FittingPairLayout::FittingPairLayout(QWidget* parent) : QLayout(parent) {}

// QLayout leaves the items of a subclass to that subclass, so they are deleted here; an empty slot
// is null, which delete ignores.
FittingPairLayout::~FittingPairLayout()
{
    for (QLayoutItem* item : m_items)
        delete item;
}

void FittingPairLayout::addItem(QLayoutItem* item)
{
    for (QLayoutItem*& slot : m_items)
        if (!slot) {
            slot = item;
            return;
        }
    // The layout takes ownership of what it is given, so an item that finds no slot is deleted and
    // the caller must not use it afterwards.
    delete item;
}

int FittingPairLayout::count() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](QLayoutItem* item) { return item != nullptr; }));
}

QLayoutItem* FittingPairLayout::itemAt(int index) const
{
    return index >= 0 && index < 2 ? m_items[size_t(index)] : nullptr;
}

QLayoutItem* FittingPairLayout::takeAt(int index)
{
    if (index < 0 || index >= 2)
        return nullptr;
    QLayoutItem* item = m_items[size_t(index)];
    m_items[size_t(index)] = nullptr;
    // The second item moves down to index 0, so a loop that takes index 0 until it gets null
    // reaches both.
    if (index == 0) {
        m_items[0] = m_items[1];
        m_items[1] = nullptr;
    }
    return item;
}

int FittingPairLayout::innerWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right();
}

bool FittingPairLayout::sideBySide(int width) const
{
    if (!m_items[0] || !m_items[1])
        return true;
    // With least widths 80 and 100 and spacing 8 the row needs 188 inside the margins; at 187 the
    // pair stacks.
    return m_items[0]->minimumSize().width() + spacing() + m_items[1]->minimumSize().width() <= innerWidth(width);
}

int FittingPairLayout::heightAt(QLayoutItem* item, int width)
{
    if (!item)
        return 0;
    // An item whose height depends on its width is asked at the width it will get; others give
    // their hinted height.
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

QSize FittingPairLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    int width = 0, height = 0;
    for (QLayoutItem* item : m_items)
        if (item) {
            width += item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
    if (count() == 2)
        width += spacing();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize FittingPairLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    int width = 0;
    // The stack is the narrowest arrangement, so the wider item decides rather than the sum: 80
    // and 100 give 100. The height is then what that width needs.
    for (QLayoutItem* item : m_items)
        if (item)
            width = std::max(width, item->minimumSize().width());
    return QSize(width + margins.left() + margins.right(), heightForWidth(width + margins.left() + margins.right()));
}

int FittingPairLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = innerWidth(width);
    int height = 0;
    if (sideBySide(width)) {
        // The first item gets its hinted width, capped at the row, and the second the rest: 300
        // inside, a hint of 120 and spacing 8 leave 172.
        const int first = m_items[0] ? std::min(m_items[0]->sizeHint().width(), inner) : 0;
        height = std::max(heightAt(m_items[0], first), heightAt(m_items[1], inner - first - spacing()));
    } else {
        height = heightAt(m_items[0], inner) + spacing() + heightAt(m_items[1], inner);
    }
    return height + margins.top() + margins.bottom();
}

void FittingPairLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    QLayoutItem* first = m_items[0];
    QLayoutItem* second = m_items[1];
    if (sideBySide(rect.width())) {
        // Without a first item, minus one spacing cancels the spacing added below, so the second
        // would start at the left edge and fill the row.
        const int firstWidth = first ? std::min(first->sizeHint().width(), inner.width()) : -spacing();
        const int secondWidth = inner.width() - firstWidth - spacing();
        if (first) {
            const int height = std::min(heightAt(first, firstWidth), inner.height());
            // Half the spare height goes above the item: 20 high in a row of 30 starts 5 down.
            first->setGeometry(QRect(inner.left(), inner.top() + (inner.height() - height) / 2, firstWidth, height));
        }
        if (second) {
            const int height = std::min(heightAt(second, secondWidth), inner.height());
            second->setGeometry(QRect(inner.left() + firstWidth + spacing(),
                                      inner.top() + (inner.height() - height) / 2, secondWidth, height));
        }
        return;
    }
    const int firstHeight = heightAt(first, inner.width());
    if (first)
        first->setGeometry(
            QRect(inner.left(), inner.top(), std::min(first->sizeHint().width(), inner.width()), firstHeight));
    if (second)
        second->setGeometry(
            QRect(inner.left(), inner.top() + firstHeight + spacing(), inner.width(), heightAt(second, inner.width())));
}
