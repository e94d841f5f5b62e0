// The workflow tool's save panel: what it asks, where it refuses to write, and that it writes the
// whole file in one step or nothing.

#include "workflows/StudioPicker.h"

#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/UTType.h"
#include "support/FileFixtures.h"
#include "workflows/Delivery.h"
#include "workflows/Receipt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace files = testsupport::files;

plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// Turns a thrown exception into its text so that a test can compare it. An empty result means that
// the action ended without throwing; anything not derived from std::exception passes through and
// fails the test.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// A delivered folder "Holiday" in Out, made by a real run.
Delivery::Receipt delivered()
{
    files::write(files::root() + "/Source/a.jpg", "a picture");
    files::folder(files::root() + "/Out");
    Recipe recipe;
    // The delivery's folder takes this name, which is why the test below looks for Out/Holiday.
    recipe.name = "Holiday";
    recipe.steps = {Recipe::Operation::sort};
    const Delivery::Selection selection = Delivery::selection({QUrl::fromLocalFile(files::root() + "/Source")});
    const Delivery::Plan plan = Delivery::makePlan(recipe, selection.items, plat::Clock::now(), selection.omitted);
    return Delivery::run(plan, QUrl::fromLocalFile(files::root() + "/Out"));
}

TEST(StudioPicker, AWorkflowFileIsWrittenWhereTheUserSaysAndReplacesInOneStep)
{
    dialogs().reset();
    const QString target = files::root() + "/Shared/Holiday.json";
    // The old text is 15 bytes and the new one 12, so a write over the old file without cutting it
    // would leave three stray bytes and fail the comparison.
    files::write(target, "an older export");
    dialogs().chooseNext({target});
    // A null receipt marks an ordinary workflow file: the panel then carries no message and no
    // content types, unlike the lookup case in the next test.
    StudioPicker::write("{\"new\":true}", "Holiday.json", nullptr);
    EXPECT_EQ(files::read(target), "{\"new\":true}");
    ASSERT_EQ(dialogs().savePanels().size(), 1u);
    EXPECT_EQ(dialogs().savePanels().back().fileName, "Holiday.json");
    EXPECT_EQ(dialogs().savePanels().back().message, "");
    EXPECT_TRUE(dialogs().savePanels().back().contentTypes.isEmpty());
    // No stray temporary file beside it.
    EXPECT_EQ(files::names(files::root() + "/Shared"), QStringList{"Holiday.json"});

    // Cancelled: nothing written, no error.
    dialogs().chooseNext({});
    // An empty choice stands for a cancelled panel. The empty text shows that cancelling is no
    // exception, and the file still holds what the first write left.
    EXPECT_EQ(failureOf([] { StudioPicker::write("other", "Holiday.json", nullptr); }), "");
    EXPECT_EQ(files::read(target), "{\"new\":true}");
}

TEST(StudioPicker, ALookupFileStaysOutOfTheDeliveryAndOutOfScope)
{
    dialogs().reset();
    const Delivery::Receipt receipt = delivered();
    const QByteArray lookup = receipt.indexData();

    dialogs().chooseNext({files::root() + "/Out/Holiday/lookup.json"});
    // The receipt tells the picker which delivery to keep out of. The path chosen here lies inside
    // that delivery's own folder.
    EXPECT_EQ(failureOf([&] { StudioPicker::write(lookup, "lookup.json", &receipt); }),
              "Choose a private location outside the delivery for this lookup.");
    // An empty kind means that nothing exists at the path, so the refusal came without leaving a
    // file in the delivery.
    EXPECT_EQ(files::kind(files::root() + "/Out/Holiday/lookup.json"), "");
    EXPECT_EQ(dialogs().savePanels().back().message, StudioPicker::lookupMessage);
    EXPECT_EQ(dialogs().savePanels().back().contentTypes, QStringList{plat::UTType::json});

    // The mixed case shows that the folder name is matched without regard to case. This folder is
    // not created in the test, so the refusal doesn't depend on finding it on disk.
    dialogs().chooseNext({files::root() + "/downLOADS/lookup.json"});
    EXPECT_EQ(failureOf([&] { StudioPicker::write(lookup, "lookup.json", &receipt); }), StudioPicker::outsideScope);
    EXPECT_TRUE(dialogs().shown().empty()); // the caller tells it, not an alert

    dialogs().chooseNext({files::root() + "/Private/lookup.json"});
    files::folder(files::root() + "/Private");
    StudioPicker::write(lookup, "lookup.json", &receipt);
    EXPECT_EQ(files::read(files::root() + "/Private/lookup.json"), lookup);
}

} // namespace
