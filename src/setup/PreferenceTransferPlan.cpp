/*
 * Plans an import and then shows it or carries it out. The constructor rewrites the pins and
 * shortcuts of the record so that they name tools of this library, collects the workflows to add
 * and counts the shortcuts it refuses. preview and apply both start from that result and leave it
 * unchanged, so the text shown and the changes made rest on one plan. Both read the live settings
 * when called, and apply tests the shortcuts once more.
 */
#include "setup/PreferenceTransferPlan.h"

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "platform/NotificationCenter.h"
#include "workflows/StudioModule.h"

#include <QHash>
#include <QSet>

namespace {

QString onOff(bool value)
{
    return value ? QStringLiteral("On") : QStringLiteral("Off");
}

// Stores a value as Pref::set does; kept apart because the import writes the flags and options
// of other modules, whose owners learn of them through the notification.
void store(const QString& key, const QVariant& value)
{
    Pref::defaults().set(key, value);
    // Posted after the write, so that a listener reading the setting finds the new value.
    plat::NotificationCenter::local().post(Pref::notification, key);
}

} // namespace

QString PreferenceTransferPlan::change(const QString& current, const QString& incoming)
{
    return current == incoming ? incoming + unchanged : current + arrow + incoming;
}

PreferenceTransferPlan::PreferenceTransferPlan(const PreferenceParcel& parcel, const std::vector<Recipe>& existing,
                                               const QMap<QString, Chord>& assigned)
    : file(parcel)
{
    // Workflows: a copy of one already here (in all but its id) becomes that one; any other is new
    // to this Mac and gets a fresh id, even when its old id is free.
    QHash<QString, QString> mapped;
    // A copy that also receives the additions, so two alike workflows in one file lead to a single
    // addition: the second matches the first, and its tool id maps to the same new one.
    std::vector<Recipe> library = existing;
    for (const Recipe& incoming : parcel.workflows) {
        const auto match = std::find_if(library.begin(), library.end(),
                                        [&](const Recipe& recipe) { return recipe.sameSettings(incoming); });
        if (match != library.end()) {
            mapped.insert(incoming.toolId(), match->toolId());
            continue;
        }
        Recipe added = incoming;
        added.id = QUuid::createUuid();
        library.push_back(added);
        additions.push_back(added);
        mapped.insert(incoming.toolId(), added.toolId());
    }

    QStringList pins;
    QSet<QString> seen;
    for (const QString& pin : parcel.pins) {
        // An id without a mapping stays as it is. Two pins whose workflows merged now carry the
        // same id, and the first place is kept.
        const QString id = mapped.value(pin, pin);
        if (!seen.contains(id)) {
            seen.insert(id);
            pins.append(id);
        }
    }
    file.pins = pins;

    QHash<Chord, QString> usedChords;
    for (auto it = assigned.constBegin(); it != assigned.constEnd(); ++it)
        usedChords.insert(it.value(), it.key());
    QMap<QString, Chord> bindings;
    // In id order (the map's order), so that of two that merged into one workflow the first wins.
    for (auto it = parcel.bindings.constBegin(); it != parcel.bindings.constEnd(); ++it) {
        const QString target = mapped.value(it.key(), it.key());
        const Chord chord = it.value();
        const auto current = assigned.constFind(target);
        // The tool already has exactly this chord, so there is nothing to add and nothing to count
        // as skipped.
        if (current != assigned.constEnd() && *current == chord)
            continue;
        // Refused when the tool has another chord, when a tool here already holds this chord, or
        // when a merged workflow took the target first. Incoming chords are not compared with each
        // other, since checkStructure refuses a record that repeats one.
        if (current != assigned.constEnd() || usedChords.contains(chord) || bindings.contains(target)) {
            ++ignored;
            continue;
        }
        bindings.insert(target, chord);
    }
    file.bindings = bindings;
}

