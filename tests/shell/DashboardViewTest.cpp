// The main window's content: which page each title shows, the overlays and their backdrops, the
// sidebar and header bar, the composition of the tool lists, the overview, and that rows keep
// their state while settings are written.

#include "shell/DashboardView.h"
#include "app/Pages.h"
#include "audio/MixerView.h"
#include "clipboard/ClipboardStudioView.h"
#include "platform/Appearance.h"
#include "platform/Workspace.h"
#include "setup/AccessPromptView.h"
#include "setup/PermissionsView.h"
#include "setup/PreferencesView.h"
#include "setup/SetupWelcomeView.h"
#include "shell/AboutQuorvantelisView.h"
#include "shell/BackdropView.h"
#include "shell/HeaderBarView.h"
#include "shell/LibraryLinksView.h"
#include "shell/NavRowView.h"
#include "shell/OverviewTileView.h"
#include "shell/OverviewView.h"
#include "shell/PausedBannerView.h"
#include "shell/RecorderView.h"
#include "shell/RowControlView.h"
#include "shell/ShellFixture.h"
#include "shell/SidebarView.h"
#include "shell/ToolList.h"
#include "shell/ToolListView.h"
#include "shell/ToolRowView.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "workflows/WorkshopView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace shelltest;

namespace {

// Drives a DashboardView over a live Center: a test changes the Center or sends mouse and key
// events, then checks which widgets exist and what they show. The Center must be started before
// the view is built on it, and a page or query set before build() is what the view first appears
// with. Where widgets follow a change later, the test lets the event loop run before it looks.
// Widgets are mostly found by the object names their classes publish. The parametrised suites
// reuse this fixture for page titles and recorder texts, while the scope rule is tested on plain
// entries with no window at all.
class Dash : public ShellFixture {
protected:
    // A Center with nothing pinned (the catalogue registers a few default pins).
    void startCenter()
    {
        // The qualified name is needed because this method hides the fixture's method of the same
        // name; an unqualified call would recurse without end.
        ShellFixture::startCenter();
        // An empty list is stored after the start so that it replaces the default pins. Tests that
        // expect a pinned count of "0", or the overview without pins, depend on it.
        Pref::set(QStringLiteral("pinned"), QStringList());
        testsupport::settle();
    }

    // Call this after startCenter(), since it dereferences center. The returned view is already
    // laid out, so its widgets have real rectangles to click on.
    DashboardView* build()
    {
        auto* view = new DashboardView(*center);
        show(view, 1030);
        // The fixed window height keeps page layout and scroll ranges the same from run to run.
        window->resize(1030, 776);
        QApplication::processEvents();
        return view;
    }

