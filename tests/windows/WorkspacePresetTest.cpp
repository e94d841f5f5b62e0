// Workspace profile records: where each zone puts a window, what a profile says it does, and the
// strict stored form.

#include "windows/WorkspacePreset.h"
#include "app/DecodingError.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The frame starts at y = 25 rather than 0, so a zone that forgot to add the display's origin
// would miss its expected rectangle. The right edge is at 1440 and the bottom at 900.
const QRectF macBook{0, 25, 1440, 875};

// `saved` holds fractions of the visible frame (x, y, width, height), while `visible` and
// `expected` are in points. An `expected` of nullopt means that the zone gives no target at all.
struct ZoneCase {
    const char* name;
    WorkspaceZone zone;
    QRectF visible;
    std::optional<QRectF> saved;
    std::optional<QRectF> expected;
};

class WorkspaceZoneTarget : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(WorkspaceZoneTarget, PlacesTheWindowInWholePointsWithinTheVisibleFrame)
{
    const ZoneCase& c = GetParam();
    EXPECT_EQ(WorkspaceZones::target(c.zone, c.visible, c.saved), c.expected);
}

// Edges are rounded, not sizes: the bottom right quarter spans y 462.5 to 900, which becomes 462
// to 900 and so 438 high. Half of 300 by 150 would be 150 by 75 and is raised to 160 by 100, but
// on a 120 by 80 display that floor gives way to the display's own size. A saved frame at 0.9 with
// size 0.5 would overrun the right and bottom edges, so it is shifted back and keeps its size.
INSTANTIATE_TEST_SUITE_P(
    Zones, WorkspaceZoneTarget,
    ::testing::Values(
        ZoneCase{"untouched", WorkspaceZone::untouched, macBook, QRectF(0, 0, 1, 1), std::nullopt},
        ZoneCase{"fill", WorkspaceZone::fill, macBook, std::nullopt, macBook},
        // (172.8, 95, 1094.4, 735) rounded outwards.
        ZoneCase{"centerRoundsOutwards", WorkspaceZone::center, macBook, std::nullopt, QRectF(172, 95, 1096, 735)},
        ZoneCase{"bottomRightRoundsOutwards", WorkspaceZone::bottomRight, macBook, std::nullopt,
                 QRectF(720, 462, 720, 438)},
        ZoneCase{"leftHalf", WorkspaceZone::left, macBook, std::nullopt, QRectF(0, 25, 720, 875)},
        ZoneCase{"topRight", WorkspaceZone::topRight, macBook, std::nullopt, QRectF(720, 25, 720, 437.5 + 0.5)},
        ZoneCase{"topLeftKeepsTheFloor", WorkspaceZone::topLeft, QRectF(50, 60, 300, 150), std::nullopt,
                 QRectF(50, 60, 160, 100)},
        ZoneCase{"narrowDisplayGivesItsWidth", WorkspaceZone::left, QRectF(0, 0, 120, 80), std::nullopt,
                 QRectF(0, 0, 120, 80)},
        ZoneCase{"savedWithoutFrame", WorkspaceZone::saved, macBook, std::nullopt, std::nullopt},
        ZoneCase{"savedOfZeroWidth", WorkspaceZone::saved, macBook, QRectF(0.1, 0.1, 0, 0.5), std::nullopt},
        ZoneCase{"savedPushedBackInside", WorkspaceZone::saved, macBook, QRectF(0.9, 0.9, 0.5, 0.5),
                 QRectF(720, 462, 720, 438)},
        ZoneCase{"savedNegativeOffsetCountsAsZero", WorkspaceZone::saved, macBook, QRectF(-0.2, -1, 0.25, 0.5),
                 QRectF(0, 25, 360, 438)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspaceZone, RawValuesReadBackAndNothingElseDoes)
{
    // The raw values are what the stored profiles hold, so a zone added without a matching way
    // back would make a saved list unreadable.
    for (WorkspaceZone zone : WorkspaceZones::all)
        EXPECT_EQ(WorkspaceZones::fromRawValue(WorkspaceZones::rawValue(zone)), zone);
    // The literal text is pinned because the loop above would still pass if both directions
    // changed together.
    EXPECT_EQ(WorkspaceZones::rawValue(WorkspaceZone::untouched), "Leave as is");
    // An unknown text gives nullopt instead of falling back to some default zone; the decoder's
    // `unknownPosition` row depends on such texts being refused.
    EXPECT_EQ(WorkspaceZones::fromRawValue("left half"), std::nullopt);
}

// The name is the last dotted part of the identifier: "com.apple.Safari" gives "Safari". Frame and
// screen keep their defaults, so a test that needs them sets them afterwards.
WorkspaceApp app(const QString& id, WorkspaceZone position = WorkspaceZone::untouched)
{
    WorkspaceApp result;
    result.id = id;
    result.name = id.section('.', -1);
    result.position = position;
    return result;
}

// `arrange` changes a freshly made profile, and the other fields say what that profile must then
// report. `summary` is UTF-8 because the separator between its parts is not ASCII.
struct SummaryCase {
    const char* name;
    std::function<void(WorkspacePreset&)> arrange;
    bool configured;
    bool needsLayout;
    const char* summary;
};

class WorkspaceSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(WorkspaceSummary, SaysWhatStartingDoes)
{
    // Starting from the defaults of `make()` means that a row shows the effect of just the fields
    // it sets.
    WorkspacePreset preset = WorkspacePreset::make();
    GetParam().arrange(preset);
    EXPECT_EQ(preset.configured(), GetParam().configured);
    EXPECT_EQ(preset.needsLayout(), GetParam().needsLayout);
    EXPECT_EQ(preset.startSummary(), QString::fromUtf8(GetParam().summary));
}

// An app left where it is makes a profile configured but needs no layout. A volume level counts
// only together with `adjustVolume`, whereas a shortcut of mere spaces still counts as set here,
// although starting the session runs nothing for it.
INSTANTIATE_TEST_SUITE_P(
    Profiles, WorkspaceSummary,
    ::testing::Values(
        SummaryCase{"nameOnly", [](WorkspacePreset& p) { p.name = "Focus"; }, false, false, ""},
        SummaryCase{"oneUntouchedApp", [](WorkspacePreset& p) { p.apps = {app("com.apple.Safari")}; }, true, false,
                    "1 app"},
        SummaryCase{"onlyALeaveShortcut", [](WorkspacePreset& p) { p.leave = "Done"; }, true, false,
                    "Restore shortcut"},
        SummaryCase{"blankShortcutCountsAsSet", [](WorkspacePreset& p) { p.enter = "  "; }, true, false,
                    "Start shortcut"},
        SummaryCase{"outputWithoutName", [](WorkspacePreset& p) { p.output = "USB-1"; }, true, false, "Switch output"},
        SummaryCase{"levelAloneIsNothing", [](WorkspacePreset& p) { p.level = 80; }, false, false, ""},
        SummaryCase{
            "everything",
            [](WorkspacePreset& p) {
                // One positioned app among three is enough to require a layout; the other two only
                // add to the count.
                p.apps = {app("com.apple.Safari", WorkspaceZone::left), app("com.apple.Mail"), app("com.apple.Notes")};
                p.folders = {QUrl("file:///Users/me/Documents/"), QUrl("file:///Users/me/Desktop/")};
                p.output = "USB-1";
                // With a name present the summary shows it in place of the general "Switch
                // output".
                p.outputName = "Studio Display";
                // The level is not set in this row, so the expected "Volume 30%" comes from the
                // default of `make()`.
                p.adjustVolume = true;
                p.awake = true;
                p.enter = "Focus";
                p.leave = "Unfocus";
            },
            true, true,
            "3 apps  ·  2 folders  ·  Window layout  ·  Studio Display  ·  Volume 30%  ·  Keep awake  ·  "
            "Start shortcut  ·  Restore shortcut"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspacePreset, DisplayNameIsTrimmedAndNeverEmpty)
{
    WorkspacePreset preset = WorkspacePreset::make();
    EXPECT_EQ(preset.name, "My workspace");
    preset.name = "  Focus\n";
    // Trimming applies to the text shown. The stored name keeps its spaces, as the round trip of "
    // Deep work " further down requires.
    EXPECT_EQ(preset.displayName(), "Focus");
    preset.name = " \t";
    EXPECT_EQ(preset.displayName(), "Untitled workspace");
}

TEST(WorkspacePreset, ProfilesDifferingOnlyInARememberedFrameDiffer)
{
    WorkspacePreset a = WorkspacePreset::make();
    a.apps = {app("com.apple.Safari", WorkspaceZone::saved)};
    WorkspacePreset b = a;
    // Both frames are absent here. The next two comparisons cover one frame against none, and two
    // frames that differ only in height, 0.5 against 0.6.
    EXPECT_EQ(a, b);
    b.apps[0].frame = QRectF(0.1, 0.1, 0.5, 0.5);
    EXPECT_NE(a, b);
    a.apps[0].frame = QRectF(0.1, 0.1, 0.5, 0.6);
    EXPECT_NE(a, b);
}

TEST(WorkspacePreset, StoredFormReadsBackAsTheSameList)
{
    // The fields are filled with recognisable values so that one dropped by either `encode` or
    // `decode` breaks the final comparison. The plain profile beside it covers the defaults.
    WorkspacePreset full = WorkspacePreset::make();
    full.name = " Deep work ";
    full.apps = {app("com.apple.Safari", WorkspaceZone::saved), app("com.apple.Mail", WorkspaceZone::bottomLeft)};
    full.apps[0].frame = QRectF(0.25, 0.5, 0.5, 0.25);
    full.apps[0].screen = "37D8832A-2D66-02CA-B9F7-8F30A301B230";
    full.folders = {QUrl::fromLocalFile("/Users/me/My Documents/")};
    full.output = "USB-1";
    full.outputName = "Desk";
    full.adjustVolume = true;
    full.level = 45;
    full.awake = true;
    full.enter = "Focus";
    full.leave = "Unfocus";
    const std::vector<WorkspacePreset> list{full, WorkspacePreset::make()};

    const auto data = WorkspacePreset::encode(list);
    // This must be an ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(data);
    // These checks look at the bytes themselves: a round trip alone would not notice a format
    // change made on both sides, which would leave lists already stored unreadable. A frame is
    // written as origin, then size: [[x,y],[width,height]].
    EXPECT_TRUE(data->contains(R"("position":"Bottom left")"));
    EXPECT_TRUE(data->contains(R"("frame":[[0.25,0.5],[0.5,0.25]])"));
    EXPECT_TRUE(data->contains("file:///Users/me/My%20Documents/"));
    EXPECT_FALSE(data->contains('\n'));
    EXPECT_EQ(WorkspacePreset::decode(*data), list);
}

TEST(WorkspacePreset, AFrameThatIsNoNumberIsNotWritten)
{
    WorkspacePreset preset = WorkspacePreset::make();
    preset.apps = {app("com.apple.Safari", WorkspaceZone::saved)};
    // JSON has no way to write NaN. The expected result is no data for the whole list, rather than
    // a profile that silently lost its frame.
    preset.apps[0].frame = QRectF(std::nan(""), 0, 1, 1);
    EXPECT_EQ(WorkspacePreset::encode({preset}), std::nullopt);
}

// One valid profile in which each row replaces a piece.
QByteArray stored(const QString& appJson, const QString& replace = {}, const QString& with = {})
{
    // The additional key "extra" is there to show that unknown keys do not stop a profile from
    // being read.
    QString text =
        QStringLiteral(
            R"([{"id":"6F1C2D3E-0000-4000-8000-000000000001","name":"Focus","apps":[%1],"folders":["file:///Users/me/"],)"
            R"("output":"","outputName":"","adjustVolume":false,"level":30,"awake":true,"enter":"","leave":"","extra":1}])")
            .arg(appJson);
    // The replacement runs after the app has been inserted, so a row can alter a piece of the app
    // as well, such as turning "Fill" into "Full". The searched text has to match the record
    // exactly, or the row tests the unchanged one.
    if (!replace.isEmpty())
        text.replace(replace, with);
    return text.toUtf8();
}

// It has no "frame" key, so the rows built on it also show that a frame may be absent.
const QString goodApp = QStringLiteral(R"({"id":"com.apple.Safari","name":"Safari","position":"Fill","screen":""})");

struct DecodeCase {
    const char* name;
    QByteArray data;
    bool reads;
};

class WorkspaceDecode : public ::testing::TestWithParam<DecodeCase> {};

// One bad piece makes `decode` throw for the whole list, so a caller never receives a partly read
// one.
TEST_P(WorkspaceDecode, ReadsStrictlyOrFailsTheWholeList)
{
    if (GetParam().reads)
        EXPECT_NO_THROW(WorkspacePreset::decode(GetParam().data));
    else
        EXPECT_THROW(WorkspacePreset::decode(GetParam().data), DecodingError);
}

// An empty list is valid but empty data is not. Values are not converted: "30" and 30.5 are
// refused as a level, and 1 is refused for true. Upper and lower case are both accepted in an
// identifier, but braces around it are not.
INSTANTIATE_TEST_SUITE_P(
    StoredForms, WorkspaceDecode,
    ::testing::Values(
        DecodeCase{"valid", stored(goodApp), true}, DecodeCase{"emptyList", "[]", true},
        DecodeCase{"lowerCaseId", stored(goodApp, "6F1C2D3E", "6f1c2d3e"), true},
        DecodeCase{"frameAbsentOrNull",
                   stored(R"({"id":"a","name":"A","position":"Remembered","screen":"","frame":null})"), true},
        DecodeCase{"frameGiven",
                   stored(R"({"id":"a","name":"A","position":"Remembered","screen":"","frame":[[0,0],[0.5,1]]})"),
                   true},
        DecodeCase{"noData", "", false}, DecodeCase{"notAList", R"({"id":"x"})", false},
        DecodeCase{"appWithoutScreen", stored(R"({"id":"a","name":"A","position":"Fill"})"), false},
        DecodeCase{"unknownPosition", stored(goodApp, "\"Fill\"", "\"Full\""), false},
        DecodeCase{"frameOfOnePoint", stored(R"({"id":"a","name":"A","position":"Fill","screen":"","frame":[[0,0]]})"),
                   false},
        DecodeCase{"frameOfText",
                   stored(R"({"id":"a","name":"A","position":"Fill","screen":"","frame":[["0","0"],[1,1]]})"), false},
        DecodeCase{"levelAsText", stored(goodApp, "\"level\":30", "\"level\":\"30\""), false},
        DecodeCase{"levelNotWhole", stored(goodApp, "\"level\":30", "\"level\":30.5"), false},
        DecodeCase{"awakeAsNumber", stored(goodApp, "\"awake\":true", "\"awake\":1"), false},
        DecodeCase{"missingLeave", stored(goodApp, ",\"leave\":\"\"", ""), false},
        DecodeCase{"malformedUuid", stored(goodApp, "6F1C2D3E-0000", "6F1C2D3E-00"), false},
        DecodeCase{
            "bracedUuid",
            stored(goodApp, "\"6F1C2D3E-0000-4000-8000-000000000001\"", "\"{6F1C2D3E-0000-4000-8000-000000000001}\""),
            false},
        DecodeCase{"malformedFolder", stored(goodApp, "file:///Users/me/", "file:///Users/%zz/"), false},
        DecodeCase{"folderNotText", stored(goodApp, "\"file:///Users/me/\"", "7"), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
