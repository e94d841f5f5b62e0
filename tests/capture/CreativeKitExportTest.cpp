// The studio's output: a full-size render written to a new file chosen in the save panel (never
// over an existing one, never outside the scope, "Saved" only after a real write) or copied as
// PNG; and the named frame styles kept in "creative.styles", never losing a stored value that
// could not be read.

#include "CreativeFixture.h"

#include "app/Pref.h"
#include "platform/FileError.h"
#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"
#include "platform/Plist.h"
#include "platform/Text.h"
#include "platform/UTType.h"
#include "platform/sim/SimFiles.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

using namespace creativetest;
using plat::Pasteboard;

// Goes into the kit and into finished() alike, so actual and expected renders start from the same
// pixels.
const QImage shot = pixeltest::page(240, 160);

// Each test begins with an unsaved image that carries one mark and has its pending preview
// rendered.
class CreativeExport : public Creative {
protected:
    CreativeExport()
    {
        kit.load(shot, "Selected region", true);
        // With a mark to draw, writing out the bare source would not match the expected render.
        kit.setMarks({PixelMark::redact({0.1, 0.1, 0.4, 0.2})});
        finish();
    }
    // Exports to `name` in the test's folder, answering the save panel.
    void exportTo(const QString& name)
    {
        // The panel's answer is queued first because exportImage asks for it during the call. The
        // argument false means a file, true the pasteboard.
        sim.dialogs().chooseNext({path(name)});
        kit.exportImage(false);
        finish();
    }
    QString path(const QString& name) const { return files::root() + "/" + name; }
    // Calls the renderer directly with the kit's style and marks at this moment, so it is an
    // expectation independent of the export path.
    QImage finished() const { return PixelRenderer::frame(shot, kit.style(), kit.marks()); }
};

TEST_F(CreativeExport, WritesTheFullSizeRenderToANewPngAndSavesTheBaseline)
{
    exportTo("Shot.png");
    ASSERT_EQ(sim.dialogs().savePanels().size(), 1u);
    // The panel suggests Screenshot.png, but the file, the caption and lastSave() follow the name
    // chosen in it.
    EXPECT_EQ(sim.dialogs().savePanels()[0].fileName, "Screenshot.png");
    EXPECT_EQ(sim.dialogs().savePanels()[0].contentTypes, QStringList{plat::UTType::png});
    const QByteArray written = files::read(path("Shot.png"));
    // The type is read from the bytes, so a right extension on wrong contents would not pass.
    EXPECT_EQ(plat::ImageFile::typeOf(written), plat::ImageFile::Type::png);
    EXPECT_TRUE(samePixels(plat::ImageFile::decode(written), finished()));
    EXPECT_EQ(kit.caption(), "Saved Shot.png · " + plat::Text::byteCount(written.size()));
    EXPECT_EQ(kit.lastSave(), QUrl::fromLocalFile(path("Shot.png")));
    // A successful write turns the current style and marks into the saved baseline, which is why
    // no unsaved edits remain.
    EXPECT_EQ(kit.savedStyle(), kit.style());
    EXPECT_EQ(kit.savedMarks(), kit.marks());
    EXPECT_FALSE(kit.hasUnsavedEdits());
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeExport, JpegGoesToAJpegFileAtTheChosenQuality)
{
    kit.setJpeg(true);
    kit.setQuality(0.3);
    exportTo("Shot.jpg");
    EXPECT_EQ(sim.dialogs().savePanels()[0].fileName, "Screenshot.jpg");
    EXPECT_EQ(sim.dialogs().savePanels()[0].contentTypes, QStringList{plat::UTType::jpeg});
    const QByteArray written = files::read(path("Shot.jpg"));
    EXPECT_EQ(plat::ImageFile::typeOf(written), plat::ImageFile::Type::jpeg);
    // JPEG loses detail, so the pixels cannot equal the render. The bytes are compared instead
    // with the encoder's own result at the same quality of 0.3.
    EXPECT_EQ(written, PixelRenderer::encode(finished(), true, 0.3));
}

