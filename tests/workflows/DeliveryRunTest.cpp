/*
 * Runs whole exports into a temporary destination and checks both the delivered item and what is
 * left behind when a run fails. A test writes sources, takes a plan from preview and passes it to
 * run, which assembles the result in a staging folder inside the destination and then renames it
 * to its final name. Hooks from plat::Sim act at chosen file steps or while the zip tool is
 * running, which lets a test change a source, take a name or cancel at an exact moment. Recipe
 * changes must come before preview, since the plan is made from the recipe at that point.
 */
#include "workflows/Delivery.h"
#include "workflows/Receipt.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Sim.h"
#include "platform/sim/SimFiles.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

namespace images = testsupport::images;
namespace files = testsupport::files;
using O = Recipe::Operation;

// Besides naming the program, this path is the key under which the simulated tools find their
// settings for it.
const QString zipTool = QStringLiteral("/usr/bin/zip");

// Gives an empty string when nothing was thrown. File system errors are not caught here; tests
// that expect one use files::errorOf.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

// The output of a host tool run in a UTF-8 locale, as the delivery's recipient would run it.
QString output(const QString& program, const QStringList& arguments)
{
    // The environment set below replaces the inherited one, so the result does not depend on the
    // settings of whoever runs the tests. The checks use EXPECT because ASSERT needs a function
    // returning void, so a failed tool still yields whatever it printed.
    QProcess process;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60'000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class DeliveryRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = files::root() + QStringLiteral("/Source");
        destination = files::root() + QStringLiteral("/Out");
        files::folder(source);
        files::folder(destination);
        recipe.name = QStringLiteral("Holiday");
        recipe.steps = {O::sort};
        // Sorting by kind puts the pictures in Images and the text and PDF files in Documents,
        // which the expected paths below rely on.
        recipe.bucket = Recipe::Bucket::kind;
    }

    QUrl write(const QString& name, const QByteArray& bytes)
    {
        files::write(source + u'/' + name, bytes);
        return QUrl::fromLocalFile(source + u'/' + name);
    }

    // The preview of the files written so far, as the library makes it.
    Delivery::Plan preview() const
    {
        const Delivery::Selection selection = Delivery::selection({QUrl::fromLocalFile(source)});
        return Delivery::makePlan(recipe, selection.items, plat::Clock::now(), selection.omitted);
    }

    // Fixes the destination to the fixture's folder. Tests that need another one call
    // Delivery::run directly.
    Delivery::Receipt run(const Delivery::Plan& plan, const std::function<void(int)>& progress = {},
                          const plat::Cancellation& cancellation = {})
    {
        return Delivery::run(plan, QUrl::fromLocalFile(destination), progress, cancellation);
    }

    // Comparing this whole listing shows unexpected leftovers as well as the expected item.
    QStringList delivered() const { return files::names(destination); }

    QString source;
    QString destination;
    Recipe recipe;
};

TEST_F(DeliveryRun, DeliversThePlannedFolderWithItsSheetsAndReportsEachRow)
{
    // Inserted beside sort, so the run both files the rows into folders and draws a sheet at the
    // top level.
    recipe.steps.insert(O::proof);
    const QByteArray first = images::encoded(images::drawn({40, 30}), "png");
    write(QStringLiteral("b.png"), first);
    write(QStringLiteral("a.png"), images::encoded(images::drawn({30, 40}), "png"));
    write(QStringLiteral("notes.txt"), "plain text");
    const Delivery::Plan plan = preview();

    QList<int> reported;
    const Delivery::Receipt receipt = run(plan, [&](int rows) { reported.append(rows); });

    const QString folder = destination + QStringLiteral("/Holiday");
    EXPECT_EQ(delivered(), QStringList{QStringLiteral("Holiday")});
    EXPECT_EQ(files::names(folder), (QStringList{QStringLiteral("Contact sheet 1.jpg"), QStringLiteral("Documents"),
                                                 QStringLiteral("Images")}));
    EXPECT_EQ(files::names(folder + QStringLiteral("/Images")), (QStringList{"a.png", "b.png"}));
    // No image step is set, so the delivered picture must match the source byte for byte and not
    // merely look the same.
    EXPECT_EQ(files::read(folder + QStringLiteral("/Images/b.png")), first);
    EXPECT_EQ(files::read(folder + QStringLiteral("/Documents/notes.txt")), "plain text");
    // Progress counts finished rows. The contact sheet is not a row and adds no call.
    EXPECT_EQ(reported, (QList<int>{1, 2, 3}));

    EXPECT_EQ(receipt.url, QUrl::fromLocalFile(folder));
    EXPECT_EQ(receipt.mapping, plan.rows);
    EXPECT_EQ(receipt.originalID, Delivery::identity(receipt.url));
    // The receipt's contents must equal a fingerprint read afresh from the finished folder,
    // because undo later compares the two.
    EXPECT_EQ(receipt.contents, Delivery::fingerprint(receipt.url));
    EXPECT_EQ(receipt.contents.value(QStringLiteral("Images")), QStringLiteral("directory"));
    EXPECT_EQ(receipt.contents.size(), 6); // two folders, three files and the sheet
    EXPECT_EQ(receipt.output.files, 3);
    EXPECT_EQ(receipt.output.sheets, 1);
    EXPECT_FALSE(receipt.output.proofs);
    EXPECT_FALSE(receipt.id.isNull());
    // Holds only while the clock stands still, since it is read again after the run.
    EXPECT_EQ(receipt.date, plat::Clock::now());

    // The sources stay as they were, and a second run takes the next free name.
    EXPECT_EQ(files::read(source + QStringLiteral("/b.png")), first);
    // The same plan can be run again because the sources still match it. The taken name gets a
    // number and the first delivery stays.
    EXPECT_EQ(run(plan).url, QUrl::fromLocalFile(destination + QStringLiteral("/Holiday 2")));
    EXPECT_EQ(delivered(), (QStringList{QStringLiteral("Holiday"), QStringLiteral("Holiday 2")}));
}

