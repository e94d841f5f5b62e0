/*
 * Builds rows of tools in a test window, clicks and types in them, then compares the widgets with
 * the stored preferences and the state of the center. RowView supplies the card and the lookups by
 * tool id. Its tests call startCenter() before card(), and a test that needs a permission, key
 * binding or rival hot key at launch sets it up before startCenter(). Later changes go through
 * setState(), Pref::set() or the simulated clock, and the rows must follow without being rebuilt.
 * MovedRow takes single rows instead and checks that a row given a new entry with setEntry() looks
 * and acts like one constructed for that entry.
 */
#include "shell/ToolRowView.h"

#include "input/Chord.h"
#include "platform/HotKeys.h"
#include "shell/ApplicationScopeView.h"
#include "shell/RowControlView.h"
#include "shell/RowDescriptionView.h"
#include "shell/ShellFixture.h"
#include "shell/ToolRow.h"
#include "shell/ToolRowsView.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/ContentButton.h"
#include "shell/kit/Divider.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"
#include "shell/kit/TextBlock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <set>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

const PermissionKey ax = PermissionKey::accessibility();

// Keep awake as the utilities module holds it: a power assertion and, with a limit, its timer.
class AwakeTools : public ToolsModule {
public:
    // Replaces whatever hold was there. The timer and deadline are cleared first, so a call
    // without seconds after a timed one leaves an assertion with no end.
    void hold(std::optional<double> seconds)
    {
        // Stands for a held assertion; release() puts 0 back.
        m_assertion = 42;
        m_awakeTimer.reset();
        m_awakeDeadline.reset();
        if (seconds) {
            // The deadline is in uptime of plat::Clock, the clock the tests advance. A hold of 300
            // followed by advance(1) leaves 299 seconds, shown as 4:59.
            m_awakeDeadline = plat::Clock::uptime() + *seconds;
            m_awakeTimer = std::make_unique<plat::Timer>();
            // The callback is empty, so running out changes nothing here; the fields stay as they
            // are until the next hold() or release().
            m_awakeTimer->start(*seconds, plat::Repeat::once, [] {});
        }
    }
    void release()
    {
        m_assertion = 0;
        m_awakeTimer.reset();
        m_awakeDeadline.reset();
    }
};

// Hands the test a plain pointer to the module while ownership leaves through the returned
// unique_ptr. The pointer is good for as long as the new owner keeps the module, and the variable
// behind `keep` must still exist when tools() is called.
struct AwakeFactory : ModuleFactory {
    AwakeTools** keep;
    explicit AwakeFactory(AwakeTools** keep) : keep(keep) {}
    std::unique_ptr<ToolsModule> tools() override
    {
        auto module = std::make_unique<AwakeTools>();
        *keep = module.get();
        return module;
    }
};

class RowView : public ShellFixture {
protected:
    // A card of these rows, shown; the row of `id` in it.
    ToolRowsView* card(const QStringList& ids)
    {
        // Entries keep the order of `ids`, and an id may occur twice. The cast below is unchecked
        // and relies on Dashboard::rows() building a ToolRowsView and show() returning that same
        // widget.
        std::vector<Feature> entries;
        for (const QString& id : ids)
            entries.push_back(entry(id));
        return static_cast<ToolRowsView*>(show(Dashboard::rows(*center, entries)));
    }
    // Rows are found by object name, which nameFor() derives from the tool id.
    ToolRowView* row(const QString& id) const { return child<ToolRowView>(ToolRowView::nameFor(id)); }
    template <class T> T* in(const QString& id, const QString& name) const
    {
        // A missing row and a missing part both record a failure and return null, but the test
        // goes on, so a caller that uses the result directly needs the part to exist. A part with
        // the right name but another type counts as missing.
        ToolRowView* found = row(id);
        T* part = found ? found->findChild<T*>(name) : nullptr;
        EXPECT_NE(part, nullptr) << id.toStdString() << " / " << name.toStdString();
        return part;
    }
    QString text(const QString& id, const QString& name) const
    {
        // Gives an empty string for a missing block, after in() has already recorded the failure.
        auto* block = in<TextBlock>(id, name);
        return block ? block->text() : QString();
    }
    bool shows(const QString& id, const QString& name) const
    {
        // Visibility is asked relative to the row, so a hidden parent outside the row does not
        // matter. The part has to exist even when the expected answer is false, because in() fails
        // the test otherwise.
        auto* part = in<QWidget>(id, name);
        return part && part->isVisibleTo(row(id));
    }
};

