/*
 * Runs file transfers, item reports, file comparison and text prompts through a FinderModule, with
 * the platform's dialogs, pasteboard and workspace played by the shared plat::Sim. A test builds
 * folders under the fixture's root, queues the dialog answer it needs, starts the call, and then
 * reads back both the disk and what the simulator recorded. Transfers and comparisons report
 * through a callback, so testsupport::settle() has to run before their results are looked at.
 * Reports from FinderReports and prompts from FinderPrompts return directly and need no settling.
 */
#include "FinderFixture.h"

#include "support/ImageFixtures.h"
#include "support/MovieFixtures.h"
#include "support/Settle.h"

#include <QDir>

namespace {

using namespace findertest;

class FinderTransfer : public FinderScene {
protected:
    // What the completion callback reported. The defaults stand for a callback that has not run,
    // so finished tells "answered no" (true, false) from "no answer at all" (false, false).
    struct Outcome {
        bool finished = false;
        bool transferred = false;
        // Stays empty when the callback brings no exception. Otherwise it holds the text
        // FinderPrompts makes of it.
        QString failure;
    };

    // Starts a transfer and waits for its outcome. The callback writes to a local variable by
    // reference, so it has to run inside settle(), before this method returns. Any dialog answer
    // must be queued before the call.
    Outcome run(const QList<QUrl>& selection, const QString& to, QVFiles::Operation operation)
    {
        Outcome outcome;
        module.families().transfers.transfer(selection, QUrl::fromLocalFile(to), operation, QVFiles::Naming::asIs,
                                             [&](bool transferred, std::exception_ptr failure) {
                                                 outcome.finished = true;
                                                 outcome.transferred = transferred;
                                                 if (failure)
                                                     outcome.failure = FinderPrompts::message(failure);
                                             });
        testsupport::settle();
        return outcome;
    }

    FinderModule module;
};

// Seven is the smallest selection that shows the cut: six names are listed and the seventh becomes
// the ellipsis, while the title still counts 7.
TEST_F(FinderTransfer, AMoveOfSevenItemsListsSixNamesAndAnEllipsis)
{
    const QString from =
        folderWith(QStringLiteral("From"), {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "6.txt", "7.txt"});
    const QString to = folderWith(QStringLiteral("Archive"), {});
    QList<QUrl> selection;
    for (int i = 1; i <= 7; ++i)
        selection.append(QUrl::fromLocalFile(from + QStringLiteral("/%1.txt").arg(i)));
    // No answer is queued for this first run, and the move counts as declined: the callback still
    // comes, with transferred false, and the seven files stay in place.
    const Outcome declined = run(selection, to, QVFiles::Operation::move);
    EXPECT_TRUE(declined.finished);
    EXPECT_FALSE(declined.transferred);
    EXPECT_EQ(fx::names(from).size(), 7);
    // This refers to an entry in the simulator's own record, so it is read before the second run
    // shows another dialog.
    const auto& alert = plat::Sim::instance().dialogs().shown().back().alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Move 7 items to Archive?"));
    EXPECT_EQ(alert.informativeText, to + "\n\n1.txt\n2.txt\n3.txt\n4.txt\n5.txt\n6.txt\n…\n\n"
                                          "Existing files are kept. Duplicate names get a number.");

    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_TRUE(run(selection, to, QVFiles::Operation::move).transferred);
    EXPECT_EQ(fx::names(to).size(), 7);
    // The last reveal in the workspace covers the seven moved items, not just their folder.
    EXPECT_EQ(plat::Sim::instance().workspace().revealed().back().size(), 7);
}

TEST_F(FinderTransfer, ACopyIsNotConfirmedAndAMoveOfOneItemSaysItem)
{
    const QString from = folderWith(QStringLiteral("From"), {"Report.pdf"});
    const QList<QUrl> one{QUrl::fromLocalFile(from + "/Report.pdf")};
    // Copying into the folder the file is already in is allowed. The name is taken, so the copy
    // gets a number: "Report.pdf" gives "Report 2.pdf", which sorts first because a space comes
    // before a dot.
    EXPECT_TRUE(run(one, from, QVFiles::Operation::copy).transferred);
    // This has to be checked before the move below, which does show a dialog.
    EXPECT_TRUE(plat::Sim::instance().dialogs().shown().empty());
    EXPECT_EQ(fx::names(from), (QStringList{"Report 2.pdf", "Report.pdf"}));

    const QString to = folderWith(QStringLiteral("Box"), {});
    // With no answer queued the move is not confirmed. What counts here is the wording for a
    // single item, "1 item" and not "1 items".
    run(one, to, QVFiles::Operation::move);
    EXPECT_EQ(plat::Sim::instance().dialogs().shown().back().alert.messageText, QStringLiteral("Move 1 item to Box?"));
}

// Finder gives folders with a trailing slash: the question still names them.
TEST_F(FinderTransfer, AMoveQuestionNamesFoldersGivenWithATrailingSlash)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt"});
    QDir(from).mkdir(QStringLiteral("Sub"));
    const QString to = folderWith(QStringLiteral("Archive"), {});
    // Both a selected folder and the destination end in a slash. Taking the text after the last
    // slash would give an empty name, where the question has to say "Sub" and "Archive".
    run({QUrl::fromLocalFile(from + "/Sub/"), QUrl::fromLocalFile(from + "/a.txt")}, to + "/",
        QVFiles::Operation::move);
    const auto& alert = plat::Sim::instance().dialogs().shown().back().alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Move 2 items to Archive?"));
    EXPECT_EQ(alert.informativeText, to + "\n\nSub\na.txt\n\nExisting files are kept. Duplicate names get a number.");
}