TEST_F(DeliveryRun, ADestinationThroughALinkedFolderIsResolved)
{
    write(QStringLiteral("a.txt"), "one");
    files::link(files::root() + QStringLiteral("/Alias"), files::root());
    // Alias leads back to the root, so this is the usual destination by a detour, with a slash at
    // the end. The receipt must hold the resolved path without Alias.
    const QUrl chosen = QUrl::fromLocalFile(files::root() + QStringLiteral("/Alias/Out/"));
    const Delivery::Receipt receipt = Delivery::run(preview(), chosen);
    EXPECT_EQ(receipt.url, QUrl::fromLocalFile(destination + QStringLiteral("/Holiday")));
    EXPECT_EQ(receipt.originalID, Delivery::identity(receipt.url)); // moved by a rename, the same item
    EXPECT_EQ(delivered(), QStringList{QStringLiteral("Holiday")});
}

TEST_F(DeliveryRun, ManyRowsArriveWholeAndAreReportedInPlanOrder)
{
    recipe.steps = {O::rename};
    recipe.pattern = QStringLiteral("{n}");
    // The content of each file is its own number, so two rows swapped on the way would show up in
    // the comparison at the end.
    for (int i = 0; i < 300; ++i)
        write(QStringLiteral("file %1.txt").arg(i), QByteArray::number(i));
    const Delivery::Plan plan = preview();

    // The list has no lock, so the callback counts on progress calls that do not overlap.
    QList<int> reported;
    const Delivery::Receipt receipt = run(plan, [&](int rows) { reported.append(rows); });

    // Checked with ASSERT because the loop below reads 300 positions and would run past the end of
    // a shorter list.
    ASSERT_EQ(reported.size(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(reported.at(i), i + 1);
    EXPECT_EQ(receipt.output.files, 300);
    EXPECT_EQ(receipt.contents, Delivery::fingerprint(receipt.url)); // the digests taken while writing hold
    // Goes by the plan's own pairs of source and output, so the test need not know which number a
    // file received.
    for (const Delivery::Entry& row : plan.rows)
        ASSERT_EQ(files::read(destination + QStringLiteral("/Holiday/") + row.relative),
                  files::read(row.source.url.toLocalFile()))
            << row.relative.toStdString();
}

TEST_F(DeliveryRun, AZipHoldsTheRelativePathsAndKeepsNamesThatAreNotAscii)
{
    recipe.steps.insert(O::zip);
    write(QStringLiteral("Crème brûlée.txt"), "sucre");
    write(QStringLiteral("Überblick.pdf"), "%PDF-1.4");
    const Delivery::Receipt receipt = run(preview());

    const QString archive = destination + QStringLiteral("/Holiday.zip");
    EXPECT_EQ(delivered(), QStringList{QStringLiteral("Holiday.zip")});
    EXPECT_EQ(receipt.url, QUrl::fromLocalFile(archive));
    // With -Z1, unzip prints just the entry names, one on a line. They are sorted before the
    // comparison because the order inside the archive is not part of what is tested.
    QStringList entries =
        output(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-Z1"), archive}).split(u'\n', Qt::SkipEmptyParts);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Documents/"), QStringLiteral("Documents/Crème brûlée.txt"),
                                    QStringLiteral("Documents/Überblick.pdf")}));

    // Unpacking with the real tool shows that the accented name survives as a file name and not
    // just in the listing.
    const QString unpacked = files::root() + QStringLiteral("/Unpacked");
    output(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), unpacked});
    EXPECT_EQ(files::read(unpacked + QStringLiteral("/Documents/Crème brûlée.txt")), "sucre");

    // The single digest is that of the archive itself, not of the files packed in it.
    const QMap<QString, QString> contents{{QString(), QVFiles::hash(receipt.url, QStringLiteral("SHA-256"))}};
    EXPECT_EQ(receipt.contents, contents);
    // The number goes before the extension, so the second archive is still a .zip file.
    EXPECT_EQ(run(preview()).url, QUrl::fromLocalFile(destination + QStringLiteral("/Holiday 2.zip")));
}

