/*
 * Walks a widget tree from the root down and collects a readable line for each layout fault. For
 * each visible child, walk first compares its geometry with the parent's rectangle, then has
 * text-bearing widgets measured by checkText, then goes on into the child's own children. One list
 * of faults is passed along the whole way, so a parent's fault stands before those of its
 * descendants. Nothing is laid out or resized here, so sizes must be settled before the call.
 */
#include "support/LayoutCheck.h"

#include "shell/kit/TextBlock.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace testsupport {

namespace {

// Rounding of fractional layouts: a pixel either way is not a fault.
constexpr int slack = 1;

QString describe(const QWidget* widget)
{
    QString text;
    if (auto* block = qobject_cast<const TextBlock*>(widget))
        text = block->text();
    else if (auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text().isEmpty() ? button->accessibleName() : button->text();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text.left(60) + QLatin1Char('"');
    return name;
}

QString path(const QWidget* widget, const QWidget* root)
{
    QStringList parts;
    // Stops below the root and leaves out widgets without an object name, so the path may skip
    // levels.
    for (const QWidget* at = widget; at && at != root; at = at->parentWidget())
        if (!at->objectName().isEmpty())
            parts.prepend(at->objectName());
    return parts.join(QLatin1Char('/'));
}

bool showsText(const QWidget* widget)
{
    return qobject_cast<const TextBlock*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget);
}

// The size a text-bearing widget needs at its present width.
void checkText(const QWidget* widget, const QWidget* root, QStringList& faults)
{
    const QSize size = widget->size();
    // Either sign of height-for-width counts, as a widget may say so through its policy or through
    // its layout.
    const bool wraps = widget->sizePolicy().hasHeightForWidth() || widget->hasHeightForWidth();
    if (wraps) {
        const int needed = widget->heightForWidth(size.width());
        // With a slack of one, a text 30 high that needs 31 passes and one that needs 32 is
        // reported.
        if (needed > size.height() + slack)
            faults << QStringLiteral("%1 at %2 is cut: %3 high, needs %4 at width %5")
                          .arg(describe(widget), path(widget, root))
                          .arg(size.height())
                          .arg(needed)
                          .arg(size.width());
    }
    // An invalid hint means that the widget names no least size, so there is nothing to compare.
    const QSize least = widget->minimumSizeHint();
    if (!least.isValid())
        return;
    // For a wrapping text only the width is compared here; its height depends on that width and
    // was measured above.
    if (least.width() > size.width() + slack || (!wraps && least.height() > size.height() + slack))
        faults << QStringLiteral("%1 at %2 is squeezed: %3×%4, needs %5×%6")
                      .arg(describe(widget), path(widget, root))
                      .arg(size.width())
                      .arg(size.height())
                      .arg(least.width())
                      .arg(least.height());
}

// The directions in which `parent`, the viewport of a scroll area, lets its content run past it.
Qt::Orientations scrolls(const QWidget* parent)
{
    // Scrolled content is a child of the viewport, and the viewport a child of the scroll area,
    // hence the step up. Other children of the area, such as its scroll bars, get no freedom from
    // this.
    const QWidget* area = parent ? parent->parentWidget() : nullptr;
    auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(area);
    if (!scrollArea || scrollArea->viewport() != parent)
        return {};
    Qt::Orientations directions;
    if (scrollArea->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        directions |= Qt::Horizontal;
    if (scrollArea->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        directions |= Qt::Vertical;
    return directions;
}

bool inside(const QRect& area, const QRect& child, Qt::Orientations free)
{
    // QRect's right and bottom are the last pixels inside, on both sides of the comparison, so a
    // child that fills its parent exactly counts as inside.
    const bool across = free.testFlag(Qt::Horizontal) || (child.left() >= area.left() && child.right() <= area.right());
    const bool down = free.testFlag(Qt::Vertical) || (child.top() >= area.top() && child.bottom() <= area.bottom());
    return across && down;
}

void walk(const QWidget* widget, const QWidget* root, QStringList& faults)
{
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Windows have positions of their own on the screen, and isVisibleTo leaves out hidden
        // pages with everything below them. It asks about visibility relative to the root, so the
        // root itself need not be on screen.
        if (!child || child->isWindow() || !child->isVisibleTo(root))
            continue;
        // A child's geometry is in its parent's coordinates, so it is compared with rect(), which
        // starts at 0,0, and not with the parent's own geometry.
        const QRect area = widget->rect().adjusted(-slack, -slack, slack, slack);
        if (!inside(area, child->geometry(), scrolls(widget)))
            faults << QStringLiteral("%1 at %2 lies outside its parent: %3,%4 %5×%6 in %7×%8")
                          .arg(describe(child), path(child, root))
                          .arg(child->x())
                          .arg(child->y())
                          .arg(child->width())
                          .arg(child->height())
                          .arg(widget->width())
                          .arg(widget->height());
        if (showsText(child))
            checkText(child, root, faults);
        // Goes on even below a faulty child, so one run shows the faults further down too.
        walk(child, root, faults);
    }
}

} // namespace

QStringList layoutFaults(const QWidget* root)
{
    QStringList faults;
    walk(root, root, faults);
    return faults;
}

} // namespace testsupport
