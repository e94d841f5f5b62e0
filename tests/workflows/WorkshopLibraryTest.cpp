// The workflow library's editing commands and its workflow files: saving in place or at the end,
// duplicates, renames, removal, export and import through the panels, and what a library or a rule
// list that did not read leaves behind.

#include "workflows/Workshop.h"

#include "app/Pref.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/UTType.h"
#include "support/FileFixtures.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioPicker.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

namespace files = testsupport::files;

plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// Keeps the library's order, so a comparison checks positions as well as names.
std::vector<QString> names(const Workshop& workshop)
{
    std::vector<QString> result;
    for (const Recipe& recipe : workshop.recipes())
        result.push_back(recipe.name);
    return result;
}

// The expected start of a library with nothing stored. Tests change this list step by step instead
// of spelling out the names, so they survive an edit to the examples.
std::vector<QString> exampleNames()
{
    std::vector<QString> result;
    for (const Recipe& recipe : Recipe::examples())
        result.push_back(recipe.name);
    return result;
}

TEST(WorkshopLibrary, TheEditorStartsWithTheFirstWorkflow)
{
    const Workshop workshop;
    EXPECT_EQ(workshop.edit(), workshop.recipes().front());
    EXPECT_EQ(workshop.panel(), Workshop::buildPanel);
    EXPECT_TRUE(workshop.input().isEmpty());
    EXPECT_FALSE(workshop.plan());
    EXPECT_FALSE(workshop.busy());
}

TEST(WorkshopLibrary, SavingReplacesInPlaceOrAppends)
{
    Workshop workshop;
    int writes = 0;
    // Counts reports of a changed library. Editing and duplicating stay in the editor, so only the
    // two saves below should raise it.
    workshop.onLibraryChanged = [&] { ++writes; };
    // A copy that keeps its id. That id lets save find the entry at index 2 and replace it there
    // instead of appending.
    Recipe changed = workshop.recipes()[2];
    changed.name = "Delivery for clients";
    workshop.setEdit(changed);
    workshop.save();
    std::vector<QString> expected = exampleNames();
    expected[2] = "Delivery for clients";
    EXPECT_EQ(names(workshop), expected);
    // The duplicate gets a new id, so the save that follows finds no entry to replace and adds it
    // at the end.
    workshop.duplicate();
    workshop.save();
    expected.push_back("Delivery for clients copy");
    EXPECT_EQ(names(workshop), expected);
    EXPECT_NE(workshop.recipes().back().id, workshop.recipes()[2].id);
    EXPECT_EQ(writes, 2);
    // A second Workshop reads the stored library afresh, which shows that the saves reached the
    // preferences and not just this object.
    EXPECT_EQ(names(Workshop()), expected);
}

TEST(WorkshopLibrary, AnInvalidWorkflowIsNotSaved)
{
    Workshop workshop;
    Recipe broken = workshop.edit();
    // A workflow without steps does not validate.
    broken.steps = {};
    workshop.setEdit(broken);
    workshop.save();
    EXPECT_EQ(workshop.error(), Recipe::invalidMessage);
    EXPECT_EQ(names(workshop), exampleNames());
    // The refused workflow stays in the editor, so the user can correct it instead of starting
    // over.
    EXPECT_EQ(workshop.edit(), broken);
}

TEST(WorkshopLibrary, ADuplicateOfALongNameStaysWithinTheLimit)
{
    Workshop workshop;
    Recipe longName = workshop.edit();
    longName.name = QString(64, QLatin1Char('w'));
    workshop.setEdit(longName);
    workshop.duplicate();
    // The 64 letters are cut to 55 before the five characters of " copy" are added, which gives a
    // name of 60.
    EXPECT_EQ(workshop.edit().name, QString(55, QLatin1Char('w')) + " copy");
    EXPECT_NE(workshop.edit().id, longName.id);
    EXPECT_NO_THROW(workshop.edit().validate());
    EXPECT_EQ(names(workshop), exampleNames()); // only in the editor
}

