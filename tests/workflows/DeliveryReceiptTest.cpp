/*
 * Makes real deliveries on disk and checks what their receipts are good for: undoing the export
 * and writing a lookup from originals to outputs. The fixture's deliver goes from selection
 * through plan to run, and the receipt it returns records the item's identity and a fingerprint of
 * its contents. Undo is then tried on deliveries that are untouched, changed, moved, replaced or
 * cancelled, with the trash and the destination folder showing the outcome. The lookup tests read
 * the JSON that a receipt produces and check where it may be saved.
 */
#include "workflows/Delivery.h"
#include "workflows/Receipt.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "support/FileFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

namespace files = testsupport::files;
using O = Recipe::Operation;

const QString changedMessage = QStringLiteral("The result has changed. Its contents were left in place.");
const QString insideMessage = QStringLiteral("Choose a private location outside the delivery for this lookup.");
const QString scopeMessage = QStringLiteral("This location is outside Quorvantelis’s file access scope.");

// An empty result means that the action threw nothing, so a case that should succeed can expect an
// empty message. Exceptions of other types pass through and fail the test.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

QString sha256(const QString& path)
{
    return QVFiles::hash(QUrl::fromLocalFile(path), QStringLiteral("SHA-256"));
}

// ASSERT_TRUE returns from this helper alone. The calling test goes on, but it is already marked
// as failed.
void append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(bytes);
}

// The desktop trash on Linux keeps its items in Trash/files under the user's data folder, which
// XDG_DATA_HOME names. The variable has to be set for this path to mean anything.
QStringList trashed()
{
    return files::names(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"));
}

// A delivered folder "Holiday" holding Images/a.jpg and Images/b.jpg, made by a real run.
class DeliveryReceipt : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString source = files::root() + QStringLiteral("/Source");
        destination = files::root() + QStringLiteral("/Out");
        files::write(source + QStringLiteral("/a.jpg"), "first picture");
        files::write(source + QStringLiteral("/b.jpg"), "second picture");
        files::folder(destination);
        recipe.name = QStringLiteral("Holiday");
        recipe.steps = {O::sort};
    }

    // Reads recipe at the time of the call, so a test that wants an archive must insert the zip
    // step first. Selecting the folder, not its files, leaves finding a.jpg and b.jpg to the
    // selection.
    Delivery::Receipt deliver()
    {
        const Delivery::Selection selection =
            Delivery::selection({QUrl::fromLocalFile(files::root() + QStringLiteral("/Source"))});
        const Delivery::Plan plan = Delivery::makePlan(recipe, selection.items, plat::Clock::now(), selection.omitted);
        return Delivery::run(plan, QUrl::fromLocalFile(destination));
    }

    QString destination;
    Recipe recipe;
};

TEST_F(DeliveryReceipt, TheFingerprintOfAFolderHoldsItsFoldersAndFilesButNotFindersFile)
{
    const QString folder = files::root() + QStringLiteral("/Delivered");
    files::write(folder + QStringLiteral("/Images/a.jpg"), "picture");
    // Folders are entries of their own, with a fixed word in place of a digest. The maps are
    // compared whole, so an extra entry fails as surely as a missing one.
    const QMap<QString, QString> expected{{QStringLiteral("Images"), QStringLiteral("directory")},
                                          {QStringLiteral("Images/a.jpg"), sha256(folder + "/Images/a.jpg")}};
    EXPECT_EQ(Delivery::fingerprint(QUrl::fromLocalFile(folder)), expected);

    files::write(folder + QStringLiteral("/Images/.DS_Store"), "finder");
    files::write(folder + QStringLiteral("/.DS_Store"), "finder");
    EXPECT_EQ(Delivery::fingerprint(QUrl::fromLocalFile(folder)), expected);

    // Being hidden is not what exempts a file: this one is recorded, while .DS_Store is left out
    // at the top and inside Images.
    files::write(folder + QStringLiteral("/.hidden"), "kept");
    EXPECT_EQ(Delivery::fingerprint(QUrl::fromLocalFile(folder)).value(QStringLiteral(".hidden")),
              sha256(folder + "/.hidden"));
}

TEST_F(DeliveryReceipt, TheFingerprintRefusesWhatNoExportMakes)
{
    const QString folder = files::root() + QStringLiteral("/Delivered");
    // The file lies three folders deep, while a sorted delivery such as Images/a.jpg needs one.
    // The refusal comes as an error, not as a shortened fingerprint.
    files::write(folder + QStringLiteral("/a/b/c/deep.txt"), "deep");
    EXPECT_EQ(failureOf([&] { Delivery::fingerprint(QUrl::fromLocalFile(folder)); }),
              QStringLiteral("The delivery folder has changed."));

    const QString linked = files::root() + QStringLiteral("/Linked");
    files::write(linked + QStringLiteral("/a.txt"), "a");
    // The link's own path comes first, then its target. The target is a regular file in the same
    // folder, so the link itself is what gets refused.
    files::link(linked + QStringLiteral("/link.txt"), linked + QStringLiteral("/a.txt"));
    EXPECT_EQ(failureOf([&] { Delivery::fingerprint(QUrl::fromLocalFile(linked)); }),
              QStringLiteral("Select regular files for this action."));
}

