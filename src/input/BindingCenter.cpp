/*
 * Keeps a stored map of tool ids to chords in step with the hot keys registered with the system.
 * start() installs one handler and registers what was saved; a press then arrives with a number
 * that leads back to a tool id, which is passed to `invoke`. A change goes through assign(), which
 * registers first and stores second, so a chord the system refuses is not saved. Chords that fail
 * at start stay saved and are remembered as conflicts, so that assigning them again is a real
 * retry.
 */
#include "input/BindingCenter.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "input/InputKeys.h"
#include "input/StoredBindings.h"
#include "platform/HotKeys.h"
#include "platform/KeyCodes.h"
#include "platform/Plist.h"

#include <QJsonDocument>
#include <QJsonObject>

// Only reads the saved chords; nothing is registered until start().
BindingCenter::BindingCenter() : m_saved(StoredBindings::decode(Pref::defaults().data(InputKeys::bindings))) {}

BindingCenter::~BindingCenter()
{
    stop();
}

// The handler goes in before the first registration, so no hot key is live without one. Call
// stop() before starting again, since the handle kept here is replaced.
void BindingCenter::start()
{
    m_handler = plat::HotKeys::installHandler(
        [this](std::uint32_t signature, std::uint32_t number) { return handlePress(signature, number); });
    m_live.reserve(m_saved.size());
    m_owners.reserve(m_saved.size());
    for (auto it = m_saved.begin(); it != m_saved.end(); ++it)
        if (!registerChord(it.value(), it.key()))
            m_conflicts.insert(it.key());
}

// Saved chords and conflicts are kept. A second call finds no hot keys and no handler and does
// nothing, so the destructor can call it too.
void BindingCenter::stop()
{
    for (const Live& live : std::as_const(m_live))
        plat::HotKeys::unregisterHotKey(live.ref);
    m_live.clear();
    m_owners.clear();
    if (m_handler)
        plat::HotKeys::removeHandler(*m_handler);
    m_handler.reset();
}

int BindingCenter::handlePress(std::uint32_t signature, std::uint32_t number)
{
    // Another owner's hot key is reported as not handled, which lets other handlers have it.
    if (signature != QV::eventTag)
        return plat::HotKeys::eventNotHandledErr;
    const auto owner = m_owners.constFind(number);
    // A number without an owner, or a press while `invoke` is unset, is still reported as handled.
    if (owner != m_owners.constEnd() && invoke)
        invoke(owner.value());
    return plat::HotKeys::noErr;
}

bool BindingCenter::registerChord(const Chord& chord, const QString& id)
{
    // Numbers start at 1 and go up even when registration fails, so a late press of a replaced hot
    // key doesn't reach the new owner. Number 0 is left for the trial in inspect().
    const std::uint32_t number = ++m_serial;
    const auto registration = plat::HotKeys::registerHotKey(chord.key, chord.modifiers, QV::eventTag, number);
    if (registration.status != plat::HotKeys::noErr || registration.ref == 0)
        return false;
    // The old hot key goes only once the new one holds.
    Live& live = m_live[id];
    if (live.ref != 0) {
        plat::HotKeys::unregisterHotKey(live.ref);
        m_owners.remove(live.number);
    }
    live = {registration.ref, number};
    m_owners.insert(number, id);
    return true;
}

void BindingCenter::dropRegistration(const QString& id)
{
    const auto live = m_live.find(id);
    if (live == m_live.end())
        return;
    plat::HotKeys::unregisterHotKey(live->ref);
    m_owners.remove(live->number);
    m_live.erase(live);
}