TEST(WorkshopLibrary, RenamingTrimsAndSavesWhatValidates)
{
    Workshop workshop;
    // Text and button are queued beforehand because rename asks and takes its answer within the
    // one call. The spaces and the line break around the name must not reach the library.
    dialogs().typeNext("  Holiday \n");
    dialogs().answerNext("Save");
    workshop.rename();
    ASSERT_FALSE(dialogs().shown().empty());
    // Refers into the recorded list, so it is read before the next rename adds another alert.
    const plat::Alert& alert = dialogs().shown().back().alert;
    EXPECT_EQ(alert.messageText, "Rename workflow");
    ASSERT_TRUE(alert.field);
    // The recorded field holds what the user first sees, the old name, and not the text typed into
    // it.
    EXPECT_EQ(alert.field->value, exampleNames().front());
    EXPECT_EQ(alert.field->size, QSizeF(280, 24));
    // "\x1b" is the Escape character, so Escape presses the second button.
    EXPECT_EQ(alert.buttons.at(1).keyEquivalent, "\x1b");
    EXPECT_EQ(workshop.recipes().front().name, "Holiday");

    // Spaces alone trim to an empty name, which does not validate. The editor takes the empty name
    // and shows the error, while the library keeps "Holiday".
    dialogs().typeNext("   ");
    dialogs().answerNext("Save");
    workshop.rename();
    EXPECT_EQ(workshop.edit().name, "");
    EXPECT_EQ(workshop.error(), Recipe::invalidMessage);
    EXPECT_EQ(workshop.recipes().front().name, "Holiday");

    // After Cancel the typed text is dropped: the editor still has the empty name from the step
    // before.
    dialogs().typeNext("Never");
    dialogs().answerNext("Cancel");
    workshop.rename();
    EXPECT_EQ(workshop.edit().name, "");
}

TEST(WorkshopLibrary, RemovingNeedsASavedWorkflowAndAnother)
{
    Workshop workshop;
    QStringList removed;
    workshop.onRecipeRemoved = [&](const QString& id) { removed.append(id); };
    Recipe edited = workshop.edit();
    edited.pattern = "{name}";
    workshop.setEdit(edited);
    workshop.remove(); // unsaved changes: nothing asked
    EXPECT_TRUE(dialogs().shown().empty());

    // A copy, because its name and id are needed after the entry itself has been removed.
    const Recipe second = workshop.recipes()[1];
    workshop.setEdit(second);
    dialogs().answerNext("Cancel");
    workshop.remove();
    EXPECT_EQ(names(workshop).size(), exampleNames().size());
    EXPECT_EQ(dialogs().shown().back().alert.messageText, "Remove " + second.name + "?");
    EXPECT_EQ(dialogs().shown().back().alert.informativeText,
              "Exported files and existing folder rules will stay in place.");

    dialogs().answerNext("Remove");
    workshop.remove();
    // The reported id is a prefix plus the workflow's id in capitals without braces: {5b0c4b8e-…}
    // would be reported as studio.recipe.5B0C4B8E-….
    EXPECT_EQ(removed, QStringList{"studio.recipe." + second.id.toString(QUuid::WithoutBraces).toUpper()});
    EXPECT_EQ(workshop.recipes().size(), exampleNames().size() - 1);
    // The removed workflow was in the editor, so the editor moves on to the first one left.
    EXPECT_EQ(workshop.edit(), workshop.recipes().front());
    EXPECT_EQ(Workshop().recipes(), workshop.recipes());

    // The last one stays.
    while (workshop.recipes().size() > 1) {
        // Each round first puts a saved workflow in the editor; with an unsaved one remove would
        // ask nothing, the count would not fall and the loop would not end.
        workshop.setEdit(workshop.recipes().back());
        dialogs().answerNext("Remove");
        workshop.remove();
    }
    // With one workflow left, remove must return before it asks. The unchanged alert count shows
    // that, and no answer is queued for it.
    const size_t asked = dialogs().shown().size();
    workshop.remove();
    EXPECT_EQ(workshop.recipes().size(), 1u);
    EXPECT_EQ(dialogs().shown().size(), asked);
}

TEST(WorkshopLibrary, SwitchingAwayFromUnsavedEditsAsksFirst)
{
    Workshop workshop;
    workshop.duplicate();
    // A copy to compare with later: the cancelled switch must leave the editor exactly as it was.
    const Recipe copy = workshop.edit();
    dialogs().answerNext("Cancel");
    // The false result tells the caller that the switch did not take place.
    EXPECT_FALSE(workshop.select(workshop.recipes()[3]));
    EXPECT_EQ(workshop.edit(), copy);
    EXPECT_EQ(dialogs().shown().back().alert.messageText, "Discard unsaved edits?");
    EXPECT_EQ(dialogs().shown().back().alert.informativeText, copy.name);
    dialogs().answerNext("Switch workflow");
    EXPECT_TRUE(workshop.select(workshop.recipes()[3]));
    EXPECT_EQ(workshop.edit(), workshop.recipes()[3]);
    // A saved workflow is left without asking.
    const size_t asked = dialogs().shown().size();
    // The editor now equals a library entry, so nothing can be lost and no answer needs to be
    // queued.
    EXPECT_TRUE(workshop.select(workshop.recipes()[1]));
    EXPECT_EQ(dialogs().shown().size(), asked);
}

