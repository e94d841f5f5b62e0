/*
 * Tests the Hyper key, which maps Caps Lock to F20 in the keyboard driver and adds four modifiers
 * to keys typed while F20 is held, and the separate tool that removes the Caps Lock delay. Both
 * change driver state that outlives the app, so both save a record to disk first and use it to
 * undo the change on release, on quitting or at the next start in the same boot. The simulated
 * driver can refuse a write or accept it without keeping it, so results must be read back.
 * Deferred work runs only when the simulated clock advances, even by 0.
 */
#include "KeyboardRig.h"

#include "input/HyperMapping.h"
#include "platform/Defaults.h"
#include "platform/HID.h"
#include "platform/Notices.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace keyboardtest;
using plat::SimHID;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The registry ids of the two simulated keyboards; the ownership record holds them as decimal
// text, such as "101".
constexpr std::uint64_t left = 101;
constexpr std::uint64_t right = 202;
// A key is written as its HID usage page in the upper 32 bits and the usage in the lower: page 7
// with usage E0 is left Control.
constexpr qint64 leftControl = 0x7000000E0;
constexpr qint64 keyA = 0x700000004;
constexpr qint64 keyB = 0x700000005;

const QString mappingKey = plat::HID::Key::userKeyMapping;
const QString alreadyMapped = "Caps Lock or F20 is already mapped. Your existing mappings were left in place.";
const QString noneAccepted =
    "No keyboard accepted a verifiable temporary mapping. Check Accessibility and Input Monitoring permissions.";

// An invalid argument leaves its side out, so pair(keyA, {}) has a source only. The conflict cases
// use this to build malformed pairs.
QVariantMap pair(QVariant source, QVariant destination)
{
    QVariantMap result;
    if (source.isValid())
        result.insert(plat::HID::Key::mappingSource, source);
    if (destination.isValid())
        result.insert(plat::HID::Key::mappingDestination, destination);
    return result;
}

// Invalid as long as no mapping was ever written. After a release it is an empty list instead, so
// tests check the two states differently.
QVariant mapping(std::uint64_t keyboard)
{
    return sim().hid().property(keyboard, mappingKey);
}

QVariantList hyperOnly()
{
    return {HyperMapping::entry()};
}

bool sameList(const QVariant& actual, const QVariantList& expected)
{
    // The type is checked first because toList() turns a value that is no list into an empty one,
    // which would then equal an expected empty list.
    return HyperMapping::isPairList(actual) && HyperMapping::sameList(actual.toList(), expected);
}

// Adds a known boot id and helpers for the mapping to the keyboard rig. The simulated driver keeps
// its state when build() makes a new module, which is how the tests play a crash and restart.
class Hyper : public KeyboardRig {
protected:
    void SetUp() override
    {
        KeyboardRig::SetUp();
        plat::Process::setBootSessionId(QStringLiteral("boot-one"));
    }

    // Starts with the setting off and then switches it on, so the module sees a change as it would
    // from the user.
    void enable()
    {
        start();
        set(HyperKey::settingKey, true);
    }

    QStringList ownedRecord() const { return Pref::defaults().stringList(HyperKey::serviceKey); }

    // Counts writes of the key mapping only, including refused and rolled back ones; writes to
    // other properties do not matter here.
    int mappingWrites() const
    {
        int count = 0;
        for (const auto& write : sim().hid().writes())
            count += write.key == mappingKey;
        return count;
    }
};

TEST_F(Hyper, OnlyTheFreeKeyboardIsMappedBesideAConflictingOne)
{
    // The left keyboard's modifier settings already turn Caps Lock into Control.
    sim().hid().plugKeyboard(left, {pair(HyperMapping::caps, leftControl)});
    sim().hid().plugKeyboard(right);
    enable();

    // Still invalid, so the conflicting keyboard was not even given an empty list. One mapped
    // keyboard is enough for success, which is why there is no alert and the setting stays on.
    EXPECT_FALSE(mapping(left).isValid());
    EXPECT_TRUE(sameList(mapping(right), hyperOnly()));
    EXPECT_THAT(ownedRecord(), ElementsAre("202"));
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_TRUE(Pref::defaults().boolean(HyperKey::settingKey));
    EXPECT_TRUE(module->hyper().isActive());
}

