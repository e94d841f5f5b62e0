// The search results in the main window: only the results in view have rows, scrolling moves the
// rows out of view to the results coming into view, typing further updates the same list in
// place, and whatever way the list got there, it looks as a list built for the query at once.

#include "shell/DashboardView.h"
#include "shell/SearchResultsView.h"
#include "shell/ShellFixture.h"
#include "shell/ToolListView.h"
#include "shell/ToolRowView.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace shelltest;

namespace {

class SearchResults : public ShellFixture {
protected:
    DashboardView* build()
    {
        auto* view = new DashboardView(*center);
        show(view, 1030);
        window->resize(1030, 776);
        toFrame();
        return view;
    }

    // What the event loop does before the window is drawn again, deferred deletions included.
    static void toFrame()
    {
        for (int pass = 0; pass < 6; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    static SearchResultsView* results(DashboardView* view) { return view->page()->findChild<SearchResultsView*>(); }

    // The results shown now, top to bottom: each where the one before it ends, none overlapping,
    // each as tall as its content asks at its width, and all of them inside the viewport's reach.
    static void expectSoundPlacement(DashboardView* view)
    {
        SearchResultsView* list = results(view);
        ASSERT_NE(list, nullptr);
        std::vector<QWidget*> shown;
        for (QWidget* holder : list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (holder->isVisibleTo(list) && holder->objectName().startsWith(QStringLiteral("listResult:")))
                shown.push_back(holder);
        ASSERT_FALSE(shown.empty());
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->height(), shown[i]->heightForWidth(shown[i]->width()))
                << shown[i]->objectName().toStdString();
            EXPECT_EQ(shown[i]->width(), list->width());
            if (i > 0)
                EXPECT_EQ(shown[i]->y(), shown[i - 1]->geometry().bottom() + 1 + SearchResultsView::spacing)
                    << shown[i]->objectName().toStdString();
        }
        // The viewport is covered: nothing in view is left unbuilt.
        const QWidget* viewport = view->scroll()->viewport();
        const QRect seen(list->mapFrom(viewport, QPoint(0, 0)), viewport->size());
        const QRect covered = shown.front()->geometry().united(shown.back()->geometry());
        EXPECT_LE(covered.top(), std::max(seen.top(), 0) + SearchResultsView::spacing);
        EXPECT_GE(covered.bottom(), std::min(seen.bottom(), list->height() - 1) - SearchResultsView::spacing);
    }

    // The window as drawn, but for the scroll bar: the length of its knob follows what the list
    // has measured so far, results out of view being taken at their usual height.
    static QImage picture(QWidget* window, DashboardView* view)
    {
        QImage image = window->grab().toImage();
        const QScrollBar* bar = view->scroll()->verticalScrollBar();
        QPainter(&image).fillRect(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size()), Qt::magenta);
        return image;
    }
};

TEST_F(SearchResults, AListOfMostToolsBuildsOnlyTheResultsInView)
{
    startCenter();
    auto* view = build();
    center->setQuery(QStringLiteral("c"));
    toFrame();
    SearchResultsView* list = results(view);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->entries().size(), 100u);
    const auto built = view->page()->findChildren<ToolRowView*>().size();
    EXPECT_GT(built, 3);
    EXPECT_LT(built, 20);
    expectSoundPlacement(view);
}

