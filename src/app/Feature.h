#pragma once

#include "app/Group.h"
#include "app/PermissionKey.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// One catalogue entry. Entries are looked up and compared by `id`, which is also the settings key
// of a toggle, choice or field.
struct Feature {
    // What the entry is; a choice carries its options, a field its placeholder.
    struct Kind {
        enum class Case { choice, field, action, toggle, config };

        Case tag = Case::action;
        QStringList options; // choice only, in display order; the first is the default
        QString placeholder; // field only

        static Kind choice(QStringList options) { return {Case::choice, std::move(options), {}}; }
        static Kind field(QString placeholder) { return {Case::field, {}, std::move(placeholder)}; }
        static Kind action() { return {Case::action, {}, {}}; }
        static Kind toggle() { return {Case::toggle, {}, {}}; }
        static Kind config() { return {Case::config, {}, {}}; }

        bool is(Case c) const { return tag == c; }
    };

    QString id;
    Group group = Group::utilities;
    QString title;
    QString detail;
    Kind kind;
    QString icon;        // a system symbol name; empty means the group's symbol
    bool access = false; // needs Accessibility
    QString section;

    // Whether the entry's setting is in effect now, read afresh from the settings each time.
    bool modified() const;
    // The symbol to draw: `icon`, or the group's when it is empty.
    QString symbol() const;
    // The short verb on the button that runs the tool from its row (defined with the rows, in shell/).
    QString verb() const;

    // Where a file tool's files come from: Finder's selection and front folder, or files the
    // caller already holds (so the tool need not ask Finder for its folder).
    enum class Selection { fromFinder, held };
    // The permissions this tool needs for `value` (the value a setting is about to take, or none
    // when the tool runs or its stored setting counts).
    std::vector<PermissionKey> requirements(const std::optional<QVariant>& value,
                                            Selection selection = Selection::fromFinder) const;
    // The tools this setting refines; empty for a tool of its own.
    QStringList parents() const;
    // The Finder tasks that act on Finder's current folder.
    static const QSet<QString>& folderActions();
};
