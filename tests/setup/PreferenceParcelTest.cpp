/*
 * Takes a settings record through three stages: decode judges the structure of raw bytes, validate
 * judges the decoded record against the features of a center, and collect gathers a record from
 * live settings. The first two are driven by tables: a row may edit a fresh sample, and the
 * message that comes out is compared with the row's text. The collect test closes the circle by
 * encoding, decoding and validating what it gathered.
 */
#include "setup/BackupFixture.h"

#include "app/CenterKeys.h"
#include "app/DecodingError.h"
#include "app/FileActionError.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

using namespace setuptest;

namespace {

// What reading a file gives: the record, or the text of the failure.
QString readingOutcome(const QByteArray& data)
{
    // The exception type tells the two kinds of failure apart. FileActionError hands on its own
    // text, so a row can expect an exact message, while DecodingError is reduced to one fixed
    // phrase. An exception of another type escapes and fails the test.
    try {
        PreferenceParcel::decode(data);
        return "read";
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    } catch (const DecodingError&) {
        return "not a backup";
    }
}

// One row: change edits the JSON of a fresh sample in place, and outcome is what readingOutcome
// must return for it. The name becomes the suffix of the test's name, so it has to be unique in
// the table and made of letters, digits and underscores.
struct DecodeCase {
    const char* name;
    std::function<void(QJsonObject&)> change;
    QString outcome;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing row would be shown as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes plain ints so that rows can also build chords decode must refuse, such as key 127.
QJsonObject chord(int key, int modifiers)
{
    return Chord{std::uint32_t(key), std::uint32_t(modifiers)}.toJson();
}

// Gives tool.0 to tool.(count - 1) with no repeats, so a refused list fails for its length and not
// for a duplicate. 512 of these ids still read, because matching pins with the catalogue is left
// to validate.
QJsonArray distinctPins(int count)
{
    QJsonArray pins;
    for (int i = 0; i < count; ++i)
        pins.append(QString("tool.%1").arg(i));
    return pins;
}

// QJson values are copies, so the edited object goes back into the array and the array back into
// the file; without both steps the edit would be lost. The file must hold at least one workflow.
void setWorkflowText(QJsonObject& file, const char* key, const QString& text)
{
    QJsonArray workflows = file["workflows"].toArray();
    QJsonObject first = workflows[0].toObject();
    first[key] = text;
    workflows[0] = first;
    file["workflows"] = workflows;
}

// Keep these two above decodeCases: namespace-scope objects in one file are initialised in the
// order they are defined, and the rows copy their text from here.
const QString invalid = PreferenceParcel::invalidMessage;
const QString read = "read";

class ParcelDecode : public BackupFixture, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ParcelDecode, ChecksTheFileStructurally)
{
    QJsonObject file = sample().toJson();
    GetParam().change(file);
    EXPECT_EQ(readingOutcome(bytes(file)), GetParam().outcome);
}

// "not a backup" marks a missing member or a wrong JSON type; invalid marks a value of the right
// type that is refused. Limits are probed from both sides where it matters, as with 512 and 513
// pins. WorkflowHundredHeavyCharacters looks like 100 characters but holds 100 × 11 = 1100 UTF-16
// units, one letter and ten combining marks each time.
const DecodeCase decodeCases[] = {
    {"Sample", [](QJsonObject&) {}, read},
    {"FormatInAnotherCase", [](QJsonObject& f) { f["format"] = "quorvantelis.settings"; }, invalid},
    {"Version2", [](QJsonObject& f) { f["version"] = 2; }, invalid},
    {"EmptyAppearance", [](QJsonObject& f) { f["appearance"] = ""; }, invalid},
    {"UnknownSymbol", [](QJsonObject& f) { f["symbol"] = "gearshape"; }, invalid},
    {"Pins512", [](QJsonObject& f) { f["pins"] = distinctPins(512); }, read},
    {"Pins513", [](QJsonObject& f) { f["pins"] = distinctPins(513); }, invalid},
    {"PinTwice",
     [](QJsonObject& f) {
         f["pins"] = QJsonArray{"window.fill", "audio.mute", "window.fill"};
     },
     invalid},
    {"ShiftF5",
     [](QJsonObject& f) {
         f["bindings"] = QJsonObject{{"capture.text", chord(96, 0x200)}};
     },
     read},
    {"F5Alone",
     [](QJsonObject& f) {
         f["bindings"] = QJsonObject{{"capture.text", chord(96, 0)}};
     },
     read},
    {"ShiftLetter",
     [](QJsonObject& f) {
         // Modifier 0x200 is enough for key 96 but not for key 0, so the modifiers a chord needs
         // depend on its key.
         f["bindings"] = QJsonObject{{"capture.text", chord(0, 0x200)}};
     },
     invalid},
    {"ShiftUnlabelledKey",
     [](QJsonObject& f) {
         f["bindings"] = QJsonObject{{"capture.text", chord(90, 0x200)}};
     },
     invalid},
    {"CapsLockBit",
     [](QJsonObject& f) {
         // 0x500 is the 0x100 of the neighbouring rows plus 0x400. A bit outside the accepted
         // modifiers refuses the chord; it is not masked off.
         f["bindings"] = QJsonObject{{"capture.text", chord(17, 0x500)}};
     },
     invalid},
    {"KeyCode127",
     [](QJsonObject& f) {
         f["bindings"] = QJsonObject{{"capture.text", chord(127, 0x100)}};
     },
     invalid},
    {"SameChordTwice",
     [](QJsonObject& f) {
         // Two different tools share one chord. Uniqueness is therefore judged on the chord, as
         // the keys of a JSON object cannot repeat anyway.
         f["bindings"] = QJsonObject{{"capture.text", chord(17, 0x100)}, {"window.fill", chord(17, 0x100)}};
     },
     invalid},
    {"Bindings257",
     [](QJsonObject& f) {
         QJsonObject many;
         // All 257 chords differ, so only their number can be at fault. The key runs from 0 to 126
         // and the modifier changes at 127 and 254: i = 0, 127 and 254 all give key 0, but with
         // 0x100, 0x800 and 0x1000.
         for (int i = 0; i < 257; ++i)
             many.insert(QString("tool.%1").arg(i), chord(i % 127, i < 127 ? 0x100 : i < 254 ? 0x800 : 0x1000));
         f["bindings"] = many;
     },
     invalid},
    {"FlagOutsideTheList",
     [](QJsonObject& f) {
         f["flags"] = QJsonObject{{"audio.preview", true}};
     },
     invalid},
    {"OptionOutsideTheList",
     [](QJsonObject& f) {
         f["options"] = QJsonObject{{"window.fill", "On"}};
     },
     invalid},
    {"WorkflowBackslash", [](QJsonObject& f) { setWorkflowText(f, "contains", "a\\b"); }, invalid},
    {"WorkflowNewline", [](QJsonObject& f) { setWorkflowText(f, "contains", "a\nb"); }, invalid},
    {"WorkflowBidiOverride", [](QJsonObject& f) { setWorkflowText(f, "name", "Invoice\u202Efdp"); }, invalid},
    {"WorkflowHundredHeavyCharacters",
     [](QJsonObject& f) { setWorkflowText(f, "contains", QString("a" + QString(10, QChar(0x0301))).repeated(100)); },
     invalid},
    {"WorkflowInvalid", [](QJsonObject& f) { setWorkflowText(f, "name", ""); }, invalid},
    {"Workflows257",
     [](QJsonObject& f) {
         QJsonArray many;
         for (int i = 0; i < 257; ++i)
             many.append(Recipe().toJson());
         f["workflows"] = many;
     },
     invalid},
    {"WorkflowIdTwice",
     [](QJsonObject& f) {
         // The copies are identical in full, and that does not excuse the repeated id.
         const QJsonValue one = f["workflows"].toArray()[0];
         f["workflows"] = QJsonArray{one, one};
     },
     invalid},
    {"MissingWorkflows", [](QJsonObject& f) { f.remove("workflows"); }, "not a backup"},
    {"PinsAsText", [](QJsonObject& f) { f["pins"] = "window.fill"; }, "not a backup"},
    {"VersionAsText", [](QJsonObject& f) { f["version"] = "1"; }, "not a backup"},
    {"ExtraMemberIgnored", [](QJsonObject& f) { f["comment"] = "from the old Mac"; }, read},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParcelDecode, ::testing::ValuesIn(decodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupFixture, TheSizeLimitIsOneMebibyteToTheByte)
{
    QByteArray file = sample().encode();
    // JSON ignores trailing spaces, so the padding changes the length and nothing else. The sample
    // has to encode below the limit for the count to be positive.
    file.append(QByteArray(PreferenceParcel::maximumSize - file.size(), ' '));
    ASSERT_EQ(file.size(), PreferenceParcel::maximumSize);
    EXPECT_EQ(readingOutcome(file), "read");
    file.append(' ');
    EXPECT_EQ(readingOutcome(file), PreferenceParcel::tooLargeMessage);
    EXPECT_EQ(readingOutcome("not json"), "not a backup");
}

TEST_F(BackupFixture, TheFileIsIndentedWithSortedKeysAndReadsBackEqual)
{
    const PreferenceParcel parcel = sample();
    const QByteArray file = parcel.encode();
    const QStringList expected{"appearance", "bindings", "flags",   "format",   "options",
                               "pins",       "symbol",   "version", "workflows"};
    qsizetype at = 0;
    for (const QString& key : expected) {
        // The pattern wants a line break and exactly four spaces before the key, so members nested
        // deeper cannot match. Each key must lie beyond the one before it, which proves the order,
        // and a missing key gives -1 and fails too. The first match follows the opening brace, so
        // at can start from 0.
        const qsizetype found = file.indexOf("\n    \"" + key.toUtf8() + "\":");
        EXPECT_GT(found, at) << key.toStdString();
        at = found;
    }
    EXPECT_EQ(PreferenceParcel::decode(file), parcel);
    // QUuid writes its hex digits in lower case, so this holds only because toJson raises them.
    const QString id = parcel.workflows[0].toJson()["id"].toString();
    EXPECT_EQ(id, id.toUpper());
}

// Here the edit works on the record itself, not on its JSON, so a row reaches validate without
// passing decode's checks.
struct ValidateCase {
    const char* name;
    std::function<void(PreferenceParcel&)> change;
    QString outcome;
};

void PrintTo(const ValidateCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParcelValidate : public BackupFixture, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ParcelValidate, ChecksTheFileAgainstThisCatalogue)
{
    PreferenceParcel parcel = sample();
    GetParam().change(parcel);
    QString outcome = "valid";
    try {
        // validate reports by throwing, so the preset "valid" survives only when it returns
        // normally.
        parcel.validate(center->features());
    } catch (const FileActionError& error) {
        outcome = error.localizedDescription();
    }
    EXPECT_EQ(outcome, GetParam().outcome);
}

const QString unavailable = PreferenceParcel::unavailableMessage;
const QString unsupported = PreferenceParcel::unsupportedMessage;

// unavailable answers ids that cannot be pinned or bound here; unsupported answers a known option
// whose value is not one of its choices. Choices are compared with case: the sample's own "Click"
// passes, "click" does not.
const ValidateCase validateCases[] = {
    {"Sample", [](PreferenceParcel&) {}, "valid"},
    {"PinOfAWorkflowNotCarried", [](PreferenceParcel& p) { p.workflows.clear(); }, unavailable},
    {"PinOfAProfileOnlyTheOtherMacHas",
     [](PreferenceParcel& p) { p.pins.append("studio.workspace.6F1C2D3E-0000-4000-8000-000000000001"); }, unavailable},
    {"PinOfAChoiceSetting", [](PreferenceParcel& p) { p.pins.append("pointer.method"); }, unavailable},
    {"PinOfTheMicrophone", [](PreferenceParcel& p) { p.pins.append("studio.microphone"); }, unavailable},
    {"ShortcutOutsideTheList",
     [](PreferenceParcel& p) {
         p.bindings.insert("window.isolate", Chord{18, Chord::command});
     },
     unavailable},
    {"ShortcutOfACarriedWorkflow",
     [](PreferenceParcel& p) {
         // A workflow carried in the same record counts as an available tool, so its id may be
         // bound. The row above uses the same chord on window.isolate and is refused, which shows
         // that the tool decides and not the chord.
         p.bindings.insert(p.workflows[0].toolId(), Chord{18, Chord::command});
     },
     "valid"},
    {"OptionValueNotAChoice", [](PreferenceParcel& p) { p.options["pointer.method"] = "Physics"; }, unsupported},
    {"OptionValueOtherCase", [](PreferenceParcel& p) { p.options["pointer.method"] = "click"; }, unsupported},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParcelValidate, ::testing::ValuesIn(validateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParcelCollect, GatheringKeepsWhatMayTravelAndEachPinOnce)
{
    // A library with a workflow that may travel and one whose filter text may not.
    Recipe plain = Recipe::examples()[0];
    Recipe newline = Recipe::examples()[1];
    newline.contains = "a\nb";
    Pref::defaults().set("studio.recipes",
                         QJsonDocument(QJsonArray{plain.toJson(), newline.toJson()}).toJson(QJsonDocument::Compact));
    // The library is stored before the center is made, so that start finds both workflows.
    Center center;
    center.start();

    // Six entries shrink to two with their order kept: the second window.fill folds into the
    // first, the id of newline goes with its workflow, and the last two name things that cannot be
    // pinned.
    Pref::set(CenterKeys::pinned, QStringList{"window.fill", "window.fill", newline.toolId(), plain.toolId(),
                                              "pointer.method", "no.such.tool"});
    center.bindings().assign(Chord{17, Chord::command | Chord::shift}, "capture.text");
    center.bindings().assign(Chord{18, Chord::command}, "window.isolate"); // not a travelling shortcut
    center.bindings().assign(Chord{19, Chord::command}, plain.toolId());
    Pref::set("pointer.method", QString("Click"));
    Pref::set(CenterKeys::sessionIsland, false);

    const PreferenceParcel all = PreferenceParcel::collect(center, PreferenceParcel::Workflows::include);
    EXPECT_EQ(all.workflows, std::vector<Recipe>{plain});
    EXPECT_EQ(all.pins, (QStringList{"window.fill", plain.toolId()}));
    // QMap lists its keys sorted, so this order does not depend on the order of the assign calls
    // above.
    EXPECT_EQ(all.bindings.keys(), (QStringList{"capture.text", plain.toolId()}));
    // The record holds a full set of switches and options, not just those written: this test sets
    // one of each, yet 12 and 6 are gathered.
    EXPECT_EQ(all.flags.size(), 12);
    EXPECT_FALSE(all.flags.value(CenterKeys::sessionIsland));
    EXPECT_EQ(all.options.value("pointer.method"), "Click");
    EXPECT_EQ(all.options.size(), 6);
    // The pin list repeats a tool, yet what is gathered reads back on this Mac.
    EXPECT_NO_THROW(PreferenceParcel::decode(all.encode()).validate(center.features()));

    // Leaving the workflows out must also remove the pins and shortcuts that name them, or
    // validate would refuse the record as unavailable.
    const PreferenceParcel none = PreferenceParcel::collect(center, PreferenceParcel::Workflows::exclude);
    EXPECT_TRUE(none.workflows.empty());
    EXPECT_EQ(none.pins, QStringList{"window.fill"});
    EXPECT_EQ(none.bindings.keys(), QStringList{"capture.text"});
    center.stop();
}

} // namespace