// A move into the folder the file is already in is refused before the question is shown, and the
// refusal arrives through the callback as an exception.
TEST_F(FinderTransfer, ARefusedPlanChangesNothingAndAsksNothing)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt"});
    const Outcome outcome = run({QUrl::fromLocalFile(from + "/a.txt")}, from, QVFiles::Operation::move);
    EXPECT_EQ(outcome.failure, QStringLiteral("Choose a different destination outside the selected folders."));
    EXPECT_TRUE(plat::Sim::instance().dialogs().shown().empty());
    // An empty selection must still reach the callback, or a caller waiting for it would hang.
    // Whether it counts as transferred is left open here.
    EXPECT_TRUE(run({}, from, QVFiles::Operation::copy).finished);
}

// File information.

TEST_F(FinderTransfer, DetailsOfATurnedJpegShowItsUprightSize)
{
    namespace img = testsupport::images;
    // The stored pixels are 96 × 64 and orientation 6 means a quarter turn, so the upright size
    // has the sides swapped: 64 × 96. The info text and the dimensions text must agree on that.
    const QString photo = fx::root() + "/photo.jpg";
    fx::write(photo, img::withOrientation(img::encoded(img::drawn({96, 64}), "JPEG"), 6));
    const QString info = FinderReports::details({QUrl::fromLocalFile(photo)}, FinderTask::info);
    EXPECT_TRUE(info.startsWith(photo + "\nSize  ")) << info.toStdString();
    EXPECT_TRUE(info.contains("\nPixels  64 × 96")) << info.toStdString();
    EXPECT_EQ(FinderReports::details({QUrl::fromLocalFile(photo)}, FinderTask::dimensions), QStringLiteral("64 × 96"));
}

// A movie track stores its turn apart from its frame size. For 64 × 32 frames, 90 and -90 degrees
// swap the sides to 32 × 64, while 0 and 180 keep them.
TEST_F(FinderTransfer, DimensionsOfAMovieFollowItsTrackTurn)
{
    const struct {
        double degrees;
        const char* shown;
    } cases[] = {{0, "64 × 32"}, {90, "32 × 64"}, {-90, "32 × 64"}, {180, "64 × 32"}};
    for (const auto& turn : cases) {
        // The angle is part of the name, as in "clip-90.mp4", so one case does not overwrite the
        // file of another.
        const QString movie = fx::root() + QString("/clip%1.mp4").arg(turn.degrees);
        ASSERT_TRUE(testsupport::movies::writeTurned(movie, {64, 32}, turn.degrees));
        EXPECT_EQ(FinderReports::details({QUrl::fromLocalFile(movie)}, FinderTask::dimensions), QString(turn.shown))
            << turn.degrees;
    }
}

TEST_F(FinderTransfer, DetailsRefuseAFileWithoutTheDetail)
{
    const QString folder = folderWith(QStringLiteral("Things"), {"notes.txt", "b.txt"});
    EXPECT_EQ(
        refusal([&] { FinderReports::details({QUrl::fromLocalFile(folder + "/notes.txt")}, FinderTask::dimensions); }),
        QStringLiteral("This detail isn’t available for notes.txt."));
    // A folder has no size of its own to show, so its info leaves that line out instead of
    // refusing the request.
    const QString folderInfo = FinderReports::details({QUrl::fromLocalFile(folder)}, FinderTask::info);
    EXPECT_FALSE(folderInfo.contains("Size")) << folderInfo.toStdString();
    // Several items give one line for each, joined by a line break with none at the end.
    EXPECT_EQ(
        FinderReports::details({QUrl::fromLocalFile(folder + "/notes.txt"), QUrl::fromLocalFile(folder + "/b.txt")},
                               FinderTask::size),
        QStringLiteral("1 byte\n1 byte"));
}