bool BindingCenter::assign(const std::optional<Chord>& chord, const QString& id)
{
    // A chord in conflict has no live hot key; dropRegistration() then does nothing and the saved
    // entry is still removed.
    if (!chord) {
        dropRegistration(id);
        return commit(chord, id);
    }
    // An unchanged chord needs no work, unless it is in conflict: then it goes on to be registered
    // again.
    if (m_saved.contains(id) && m_saved.value(id) == *chord && !m_conflicts.contains(id))
        return true;
    if (chord->key == plat::KeyCodes::Code::f20 && Pref::defaults().boolean(InputKeys::hyper))
        return false; // F20 carries the hyper key
    // Shift alone isn't enough without a function key. The label of the letter F starts with F as
    // well, but its key code is 3, so the lower bound of 96 keeps it out.
    if (!(chord->modifiers & (Chord::command | Chord::option | Chord::control))) {
        const auto label = plat::KeyCodes::label(chord->key);
        if (!label || !label->startsWith(QLatin1Char('F')) || chord->key < 96)
            return false;
    }
    // Compared with the saved chords, not the live ones, so a chord in conflict still belongs to
    // its tool.
    for (auto it = m_saved.begin(); it != m_saved.end(); ++it)
        if (it.key() != id && it.value() == *chord)
            return false;
    if (!registerChord(*chord, id))
        return false;
    return commit(chord, id);
}

bool BindingCenter::commit(const std::optional<Chord>& chord, const QString& id)
{
    // Works on a copy, so m_saved and the store stay as they were if encoding yields nothing.
    // Removing the last shortcut gives "{}", which isn't empty and is stored.
    QMap<QString, Chord> next = m_saved;
    if (chord)
        next.insert(id, *chord);
    else
        next.remove(id);
    QJsonObject object;
    for (auto it = next.begin(); it != next.end(); ++it)
        object.insert(it.key(), it.value().toJson());
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (data.isEmpty())
        return false; // never store empty data in place of the shortcuts
    m_conflicts.remove(id);
    m_saved = next;
    Pref::set(InputKeys::bindings, data);
    return true;
}

// The checks run from the most specific answer to the least, and the first match is returned. A
// chord already in use is therefore explained before its form is judged.
QString BindingCenter::inspect(const Chord& chord, const QHash<QString, QString>& names) const
{
    for (auto it = m_saved.begin(); it != m_saved.end(); ++it)
        if (it.value() == chord)
            return QStringLiteral("Quorvantelis • ") + names.value(it.key(), it.key());

    if (const auto symbolic = plat::HotKeys::symbolicHotKeys()) {
        for (const QVariant& item : *symbolic) {
            if (item.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap entry = item.toMap();
            const QVariant enabled = entry.value(QStringLiteral("kHISymbolicHotKeyEnabled"));
            const QVariant code = entry.value(QStringLiteral("kHISymbolicHotKeyCode"));
            const QVariant mods = entry.value(QStringLiteral("kHISymbolicHotKeyModifiers"));
            if (enabled.typeId() != QMetaType::Bool || !plat::Plist::isNumber(code) || !plat::Plist::isNumber(mods))
                continue;
            // 0x1B00 is the Carbon masks for ⌘ 0x100, ⇧ 0x200, ⌥ 0x800 and ⌃ 0x1000 added up;
            // other bits, such as Caps Lock, are dropped before comparing.
            if (enabled.toBool() && std::uint32_t(code.toLongLong()) == chord.key &&
                (std::uint32_t(mods.toLongLong()) & 0x1B00) == chord.modifiers)
                return QStringLiteral(
                    "An enabled macOS shortcut uses this combination. Check Keyboard → Keyboard Shortcuts.");
        }
    }

    if (!chord.acceptable())
        return QStringLiteral("Use a function key or include ⌘, ⌥ or ⌃.");

    // Whether another program holds the chord shows only by trying to register it. The trial is
    // undone at once and leaves no trace in the maps.
    const auto trial = plat::HotKeys::registerHotKey(chord.key, chord.modifiers, QV::eventTag, 0);
    if (trial.status == plat::HotKeys::noErr && trial.ref != 0) {
        plat::HotKeys::unregisterHotKey(trial.ref);
        return QStringLiteral("Available for global registration. App menu shortcuts may still use it.");
    }
    return QStringLiteral("Reserved by macOS or another app. Its owner isn’t exposed.");
}