TEST_F(CreativeExport, AnExistingFileIsNeverReplaced)
{
    // The 5000 bytes are compared whole afterwards, so even a partial overwrite would be noticed.
    const QByteArray original = files::pattern(5000);
    files::write(path("Shot.png"), original);
    exportTo("Shot.png"); // the user confirmed the replacement in the panel
    EXPECT_EQ(kit.caption(), "That file exists. Choose another name to preserve both versions.");
    EXPECT_EQ(files::read(path("Shot.png")), original);
    EXPECT_FALSE(kit.lastSave());
    EXPECT_TRUE(kit.hasUnsavedEdits());
    EXPECT_EQ(files::names(files::root()), QStringList{"Shot.png"}) << "nothing left beside it";
}

TEST_F(CreativeExport, SavedIsShownOnlyAfterARealWrite)
{
    // Makes a write step fail with the system's error for a full disk, after the panel has already
    // given a destination.
    sim.files().inject({plat::FileStep::write, ENOSPC});
    exportTo("Shot.png");
    EXPECT_FALSE(kit.caption().startsWith("Saved")) << kit.caption().toStdString();
    EXPECT_TRUE(kit.caption().contains("enough space")) << kit.caption().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("Shot.png")));
    EXPECT_FALSE(kit.lastSave());
    // The baseline is set only by a completed write, so after this failure there is still none.
    EXPECT_FALSE(kit.savedStyle()) << "the baseline stays unsaved";
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeExport, ADestinationOutsideTheScopeIsRefused)
{
    files::folder(path("Downloads"));
    // The link leads to the same folder, so Shortcut/a.png really means Downloads/a.png. Both
    // spellings must be refused, which a comparison of the path text alone would not ensure.
    files::link(path("Shortcut"), path("Downloads"));
    for (const char* name : {"Downloads/a.png", "Shortcut/a.png"}) {
        exportTo(name);
        EXPECT_EQ(kit.caption(), "This location is outside Quorvantelis’s file access scope.");
    }
    // Checked once after the loop, since both names would have put their file here.
    EXPECT_TRUE(files::names(path("Downloads")).isEmpty());
}

TEST_F(CreativeExport, ACancelledPanelEndsThere)
{
    // An empty list of choices stands for the Cancel button.
    sim.dialogs().chooseNext({});
    kit.exportImage(false);
    finish();
    EXPECT_EQ(kit.caption(), "Selected region");
    // The count runs from the fixture's construction, so it also shows that the panel comes before
    // the kit turns busy.
    EXPECT_EQ(count(&CreativeKit::busyChanged), 0);
}

// States in which an export does nothing and says nothing.
struct RefusedCase {
    const char* name;
    // Brings a loaded, marked kit into the state under test.
    std::function<void(CreativeKit&)> arrange;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class CreativeExportRefused : public CreativeExport, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CreativeExportRefused, Silently)
{
    GetParam().arrange(kit);
    // Caption and busy state are read after arrange, because some cases change them themselves:
    // noImage sets a caption and busy sets the flag.
    const QString caption = kit.caption();
    const bool busy = kit.busy();
    for (const bool copy : {false, true}) {
        // An answer is ready although no panel should open; a panel opened by mistake would then
        // show up in savePanels().
        sim.dialogs().chooseNext({path("Shot.png")});
        kit.exportImage(copy);
    }
    EXPECT_TRUE(sim.dialogs().savePanels().empty());
    EXPECT_EQ(kit.caption(), caption);
    EXPECT_EQ(kit.busy(), busy);
    EXPECT_TRUE(Pasteboard::general().items().empty());
}