// Files that only look like pictures or movies have no pixel size: no "Pixels" line, and "Copy
// dimensions" refuses them.
TEST_F(FinderTransfer, DimensionsAreNoneForWhatCannotBeMeasured)
{
    namespace img = testsupport::images;
    const QByteArray png = img::encoded(img::drawn({96, 64}), "PNG");
    const QByteArray words = QByteArray("These are words, not pixels.\n").repeated(40);
    // The cases range from plain text under a picture's name to real PNG data that ends early.
    // "cut.png" keeps 40 bytes: the 8-byte signature and the 25-byte header chunk that states the
    // size fit in 33, so a readable header alone must not count as a measurable picture.
    // "header.png" keeps just the signature. "cut.mp4" needs its explicit length of 12, since its
    // first byte is zero and would end a C string; its literal is split because the "f" would
    // otherwise be read as part of the hex escape.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"words.png", words},
                 {"words.jpg", words},
                 {"words.mov", words},
                 {"words.txt", words},
                 {"cut.png", png.left(40)},
                 {"header.png", png.left(8)},
                 {"empty.png", QByteArray()},
                 {"cut.mp4", QByteArray("\0\0\0\x20"
                                        "ftypisom",
                                        12)}};
    for (const auto& c : cases) {
        const QString path = fx::root() + "/" + c.name;
        fx::write(path, c.bytes);
        // The three ways to ask must agree: the direct call gives no value, the dimensions report
        // refuses by file name, and the info report succeeds without the line.
        EXPECT_EQ(FinderReports::dimensions(QUrl::fromLocalFile(path)), std::nullopt) << c.name;
        EXPECT_EQ(refusal([&] { FinderReports::details({QUrl::fromLocalFile(path)}, FinderTask::dimensions); }),
                  QString("This detail isn’t available for %1.").arg(c.name))
            << c.name;
        const QString info = FinderReports::details({QUrl::fromLocalFile(path)}, FinderTask::info);
        EXPECT_FALSE(info.contains("Pixels")) << c.name << ": " << info.toStdString();
    }
}

TEST_F(FinderTransfer, ComparingThreeFilesOfWhichTwoMatchReportsOneMatchingSet)
{
    const QString folder = folderWith(QStringLiteral("Same"), {});
    fx::write(folder + "/a", "same");
    fx::write(folder + "/b", "same");
    fx::write(folder + "/c", "other");
    // Queued before the comparison starts, because the report dialog takes its answer while
    // settle() runs.
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Copy report"));
    bool done = false;
    module.families().reports.compare(
        {QUrl::fromLocalFile(folder + "/a"), QUrl::fromLocalFile(folder + "/b"), QUrl::fromLocalFile(folder + "/c")},
        [&](std::exception_ptr failure) { done = !failure; });
    testsupport::settle();
    EXPECT_TRUE(done);
    const auto& alert = plat::Sim::instance().dialogs().shown().back().alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("1 matching sets"));
    // The files with equal contents come first as a numbered set, then those without a partner.
    // The pasteboard must receive the same text the dialog showed.
    const QString body = "Matching set 1\n" + folder + "/a\n" + folder + "/b\n\nUnique files\n" + folder + "/c";
    EXPECT_EQ(alert.text->text, body);
    EXPECT_EQ(plat::Pasteboard::general().string(), body);
}

TEST_F(FinderTransfer, InputTrimsTheAnswerAndCancelGivesNone)
{
    auto& dialogs = plat::Sim::instance().dialogs();
    // Three typed spaces are trimmed to an empty answer. That is still an answer, and neither the
    // old name nor nullopt may take its place; nullopt is kept for Cancel.
    dialogs.typeNext(QStringLiteral("   "));
    dialogs.answerNext(QStringLiteral("Rename"));
    EXPECT_EQ(FinderPrompts().input("Name", "A new name", "old", "Rename"), QString(""));
    dialogs.answerNext(QStringLiteral("Cancel"));
    EXPECT_EQ(FinderPrompts().input("Name", "A new name", "old", "Rename"), std::nullopt);
}

} // namespace