TEST_F(DeliveryReceipt, UndoRightAfterTheExportMovesTheDeliveryToTheTrash)
{
    const Delivery::Receipt receipt = deliver();
    Delivery::undo(receipt);
    EXPECT_EQ(files::names(destination), QStringList());
    EXPECT_EQ(trashed(), QStringList{QStringLiteral("Holiday")});
}

TEST_F(DeliveryReceipt, UndoStillTrashesADeliveryFinderOpened)
{
    const Delivery::Receipt receipt = deliver();
    // Finder may write these files just by showing a folder. They are missing from the
    // fingerprint, so it still equals the one in the receipt and undo goes ahead.
    files::write(receipt.url.toLocalFile() + QStringLiteral("/.DS_Store"), "finder");
    files::write(receipt.url.toLocalFile() + QStringLiteral("/Images/.DS_Store"), "finder");
    Delivery::undo(receipt);
    EXPECT_EQ(trashed(), QStringList{QStringLiteral("Holiday")});
}

TEST_F(DeliveryReceipt, UndoOfAnArchiveTrashesIt)
{
    recipe.steps.insert(O::zip);
    const Delivery::Receipt receipt = deliver();
    // An archive is a single file, so its receipt holds one digest for the whole instead of one
    // for each packed file.
    ASSERT_EQ(receipt.contents.keys(), QStringList{QString()});
    Delivery::undo(receipt);
    EXPECT_EQ(trashed(), QStringList{QStringLiteral("Holiday.zip")});
}

// The change runs between the export and the undo and gets the path of the delivered folder.
struct ChangeCase {
    const char* name;
    std::function<void(const QString& folder)> change;
};

class DeliveryReceiptChange : public DeliveryReceipt, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(DeliveryReceiptChange, MakesUndoLeaveTheDeliveryInPlace)
{
    const Delivery::Receipt receipt = deliver();
    const QString folder = receipt.url.toLocalFile();
    GetParam().change(folder);
    // Taken after the change and before the undo, so that the later comparison shows the refused
    // undo altered nothing, including the user's change.
    const QMap<QString, QString> changed = Delivery::fingerprint(receipt.url);

    EXPECT_EQ(failureOf([&] { Delivery::undo(receipt); }), changedMessage);
    EXPECT_EQ(Delivery::fingerprint(receipt.url), changed);
    EXPECT_EQ(trashed(), QStringList());
}

