/*
 * Checks what the quick panel decides and how its view follows, on a started Center whose
 * permissions read missing. Tests store pins and tool values through Pref, build a QuickPanel over
 * the shared Center and compare the items, sizes, texts, locks and menus it works out. Pins are
 * read when a method is called, so one panel can be asked again after they change. The last tests
 * put the panel in a QuickPanelView and let the event loop settle before looking at its tiles or
 * at the callback.
 */
#include "shell/QuickPanel.h"
#include "shell/ControlEditor.h"
#include "shell/PanelTile.h"
#include "shell/PanelTileView.h"
#include "shell/QuickPanelView.h"
#include "shell/kit/TextBlock.h"

#include "ShellFixture.h"

#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Owns what the panels point to, the Center, the editor and the list of performed ids, so a panel
// must not be used once the test has ended.
class QuickPanelModel : public shelltest::ShellFixture {
protected:
    // The Center has to exist before panel() or someIds() runs, as both read the center pointer.
    void SetUp() override { startCenter(); }

    QuickPanel panel(double width = 376, double height = 800)
    {
        QuickPanel p;
        p.model = center.get();
        p.editor = &editor;
        p.panelWidth = width;
        p.visibleHeight = height;
        // Presses the panel hands on are recorded instead of run, so a test can tell them from
        // changes made in place.
        p.perform = [this](const QString& id) { performed.push_back(id); };
        return p;
    }

    std::vector<QString> ids(const std::vector<Feature>& features)
    {
        std::vector<QString> result;
        for (const auto& f : features)
            result.push_back(f.id);
        return result;
    }

    // Takes the first tools of kind action in the Center's order. With fewer of them than asked
    // for, the list comes out shorter, and the grid cases, which need up to 11, would no longer
    // measure what their names say.
    QStringList someIds(int count)
    {
        QStringList list;
        for (const Feature& f : center->features())
            if (list.size() < count && f.kind.is(Feature::Kind::Case::action))
                list.append(f.id);
        return list;
    }

    ControlEditor editor;
    std::vector<QString> performed;
};

TEST_F(QuickPanelModel, CustomItemFilterFollowsTheCapturedApplication)
{
    const QString mail = addCustomItem(QStringLiteral("Mail only"));
    auto items = center->tools().items();
    // Entries match trimmed and without regard to case, so mail finds Mail. The empty entry after
    // the last comma does not let other applications in.
    items.back().filter = QStringLiteral(" Safari ,\tMail,");
    // Only the first item with an id counts.
    items.push_back(CustomItem{mail, QStringLiteral("Second"), std::nullopt, QStringLiteral("Notes")});
    center->tools().setItems(items);
    const QString everywhere = addCustomItem(QStringLiteral("Everywhere"));
    // The unknown id in the middle yields no item, and the others keep their order.
    Pref::set(QStringLiteral("pinned"), QStringList{mail, QStringLiteral("no.such.tool"), everywhere});

    QuickPanel p = panel();
    p.activeApp = QStringLiteral("mail");
    EXPECT_THAT(ids(p.items()), ElementsAre(mail, everywhere));
    // Notes is the filter of the second item with this id, so a lookup that took both into account
    // would show the tool here.
    p.activeApp = QStringLiteral("Notes");
    EXPECT_THAT(ids(p.items()), ElementsAre(everywhere));
    Pref::set(QStringLiteral("pinned"), QStringList{mail});
    // A tool is pinned but hidden for Notes, which gives another title than having no pins at all.
    EXPECT_EQ(p.emptyTitle(), "Edit controls for this app");
    Pref::set(QStringLiteral("pinned"), QStringList{});
    EXPECT_EQ(p.emptyTitle(), "Add controls");
}

