// Damaged property lists, as a corrupted disk or another program may leave them, read by every
// reader that runs at start: any bytes give a value or a clean refusal, a refused file is kept
// aside unchanged, and whatever is read can be saved again.

#include "platform/Bundle.h"
#include "platform/Defaults.h"
#include "platform/Plist.h"
#include "platform/PlistBinary.h"
#include "platform/sim/SimPrivacy.h"
#include "support/Mutator.h"
#include "support/TestEnvironment.h"

#include "PlistBytes.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using testsupport::Mutator;

// The values span the types a property list can hold, with awkward ones among them: a date with
// milliseconds, a number one above the largest signed 64-bit value, a negative integer and text
// beyond ASCII.
QVariantMap sampleSettings()
{
    return {
        {"pinned", QVariantList{QStringLiteral("tools.awake"), QStringLiteral("capture.text")}},
        {"bindings", QByteArray(R"({"window.fill":{"key":3,"modifiers":4352}})")},
        {"appearance", QStringLiteral("Dark")},
        {"dock.show", false},
        {"NSWindow Frame Quorvantelis", QVariantList{qint64(120), qint64(90), qint64(1100), qint64(800)}},
        {"permissions.resume",
         QVariantMap{{"id", QStringLiteral("capture.text")},
                     {"expires", QDateTime(QDate(2026, 3, 1), QTime(9, 30, 0, 125), QTimeZone::utc())}}},
        {"pointer.speed", 0.75},
        {"hyper.delay", qint64(-1)},
        {"large", quint64(1) << 63},
        {"note", QStringLiteral("Café — ✓")},
    };
}

// Close to sampleSettings() but not equal: it has no "large" entry, its date has whole seconds
// only, and its note is written with character references, so the XML reader has to resolve them.
const QByteArray settingsXml = plisttest::xmlDocument(R"(<dict>
<key>pinned</key><array><string>tools.awake</string><string>capture.text</string></array>
<key>bindings</key><data>eyJ3aW5kb3cuZmlsbCI6eyJrZXkiOjMsIm1vZGlmaWVycyI6NDM1Mn19</data>
<key>appearance</key><string>Dark</string>
<key>dock.show</key><false/>
<key>NSWindow Frame Quorvantelis</key><array><integer>120</integer><integer>90</integer><integer>1100</integer>
<integer>800</integer></array>
<key>permissions.resume</key><dict><key>id</key><string>capture.text</string>
<key>expires</key><date>2026-03-01T09:30:00Z</date></dict>
<key>pointer.speed</key><real>0.75</real>
<key>hyper.delay</key><integer>-1</integer>
<key>note</key><string>Caf&#233; &amp; more</string>
</dict>)");

// Ignores the input and returns a new list of nested arrays, since a binary list cannot be
// deepened by inserting bytes without breaking its offsets. The unused parameter keeps the
// signature the same as nestXml's.
QByteArray nestBinary(const QByteArray&, int depth)
{
    return plisttest::binaryNesting(depth);
}

// Puts a new key with `depth` nested arrays just inside the first dictionary, whose opening tag is
// 6 characters long. Depth 2 gives <array><array></array></array>. If the tag has been damaged
// away, the text goes in at the very start.
QByteArray nestXml(const QByteArray& inner, int depth)
{
    QByteArray out = inner;
    const qsizetype at = out.indexOf("<dict>");
    const QByteArray deep =
        "<key>deep</key>" + QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth);
    out.insert(at < 0 ? 0 : at + 6, deep);
    return out;
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that care
// check for its existence separately.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Removing first means each input lands in a new file, not in one an earlier round left behind.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Leaves only `keep` in the folder, so kept-aside copies of earlier inputs never pile up.
void clearFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

