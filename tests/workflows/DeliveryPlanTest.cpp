/*
 * Exercises the planning side of Delivery: how a recipe and a list of file snapshots become output
 * names, omissions and counts, before anything is rendered. The fixture writes real files, takes
 * their snapshots and passes them to makePlan() with one fixed `now`; the tests then compare the
 * planned paths and the wording. Input order runs through it all, since it decides numbering,
 * which duplicate stays and how omissions are listed. The suites for kind() and component() need
 * no files.
 */
#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace images = testsupport::images;
namespace files = testsupport::files;
using O = Recipe::Operation;
using Kind = Recipe::Kind;

// An empty result means that the action went through. Exceptions other than FileActionError are
// left to fail the test.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

Recipe recipeWith(Recipe::Steps steps)
{
    Recipe recipe;
    recipe.steps = steps;
    return recipe;
}

QByteArray picture(QSize size = {48, 32})
{
    return images::encoded(images::drawn(size), "png");
}

// Turns names and bytes into snapshots and runs them through makePlan(). GoogleTest builds a new
// fixture for each test, so `now` is read once per test and shared by file dates and plan.
class DeliveryPlan : public ::testing::Test {
protected:
    // A real file, its snapshot taken as the selection would.
    Organizer::Item item(const QString& name, const QByteArray& bytes = "data",
                         std::optional<QDateTime> modified = std::nullopt)
    {
        const QString path = files::root() + u'/' + name;
        files::write(path, bytes);
        // The date is set after writing, which would otherwise replace it, and before the
        // snapshot, which has to carry it.
        if (modified)
            plat::Files::setModified(path, *modified);
        std::optional<Organizer::Item> snapshot = Organizer::entry(QUrl::fromLocalFile(path));
        // A failed snapshot is recorded, but the test goes on with a blank item, because a helper
        // that returns a value can't use a fatal assertion.
        EXPECT_TRUE(snapshot) << name.toStdString();
        return snapshot.value_or(Organizer::Item{});
    }

    Delivery::Plan plan(const Recipe& recipe, const QList<Organizer::Item>& items, const QStringList& omitted = {})
    {
        return Delivery::makePlan(recipe, items, now, omitted);
    }

    // The planned path includes the folder when the recipe sorts, as in "PNG/a.png", and the rows
    // keep their order.
    static QStringList relatives(const Delivery::Plan& plan)
    {
        QStringList paths;
        for (const Delivery::Entry& entry : plan.rows)
            paths.append(entry.relative);
        return paths;
    }

    // Ages are measured from this moment. Reading the clock again inside a test would shift the
    // age limits by the time in between.
    const QDateTime now = plat::Clock::now();
};

struct KindCase {
    const char* name;
    const char* file;
    Kind expected;
};

class DeliveryKind : public ::testing::TestWithParam<KindCase> {};

// The folder doesn't exist, so the answer can't come from the file's contents.
TEST_P(DeliveryKind, FollowsTheNameExtensionAlone)
{
    EXPECT_EQ(Delivery::kind(QUrl::fromLocalFile(QStringLiteral("/nowhere/") + QLatin1String(GetParam().file))),
              GetParam().expected);
}

// Upper and lower case count alike. A name that is nothing but ".jpg" has no extension and falls
// under other, as does an extension that isn't known.
INSTANTIATE_TEST_SUITE_P(
    Names, DeliveryKind,
    ::testing::Values(KindCase{"Jpeg", "IMG_1.JPG", Kind::pictures}, KindCase{"Heic", "a.heic", Kind::pictures},
                      KindCase{"Movie", "clip.mov", Kind::video}, KindCase{"Sound", "song.m4a", Kind::audio},
                      KindCase{"Pdf", "report.pdf", Kind::documents}, KindCase{"Pages", "notes.pages", Kind::documents},
                      KindCase{"Word", "letter.DOCX", Kind::documents},
                      KindCase{"PlainText", "readme.txt", Kind::documents},
                      KindCase{"UnknownExtension", "data.qqzx", Kind::other},
                      KindCase{"NoExtension", "Makefile", Kind::other}, KindCase{"DotFileOnly", ".jpg", Kind::other}),
    [](const auto& info) { return std::string(info.param.name); });