TEST_F(RowView, CardSeparatesRowsWithInsetHairlines)
{
    startCenter();
    ToolRowsView* three = card({"tools.awake", "tools.duration", "window.fill"});
    const auto dividers = three->findChildren<Divider*>();
    // Three rows give two dividers, one between neighbours and none at the edges. The count is
    // asserted because dividers[0] is read next.
    ASSERT_EQ(dividers.size(), 2);
    EXPECT_EQ(dividers[0]->inset(), 16);
    EXPECT_GT(dividers[0]->geometry().top(), row("tools.awake")->geometry().top());
    EXPECT_LT(dividers[0]->geometry().top(), row("tools.duration")->geometry().top());

    // With a single row there are no neighbours to separate.
    ToolRowsView* one = card({"tools.awake"});
    EXPECT_TRUE(one->findChildren<Divider*>().isEmpty());
}

TEST_F(RowView, SettingThatRefinesAToolIsIndented)
{
    startCenter();
    card({"tools.awake", "tools.duration"});
    EXPECT_EQ(in<AccentIcon>("tools.awake", ToolRowView::iconName)->x(), 16);
    // The refining row is indented by 20: 16 + 20 = 36.
    EXPECT_EQ(in<AccentIcon>("tools.duration", ToolRowView::iconName)->x(), 36);
    EXPECT_EQ(text("tools.duration", RowDescriptionView::parentLineName), "Applies when enabled • Keep awake");

    // Switching on the parent tool changes the wording in the row of the other one, so a write to
    // one preference has to refresh its neighbours too.
    QTest::mouseClick(in<Switch>("tools.awake", RowControlView::switchName), Qt::LeftButton);
    EXPECT_TRUE(Pref::defaults().boolean("tools.awake"));
    EXPECT_EQ(text("tools.duration", RowDescriptionView::parentLineName), "Used by Keep awake");
    // The parent row has the same line but keeps it hidden, since it refines nothing itself.
    EXPECT_FALSE(shows("tools.awake", RowDescriptionView::parentLineName));
}

TEST_F(RowView, EntryWithoutIconShowsItsGroupSymbolOnlyWherePagesMixGroups)
{
    startCenter();
    card({"tools.duration"});
    // The pointer is kept through the page change and the search below, so the same icon must be
    // shown and hidden in place.
    auto* icon = in<AccentIcon>("tools.duration", ToolRowView::iconName);
    EXPECT_TRUE(icon->isVisibleTo(window.get()));
    EXPECT_EQ(icon->icon(), "wrench.and.screwdriver");
    // On its group's own page the symbol would tell nothing new and goes away. The query brings it
    // back, as search results can come from several groups.
    center->navigate("Utilities");
    EXPECT_FALSE(icon->isVisibleTo(window.get()));
    center->setQuery("session");
    EXPECT_TRUE(icon->isVisibleTo(window.get()));
}

// In one card the shortcut and pin buttons stand in one column whatever control follows them (a
// switch, a run button, a longer set-up button), and the text of a row without a symbol starts
// where the others' does.
TEST_F(RowView, ButtonsAndTextLineUpDownTheCard)
{
    startCenter();
    // The card is built on a group page, where rows without a symbol of their own hide the icon.
    center->navigate("Utilities");
    const QStringList ids{"tools.awake", "capture.text", "window.isolate", "audio.devices", "window.fill"};
    card(ids);
    std::set<int> pins, texts;
    for (const QString& id : ids) {
        auto* pin = in<PlainButton>(id, ToolRowView::pinName);
        auto* text = in<ContentButton>(id, ToolRowView::accessName);
        ASSERT_TRUE(pin && text);
        // The right edge of the pin button in window coordinates. Equal positions collapse in the
        // set, so a size of 1 means that the buttons line up in every row.
        pins.insert(pin->mapTo(window.get(), QPoint(pin->width(), 0)).x());
        // The left edge of the text, collected in the same way.
        texts.insert(text->mapTo(window.get(), QPoint()).x());
    }
    EXPECT_EQ(pins.size(), 1u) << "pin buttons end at " << pins.size() << " places";
    EXPECT_EQ(texts.size(), 1u);

    // A setting without a symbol of its own shows none on its group's page, and keeps the room.
    window.reset();
    card({"tools.awake", "tools.duration", "tools.awake"});
    ASSERT_FALSE(in<AccentIcon>("tools.duration", ToolRowView::iconName)->isVisibleTo(window.get()));
    // The icon is hidden but its room remains, so the two texts differ by the indent of 20 and not
    // by the width of an icon as well.
    EXPECT_EQ(in<ContentButton>("tools.duration", ToolRowView::accessName)->x(),
              in<ContentButton>("tools.awake", ToolRowView::accessName)->x() + 20)
        << "indented as a refinement, by its indent only";
}

