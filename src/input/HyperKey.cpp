/*
 * Runs the Hyper key: a mapping entry is added to each keyboard, F20 is swallowed, and ⌃⌥⇧⌘ are
 * added to keys pressed while it is held. sync() and the session notices lead to reconcile(),
 * which adds the mapping or takes it back and is repeated by a timer; apply() handles the events
 * in between. Changed keyboards are recorded in the preferences together with the boot session, so
 * a later run in the same boot can undo them. The Caps Lock delay is saved and restored under the
 * same session stamp. stop() undoes both.
 */
#include "input/HyperKey.h"

#include "platform/Plist.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "input/HyperMapping.h"
#include "platform/Dialogs.h"
#include "platform/EventState.h"
#include "platform/HID.h"
#include "platform/KeyCodes.h"
#include "platform/Notices.h"
#include "platform/Privacy.h"
#include "platform/Process.h"
#include "platform/Uuid.h"

#include <QPointer>
#include <QStringList>

namespace {

// ⌃⌥⇧⌘ of the event flags.
constexpr plat::EventFlags hyperFlags = 0x1E0000;

// A missing or malformed value reads as an empty list. Where the difference matters, reconcile()
// and release() test the raw value first.
QVariantList asPairs(const QVariant& value)
{
    return HyperMapping::isPairList(value) ? value.toList() : QVariantList();
}

// The modifier remaps the user set up in the keyboard settings, without those that change nothing.
QVariantList systemRemaps(std::uint64_t service)
{
    using namespace plat::HID;
    QVariantList result;
    for (const QVariant& item : asPairs(plat::HID::property(service, Key::modifierMappingPairs))) {
        const QVariantMap pair = item.toMap();
        const bool hasSource = pair.contains(Key::mappingSource);
        const bool hasDestination = pair.contains(Key::mappingDestination);
        // An entry with neither side maps nothing and is skipped; one with a single side is kept
        // and left for HyperMapping to judge.
        if (!hasSource && !hasDestination)
            continue;
        if (hasSource && hasDestination &&
            HyperMapping::sameNumber(pair.value(Key::mappingSource), pair.value(Key::mappingDestination)))
            continue;
        result.append(item);
    }
    return result;
}

// Whether the keyboard's mapping now reads exactly `expected`: a driver may accept a write and
// not keep it.
bool holds(std::uint64_t service, const QVariantList& expected)
{
    const QVariant now = plat::HID::property(service, plat::HID::Key::userKeyMapping);
    return HyperMapping::isPairList(now) && HyperMapping::sameList(now.toList(), expected);
}

// A missing or non-numeric value is not zero, so an unset delay isn't mistaken for a removed one.
bool isZero(const QVariant& value)
{
    return plat::Plist::isNumber(value) && value.toDouble() == 0;
}

} // namespace

HyperKey::HyperKey() = default;

void HyperKey::sync()
{
    // Connected once, when Hyper is first found on, and kept until stop(), even if Hyper is turned
    // off meanwhile.
    if (Pref::defaults().boolean(InputKeys::hyper) && m_observers.empty())
        observe();
    // Each call outdates the tasks posted before it: of two calls in a row, only the second one's
    // task reconciles.
    ++m_generation;
    m_chord.held = false;
    const quint64 generation = m_generation;
    plat::post(this, [this, generation] {
        if (generation != m_generation)
            return; // a newer sync or a stop came
        // Once per object, a delay left over from an earlier run in this boot, such as one that
        // crashed, is put back.
        if (!m_restoredDelay) {
            m_restoredDelay = true;
            restoreDelay();
        }
        reconcile();
    });
}

void HyperKey::observe()
{
    // Each notice sets its flag before reconciling, so that the pass already sees the new state.
    auto& notices = plat::Notices::shared();
    m_observers.push_back(connect(&notices, &plat::Notices::screenLocked, this, [this] {
        m_screenLocked = true;
        reconcile();
    }));
    m_observers.push_back(connect(&notices, &plat::Notices::screenUnlocked, this, [this] {
        m_screenLocked = false;
        reconcile();
    }));
    m_observers.push_back(connect(&notices, &plat::Notices::sessionResignedActive, this, [this] {
        m_sessionActive = false;
        reconcile();
    }));
    m_observers.push_back(connect(&notices, &plat::Notices::sessionBecameActive, this, [this] {
        m_sessionActive = true;
        reconcile();
    }));
}

