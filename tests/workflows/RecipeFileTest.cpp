// Workflow files: what `Recipe::decode` reads, refuses and gives a new id.

#include "workflows/Recipe.h"

#include "app/DecodingError.h"
#include "app/FileActionError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using O = Recipe::Operation;

// Turns a JSON object into the bytes `decode` expects, so a test can damage one key and leave the
// rest as `toJson` wrote it.
QByteArray file(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

// The error's text when `decode` refuses, or none when it reads.
struct Outcome {
    // At most one flag is set. Both false means a FileActionError ended the read, and only then
    // does `message` hold text.
    bool read = false;
    bool decodingError = false;
    QString message;
};

// Folds the two expected exception types into a value that tests can compare. Any other exception
// passes through and fails the test that called it.
Outcome decode(const QByteArray& data)
{
    try {
        Recipe::decode(data);
        return {true};
    } catch (const DecodingError&) {
        return {false, true};
    } catch (const FileActionError& error) {
        return {false, false, error.localizedDescription()};
    }
}

// `change` edits the JSON of a default workflow in place, so a row differs from a readable file
// only by what it changes.
struct FileCase {
    const char* name;
    std::function<void(QJsonObject&)> change;
    // Empty: read; "decoding": the decoder's error; else the FileActionError's text.
    const char* expected;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecipeFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(RecipeFile, ReadsOrRefusesWithItsMessage)
{
    QJsonObject json = Recipe().toJson();
    GetParam().change(json);
    const Outcome outcome = decode(file(json));
    const QString expected = QString::fromUtf8(GetParam().expected);
    // The last branch needs no check of the flags: a successful read and a DecodingError both
    // leave `message` empty, so neither can match an expected text.
    if (expected.isEmpty())
        EXPECT_TRUE(outcome.read);
    else if (expected == "decoding")
        EXPECT_TRUE(outcome.decodingError);
    else
        EXPECT_EQ(outcome.message, expected);
}

// Spelled out here, so rewording the message that `decode` reports makes these rows fail.
const char* const invalid = "Use a simple workflow name, valid step values and at least one step.";

// The rows separate two stages. A missing key or a value of the wrong kind is a decoding error, as
// with edge 1080.5, which is no whole number. A value that reads but breaks a limit gets the
// validation message, as with edge 15. Tabs, line breaks and invisible direction or separator
// characters are refused in the texts, while accents and curly quotes pass.
const FileCase fileCases[] = {
    {"AsWritten", [](QJsonObject&) {}, ""},
    {"FormatCaseName", [](QJsonObject& j) { j["format"] = "jpg"; }, "decoding"},
    {"EdgeFraction", [](QJsonObject& j) { j["edge"] = 1080.5; }, "decoding"},
    {"MissingArchiveDays", [](QJsonObject& j) { j.remove("archiveDays"); }, "decoding"},
    {"ExtraKeyIgnored", [](QJsonObject& j) { j["comment"] = "from a colleague"; }, ""},
    {"LowerCaseId", [](QJsonObject& j) { j["id"] = j["id"].toString().toLower(); }, ""},
    {"OutOfRangeEdge", [](QJsonObject& j) { j["edge"] = 15; }, invalid},
    {"NoSteps", [](QJsonObject& j) { j["steps"] = QJsonArray{}; }, invalid},
    {"NameWithNewline", [](QJsonObject& j) { j["name"] = "Two\nlines"; }, invalid},
    {"NameWithTab", [](QJsonObject& j) { j["name"] = "Tab\there"; }, invalid},
    {"NameWithRightToLeftOverride", [](QJsonObject& j) { j["name"] = QString::fromUtf8("gpj.\u202Eexe"); }, invalid},
    {"PatternWithIsolate", [](QJsonObject& j) { j["pattern"] = QString::fromUtf8("{n}\u2066x"); }, invalid},
    {"PatternWithLineSeparator", [](QJsonObject& j) { j["pattern"] = QString::fromUtf8("{n}\u2028"); }, invalid},
    {"AccentedNameReads", [](QJsonObject& j) { j["name"] = QString::fromUtf8("Café “proof”"); }, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, RecipeFile, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The repeated step is merged, not refused, because the steps are held as a set.
TEST(RecipeFile, AStepListedTwiceCountsOnce)
{
    QJsonObject json = Recipe().toJson();
    json["steps"] = QJsonArray{"Rename", "Rename"};
    EXPECT_EQ(Recipe::decode(file(json)).ordered(), std::vector<O>{O::rename});
}

TEST(RecipeFile, ReadsUpTo65536BytesAndRefusesMoreBeforeParsing)
{
    const QByteArray body = file(Recipe().toJson());
    QByteArray exact = body;
    // Trailing blanks keep the JSON valid, so size is the only thing that changes between this
    // input and the one a byte longer.
    exact.append(QByteArray(Recipe::maximumFileSize - body.size(), ' '));
    // Pins the constant to 64 KiB and stops here if the padding missed it, since the checks below
    // depend on sitting exactly at the limit.
    ASSERT_EQ(exact.size(), 65536);
    EXPECT_TRUE(decode(exact).read);
    // One byte more, even of blank space, is refused as too large rather than read.
    const Outcome over = decode(exact + ' ');
    EXPECT_FALSE(over.read);
    EXPECT_EQ(over.message, "Workflow file is too large.");
    // Not even parsed: garbage of that size gets the same message.
    EXPECT_EQ(decode(QByteArray(65537, '{')).message, "Workflow file is too large.");
}

// `decode` replaces the stored id on each call, so an import never shares an id with its source or
// an earlier import. `sameSettings` leaves the id out and shows that the rest came through
// unchanged.
TEST(RecipeFile, ImportingTheSameFileTwiceGivesTwoIdsAndEqualSettings)
{
    const Recipe exported = Recipe::examples()[1];
    const QByteArray data = file(exported.toJson());
    const Recipe first = Recipe::decode(data);
    const Recipe second = Recipe::decode(data);
    EXPECT_NE(first.id, exported.id);
    EXPECT_NE(first.id, second.id);
    EXPECT_TRUE(first.sameSettings(exported));
    EXPECT_TRUE(second.sameSettings(exported));
}

// A cut-off object, valid JSON that is not an object, and empty input all end in the same kind of
// error.
TEST(RecipeFile, MalformedDataGetsTheDecodersError)
{
    EXPECT_TRUE(decode("{").decodingError);
    EXPECT_TRUE(decode("[]").decodingError);
    EXPECT_TRUE(decode("").decodingError);
}

} // namespace
