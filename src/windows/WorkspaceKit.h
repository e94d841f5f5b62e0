#pragma once

#include "app/Feature.h"
#include "app/StoredRecord.h"
#include "audio/MixerKit.h"
#include "platform/Workspace.h"
#include "windows/WorkspacePreset.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Center;
class WorkspaceStart;
struct WorkspaceSession;

// The workspace profiles: the stored list and the selected profile, their catalogue actions, the
// edits that need the system, and the one session a profile starts and ends. Owns the mixer.
// Main thread only.
class WorkspaceKit : public QObject {
    Q_OBJECT

public:
    WorkspaceKit();
    ~WorkspaceKit() override;

    // The application's only mixer model; the pages and the menu-bar panel reach it here.
    MixerKit mixer;
    // Set by Center: the permission gate, the shortcuts and the pins live there.
    QPointer<Center> center;

    // Published state; each change is announced by its own signal, only when it happens.
    // Every assignment of the list is stored; the catalogue hears of it only when its rows change.
    const std::vector<WorkspacePreset>& presets() const { return m_presets; }
    void setPresets(std::vector<WorkspacePreset> presets);
    // Every assignment is stored and announced to the catalogue.
    QUuid selected() const { return m_selected; }
    void setSelected(const QUuid& id);
    bool busy() const { return m_busy; }
    // The display name of the profile whose session is active.
    const std::optional<QString>& active() const { return m_active; }
    const QString& message() const { return m_message; }
    bool warning() const { return m_warning; }
    bool hasSession() const { return m_session != nullptr; }
    // The notice line: a message, shown as a warning or not.
    void report(const QString& message, bool warning);

    // The selected profile; a fresh default profile when none is selected.
    WorkspacePreset choice() const;
    // One catalogue action per configured profile, in list order.
    std::vector<Feature> profileActions() const;
    // Whether the stored profiles hold this catalogue id. While the stored list cannot be read,
    // every id counts as held, and so does one that a list set aside names: shortcuts and pins are
    // not dropped for a list nobody can see.
    bool storesProfile(const QString& toolId) const;
    // Whether stored profiles that could not be read are kept, in place or set aside; the page
    // then says so.
    bool keepsUnreadable() const { return m_store.keepsUnreadable(); }

    // Editing.
    enum class Source { fresh, copy };
    void create(Source source);
    void remove();
    // What an open panel adds to the selected profile.
    enum class Adding { apps, folders };
    void choose(Adding adding);
    // Adds these chosen items (local paths) in order; the first that cannot be added stops the rest.
    void add(Adding adding, const QStringList& paths);
    void useApp(const std::optional<plat::RunningApp>& app);
    // "Remember layout": one application's front window (by bundle id), or every application's.
    void capture(const std::optional<QString>& bundleId);

    // The screens, each with its UUID text (or number), its name and its visible frame in
    // accessibility coordinates.
    struct Display {
        QString id;
        QString name;
        QRectF frame;
        bool operator==(const Display&) const = default;
    };
    static std::vector<Display> displays();

    // Sessions.
    void apply(const WorkspacePreset& preset);
    void trigger(const QString& id);
    void restore();
    // Whether ending runs the profile's leave Shortcut: not when the application quits.
    enum class Ending { restore, quit };
    void finish(Ending ending);
    // The URL that runs a Shortcut by name; none for a blank name.
    static std::optional<QUrl> shortcutURL(const QString& name);

    // The texts the user sees.
    static inline const QString busyTitle = QStringLiteral("Finish the active workspace first");
    static inline const QString busyText = QStringLiteral("Use Restore to end it, then start another workspace.");
    static inline const QString setUpTitle = QStringLiteral("Set up this workspace");
    static inline const QString setUpText =
        QStringLiteral("Add an app, folder or setting in Workspaces before starting.");
    static inline const QString attentionTitle = QStringLiteral("Some steps need attention");
    static inline const QString noSession = QStringLiteral("No workspace is active.");
    static inline const QString keptAside =
        QStringLiteral("Saved profiles that couldn’t be read are kept aside unchanged.");

Q_SIGNALS:
    void presetsChanged();
    void selectedChanged();
    void busyChanged();
    void activeChanged();
    void messageChanged();
    void warningChanged();

private:
    friend class WorkspaceStart;

    void announceCatalogue();
    void begin(const WorkspacePreset& preset);
    // Runs `action` once Accessibility is granted, through the central permission gate.
    void authorize(const QString& title, std::function<void()> action);
    static bool shortcut(const QString& name);
    // Called by the start run when it ends (not when it was cancelled).
    void started(const std::shared_ptr<WorkspaceSession>& session, const QStringList& issues);
    void end(Ending ending, const WorkspaceSession& session);

    std::vector<WorkspacePreset> m_presets;
    QUuid m_selected;
    bool m_busy = false;
    std::optional<QString> m_active;
    QString m_message;
    bool m_warning = false;
    // The stored list; one that could not be read is set aside at the first edit.
    StoredRecord m_store;
    std::shared_ptr<WorkspaceSession> m_session;
    std::shared_ptr<WorkspaceStart> m_launching;
};