TEST(PlistFuzz, ReadingNeverFailsBadlyAndWhatIsReadSavesTheSame)
{
    const QByteArray binary = plat::Plist::toBinary(sampleSettings()).value();
    Mutator mutator({binary, settingsXml}, 1);
    // One mutator holds both formats here, so the kind of nesting is chosen from the first bytes
    // of the input at hand.
    mutator.nest = [](const QByteArray& inner, int depth) {
        return inner.startsWith("bplist") ? nestBinary(inner, depth) : nestXml(inner, depth);
    };
    int read = 0, refused = 0;
    testsupport::fuzz(mutator, 6000, [&](const QByteArray& input) {
        const auto value = plat::Plist::fromData(input);
        ++(value ? read : refused);
        if (!value)
            return true;
        const auto saved = plat::Plist::toBinary(*value);
        if (!saved)
            return false; // read but not writable: every later save would fail
        // The size the settings store reckons with before it stores a value is the size written.
        if (plat::PlistBinary::fileSize(plat::PlistBinary::footprint(*value)) != quint64(saved->size()))
            return false;
        // The first saving is compared with the second, not with the input, because the same value
        // can be laid out in many ways. Once saved by this program, reading and saving again must
        // give the same bytes.
        const auto again = plat::Plist::fromData(*saved);
        return again && plat::Plist::toBinary(*again) == saved;
    });
    // Both roads are taken, or the mutations say little.
    EXPECT_GT(read, 200);
    // Of 6000 inputs more than 200 must be read and more than 600 refused.
    EXPECT_GT(refused, 600);
}

class SettingsFileFuzz : public ::testing::TestWithParam<bool> {};

// Opens each damaged file as the settings store. A refused file must be moved aside byte for byte,
// leaving nothing under its old name and no settings. An accepted one must survive every typed
// read, take a new key, save, and hold the same settings when opened again.
TEST_P(SettingsFileFuzz, EveryFileOpensOrIsKeptAsideUnchanged)
{
    const bool xml = GetParam();
    const QString folder = testsupport::FreshWorld::home() + QStringLiteral("/Fuzz");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/settings.plist");
    Mutator mutator({xml ? settingsXml : plat::Plist::toBinary(sampleSettings()).value()}, xml ? 2 : 3);
    // Only one format is used in each run, so the nesting function is fixed here instead of being
    // chosen per input.
    mutator.nest = xml ? nestXml : nestBinary;
    testsupport::fuzz(mutator, 2500, [&](const QByteArray& input) {
        clearFolder(folder);
        writeAll(path, input);
        // Opening reads the file at once; a path in keptAside() is the sign that it was refused.
        plat::Defaults defaults(path);
        if (!defaults.keptAside().isEmpty())
            return readAll(defaults.keptAside()) == input && !QFile::exists(path) && defaults.stored().isEmpty();
        // Every typed read copes with whatever type a key holds.
        const QVariantMap stored = defaults.stored();
        // The results are dropped: a key of the wrong type only has to be survived. The loop goes
        // over a local copy of the settings.
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            defaults.boolean(it.key());
            defaults.integer(it.key());
            defaults.real(it.key());
            defaults.string(it.key());
            defaults.stringList(it.key());
            defaults.data(it.key());
            defaults.array(it.key());
            defaults.dictionary(it.key());
        }
        defaults.set(QStringLiteral("fuzz.probe"), true);
        if (!defaults.synchronize())
            return false;
        // A second store on the same path sees only what reached the disk. It is compared in
        // encoded form, so a value whose type changed on the way, such as true turned into 1,
        // counts as a difference.
        plat::Defaults reopened(path);
        QVariantMap expected = stored;
        expected.insert(QStringLiteral("fuzz.probe"), true);
        return reopened.keptAside().isEmpty() &&
               plat::Plist::toBinary(reopened.stored()) == plat::Plist::toBinary(expected);
    });
}

INSTANTIATE_TEST_SUITE_P(Formats, SettingsFileFuzz, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "xml" : "binary"); });

