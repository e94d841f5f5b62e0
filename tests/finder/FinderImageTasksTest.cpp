// The image and naming tasks on real files: stripped copies beside the originals, code payloads on
// the pasteboard, and names from the simulated language model, asked for before anything is renamed.

#include "FinderFixture.h"

#include "platform/Pasteboard.h"
#include "platform/Process.h"
#include "support/ImageFixtures.h"

#include <QDir>
#include <QVersionNumber>

namespace {

using namespace findertest;
namespace img = testsupport::images;

// Runs the naming, stripping and code-reading tasks on real files in a fresh folder, one task run
// per test. Answers for the language model and for the dialogs are queued before onItems, because
// the task takes them while it runs. The checks then compare the failure text, the folder's
// entries and what the simulated model, dialogs, workspace and pasteboard recorded. Naming plans
// the whole batch before it renames, while the copying tasks write each result as they go, so a
// failure midway leaves different traces in the two.
const QString unavailableMessage = QStringLiteral("Naming needs macOS 27 and Apple Intelligence enabled on this Mac.");

class FinderImageTasks : public FinderTaskScene {
protected:
    static plat::SimLanguageModel& model() { return plat::Sim::instance().languageModel(); }
    // Sets both conditions that naming needs, the system version and the enabled model. The
    // unavailable cases below break one of them at a time, so they set the two values themselves
    // instead of calling this.
    static void modelReady()
    {
        plat::Process::setSystemVersion(QVersionNumber(27, 0));
        model().setEnabled(true);
    }
    static QByteArray jpeg() { return img::encoded(img::drawn(), "JPEG"); }
    // Sorted by name with capitals first, and a space sorts before a dot: "Name 2.jpg" comes
    // before "Name.jpg", and "Sub" before "a.jpg". Expected lists have to be written in that
    // order. Folders are listed too.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// Both answers come down to the title "Name", since the closing period is dropped. Neither
// Name.jpg nor Name 2.jpg is on disk while the names are planned, so the second image gets its
// number from the name already promised to the first.
TEST_F(FinderImageTasks, TwoImagesGivenTheSameNameAreKeptApartBeforeEitherExists)
{
    const QString folder = folderWith(QStringLiteral("Photos"), {});
    fx::write(folder + "/IMG_1.jpg", jpeg());
    fx::write(folder + "/IMG_2.jpg", jpeg());
    modelReady();
    model().answer(QStringLiteral("Name"));
    model().answer(QStringLiteral("Name."));
    dialogs().answerNext(QStringLiteral("Rename"));

    const Outcome outcome = onItems(FinderTask::aiName, {folder + "/IMG_1.jpg", folder + "/IMG_2.jpg"});

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString());
    // An ASSERT, because the next lines index the first dialog and must not run on an empty list.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, "Rename 2 files?");
    EXPECT_EQ(dialogs().shown()[0].alert.informativeText, "IMG_1.jpg → Name.jpg\nIMG_2.jpg → Name 2.jpg");
    EXPECT_EQ(entries(folder), (QStringList{"Name 2.jpg", "Name.jpg"}));
    ASSERT_EQ(model().requests().size(), 2u);
    // The longer side is what counts, so the limit of 1280 holds for upright and wide images
    // alike.
    EXPECT_LE(std::max(model().requests()[0].imageSize.width(), model().requests()[0].imageSize.height()), 1280);
}

// Names are compared with their extension. "Beach" is free for scan although Beach.png exists,
// while shot.png would become Beach.png, which is taken on disk, and so gets "Beach 2.png".
TEST_F(FinderImageTasks, AnItemWithoutExtensionGetsTheBareTitleAndATakenNameTheNextNumber)
{
    const QString folder = folderWith(QStringLiteral("Photos"), {"Beach.png"});
    fx::write(folder + "/scan", img::encoded(img::drawn(), "PNG"));
    fx::write(folder + "/shot.png", img::encoded(img::drawn(), "PNG"));
    modelReady();
    model().answer(QStringLiteral("Beach"));
    model().answer(QStringLiteral("Beach"));
    dialogs().answerNext(QStringLiteral("Rename"));

    const Outcome outcome = onItems(FinderTask::aiName, {folder + "/scan", folder + "/shot.png"});

    EXPECT_EQ(outcome.failure, QString());
    EXPECT_EQ(entries(folder), (QStringList{"Beach", "Beach 2.png", "Beach.png"}));
}

// Items are taken in order: a.jpg is sent to the model, Sub ends the task, and c.jpg is not
// reached. Renaming waits until every item has a name, so a.jpg keeps its own even though its
// answer had arrived.
TEST_F(FinderImageTasks, AFolderInTheMiddleFailsBeforeAnythingIsRenamed)
{
    const QString folder = folderWith(QStringLiteral("Mixed"), {"Sub/"});
    fx::write(folder + "/a.jpg", jpeg());
    fx::write(folder + "/c.jpg", jpeg());
    modelReady();
    model().answer(QStringLiteral("First"));
    // With this answer queued, a request for c.jpg could have been served, so the count of one
    // request shows that the task stopped at the folder.
    model().answer(QStringLiteral("Third"));

    const Outcome outcome = onItems(FinderTask::aiName, {folder + "/a.jpg", folder + "/Sub", folder + "/c.jpg"});

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, "Select regular files for this action.");
    EXPECT_EQ(model().requests().size(), 1u) << "only the item before the folder was named";
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(entries(folder), (QStringList{"Sub", "a.jpg", "c.jpg"}));
}

