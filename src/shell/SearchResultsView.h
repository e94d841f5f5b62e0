#pragma once

#include "app/Feature.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <vector>

class Center;
class QAbstractScrollArea;
class TextBlock;
class ToolRowPoolView;

// The search results: one card per tool, under the name of its area where the area changes. A
// search lists up to every tool, and typing changes the list with each keystroke, so only the
// results in view (within the scroll area that holds the list) are built; the others take the
// height their kind of result usually takes until they come into view. A result built once is
// kept, hidden when out of view, for as long as the list holds its tool.
class SearchResultsView : public QWidget {
    Q_OBJECT

public:
    // With a pool, the rows the last page shared with this one are taken from it.
    SearchResultsView(Center& center, ToolRowPoolView* pool = nullptr, QWidget* parent = nullptr);

    // Shows these results in this order, keeping the built results of tools still listed.
    void setEntries(const std::vector<Feature>& entries);
    const std::vector<Feature>& entries() const { return m_entries; }
    // The result of a tool built now, or null (not listed, or never in view).
    QWidget* built(const QString& id) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Space between two results.
    static constexpr int spacing = 23;
    // Space between an area's name and the first result under it.
    static constexpr int headingSpacing = 7;
    // A result not yet built is taken to be this tall (its card) until one has been measured.
    static constexpr int typicalCard = 62;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Result {
        QWidget* holder = nullptr;
        TextBlock* heading = nullptr;
        int measuredWidth = -1; // the width `height` was measured at
        int height = 0;
    };

    // Builds the results in view, measures them and places every built one.
    void place();
    Result& build(int index);
    // The height of the result at `index` at `width`: measured where built, else the usual one.
    int heightAt(int index, int width) const;
    bool hasHeading(int index) const;
    // The part of this list that the scroll area shows, in this list's coordinates.
    QRect inView();
    void followScrollArea();

    Center& m_center;
    ToolRowPoolView* m_pool;
    std::vector<Feature> m_entries;
    std::vector<QString> m_areas;
    // Measuring is cached, also while a layout asks for a height.
    mutable QHash<QString, Result> m_results;
    QWidget* m_leaving; // never shown: holds results that go until they are deleted
    QPointer<QAbstractScrollArea> m_area;
    int m_headingHeight;
    int m_typicalCard = typicalCard;
    int m_reportedHeight = -1;
    bool m_placing = false;
};