// Works like the settings test, but on the simulated privacy database, whose entries are also read
// and granted anew after damage.
TEST(PlistFuzz, PrivacyDatabaseOpensOrIsKeptAside)
{
    const QString folder = testsupport::FreshWorld::home() + QStringLiteral("/Fuzz");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/SimulatedPrivacy.plist");
    // The seed mixes booleans and numbers for the services and nests lists inside dictionaries, so
    // damage reaches each level of the structure.
    const QVariantMap database{
        {"accessibility", true},
        {"screen", false},
        {"input", qint64(0)},
        {"automation", QVariantMap{{"com.apple.finder", qint64(1)}, {"com.apple.Notes", qint64(2)}}},
        {"listed", QVariantList{QStringLiteral("screen")}},
        {"others", QVariantMap{{"accessibility", QVariantList{QVariantMap{{"path", QStringLiteral("/Old/Quorvantelis")},
                                                                          {"on", true}}}}}}};
    const QByteArray xml = plisttest::xmlDocument(
        "<dict><key>accessibility</key><true/><key>input</key><integer>1</integer><key>automation</key>"
        "<dict><key>com.apple.Music</key><integer>1</integer></dict></dict>");
    Mutator mutator({plat::Plist::toBinary(database).value(), xml}, 4);
    mutator.nest = [](const QByteArray& inner, int depth) {
        return inner.startsWith("bplist") ? nestBinary(inner, depth) : nestXml(inner, depth);
    };
    int round = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        clearFolder(folder);
        writeAll(path, input);
        plat::SimPrivacy privacy;
        privacy.persistTo(path);
        // The copy set aside is found by its name. The folder was cleared at the start of the
        // round, so a match can only come from this input.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("*.unreadable-*")});
        if (!aside.isEmpty() && readAll(folder + QLatin1Char('/') + aside.first()) != input)
            return false;
        // The answer is not looked at; the call only has to cope with whatever type the damage
        // left in the automation entries.
        privacy.automationStatus(QStringLiteral("com.apple.finder"), true, false);
        for (const auto service :
             {plat::SimPrivacy::Service::accessibility, plat::SimPrivacy::Service::screenRecording})
            for (const auto& entry : privacy.entries(service))
                if (entry.path.isEmpty())
                    return false;
        // Saving waits for the disk: every eighth input shows that new decisions are kept.
        if (round++ % 8 != 0)
            return true;
        // Runs for rounds 0, 8, 16 and so on. A second object on the same path has to find the
        // grant on disk, whether the damaged file was read or set aside. relaunch() comes before
        // the question of what is in effect.
        privacy.grant(plat::SimPrivacy::Service::screenRecording);
        plat::SimPrivacy relaunched;
        relaunched.persistTo(path);
        relaunched.relaunch();
        return relaunched.effective(plat::SimPrivacy::Service::screenRecording);
    });
}

// This list belongs to another application's bundle, so unlike the program's own files it must
// never be moved aside or rewritten, however damaged.
TEST(PlistFuzz, AddedApplicationInfoIsReadOrRefusedAndNeverTouched)
{
    const QString bundle = testsupport::FreshWorld::home() + QStringLiteral("/Applications/Fuzz.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents"));
    const QString info = bundle + QStringLiteral("/Contents/Info.plist");
    const QVariantMap plist{{"CFBundleIdentifier", QStringLiteral("com.example.Fuzz")},
                            {"CFBundleName", QStringLiteral("Fuzz")},
                            {"CFBundleVersion", QStringLiteral("1.0")},
                            {"LSMinimumSystemVersion", QStringLiteral("13.0")}};
    const QByteArray xml = plisttest::xmlDocument("<dict><key>CFBundleIdentifier</key><string>com.example.Fuzz"
                                                  "</string><key>CFBundleName</key><string>Fuzz</string></dict>");
    Mutator mutator({plat::Plist::toBinary(plist).value(), xml}, 5);
    mutator.nest = [](const QByteArray& inner, int depth) {
        return inner.startsWith("bplist") ? nestBinary(inner, depth) : nestXml(inner, depth);
    };
    // The folder needs no clearing, since each input replaces the one file. An identifier may be
    // missing, but one that is given must not be empty, and the file must still hold exactly the
    // input after the read.
    testsupport::fuzz(mutator, 2000, [&](const QByteArray& input) {
        writeAll(info, input);
        const auto identifier = plat::Bundle::identifier(bundle);
        return readAll(info) == input && (!identifier || !identifier->isEmpty());
    });
}

} // namespace
