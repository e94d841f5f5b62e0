// Adding the user's own actions: "Add an app" through the open panel, "Add a Shortcut" through
// its two fields; each addition is stored, kept with what could not be read, and pinned.

#include "app/Pref.h"
#include "platform/Sim.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using plat::Sim;

// Runs the two add actions against scripted dialogs and records which ids the module asks to have
// pinned.
class CustomAdd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stands in for the code that pins rows: ids are kept in the order in which the module
        // reports them.
        tools.setPinner([this](const QString& id) { pinned.append(id); });
    }
    static plat::SimDialogs& dialogs() { return Sim::instance().dialogs(); }

    ToolsModule tools;
    QStringList pinned;
};

TEST_F(CustomAdd, AnAppAddedTwiceGivesTwoPinnedRows)
{
    const QString path =
        Sim::instance().workspace().install(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
    for (int i = 0; i < 2; ++i) {
        // The reply is queued before run(), because the panel opens and is answered inside that
        // call.
        dialogs().chooseNext({path});
        tools.run(ToolsKeys::app);
    }
    const auto items = tools.items();
    ASSERT_EQ(items.size(), 2u);
    // The same app gives two separate rows, so the id cannot be derived from the bundle.
    EXPECT_NE(items[0].id, items[1].id);
    for (const CustomItem& item : items) {
        EXPECT_TRUE(item.id.startsWith(QStringLiteral("custom.")));
        // Seven characters of "custom." and the 36 of a UUID with its hyphens.
        EXPECT_EQ(item.id.size(), 7 + 36);
        // Uppercases the whole id and puts the small prefix back; the id survives unchanged only
        // if its UUID part was uppercase already.
        EXPECT_EQ(item.id, item.id.toUpper().replace(QStringLiteral("CUSTOM."), QStringLiteral("custom.")));
        EXPECT_EQ(item.name, QStringLiteral("Editor"));
        EXPECT_EQ(item.bundle, QStringLiteral("org.example.Editor"));
        EXPECT_TRUE(item.filter.isEmpty());
    }
    // Pinning follows the order of the stored rows.
    EXPECT_EQ(pinned, (QStringList{items[0].id, items[1].id}));
    ASSERT_EQ(dialogs().openPanels().size(), 2u);
    EXPECT_EQ(dialogs().openPanels()[0].startFolder, QStringLiteral("/Applications"));
    EXPECT_FALSE(dialogs().openPanels()[0].bringAppForward);
}

TEST_F(CustomAdd, NothingIsAddedFromDownloadsOrACancelledPanelOrAFolderWithoutIdentifier)
{
    // Installs the app under its own path; the panel below is answered with a path in Downloads
    // instead.
    const QString downloaded =
        Sim::instance().workspace().install(QStringLiteral("org.example.Fresh"), QStringLiteral("Fresh"));
    dialogs().chooseNext({QStringLiteral("/Users/me/Downloads/Fresh.app")});
    tools.run(ToolsKeys::app);
    // An empty choice stands for a cancelled panel.
    dialogs().chooseNext({});
    tools.run(ToolsKeys::app);
    // Nothing was installed at this path, so no bundle identifier can be found for it.
    dialogs().chooseNext({QStringLiteral("/Applications/Nothing.app")});
    tools.run(ToolsKeys::app);
    EXPECT_TRUE(tools.items().empty());
    EXPECT_TRUE(pinned.isEmpty());
    // The key itself must be absent: a refused addition does not even store an empty list.
    EXPECT_FALSE(Pref::defaults().contains(ToolsKeys::customItems));
    EXPECT_FALSE(downloaded.isEmpty());
}

TEST_F(CustomAdd, AShortcutTakesItsNameAndFilterAsTyped)
{
    // Typed replies are used up in field order, the name first and the filter second. Two spaces
    // count as a name and are stored untrimmed.
    dialogs().typeNext(QStringLiteral("  "));
    dialogs().typeNext(QStringLiteral("Notes, Mail"));
    dialogs().answerNext(QStringLiteral("Add"));
    tools.run(ToolsKeys::shortcut);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const auto& alert = dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Pin a Shortcut"));
    EXPECT_FALSE(alert.bringAppForward);
    // Both fields must exist before the lines below dereference them.
    ASSERT_TRUE(alert.field && alert.secondField);
    EXPECT_EQ(alert.field->placeholder, QStringLiteral("Shortcut name"));
    EXPECT_EQ(alert.secondField->placeholder, QStringLiteral("Only in these apps (optional)"));
    const auto items = tools.items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, QStringLiteral("  "));
    // A Shortcut row has no bundle, which sets it apart from an added app.
    EXPECT_FALSE(items[0].bundle);
    EXPECT_EQ(items[0].filter, QStringLiteral("Notes, Mail"));
    EXPECT_EQ(pinned, QStringList{items[0].id});
}

TEST_F(CustomAdd, AnEmptyNameOrCancelAddsNothing)
{
    // Unlike the two spaces above, a truly empty name is refused even when Add is chosen.
    dialogs().typeNext(QString());
    dialogs().typeNext(QStringLiteral("Notes"));
    dialogs().answerNext(QStringLiteral("Add"));
    tools.run(ToolsKeys::shortcut);
    // The reverse case: a usable name, but the dialog is cancelled.
    dialogs().typeNext(QStringLiteral("Daily"));
    dialogs().answerNext(QStringLiteral("Cancel"));
    tools.run(ToolsKeys::shortcut);
    EXPECT_TRUE(tools.items().empty());
    EXPECT_TRUE(pinned.isEmpty());
}

TEST_F(CustomAdd, AddingKeepsAsideWhatCouldNotBeRead)
{
    // The second entry has a number for a name and cannot be read, while the first one is fine.
    const QByteArray stored = R"([{"id":"custom.A","name":"Notes","filter":""},{"id":"custom.B","name":7}])";
    Pref::set(ToolsKeys::customItems, stored);
    dialogs().typeNext(QStringLiteral("Daily"));
    dialogs().answerNext(QStringLiteral("Add"));
    tools.run(ToolsKeys::shortcut);
    // The stored bytes are kept aside exactly as they were, including the readable entry, before
    // the list is written anew.
    EXPECT_EQ(Pref::defaults().data(ToolsKeys::customItems + QStringLiteral(".unreadable")), stored);
    const auto items = tools.items();
    // The readable entry keeps its place and the new one follows it; custom.B survives only in the
    // copy kept aside.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, QStringLiteral("custom.A"));
    EXPECT_EQ(items[1].name, QStringLiteral("Daily"));
}

} // namespace