TEST_F(Hyper, TheUsersOwnPairsStayBehindTheMapping)
{
    sim().hid().plugKeyboard(left);
    sim().hid().setProperty(left, mappingKey, QVariantList{pair(keyA, keyB)});
    enable();
    // The Hyper entry goes in front and the user's pairs are kept. On release only that entry is
    // taken out, so the keyboard gets its own list back and not an empty one.
    EXPECT_TRUE(sameList(mapping(left), {HyperMapping::entry(), pair(keyA, keyB)}));

    set(HyperKey::settingKey, false);
    EXPECT_TRUE(sameList(mapping(left), {pair(keyA, keyB)}));
    EXPECT_THAT(ownedRecord(), IsEmpty());
}

struct ConflictCase {
    const char* name;
    QVariant mapping;    // the keyboard's own key mapping; invalid: none
    QVariantList remaps; // the keyboard settings' modifier remaps
    bool conflict;
};

void PrintTo(const ConflictCase& c, std::ostream* os)
{
    *os << c.name;
}

class HyperConflicts : public Hyper, public ::testing::WithParamInterface<ConflictCase> {};

// With a single keyboard in conflict nothing can be mapped, so the toggle goes back to off with
// one alert. The harmless cases take the short branch and end up active without an alert.
TEST_P(HyperConflicts, LeaveTheKeyboardUntouchedAndTurnTheToggleOff)
{
    sim().hid().plugKeyboard(left, GetParam().remaps);
    if (GetParam().mapping.isValid())
        sim().hid().setProperty(left, mappingKey, GetParam().mapping);
    enable();

    if (!GetParam().conflict) {
        EXPECT_TRUE(module->hyper().isActive());
        EXPECT_THAT(alerts(), IsEmpty());
        return;
    }
    // Compares with the value put in, which may be invalid, so malformed mappings have to survive
    // unchanged too.
    EXPECT_EQ(mapping(left), GetParam().mapping);
    EXPECT_EQ(mappingWrites(), 0);
    EXPECT_FALSE(Pref::defaults().boolean(HyperKey::settingKey));
    EXPECT_FALSE(module->hyper().isActive());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "Hyper could not be enabled");
    EXPECT_EQ(alerts()[0].informativeText, alreadyMapped);
}

// A mapping that is no list of complete pairs counts as a conflict. Remaps from the keyboard
// settings are judged less strictly: a pair with neither side is ignored and Caps Lock mapped to
// itself changes nothing, but one with just a source is a conflict.
INSTANTIATE_TEST_SUITE_P(
    Table, HyperConflicts,
    ::testing::Values(ConflictCase{"caps_remapped_in_settings", {}, {pair(HyperMapping::caps, leftControl)}, true},
                      ConflictCase{"something_remapped_to_f20", {}, {pair(keyA, HyperMapping::carrier)}, true},
                      ConflictCase{"caps_in_own_mapping", QVariantList{pair(HyperMapping::caps, keyA)}, {}, true},
                      ConflictCase{"f20_in_own_mapping", QVariantList{pair(HyperMapping::carrier, keyA)}, {}, true},
                      ConflictCase{"mapping_not_a_list", QVariant(QStringLiteral("odd")), {}, true},
                      ConflictCase{"mapping_pair_without_destination", QVariantList{pair(keyA, {})}, {}, true},
                      ConflictCase{"mapping_with_empty_pair", QVariantList{QVariantMap()}, {}, true},
                      ConflictCase{"remap_with_source_only", {}, {pair(keyA, {})}, true},
                      ConflictCase{
                          "caps_remapped_to_itself", {}, {pair(HyperMapping::caps, HyperMapping::caps)}, false},
                      ConflictCase{"remap_with_neither_side", {}, {QVariantMap{{"Other", 1}}}, false},
                      ConflictCase{"unrelated_remap", {}, {pair(keyA, keyB)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hyper, AMappingTheDriverDoesNotKeepIsRolledBackAndNotRecorded)
{
    sim().hid().plugKeyboard(left);
    sim().hid().setProperty(left, mappingKey, QVariantList{pair(keyA, keyB)});
    sim().hid().setWrites(left, SimHID::Writes::notKept);
    enable();

    const auto& writes = sim().hid().writes();
    // The driver reports success, so only reading the value back reveals that it was not kept. The
    // second write then puts the user's own list back.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_TRUE(sameList(writes[0].value, {HyperMapping::entry(), pair(keyA, keyB)}));
    EXPECT_TRUE(sameList(writes[1].value, {pair(keyA, keyB)})); // the rollback
    EXPECT_THAT(ownedRecord(), IsEmpty());
    EXPECT_FALSE(Pref::defaults().boolean(HyperKey::settingKey));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].informativeText, noneAccepted);
}

TEST_F(Hyper, ARefusedMappingIsNotRecorded)
{
    sim().hid().plugKeyboard(left);
    sim().hid().setWrites(left, SimHID::Writes::refused);
    enable();
    // The record is saved before the driver is asked, so a refusal has to take the id out again.
    EXPECT_THAT(ownedRecord(), IsEmpty());
    EXPECT_FALSE(mapping(left).isValid());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].informativeText, noneAccepted);
}