TEST_F(RowView, ClickingALockedRowsTextOpensGuidedSetupAndRunsNothing)
{
    startCenter();
    card({"finder.menu", "tools.awake"});
    EXPECT_EQ(text("finder.menu", RowDescriptionView::missingTextName),
              "Review Accessibility + Review Finder automation");
    auto* access = in<ContentButton>("finder.menu", ToolRowView::accessName);
    EXPECT_EQ(access->accessibleDescription(), ToolRowView::accessHint);

    QTest::mouseClick(access, Qt::LeftButton);
    EXPECT_EQ(center->page(), "Permissions");
    ASSERT_TRUE(center->setup().has_value());
    // The row names two missing permissions, yet the setup opened from its text holds
    // Accessibility alone.
    EXPECT_EQ(center->setup()->keys, std::vector<PermissionKey>{ax});
    EXPECT_EQ(center->expandedPermission(), ax);
    // A click on the text is no attempt to use the tool, so nothing waits to be carried out after
    // the grant. The run button and the switch do leave a pending access.
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_FALSE(Pref::defaults().boolean("finder.menu"));
}

TEST_F(RowView, ClickingAnUnlockedRowsTextDoesNothing)
{
    startCenter();
    card({"tools.awake"});
    EXPECT_FALSE(shows("tools.awake", RowDescriptionView::missingLineName));
    QTest::mouseClick(in<ContentButton>("tools.awake", ToolRowView::accessName), Qt::LeftButton);
    // The test never navigates, so this is the page the center starts on.
    EXPECT_EQ(center->page(), "Overview");
    EXPECT_FALSE(center->setup().has_value());
    EXPECT_FALSE(Pref::defaults().boolean("tools.awake"));
}

TEST_F(RowView, MissingLineGoesOnceThePermissionIsGranted)
{
    startCenter();
    card({"window.isolate"});
    EXPECT_TRUE(shows("window.isolate", RowDescriptionView::missingLineName));
    EXPECT_EQ(in<SoftButton>("window.isolate", RowControlView::runName)->text(), "Set up & run…");
    // The grant arrives after the card was built. The line, the button's title and the hint for
    // assistive technology must change in the existing row.
    setState(ax, PermissionState::granted);
    EXPECT_FALSE(shows("window.isolate", RowDescriptionView::missingLineName));
    EXPECT_EQ(in<SoftButton>("window.isolate", RowControlView::runName)->text(), "Run");
    EXPECT_TRUE(in<ContentButton>("window.isolate", ToolRowView::accessName)->accessibleDescription().isEmpty());
}

TEST_F(RowView, RunButtonGoesThroughTheGate)
{
    startCenter();
    card({"window.isolate"});
    auto* run = in<SoftButton>("window.isolate", RowControlView::runName);
    EXPECT_EQ(run->accessibleName(), "Set up & run… Isolate window");
    // The width is a minimum because the set-up title is longer than the plain "Run" and may need
    // more room.
    EXPECT_GE(run->width(), RowControlView::runMinimumWidth);
    QTest::mouseClick(run, Qt::LeftButton);
    // Without Accessibility the action is held back, and the center remembers which tool asked for
    // it.
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(center->pendingAccess()->feature.id, "window.isolate");
}