    // The object names of the page's direct parts, in order, that match a prefix.
    QStringList parts(DashboardView* view, const QString& prefix) const
    {
        // Only direct children are looked at, so a widget nested inside a section is not counted.
        // Order is that of the page's child list.
        QStringList names;
        for (QWidget* part : view->page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (part->objectName().startsWith(prefix))
                names << part->objectName().mid(prefix.size());
        return names;
    }

    // The click is sent straight to the given widget at its centre, without a hit test, so it
    // arrives even if something lies over the widget. A failed assertion here leaves only this
    // helper; the calling test goes on.
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // An empty rectangle means the widget was never laid out, and its centre would not be a
        // point inside it.
        ASSERT_FALSE(widget->rect().isEmpty()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }
};

// Title -> page widget.
enum class Shown { overview, about, permissions, list, settings, mixer, workflows, clipboard };

// One title, an optional search and the page widget expected for them. A non-empty query takes
// precedence over the page, so "Overview" with "volume" expects a tool list.
struct PageCase {
    const char* name;
    QString page;
    QString query;
    Shown shown;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageSwitch : public Dash, public ::testing::WithParamInterface<PageCase> {};

// Page and query are set before the view exists, so this covers what the first build chooses.
// Changing pages on a living view is covered by the tests further down.
TEST_P(PageSwitch, ShowsThePageOfTheTitle)
{
    startCenter();
    center->navigate(GetParam().page);
    center->setQuery(GetParam().query);
    auto* view = build();
    switch (GetParam().shown) {
    case Shown::overview:
        EXPECT_NE(qobject_cast<OverviewView*>(view->page()), nullptr);
        break;
    case Shown::about:
        EXPECT_NE(qobject_cast<AboutQuorvantelisView*>(view->page()), nullptr);
        break;
    case Shown::permissions:
        EXPECT_NE(qobject_cast<PermissionsView*>(view->page()), nullptr);
        // The permissions page also carries a fixed object name, which is checked here along with
        // its type.
        EXPECT_EQ(view->page()->objectName(), DashboardView::accessTopName);
        break;
    case Shown::settings:
        EXPECT_NE(qobject_cast<PreferencesView*>(view->page()), nullptr);
        break;
    // Groups, Pinned, Enabled, Locked tools, Shortcuts, searches and unknown titles all share this
    // one type, so the cast alone cannot tell them apart; the header text checked after the switch
    // does.
    case Shown::list:
        EXPECT_NE(qobject_cast<ToolListView*>(view->page()), nullptr);
        break;
    case Shown::mixer:
        EXPECT_NE(qobject_cast<MixerView*>(view->page()), nullptr);
        break;
    case Shown::workflows:
        EXPECT_NE(qobject_cast<WorkshopView*>(view->page()), nullptr);
        break;
    case Shown::clipboard:
        EXPECT_NE(qobject_cast<ClipboardStudioView*>(view->page()), nullptr);
        break;
    }
    // The header repeats the page title as it stands, even for "No such page". With a query it
    // reads "Search results" whatever page lies behind.
    EXPECT_EQ(child<TextBlock>(HeaderBarView::titleName)->text(),
              GetParam().query.isEmpty() ? GetParam().page : QStringLiteral("Search results"));
}

// The first field becomes part of the test name, where GoogleTest accepts no spaces; that is why
// "LockedTools" stands beside the page title "Locked tools".
INSTANTIATE_TEST_SUITE_P(Titles, PageSwitch,
                         ::testing::Values(PageCase{"Overview", "Overview", "", Shown::overview},
                                           PageCase{"About", "About", "", Shown::about},
                                           PageCase{"Group", "Audio", "", Shown::list},
                                           PageCase{"Pinned", "Pinned", "", Shown::list},
                                           PageCase{"Enabled", "Enabled", "", Shown::list},
                                           PageCase{"LockedTools", "Locked tools", "", Shown::list},
                                           PageCase{"Shortcuts", "Shortcuts", "", Shown::list},
                                           PageCase{"Permissions", "Permissions", "", Shown::permissions},
                                           PageCase{"Settings", "Settings", "", Shown::settings},
                                           PageCase{"Workflows", "Workflows", "", Shown::workflows},
                                           PageCase{"AudioMixer", "Audio Mixer", "", Shown::mixer},
                                           PageCase{"ClipboardStudio", "Clipboard Studio", "", Shown::clipboard},
                                           PageCase{"Unknown", "No such page", "", Shown::list},
                                           PageCase{"SearchOverOverview", "Overview", "volume", Shown::list},
                                           PageCase{"SearchOverAbout", "About", "volume", Shown::list},
                                           PageCase{"SearchOverPermissions", "Permissions", "volume", Shown::list}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both overlays are opened at once, then dismissed from the top down. Each backdrop click may end
// only its own layer, and the content becomes usable again when the last one has gone.
TEST_F(Dash, RecorderLiesOverTheAccessPromptAndBackdropsCancelInOrder)
{
    startCenter();
    auto* view = build();
    // The tool lacks a permission in this set-up, so performing it leaves a pending access request
    // instead of running it.
    center->perform(QStringLiteral("window.isolate"));
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    auto* access = child<BackdropView>(DashboardView::accessLayerName);
    ASSERT_NE(access, nullptr);
    EXPECT_DOUBLE_EQ(access->opacity(), DashboardView::accessDim);
    EXPECT_EQ(child<TextBlock>(AccessPromptView::titleName)->text(), center->pendingAccess()->title);

    // Recording starts while the access request is still pending, which is what puts two layers on
    // screen together.
    center->listen(QStringLiteral("tools.awake"));
    QApplication::processEvents();
    ASSERT_TRUE(center->recording().has_value());
    auto* recorder = child<BackdropView>(DashboardView::recorderLayerName);
    ASSERT_NE(recorder, nullptr);
    // The recorder is the topmost child; the content below takes no input.
    EXPECT_EQ(view->childAt(5, 5), recorder);
    EXPECT_FALSE(view->findChild<QWidget*>(DashboardView::contentName)->isEnabled());

    // The point near the corner lies outside the card, so the click hits the backdrop itself and
    // cancels the recording.
    QTest::mouseClick(recorder, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_FALSE(center->recording().has_value());
    // The access request must outlive the recorder; one click that cancelled both would fail here.
    EXPECT_TRUE(center->pendingAccess().has_value());

    // The layer is looked up afresh instead of through the earlier pointer, so the test does not
    // depend on the same widget having survived the recorder's closing.
    QTest::mouseClick(view->findChild<BackdropView*>(DashboardView::accessLayerName), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_FALSE(center->pendingAccess().has_value());
    // findChild also returns hidden widgets, so a null result shows that the layer has left the
    // widget tree and is not merely hidden.
    EXPECT_EQ(view->findChild<BackdropView*>(DashboardView::accessLayerName), nullptr);
    EXPECT_TRUE(view->findChild<QWidget*>(DashboardView::contentName)->isEnabled());
}

// Qt hands a mouse press that a widget ignores on to its parent. The card has to stop it there, or
// a click on the title text would travel up to the backdrop and cancel the recording.
TEST_F(Dash, AClickOnTheCardDoesNotReachTheBackdrop)
{
    startCenter();
    build();
    center->listen(QStringLiteral("tools.awake"));
    QApplication::processEvents();
    click(child<RecorderView>(QStringLiteral("recorderCard"))->findChild<TextBlock*>(RecorderView::titleName));
    EXPECT_TRUE(center->recording().has_value());
}

// The id alone determines the three texts. They differ between inspecting a shortcut, recording
// for a known tool and recording for an id the catalogue does not have.
struct RecorderCase {
    const char* name;
    QString id;
    QString title;
    QString instruction;
    QString dismiss;
};

// Prints the case name when a recorder case fails.
void PrintTo(const RecorderCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecorderTexts : public Dash, public ::testing::WithParamInterface<RecorderCase> {};

// Each case opens the recorder for its id, compares the texts and then closes it by its own
// button, so the button is shown to work under both labels.
TEST_P(RecorderTexts, NameTheToolAndWhatToPress)
{
    startCenter();
    build();
    center->listen(GetParam().id);
    QApplication::processEvents();
    EXPECT_EQ(child<TextBlock>(RecorderView::titleName)->text(), GetParam().title);
    EXPECT_EQ(child<TextBlock>(RecorderView::instructionName)->text(), GetParam().instruction);
    EXPECT_EQ(child<SoftButton>(RecorderView::dismissName)->text(), GetParam().dismiss);
    // The modifier hint does not vary with the id, so it is compared with the Center's constant
    // and is not part of the case.
    EXPECT_EQ(child<QLabel>(RecorderView::hintName)->text(), Center::modifierHint);
    click(child<SoftButton>(RecorderView::dismissName));
    EXPECT_FALSE(center->recording().has_value());
}

// An id that is not in the catalogue still opens the recorder, under the general title "Record
// shortcut", and is otherwise treated like a tool.
INSTANTIATE_TEST_SUITE_P(Ids, RecorderTexts,
                         ::testing::Values(RecorderCase{"Inspect", "key.inspect", "Inspect a shortcut",
                                                        "Press a shortcut to inspect", "Close"},
                                           RecorderCase{"Tool", "tools.awake", "Keep awake",
                                                        "Press a shortcut to save it", "Cancel"},
                                           RecorderCase{"NotInCatalogue", "no.such.tool", "Record shortcut",
                                                        "Press a shortcut to save it", "Cancel"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dash, RemoveIsOfferedForAStoredShortcutAndClearsIt)
{
    startCenter();
    build();
    center->listen(QStringLiteral("tools.awake"));
    QApplication::processEvents();
    // With no shortcut stored the button exists but is hidden. isHidden() reports the widget's own
    // state, whether or not its parents are visible.
    EXPECT_TRUE(child<QPushButton>(RecorderView::removeName)->isHidden());
    // The first recording is ended before the shortcut is stored, so the second listen() opens the
    // recorder with the shortcut already in place.
    center->cancel();
    center->bindings().assign(Chord{0x28, Chord::command | Chord::option}, QStringLiteral("tools.awake"));
    center->listen(QStringLiteral("tools.awake"));
    QApplication::processEvents();
    auto* remove = child<QPushButton>(RecorderView::removeName);
    ASSERT_FALSE(remove->isHidden());
    click(remove);
    // One click has two effects: the stored shortcut goes and the recording ends.
    EXPECT_FALSE(center->bindings().saved().contains(QStringLiteral("tools.awake")));
    EXPECT_FALSE(center->recording().has_value());
}

TEST_F(Dash, TheSearchFieldKeepsItsLookAcrossAnAppearanceSwitch)
{
    startCenter();
    build();
    auto* field = child<QLineEdit>(SidebarView::searchName);
    const QString look = field->styleSheet();
    // This guards the comparison below, which would also hold if the style sheet were empty before
    // and after.
    ASSERT_TRUE(look.contains(QStringLiteral("transparent")));
    // Going through both modes guarantees at least one real switch, whichever mode was in force at
    // the start.
    for (auto mode : {plat::Appearance::Mode::dark, plat::Appearance::Mode::light}) {
        plat::Appearance::shared().setOverride(mode);
        EXPECT_EQ(field->styleSheet(), look) << "the box draws the field, with no border of its own";
    }
}

TEST_F(Dash, CommandFFocusesTheSearchFromAnywhereInTheWindowUnlessAnOverlayIsUp)
{
    startCenter();
    build();
    // A widget reports focus only while its window is the active one, so without this each
    // hasFocus() check would be false.
    QApplication::setActiveWindow(window.get());
    auto* field = child<QLineEdit>(SidebarView::searchName);
    // Focus is dropped before each key press, so a field that has it afterwards got it from the
    // shortcut and not from the step before.
    auto pressCommandF = [this] {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        // The key goes to the window and not to the field, which shows that the shortcut does not
        // depend on where the focus is.
        QTest::keyClick(window.get(), Qt::Key_F, Qt::MetaModifier);
    };
    pressCommandF();
    EXPECT_TRUE(field->hasFocus()) << "with nothing focused";
    // A row's field has the focus, then the page is rebuilt under it.
    center->navigate(QStringLiteral("Audio"));
    QApplication::processEvents();
    pressCommandF();
    EXPECT_TRUE(field->hasFocus()) << "after a page change";

    field->clearFocus();
    center->listen(QStringLiteral("tools.awake"));
    QApplication::processEvents();
    pressCommandF();
    EXPECT_FALSE(field->hasFocus()) << "while recording";
    // The recording is ended first, so in the last step the welcome is the only thing that can
    // hold the shortcut back.
    center->cancel();
    center->setWelcome(true);
    QApplication::processEvents();
    pressCommandF();
    EXPECT_FALSE(field->hasFocus()) << "while the welcome is up";
}

// While the welcome is up, the sidebar, page and header do not exist at all. They are created when
// it ends, and must then be visible and properly sized.
TEST_F(Dash, UnderTheWelcomeNothingIsBuiltUntilItGoes)
{
    startCenter();
    center->showWelcomeIfNeeded();
    ASSERT_TRUE(center->welcome());
    auto* view = build();
    ASSERT_NE(view->welcome(), nullptr);
    EXPECT_EQ(view->sidebar(), nullptr);
    EXPECT_EQ(view->page(), nullptr);
    EXPECT_EQ(view->findChild<HeaderBarView*>(), nullptr);
    // The one permissions screen is the welcome's.
    EXPECT_EQ(view->findChildren<PermissionsView*>().size(), 1);
    // Setting and clearing a query would normally change the page. With no page built, it must not
    // bring any tool rows into being.
    center->setQuery(QStringLiteral("c"));
    center->setQuery(QString());
    EXPECT_TRUE(view->findChildren<ToolRowView*>().isEmpty());

    center->navigate(Pages::overview); // which ends the welcome
    QApplication::processEvents();
    EXPECT_EQ(view->welcome(), nullptr);
    ASSERT_NE(view->sidebar(), nullptr);
    // isVisibleTo() asks whether the widget would show if the view did, so the answer does not
    // depend on the state of the window around it.
    EXPECT_TRUE(view->sidebar()->isVisibleTo(view));
    ASSERT_NE(qobject_cast<OverviewView*>(view->page()), nullptr);
    EXPECT_TRUE(view->page()->isVisibleTo(view));
    // A page that was created but left out of the layout would keep a new child widget's small
    // initial height, so this shows that it really fills its place.
    EXPECT_GT(view->page()->height(), 100);
    EXPECT_NE(view->findChild<HeaderBarView*>(), nullptr);
}

// Two unrelated changes are made while a group page is up. Neither may replace the page or any of
// its rows, since a rebuilt row would lose what the user was doing in it.
TEST_F(Dash, AChangeAGroupPageDoesNotShowKeepsItsRows)
{
    startCenter();
    center->navigate(QStringLiteral("Audio"));
    auto* view = build();
    // QPointer turns null when its widget is destroyed. A plain pointer could not show that,
    // because a new widget may be given the old address.
    QPointer<QWidget> page = view->page();
    std::vector<QPointer<ToolRowView>> rows;
    for (ToolRowView* row : page->findChildren<ToolRowView*>())
        rows.emplace_back(row);
    // Without this check, a page with no rows would pass the loop below with nothing tested.
    ASSERT_FALSE(rows.empty());

    center->pin(QStringLiteral("window.fill"));                  // a pin elsewhere
    setState(PermissionKey::screen(), PermissionState::granted); // a permission no audio tool needs
    testsupport::settle();

    EXPECT_EQ(view->page(), page.data());
    for (const auto& row : rows)
        EXPECT_FALSE(row.isNull()) << "a row was rebuilt";
    // With the old rows all alive, an equal count also rules out extra rows added next to them.
    EXPECT_EQ(page->findChildren<ToolRowView*>().size(), rows.size());
}

TEST_F(Dash, ASearchKeepsTheRowsItSharesWithTheLastKeystroke)
{
    startCenter();
    auto* view = build();
    center->setQuery(QStringLiteral("cop"));
    QApplication::processEvents();
    // "files.path" matches both "cop" and "copy", so its row belongs to both result lists and has
    // to be carried over from one to the other.
    QPointer<ToolRowView> row =
        view->page()->findChild<ToolRowView*>(ToolRowView::nameFor(QStringLiteral("files.path")));
    ASSERT_FALSE(row.isNull());
    center->setQuery(QStringLiteral("copy"));
    QApplication::processEvents();
    // The same address together with a live QPointer means the row was reused and not made again.
    EXPECT_EQ(view->page()->findChild<ToolRowView*>(ToolRowView::nameFor(QStringLiteral("files.path"))), row.data());
    EXPECT_TRUE(row->isVisibleTo(view));
    // A row the new list does not show goes.
    center->setQuery(QStringLiteral("copy zzz"));
    // A plain processEvents() can leave deleteLater() requests waiting for an outer event loop, so
    // they are delivered here explicitly. The null receiver stands for all objects.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(row.isNull());
}

// Permissions may be changed while another application is in front, so coming back has to read
// their states again. The test counts those reads.
TEST_F(Dash, ReturningToTheAppSurveysThePermissions)
{
    startCenter();
    build();
    auto& workspace = plat::Sim::instance().workspace();
    // Another application is launched and brought forward first, so that the later switch back is
    // a real change of the front application.
    const plat::RunningApp other = workspace.launch(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    workspace.bringToFront(other);
    testsupport::settle();
    // The count is taken after things have settled, so reads caused by leaving the application are
    // not mistaken for those of the return.
    const int before = statusReads;
    workspace.bringToFront(plat::Workspace::shared().current());
    testsupport::settle();
    EXPECT_GT(statusReads, before);
}

TEST_F(Dash, SidebarShowsTheCurrentPagesRowWhenFirstShown)
{
    startCenter();
    center->navigate(QStringLiteral("System")); // the last row of the list
    // The view is built by hand here because build() uses a larger window. The smaller one gives
    // the sidebar list less room, so the last row may need scrolling to.
    auto* view = new DashboardView(*center);
    show(view, 910);
    window->resize(910, 640);
    testsupport::settle();
    auto* list = view->sidebar()->findChild<QScrollArea*>(SidebarView::listName);
    QWidget* row = view->sidebar()->row(QStringLiteral("System"));
    // The row's corner is mapped into viewport coordinates, and contains() then wants the whole
    // row in view. In a viewport 400 high, a row 32 high at y 380 would end at 412 and fail.
    const QRect shown(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
    EXPECT_TRUE(list->viewport()->rect().contains(shown));
}

// The search text and the selected row follow each other: a query takes the selection off the
// page's row, and Escape empties the query and gives the selection back.
TEST_F(Dash, TypingSearchesEscapeEndsItAndRowsSelectByPage)
{
    startCenter();
    center->navigate(QStringLiteral("Audio"));
    auto* view = build();
    EXPECT_TRUE(view->sidebar()->row(QStringLiteral("Audio"))->isSelected());
    auto* field = child<QLineEdit>(SidebarView::searchName);
    QTest::keyClicks(field, QStringLiteral("vol"));
    EXPECT_EQ(center->query(), "vol");
    EXPECT_FALSE(view->sidebar()->row(QStringLiteral("Audio"))->isSelected());
    EXPECT_FALSE(child<QWidget>(SidebarView::clearName)->isHidden());
    EXPECT_TRUE(child<QWidget>(SidebarView::hintName)->isHidden());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(center->query(), "");
    EXPECT_TRUE(view->sidebar()->row(QStringLiteral("Audio"))->isSelected());

    // "Locked tools" is a page of its own, but in the sidebar it is the Permissions row that
    // stands selected for it.
    center->navigate(QStringLiteral("Locked tools"));
    EXPECT_TRUE(view->sidebar()->row(QStringLiteral("Permissions"))->isSelected());
    click(view->sidebar()->row(QStringLiteral("Pinned")));
    EXPECT_EQ(center->page(), "Pinned");
}

TEST_F(Dash, SidebarCountsAndBadge)
{
    startCenter();
    auto* view = build();
    // A zero is written out for Pinned, while Shortcuts shows no number when none is assigned.
    EXPECT_EQ(view->sidebar()->row(QStringLiteral("Pinned"))->trailingText(), "0");
    EXPECT_EQ(view->sidebar()->row(QStringLiteral("Shortcuts"))->trailingText(), "");
    center->pin(QStringLiteral("tools.awake"));
    testsupport::settle();
    EXPECT_EQ(view->sidebar()->row(QStringLiteral("Pinned"))->trailingText(), "1");
    EXPECT_EQ(view->sidebar()->row(QStringLiteral("Permissions"))->trailingText(),
              QString::number(center->outstanding().size()));
    for (const auto& key : PermissionKey::all())
        setState(key, PermissionState::granted);
    // With nothing outstanding the badge is empty and not "0". The expected text comes from the
    // Center, so the test does not assume that granting every listed key settles everything.
    EXPECT_EQ(view->sidebar()->row(QStringLiteral("Permissions"))->trailingText(),
              center->outstanding().empty() ? QString() : QString::number(center->outstanding().size()));
}

// A scope other than "All" is set before each title change, so every reset can be seen. Starting
// and clearing a search count as title changes too, because the title moves between "Audio" and
// "Search results".
TEST_F(Dash, ScopeResetsOnEveryTitleChange)
{
    startCenter();
    center->navigate(QStringLiteral("Audio"));
    center->setScope(QStringLiteral("Actions"));
    center->setQuery(QStringLiteral("vol"));
    EXPECT_EQ(center->scope(), "All");
    center->setScope(QStringLiteral("Settings"));
    center->setQuery(QString());
    EXPECT_EQ(center->scope(), "All");
    center->setScope(QStringLiteral("Actions"));
    center->navigate(QStringLiteral("Finder"));
    EXPECT_EQ(center->scope(), "All");
}

// The mixed rule on made-up entries.
struct MixedCase {
    const char* name;
    QString title;
    std::vector<Feature::Kind> kinds;
    // Runs parallel to kinds: ids[i] belongs to kinds[i]. It must be at least as long, because the
    // test indexes it without a check.
    std::vector<QString> ids;
    bool mixed;
};

void PrintTo(const MixedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs neither a Center nor a window, since the rule is worked out from a title and a list of
// entries alone.
class Mixed : public ::testing::TestWithParam<MixedCase> {};

TEST_P(Mixed, NeedsAGroupPageWithACommandAndASetting)
{
    std::vector<Feature> entries;
    for (size_t i = 0; i < GetParam().kinds.size(); ++i) {
        Feature entry;
        entry.id = GetParam().ids[i];
        entry.kind = GetParam().kinds[i];
        entries.push_back(entry);
    }
    EXPECT_EQ(ToolList::mixed(GetParam().title, entries), GetParam().mixed);
    const auto filtered = ToolList::filtered(GetParam().title, QStringLiteral("Actions"), entries);
    // Filtering takes effect only on a mixed page. A toggle and an action under "Audio" shrink
    // from 2 entries to 1, while the same two under "Pinned" stay 2.
    EXPECT_EQ(filtered.size() < entries.size(), GetParam().mixed);
}

using K = Feature::Kind;
// A config entry can fall on either side, depending on its id: "studio.y" counts as a command, so
// that list is not mixed, while "a.y" counts as a setting and makes its list mixed.
INSTANTIATE_TEST_SUITE_P(
    Pages, Mixed,
    ::testing::Values(MixedCase{"AllToggles", "Audio", {K::toggle(), K::choice({"a"})}, {"a.x", "a.y"}, false},
                      MixedCase{"AllActions", "Audio", {K::action(), K::config()}, {"a.x", "studio.y"}, false},
                      MixedCase{"ActionAmongSettings", "Audio", {K::toggle(), K::action()}, {"a.x", "a.y"}, true},
                      MixedCase{"OtherConfigIsASetting", "Audio", {K::action(), K::config()}, {"a.x", "a.y"}, true},
                      MixedCase{"NotAGroup", "Pinned", {K::toggle(), K::action()}, {"a.x", "a.y"}, false},
                      MixedCase{"Search", "Search results", {K::toggle(), K::action()}, {"a.x", "a.y"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dash, ScopePickerOnlyOnMixedGroupPagesAndItFilters)
{
    startCenter();
    auto* view = build();
    std::optional<Group> mixedGroup;
    // The first mixed group is searched for in the live catalogue, so the test names no group and
    // keeps working when tools move between groups.
    for (Group group : Groups::allCases()) {
        std::vector<Feature> entries;
        for (const Feature& entry : center->features())
            if (entry.group == group)
                entries.push_back(entry);
        if (ToolList::mixed(Groups::title(group), entries)) {
            mixedGroup = group;
            break;
        }
    }
    ASSERT_TRUE(mixedGroup.has_value());
    const QString title = Groups::title(*mixedGroup);
    center->navigate(title);
    QApplication::processEvents();
    ASSERT_NE(window->findChild<QWidget*>(HeaderBarView::scopeName), nullptr);
    click(window->findChild<SoftButton*>(HeaderBarView::scopeOptionName(QStringLiteral("Actions"))));
    EXPECT_EQ(center->scope(), "Actions");
    for (ToolRowView* row : view->page()->findChildren<ToolRowView*>())
        EXPECT_TRUE(ToolList::isCommand(entry(row->id()))) << row->id().toStdString();

    // The group's own title is used as the query. The picker must still go, because the title
    // shown is then that of the search and not of a group.
    center->setQuery(title);
    QApplication::processEvents();
    EXPECT_EQ(window->findChild<QWidget*>(HeaderBarView::scopeName), nullptr);
    center->navigate(QStringLiteral("Pinned"));
    QApplication::processEvents();
    EXPECT_EQ(window->findChild<QWidget*>(HeaderBarView::scopeName), nullptr);
    center->navigate(QStringLiteral("Overview"));
    QApplication::processEvents();
    EXPECT_NE(window->findChild<QWidget*>(HeaderBarView::enabledName), nullptr);
}

TEST_F(Dash, ListPagesComposeTheirParts)
{
    startCenter();
    center->pin(QStringLiteral("tools.awake"));
    // The pins are made in this order, and the Pinned page is expected to list them in the same
    // order.
    center->pin(QStringLiteral("finder.cut"));
    testsupport::settle();
    center->navigate(QStringLiteral("Pinned"));
    auto* view = build();
    // This expects exactly one section, whose name has nothing after the prefix: pinned tools
    // stand under no group heading.
    EXPECT_EQ(parts(view, QStringLiteral("listSection:")), QStringList{QString()});
    QStringList order;
    for (ToolRowView* row : view->page()->findChildren<ToolRowView*>())
        order << row->id();
    EXPECT_EQ(order, (QStringList{"tools.awake", "finder.cut"}));
    EXPECT_NE(view->page()->findChild<QWidget*>(ToolListView::hintName), nullptr);

    // Locked tools: one heading per group, in the order groups first occur in the catalogue.
    center->navigate(QStringLiteral("Locked tools"));
    QApplication::processEvents();
    // The expected headings are derived from the catalogue: a group is listed once, at its first
    // tool that lacks a permission.
    QStringList groups;
    for (const Feature& f : center->features())
        if (!center->missing(f).empty() && !groups.contains(Groups::title(f.group)))
            groups << Groups::title(f.group);
    EXPECT_EQ(parts(view, QStringLiteral("listSection:")), groups);

    // Shortcuts with none assigned: the (empty) library links first, the bar above the empty state.
    center->navigate(QStringLiteral("Shortcuts"));
    QApplication::processEvents();
    QStringList names;
    for (QWidget* part : view->page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        names << part->objectName();
    // All direct parts are compared, not just those with a prefix, so an extra or misplaced part
    // on the page fails as well.
    EXPECT_EQ(names, (QStringList{LibraryLinksView::viewName, ToolListView::shortcutBarName, ToolListView::emptyName}));
    const auto menu = ToolListView::shortcutMenu(*center);
    // find() is given the path through the submenus, and null means that no such entry exists.
    EXPECT_EQ(menu.find(std::vector<QString>{"Keyboard", "Inspect shortcut"}), nullptr);
}

TEST_F(Dash, EnabledNeverShowsTheEmptyState)
{
    startCenter();
    center->navigate(QStringLiteral("Enabled"));
    auto* view = build();
    EXPECT_EQ(view->page()->findChild<QWidget*>(ToolListView::emptyName), nullptr);
    // Whether any tool is active at the start is left open; the Center's own list decides which of
    // the two widgets must be there.
    EXPECT_NE(view->page()->findChild<QWidget*>(center->active().empty() ? ToolListView::noneActiveName
                                                                         : ToolListView::activeName),
              nullptr);
    center->change(entry(QStringLiteral("tools.awake")), true);
    testsupport::settle();
    EXPECT_NE(view->page()->findChild<QWidget*>(ToolListView::activeName), nullptr);
    EXPECT_EQ(view->page()->findChild<QWidget*>(ToolListView::emptyName), nullptr);
}

TEST_F(Dash, SearchWithoutResultsOrLinkSaysSo)
{
    startCenter();
    // The query is chosen to match neither a tool nor a library link, since either would put
    // something other than the notice on the page.
    center->setQuery(QStringLiteral("zzqqxx"));
    auto* view = build();
    EXPECT_NE(view->page()->findChild<QWidget*>(ToolListView::noResultsName), nullptr);
}

TEST_F(Dash, SuggestionsLeaveOutPinnedTools)
{
    startCenter();
    auto* view = build();
    // The page is asked for on each call and not captured once, so the helper also holds if
    // pinning replaces it.
    auto suggested = [&] {
        QStringList ids;
        for (ToolRowView* row : view->page()->findChildren<ToolRowView*>())
            ids << row->id();
        return ids;
    };
    EXPECT_TRUE(suggested().contains("finder.cut"));
    EXPECT_NE(view->page()->findChild<QWidget*>(OverviewView::noPinsName), nullptr);
    center->pin(QStringLiteral("finder.cut"));
    testsupport::settle();
    EXPECT_FALSE(suggested().contains("finder.cut"));
    EXPECT_NE(view->page()->findChild<OverviewTileView*>(OverviewTileView::nameFor("finder.cut")), nullptr);
    // Pins every suggestion that is left. "finder.cut" is already pinned and is skipped, as are
    // ids the catalogue does not know.
    for (const QString& id : ToolList::suggestionIds)
        if (!Pref::defaults().stringList("pinned").contains(id) && center->feature(id))
            center->pin(id);
    testsupport::settle();
    // With no suggestion left the whole section goes, not just its rows, and the grid of pinned
    // tiles remains.
    EXPECT_EQ(view->page()->findChild<QWidget*>(OverviewView::suggestionsName), nullptr);
    EXPECT_NE(view->page()->findChild<QWidget*>(OverviewView::gridName), nullptr);
}

// A pinned tool that lacks a permission still gets its tile. It carries a lock and a "Needs ..."
// subtitle, and a click asks for access instead of running the tool.
TEST_F(Dash, LockedTileOpensTheGateAndNamesThePermission)
{
    startCenter();
    center->pin(QStringLiteral("window.isolate"));
    testsupport::settle();
    auto* view = build();
    auto* tile = view->page()->findChild<OverviewTileView*>(OverviewTileView::nameFor("window.isolate"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->findChild<TextBlock*>(OverviewTileView::subtitleName)->text().startsWith("Needs "));
    EXPECT_FALSE(tile->findChild<QWidget*>(OverviewTileView::lockName)->isHidden());
    click(tile);
    EXPECT_TRUE(center->pendingAccess().has_value());
}

// Each keystroke writes the setting the row displays. If that write rebuilt the row or the page,
// the field would vanish in the middle of typing, and focus and scroll position with it.
TEST_F(Dash, TypingInARowFieldKeepsTheFieldAndThePage)
{
    startCenter();
    center->navigate(QStringLiteral("Finder"));
    auto* view = build();
    QPointer<QWidget> page = view->page();
    QPointer<QLineEdit> field;
    for (ToolRowView* row : view->page()->findChildren<ToolRowView*>())
        if (row->id() == QLatin1String("finder.ext"))
            field = row->findChild<QLineEdit*>(RowControlView::fieldName);
    ASSERT_FALSE(field.isNull());
    // Scrolling to the end gives the position something to lose: a page that was rebuilt would
    // start at the top again.
    view->scroll()->verticalScrollBar()->setValue(view->scroll()->verticalScrollBar()->maximum());
    const int scrolled = view->scroll()->verticalScrollBar()->value();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("md"));
    testsupport::settle();
    // This has to be fatal, because the field is dereferenced below and would be null if the row
    // had been rebuilt.
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(page.data(), view->page());
    EXPECT_EQ(field->text(), "md");
    EXPECT_EQ(Pref::defaults().string("finder.ext"), "md");
    EXPECT_EQ(view->scroll()->verticalScrollBar()->value(), scrolled);
}

TEST_F(Dash, PausedBannerResumesTheRules)
{
    startCenter();
    build();
    // The banner exists from the start and is merely hidden, so the lookup works both before and
    // after the pause.
    EXPECT_TRUE(child<QWidget>(QStringLiteral("pausedBanner"))->isHidden());
    center->toggleInputSuspension();
    testsupport::settle();
    QApplication::processEvents();
    // The banner must be showing before its button is clicked, since click() needs a button that
    // has been laid out.
    ASSERT_FALSE(child<QWidget>(QStringLiteral("pausedBanner"))->isHidden());
    click(child<SoftButton>(PausedBannerView::resumeName));
    EXPECT_FALSE(center->inputSuspended());
}

} // namespace