TEST_F(DeliveryRun, ASourceTouchedAfterThePreviewStopsTheRunAndLeavesNoTrace)
{
    write(QStringLiteral("a.txt"), "one");
    write(QStringLiteral("b.txt"), "two");
    const Delivery::Plan plan = preview();
    // Only the date changes, the content is still "two". That is enough for the run to treat the
    // preview as out of date.
    plat::Files::setModified(source + QStringLiteral("/b.txt"), plat::Clock::now().addSecs(-60));

    QList<int> reported;
    EXPECT_EQ(failureOf([&] { run(plan, [&](int rows) { reported.append(rows); }); }),
              QStringLiteral("A file changed after preview. Refresh the preview and retry."));
    EXPECT_EQ(delivered(), QStringList());
    // The row for a.txt was already copied and reported when b.txt was refused, so this failure
    // comes in the middle of a run and the copy has to be cleared away.
    EXPECT_EQ(reported, QList<int>{1});
}

TEST_F(DeliveryRun, ASourceChangedWhileItIsCopiedStopsTheRun)
{
    write(QStringLiteral("a.txt"), "one");
    const Delivery::Plan plan = preview();
    const QString changed = source + QStringLiteral("/a.txt");
    // Just before the copy is made, the source gets a new date.
    plat::Sim::instance().files().before(plat::FileStep::createFile, [&](const QString& path) {
        if (path.endsWith(QStringLiteral("/Files/Documents/a.txt")))
            plat::Files::setModified(changed, plat::Clock::now().addSecs(-60));
    });

    EXPECT_EQ(failureOf([&] { run(plan); }), QStringLiteral("A source changed during export. Preview it again."));
    EXPECT_EQ(delivered(), QStringList());
}

TEST_F(DeliveryRun, AFinalNameTakenJustBeforeTheMoveFailsItAndTheOtherItemStays)
{
    write(QStringLiteral("a.txt"), "ours");
    const Delivery::Plan plan = preview();
    const QString taken = destination + QStringLiteral("/Holiday");
    // The last argument ties the hook to the rename onto the final name. The name was free when
    // the run chose it and is taken just before the move, which an earlier check could not notice.
    plat::Sim::instance().files().before(
        plat::FileStep::rename, [&](const QString&) { files::write(taken + QStringLiteral("/theirs.txt"), "theirs"); },
        taken);

    // The run fails here instead of trying "Holiday 2", and it neither replaces the other folder
    // nor merges into it.
    EXPECT_EQ(files::errorOf([&] { run(plan); }), EEXIST);
    EXPECT_EQ(delivered(), QStringList{QStringLiteral("Holiday")});
    EXPECT_EQ(files::names(taken), QStringList{QStringLiteral("theirs.txt")});
    EXPECT_EQ(files::read(taken + QStringLiteral("/theirs.txt")), "theirs");
}

TEST_F(DeliveryRun, CancellingWhileTheZipToolRunsEndsItAndRemovesTheStaging)
{
    recipe.steps.insert(O::zip);
    write(QStringLiteral("a.txt"), "one");
    const plat::Cancellation cancellation = plat::Cancellation::make();
    bool ran = false;
    // The rows are staged by the time the tool runs, so this cancels late in the export and shows
    // that waiting for the tool does not block the request.
    plat::Sim::instance().tools().whileRunning(zipTool, [&](qint64) {
        ran = true;
        cancellation.cancel();
    });

    EXPECT_THROW(run(preview(), {}, cancellation), plat::Cancelled);
    // Tells a hook that was not reached from a cancellation that was ignored.
    EXPECT_TRUE(ran);
    EXPECT_EQ(delivered(), QStringList());
}