TEST_F(RowView, SwitchWritesThroughTheGateAndShowsWhatIsStored)
{
    startCenter();
    card({"tools.awake", "finder.menu"});
    auto* awake = in<Switch>("tools.awake", RowControlView::switchName);
    // The first click turns the tool on and the second turns it off again; the switch has to agree
    // with the store after both.
    QTest::mouseClick(awake, Qt::LeftButton);
    EXPECT_TRUE(awake->isChecked());
    QTest::mouseClick(awake, Qt::LeftButton);
    EXPECT_FALSE(awake->isChecked());
    EXPECT_FALSE(Pref::defaults().boolean("tools.awake"));

    // Held back for Accessibility: nothing stored, so the switch falls back to off.
    auto* menu = in<Switch>("finder.menu", RowControlView::switchName);
    // The click flips the switch on screen before the gate refuses the write, so the row must set
    // it back from the stored value.
    QTest::mouseClick(menu, Qt::LeftButton);
    EXPECT_FALSE(menu->isChecked());
    EXPECT_FALSE(Pref::defaults().boolean("finder.menu"));
    EXPECT_TRUE(center->pendingAccess().has_value());

    // A module switching its own setting off shows at the next redraw.
    QTest::mouseClick(awake, Qt::LeftButton);
    // The click just before left the switch on, and this write does not go through it. The
    // unchecked state can therefore come from the redraw alone.
    Pref::set("tools.awake", false);
    EXPECT_FALSE(awake->isChecked());
}

TEST_F(RowView, TypingInAFieldStoresEveryKeystrokeAndKeepsTheText)
{
    startCenter();
    card({"finder.ext"});
    auto* field = in<QLineEdit>("finder.ext", RowControlView::fieldName);
    EXPECT_EQ(field->placeholderText(), "txt");
    EXPECT_EQ(field->width(), RowControlView::fieldWidth);
    // The field gets the focus first, as it would when a user types in it.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_M);
    EXPECT_EQ(Pref::defaults().string("finder.ext"), "m");
    QTest::keyClicks(field, "d");
    EXPECT_EQ(Pref::defaults().string("finder.ext"), "md");
    EXPECT_EQ(field->text(), "md");
    EXPECT_EQ(field->cursorPosition(), 2);
    // The cursor goes from 2 to 1, so "x" lands between the letters: "md" becomes "mxd" with the
    // cursor at 2. A redraw that called setText() again would throw it to the end, at 3.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text(), "mxd");
    EXPECT_EQ(field->cursorPosition(), 2); // the redraw after the write left the cursor alone

    // A value from elsewhere does replace the text, so the field can't simply ignore redraws while
    // it is being edited.
    Pref::set("finder.ext", "swift");
    EXPECT_EQ(field->text(), "swift");
}

TEST_F(RowView, ApplicationListSettingsGetTheirOwnEditorInsteadOfAField)
{
    startCenter();
    card({"window.redApps", "organizer.exclusions"});
    EXPECT_NE(row("window.redApps")->findChild<QWidget*>(ApplicationScopeView::viewName), nullptr);
    // Searched without a name, so a text field of any name in this row would fail the test.
    EXPECT_EQ(row("window.redApps")->findChild<QLineEdit*>(), nullptr);
    EXPECT_NE(in<QLineEdit>("organizer.exclusions", RowControlView::fieldName), nullptr);
}

TEST_F(RowView, PickerWritesTheChoiceAndLocksOptionsThatNeedAccess)
{
    // Granted before the start, so the center begins with Accessibility in place and the options
    // below differ by their automation permission.
    states.insert(ax, PermissionState::granted);
    startCenter();
    card({"tools.duration", "audio.player"});
    auto* duration = in<QComboBox>("tools.duration", RowControlView::pickerName);
    EXPECT_EQ(duration->width(), RowControlView::pickerWidth);
    EXPECT_EQ(duration->currentText(), "Until stopped");
    duration->setFocus();
    // One step down from "Until stopped" reaches the next option, and the choice is stored at
    // once.
    QTest::keyClick(duration, Qt::Key_Down);
    EXPECT_EQ(Pref::defaults().string("tools.duration"), "15 minutes");

    Pref::set("tools.duration", "45 minutes");
    // "45 minutes" is not among the options. The picker shows no selection then, instead of
    // keeping the old one or claiming a value that isn't stored.
    EXPECT_EQ(duration->currentIndex(), -1);

    auto* player = in<QComboBox>("audio.player", RowControlView::pickerName);
    // An icon on an item marks a choice that still needs access. Option 0 has none, and granting
    // Music automation clears option 1 while option 2 keeps its own.
    EXPECT_TRUE(player->itemIcon(0).isNull());
    EXPECT_FALSE(player->itemIcon(1).isNull()); // Music automation not granted
    setState(PermissionKey::automation("com.apple.Music"), PermissionState::granted);
    EXPECT_TRUE(player->itemIcon(1).isNull());
    EXPECT_FALSE(player->itemIcon(2).isNull()); // Spotify
}