TEST_F(SearchResults, ScrollingMovesAFewRowsToTheResultsThatComeIntoView)
{
    startCenter();
    auto* view = build();
    center->setQuery(QStringLiteral("c"));
    toFrame();
    SearchResultsView* list = results(view);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->entries().size(), 100u);
    const QString first = list->entries().front().id;
    const QString last = list->entries().back().id;
    ASSERT_NE(list->built(first), nullptr);
    EXPECT_EQ(list->built(last), nullptr);
    const QImage top = picture(window.get(), view);

    // Down to the end a page at a time, as far as the measured list reaches: the rows are the
    // ones there were at the top, each showing another result, and a few more at most.
    const auto rows = [list] { return list->findChildren<ToolRowView*>().size(); };
    const auto atTop = rows();
    QScrollBar* bar = view->scroll()->verticalScrollBar();
    for (int guard = 0; guard < 200 && bar->value() < bar->maximum(); ++guard) {
        bar->setValue(bar->value() + view->scroll()->viewport()->height());
        toFrame();
        expectSoundPlacement(view);
        EXPECT_LE(rows(), atTop + atTop / 2);
    }
    ASSERT_NE(list->built(last), nullptr);
    EXPECT_TRUE(list->built(last)->isVisibleTo(list));
    EXPECT_EQ(list->built(first), nullptr) << "a row out of view moves to a result in view";

    // Back at the top, the list looks as it did.
    bar->setValue(0);
    toFrame();
    ASSERT_NE(list->built(first), nullptr);
    EXPECT_TRUE(list->built(first)->isVisibleTo(list));
    expectSoundPlacement(view);
    EXPECT_EQ(picture(window.get(), view), top);
}

TEST_F(SearchResults, TypingFurtherUpdatesTheListInPlaceAndLooksAsAListBuiltAtOnce)
{
    startCenter();
    auto* view = build();
    QPointer<QWidget> page;
    for (const QString& typed : {QStringLiteral("c"), QStringLiteral("co"), QStringLiteral("cop")}) {
        center->setQuery(typed);
        toFrame();
        if (page)
            EXPECT_EQ(view->page(), page.data()) << typed.toStdString();
        page = view->page();
        expectSoundPlacement(view);
    }
    // Scrolled away, the next keystroke shows its results from the top.
    view->scroll()->verticalScrollBar()->setValue(400);
    toFrame();
    center->setQuery(QStringLiteral("copy"));
    toFrame();
    EXPECT_EQ(view->page(), page.data());
    EXPECT_EQ(view->scroll()->verticalScrollBar()->value(), 0);
    expectSoundPlacement(view);
    const QImage typed = picture(window.get(), view);

    // The same query shown by a window built for it.
    window.reset();
    auto* fresh = build();
    EXPECT_NE(results(fresh), nullptr);
    EXPECT_EQ(picture(window.get(), fresh), typed);
}

TEST_F(SearchResults, AResultThatChangesHeightMovesTheOnesBelowIt)
{
    startCenter();
    auto* view = build();
    center->setQuery(QStringLiteral("caps lock"));
    toFrame();
    SearchResultsView* list = results(view);
    ASSERT_NE(list, nullptr);
    QWidget* hyper = list->built(QStringLiteral("key.hyper"));
    ASSERT_NE(hyper, nullptr);
    const int before = hyper->height();
    // Granted, the row no longer asks for the permission on a line of its own.
    setState(PermissionKey::accessibility(), PermissionState::granted);
    toFrame();
    EXPECT_LT(hyper->height(), before);
    expectSoundPlacement(view);
}

TEST_F(SearchResults, ANewQueryOrNoResultsDropWhatTheListNoLongerShows)
{
    startCenter();
    auto* view = build();
    center->setQuery(QStringLiteral("c"));
    toFrame();
    center->setQuery(QStringLiteral("copy"));
    toFrame();
    // Rows of tools no longer listed wait out of view for other results.
    for (ToolRowView* row : view->page()->findChildren<ToolRowView*>()) {
        if (!row->isVisibleTo(view))
            continue;
        bool listed = false;
        for (const Feature& entry : results(view)->entries())
            listed = listed || entry.id == row->id();
        EXPECT_TRUE(listed) << row->id().toStdString();
    }
    center->setQuery(QStringLiteral("zzqqxx"));
    toFrame();
    EXPECT_TRUE(view->page()->findChildren<ToolRowView*>().isEmpty());
    EXPECT_NE(view->page()->findChild<QWidget*>(ToolListView::noResultsName), nullptr);
    EXPECT_FALSE(results(view)->isVisibleTo(view));
}

} // namespace