struct ComponentCase {
    const char* name;
    QString text;
    bool accepted;
};

class DeliveryComponent : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(DeliveryComponent, AcceptsOnlyPlainNamesThatFit)
{
    // The returned name is ignored; the test asks just whether the text is refused, and with which
    // message.
    const QString failure = failureOf([&] { Delivery::component(GetParam().text); });
    if (GetParam().accepted)
        EXPECT_EQ(failure, QString());
    else
        EXPECT_EQ(failure, QStringLiteral(
                               "A filename is too long or contains an unsupported character. Try a shorter pattern."));
}

// The limit counts UTF-8 bytes, not characters: 239 pass and 240 don't, so 120 letters of two
// bytes each are already too many. The Nul case joins its parts, so that the zero character sits
// inside the string instead of ending it.
INSTANTIATE_TEST_SUITE_P(
    Names, DeliveryComponent,
    ::testing::Values(ComponentCase{"Plain", QStringLiteral("Trip 2.jpg"), true},
                      ComponentCase{"Empty", QString(), false},
                      ComponentCase{"LeadingDot", QStringLiteral(".hidden"), false},
                      ComponentCase{"Slash", QStringLiteral("a/b"), false},
                      ComponentCase{"Colon", QStringLiteral("10:30.jpg"), false},
                      ComponentCase{"Nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
                      ComponentCase{"Bytes239", QString(239, u'x'), true},
                      ComponentCase{"Bytes240", QString(240, u'x'), false},
                      ComponentCase{"MultiByteOver", QString(120, QChar(0x00E9)), false}), // 240 bytes in UTF-8
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryPlan, CollisionsAreNumberedIgnoringCaseAndKeepTheirOwnExtension)
{
    const Delivery::Plan planned =
        plan(recipeWith({O::select}), {item(QStringLiteral("A.jpg"), "one"), item(QStringLiteral("a.JPG"), "two")});
    // Both names are equal once case is ignored, so the second is numbered. The number goes before
    // the extension, which keeps its own capitals.
    EXPECT_EQ(relatives(planned), (QStringList{QStringLiteral("A.jpg"), QStringLiteral("a 2.JPG")}));
}

TEST_F(DeliveryPlan, RenamePatternsNumberRowsAndCollisionsApart)
{
    const QDateTime may = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    Recipe dated = recipeWith({O::rename});
    dated.pattern = QStringLiteral("{date} {n}");
    // {n} counts the rows with three digits from 001, and {date} is the file's modification date.
    // These names already differ, so no collision number is added.
    EXPECT_EQ(
        relatives(plan(dated, {item(QStringLiteral("x.jpg"), "1", may), item(QStringLiteral("y.jpg"), "2", may)})),
        (QStringList{QStringLiteral("2024-05-01 001.jpg"), QStringLiteral("2024-05-01 002.jpg")}));

    Recipe trip = recipeWith({O::rename});
    trip.pattern = QStringLiteral("Trip");
    // Without a token each row gets the same name. The first keeps it bare and the later ones are
    // numbered from 2, which is the collision numbering and not {n}.
    EXPECT_EQ(relatives(plan(trip, {item(QStringLiteral("p.jpg"), "1"), item(QStringLiteral("q.jpg"), "2"),
                                    item(QStringLiteral("r.jpg"), "3")})),
              (QStringList{QStringLiteral("Trip.jpg"), QStringLiteral("Trip 2.jpg"), QStringLiteral("Trip 3.jpg")}));

    // The file's own name goes in last, so token-like text in it stays as it is.
    Recipe named = recipeWith({O::rename});
    named.pattern = QStringLiteral("{kind}-{name}");
    EXPECT_EQ(relatives(plan(named, {item(QStringLiteral("{n}.txt"))})),
              QStringList{QStringLiteral("Documents-{n}.txt")});
}

TEST_F(DeliveryPlan, ExactDuplicatesKeepTheFirstInInputOrder)
{
    const Delivery::Plan planned =
        plan(recipeWith({O::unique}), {item(QStringLiteral("c.txt"), "same"), item(QStringLiteral("a.txt"), "same"),
                                       item(QStringLiteral("u.txt"), "other"), item(QStringLiteral("b.txt"), "same")});
    // The copy that stays is the first one given, c.txt, although a.txt comes first by name.
    // Duplicates have their own count beside `skipped`, and the summary's "excluded" adds the two.
    EXPECT_EQ(relatives(planned), (QStringList{QStringLiteral("c.txt"), QStringLiteral("u.txt")}));
    EXPECT_EQ(planned.duplicates, 2);
    EXPECT_EQ(planned.skipped, 0);
    EXPECT_EQ(planned.omitted,
              (QStringList{QStringLiteral("a.txt · exact duplicate"), QStringLiteral("b.txt · exact duplicate")}));
    EXPECT_EQ(planned.exclusionSummary(), QStringLiteral("2 duplicates"));
    EXPECT_EQ(planned.summary(), QStringLiteral("2 ready  ·  2 excluded"));
}

TEST_F(DeliveryPlan, DuplicatesInALargeBatchAreJudgedInInputOrder)
{
    // Enough files for the digests to be read side by side: the outcome must not depend on which
    // digest is ready first.
    QList<Organizer::Item> batch;
    QStringList expected;
    for (int i = 0; i < 200; ++i) {
        // The contents repeat every seven files, so the first seven stay and 200 - 7 = 193 are
        // duplicates. Names count down from f199 while the input goes forward, so sorting by name
        // anywhere would give other survivors.
        batch.append(item(QStringLiteral("f%1.txt").arg(199 - i), QByteArray::number(i % 7)));
        if (i < 7)
            expected.append(QStringLiteral("f%1.txt").arg(199 - i));
    }
    const Delivery::Plan planned = plan(recipeWith({O::unique}), batch);
    EXPECT_EQ(relatives(planned), expected);
    EXPECT_EQ(planned.duplicates, 193);
    // The eighth file, i = 7, is the first to repeat a content and is named f192; the last one, i
    // = 199, is f0.
    EXPECT_EQ(planned.omitted.first(), QStringLiteral("f192.txt · exact duplicate"));
    EXPECT_EQ(planned.omitted.last(), QStringLiteral("f0.txt · exact duplicate"));

    // A file that vanished stops the plan, but a name that cannot be made before it stops it first.
    batch.insert(150, item(QStringLiteral("a:b.txt"), "unique"));
    // The deleted file stands at 180, behind the bad name at 150. Its snapshot stays in the batch,
    // so the loss shows when its content is read.
    QFile::remove(batch.at(180).url.toLocalFile());
    // The digest that fails belongs to a later file, so the error for the earlier name has to win,
    // however the reads are timed.
    EXPECT_TRUE(failureOf([&] { plan(recipeWith({O::unique}), batch); }).startsWith(QStringLiteral("“a:b.txt”")));
    batch.removeAt(150);
    // With the bad name gone, the missing file is the one fault left. Any standard exception will
    // do, as this check doesn't fix the type or the message.
    EXPECT_THROW(plan(recipeWith({O::unique}), batch), std::exception);
}

TEST_F(DeliveryPlan, AFileReachedThroughALinkedParentIsPlannedOnce)
{
    files::write(files::root() + QStringLiteral("/Real/photo.jpg"), images::encoded(images::drawn(), "jpeg"));
    files::write(files::root() + QStringLiteral("/Real/other.jpg"), images::encoded(images::drawn({40, 30}), "jpeg"));
    files::link(files::root() + QStringLiteral("/Linked"), files::root() + QStringLiteral("/Real"));
    const QUrl viaLink = QUrl::fromLocalFile(files::root() + QStringLiteral("/Linked/photo.jpg"));
    const QUrl real = QUrl::fromLocalFile(files::root() + QStringLiteral("/Real"));

    // As a preview runs it: the selection, then the plan of what it took. Without the unique step
    // nothing else would notice that the two paths hold one file.
    for (const Recipe::Steps& steps : {Recipe::Steps{O::select}, Recipe::Steps{O::resize, O::sort}}) {
        // The linked path is given first and the real folder second, so the folder's photo.jpg is
        // the repeat. The selection leaves it out, and the plan has to take over that omission.
        const Delivery::Selection selection = Delivery::selection({viaLink, real});
        const Delivery::Plan planned = Delivery::makePlan(recipeWith(steps), selection.items, now, selection.omitted);
        ASSERT_EQ(planned.rows.size(), 2);
        // The path that came first is kept as it was given, through the link, and isn't replaced
        // by the real one.
        EXPECT_EQ(planned.rows.at(0).source.url, viaLink);
        EXPECT_EQ(planned.rows.at(1).source.url.fileName(), QStringLiteral("other.jpg"));
        EXPECT_EQ(planned.omitted, QStringList{QStringLiteral("photo.jpg · unavailable or repeated")});
        EXPECT_EQ(planned.skipped, 1);
        EXPECT_EQ(planned.summary(), QStringLiteral("2 ready  ·  1 excluded"));
    }
}

TEST_F(DeliveryPlan, ImageStepsTakeSingleStillPicturesOnly)
{
    Recipe recipe = recipeWith({O::resize});
    recipe.edge = 64;
    const Delivery::Plan planned = plan(
        recipe,
        {item(QStringLiteral("photo.jpg"), images::encoded(images::drawn(), "jpeg")),
         item(QStringLiteral("moving.gif"), images::animatedGif()), item(QStringLiteral("notes.txt")),
         item(QStringLiteral("pages.tiff"), images::twoPageTiff()), item(QStringLiteral("broken.png"), "no picture")},
        {QStringLiteral("gone.jpg")});
    // Resizing without a convert step gives PNG, so the planned extension changes even though the
    // source is a JPEG.
    EXPECT_EQ(relatives(planned), QStringList{QStringLiteral("photo.png")});
    // Names passed in as omitted come first, then the plan's own in input order. The text file is
    // refused for its kind, while broken.png has the right extension and fails once its content is
    // read, hence the different reasons.
    EXPECT_EQ(planned.omitted, (QStringList{QStringLiteral("gone.jpg · unavailable or repeated"),
                                            QStringLiteral("moving.gif · unsupported, animated or unreadable image"),
                                            QStringLiteral("notes.txt · requires a still image"),
                                            QStringLiteral("pages.tiff · unsupported, animated or unreadable image"),
                                            QStringLiteral("broken.png · unsupported, animated or unreadable image")}));
    // Four refused here plus the one handed in; files omitted earlier count as skipped as well.
    EXPECT_EQ(planned.skipped, 5);
    EXPECT_EQ(planned.exclusionSummary(), QStringLiteral("5 skipped"));
}

TEST_F(DeliveryPlan, VeryLargePicturesNeedAResizeStep)
{
    const Organizer::Item large = item(QStringLiteral("large.jpg"), images::flatJpeg({12000, 9000}));
    const Delivery::Plan converted = plan(recipeWith({O::convert}), {large});
    // The plan leaves the picture out with a reason instead of throwing, so one oversized file
    // doesn't stop the others. Adding a resize step lets the same item through.
    EXPECT_TRUE(converted.rows.isEmpty());
    EXPECT_EQ(converted.omitted, QStringList{QStringLiteral("large.jpg · requires a resize step")});
    EXPECT_EQ(relatives(plan(recipeWith({O::convert, O::resize}), {large})), QStringList{QStringLiteral("large.jpeg")});
}

TEST_F(DeliveryPlan, FiltersInOrderWithTheirReasons)
{
    const QDateTime old = now.addSecs(-30 * 86400);
    // With a limit of 30 days, a file exactly 30 days old passes and one of 29.9 days doesn't, so
    // the limit itself is included.
    const QDateTime young = now.addSecs(qint64(-29.9 * 86400));
    // 400 × 300 stored, turned by orientation 6: it measures 300 × 400.
    const QByteArray turned = images::withOrientation(images::encoded(images::drawn({400, 300}), "jpeg"), 6);
    const Organizer::Item turnedItem = item(QStringLiteral("trip turned.jpg"), turned, old);
    Recipe recipe = recipeWith({O::select});
    recipe.kind = Kind::pictures;
    recipe.contains = QStringLiteral("TRIP");
    recipe.minimumWidth = 301;
    recipe.olderDays = 30;
    const Delivery::Plan planned = plan(recipe, {item(QStringLiteral("trip notes.txt"), "t", old),
                                                 item(QStringLiteral("home.png"), picture(), old), turnedItem,
                                                 item(QStringLiteral("Trip young.png"), picture({400, 300}), young),
                                                 item(QStringLiteral("trip old.png"), picture({400, 300}), old)});
    // The name filter ignores case, so "TRIP" finds "trip old.png", the one file to pass all four
    // filters.
    EXPECT_EQ(relatives(planned), QStringList{QStringLiteral("trip old.png")});
    // The first filter to fail gives the reason. home.png is just 48 pixels wide and would fail on
    // width as well, but the name is checked earlier.
    EXPECT_EQ(planned.omitted,
              (QStringList{QStringLiteral("trip notes.txt · file type"), QStringLiteral("home.png · name filter"),
                           QStringLiteral("trip turned.jpg · width or age filter"),
                           QStringLiteral("Trip young.png · width or age filter")}));

    recipe.minimumWidth = 300; // the turned photo's displayed width
    EXPECT_EQ(plan(recipe, {turnedItem}).rows.size(), 1);

    Recipe widths = recipeWith({O::select});
    widths.minimumWidth = 100;
    // A sound file has no width, and a minimum width excludes it instead of letting it pass
    // unmeasured.
    EXPECT_EQ(plan(widths, {item(QStringLiteral("song.mp3"))}).omitted,
              QStringList{QStringLiteral("song.mp3 · width or age filter")});
}

TEST_F(DeliveryPlan, BucketsNameTheFolders)
{
    Recipe byExtension = recipeWith({O::sort, O::convert});
    byExtension.bucket = Recipe::Bucket::ext;
    byExtension.format = Recipe::Format::png;
    // The folder follows the extension of the output and not of the source: a JPEG converted to
    // PNG lands in "PNG".
    EXPECT_EQ(relatives(plan(byExtension, {item(QStringLiteral("a.jpg"), images::encoded(images::drawn(), "jpeg"))})),
              QStringList{QStringLiteral("PNG/a.png")});

    Recipe byAge = recipeWith({O::sort});
    byAge.bucket = Recipe::Bucket::age;
    // One day is the border: 23 hours old is Recent and 25 hours old is Archive. A date in the
    // future counts as Recent.
    byAge.archiveDays = 1;
    EXPECT_EQ(relatives(plan(byAge, {item(QStringLiteral("fresh.txt"), "1", now.addSecs(-23 * 3600)),
                                     item(QStringLiteral("future.txt"), "2", now.addSecs(3600)),
                                     item(QStringLiteral("old.txt"), "3", now.addSecs(-25 * 3600))})),
              (QStringList{QStringLiteral("Recent/fresh.txt"), QStringLiteral("Recent/future.txt"),
                           QStringLiteral("Archive/old.txt")}));

    Recipe byPixels = recipeWith({O::sort});
    byPixels.bucket = Recipe::Bucket::pixels;
    // Sizes name the folder for pictures; a file without pixels goes to "Other" and stays in the
    // plan.
    EXPECT_EQ(
        relatives(plan(byPixels, {item(QStringLiteral("p.png"), picture({40, 30})), item(QStringLiteral("n.txt"))})),
        (QStringList{QStringLiteral("40 × 30/p.png"), QStringLiteral("Other/n.txt")}));

    Recipe byMonth = recipeWith({O::sort});
    byMonth.bucket = Recipe::Bucket::month;
    EXPECT_EQ(relatives(plan(byMonth, {item(QStringLiteral("m.txt"), "m", QDateTime(QDate(2024, 5, 9), QTime(9, 0)))})),
              QStringList{QStringLiteral("2024-05/m.txt")});
}

TEST_F(DeliveryPlan, ContactSheetsAndOutputWording)
{
    QList<Organizer::Item> pictures;
    for (int i = 0; i < 41; ++i)
        pictures.append(item(QStringLiteral("p%1.png").arg(i), picture({16, 12})));
    pictures.append(item(QStringLiteral("notes.txt")));

    // A contact sheet alone doesn't restrict the files, so the text file is kept and counted: 42
    // files, while the 41 pictures need three sheets.
    const Delivery::Plan copies = plan(recipeWith({O::proof}), pictures);
    EXPECT_EQ(copies.output.sheets, 3);
    EXPECT_EQ(copies.output.description(), QStringLiteral("42 files + 3 contact sheets"));

    // Cleaning works on images, so the text file is now skipped, and the outputs are called proofs
    // instead of files.
    const Delivery::Plan proofs = plan(recipeWith({O::proof, O::clean}), pictures);
    EXPECT_EQ(proofs.output.description(), QStringLiteral("41 proofs + 3 contact sheets"));
    EXPECT_EQ(proofs.exclusionSummary(), QStringLiteral("1 skipped"));

    // Built by hand to check the singular and plural forms, which the batch above doesn't reach.
    EXPECT_EQ((Delivery::OutputSummary{1, 0, false}).description(), QStringLiteral("1 file"));
    EXPECT_EQ((Delivery::OutputSummary{20, 1, true}).description(), QStringLiteral("20 proofs + 1 contact sheet"));
    Delivery::Plan oneDuplicate;
    oneDuplicate.duplicates = 1;
    EXPECT_EQ(oneDuplicate.exclusionSummary(), QStringLiteral("1 duplicate"));
    EXPECT_EQ(Delivery::Plan().exclusionSummary(), QString());
}

TEST_F(DeliveryPlan, AnUnusableNameStopsThePlanAndNamesTheFile)
{
    const Organizer::Item colon = item(QStringLiteral("10:30 meeting.txt"));
    // Selecting keeps the source's own name, so its colon becomes a fault of the output name. It
    // stops the whole plan and names the file, unlike an unsuitable picture, which is just left
    // out.
    EXPECT_EQ(failureOf([&] { plan(recipeWith({O::select}), {colon}); }),
              QStringLiteral("“10:30 meeting.txt”: A filename is too long or contains an unsupported character. Try a "
                             "shorter pattern."));
    Recipe renamed = recipeWith({O::rename});
    renamed.pattern = QStringLiteral("meeting {n}");
    // The same file is fine once a pattern replaces its name: the check is on the planned name,
    // not on the source's.
    EXPECT_EQ(relatives(plan(renamed, {colon})), QStringList{QStringLiteral("meeting 001.txt")});
}

TEST_F(DeliveryPlan, TakesAtMostABatchOfItems)
{
    QList<Organizer::Item> batch;
    // Snapshots made by hand, with nothing written to disk, so a plan that just selects has to
    // work without opening the files. Each gets its own number, i + 1, to keep the items distinct.
    for (int i = 0; i < Delivery::batchLimit; ++i)
        batch.append(Organizer::Item{QUrl::fromLocalFile(files::root() + QStringLiteral("/f%1.txt").arg(i)), now, now,
                                     1, quint64(i + 1), 0});
    EXPECT_EQ(plan(recipeWith({O::select}), batch).rows.size(), Delivery::batchLimit);
    // Adding the first item again makes the batch one too long. It is refused although the extra
    // is a repeat, so the limit counts the items as given.
    batch.append(batch.first());
    EXPECT_EQ(failureOf([&] { plan(recipeWith({O::select}), batch); }), QStringLiteral("Choose up to 5,000 files."));
}

TEST_F(DeliveryPlan, RefusesAnInvalidRecipeAndAnItemOutOfScope)
{
    Recipe empty = recipeWith({});
    // A recipe without steps is refused even when there are no items to plan.
    EXPECT_EQ(failureOf([&] { plan(empty, {}); }), Recipe::invalidMessage);

    const QString downloads = files::root() + QStringLiteral("/Downloads/a.txt");
    files::write(downloads);
    const Organizer::Item outside{QUrl::fromLocalFile(downloads), now, now, 1, 1, 0};
    EXPECT_EQ(failureOf([&] {
                  // One item out of scope refuses the whole plan, even though the item before it
                  // is allowed; the plan isn't cut down to the permitted files.
                  plan(recipeWith({O::select}), {item(QStringLiteral("in.txt")), outside});
              }),
              QStringLiteral("This location is outside Quorvantelis’s file access scope."));
}

TEST_F(DeliveryPlan, CancellationStopsPlanning)
{
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // Cancelled before planning starts, so even a single small file has to end in plat::Cancelled
    // and not in a finished plan.
    cancellation.cancel();
    EXPECT_THROW(Delivery::makePlan(recipeWith({O::select}), {item(QStringLiteral("a.txt"))}, now, {}, cancellation),
                 plat::Cancelled);
}

} // namespace