// One pass that brings the keyboards in line with the preference. It is safe to repeat: a keyboard
// already recorded and still mapped is left untouched, which lets the timer pick up newly attached
// ones.
void HyperKey::reconcile()
{
    using namespace plat::HID;
    if (!Pref::defaults().boolean(InputKeys::hyper)) {
        release();
        if (owned().isEmpty() || !isSessionFree())
            m_refresh.stop();
        else
            keepChecking(); // keyboards still carry the mapping: try again later
        return;
    }
    // These obstacles may pass, so the mapping is withdrawn but the preference stays on, and a
    // later pass puts it back.
    if (!isSessionFree() || !plat::Privacy::isTrusted() || !isReady || !isReady()) {
        release();
        keepChecking();
        return;
    }
    // A key-up that never reached apply() would leave the modifiers stuck, so the real key state
    // is asked.
    if (m_chord.held && !plat::EventState::isKeyDown(plat::KeyCodes::Code::f20))
        m_chord.held = false;
    // No keyboard, or no answer, is not a refusal: Hyper stays on and waits for one.
    const auto list = keyboards();
    if (!list || list->empty()) {
        m_active = false;
        m_chord.held = false;
        keepChecking();
        return;
    }

    const QVariantMap entry = HyperMapping::entry();
    bool applied = false;
    bool conflict = false;
    QSet<QString> working = owned();
    for (const auto& [id, service] : *list) {
        const QVariant current = plat::HID::property(service, Key::userKeyMapping);
        // A mapping in an unknown form can't be extended or restored, so it is left alone.
        if (current.isValid() && !HyperMapping::isPairList(current)) {
            conflict = true;
            continue;
        }
        const QVariantList previous = current.toList();
        // Both are needed: an entry without a record isn't ours, and a record without the entry is
        // outdated.
        if (working.contains(id) && HyperMapping::contains(previous, entry)) {
            applied = true;
            continue;
        }
        working.remove(id);
        // Only tests whether the entry is compatible with the remaps from the keyboard settings;
        // the resulting list isn't used.
        if (!HyperMapping::adding(systemRemaps(service))) {
            conflict = true;
            continue;
        }
        const auto next = HyperMapping::adding(previous);
        if (!next) {
            conflict = true;
            continue;
        }
        // The record reaches the disk before the keyboard changes, so a crash leaves it behind.
        working.insert(id);
        setOwned(working);
        // If the record can't be saved, the keyboard isn't touched, since a crash would leave
        // nothing to undo it by.
        if (!Pref::defaults().synchronize()) {
            working.remove(id);
            setOwned(working);
            continue;
        }
        if (!plat::HID::setProperty(service, Key::userKeyMapping, *next)) {
            working.remove(id);
            continue;
        }
        if (HyperMapping::contains(asPairs(plat::HID::property(service, Key::userKeyMapping)), entry)) {
            applied = true;
            continue;
        }
        // Accepted but not kept: put the earlier list back; an id whose rollback failed stays
        // owned so that a later release tries again.
        if (plat::HID::setProperty(service, Key::userKeyMapping, previous))
            working.remove(id);
    }
    // Stores the ids dropped since the last write, such as those of keyboards that declined the
    // mapping.
    if (working != owned())
        setOwned(working);
    // One working keyboard is enough. If another has a conflict, Hyper stays on and no message is
    // shown.
    m_active = applied;
    if (!applied)
        refuse(conflict);
    // Needed after a refusal too: the next pass finds Hyper off, retries any removal still owed,
    // and stops the timer when nothing is left.
    keepChecking();
}

void HyperKey::refuse(bool conflict)
{
    // The preference is turned off before the message appears, so later passes release instead of
    // failing and showing it again.
    m_chord.held = false;
    Pref::set(InputKeys::hyper, false);
    release();
    plat::Dialogs::showMessage(
        QStringLiteral("Hyper could not be enabled"),
        conflict ? QStringLiteral("Caps Lock or F20 is already mapped. Your existing mappings were left in place.")
                 : QStringLiteral("No keyboard accepted a verifiable temporary mapping. Check Accessibility and "
                                  "Input Monitoring permissions."));
}

void HyperKey::keepChecking()
{
    // A running timer is left alone; restarting it on each pass or notice would keep pushing the
    // next check back.
    if (m_refresh.isActive())
        return;
    m_refresh.setTolerance(refreshTolerance);
    // The timer is a member: it never fires after this object is gone.
    m_refresh.start(refreshInterval, plat::Repeat::repeating, [this] { reconcile(); });
}

