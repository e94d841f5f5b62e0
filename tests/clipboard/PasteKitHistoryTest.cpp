/*
 * Drives the import history through PasteKit itself, without the page. A test puts something on
 * the simulated clipboard and calls load(), which moves the text into the editor or the queue
 * draft. With the history on, it also seals the text under the kit's key and puts it in front of
 * the list, unless the text looks sensitive or is too long. restore() opens a record again, which
 * works only under the key that sealed it, so switching off or clearing makes old records useless.
 * The clipboard is shared by all tests here, so each one copies its own content before loading.
 */
#include "app/FileActionError.h"
#include "app/Pref.h"
#include "capture/CreativeKit.h"
#include "platform/Pasteboard.h"
#include "support/SealerProbe.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

using plat::Pasteboard;
using Item = Pasteboard::Item;

Pasteboard& board()
{
    return Pasteboard::general();
}

// Words without dots, slashes, at signs or long numbers: what the history may keep.
QString plainWords(int count, const QString& word = QStringLiteral("word"))
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(word);
    return words.join(QLatin1Char(' '));
}

class PasteKitHistory : public ::testing::Test {
protected:
    void import(const QString& text)
    {
        board().copyFromAnotherApp(text);
        kit.load();
    }
    // The texts the history holds, newest first.
    QStringList recorded()
    {
        // A record that does not open appears as "<sealed>" and is not skipped, so a wrong key
        // shows up as a wrong entry and not as a shorter list.
        QStringList texts;
        for (const PrivatePaste& record : kit.history())
            texts.append(record.open(kit.key()).value_or(QStringLiteral("<sealed>")));
        return texts;
    }

    PasteKit kit;
};

TEST_F(PasteKitHistory, AnImportGoesIntoTheEditorAndIsRecordedWhileTheHistoryIsOn)
{
    import("first words");
    EXPECT_EQ(kit.text(), "first words");
    EXPECT_EQ(kit.status(), PasteKit::importedOnly);
    EXPECT_TRUE(kit.history().empty());

    kit.setJournal(true);
    // A thousand four-letter words and 999 spaces make 4999 bytes, well below the size limit for
    // recording, and nothing in them looks sensitive.
    const QString thousand = plainWords(1000);
    import(thousand);
    EXPECT_EQ(kit.text(), thousand);
    EXPECT_EQ(kit.status(), PasteKit::importedAndRecorded);
    ASSERT_EQ(kit.history().size(), 1u);
    // Forty bytes of the plain text are enough to tell that the box holds ciphertext and not the
    // words themselves.
    EXPECT_FALSE(kit.history().front().box.contains(thousand.toUtf8().left(40)));

    kit.setText("edited");
    kit.restore(0);
    EXPECT_EQ(kit.text(), thousand);
    EXPECT_EQ(kit.status(), PasteKit::importRestored);
}

TEST_F(PasteKitHistory, SensitiveTextsAreImportedButNotRecorded)
{
    kit.setJournal(true);
    // Each row should trip the filter by itself. Case does not matter, and words match inside
    // longer ones: "secretary" is held back for the "secret" in it. Digits count across spaces and
    // dashes, so "555 12-34" is a run of seven. Six digits are already too many, while the five of
    // "room 12345" below pass. A dot counts inside "notes.txt" or "1.2" but not before a space, as
    // in "Done. Next".
    const QStringList sensitive{"mail me at ann@example",
                                "see docs/readme",
                                "C:\\Users",
                                "open notes.txt later",
                                "version 1.2 ships",
                                "www.example",
                                "HTTPS: only",
                                "smb:share",
                                "my Password is long",
                                "the secretary called",
                                "copy the token",
                                "passphrase",
                                "API_Key here",
                                "api token",
                                "Bearer abc",
                                "PRIVATE KEY block",
                                "call 555 12-34 now",
                                "123456"};
    for (const QString& text : sensitive) {
        import(text);
        EXPECT_EQ(kit.text(), text);
        EXPECT_EQ(kit.status(), PasteKit::importedOnly) << text.toStdString();
    }
    EXPECT_TRUE(kit.history().empty());

    // Near misses are recorded: five digits, "api" alone, words that only end a sentence.
    for (const QString& text : {QStringLiteral("room 12345"), QStringLiteral("the api"), QStringLiteral("Done. Next")})
        import(text);
    EXPECT_EQ(recorded(), (QStringList{"Done. Next", "the api", "room 12345"}));
}

TEST_F(PasteKitHistory, ATextOver32768BytesIsImportedButNotRecorded)
{
    kit.setJournal(true);
    import(QString(32769, 'a'));
    // The limit is for recording alone: the editor still gets every character. The letters are one
    // byte each, so 32768 is the largest size that is kept.
    EXPECT_EQ(kit.text().size(), 32769);
    EXPECT_EQ(kit.status(), PasteKit::importedOnly);
    import(QString(32768, 'a'));
    EXPECT_EQ(kit.history().size(), 1u);
}

