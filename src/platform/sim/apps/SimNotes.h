#pragma once

#include "platform/AppleScript.h"
#include "platform/sim/SimAX.h"
#include "platform/sim/SimWindows.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plat {

// Notes on the simulated Mac ("com.apple.Notes"): the notes of its store by id (the form
// "x-coredata://<store UUID>/ICNote/p<number>") and the one window that shows a note. It answers
// scripts told to it by name, `tell application "Notes"` with one statement a line: `activate`
// (brings it to the front) and `show note id "<id>"` (shows that note in its window; -1728 for a
// note the store does not hold). A script launches it when it is installed and not running; it
// answers only once Automation of it is allowed (an undecided target prompts, as on a Mac). It also
// answers `tell application "Notes" to return id of first item of (get selection)` (-1728 without a
// selection).
class SimNotes {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.Notes");
    static inline const QString name = QStringLiteral("Notes");

    struct Note {
        QString id;
        QString title;
        SimWindows::Content content; // what its window shows
    };

    // Arranging: a note in the store.
    void add(const Note& note) { m_notes.push_back(note); }
    // Arranging: the ids of the notes selected in its list, in order.
    void select(const QStringList& ids) { m_selection = ids; }
    // Notes, running, shows the note in its window, in front of its others; -1728 for a note the
    // store does not hold.
    AppleScript::Result show(const QString& id);

    // The id of the note shown last; empty before any.
    const QString& shown() const { return m_shown; }
    // The window that shows it (0 before any, or after it closed).
    SimAX::NodeId window() const;
    // The statements carried out, in order: "activate", "show note id x-coredata://…".
    const QStringList& journal() const { return m_journal; }

    void reset() { *this = SimNotes(); }

    // Used by the simulated AppleScript: the answer to a script told to Notes, none for any other.
    std::optional<AppleScript::Result> answer(const QString& source);

private:
    std::vector<Note> m_notes;
    QString m_shown;
    SimAX::NodeId m_window = 0;
    QStringList m_journal;
    QStringList m_selection;
};

} // namespace plat