TEST_F(RowView, ChoicesAndFieldsHaveNoTrailingButtonsOrMenu)
{
    startCenter();
    card({"tools.duration", "finder.ext", "key.inspect", "tools.awake"});
    for (const char* id : {"tools.duration", "finder.ext"}) {
        // findChild() is called directly here because in() would record a failure for the absence
        // that is expected.
        EXPECT_EQ(row(id)->findChild<PlainButton*>(ToolRowView::pinName), nullptr) << id;
        EXPECT_EQ(row(id)->findChild<PlainButton*>(ToolRowView::shortcutName), nullptr) << id;
        EXPECT_EQ(row(id)->contextMenuPolicy(), Qt::NoContextMenu) << id;
    }
    // Pin and shortcut are decided separately: this tool can be pinned but takes no shortcut.
    EXPECT_NE(row("key.inspect")->findChild<PlainButton*>(ToolRowView::pinName), nullptr);
    EXPECT_EQ(row("key.inspect")->findChild<PlainButton*>(ToolRowView::shortcutName), nullptr);
    EXPECT_EQ(row("tools.awake")->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(RowView, PinButtonPinsAndShowsIt)
{
    startCenter();
    // Starts from a known list with another tool in it, so the result also shows that a new pin is
    // appended and leaves the earlier one in place.
    Pref::set("pinned", QStringList{"capture.text"});
    card({"window.fill"});
    auto* pin = in<PlainButton>("window.fill", ToolRowView::pinName);
    EXPECT_EQ(pin->symbol(), "pin");
    EXPECT_EQ(pin->toolTip(), "Pin to menu bar");
    EXPECT_EQ(pin->size(), ToolRowView::pinFrame);
    QTest::mouseClick(pin, Qt::LeftButton);
    EXPECT_EQ(ToolRow::pinnedIds(), (QStringList{"capture.text", "window.fill"}));
    // The same button is read again after the click: symbol, tool tip, accessible name and colour
    // all have to turn over together.
    EXPECT_EQ(pin->symbol(), "pin.fill");
    EXPECT_EQ(pin->toolTip(), "Unpin");
    EXPECT_EQ(pin->accessibleName(), "Unpin Fill or restore window");
    EXPECT_EQ(pin->color(), Color::tint().resolved());
}

TEST_F(RowView, ShortcutButtonShowsTheChordAndAConflictInRed)
{
    constexpr std::uint32_t key = 3; // F
    // The stored binding uses the same key and modifiers as the chord below; the row's text is
    // compared with Chord{3, Chord::command}, so 256 has to mean Chord::command.
    Pref::set("bindings", QByteArray(R"({"window.fill":{"key":3,"modifiers":256}})"));
    // The other app takes the chord before the center starts, so the conflict already exists when
    // the saved binding is loaded.
    plat::Sim::instance().hotKeys().takeByOtherApp(key, Chord::command);
    startCenter();
    card({"window.fill", "window.isolate"});
    auto* taken = in<PlainButton>("window.fill", ToolRowView::shortcutName);
    EXPECT_EQ(taken->text(), (Chord{key, Chord::command}.pretty()));
    EXPECT_EQ(taken->toolTip(), "Conflict. Choose another shortcut.");
    EXPECT_EQ(taken->color(), Color::systemRed().resolved());

    // A tool without a binding shows a symbol in place of the chord, and a click starts recording
    // for that tool.
    auto* free = in<PlainButton>("window.isolate", ToolRowView::shortcutName);
    EXPECT_EQ(free->symbol(), "keyboard");
    EXPECT_EQ(free->toolTip(), "Record shortcut");
    EXPECT_EQ(free->accessibleName(), "Record shortcut for Isolate window");
    QTest::mouseClick(free, Qt::LeftButton);
    EXPECT_EQ(center->recording(), "window.isolate");
}

TEST_F(RowView, RemoveButtonOfACustomItemClearsShortcutPinAndItem)
{
    startCenter();
    const QString id = addCustomItem("Open Editor");
    center->pin(id);
    // Asserted, because without a saved binding the later check that it is gone would pass for
    // nothing. The pin and the binding are set so that removal has three separate places to clear.
    ASSERT_TRUE(center->bindings().assign(Chord{40, Chord::command | Chord::shift}, id));
    card({id});
    auto* remove = in<PlainButton>(id, ToolRowView::removeName);
    EXPECT_EQ(remove->toolTip(), "Remove custom action");
    QTest::mouseClick(remove, Qt::LeftButton);
    testsupport::settle();
    EXPECT_FALSE(center->bindings().saved().contains(id));
    EXPECT_FALSE(ToolRow::pinnedIds().contains(id));
    EXPECT_TRUE(center->tools().items().empty());
}

TEST_F(RowView, KeepAwakeRowCountsDownOnTheClock)
{
    AwakeTools* tools = nullptr;
    // The factory fills `tools` during the start, so the pointer can be used from here on.
    startCenter(AwakeFactory(&tools));
    card({"tools.awake"});
    EXPECT_FALSE(shows("tools.awake", RowDescriptionView::awakeLineName));

    // hold() changes the module's fields and tells nobody. The preference write after it is what
    // makes the row read them, so the two stay in this order.
    tools->hold(300);
    Pref::set("tools.awake", true);
    EXPECT_EQ(text("tools.awake", RowDescriptionView::awakeLineName), "Time left  5:00");
    plat::Clock::advance(1);
    EXPECT_EQ(text("tools.awake", RowDescriptionView::awakeLineName), "Time left  4:59");
    // 299 - 60 = 239 seconds, shown as 3:59. No preference is written between these steps, so the
    // row must follow the clock by itself.
    plat::Clock::advance(60);
    EXPECT_EQ(text("tools.awake", RowDescriptionView::awakeLineName), "Time left  3:59");

    // Without a deadline there is nothing to count, and the line says so in words. Writing the
    // duration again brings the redraw.
    tools->hold(std::nullopt);
    Pref::set("tools.duration", "Until stopped");
    EXPECT_EQ(text("tools.awake", RowDescriptionView::awakeLineName), "Active until turned off");

    tools->release();
    Pref::set("tools.awake", false);
    EXPECT_FALSE(shows("tools.awake", RowDescriptionView::awakeLineName));
}

} // namespace

// A row in a window of its own at `width`, laid out at the height it asks for, as drawn.
class MovedRow : public RowView {
protected:
    // The height depends on the width because texts wrap. The layout is activated before
    // heightForWidth() so that it measures the current contents, and again after the resize so
    // that the children have their places when the picture is taken.
    static QImage look(QWidget* host, int width)
    {
        // The text cursor of a field that took the focus of its new window is not the row's.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // Delivers waiting layout requests for every widget, without turning the whole event loop.
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        host->layout()->activate();
        host->resize(width, host->heightForWidth(width));
        host->layout()->activate();
        return host->grab().toImage();
    }
    // Adding the row to the layout makes it a child of the window, so the row is deleted with the
    // returned window and the caller must keep that for as long as it uses the row.
    static std::unique_ptr<QWidget> host(ToolRowView* row)
    {
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row);
        // The height is provisional; look() sets the one the row asks for.
        window->resize(hostWidth, 100);
        window->show();
        QApplication::processEvents();
        return window;
    }
    // The named parts a row shows, with what they say to the user and to assistive technology.
    static QStringList parts(QWidget* row)
    {
        QStringList shown;
        for (const QWidget* part : row->findChildren<QWidget*>())
            if (!part->objectName().isEmpty() && part->isVisibleTo(row))
                shown << part->objectName() + QLatin1Char('|') + part->accessibleName() + QLatin1Char('|') +
                             part->accessibleDescription() + QLatin1Char('|') + part->toolTip();
        // Sorted, so a reused row may hold its parts in another order than a new one and still
        // compare equal.
        shown.sort();
        return shown;
    }
};