// A row is 60 tall with 8 between rows: three items make 3 * 60 + 2 * 8 = 196 in one column and 2
// * 60 + 8 = 128 in two. The second column comes in at a width of 352. The height stops at five
// rows, 5 * 60 + 4 * 8 = 332, though eleven items need six. The last cell is filled when an odd
// count leaves it free in two columns; an empty grid keeps the height of one row.
struct GridCase {
    const char* name;
    double width;
    int items;
    int columns;
    double gridHeight;
    bool fills;
};
void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridGeometry : public QuickPanelModel, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridGeometry, ColumnsHeightAndAddCell)
{
    const GridCase& c = GetParam();
    Pref::set(QStringLiteral("pinned"), someIds(c.items));
    const QuickPanel p = panel(c.width);
    EXPECT_EQ(p.columns(), c.columns);
    EXPECT_EQ(p.gridHeight(), c.gridHeight);
    EXPECT_EQ(p.fillsLastCell(), c.fills);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridGeometry,
                         ::testing::Values(GridCase{"Empty", 376, 0, 2, 60, false},
                                           GridCase{"OneItem", 376, 1, 2, 60, true},
                                           GridCase{"ThreeInOneColumn", 351, 3, 1, 196, false},
                                           GridCase{"ThreeInTwoColumns", 352, 3, 2, 128, true},
                                           GridCase{"TenCapped", 376, 10, 2, 332, false},
                                           GridCase{"ElevenCapped", 376, 11, 2, 332, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parts around the grid take 254 here: 332 + 254 = 586. With the actions tool among the ten
// pins the total is 54 less, 532. No pins give 60 + 254 = 314, raised to 340, while a visible
// height of 300 wins over that minimum.
struct SizeCase {
    const char* name;
    int items;
    bool actionsPinned;
    double visibleHeight;
    int height;
};
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PopoverSize : public QuickPanelModel, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PopoverSize, GridPlusTheRestWithinBounds)
{
    const SizeCase& c = GetParam();
    QStringList pins = someIds(c.items);
    if (c.actionsPinned)
        pins.append(QuickPanel::actionsId);
    Pref::set(QStringLiteral("pinned"), pins);
    EXPECT_EQ(panel(376, c.visibleHeight).popoverSize(), QSize(376, c.height));
}

INSTANTIATE_TEST_SUITE_P(Cases, PopoverSize,
                         ::testing::Values(SizeCase{"NothingPinnedRaisedTo340", 0, false, 900, 340},
                                           SizeCase{"FiveRows", 10, false, 900, 586},
                                           SizeCase{"FiveRowsActionsPinned", 9, true, 900, 532},
                                           SizeCase{"CappedByVisibleHeight", 10, false, 300, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// No permission is granted, so window.fill is locked for want of Accessibility and its press
// reaches perform. The preview toggle is unlocked: its press flips the value stored under the
// tool's id and leaves perform uncalled.
TEST_F(QuickPanelModel, UnlockedToggleFlipsInPlaceOtherwiseGoesThroughPerform)
{
    const Feature preview = entry(QStringLiteral("audio.preview"));
    const bool before = Pref::defaults().boolean(preview.id);
    const QuickPanel p = panel();
    ASSERT_FALSE(p.locked(preview));
    p.press(preview);
    testsupport::settle();
    EXPECT_NE(Pref::defaults().boolean(preview.id), before);
    EXPECT_TRUE(performed.empty());

    const Feature fill = entry(QStringLiteral("window.fill"));
    ASSERT_TRUE(p.locked(fill));
    p.press(fill);
    EXPECT_THAT(performed, ElementsAre(QStringLiteral("window.fill")));
}

TEST_F(QuickPanelModel, ActionsCellLocksOnFinderAutomationWithFinderInFront)
{
    QuickPanel p = panel();
    const Feature actions = entry(QuickPanel::actionsId);
    p.isFinder = true;
    EXPECT_EQ(p.lockTarget(actions).id, QuickPanel::finderActionsId);
    p.isFinder = false;
    EXPECT_EQ(p.lockTarget(actions).id, QuickPanel::actionsId);
    p.activeApp = QStringLiteral("Mail");
    EXPECT_EQ(p.actionsText(), "Actions for Mail");
    EXPECT_EQ(PanelTile(p, actions).status.value_or(QString()), "Mail");
    // Once the actions tool is pinned among the tiles, its separate entry goes.
    Pref::set(QStringLiteral("pinned"), QStringList{QuickPanel::actionsId});
    EXPECT_FALSE(p.actionsEntry().has_value());
}

TEST_F(QuickPanelModel, TileTextsForToggleLockAndPreview)
{
    const QuickPanel p = panel();
    const PanelTile fill(p, entry(QStringLiteral("window.fill")));
    EXPECT_EQ(fill.lock.value_or(QString()), "Accessibility");
    EXPECT_EQ(fill.hint, "Set up Accessibility to run this tool.");
    EXPECT_TRUE(fill.accessibleValue.startsWith("Locked. Requires "));

    // The stored value runs opposite to the text: false reads Sound on, true reads Muted. It is
    // set before the tile is built from it.
    Pref::set(QStringLiteral("audio.preview"), false);
    const PanelTile preview(p, entry(QStringLiteral("audio.preview")));
    EXPECT_EQ(preview.name, "Quick Look");
    EXPECT_EQ(preview.symbol, "speaker.wave.2.fill");
    EXPECT_EQ(preview.status.value_or(QString()), "Sound on");
    EXPECT_EQ(preview.accessibleLabel, "Quick Look preview sound");
}

TEST_F(QuickPanelModel, TileMenuOffersOnlyTheMovesThatStayInside)
{
    const QStringList pins = someIds(2);
    Pref::set(QStringLiteral("pinned"), pins);
    const QuickPanel p = panel();
    const Feature first = entry(pins[0]);
    // The first of two pins cannot move earlier, so that move is left out. A tool that is not
    // pinned has neither a move nor an unpin, just the way to the editor.
    EXPECT_THAT(p.tileMenu(first).titles(),
                ElementsAre("Move later", QStringLiteral("Unpin ") + first.title, QStringLiteral("Edit controls…")));
    Pref::set(QStringLiteral("pinned"), QStringList{});
    EXPECT_THAT(p.tileMenu(first).titles(), ElementsAre(QStringLiteral("Edit controls…")));
}

} // namespace

namespace {

TEST_F(QuickPanelModel, ThePanelIsRebuiltOnlyWhenWhatItDrawsChanges)
{
    const QString preview = QStringLiteral("audio.preview");
    QString unshown;
    for (const Feature& f : center->features())
        if (f.kind.is(Feature::Kind::Case::toggle) && f.id != preview && unshown.isEmpty())
            unshown = f.id;
    ASSERT_FALSE(unshown.isEmpty());
    Pref::set(QStringLiteral("pinned"), QStringList{preview});
    Pref::set(preview, false);
    QuickPanel p = panel();
    QuickPanelView view(p);
    view.resize(p.popoverSize());
    view.show();
    testsupport::settle();
    // Looked up afresh on each call, as a rebuild deletes the tile and a plain pointer kept from
    // before would dangle.
    auto tile = [&view, &preview] { return view.findChild<PanelTileView*>(PanelTileView::nameFor(preview)); };
    auto status = [&tile] { return tile()->findChild<TextBlock*>(PanelTileView::statusName)->text(); };
    // A QPointer turns null when its tile is deleted, which tells a rebuilt tile from one left
    // standing.
    QPointer<PanelTileView> first = tile();
    ASSERT_TRUE(first);
    EXPECT_EQ(status(), "Sound on");

    // A tool the panel does not show: nothing is rebuilt.
    Pref::set(unshown, !Pref::defaults().boolean(unshown));
    testsupport::settle();
    EXPECT_EQ(tile(), first.data());

    // The shown tile's own value: drawn again with it.
    Pref::set(preview, true);
    testsupport::settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(status(), "Muted");

    // A new pin appears.
    Pref::set(QStringLiteral("pinned"), QStringList{preview, unshown});
    testsupport::settle();
    EXPECT_NE(view.findChild<PanelTileView*>(PanelTileView::nameFor(unshown)), nullptr);
}

TEST_F(QuickPanelModel, CommandOOpensTheMainWindow)
{
    bool reopened = false;
    QuickPanel p = panel();
    p.reopen = [&reopened] { reopened = true; };
    QuickPanelView view(p);
    view.resize(p.popoverSize());
    view.show();
    // Qt matches window shortcuts in the active window, so the view is made active before the keys
    // are sent.
    QApplication::setActiveWindow(&view);
    QTest::keyClick(&view, Qt::Key_O, Qt::ControlModifier);
    testsupport::settle();
    EXPECT_FALSE(reopened) << "Control is not Command";
    // Command is expected as MetaModifier here, although Qt on macOS by default reports that key
    // as ControlModifier.
    QTest::keyClick(&view, Qt::Key_O, Qt::MetaModifier);
    testsupport::settle();
    EXPECT_TRUE(reopened);
}

} // namespace