// Each case alters the fingerprint in its own way. An added empty folder brings a new key, an edit
// keeps the key but changes the digest, and a rename keeps the digest under another key. The names
// become parts of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryReceiptChange,
    ::testing::Values(
        ChangeCase{"FileAdded", [](const QString& folder) { files::write(folder + "/Images/c.jpg", "new"); }},
        ChangeCase{"FolderAdded", [](const QString& folder) { files::folder(folder + "/More"); }},
        ChangeCase{"FileEdited", [](const QString& folder) { append(folder + "/Images/a.jpg", "!"); }},
        ChangeCase{
            "FileRenamed",
            [](const QString& folder) { plat::Files::move(folder + "/Images/a.jpg", folder + "/Images/renamed.jpg"); }},
        ChangeCase{"FileDeleted", [](const QString& folder) { plat::Files::removeFile(folder + "/Images/b.jpg"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryReceipt, UndoOfADeliveryMovedAwayFailsWithTheFileSystemsError)
{
    const Delivery::Receipt receipt = deliver();
    // The receipt still holds the old path, where nothing exists now. Undo reports that as a file
    // system error and does not search for the folder under its new name.
    plat::Files::move(receipt.url.toLocalFile(), destination + QStringLiteral("/Renamed"));
    EXPECT_EQ(files::errorOf([&] { Delivery::undo(receipt); }), ENOENT);
    EXPECT_EQ(files::names(destination), QStringList{QStringLiteral("Renamed")});
}

TEST_F(DeliveryReceipt, UndoOfAnArchiveReplacedByAnIdenticalCopyIsRefused)
{
    recipe.steps.insert(O::zip);
    const Delivery::Receipt receipt = deliver();
    const QString archive = receipt.url.toLocalFile();
    const QString copy = destination + QStringLiteral("/copy.zip");
    // The copy is made while the archive still exists, so the two are separate items on disk.
    // Moved to the old name, it has the same path and digest, and what is left to tell them apart
    // is the identity stored in the receipt.
    plat::Files::copy(archive, copy);
    plat::Files::removeFile(archive);
    plat::Files::move(copy, archive);

    EXPECT_EQ(failureOf([&] { Delivery::undo(receipt); }), changedMessage);
    EXPECT_EQ(files::names(destination), QStringList{QStringLiteral("Holiday.zip")});
}

TEST_F(DeliveryReceipt, ACancelledUndoMovesNothing)
{
    const Delivery::Receipt receipt = deliver();
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // Cancelled before undo starts, so the request must be noticed before the move to the trash.
    cancellation.cancel();
    EXPECT_THROW(Delivery::undo(receipt, cancellation), plat::Cancelled);
    EXPECT_EQ(files::names(destination), QStringList{QStringLiteral("Holiday")});
}

TEST(DeliveryLookup, HoldsEachOriginalBeforeItsOutputWithSlashesAsTheyAre)
{
    Delivery::Receipt receipt;
    Delivery::Entry entry;
    entry.source.url = QUrl::fromLocalFile(QStringLiteral("/Users/a/Pictures/IMG_1.HEIC"));
    entry.relative = QStringLiteral("Images/001.png");
    receipt.mapping = {entry};

    const QByteArray data = receipt.indexData();
    // JSON allows a slash to be written with a backslash before it. The paths must appear plainly,
    // which can be seen in the raw bytes but not after parsing.
    EXPECT_FALSE(data.contains("\\/"));
    // The order is checked on the text because QJsonObject sorts its keys and so says nothing
    // about the order in the file. A missing text gives -1, which the checks below catch for both
    // keys.
    const qsizetype original = data.indexOf("\"original\": \"/Users/a/Pictures/IMG_1.HEIC\"");
    const qsizetype output = data.indexOf("\"output\": \"Images/001.png\"");
    EXPECT_GE(original, 0) << data.toStdString();
    EXPECT_GT(output, original);
    const QJsonArray rows = QJsonDocument::fromJson(data).array();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).toObject().size(), 2);
}

TEST_F(DeliveryReceipt, TheLookupFileHasOneObjectPerRowInPlanOrder)
{
    const Delivery::Receipt receipt = deliver();
    const QJsonArray rows = QJsonDocument::fromJson(receipt.indexData()).array();
    ASSERT_EQ(rows.size(), 2);
    // The output is relative to the delivery, while the original is a full path.
    EXPECT_EQ(rows.at(1).toObject().value(QStringLiteral("output")).toString(), QStringLiteral("Images/b.jpg"));
    EXPECT_EQ(rows.at(1).toObject().value(QStringLiteral("original")).toString(),
              files::root() + QStringLiteral("/Source/b.jpg"));
}

struct LookupCase {
    const char* name;
    // The place chosen for the lookup file, given the delivered folder.
    std::function<QString(const QString& delivered)> place;
    // Left empty when the place is accepted.
    QString message;
};

class DeliveryLookupPlace : public DeliveryReceipt, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DeliveryLookupPlace, IsCheckedAgainstTheDelivery)
{
    const Delivery::Receipt receipt = deliver();
    const QUrl chosen = QUrl::fromLocalFile(GetParam().place(receipt.url.toLocalFile()));
    EXPECT_EQ(failureOf([&] { receipt.checkLookupDestination(chosen); }), GetParam().message);
}

// The first case gives "Holiday lookup.json", which starts with the delivery's path but lies
// beside it, so comparing bare prefixes would wrongly refuse it. The capitals cases require a
// comparison that ignores case; cutting 7 characters removes "Holiday" and keeps the slash before
// it. The last case lies outside the delivery and is refused for its location.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryLookupPlace,
    ::testing::Values(
        LookupCase{"NextToTheDelivery", [](const QString& d) { return d + QStringLiteral(" lookup.json"); }, {}},
        LookupCase{"InsideTheDelivery", [](const QString& d) { return d + QStringLiteral("/lookup.json"); },
                   insideMessage},
        LookupCase{"DeepInsideTheDelivery", [](const QString& d) { return d + QStringLiteral("/Images/lookup.json"); },
                   insideMessage},
        LookupCase{"TheDeliveryInOtherCapitals", [](const QString& d) { return d.toUpper(); }, insideMessage},
        LookupCase{"InsideInOtherCapitals",
                   [](const QString& d) { return d.left(d.size() - 7) + QStringLiteral("HOLIDAY/lookup.json"); },
                   insideMessage},
        LookupCase{"ThroughALinkedParent",
                   [](const QString& d) {
                       // The link lies outside the delivery but leads into its Images folder. The
                       // chosen path looks harmless as text, so it has to be resolved before it is
                       // compared.
                       const QString link = files::root() + QStringLiteral("/Shortcut");
                       files::link(link, d + QStringLiteral("/Images"));
                       return link + QStringLiteral("/lookup.json");
                   },
                   insideMessage},
        LookupCase{"InDownloads",
                   [](const QString&) { return files::root() + QStringLiteral("/Downloads/lookup.json"); },
                   scopeMessage}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