TEST_F(PasteKitHistory, The21stImportDropsTheFirst)
{
    kit.setJournal(true);
    // The letters run from "b" for the first import to "v" for the 21st. With room for twenty, "b"
    // falls out and the list goes from "v" down to "c".
    for (int i = 1; i <= 21; ++i)
        import(QStringLiteral("import number %1").arg(QChar('a' + i)));
    ASSERT_EQ(kit.history().size(), 20u);
    const QStringList texts = recorded();
    EXPECT_EQ(texts.front(), QStringLiteral("import number %1").arg(QChar('a' + 21)));
    EXPECT_EQ(texts.back(), QStringLiteral("import number %1").arg(QChar('a' + 2)));
    EXPECT_FALSE(texts.contains(QStringLiteral("import number %1").arg(QChar('a' + 1))));
}

TEST_F(PasteKitHistory, OffAndOnAgainOpensNothingOld)
{
    kit.setJournal(true);
    import("before the switch");
    // Copied while the history is on, because switching it off empties the list.
    const PrivatePaste old = kit.history().front();
    kit.setJournal(false);
    kit.setJournal(true);
    EXPECT_TRUE(kit.history().empty());
    EXPECT_FALSE(old.open(kit.key()));

    // Even put back, the record sealed under the old key restores nothing.
    kit.setHistory({old});
    kit.setText("current");
    kit.restore(0);
    EXPECT_EQ(kit.text(), "current");
}

TEST_F(PasteKitHistory, ClearingTheHistoryReplacesTheKey)
{
    kit.setJournal(true);
    import("kept a moment");
    const PrivatePaste old = kit.history().front();
    kit.clearHistory();
    EXPECT_TRUE(kit.history().empty());
    // Clearing changes the key as switching off does, but leaves the history on, so the next
    // import is recorded under the new key.
    EXPECT_TRUE(kit.journal());
    EXPECT_FALSE(old.open(kit.key()));
    import("the next one");
    EXPECT_EQ(recorded(), QStringList{"the next one"});
}

TEST_F(PasteKitHistory, TamperedCiphertextRestoresNothing)
{
    kit.setJournal(true);
    import("original words");
    // This is a copy, so the changed record has to be put back with setHistory before restoring.
    std::vector<PrivatePaste> history = kit.history();
    QByteArray& box = history.front().box;
    // Skips the nonce at the front and flips one bit in the third byte after it. The sealing is
    // authenticated, so the record must fail to open and not yield slightly different words. The
    // cast is needed because the exclusive-or gives an int.
    box[plat::Sealer::nonceSize + 2] = char(box[plat::Sealer::nonceSize + 2] ^ 0x20);
    kit.setHistory(history);
    kit.setText("untouched");
    kit.setStatus("before");
    kit.restore(0);
    EXPECT_EQ(kit.text(), "untouched");
    EXPECT_EQ(kit.status(), "before");
}

TEST_F(PasteKitHistory, RestoreOutsideTheHistoryOrWithItOffDoesNothing)
{
    kit.setJournal(true);
    import("one entry");
    kit.setText("current");
    kit.setStatus("before");
    // With one entry only index 0 is valid, so these are the nearest wrong values on either side.
    for (const qsizetype index : {qsizetype(-1), qsizetype(1)})
        kit.restore(index);
    // Taken before the switch goes off and put back after it, so that there is an entry at index 0
    // while the history is off.
    const auto entries = kit.history();
    kit.setJournal(false);
    kit.setHistory(entries);
    kit.restore(0);
    EXPECT_EQ(kit.text(), "current");
    EXPECT_EQ(kit.status(), "before");
}

TEST_F(PasteKitHistory, OnTheQueueTabAnImportFillsTheQueueDraft)
{
    kit.setJournal(true);
    kit.setText("editor stays");
    kit.setTab(PasteKit::queueTab);
    import("for the queue");
    // The tab decides where the text goes, but it is recorded in the same way.
    EXPECT_EQ(kit.queueDraft(), "for the queue");
    EXPECT_EQ(kit.text(), "editor stays");
    EXPECT_EQ(recorded(), QStringList{"for the queue"});
}

struct Refusal {
    const char* name;
    // Has to bring about the whole situation each time it is called, since the test calls it
    // twice.
    std::function<void()> arrange;
};

class PasteKitImportRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(PasteKitImportRefusals, ChangeNothingButTheStatus)
{
    PasteKit kit;
    kit.setJournal(true);
    kit.setText("current");
    GetParam().arrange();
    EXPECT_THROW(PasteKit::importValue(), FileActionError);
    // Arranged again because a hook set for the next read is used up by the first import.
    // importValue throws, while load turns the same refusal into a status.
    GetParam().arrange();
    kit.load();
    EXPECT_EQ(kit.status(), PasteKit::importRefused);
    EXPECT_EQ(kit.text(), "current");
    EXPECT_TRUE(kit.history().empty());
}

