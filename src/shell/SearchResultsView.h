#pragma once

#include "app/Feature.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class Center;
class QAbstractScrollArea;
class TextBlock;
class ToolRowPoolView;
class ToolRowView;

// The search results: one card per tool, under the name of its area where the area changes. A
// search lists up to every tool, and typing changes the list with each keystroke, so only the
// results in view (within the scroll area that holds the list) have widgets: the few result
// widgets there are move to the results that come into view as the list scrolls or changes. A
// result out of view takes the height it was last measured at, or the one its kind usually takes.
class SearchResultsView : public QWidget {
    Q_OBJECT

public:
    // With a pool, the rows the last page shared with this one are taken from it.
    SearchResultsView(Center& center, ToolRowPoolView* pool = nullptr, QWidget* parent = nullptr);
    ~SearchResultsView() override;

    // Shows these results in this order, keeping the widgets of tools still listed.
    void setEntries(const std::vector<Feature>& entries);
    const std::vector<Feature>& entries() const { return m_entries; }
    // The widget showing the result of a listed tool (in view, or out of view until it moves to
    // another result), or null.
    QWidget* built(const QString& id) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Space between two results.
    static constexpr int spacing = 23;
    // Space between an area's name and the first result under it.
    static constexpr int headingSpacing = 7;
    // A result not yet measured is taken to be this tall (its card) until one has been.
    static constexpr int typicalCard = 62;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A result widget: the area's name (where the area changes) above a card of one row.
    struct Slot {
        QWidget* holder = nullptr;
        TextBlock* heading = nullptr;
        ToolRowView* row = nullptr;
        QString id;          // the tool it shows
        bool inView = false; // placed in view by the last placing
    };
    // A result's height at a width, with or without its heading.
    struct Measure {
        int width = -1;
        int height = 0;
        bool headed = false;
    };

    // Gives the results in view their widgets, measures them and places them.
    void place();
    // The widget for the result at `index`: the one that shows it, else one out of view (neither
    // `wanted` nor `taken`), else a new one.
    Slot& slotFor(int index, const QSet<QString>& wanted, const QSet<QString>& taken);
    Slot* spare(const QString& id, const QSet<QString>& wanted, const QSet<QString>& taken) const;
    Slot& make(const Feature& entry);
    // Shows the area's name above the result at `index` where the area changes there.
    void head(Slot& slot, int index);
    // The height of the result at `index` at `width`: measured where in view, else as last
    // measured, else the usual one.
    int heightAt(int index, int width) const;
    bool hasHeading(int index) const;
    int headingHeight() const { return m_headingHeight + headingSpacing; }
    // The part of this list that the scroll area shows, in this list's coordinates.
    QRect inView();
    void followScrollArea();

    Center& m_center;
    ToolRowPoolView* m_pool;
    std::vector<Feature> m_entries;
    std::vector<QString> m_areas;
    QSet<QString> m_listed;
    std::vector<std::unique_ptr<Slot>> m_slots;
    QHash<QString, Slot*> m_bound; // listed tools that have a widget
    // Measuring is cached, also while a layout asks for a height.
    mutable QHash<QString, Measure> m_measured;
    QWidget* m_leaving; // never shown: holds widgets that go until they are deleted
    QPointer<QAbstractScrollArea> m_area;
    int m_headingHeight;
    int m_typicalCard = typicalCard;
    int m_reportedHeight = -1;
    bool m_placing = false;
};