TEST_F(MovedRow, ARowMovedToAnotherToolLooksAsOneBuiltForIt)
{
    startCenter();
    addCustomItem(QStringLiteral("Editor")); // the one kind with a remove button
    Pref::set(QStringLiteral("tools.awake"), true);
    const std::vector<Feature>& all = center->features();
    // Guards against a nearly empty catalogue, with which the walk below would prove little.
    ASSERT_GT(all.size(), 100u);
    // Every tool after the one before it, forwards and backwards: every change of kind, padding
    // and buttons on the way.
    std::vector<Feature> order(all.begin(), all.end());
    // The last tool comes twice in a row at the turn, so a row is also given the entry it already
    // has. For tools A, B, C the order is A, B, C, C, B, A.
    order.insert(order.end(), all.rbegin(), all.rend());
    auto* moved = new ToolRowView(*center, order.front());
    const auto movedHost = host(moved);
    for (const Feature& entry : order) {
        SCOPED_TRACE(entry.id.toStdString());
        // The same widget goes through the whole walk, so anything left over from an earlier tool
        // shows up in the comparison with the row built just below.
        moved->setEntry(entry);
        auto* fresh = new ToolRowView(*center, entry);
        const auto freshHost = host(fresh);
        EXPECT_EQ(moved->objectName(), fresh->objectName());
        EXPECT_EQ(moved->contextMenuPolicy(), fresh->contextMenuPolicy());
        // Names and texts are compared before the pictures, so a failure can tell which part
        // differs and not merely that the drawing does.
        EXPECT_EQ(parts(moved), parts(fresh));
        const QImage drawn = look(movedHost.get(), hostWidth);
        EXPECT_TRUE(drawn == look(freshHost.get(), hostWidth)) << "drawn differently";
    }
}