TEST_F(DeliveryRun, TheZipToolsFailuresStopTheRun)
{
    recipe.steps.insert(O::zip);
    write(QStringLiteral("a.txt"), "one");
    const Delivery::Plan plan = preview();
    auto& tools = plat::Sim::instance().tools();

    // A tool that starts but ends with a status other than 0 gives one fixed message, whatever the
    // number is.
    tools.setExitStatus(zipTool, 12);
    EXPECT_EQ(failureOf([&] { run(plan); }), QStringLiteral("ZIP packaging failed."));
    EXPECT_EQ(delivered(), QStringList());

    // The tool does not start at all in this case, so the text of the launch error is passed on as
    // it is.
    tools.failLaunch(zipTool, QStringLiteral("The file “zip” doesn’t exist."));
    EXPECT_EQ(failureOf([&] { run(plan); }), QStringLiteral("The file “zip” doesn’t exist."));
    EXPECT_EQ(delivered(), QStringList());

    // It was started with the staging folder's paths alone, never through a shell.
    const QStringList& call = tools.journal().front();
    // The program and its five arguments. The first journal entry belongs to the run with the bad
    // exit status.
    ASSERT_EQ(call.size(), 6);
    EXPECT_EQ(call.mid(0, 4), (QStringList{zipTool, "-q", "-X", "-r"}));
    EXPECT_TRUE(call.at(4).startsWith(destination + QStringLiteral("/.Quorvantelis-"))) << call.at(4).toStdString();
    EXPECT_TRUE(call.at(4).endsWith(QStringLiteral("/Package.zip")));
    // The dot packs the tool's working folder, which keeps the stored names relative, without the
    // path of the staging folder.
    EXPECT_EQ(call.at(5), QStringLiteral("."));
}

TEST_F(DeliveryRun, TheStagingFolderIsHiddenAndPrivate)
{
    write(QStringLiteral("a.txt"), "one");
    QString staging;
    int mode = 0;
    // The folder is examined during the run because it is gone from this path afterwards. Both
    // variables are captured by reference and keep their values for the checks below.
    plat::Sim::instance().files().before(plat::FileStep::createFile, [&](const QString& path) {
        if (!path.endsWith(QStringLiteral("/Files/Documents/a.txt")))
            return;
        // Leaves out the last three parts of the path, Files, Documents and a.txt, and so ends at
        // the staging folder.
        staging = path.section(u'/', 0, -4);
        mode = int(QFileInfo(staging).permissions());
    });
    run(preview());
    EXPECT_TRUE(QFileInfo(staging).fileName().startsWith(QStringLiteral(".Quorvantelis-")));
    EXPECT_EQ(QFileInfo(staging).path(), destination);
    // Qt reports the rights of the owner and those of the current user separately, and both sets
    // appear when the user owns the folder. Equality also rules out rights for the group and
    // others.
    EXPECT_EQ(mode, int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                        QFile::ExeUser));
    EXPECT_EQ(delivered(), QStringList{QStringLiteral("Holiday")});
}

struct OutputPathCase {
    const char* name;
    QString relative;
    QString message;
};

class DeliveryRunOutputPath : public DeliveryRun, public ::testing::WithParamInterface<OutputPathCase> {};

TEST_P(DeliveryRunOutputPath, OutOfTheAssemblyFolderOrTheScopeIsRefused)
{
    write(QStringLiteral("a.txt"), "one");
    Delivery::Plan plan = preview();
    // The path is altered after the preview, so the refusal must come from the run itself and
    // cannot rest on the planner having made a proper name.
    plan.rows.first().relative = GetParam().relative;
    EXPECT_EQ(failureOf([&] { run(plan); }), GetParam().message);
    EXPECT_EQ(delivered(), QStringList());
    // Looks one level above the destination too, where a path that climbs out could have left a
    // file.
    EXPECT_EQ(files::names(files::root()), (QStringList{QStringLiteral("Out"), QStringLiteral("Source")}));
}

