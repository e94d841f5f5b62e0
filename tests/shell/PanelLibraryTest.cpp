/*
 * Drives the library of panel controls through its buttons and its search, and checks both the
 * stored list of pins and the rows on screen. Each test starts from the same three pins, written
 * before the view is built. Buttons are found by accessible name, and the event loop is settled
 * after each click, so a later lookup sees the rows as they are after the change.
 */
#include "shell/ControlEditor.h"
#include "shell/PanelLibraryView.h"
#include "shell/kit/PlainButton.h"

#include "ShellFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class Library : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        // The Center must exist before the view, which takes a reference to it.
        startCenter();
        pins = {QStringLiteral("window.fill"), QStringLiteral("audio.preview"), QStringLiteral("capture.color")};
        Pref::set(QStringLiteral("pinned"), pins);
        show(new PanelLibraryView(*center, editor), 376);
    }

    // Needs an exact match of the accessible name and returns null when there is none, which the
    // tests also use to show that a button is gone.
    PlainButton* button(const QString& name)
    {
        for (auto* b : window->findChildren<PlainButton*>())
            if (b->accessibleName() == name)
                return b;
        return nullptr;
    }

    void click(const QString& name)
    {
        PlainButton* b = button(name);
        // A missing button ends only this helper; the test body goes on with the failure recorded.
        ASSERT_NE(b, nullptr) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        testsupport::settle();
    }

    QString title(const QString& id) { return entry(id).title; }
    // Reads the list from the preferences and not from the view, so the tests see what was really
    // written.
    QStringList stored() { return Pref::defaults().stringList(QStringLiteral("pinned")); }

    ControlEditor editor;
    QStringList pins;
};

TEST_F(Library, PinsAndUnpinsThroughCenter)
{
    click(QStringLiteral("Unpin ") + title("audio.preview"));
    EXPECT_THAT(stored(), ElementsAre("window.fill", "capture.color"));
    // Pinning again puts the control at the end, not back in its old middle place.
    click(QStringLiteral("Pin ") + title("audio.preview"));
    EXPECT_THAT(stored(), ElementsAre("window.fill", "capture.color", "audio.preview"));
}

TEST_F(Library, ReordersAndDisablesTheEnds)
{
    // The buttons at the two ends still exist but are disabled, as the first pin has nowhere
    // earlier to go and the last nowhere later.
    EXPECT_FALSE(button(QStringLiteral("Move ") + title("window.fill") + " earlier")->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Move ") + title("capture.color") + " later")->isEnabled());
    click(QStringLiteral("Move ") + title("window.fill") + " later");
    EXPECT_THAT(stored(), ElementsAre("audio.preview", "window.fill", "capture.color"));
    click(QStringLiteral("Move ") + title("capture.color") + " earlier");
    EXPECT_THAT(stored(), ElementsAre("audio.preview", "capture.color", "window.fill"));
}

TEST_F(Library, SearchFindsShortNamesAndHidesReorderButtons)
{
    auto* search = child<QLineEdit>(PanelLibraryView::searchName);
    QTest::keyClicks(search, QStringLiteral("Copy color"));
    testsupport::settle();
    EXPECT_NE(window->findChild<QWidget*>(PanelLibraryView::rowName("capture.color")), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>(PanelLibraryView::rowName("window.fill")), nullptr);
    // A filtered list offers no reordering, but its rows can still be unpinned.
    EXPECT_EQ(button(QStringLiteral("Move ") + title("capture.color") + " earlier"), nullptr);
    EXPECT_NE(button(QStringLiteral("Unpin ") + title("capture.color")), nullptr);

    // Set on the editor this time and not typed, so the view has to follow the editor's text too.
    editor.setSearch(QStringLiteral("zzzz no such control"));
    testsupport::settle();
    EXPECT_NE(window->findChild<QWidget*>(PanelLibraryView::emptyName), nullptr);

    // Spaces alone count as no search: the reorder buttons return, and the clear button still
    // exists but is hidden.
    editor.setSearch(QStringLiteral("   "));
    testsupport::settle();
    EXPECT_FALSE(child<PlainButton>(PanelLibraryView::clearName)->isVisible());
    EXPECT_NE(button(QStringLiteral("Move ") + title("capture.color") + " earlier"), nullptr);
}

// The rows follow the pins and the catalogue; a write of any other setting leaves them as they are.
TEST_F(Library, OnlyThePinsOrTheCatalogueRebuildTheRows)
{
    // A QPointer turns null when its widget is destroyed. That tells a kept row from a rebuilt
    // one, which a lookup by name could not.
    QPointer<QWidget> row = window->findChild<QWidget*>(PanelLibraryView::rowName("window.fill"));
    ASSERT_NE(row, nullptr);
    Pref::set(QStringLiteral("menu.classic"), true);
    center->raiseRevision();
    testsupport::settle();
    EXPECT_NE(row, nullptr);
    // The control is still pinned, yet its old row is destroyed because the list as a whole
    // changed.
    Pref::set(QStringLiteral("pinned"), QStringList{"window.fill"});
    testsupport::settle();
    EXPECT_EQ(row, nullptr);
    // The pointer is null by now, so the new row is looked up before the catalogue is refreshed.
    row = window->findChild<QWidget*>(PanelLibraryView::rowName("window.fill"));
    center->refreshCatalogue();
    testsupport::settle();
    EXPECT_EQ(row, nullptr);
}

} // namespace
