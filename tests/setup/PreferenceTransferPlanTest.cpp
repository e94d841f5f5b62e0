/*
 * Checks how an incoming settings record is merged with what is already here. A plan is built from
 * the record, the present library and the saved shortcuts; building it settles which workflows are
 * added, which tool ids the pins and shortcuts end up with, and how many shortcuts are ignored.
 * preview then describes the result, and apply writes it through the center and returns a summary.
 * The early tests read the plan's fields without a center, while the later ones run against the
 * fixture's.
 */
#include "setup/BackupFixture.h"

#include "app/CenterKeys.h"
#include "setup/PreferenceTransferPlan.h"

#include <gtest/gtest.h>

using namespace setuptest;

namespace {

using Plan = PreferenceTransferPlan;

// A neutral record with each switch present and off, and no workflows, pins or shortcuts, so that
// a test adds just the part it is about.
PreferenceParcel empty()
{
    PreferenceParcel parcel;
    for (const QString& key : PreferenceParcel::switches)
        parcel.flags.insert(key, false);
    return parcel;
}

TEST(TransferPlan, AWorkflowEqualButForItsIdIsNotAddedAndItsToolsFollowTheLibrarys)
{
    const Recipe here = Recipe::examples()[2];
    Recipe incoming = here;
    // Only the id differs, so the comparison has to leave it out. The pin and shortcut that name
    // the incoming id are rewritten to the library's; left as they were, they would point at a
    // workflow that is never added.
    incoming.id = QUuid::createUuid();
    PreferenceParcel parcel = empty();
    parcel.workflows = {incoming};
    parcel.pins = {incoming.toolId()};
    parcel.bindings = {{incoming.toolId(), Chord{17, Chord::command}}};
    const Plan plan(parcel, {here}, {});
    EXPECT_TRUE(plan.additions.empty());
    EXPECT_EQ(plan.file.pins, QStringList{here.toolId()});
    EXPECT_EQ(plan.file.bindings.keys(), QStringList{here.toolId()});
}

TEST(TransferPlan, AWorkflowWithALibraryIdButOtherSettingsIsAddedUnderANewId)
{
    const Recipe here = Recipe::examples()[2];
    Recipe incoming = here;
    // The id now matches the library but the content does not. The library's workflow keeps its id
    // and the incoming one gets a fresh one, with its pin following, since otherwise two workflows
    // would share one tool id.
    incoming.name = "Renamed elsewhere";
    PreferenceParcel parcel = empty();
    parcel.workflows = {incoming};
    parcel.pins = {incoming.toolId()};
    const Plan plan(parcel, {here}, {});
    ASSERT_EQ(plan.additions.size(), 1u);
    EXPECT_NE(plan.additions[0].id, here.id);
    EXPECT_EQ(plan.additions[0].name, "Renamed elsewhere");
    EXPECT_EQ(plan.file.pins, QStringList{plan.additions[0].toolId()});
}

TEST(TransferPlan, TwoIdenticalIncomingWorkflowsBecomeOneWithOnePinAndTheFirstShortcut)
{
    Recipe first = Recipe::examples()[3];
    Recipe second = first;
    // The library passed below is empty, so this match can only be found inside the record itself.
    second.id = QUuid::createUuid();
    PreferenceParcel parcel = empty();
    parcel.workflows = {first, second};
    parcel.pins = {first.toolId(), second.toolId()};
    parcel.bindings = {{first.toolId(), Chord{17, Chord::command}}, {second.toolId(), Chord{18, Chord::command}}};
    const Plan plan(parcel, {}, {});
    ASSERT_EQ(plan.additions.size(), 1u);
    const QString added = plan.additions[0].toolId();
    EXPECT_EQ(plan.file.pins, QStringList{added});
    // Shortcuts sit in a QMap and are met in the order of their tool ids, so the lower id wins,
    // whichever workflow was listed first. The second id is random, so the expected chord is
    // worked out here: key 17 if the first tool id sorts lower, key 18 if not. The loser is the
    // one counted as ignored.
    const Chord survivor = first.toolId() < second.toolId() ? Chord{17, Chord::command} : Chord{18, Chord::command};
    EXPECT_EQ(plan.file.bindings, (QMap<QString, Chord>{{added, survivor}}));
    EXPECT_EQ(plan.ignored, 1);
}

TEST(TransferPlan, ExistingShortcutsWinConflicts)
{
    PreferenceParcel parcel = empty();
    parcel.bindings = {
        {"audio.mute", Chord{1, Chord::command}},   // the same chord here: dropped, not counted
        {"capture.text", Chord{2, Chord::command}}, // another chord here: skipped
        {"tools.awake", Chord{3, Chord::command}},  // its chord belongs to another tool here: skipped
        {"window.fill", Chord{4, Chord::command}},  // free: taken
    };
    // Conflicts are sought both ways: by tool, as capture.text already has key 9, and by chord, as
    // key 3 already belongs to key.inspect.
    const QMap<QString, Chord> here{{"audio.mute", Chord{1, Chord::command}},
                                    {"capture.text", Chord{9, Chord::command}},
                                    {"key.inspect", Chord{3, Chord::command}}};
    const Plan plan(parcel, {}, here);
    EXPECT_EQ(plan.file.bindings, (QMap<QString, Chord>{{"window.fill", Chord{4, Chord::command}}}));
    EXPECT_EQ(plan.ignored, 2);
}

// A suite of its own is needed: GoogleTest does not allow TEST and TEST_F to share a suite name,
// and TransferPlan is already used with TEST.
class TransferPlanOnCenter : public BackupFixture {};

TEST_F(TransferPlanOnCenter, PinsGoFirstAndTheOthersStayAtTheEnd)
{
    Pref::set(CenterKeys::pinned, QStringList{"audio.mute", "window.fill", "capture.text"});
    PreferenceParcel parcel = empty();
    parcel.pins = {"capture.text", "tools.awake"};
    // capture.text is pinned on both sides. It moves to the front with the incoming pins and is
    // not repeated among those that stay.
    Plan(parcel, library(), center->bindings().saved()).apply(*center);
    EXPECT_EQ(Pref::defaults().stringList(CenterKeys::pinned),
              (QStringList{"capture.text", "tools.awake", "audio.mute", "window.fill"}));
}

TEST_F(TransferPlanOnCenter, PreviewListsEveryChangeInItsSections)
{
    Pref::set(CenterKeys::appearance, QString("System"));
    Pref::set(CenterKeys::symbol, QString("signature"));
    Pref::set(CenterKeys::sessionIsland, true);
    center->bindings().assign(Chord{2, Chord::command}, "capture.text");
    // Starts from a bare record instead of empty(), so the preview lists just the two switches set
    // below. The symbol keeps the record's default, which is why it shows as unchanged.
    PreferenceParcel parcel;
    parcel.appearance = "Dark";
    parcel.flags = {{CenterKeys::sessionIsland, true}, {"context.hide.text", true}};
    parcel.options = {{"pointer.method", "Click"}};
    parcel.pins = {"window.fill"};
    Recipe workflow = Recipe::examples()[0];
    workflow.contains = "IMG";
    parcel.workflows = {workflow};
    // capture.text already has key 2 here, so its key 5 is skipped and appears only in the closing
    // count. window.fill is free and is the one shortcut listed as new.
    parcel.bindings = {{"capture.text", Chord{5, Chord::command}},
                       {"window.fill", Chord{17, Chord::command | Chord::shift}}};
    const Plan plan(parcel, {}, center->bindings().saved());
    const QString windowFill = entry("window.fill").title;
    // The empty strings become the blank lines between sections once the list is joined. A setting
    // that stays the same is still listed, with its current value.
    EXPECT_EQ(plan.preview(*center),
              QStringList({"Appearance  ·  System → Dark", "Menu symbol  ·  signature (unchanged)",
                           "context.hide.text  ·  Off → On", "Status island  ·  On (unchanged)",
                           entry("pointer.method").title + "  ·  Tap → Click", "",
                           "Pin order  ·  Other pins stay at the end", windowFill, "", "New global shortcuts",
                           windowFill + "  ·  ⇧⌘T", "", "New workflows  ·  Existing workflows stay unchanged",
                           "Social images  ·  Filter files → Resize images → Convert images → Remove metadata → "
                           "Compress JPEG → Rename",
                           "  Pattern  ·  Social-{n}", "  Filter  ·  IMG", "", "Skipped 1 conflicting shortcuts."})
                  .join("\n"));
}

TEST_F(TransferPlanOnCenter, ApplyWritesEverythingAndSummarises)
{
    PreferenceParcel parcel = sample();
    // Bound under the id the workflow has in the record; further down it is read back under the id
    // the plan gave it.
    parcel.bindings.insert(parcel.workflows[0].toolId(), Chord{18, Chord::command});
    const Plan plan(parcel, library(), center->bindings().saved());
    ASSERT_EQ(plan.additions.size(), 1u);
    // The id comes from the plan and not from the record, because a plan may give an added
    // workflow a new one.
    const QString added = plan.additions[0].toolId();
    EXPECT_EQ(plan.apply(*center), "Settings imported. Added 1 workflows and 2 shortcuts.");
    EXPECT_EQ(Pref::defaults().string(CenterKeys::appearance), "Dark");
    EXPECT_EQ(Pref::defaults().string(CenterKeys::symbol), "sparkles");
    EXPECT_EQ(Pref::defaults().string("pointer.method"), "Click");
    EXPECT_TRUE(center->feature(added));
    EXPECT_EQ(center->bindings().saved().value(added), (Chord{18, Chord::command}));
    // Only the first two are compared, since pins that were already here follow the imported ones.
    EXPECT_EQ(Pref::defaults().stringList(CenterKeys::pinned).mid(0, 2), (QStringList{"window.fill", added}));
    // Storing the text is not enough: the new appearance has to be in force by the time apply
    // returns, with no settling in between.
    EXPECT_EQ(plat::Appearance::shared().effective(), plat::Appearance::Mode::dark);
}

TEST_F(TransferPlanOnCenter, AnImportWithNothingNewSaysSoWithoutASkippedPart)
{
    EXPECT_EQ(Plan(empty(), library(), center->bindings().saved()).apply(*center),
              "Settings imported. Added 0 workflows and 0 shortcuts.");
}

} // namespace