QString PreferenceTransferPlan::preview(Center& center) const
{
    auto& defaults = Pref::defaults();
    QHash<QString, QString> names = center.inspectNames();
    // The workflows to be added got their ids in the plan and are not in the catalogue yet, so
    // their pins and shortcuts would have no name without this.
    for (const Recipe& recipe : additions)
        names.insert(recipe.toolId(), recipe.name);

    QStringList lines;
    lines << QStringLiteral("Appearance") + separator +
                 change(defaults.string(CenterKeys::appearance), file.appearance);
    lines << QStringLiteral("Menu symbol") + separator + change(defaults.string(CenterKeys::symbol), file.symbol);
    for (auto it = file.flags.constBegin(); it != file.flags.constEnd(); ++it) {
        QString label = names.value(it.key());
        if (label.isEmpty())
            label = it.key() == CenterKeys::sessionIsland ? QStringLiteral("Status island")
                    : it.key() == CenterKeys::menuClassic ? QStringLiteral("Full menu on primary click")
                                                          : it.key();
        lines << label + separator + change(onOff(defaults.boolean(it.key())), onOff(it.value()));
    }
    for (auto it = file.options.constBegin(); it != file.options.constEnd(); ++it)
        lines << names.value(it.key(), it.key()) + separator + change(defaults.string(it.key()), it.value());

    lines << QString() << QStringLiteral("Pin order") + separator + QStringLiteral("Other pins stay at the end");
    // A pin without a known name is left out of the text but stays in the plan, so apply still
    // stores it.
    for (const QString& pin : file.pins)
        if (names.contains(pin))
            lines << names.value(pin);

    lines << QString() << QStringLiteral("New global shortcuts");
    for (auto it = file.bindings.constBegin(); it != file.bindings.constEnd(); ++it)
        lines << names.value(it.key(), it.key()) + separator + it.value().pretty();

    lines << QString()
          << QStringLiteral("New workflows") + separator + QStringLiteral("Existing workflows stay unchanged");
    for (const Recipe& recipe : additions) {
        QStringList steps;
        for (const Recipe::Operation step : recipe.ordered())
            steps << Recipe::title(step);
        lines << recipe.name + separator + steps.join(arrow);
        if (recipe.steps.contains(Recipe::Operation::rename))
            lines << QStringLiteral("  Pattern") + separator + recipe.pattern;
        if (!recipe.contains.isEmpty())
            lines << QStringLiteral("  Filter") + separator + recipe.contains;
    }
    if (ignored > 0)
        lines << QStringLiteral("\nSkipped %1 conflicting shortcuts.").arg(ignored);
    return lines.join(QLatin1Char('\n'));
}

QString PreferenceTransferPlan::apply(Center& center) const
{
    if (!additions.empty()) {
        Workshop& workshop = center.studio().workshop;
        workshop.append(additions);
        workshop.persist(); // the new workflows are catalogue rows before their shortcuts are taken
    }
    Pref::set(CenterKeys::appearance, file.appearance);
    Pref::set(CenterKeys::symbol, file.symbol);
    for (auto it = file.flags.constBegin(); it != file.flags.constEnd(); ++it)
        store(it.key(), it.value());
    for (auto it = file.options.constBegin(); it != file.options.constEnd(); ++it)
        store(it.key(), it.value());

    // The file's order leads and the other pins of this Mac follow without repeats: file A, B and
    // current C, A give A, B, C.
    QStringList pins = file.pins;
    for (const QString& id : Center::pinnedIds())
        if (!file.pins.contains(id))
            pins.append(id);
    Pref::set(CenterKeys::pinned, pins);
    center.appearance();

    // Starts from the refusals of the plan: with 2 ignored, 3 planned and 1 of those failing, the
    // summary reports 2 added and 3 skipped.
    int skipped = ignored;
    int added = 0;
    BindingCenter& registry = center.bindings();
    for (auto it = file.bindings.constBegin(); it != file.bindings.constEnd(); ++it) {
        // Asked again because the registry may have changed since the plan was made, and the tool
        // has to exist in the catalogue by now. A chord that assign turns down is counted as
        // skipped too.
        if (registry.saved().contains(it.key()) || !center.feature(it.key()))
            ++skipped;
        else if (registry.assign(it.value(), it.key()))
            ++added;
        else
            ++skipped;
    }
    QString summary = QStringLiteral("Settings imported. Added %1 workflows and %2 shortcuts.")
                          .arg(qsizetype(additions.size()))
                          .arg(added);
    if (skipped > 0)
        summary += QStringLiteral(" Skipped %1 conflicting or unavailable shortcuts.").arg(skipped);
    return summary;
}
