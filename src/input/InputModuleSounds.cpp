// Shortcut sounds: choosing one for a recorded shortcut, listing, previewing and removing them.

#include "input/InputModule.h"

#include "app/Pref.h"
#include "input/InputKeys.h"
#include "platform/Dialogs.h"

#include <algorithm>

// A row here is also the row in setSound()'s pop-up. The name is stored, not the index, so
// reordering leaves saved assignments intact.
const QStringList InputModule::soundChoices{
    QStringLiteral("Pop"),    QStringLiteral("Tink"), QStringLiteral("Glass"),  QStringLiteral("Blow"),
    QStringLiteral("Bottle"), QStringLiteral("Funk"), QStringLiteral("Hero"),   QStringLiteral("Morse"),
    QStringLiteral("Ping"),   QStringLiteral("Purr"), QStringLiteral("Sosumi"), QStringLiteral("Submarine")};

namespace {

// Answers are positions in `alert.buttons`: Preview is third in setSound(), hence 2, but second in
// manage(), hence 1. Reordering a button list means changing these with it.
constexpr int saveButton = 0;
constexpr int previewButton = 2;
constexpr int managePreviewButton = 1;
constexpr int manageRemoveButton = 2;

// The stored setting read as shortcut text to sound name; empty unless every value is a name.
QVariantMap soundNames(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = value.toMap();
    for (const QVariant& name : map)
        if (name.typeId() != QMetaType::QString)
            return {};
    return map;
}

} // namespace

QVariantMap InputModule::sounds()
{
    return soundNames(Pref::defaults().object(InputKeys::sounds));
}

const QHash<Chord, QString>& InputModule::soundsByChord()
{
    const QVariant value = Pref::defaults().object(InputKeys::sounds);
    const QVariantMap stored = value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
    // Compares the shared data, not the contents, so the check costs the same however many sounds
    // are stored. An equal map in separate storage merely causes a rebuild.
    if (stored.isSharedWith(m_soundsSource))
        return m_soundsByChord;
    // Remembered before the names are checked, so a map with a wrong value is cached too, as an
    // empty hash, until the setting is replaced.
    m_soundsSource = stored;
    m_soundsByChord.clear();
    const QVariantMap names = soundNames(value);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString name = it.value().toString();
        if (name.isEmpty())
            continue;
        // Every chord read from one text gets the same sound. If two texts yield the same chord,
        // the later key in map order wins.
        for (const Chord& chord : Chord::fromPretty(it.key()))
            m_soundsByChord.insert(chord, name);
    }
    return m_soundsByChord;
}

// Holds the sound in `m_sound` so that it outlives this call, and stops the previous one first so
// that two never overlap. A name that does not load leaves silence.
void InputModule::playSound(const QString& name)
{
    if (m_sound)
        m_sound->stop();
    m_sound = plat::Sounds::load(name);
    if (m_sound)
        m_sound->play();
}

// Preview shows the dialog again; any other answer ends the loop. Saving replaces the sound the
// shortcut had before.
void InputModule::setSound(const Chord& chord)
{
    const QString shortcut = chord.pretty();
    plat::Alert alert;
    alert.messageText = QStringLiteral("Sound for ") + shortcut;
    alert.popUp = plat::AlertPopUp{soundChoices, 0};
    alert.buttons = {{QStringLiteral("Save"), {}}, {QStringLiteral("Cancel"), {}}, {QStringLiteral("Preview"), {}}};
    int selected = 0;
    while (selected >= 0 && selected < soundChoices.size()) {
        // Reopens the pop-up on the row just previewed, which runAlert() wrote to `selected`.
        alert.popUp->selected = selected;
        const auto answer = plat::Dialogs::runAlert(alert, &selected);
        if (selected < 0 || selected >= soundChoices.size())
            return;
        if (answer == previewButton) {
            playSound(soundChoices[selected]);
            continue;
        }
        if (answer == saveButton) {
            // Read after the dialog closes, so assignments stored while it was open are kept.
            QVariantMap assigned = sounds();
            assigned.insert(shortcut, soundChoices[selected]);
            Pref::set(InputKeys::sounds, assigned);
        }
        return;
    }
}

// Remove closes the dialog as Done does, so one call removes at most one sound.
void InputModule::manage()
{
    QStringList keys = sounds().keys();
    std::sort(keys.begin(), keys.end());
    if (keys.isEmpty()) {
        plat::Dialogs::showMessage(QStringLiteral("No sounds assigned"),
                                   QStringLiteral("Choose Add a shortcut sound first."));
        return;
    }
    const QVariantMap listed = sounds();
    QStringList items;
    // Rows follow the order of `keys`, so row 2 is keys[2] below and the text is never parsed
    // back.
    for (const QString& key : keys)
        items.append(key + QStringLiteral("   •   ") + listed.value(key).toString());
    plat::Alert alert;
    alert.messageText = QStringLiteral("Shortcut sounds");
    alert.popUp = plat::AlertPopUp{items, 0};
    alert.buttons = {{QStringLiteral("Done"), {}}, {QStringLiteral("Preview"), {}}, {QStringLiteral("Remove"), {}}};
    int selected = 0;
    while (true) {
        alert.popUp->selected = selected;
        const auto answer = plat::Dialogs::runAlert(alert, &selected);
        if (selected < 0 || selected >= keys.size())
            return;
        const QString key = keys[selected];
        if (answer == managePreviewButton) {
            playSound(sounds().value(key).toString());
            continue;
        }
        if (answer == manageRemoveButton) {
            QVariantMap assigned = sounds();
            assigned.remove(key);
            Pref::set(InputKeys::sounds, assigned);
        }
        return;
    }
}