// Each state blocks both outputs: a staged image, areas still under review, work in progress, and
// no image at all.
INSTANTIATE_TEST_SUITE_P(
    States, CreativeExportRefused,
    ::testing::Values(RefusedCase{"staged", [](CreativeKit& k) { k.setStaging(pixeltest::plain(240, 40)); }},
                      RefusedCase{"reviewing", [](CreativeKit& k) { k.setPossible({QRectF(0, 0, 0.5, 0.1)}); }},
                      RefusedCase{"busy", [](CreativeKit& k) { k.setBusy(true); }},
                      RefusedCase{"noImage", [](CreativeKit& k) { k.load(std::nullopt, "Image cleared.", false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreativeExport, ACopyIsAlwaysPngAndKeepsTheBaseline)
{
    // JPEG is chosen on purpose, to show that the setting applies to files and not to copies.
    kit.setJpeg(true);
    const qint64 before = Pasteboard::general().changeCount();
    kit.exportImage(true);
    finish();
    EXPECT_TRUE(sim.dialogs().savePanels().empty());
    EXPECT_EQ(kit.caption(), "Copied the finished image.");
    const auto& items = Pasteboard::general().items();
    ASSERT_EQ(items.size(), 1u);
    // The key list must match exactly, so no second format may accompany the PNG.
    EXPECT_EQ(items[0].keys(), QStringList{Pasteboard::pngType});
    EXPECT_TRUE(samePixels(plat::ImageFile::decode(items[0].value(Pasteboard::pngType)), finished()));
    EXPECT_EQ(Pasteboard::general().changeCount(), before + 2) << "cleared, then written";
    // Copying is not saving: the baseline and lastSave() stay as they were.
    EXPECT_TRUE(kit.hasUnsavedEdits());
    EXPECT_FALSE(kit.lastSave());
}

TEST_F(CreativeExport, ARefusedCopySaysSo)
{
    Pasteboard::general().setWritesFail(true);
    kit.exportImage(true);
    finish();
    EXPECT_EQ(kit.caption(), "Couldn’t copy the image.");
    // The failure path must release the busy state too, or later exports would be refused.
    EXPECT_FALSE(kit.busy());
}

// The settings file as written on disk.
QVariant onDisk(const QString& key)
{
    // Reads the file itself, past any value held in memory. A file that cannot be opened, one that
    // is no property list and a missing key all give an invalid QVariant.
    QFile file(Pref::defaults().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto root = plat::Plist::fromData(file.readAll());
    return root ? root->toMap().value(key) : QVariant();
}

// A settings folder that takes no files: a regular file stands where it should be.
void blockPreferences()
{
    // With a file under this name no folder can be created there, so the settings cannot be
    // written.
    QFile blocker(testsupport::FreshWorld::home() + QStringLiteral("/Preferences"));
    // A failed ASSERT in a helper leaves only the helper; the calling test would go on.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

class CreativePresets : public Creative {
protected:
    // The name goes through the kit's own field, as savePreset takes no argument and reads it from
    // there.
    void save(const QString& name)
    {
        kit.setPresetName(name);
        kit.savePreset();
    }
};

TEST_F(CreativePresets, NamesAreTrimmedCutAt48AndReplaced)
{
    PixelStyle style;
    style.theme = 2;
    style.brand = "Acme";
    kit.setStyle(style);
    save("  Launch\n");
    // 16 plus 48 makes 64 characters, of which 48 remain: 16 é and 32 x. Each é takes two bytes in
    // UTF-8, so a limit counted in bytes would keep just 16 x.
    const QString long64 = QString(16, u'é') + QString(48, u'x');
    save(long64);
    save("   \n\t ");
    // The name is empty after trimming, so the call returns before the step that clears the field.
    EXPECT_EQ(kit.presetName(), "   \n\t ") << "an empty name does nothing";

    PixelStyle other;
    other.gutter = 14;
    kit.setStyle(other);
    // The first save was trimmed to this same name, so the new style replaces it and the count
    // stays at two.
    save("Launch");

    const QString cut = QString(16, u'é') + QString(32, u'x');
    ASSERT_EQ(kit.presets().size(), 2u);
    EXPECT_EQ(kit.presets().at("Launch"), other);
    EXPECT_EQ(kit.presets().at(cut), style);
    EXPECT_EQ(kit.presetName(), "");

    // What is stored reads back the same.
    const auto stored = PixelPresets::decode(onDisk(CreativeKit::stylesKey).toByteArray());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->presets, kit.presets());
    // A second kit loads its presets from the settings when constructed, which completes the round
    // trip.
    EXPECT_EQ(CreativeKit().presets(), kit.presets());
}

TEST_F(CreativePresets, CanonicallyEquivalentNamesAreOnePreset)
{
    // The same word in two spellings: here é is one code point, below it is e followed by a
    // combining accent. Compared code point by code point they would be two presets.
    save(QString::fromUtf8("Caf\u00e9"));
    PixelStyle style;
    style.theme = 4;
    kit.setStyle(style);
    save(QString::fromUtf8("Cafe\u0301"));
    ASSERT_EQ(kit.presets().size(), 1u);
    EXPECT_EQ(kit.presets().begin()->first, QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(kit.presets().begin()->second, style);
}

// Before anything opens the settings.
TEST(CreativePresetStore, AFailedWriteSaysSoAndThePresetStaysInMemory)
{
    // A plain TEST without the fixture, so no kit exists before the folder is blocked.
    blockPreferences();
    CreativeKit fresh;
    fresh.setPresetName("Draft");
    fresh.savePreset();
    EXPECT_EQ(fresh.caption(), "Couldn’t save the frame presets.");
    ASSERT_EQ(fresh.presets().size(), 1u);
    EXPECT_TRUE(fresh.presets().count("Draft"));

    // Clears the message so that the retry has to set it again. The preset in memory remains
    // available for such retries.
    fresh.setCaption({});
    EXPECT_FALSE(fresh.persistPresets());
    EXPECT_EQ(fresh.caption(), "Couldn’t save the frame presets.");
}

TEST_F(CreativePresets, ASuccessfulSaveShowsNoFailure)
{
    // A marker text: any message from the save would replace it.
    kit.setCaption("before");
    save("Plain");
    EXPECT_EQ(kit.caption(), "before");
    EXPECT_TRUE(kit.persistPresets());
    EXPECT_FALSE(kit.keepsUnreadablePresets());
}

// Stored values the studio cannot read whole: kept as they are until the first write sets them
// aside byte for byte, and the user is told.
struct UnreadableCase {
    const char* name;
    QVariant stored;
    // How many presets can still be used from the stored value, although it is kept aside.
    std::size_t presetsRead;
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}

class CreativeUnreadablePresets : public Creative, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(CreativeUnreadablePresets, AreKeptAsideBeforeTheFirstWrite)
{
    // Stored before the second kit is constructed, because presets are read at construction; the
    // fixture's own kit plays no part.
    Pref::defaults().set(CreativeKit::stylesKey, GetParam().stored);
    CreativeKit fresh;
    EXPECT_EQ(fresh.presets().size(), GetParam().presetsRead);
    EXPECT_TRUE(fresh.keepsUnreadablePresets());
    // Brings pending settings to disk, so the next check would catch a rewrite made by merely
    // opening the kit.
    Pref::defaults().synchronize();
    EXPECT_EQ(onDisk(CreativeKit::stylesKey), GetParam().stored) << "opening rewrites nothing";

    fresh.setPresetName("New");
    fresh.savePreset();
    const QString aside = CreativeKit::stylesKey + ".unreadable";
    EXPECT_EQ(onDisk(aside), GetParam().stored);
    // The type must survive as well: a stored text may not come back as bytes.
    EXPECT_EQ(onDisk(aside).typeId(), GetParam().stored.typeId());
    EXPECT_EQ(fresh.caption(), "Saved presets that couldn’t be read were kept aside unchanged.");
    const auto written = PixelPresets::decode(onDisk(CreativeKit::stylesKey).toByteArray());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->presets, fresh.presets());
    // The readable presets are carried into the new value: 1 + 1 = 2 for the style with more
    // members, 0 + 1 = 1 for the others.
    EXPECT_EQ(fresh.presets().size(), GetParam().presetsRead + 1);

    fresh.setPresetName("Newer");
    fresh.savePreset();
    EXPECT_EQ(fresh.caption(), "Saved presets that couldn’t be read were kept aside unchanged.")
        << "the caption is not set again";
    EXPECT_EQ(onDisk(aside), GetParam().stored) << "set aside once";
    // The first write left a readable value, so the second has nothing to set aside and makes no
    // numbered copy.
    EXPECT_FALSE(Pref::defaults().isStored(aside + "-2"));
}

// The cases are a truncated object, valid JSON that is no object, one incomplete style that makes
// its complete neighbour unread too, and a text where bytes are expected, although its content
// would be an empty object. In the last case A is readable, but rewriting it would lose the
// unknown member glow, so the original is still set aside.
INSTANTIATE_TEST_SUITE_P(
    Values, CreativeUnreadablePresets,
    ::testing::Values(
        UnreadableCase{"notJson", QByteArray("{\"A\":{\"theme\":1,"), 0},
        UnreadableCase{"anArray", QByteArray("[1,2]"), 0},
        UnreadableCase{"aStyleMissingAKey",
                       QByteArray(R"({"A":{"theme":1,"gutter":9,"corners":2,"shadow":45,"brand":""},"B":{"theme":2}})"),
                       0},
        UnreadableCase{"aText", QStringLiteral("{}"), 0},
        UnreadableCase{"aStyleWithMoreMembers",
                       QByteArray(R"({"A":{"theme":1,"gutter":9,"corners":2,"shadow":45,"brand":"","glow":3}})"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