TEST_F(MovedRow, ARowMovedToAnotherToolActsForIt)
{
    startCenter();
    // Two switches that need no permission, the second not pinned.
    std::vector<Feature> toggles;
    // The first match may be pinned. From the second on, a pinned one is passed over, so
    // toggles[1] can take a new pin.
    for (const Feature& entry : center->features())
        if (entry.kind.is(Feature::Kind::Case::toggle) && entry.requirements(std::nullopt).empty() &&
            ToolRow::hasShortcutButton(entry) && (toggles.empty() || !Center::pinnedIds().contains(entry.id)))
            toggles.push_back(entry);
    ASSERT_GE(toggles.size(), 2u);
    const Feature before = toggles[0], after = toggles[1];
    auto* row = new ToolRowView(*center, before);
    const auto shown = host(row);
    row->setEntry(after);
    // The picture is dropped; the call is made for its layout, so that the clicks land on parts in
    // their final places.
    look(shown.get(), hostWidth);
    // Both values are read before the click: the new tool's must flip and the old one's must stay,
    // which would fail if the switch still wrote for the former entry.
    const bool was = Pref::defaults().boolean(before.id), is = Pref::defaults().boolean(after.id);
    const QStringList pins = Center::pinnedIds();
    // Were it pinned already, the click on the pin button would take it off the list instead of
    // adding it.
    ASSERT_FALSE(pins.contains(after.id));

    QTest::mouseClick(row->findChild<Switch*>(RowControlView::switchName), Qt::LeftButton);
    EXPECT_EQ(Pref::defaults().boolean(after.id), !is);
    EXPECT_EQ(Pref::defaults().boolean(before.id), was);
    QTest::mouseClick(row->findChild<PlainButton*>(ToolRowView::pinName), Qt::LeftButton);
    EXPECT_EQ(Center::pinnedIds(), pins + QStringList{after.id});
    QTest::mouseClick(row->findChild<PlainButton*>(ToolRowView::shortcutName), Qt::LeftButton);
    EXPECT_EQ(center->recording(), after.id);
}