struct Unavailable {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and has
    // to be unique in the list.
    const char* name;
    int major;
    bool enabled;
};

// The second base supplies GetParam, and the first brings the model and file helpers, so the
// parameterised test runs in the same scene as the others.
class FinderNamingUnavailable : public FinderImageTasks, public ::testing::WithParamInterface<Unavailable> {};

TEST_P(FinderNamingUnavailable, GivesItsMessageAndLeavesEveryFile)
{
    const QString folder = folderWith(QStringLiteral("Photos"), {});
    fx::write(folder + "/a.jpg", jpeg());
    plat::Process::setSystemVersion(QVersionNumber(GetParam().major, 0));
    model().setEnabled(GetParam().enabled);
    // Queued so that a usable answer is there. The file keeping its name is then due to the
    // availability check and not to a model with nothing to say.
    model().answer(QStringLiteral("Never"));

    const Outcome outcome = onItems(FinderTask::aiName, {folder + "/a.jpg"});

    EXPECT_EQ(outcome.failure, unavailableMessage);
    EXPECT_TRUE(model().requests().empty());
    EXPECT_EQ(entries(folder), QStringList{"a.jpg"});
}

// Each case satisfies one condition and fails the other: version 26 with the model enabled, then
// version 27 with it disabled. Both give the same message.
INSTANTIATE_TEST_SUITE_P(Systems, FinderNamingUnavailable,
                         ::testing::Values(Unavailable{"macOS26Enabled", 26, true},
                                           Unavailable{"macOS27Disabled", 27, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancelling counts as a normal end: the task finishes and the failure text stays empty. The
// proposed name also shows the period of the answer removed before ".jpg" is added.
TEST_F(FinderImageTasks, CancellingTheConfirmationRenamesNothing)
{
    const QString folder = folderWith(QStringLiteral("Photos"), {});
    fx::write(folder + "/a.jpg", jpeg());
    modelReady();
    model().answer(QStringLiteral("Sunset over the bay."));
    dialogs().answerNext(QStringLiteral("Cancel"));

    const Outcome outcome = onItems(FinderTask::aiName, {folder + "/a.jpg"});

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.informativeText, "a.jpg → Sunset over the bay.jpg");
    EXPECT_EQ(entries(folder), QStringList{"a.jpg"});
}

// The model is ready here, so the failure comes from reading the file, and it comes before any
// request is made.
TEST_F(FinderImageTasks, AFileThatIsNoImageCannotBeRead)
{
    const QString folder = folderWith(QStringLiteral("Docs"), {"notes.txt"});
    modelReady();
    const Outcome outcome = onItems(FinderTask::aiName, {folder + "/notes.txt"});
    EXPECT_EQ(outcome.failure, "Could not read this image.");
    EXPECT_TRUE(model().requests().empty());
}

// Each copy is written as its item is reached, so the copy of a.jpg stays when b.txt fails and
// c.jpg gets none. Revealing waits for the whole batch, which is why nothing is revealed here.
TEST_F(FinderImageTasks, ALocationCopyStopsAtTheFirstUnsupportedImageKeepingEarlierCopies)
{
    const QString folder = folderWith(QStringLiteral("Photos"), {"b.txt"});
    fx::write(folder + "/a.jpg", img::tagged(jpeg()));
    fx::write(folder + "/c.jpg", img::tagged(jpeg()));

    const Outcome outcome = onItems(FinderTask::removeGPS, {folder + "/a.jpg", folder + "/b.txt", folder + "/c.jpg"});

    EXPECT_EQ(outcome.failure, "Choose a single-frame JPEG, PNG, HEIC, or TIFF image.");
    EXPECT_EQ(entries(folder), (QStringList{"a – no GPS.jpg", "a.jpg", "b.txt", "c.jpg"}));
    EXPECT_TRUE(workspace().revealed().empty());
}

TEST_F(FinderImageTasks, CleanCopiesAreRevealedTogether)
{
    const QString folder = folderWith(QStringLiteral("Photos"), {});
    fx::write(folder + "/a.jpg", img::tagged(jpeg()));
    fx::write(folder + "/b.png", img::encoded(img::drawn(), "PNG"));

    const Outcome outcome = onItems(FinderTask::removeMetadata, {folder + "/a.jpg", folder + "/b.png"});

    EXPECT_EQ(outcome.failure, QString());
    ASSERT_EQ(workspace().revealed().size(), 1u);
    // One reveal call carries both copies in the order of the items. The suffix goes before the
    // extension, so a.jpg gives "a – clean.jpg".
    EXPECT_EQ(workspace().revealed()[0], (QStringList{folder + "/a – clean.jpg", folder + "/b – clean.png"}));
}

TEST_F(FinderImageTasks, CodesOfSeveralImagesGoOnThePasteboardOneLineEach)
{
    const QString folder = folderWith(QStringLiteral("Codes"), {});
    fx::write(folder + "/two.png", img::encoded(img::qrCodes({"first", "second"}), "PNG"));
    fx::write(folder + "/one.png", img::encoded(img::qrCodes({"third"}), "PNG"));

    // two.png is passed first although one.png sorts before it: the lines follow the order of the
    // items, and within two.png its two codes.
    const Outcome outcome = onItems(FinderTask::codes, {folder + "/two.png", folder + "/one.png"});

    EXPECT_EQ(outcome.failure, QString());
    EXPECT_EQ(plat::Pasteboard::general().string(), "first\nsecond\nthird");
}

TEST_F(FinderImageTasks, AnImageWithoutCodesFailsAndKeepsThePasteboard)
{
    const QString folder = folderWith(QStringLiteral("Codes"), {});
    fx::write(folder + "/code.png", img::encoded(img::qrCodes({"first"}), "PNG"));
    fx::write(folder + "/plain.png", img::encoded(img::drawn(), "PNG"));
    plat::Pasteboard::general().clearContents();
    // Puts a known text on the pasteboard. code.png does hold a code, so finding "earlier"
    // afterwards shows that the task writes nothing until every image has given one.
    plat::Pasteboard::general().setString(QStringLiteral("earlier"));

    const Outcome outcome = onItems(FinderTask::codes, {folder + "/code.png", folder + "/plain.png"});

    EXPECT_EQ(outcome.failure, "No readable QR code or barcode in plain.png.");
    EXPECT_EQ(plat::Pasteboard::general().string(), "earlier");
}

} // namespace