// Takes the entry out of recorded keyboards and leaves their other mappings in place. An id stays
// recorded while its removal is unconfirmed, so calling this again continues the work.
void HyperKey::release()
{
    using namespace plat::HID;
    // Cleared first, so apply() stops changing events even if a keyboard can't be restored now.
    m_active = false;
    m_chord.held = false;
    QSet<QString> ids = owned();
    if (ids.isEmpty())
        return;
    const auto list = keyboards();
    // No list means the query failed. An empty list is different: it says that the keyboards are
    // gone, and their records may be dropped below.
    if (!list)
        return; // the records stay for a later try
    QSet<QString> listed;
    for (const auto& [id, service] : *list) {
        listed.insert(id);
        if (!ids.contains(id))
            continue;
        const QVariant current = plat::HID::property(service, Key::userKeyMapping);
        if (current.isValid() && !HyperMapping::isPairList(current))
            continue;
        const QVariantList before = current.toList();
        const QVariantList reduced = HyperMapping::removing(before);
        // A shorter list shows that the entry was there. An equal length means there is nothing to
        // undo, but that is believed only while the session is free.
        if (reduced.size() != before.size()) {
            // Forgotten only once the keyboard is seen without the mapping.
            if (plat::HID::setProperty(service, Key::userKeyMapping, reduced) && holds(service, reduced))
                ids.remove(id);
        } else if (isSessionFree()) {
            ids.remove(id);
        }
    }
    // The loop walks a copy because `ids` shrinks on the way.
    if (isSessionFree())
        for (const QString& id : QSet<QString>(ids))
            if (!listed.contains(id))
                ids.remove(id); // unplugged: its mapping went with it
    setOwned(ids);
}

// Returns true when the event must be swallowed. False lets it pass, possibly with the modifiers
// added.
bool HyperKey::apply(plat::EventType type, plat::Event& event)
{
    if (!m_active)
        return false;
    if (type != plat::EventType::keyDown && type != plat::EventType::keyUp)
        return false;
    if (event.keyCode == plat::KeyCodes::Code::f20) {
        // A repeat doesn't set `held`: if sync() or a release cleared it while the key was down, a
        // fresh press is needed.
        if (type == plat::EventType::keyUp)
            m_chord.held = false;
        else if (!event.autorepeat)
            m_chord.held = true;
        return true; // F20 never reaches the applications
    }
    // Key-ups get the flags as well, so both halves of a keystroke carry the same modifiers.
    if (m_chord.held)
        event.flags |= hyperFlags;
    return false;
}

void HyperKey::toggleDelay()
{
    using namespace plat::HID;
    // The saved value decides the direction: if there is one, the delay was removed in this boot
    // and the action offers to restore it.
    if (savedDelay()) {
        if (QV::confirm(QStringLiteral("Restore the previous Caps Lock delay?"),
                        QStringLiteral("Return connected keyboards to their earlier delay setting."),
                        QStringLiteral("Restore")) &&
            !restoreDelay())
            plat::Dialogs::showMessage(QStringLiteral("The keyboard did not accept the previous delay"),
                                       QStringLiteral("Reconnect your keyboard or restart your Mac."));
        return;
    }
    if (!QV::confirm(QStringLiteral("Remove the Caps Lock delay?"),
                     QStringLiteral("Apply a zero delay to supported keyboards until you run this action again "
                                    "or quit Quorvantelis."),
                     QStringLiteral("Apply")))
        return;
    const QVariant current = plat::HID::systemProperty(Key::capsLockDelayOverride);
    if (isZero(current)) {
        plat::Dialogs::showMessage(QStringLiteral("Caps Lock already has no delay"), QString());
        return;
    }
    auto& defaults = Pref::defaults();
    // Comes before the value is stored, because starting a new session erases the saved delay.
    beginSession();
    // Without a numeric setting, -1 is stored. savedDelay() needs a number to recognise that there
    // is something to restore.
    defaults.set(InputKeys::savedDelay, plat::Plist::isNumber(current) ? current : QVariant(qint64(-1)));
    defaults.synchronize(); // a crash after the change still finds the value to restore
    // Success needs the value read back as zero, not just an accepted write.
    const bool changed = plat::HID::setSystemProperty(Key::capsLockDelayOverride, qint64(0)) &&
                         isZero(plat::HID::systemProperty(Key::capsLockDelayOverride));
    if (!changed) {
        // Nothing was changed, so the record goes; otherwise the next call would offer a restore.
        defaults.remove(InputKeys::savedDelay);
        plat::Dialogs::showMessage(QStringLiteral("Couldn’t change the Caps Lock delay"),
                                   QStringLiteral("The keyboard driver declined the request."));
    }
}