// Rows are assembled in Files inside the staging folder. "../escape.txt" would land beside Files,
// and "Images/../../../escape.txt" in the destination itself: the first step up cancels Images,
// the next leaves Files and the last leaves staging. The Downloads cases show that the name is
// refused as a folder and as the last part, in capitals too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryRunOutputPath,
    ::testing::Values(OutputPathCase{"Climbing", QStringLiteral("../escape.txt"),
                                     QStringLiteral("Invalid output path.")},
                      OutputPathCase{"ClimbingTwice", QStringLiteral("Images/../../../escape.txt"),
                                     QStringLiteral("Invalid output path.")},
                      OutputPathCase{"DownloadsFolder", QStringLiteral("Downloads/a.txt"),
                                     QStringLiteral("This location is outside Quorvantelis’s file access scope.")},
                      OutputPathCase{"DownloadsName", QStringLiteral("Images/DOWNLOADS"),
                                     QStringLiteral("This location is outside Quorvantelis’s file access scope.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryRun, AResultThatDiffersFromThePreviewIsNotDelivered)
{
    write(QStringLiteral("a.txt"), "one");
    Delivery::Plan plan = preview();
    plan.output.sheets = 1; // the plan promised a sheet, but there is no picture to draw
    // The rows themselves copy without trouble. What stops the run is the comparison of the counts
    // it reached with those in the plan, made before anything gets its final name.
    EXPECT_EQ(failureOf([&] { run(plan); }),
              QStringLiteral("The export differs from the preview. Review the files and preview again."));
    EXPECT_EQ(delivered(), QStringList());
}

TEST_F(DeliveryRun, ARowNamedLikeTheFirstSheetPushesTheSheetToTheNextName)
{
    // Without sort the picture lands at the top level, the place where sheets are written, so the
    // two names really meet.
    recipe.steps = {O::proof};
    write(QStringLiteral("Contact sheet 1.jpg"), images::encoded(images::drawn({40, 30}), "jpeg"));
    const Delivery::Receipt receipt = run(preview());
    // The row keeps its planned name and the sheet gives way. The sheet is listed first because a
    // space sorts before a full stop.
    EXPECT_EQ(files::names(receipt.url.toLocalFile()),
              (QStringList{QStringLiteral("Contact sheet 1 2.jpg"), QStringLiteral("Contact sheet 1.jpg")}));
    EXPECT_EQ(receipt.output.sheets, 1);
}

TEST_F(DeliveryRun, AnImageStepRendersEveryRow)
{
    recipe.steps = {O::convert};
    recipe.format = Recipe::Format::png;
    write(QStringLiteral("photo.jpg"), images::encoded(images::drawn({64, 48}), "jpeg"));
    const Delivery::Receipt receipt = run(preview());
    // The first bytes are checked because the new extension alone would not prove a conversion; a
    // renamed JPEG would fail here. The escape ends after 89, as P is not a hexadecimal digit.
    const QByteArray rendered = files::read(receipt.url.toLocalFile() + QStringLiteral("/photo.png"));
    EXPECT_TRUE(rendered.startsWith("\x89PNG")) << rendered.left(8).toHex().toStdString();
}

struct RefusalCase {
    const char* name;
    // Spoils either the plan or the destination of a run that would otherwise succeed, so the
    // expected message has a single cause.
    std::function<void(Delivery::Plan&, QString& destination)> arrange;
    QString message;
};

class DeliveryRunRefusal : public DeliveryRun, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DeliveryRunRefusal, TouchesNothing)
{
    write(QStringLiteral("a.txt"), "one");
    Delivery::Plan plan = preview();
    QString chosen = destination;
    GetParam().arrange(plan, chosen);
    EXPECT_EQ(failureOf([&] { Delivery::run(plan, QUrl::fromLocalFile(chosen)); }), GetParam().message);
    EXPECT_EQ(delivered(), QStringList());
    // Applies to the case with another folder as its destination. In the case with a file there is
    // no folder to list.
    if (chosen != destination && QFileInfo(chosen).isDir())
        EXPECT_EQ(files::names(chosen), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryRunRefusal,
    ::testing::Values(RefusalCase{"NoRows", [](Delivery::Plan& plan, QString&) { plan.rows.clear(); },
                                  QStringLiteral("No files match this workflow.")},
                      RefusalCase{"InvalidRecipe", [](Delivery::Plan& plan, QString&) { plan.recipe.steps = {}; },
                                  Recipe::invalidMessage},
                      RefusalCase{"DestinationInDownloads",
                                  [](Delivery::Plan&, QString& chosen) {
                                      // The folder is created first, so the refusal is due to its
                                      // location and not to its being absent.
                                      chosen = files::root() + QStringLiteral("/Downloads/Out");
                                      files::folder(chosen);
                                  },
                                  QStringLiteral("This location is outside Quorvantelis’s file access scope.")},
                      RefusalCase{"DestinationIsAFile",
                                  [](Delivery::Plan&, QString& chosen) {
                                      chosen = files::root() + QStringLiteral("/file.txt");
                                      files::write(chosen, "x");
                                  },
                                  QStringLiteral("Choose a regular folder.")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