TEST_F(Hyper, TheOwnershipRecordIsOnDiskBeforeTheKeyboardChanges)
{
    sim().hid().plugKeyboard(left);
    QStringList onDisk;
    QString session;
    // The hook runs before each driver write. It opens the settings file anew, because the shared
    // object would also show values that have not reached the disk.
    sim().hid().setBeforeWrite([&](const SimHID::Write& write) {
        if (write.key != mappingKey)
            return;
        plat::Defaults fromDisk(Pref::defaults().filePath());
        onDisk = fromDisk.stringList(HyperKey::serviceKey);
        session = fromDisk.string(HyperKey::bootKey);
    });
    // If the app died right after the mapping, this record would be all the next start has to find
    // it by.
    enable();
    EXPECT_THAT(onDisk, ElementsAre("101"));
    EXPECT_EQ(session, "boot-one");
}

TEST_F(Hyper, AKeyboardIsLeftAloneWhenItsRecordCannotBeSaved)
{
    sim().hid().plugKeyboard(left);
    start();
    // The settings folder becomes a plain file: nothing can be saved any more.
    const QString folder = QFileInfo(Pref::defaults().filePath()).absolutePath();
    // A plain file takes the place of the settings folder, so neither the folder nor the settings
    // file can be created again. This happens after start(), so only the save for enabling fails.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    set(HyperKey::settingKey, true);
    EXPECT_FALSE(mapping(left).isValid());
    // With no record on disk nobody could undo the mapping later, so the driver must not be
    // written to at all.
    EXPECT_EQ(mappingWrites(), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "Hyper could not be enabled");
}