// A refusal concerns the whole clipboard: the text is readable in the first three cases, yet a
// file URL beside it, a type that marks it as private or a change during the read is enough. The
// private type has no data, so its presence alone counts. In the third case "second" replaces
// "first" right after the read, so the text in hand no longer matches the clipboard.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteKitImportRefusals,
    ::testing::Values(Refusal{"besideAFileURL",
                              [] {
                                  board().copyFromAnotherApp(
                                      std::vector<Item>{{{Pasteboard::textType, "notes"},
                                                         {Pasteboard::fileURLType, "file:///tmp/notes"}}});
                              }},
                      Refusal{"privateType",
                              [] {
                                  board().copyFromAnotherApp(std::vector<Item>{
                                      {{Pasteboard::textType, "hunter"}, {"org.nspasteboard.ConcealedType", ""}}});
                              }},
                      Refusal{"changedDuringTheRead",
                              [] {
                                  board().copyFromAnotherApp("first");
                                  board().afterNextRead([] { board().copyFromAnotherApp("second"); });
                              }},
                      Refusal{"noText",
                              [] {
                                  board().copyFromAnotherApp(std::vector<Item>{{{Pasteboard::pngType, "png"}}});
                              }},
                      Refusal{"emptyText", [] { board().copyFromAnotherApp(QString()); }},
                      Refusal{"over512000Bytes", [] { board().copyFromAnotherApp(QString(512001, 'a')); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasteKitImport, TakesExactly512000Bytes)
{
    // The largest size accepted: one more byte is the refused case above.
    board().copyFromAnotherApp(QString(512000, 'a'));
    EXPECT_EQ(PasteKit::importValue().size(), 512000);
}

// Every file under the app's home that holds `bytes`.
QStringList filesHolding(const QByteArray& bytes)
{
    QStringList found;
    // The hidden and system flags matter because settings often lie in files or folders whose
    // names begin with a dot.
    QDirIterator files(testsupport::FreshWorld::home(), QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            found.append(file.fileName());
    }
    return found;
}

QByteArray utf16(const QString& text)
{
    // Two bytes for each UTF-16 unit, in the machine's byte order, which is how a QString lies in
    // memory. The bytes are copied, so the result does not depend on the argument.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(PasteKitSecrecy, NoFileUnderTheHomeHoldsAnImportOrAKeyAfterImportsARotationAndAQuit)
{
    const QStringList texts{"Quarterly figures moved to Tuesday morning", "Ask Morgan about the garden party",
                            "Three crates of lemons for the kitchen"};
    // Takes the key from before the rotation and the one after it, since neither may reach the
    // disk.
    QByteArrayList keys;
    {
        // The inner block destroys the kit before the search, so anything written on the way out
        // is searched too.
        auto creative = std::make_unique<CreativeKit>();
        PasteKit& kit = creative->clipboard;
        kit.setJournal(true);
        board().copyFromAnotherApp(texts[0]);
        kit.load();
        keys.append(plat::SealerProbe::key(kit.key()));
        kit.setJournal(false); // a rotation
        kit.setJournal(true);
        for (const QString& text : texts.sliced(1)) {
            board().copyFromAnotherApp(text);
            kit.load();
        }
        keys.append(plat::SealerProbe::key(kit.key()));
        // Saving a snippet makes the app write its settings. Without a file the search would pass
        // with nothing to look through, and the assertion below guards against that.
        kit.setName("Unrelated");
        kit.setText("a snippet so the settings file exists");
        kit.save();
        board().copyFromAnotherApp("nothing more");
        creative->stop(); // the quit
        Pref::defaults().synchronize();
    }
    ASSERT_TRUE(QFile::exists(Pref::defaults().filePath()));
    ASSERT_EQ(keys.size(), 2);
    for (const QByteArray& key : keys) {
        // An empty key would be found in every file, so the size is checked before the search.
        ASSERT_EQ(key.size(), plat::Sealer::keySize);
        EXPECT_EQ(filesHolding(key), QStringList());
        // A settings file may store bytes as text, so the hexadecimal and Base64 forms are
        // searched as well.
        EXPECT_EQ(filesHolding(key.toHex()), QStringList());
        EXPECT_EQ(filesHolding(key.toBase64()), QStringList());
    }
    for (const QString& text : texts) {
        EXPECT_EQ(filesHolding(text.toUtf8()), QStringList()) << text.toStdString();
        // UTF-8 alone would miss a text written straight from a QString's memory.
        EXPECT_EQ(filesHolding(utf16(text)), QStringList()) << text.toStdString();
    }
}

} // namespace