// True also when there is nothing to restore. On false the saved value stays, so that a later call
// can try again.
bool HyperKey::restoreDelay()
{
    using namespace plat::HID;
    const auto saved = savedDelay();
    if (!saved)
        return true;
    auto& defaults = Pref::defaults();
    const QVariant current = plat::HID::systemProperty(Key::capsLockDelayOverride);
    if (plat::Plist::isNumber(current) && !isZero(current)) {
        // Another program set a delay since: it stays.
        defaults.remove(InputKeys::savedDelay);
        return true;
    }
    const bool restored = plat::HID::setSystemProperty(Key::capsLockDelayOverride, *saved) &&
                          plat::Plist::isNumber(plat::HID::systemProperty(Key::capsLockDelayOverride)) &&
                          plat::HID::systemProperty(Key::capsLockDelayOverride).toDouble() == saved->toDouble();
    if (restored)
        defaults.remove(InputKeys::savedDelay);
    return restored;
}

void HyperKey::stop()
{
    // Notices, posted tasks and the timer are cut off before the release, so none of them can run
    // reconcile() and add the mapping again.
    for (const auto& connection : m_observers)
        disconnect(connection);
    m_observers.clear();
    ++m_generation;
    m_refresh.stop();
    release();
    restoreDelay();
}

// Nothing means the services couldn't be listed; an empty vector means no keyboard is attached.
// The text id is the registry number in decimal, the form kept in the preferences.
std::optional<std::vector<std::pair<QString, std::uint64_t>>> HyperKey::keyboards() const
{
    using namespace plat::HID;
    const auto all = services();
    if (!all)
        return std::nullopt;
    std::vector<std::pair<QString, std::uint64_t>> result;
    for (const Service& service : *all)
        if (service.conformsTo(genericDesktopPage, keyboardUsage))
            result.emplace_back(QString::number(service.registryId), service.registryId);
    return result;
}

// Records of another boot count as none: registry ids are not kept across a restart, so an old one
// could name a different device.
QSet<QString> HyperKey::owned() const
{
    const auto& defaults = Pref::defaults();
    if (defaults.string(InputKeys::hyperSession) != boot())
        return {};
    const QStringList ids = defaults.stringList(InputKeys::hyperServices);
    return QSet<QString>(ids.begin(), ids.end());
}

void HyperKey::setOwned(const QSet<QString>& ids)
{
    auto& defaults = Pref::defaults();
    if (ids.isEmpty()) {
        // The session stamp stays, since a saved delay may still depend on it.
        defaults.remove(InputKeys::hyperServices);
        return;
    }
    beginSession();
    QStringList list(ids.begin(), ids.end());
    // A set has no fixed order; sorting makes equal sets store equal lists.
    list.sort();
    defaults.set(InputKeys::hyperServices, list);
}

std::optional<QVariant> HyperKey::savedDelay() const
{
    const auto& defaults = Pref::defaults();
    if (defaults.string(InputKeys::hyperSession) != boot())
        return std::nullopt;
    const QVariant value = defaults.object(InputKeys::savedDelay);
    if (!plat::Plist::isNumber(value))
        return std::nullopt;
    return value;
}

// The keyboard records and the saved delay share one stamp. Both are erased before it is renewed,
// or leftovers of an earlier boot would pass as current.
void HyperKey::beginSession()
{
    auto& defaults = Pref::defaults();
    if (defaults.string(InputKeys::hyperSession) == boot())
        return;
    defaults.remove(InputKeys::hyperServices);
    defaults.remove(InputKeys::savedDelay);
    defaults.set(InputKeys::hyperSession, boot());
}

QString HyperKey::boot() const
{
    if (!m_boot) {
        const QString id = plat::Process::bootSessionId();
        // Without a readable boot id, records are never taken for this boot's.
        m_boot = id.isEmpty() ? plat::uuidString() : id;
    }
    return *m_boot;
}
