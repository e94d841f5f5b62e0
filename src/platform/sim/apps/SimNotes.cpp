/*
 * Interprets scripts told to Notes and keeps the single window in step with the note shown last.
 * `answer` recognizes the script, makes sure the application runs and is permitted, then either
 * reports the selection or carries out the statements one line at a time. `show` does the window
 * work and can also be called directly, without the permission check.
 */
#include "platform/sim/apps/SimNotes.h"

#include "platform/AX.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace plat {

namespace {

const QString head = QStringLiteral("tell application \"Notes\"\n");
const QString tail = QStringLiteral("\nend tell");

} // namespace

SimAX::NodeId SimNotes::window() const
{
    // `m_window` keeps its id after the window closes; asking SimWindows turns such a stale id
    // into 0.
    return Sim::instance().windows().isOpen(m_window) ? m_window : 0;
}

std::optional<AppleScript::Result> SimNotes::answer(const QString& source)
{
    const bool selection =
        source == QLatin1String("tell application \"Notes\" to return id of first item of (get selection)");
    // The size test rejects a script whose head and tail share one newline. With nothing between
    // them that text has 33 characters, while head (25) and tail (9) need 34; the length passed to
    // `mid` below would be -1, which means "to the end".
    if (!selection && (!source.startsWith(head) || !source.endsWith(tail) || source.size() < head.size() + tail.size()))
        return std::nullopt;
    auto& sim = Sim::instance();
    std::optional<RunningApp> app = Workspace::shared().running(bundleId);
    if (!app) {
        if (Workspace::shared().urlForApplication(bundleId).isEmpty())
            return SimAppleScript::failure(AppleScript::procNotFound, QStringLiteral("Application isn’t running."));
        app = sim.workspace().launch(bundleId, name);
    }
    if (!sim.privacy().allowsEvents(bundleId))
        return SimAppleScript::failure(AppleScript::errAEEventNotPermitted,
                                       QStringLiteral("Not authorized to send Apple events to Notes."));
    if (selection) {
        if (m_selection.isEmpty())
            return SimAppleScript::failure(AppleScript::errAENoSuchObject,
                                           QStringLiteral("Notes got an error: Can’t get item 1 of {}."));
        return SimAppleScript::text(m_selection.first());
    }
    const QString statements = source.mid(head.size(), source.size() - head.size() - tail.size());
    AppleScript::Result result;
    // Statements run in order and the first failure ends the script; what earlier lines did stays
    // done. `split` keeps empty parts, so a blank line counts as a statement too.
    for (const QString& line : statements.split(QLatin1Char('\n'))) {
        const QString statement = line.trimmed();
        if (statement == QLatin1String("activate")) {
            m_journal.append(statement);
            sim.workspace().bringToFront(*app);
        } else if (const auto literals = SimAppleScript::match(statement, QStringLiteral("show note id •"))) {
            // Recorded before the lookup, so the journal also holds a show that then fails.
            m_journal.append(QStringLiteral("show note id ") + literals->front());
            result = show(literals->front());
            if (!result.ok())
                return result;
        } else {
            return SimAppleScript::failure(
                AppleScript::errAEEventNotHandled,
                QStringLiteral("Notes got an error: “%1” doesn’t understand this message.").arg(statement));
        }
    }
    return result;
}

AppleScript::Result SimNotes::show(const QString& id)
{
    const auto note = std::find_if(m_notes.begin(), m_notes.end(), [&](const Note& n) { return n.id == id; });
    if (note == m_notes.end())
        return SimAppleScript::failure(AppleScript::errAENoSuchObject,
                                       QStringLiteral("Notes got an error: Can’t get note id \"%1\".").arg(id));
    // Checked here as well because a direct caller has not passed through `answer`, which launches
    // the application.
    const auto app = Workspace::shared().running(bundleId);
    if (!app)
        return SimAppleScript::failure(AppleScript::procNotFound, QStringLiteral("Application isn’t running."));
    auto& windows = Sim::instance().windows();
    const SimWindows::Content& content = note->content;
    // Tests `window()` rather than `m_window`, so a window closed in the meantime is replaced by a
    // new one instead of being updated.
    if (!window()) {
        SimWindows::Description description;
        description.title = note->title;
        description.frame = QRectF(160, 120, 720, 520);
        description.content = content;
        m_window = windows.open(*app, description);
    } else {
        // The window is reused: title and content are replaced under the same node id, then it is
        // raised.
        Sim::instance().ax().setAttribute(m_window, AX::Attribute::title, note->title);
        windows.setContent(m_window, content);
        windows.raise(m_window);
    }
    // Reached only on success, so a failed show leaves the earlier id in place.
    m_shown = id;
    return {};
}

} // namespace plat
