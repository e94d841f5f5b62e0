#pragma once

#include "platform/Workspace.h"
#include "windows/WindowIdleRule.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the "Inactivity rules" dialog offers and what its "Save" makes of the user's input: the
// applications to choose from, the rule shown for the chosen one, and the checked minutes. Taken
// once, when the dialog opens; WindowIdleRulesView draws it.
class WindowIdleSelection {
public:
    struct Entry {
        QString bundle;
        QString name; // as shown
        bool operator==(const Entry&) const = default;
    };
    // The items of the action pop-up, in order.
    enum class Action { hide = 0, quit = 1, remove = 2 };
    // What the dialog shows for the chosen application.
    struct Shown {
        Action action = Action::hide;
        int minutes = WindowIdleRule::proposedMinutes;
        bool operator==(const Shown&) const = default;
    };
    // The dialog's state at "Save": the chosen entry and action (-1: none) and the field's text.
    struct Choice {
        int entry = -1;
        int action = -1;
        QString minutes;
    };
    // What "Save" leads to: the rules to store, or a refusal to show (and nothing stored).
    struct Outcome {
        std::optional<WindowIdleRules> rules;
        QString refusal;
    };

    // Every rule under its stored name, then every running application the tools act on but Finder
    // under its name (its bundle identifier when it has none), replacing a rule's name; sorted by
    // name in Finder's order, stably.
    WindowIdleSelection(WindowIdleRules rules, const std::vector<plat::RunningApp>& running);

    const std::vector<Entry>& entries() const { return m_entries; }
    // The application pop-up's items: the name, followed for a ruled application by
    // "  ·  Hide after 30 min" (or "Quit").
    QStringList titles() const;
    // The entry's rule, or hiding after the proposed minutes; none outside the entries.
    std::optional<Shown> change(int entry) const;
    // Applied to the rules as they are at "Save" (`current`): "Remove rule" drops the entry's rule;
    // any other action stores one with the field's minutes, or refuses a field that is not a whole
    // number within the rule's bounds. Nothing for a choice outside the entries.
    Outcome save(const WindowIdleRules& current, const Choice& choice) const;

    static QStringList actionTitles();
    // The field's label and the refusal of a bad field, with the rule's bounds.
    static QString fieldLabel();
    static QString rangeRefusal();
    // The text as minutes: a whole decimal number as written (no blanks, no fraction) within the
    // rule's bounds; none otherwise.
    static std::optional<int> minutes(const QString& text);

private:
    WindowIdleRules m_rules;
    std::vector<Entry> m_entries;
};