TEST_F(Hyper, ARestartInTheSameBootRecognisesItsKeyboard)
{
    sim().hid().plugKeyboard(left);
    enable();
    ASSERT_TRUE(sameList(mapping(left), hyperOnly()));
    // Drops the writes of the first run, so the zero below speaks for the restart only.
    sim().hid().clearWrites();

    build(); // the app crashed and starts again
    start();
    // The mapping found on the keyboard would normally be a conflict, as Caps Lock is already
    // mapped; the stored id marks it as our own.
    EXPECT_TRUE(module->hyper().isActive());
    EXPECT_TRUE(sameList(mapping(left), hyperOnly())); // not doubled
    EXPECT_EQ(mappingWrites(), 0);
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(Hyper, ARestartWithTheToggleOffRemovesTheLeftOverMapping)
{
    sim().hid().plugKeyboard(left);
    enable();
    Pref::defaults().set(HyperKey::settingKey, false); // as if switched off while the app was gone

    build();
    // Starting has to work through the stored record even though Hyper is off, or Caps Lock would
    // keep sending F20.
    start();
    EXPECT_TRUE(sameList(mapping(left), {}));
    EXPECT_THAT(ownedRecord(), IsEmpty());
}

TEST_F(Hyper, ANewBootDiscardsTheOldRecords)
{
    sim().hid().plugKeyboard(left);
    enable();
    // Plants a leftover delay of 250 next to the keyboard record, so both kinds of record are seen
    // to expire with the boot.
    Pref::defaults().set(HyperKey::previousDelayKey, qint64(250));

    // The Mac restarted: mappings are gone, the keyboard comes back bare.
    plat::Process::setBootSessionId(QStringLiteral("boot-two"));
    sim().hid().plugKeyboard(left);
    sim().hid().setSystemProperty(plat::HID::Key::capsLockDelayOverride, qint64(0));
    build();
    // Checked before start(), so the old ids are already dropped when the module is built.
    EXPECT_THAT(module->hyper().owned(), IsEmpty());
    start();

    EXPECT_TRUE(sameList(mapping(left), hyperOnly()));
    EXPECT_THAT(ownedRecord(), ElementsAre("101"));
    EXPECT_EQ(Pref::defaults().string(HyperKey::bootKey), "boot-two");
    // The old boot's saved delay is neither restored nor kept.
    EXPECT_EQ(sim().hid().systemProperty(plat::HID::Key::capsLockDelayOverride), QVariant(qint64(0)));
    EXPECT_FALSE(Pref::defaults().contains(HyperKey::previousDelayKey));
}

TEST_F(Hyper, AnUnreadableBootIdNeverMatchesStoredRecords)
{
    sim().hid().plugKeyboard(left);
    enable();
    plat::Process::setBootSessionId(QString());
    build();
    // With no current boot id to compare, the record cannot be shown to belong to this boot, so it
    // is treated like one from an earlier boot.
    EXPECT_THAT(module->hyper().owned(), IsEmpty());
}

TEST_F(Hyper, HoldingCapsLockAddsTheFourModifiers)
{
    sim().hid().plugKeyboard(left);
    enable();
    const std::uint16_t f20 = 90;
    const std::uint16_t letterK = 40;

    // inject() returns false for an event that was swallowed. The repeated key-down is swallowed
    // as well, so no app sees F20.
    EXPECT_FALSE(inject(keyDown(f20)));
    EXPECT_FALSE(inject(keyDown(f20, 0, true)));
    EXPECT_TRUE(inject(keyDown(letterK)));
    // The sum of Shift 0x20000, Control 0x40000, Option 0x80000 and Command 0x100000.
    EXPECT_EQ(sim().events().delivered().back().flags, 0x1E0000u);
    EXPECT_FALSE(inject(keyUp(f20)));
    EXPECT_TRUE(inject(keyDown(letterK, plat::EventFlag::shift)));
    // After the release the letter keeps just the Shift it was typed with; nothing of Hyper is
    // left over.
    EXPECT_EQ(sim().events().delivered().back().flags, plat::EventFlag::shift);
    for (const plat::Event& event : sim().events().delivered())
        EXPECT_NE(event.keyCode, f20);
}

// A repeat without a first key-down is swallowed like any F20 event but does not count as holding,
// so the letter arrives without modifiers.
TEST_F(Hyper, AnAutoRepeatAloneDoesNotHoldTheKey)
{
    sim().hid().plugKeyboard(left);
    enable();
    EXPECT_FALSE(inject(keyDown(90, 0, true)));
    EXPECT_TRUE(inject(keyDown(40)));
    EXPECT_EQ(sim().events().delivered().back().flags, 0u);
}

TEST_F(Hyper, ARecheckForgetsAHeldKeyThatIsNoLongerDown)
{
    sim().hid().plugKeyboard(left);
    enable();
    inject(keyDown(90));
    ASSERT_TRUE(module->hyper().chord().held);
    // The key-up never reaches the tap (it was off for a moment), though the key is up.
    router.stop();
    inject(keyUp(90));
    router.update();
    // Starting the tap again does not clear the state by itself; without the periodic check each
    // later key would get the four modifiers.
    ASSERT_TRUE(module->hyper().chord().held);

    plat::Clock::advance(HyperKey::refreshInterval);
    EXPECT_FALSE(module->hyper().chord().held);
    EXPECT_TRUE(inject(keyDown(40)));
    EXPECT_EQ(sim().events().delivered().back().flags, 0u);
}

struct PauseCase {
    const char* name;
    std::function<void()> pause;
    std::function<void()> resume;
};

void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class HyperPauses : public Hyper, public ::testing::WithParamInterface<PauseCase> {};

// Both pauses must give the keyboard back while the setting stays on, and end without an alert.
// The handling is deferred, so the clock has to advance by 0 before each check.
TEST_P(HyperPauses, ReleaseTheMappingAndApplyItAgainAfter)
{
    sim().hid().plugKeyboard(left);
    enable();
    ASSERT_TRUE(sameList(mapping(left), hyperOnly()));

    GetParam().pause();
    plat::Clock::advance(0);
    EXPECT_TRUE(sameList(mapping(left), {}));
    EXPECT_FALSE(module->hyper().isActive());
    EXPECT_TRUE(inject(keyDown(90))); // F20 no longer swallowed: nothing rewrites events
    // Releases F20 again so that the simulated key is not still down when Hyper resumes.
    inject(keyUp(90));

    GetParam().resume();
    plat::Clock::advance(0);
    EXPECT_TRUE(sameList(mapping(left), hyperOnly()));
    EXPECT_TRUE(module->hyper().isActive());
    EXPECT_THAT(alerts(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HyperPauses,
    ::testing::Values(PauseCase{"screen_lock", [] { plat::Notices::shared().simulateScreenLock(true); },
                                [] { plat::Notices::shared().simulateScreenLock(false); }},
                      PauseCase{"session_switch", [] { plat::Notices::shared().simulateSessionActive(false); },
                                [] { plat::Notices::shared().simulateSessionActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hyper, ATapThatStopsReleasesTheMappingUntilItRunsAgain)
{
    sim().hid().plugKeyboard(left);
    enable();
    router.suspend();
    plat::Clock::advance(0);
    // Without a running tap nothing would turn F20 into modifiers, so Caps Lock must get its
    // normal function back meanwhile.
    EXPECT_TRUE(sameList(mapping(left), {}));

    router.suspended = false;
    router.update();
    module->hyper().sync();
    plat::Clock::advance(0);
    EXPECT_TRUE(sameList(mapping(left), hyperOnly()));
}

TEST_F(Hyper, WithoutKeyboardsTheToggleWaitsSilentlyForOne)
{
    enable();
    // Having no keyboard is not a failure, unlike having only keyboards that refuse: the toggle
    // stays on and the periodic check picks up the first one plugged in.
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_TRUE(Pref::defaults().boolean(HyperKey::settingKey));

    sim().hid().plugKeyboard(left);
    plat::Clock::advance(HyperKey::refreshInterval);
    EXPECT_TRUE(sameList(mapping(left), hyperOnly()));
    EXPECT_TRUE(module->hyper().isActive());
}

// The id is the same before and after, so the record alone must not count as proof of a mapping.
// The keyboard's actual state is read, and the id appears in the record only once.
TEST_F(Hyper, AReconnectedKeyboardGetsTheMappingAgain)
{
    sim().hid().plugKeyboard(left);
    enable();
    sim().hid().unplug(left);
    plat::Clock::advance(HyperKey::refreshInterval);
    sim().hid().plugKeyboard(left); // back without the mapping
    plat::Clock::advance(HyperKey::refreshInterval);
    EXPECT_TRUE(sameList(mapping(left), hyperOnly()));
    EXPECT_THAT(ownedRecord(), ElementsAre("101"));
}

TEST_F(Hyper, OtherServicesAreNotKeyboards)
{
    sim().hid().plugService(left, plat::HID::genericDesktopPage, 2); // a mouse
    enable();
    EXPECT_FALSE(mapping(left).isValid());
}

TEST_F(Hyper, AReleaseThatCannotWriteKeepsTheKeyboardAndRetries)
{
    sim().hid().plugKeyboard(left);
    enable();
    sim().hid().setWrites(left, SimHID::Writes::refused);
    set(HyperKey::settingKey, false);
    // Keeping the id after a failed release is what makes the later retry possible.
    EXPECT_THAT(ownedRecord(), ElementsAre("101"));

    sim().hid().setWrites(left, SimHID::Writes::kept);
    plat::Clock::advance(HyperKey::refreshInterval);
    EXPECT_TRUE(sameList(mapping(left), {}));
    EXPECT_THAT(ownedRecord(), IsEmpty());
    // Nothing left to release: the re-checks stop.
    sim().hid().clearWrites();
    // Three more intervals without a write show that the retries end once the record is empty.
    plat::Clock::advance(HyperKey::refreshInterval * 3);
    EXPECT_TRUE(sim().hid().writes().empty());
}

TEST_F(Hyper, AReleaseTheDriverDoesNotKeepIsNotTakenForDone)
{
    sim().hid().plugKeyboard(left);
    enable();
    sim().hid().setWrites(left, SimHID::Writes::notKept);
    set(HyperKey::settingKey, false);
    // The write was reported as accepted but the mapping is still there, so the id stays recorded
    // as after a refusal.
    EXPECT_TRUE(sameList(mapping(left), hyperOnly()));
    EXPECT_THAT(ownedRecord(), ElementsAre("101"));
}

TEST_F(Hyper, QuittingRemovesTheMapping)
{
    sim().hid().plugKeyboard(left);
    sim().hid().plugKeyboard(right);
    enable();
    // Each keyboard is released and the record emptied, but the setting is left alone, as quitting
    // is no choice against Hyper.
    module->stop();
    EXPECT_TRUE(sameList(mapping(left), {}));
    EXPECT_TRUE(sameList(mapping(right), {}));
    EXPECT_THAT(ownedRecord(), IsEmpty());
    // The setting stays on for the next start.
    EXPECT_TRUE(Pref::defaults().boolean(HyperKey::settingKey));
}

TEST_F(Hyper, AnUnpluggedKeyboardIsForgottenAtRelease)
{
    sim().hid().plugKeyboard(left);
    enable();
    sim().hid().unplug(left);
    set(HyperKey::settingKey, false);
    // There is no service left to write to, so the id is dropped instead of being retried for
    // ever.
    EXPECT_THAT(ownedRecord(), IsEmpty());
}

TEST_F(Hyper, ABurstOfSyncsReconcilesOnce)
{
    sim().hid().plugKeyboard(left);
    start();
    Pref::set(HyperKey::settingKey, true);
    router.update();
    // With a driver that refuses, each attempt leaves one write and one alert, so the two counts
    // equal the number of attempts. The five calls before the clock advances must merge into one.
    sim().hid().setWrites(left, SimHID::Writes::refused);
    for (int i = 0; i < 5; ++i)
        module->hyper().sync();
    plat::Clock::advance(0);
    EXPECT_EQ(mappingWrites(), 1);
    EXPECT_EQ(alerts().size(), 1u);
}

// The Caps Lock delay.

class Delay : public Hyper {
protected:
    QVariant delay() const { return sim().hid().systemProperty(plat::HID::Key::capsLockDelayOverride); }
    void setDelay(const QVariant& value)
    {
        sim().hid().setSystemProperty(plat::HID::Key::capsLockDelayOverride, value);
    }
    // The delay to go back to, or an invalid value when there is nothing to restore; this also
    // decides which of the two questions the tool asks.
    QVariant saved() const { return Pref::defaults().object(HyperKey::previousDelayKey); }
    // The tool's work is deferred, so the clock has to move. Answers to its dialog must be queued
    // before this is called.
    void run()
    {
        module->run("key.delay");
        plat::Clock::advance(0);
    }
};

TEST_F(Delay, RunningTwiceRemovesTheDelayThenOffersItBack)
{
    start();
    setDelay(qint64(250));
    sim().dialogs().answerNext("Apply");
    run();
    EXPECT_EQ(delay(), QVariant(qint64(0)));
    EXPECT_EQ(saved().toLongLong(), 250);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "Remove the Caps Lock delay?");

    sim().dialogs().answerNext("Restore");
    run();
    EXPECT_EQ(alerts()[1].messageText, "Restore the previous Caps Lock delay?");
    EXPECT_EQ(delay().toLongLong(), 250);
    EXPECT_FALSE(saved().isValid());
    // Only the two questions were shown; a successful restore adds no message.
    EXPECT_EQ(alerts().size(), 2u);
}

TEST_F(Delay, QuittingRestoresIt)
{
    start();
    setDelay(qint64(250));
    sim().dialogs().answerNext("Apply");
    run();
    module->stop();
    EXPECT_EQ(delay().toLongLong(), 250);
    EXPECT_FALSE(saved().isValid());
}

// The saved value is restored only while the delay is still the zero written by the tool. Here it
// is 100 by then, so it stays, and the record is dropped because it no longer applies.
TEST_F(Delay, AValueAnotherProgramSetIsNotOverwritten)
{
    start();
    setDelay(qint64(250));
    sim().dialogs().answerNext("Apply");
    run();
    setDelay(qint64(100)); // another tool changed it meanwhile
    module->stop();
    EXPECT_EQ(delay().toLongLong(), 100);
    EXPECT_FALSE(saved().isValid());
}

TEST_F(Delay, AMissingValueIsRememberedAsMinusOne)
{
    start();
    sim().dialogs().answerNext("Apply");
    run();
    // The record must tell a missing property from a saved delay of 0, and -1 is also what gets
    // written back on quitting.
    EXPECT_EQ(saved().toLongLong(), -1);
    module->stop();
    EXPECT_EQ(delay().toLongLong(), -1);
}

TEST_F(Delay, CancellingChangesNothing)
{
    start();
    setDelay(qint64(250));
    sim().dialogs().answerNext("Cancel");
    run();
    EXPECT_EQ(delay().toLongLong(), 250);
    EXPECT_FALSE(saved().isValid());
    // Also shows that setDelay() is not counted among the driver writes.
    EXPECT_TRUE(sim().hid().writes().empty());
}

TEST_F(Delay, NoDelayAlreadyIsSaid)
{
    start();
    setDelay(qint64(0));
    sim().dialogs().answerNext("Apply");
    run();
    // The question comes first and the current value is looked at after Apply. Saving 0 here would
    // offer a restore with nothing to undo.
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[1].messageText, "Caps Lock already has no delay");
    EXPECT_EQ(alerts()[1].informativeText, "");
    EXPECT_FALSE(saved().isValid());
}

struct DriverCase {
    const char* name;
    SimHID::Writes writes;
};

void PrintTo(const DriverCase& c, std::ostream* os)
{
    *os << c.name;
}

class DelayDrivers : public Delay, public ::testing::WithParamInterface<DriverCase> {};

// The saved value is written before the change, so a failed change has to remove it again.
// Otherwise the next run would offer to restore a delay that was never removed.
TEST_P(DelayDrivers, AZeroDelayThatDidNotTakeIsReportedAndNotRecorded)
{
    start();
    setDelay(qint64(250));
    sim().hid().setSystemWrites(GetParam().writes);
    sim().dialogs().answerNext("Apply");
    run();
    EXPECT_EQ(delay().toLongLong(), 250);
    EXPECT_FALSE(saved().isValid());
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[1].messageText, "Couldn’t change the Caps Lock delay");
    EXPECT_EQ(alerts()[1].informativeText, "The keyboard driver declined the request.");
}

TEST_P(DelayDrivers, ARestoreThatDidNotTakeKeepsTheSavedValue)
{
    start();
    setDelay(qint64(250));
    sim().dialogs().answerNext("Apply");
    run();
    // The driver starts to fail only now, after the delay was set to zero as usual.
    sim().hid().setSystemWrites(GetParam().writes);
    sim().dialogs().answerNext("Restore");
    run();
    EXPECT_EQ(delay().toLongLong(), 0);
    EXPECT_EQ(saved().toLongLong(), 250);
    // The two questions and then the failure message.
    ASSERT_EQ(alerts().size(), 3u);
    EXPECT_EQ(alerts()[2].messageText, "The keyboard did not accept the previous delay");
    EXPECT_EQ(alerts()[2].informativeText, "Reconnect your keyboard or restart your Mac.");

    // The next run offers the restore again.
    sim().hid().setSystemWrites(SimHID::Writes::kept);
    sim().dialogs().answerNext("Restore");
    run();
    EXPECT_EQ(delay().toLongLong(), 250);
}

INSTANTIATE_TEST_SUITE_P(Table, DelayDrivers,
                         ::testing::Values(DriverCase{"refused", SimHID::Writes::refused},
                                           DriverCase{"accepted_not_kept", SimHID::Writes::notKept}),
                         [](const auto& info) { return std::string(info.param.name); });

// The boot id has not changed, so the leftover record is still valid and the start undoes the
// change without asking, unlike after a restart of the Mac.
TEST_F(Delay, AFirstStartInTheSameBootRestoresALeftOverDelay)
{
    start();
    setDelay(qint64(250));
    sim().dialogs().answerNext("Apply");
    run();

    build(); // crashed with the zero delay in force
    start();
    EXPECT_EQ(delay().toLongLong(), 250);
    EXPECT_FALSE(saved().isValid());
}

// The hook reads the settings file just before the driver is written to. The old value has to be
// there already, or a crash in between would lose it.
TEST_F(Delay, TheSavedValueIsOnDiskBeforeTheDelayChanges)
{
    start();
    setDelay(qint64(250));
    QVariant onDisk;
    sim().hid().setBeforeWrite([&](const SimHID::Write& write) {
        if (write.key == plat::HID::Key::capsLockDelayOverride)
            onDisk = plat::Defaults(Pref::defaults().filePath()).object(HyperKey::previousDelayKey);
    });
    sim().dialogs().answerNext("Apply");
    run();
    EXPECT_EQ(onDisk.toLongLong(), 250);
}

} // namespace