TEST(WorkshopLibrary, AnExportedWorkflowImportsWithEqualFieldsAndANewId)
{
    Workshop workshop;
    // Changed in the editor but never saved. The export must therefore write what the editor
    // holds, not the library's entry with the same id.
    Recipe mine = workshop.recipes()[1];
    mine.name = "Client “proof” é";
    mine.contains = "final";
    mine.olderDays = 3;
    workshop.setEdit(mine);
    const QString path = files::root() + "/Client.json";
    dialogs().chooseNext({path});
    workshop.share();
    ASSERT_FALSE(dialogs().savePanels().empty());
    // The panel proposes the workflow's name, while the file goes to the path the user picked,
    // here Client.json.
    EXPECT_EQ(dialogs().savePanels().back().fileName, mine.name + ".json");
    EXPECT_TRUE(dialogs().savePanels().back().contentTypes.isEmpty());
    const QByteArray written = files::read(path);
    // Qt indents JSON by four spaces and writes object keys in sorted order, so "archiveDays"
    // comes first whatever order the fields were set in.
    EXPECT_TRUE(written.startsWith("{\n    \"archiveDays\""));
    EXPECT_EQ(QJsonDocument::fromJson(written).object(), mine.toJson());

    dialogs().chooseNext({path});
    dialogs().answerNext("Switch workflow"); // the editor holds unsaved changes
    workshop.load();
    ASSERT_FALSE(dialogs().openPanels().empty());
    EXPECT_EQ(dialogs().openPanels().back().message, "Import a Quorvantelis workflow");
    EXPECT_EQ(dialogs().openPanels().back().contentTypes, QStringList{plat::UTType::json});
    EXPECT_FALSE(dialogs().openPanels().back().multiple);
    EXPECT_TRUE(workshop.edit().sameSettings(mine));
    // sameSettings leaves the id out, so the two checks fit together. The new id keeps a later
    // save from replacing the workflow that the file was exported from.
    EXPECT_NE(workshop.edit().id, mine.id);
    EXPECT_EQ(workshop.error(), "");
    // Saved, it joins the library at its end.
    workshop.save();
    EXPECT_TRUE(workshop.recipes().back().sameSettings(mine));
}

TEST(WorkshopLibrary, AnImportFileMayHoldUpToTheLimit)
{
    Workshop workshop;
    QByteArray exact = QJsonDocument(workshop.recipes()[4].toJson()).toJson();
    // JSON allows spaces after the value, so the padding fills the file to exactly 65536 bytes and
    // it still parses. One more space makes the other file 65537 bytes, the smallest that is too
    // large.
    exact += QByteArray(65536 - exact.size(), ' ');
    files::write(files::root() + "/exact.json", exact);
    files::write(files::root() + "/over.json", exact + ' ');
    dialogs().chooseNext({files::root() + "/over.json"});
    workshop.load();
    EXPECT_EQ(workshop.error(), "This file is too large.");
    EXPECT_EQ(workshop.edit(), workshop.recipes().front());
    dialogs().chooseNext({files::root() + "/exact.json"});
    workshop.load();
    // A successful import also clears the error left by the refused one.
    EXPECT_EQ(workshop.error(), "");
    EXPECT_TRUE(workshop.edit().sameSettings(workshop.recipes()[4]));
}

TEST(WorkshopLibrary, ImportsThatDoNotReadLeaveTheEditor)
{
    Workshop workshop;
    files::write(files::root() + "/broken.json", "{\"name\": \"half\"");
    files::folder(files::root() + "/folder.json");
    // The link leads to the broken file but gets the message about regular files, so it is refused
    // for being a link and not for what it leads to.
    files::link(files::root() + "/link.json", files::root() + "/broken.json");
    struct Row {
        const char* file;
        QString message;
    };
    for (const Row& row : {Row{"broken.json", "The data couldn’t be read because it isn’t in the correct format."},
                           Row{"folder.json", "Select regular files for this action."},
                           Row{"link.json", "Select regular files for this action."}}) {
        // The rounds share one workshop, and its editor holds a saved workflow throughout, so no
        // switch question comes between the panel and the message.
        dialogs().chooseNext({files::root() + '/' + row.file});
        workshop.load();
        EXPECT_EQ(workshop.error(), row.message) << row.file;
        EXPECT_EQ(workshop.edit(), workshop.recipes().front()) << row.file;
    }
}

