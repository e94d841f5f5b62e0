#include "shell/SearchResultsView.h"

#include "shell/ToolList.h"
#include "shell/ToolListView.h"
#include "shell/ToolRowsView.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/TextBlock.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFont headline()
{
    return Fonts::system(13, Fonts::Weight::semibold);
}

} // namespace

SearchResultsView::SearchResultsView(Center& center, ToolRowPoolView* pool, QWidget* parent)
    : QWidget(parent), m_center(center), m_pool(pool), m_leaving(new QWidget(this)),
      m_headingHeight(int(std::ceil(QFontMetricsF(headline()).height())))
{
    setObjectName(QStringLiteral("searchResults"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // It draws nothing itself: a change of height needs no redraw of the results in place.
    setAttribute(Qt::WA_StaticContents);
    m_leaving->hide();
}

QWidget* SearchResultsView::built(const QString& id) const
{
    return m_results.value(id).holder;
}

bool SearchResultsView::hasHeading(int index) const
{
    return index == 0 || m_areas[size_t(index)] != m_areas[size_t(index) - 1];
}

void SearchResultsView::setEntries(const std::vector<Feature>& entries)
{
    m_entries = entries;
    m_areas.clear();
    QSet<QString> listed;
    for (const Feature& entry : m_entries) {
        m_areas.push_back(ToolList::area(entry));
        listed.insert(entry.id);
    }
    for (auto it = m_results.begin(); it != m_results.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        // Later: the row may be the one whose click changed the list. Set aside first, so that
        // its end changes nothing that is drawn.
        it->holder->setParent(m_leaving);
        it->holder->deleteLater();
        it = m_results.erase(it);
    }
    // A kept result is headed by its area's name only where the area changes now.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const auto it = m_results.find(m_entries[i].id);
        if (it == m_results.end())
            continue;
        const bool heading = hasHeading(int(i));
        if (heading == (it->heading && !it->heading->isHidden()))
            continue;
        if (heading && !it->heading) {
            it->heading = new TextBlock(m_areas[i], headline(), Color::ink(), it->holder);
            static_cast<QVBoxLayout*>(it->holder->layout())->insertWidget(0, it->heading);
        }
        it->heading->setVisible(heading);
        it->measuredWidth = -1;
    }
    place();
    updateGeometry();
}

SearchResultsView::Result& SearchResultsView::build(int index)
{
    const Feature& entry = m_entries[size_t(index)];
    Result& result = m_results[entry.id];
    if (result.holder)
        return result;
    // Built hidden: shown where placed.
    result.holder = new QWidget(this);
    result.holder->hide();
    result.holder->setObjectName(ToolListView::resultName(entry.id));
    auto* layout = new QVBoxLayout(result.holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(headingSpacing);
    if (hasHeading(index)) {
        result.heading = new TextBlock(m_areas[size_t(index)], headline(), Color::ink(), result.holder);
        layout->addWidget(result.heading);
    }
    layout->addWidget(Dashboard::rows(m_center, {entry}, m_pool));
    return result;
}

int SearchResultsView::heightAt(int index, int width) const
{
    const QString& id = m_entries[size_t(index)].id;
    const int heading = hasHeading(index) ? m_headingHeight + headingSpacing : 0;
    const auto it = m_results.find(id);
    if (it == m_results.end())
        return heading + m_typicalCard;
    if (it->measuredWidth == width)
        return it->height;
    const int height = it->holder->heightForWidth(width);
    if (width == this->width()) {
        it->measuredWidth = width;
        it->height = height;
    }
    return height;
}

int SearchResultsView::heightForWidth(int width) const
{
    int total = 0;
    for (int i = 0; i < int(m_entries.size()); ++i)
        total += heightAt(i, width) + (i > 0 ? spacing : 0);
    return total;
}

QSize SearchResultsView::sizeHint() const
{
    return {minimumSizeHint().width(), heightForWidth(width())};
}

QSize SearchResultsView::minimumSizeHint() const
{
    int widest = 0;
    for (const Result& result : m_results)
        widest = std::max(widest, result.holder->minimumSizeHint().width());
    return {widest, 0};
}

void SearchResultsView::followScrollArea()
{
    QAbstractScrollArea* area = nullptr;
    for (QWidget* above = parentWidget(); above && !area; above = above->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(above);
    if (area == m_area)
        return;
    if (m_area) {
        m_area->verticalScrollBar()->disconnect(this);
        m_area->viewport()->removeEventFilter(this);
    }
    m_area = area;
    if (!area)
        return;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &SearchResultsView::place);
    area->viewport()->installEventFilter(this);
}

QRect SearchResultsView::inView()
{
    followScrollArea();
    if (!m_area)
        return rect();
    const QWidget* viewport = m_area->viewport();
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(rect());
}

void SearchResultsView::place()
{
    if (m_placing || !isVisible() || width() <= 0)
        return;
    m_placing = true;
    const int width = this->width();
    const QRect view = inView();

    // The results in view, built (and so measured) from the top down: a result built turns out
    // taller or shorter than assumed, which moves the ones below it.
    std::vector<bool> shown(m_entries.size(), false);
    int y = 0;
    for (int i = 0; i < int(m_entries.size()) && y <= view.bottom(); ++i) {
        int height = heightAt(i, width);
        if (y + height > view.top() && !view.isEmpty()) {
            // A result out of view may have changed unseen: it is measured as it comes back.
            if (Result& result = build(i); result.holder->isHidden())
                result.measuredWidth = -1;
            height = heightAt(i, width);
            shown[size_t(i)] = true;
        }
        y += height + spacing;
    }
    y = 0;
    int cards = 0, cardTotal = 0;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const int height = heightAt(i, width);
        const auto it = m_results.constFind(m_entries[size_t(i)].id);
        if (it != m_results.constEnd()) {
            it->holder->setGeometry(0, y, width, height);
            it->holder->setVisible(shown[size_t(i)]);
            ++cards;
            cardTotal += height - (hasHeading(i) ? m_headingHeight + headingSpacing : 0);
        }
        y += height + spacing;
    }
    // What a result not yet built is taken to be: the usual card of the ones measured.
    if (cards > 0)
        m_typicalCard = cardTotal / cards;
    const int total = std::max(0, y - spacing);
    if (total != m_reportedHeight) {
        m_reportedHeight = total;
        updateGeometry();
    }
    m_placing = false;
}

void SearchResultsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SearchResultsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    place();
}

bool SearchResultsView::event(QEvent* event)
{
    // A result's height changed (a row's text, a setting shown): measure the results again.
    if (event->type() == QEvent::LayoutRequest) {
        for (Result& result : m_results)
            if (!result.holder->isHidden())
                result.measuredWidth = -1;
        place();
    }
    return QWidget::event(event);
}

bool SearchResultsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_area && watched == m_area->viewport())
        place();
    return QWidget::eventFilter(watched, event);
}
