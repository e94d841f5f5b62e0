#include "shell/SearchResultsView.h"

#include "shell/ToolList.h"
#include "shell/ToolListView.h"
#include "shell/ToolRowPoolView.h"
#include "shell/ToolRowView.h"
#include "shell/ToolRowsView.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/TextBlock.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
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

SearchResultsView::~SearchResultsView() = default;

QWidget* SearchResultsView::built(const QString& id) const
{
    const Slot* slot = m_bound.value(id);
    return slot ? slot->holder : nullptr;
}

bool SearchResultsView::hasHeading(int index) const
{
    return index == 0 || m_areas[size_t(index)] != m_areas[size_t(index) - 1];
}

void SearchResultsView::setEntries(const std::vector<Feature>& entries)
{
    m_entries = entries;
    m_areas.clear();
    m_listed.clear();
    for (const Feature& entry : m_entries) {
        m_areas.push_back(ToolList::area(entry));
        m_listed.insert(entry.id);
    }
    if (m_entries.empty()) {
        // Later: the row may be the one whose click changed the list. Set aside first, so that
        // its end changes nothing that is drawn.
        for (const auto& slot : m_slots) {
            slot->holder->setParent(m_leaving);
            slot->holder->deleteLater();
        }
        m_slots.clear();
        m_bound.clear();
    }
    // A widget of a tool no longer listed waits, out of view, for another result.
    for (auto it = m_bound.begin(); it != m_bound.end();)
        it = m_listed.contains(it.key()) ? std::next(it) : m_bound.erase(it);
    for (auto it = m_measured.begin(); it != m_measured.end();)
        it = m_listed.contains(it.key()) ? std::next(it) : m_measured.erase(it);
    // A kept result is headed by its area's name only where the area changes now.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (Slot* slot = m_bound.value(m_entries[i].id))
            head(*slot, int(i));
    place();
    updateGeometry();
}

SearchResultsView::Slot* SearchResultsView::spare(const QString& id, const QSet<QString>& wanted,
                                                  const QSet<QString>& taken) const
{
    // One that last showed this tool, else one of a tool no longer listed, else any out of view.
    Slot* unlisted = nullptr;
    Slot* away = nullptr;
    for (const auto& slot : m_slots) {
        if (slot->id == id)
            return slot.get();
        if (wanted.contains(slot->id) || taken.contains(slot->id))
            continue;
        Slot*& choice = m_listed.contains(slot->id) ? away : unlisted;
        if (!choice)
            choice = slot.get();
    }
    return unlisted ? unlisted : away;
}

SearchResultsView::Slot& SearchResultsView::make(const Feature& entry)
{
    auto slot = std::make_unique<Slot>();
    // Built hidden: shown where placed.
    slot->holder = new QWidget(this);
    slot->holder->hide();
    auto* layout = new QVBoxLayout(slot->holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(headingSpacing);
    QWidget* card = Dashboard::rows(m_center, {entry}, m_pool);
    layout->addWidget(card);
    slot->row = card->findChild<ToolRowView*>();
    slot->id = entry.id;
    m_slots.push_back(std::move(slot));
    return *m_slots.back();
}

SearchResultsView::Slot& SearchResultsView::slotFor(int index, const QSet<QString>& wanted, const QSet<QString>& taken)
{
    const Feature& entry = m_entries[size_t(index)];
    Slot* slot = m_bound.value(entry.id);
    // A row the last page kept for this tool is taken over as it is.
    if (!slot && !(m_pool && m_pool->holds(entry.id)))
        slot = spare(entry.id, wanted, taken);
    if (!slot) {
        slot = &make(entry);
    } else if (slot->id != entry.id) {
        m_bound.remove(slot->id);
        slot->row->setEntry(entry);
        slot->id = entry.id;
        slot->inView = false;
    }
    slot->holder->setObjectName(ToolListView::resultName(entry.id));
    m_bound.insert(entry.id, slot);
    head(*slot, index);
    return *slot;
}

void SearchResultsView::head(Slot& slot, int index)
{
    const bool heading = hasHeading(index);
    if (heading && !slot.heading) {
        slot.heading = new TextBlock(m_areas[size_t(index)], headline(), Color::ink(), slot.holder);
        static_cast<QVBoxLayout*>(slot.holder->layout())->insertWidget(0, slot.heading);
    }
    if (!slot.heading)
        return;
    if (heading && slot.heading->text() != m_areas[size_t(index)])
        slot.heading->setText(m_areas[size_t(index)]);
    if (slot.heading->isHidden() == heading)
        slot.heading->setVisible(heading);
}

int SearchResultsView::heightAt(int index, int width) const
{
    const QString& id = m_entries[size_t(index)].id;
    const bool headed = hasHeading(index);
    const auto it = m_measured.constFind(id);
    const bool measured = it != m_measured.constEnd() && it->width == width;
    const Slot* slot = m_bound.value(id);
    if (slot && slot->inView) {
        if (measured && it->headed == headed)
            return it->height;
        const int height = slot->holder->heightForWidth(width);
        if (width == this->width())
            m_measured.insert(id, {width, height, headed});
        return height;
    }
    if (measured)
        return it->height + (headed == it->headed ? 0 : headed ? headingHeight() : -headingHeight());
    return (headed ? headingHeight() : 0) + m_typicalCard;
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
    for (const auto& slot : m_slots)
        if (slot->inView)
            widest = std::max(widest, slot->holder->minimumSizeHint().width());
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
    const auto seen = [&view](int y, int height) { return y + height > view.top() && !view.isEmpty(); };

    // The results in view by the heights known now keep their widgets; the others' are free.
    QSet<QString> wanted;
    int y = 0;
    for (int i = 0; i < int(m_entries.size()) && y <= view.bottom(); ++i) {
        const int height = heightAt(i, width);
        if (seen(y, height))
            wanted.insert(m_entries[size_t(i)].id);
        y += height + spacing;
    }
    // Then from the top down, each in view given its widget and measured: a result turns out
    // taller or shorter than assumed, which moves the ones below it.
    QSet<QString> shown;
    y = 0;
    for (int i = 0; i < int(m_entries.size()) && y <= view.bottom(); ++i) {
        int height = heightAt(i, width);
        if (seen(y, height)) {
            const QString& id = m_entries[size_t(i)].id;
            Slot& slot = slotFor(i, wanted, shown);
            // A result out of view may have changed unseen: it is measured as it comes back.
            if (!slot.inView) {
                m_measured.remove(id);
                slot.inView = true;
            }
            shown.insert(id);
            height = heightAt(i, width);
        }
        y += height + spacing;
    }
    y = 0;
    int cards = 0, cardTotal = 0;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const int height = heightAt(i, width);
        const QString& id = m_entries[size_t(i)].id;
        if (shown.contains(id)) {
            QWidget* holder = m_bound.value(id)->holder;
            holder->setGeometry(0, y, width, height);
            if (holder->isHidden())
                holder->show();
        }
        if (const auto it = m_measured.constFind(id); it != m_measured.constEnd() && it->width == width) {
            ++cards;
            cardTotal += it->height - (it->headed ? headingHeight() : 0);
        }
        y += height + spacing;
    }
    for (const auto& slot : m_slots) {
        slot->inView = shown.contains(slot->id) && m_bound.value(slot->id) == slot.get();
        if (!slot->inView && !slot->holder->isHidden())
            slot->holder->hide();
    }
    // What a result not yet measured is taken to be: the usual card of the ones measured.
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
        for (const auto& slot : m_slots)
            if (slot->inView)
                m_measured.remove(slot->id);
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