TEST(WorkshopLibrary, EveryPanelRefusesAPlaceInADownloadsFolder)
{
    Workshop workshop;
    // The content is a workflow in the export's own format, so that the place is what gets it
    // refused.
    files::write(files::root() + "/DOWNloads/w.json", QJsonDocument(Recipe().toJson()).toJson());
    // The link's own path has no downloads folder in it. The panels must resolve it to see where
    // it leads.
    files::link(files::root() + "/Elsewhere", files::root() + "/DOWNloads");
    // Looks at the last alert alone, and tests for an empty list first because back() needs an
    // element.
    auto alerted = [&] {
        return !dialogs().shown().empty() && dialogs().shown().back().alert.messageText == "Choose another location" &&
               dialogs().shown().back().alert.informativeText == StudioPicker::outsideScope;
    };
    dialogs().chooseNext({files::root() + "/DOWNloads/w.json"});
    workshop.load();
    EXPECT_TRUE(alerted());
    // Clears the recorded alerts; otherwise the first refusal would satisfy the next check by
    // itself.
    dialogs().reset();
    dialogs().chooseNext({files::root() + "/Elsewhere/w.json"});
    workshop.load();
    EXPECT_TRUE(alerted());
    EXPECT_EQ(workshop.edit(), workshop.recipes().front());

    dialogs().reset();
    dialogs().chooseNext({files::root() + "/Elsewhere"});
    EXPECT_FALSE(StudioPicker::folder("Choose"));
    EXPECT_TRUE(alerted());

    // The save panel's refusal is the caller's message, not an alert.
    dialogs().reset();
    dialogs().chooseNext({files::root() + "/Elsewhere/export.json"});
    workshop.share();
    EXPECT_EQ(workshop.error(), StudioPicker::outsideScope);
    EXPECT_TRUE(dialogs().shown().empty());
    // Looked up through the real folder, since a file written by way of the link would have landed
    // there.
    EXPECT_EQ(files::kind(files::root() + "/DOWNloads/export.json"), "");
}

TEST(WorkshopLibrary, ADamagedLibraryShowsTheExamplesAndASaveKeepsItsBytes)
{
    // This is well-formed JSON, but its id is no UUID. The damage lies in the element, not in the
    // syntax.
    const QByteArray damaged = QByteArray(R"([{"id":"not a uuid","name":"Mine"}])");
    // Has to be stored before the Workshop is made, because the library is read when it is
    // constructed.
    Pref::defaults().set(StudioKeys::recipes, damaged);
    Workshop workshop;
    EXPECT_EQ(names(workshop), exampleNames());
    EXPECT_TRUE(workshop.keepsUnreadable());
    EXPECT_EQ(workshop.notices(), QStringList{Workshop::keptAside});
    workshop.duplicate();
    workshop.save();
    // The save moves the new library into the normal key, and the old bytes survive unchanged
    // under the key with the suffix.
    EXPECT_EQ(Pref::defaults().data(StudioKeys::recipes + ".unreadable"), damaged);
    // The examples shown in place of the damaged library are saved along with the copy, hence one
    // more than the examples.
    EXPECT_EQ(names(Workshop()).size(), exampleNames().size() + 1);
}

TEST(WorkshopLibrary, DamagedRulesLoadAsNoneAndTheirBytesOutliveTheFirstSave)
{
    // The id is a proper UUID this time, but most of a rule's fields are missing, so the list does
    // not open.
    const QByteArray damaged = QByteArray(R"([{"id":"5B0C4B8E-2D64-4F4B-9C43-6D7F1F2E3A10","source":"file:///x"}])");
    Pref::defaults().set(StudioKeys::jobs, damaged);
    Workshop workshop;
    EXPECT_TRUE(workshop.jobs().empty());
    EXPECT_TRUE(workshop.rules().keepsUnreadable());
    EXPECT_EQ(workshop.notices(), QStringList{FolderRules::keptAside});
    // Writes the empty list that was loaded, which is why the normal key holds "[]" afterwards.
    workshop.rules().saveJobs();
    EXPECT_EQ(Pref::defaults().data(StudioKeys::jobs + ".unreadable"), damaged);
    EXPECT_EQ(Pref::defaults().data(StudioKeys::jobs), "[]");
    // The copy set aside is still there, and so is the notice.
    EXPECT_EQ(Workshop().notices(), QStringList{FolderRules::keptAside});
    // A list that reads is simply replaced.
    Workshop again;
    // The stored "[]" reads whole, so this save has nothing to set aside and makes no second copy
    // beside the first.
    again.rules().saveJobs();
    EXPECT_FALSE(Pref::defaults().isStored(StudioKeys::jobs + ".unreadable-2"));
}

} // namespace
