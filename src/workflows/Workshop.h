#pragma once

#include "app/StoredRecord.h"
#include "platform/Cancellation.h"
#include "workflows/Delivery.h"
#include "workflows/FolderRules.h"
#include "workflows/Receipt.h"
#include "workflows/Recipe.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <future>
#include <optional>
#include <vector>

// The workflow tool's one model: the library of saved workflows (kept under
// StudioKeys::recipes), the workflow in the editor, the files it is previewed over, the preview,
// the export run and its history, and the folder rules. Never empty: without a valid stored
// workflow the library holds the built-in examples. A stored library that did not read whole
// (damaged, from another version, or with a workflow this version refuses, such as a longer name)
// is kept aside unchanged at the first write; so are stored folder rules that did not read.
//
// Main thread only. A preview, run or undo works on a worker with copies of what it needs and
// publishes its outcome back here; while one runs the tool is busy and refuses new work.
class Workshop : public QObject {
    Q_OBJECT

public:
    // Reads the library and the folder rules from the store; the first start stores the examples.
    Workshop();
    ~Workshop() override;

    // The library.
    const std::vector<Recipe>& recipes() const { return m_recipes; }
    // Appends workflows to the library (not yet stored: `persist` does that).
    void append(const std::vector<Recipe>& recipes);
    // Stores the library, then calls `onLibraryChanged`. The write is announced by that call
    // instead of a settings notification.
    void persist();

    // The workflow in the editor; it may differ from every saved one. A different one clears the
    // preview.
    const Recipe& edit() const { return m_edit; }
    void setEdit(const Recipe& recipe);
    // The editing commands; failures are shown in `error`.
    void rename();
    void save();
    void duplicate();
    void remove();
    // Exports the workflow in the editor as a file, through a save panel.
    void share();
    // Imports a workflow file into the editor, through an open panel; it is not saved.
    void load();

    // Installed by the studio hub: called after every write of the library.
    std::function<void()> onLibraryChanged;
    // Installed by the studio hub: called with the catalogue id of a workflow taken out of the library.
    std::function<void(const QString& toolId)> onRecipeRemoved;

    // The section the workflow page shows.
    static inline const QString buildPanel = QStringLiteral("Build");
    static inline const QString rulesPanel = QStringLiteral("Folder rules");
    static inline const QString resultsPanel = QStringLiteral("Results");
    const QString& panel() const { return m_panel; }
    void setPanel(const QString& panel);

    // The working side.
    const QList<QUrl>& input() const { return m_input; }
    const std::optional<Delivery::Plan>& plan() const { return m_plan; }
    // The running task's status line; empty when idle.
    const QString& progress() const { return m_progress; }
    // The last message for the user; empty when none.
    const QString& error() const { return m_error; }
    void setError(const QString& error);
    // Receipts of finished exports, newest first; in memory only.
    const QList<Delivery::Receipt>& history() const { return m_history; }
    int previewPage() const { return m_previewPage; }
    void setPreviewPage(int page);
    // The export destination chosen on the page; none: the run asks for one.
    const std::optional<QUrl>& output() const { return m_output; }
    void setOutput(const std::optional<QUrl>& output);

    // Whether a preview, run or undo is under way.
    bool busy() const { return m_task.has_value(); }
    // Cancels the running preview, run or undo, which then ends without a message.
    void cancelTask();

    // Makes these files and folders the input (false while busy, and for a place out of scope,
    // which leaves the input empty).
    bool attach(const QList<QUrl>& urls);
    // Lets the user choose input files and folders; true when they were attached.
    bool choose();
    // Puts a workflow into the editor, asking first when that discards unsaved edits; false
    // while busy or when the user keeps the edits.
    bool select(const Recipe& recipe);
    // Plans the workflow in the editor over the input (choosing input first when there is none).
    void preview();
    // Exports the preview into the chosen destination.
    void run();
    // Adds a finished export to the history.
    void record(const Delivery::Receipt& receipt);
    // Moves an export to the Trash while it is exactly what the export made.
    void undo(const Delivery::Receipt& receipt);
    // Clears the preview and the message.
    void invalidate();

    // Checks the folder rules and starts watching; called once, when the studio hub starts.
    void start();
    // Cancels every task and stops watching; waits a little for cancelled exports to remove
    // their staging folders. Called once, when the studio hub stops.
    void stop();

    // The folder rules.
    const std::vector<FolderJob>& jobs() const { return m_rules.jobs(); }
    const QHash<QUuid, QString>& jobStatus() const { return m_rules.status(); }
    FolderRules& rules() { return m_rules; }
    void addJob() { m_rules.addJob(); }
    void updateJob(const FolderJob& job) { m_rules.updateJob(job); }
    void toggle(const FolderJob& job, bool remove) { m_rules.toggle(job, remove); }

    // Whether the library holds this catalogue id; one that a library not read whole names
    // counts too, so its pin and shortcut stay.
    bool storesRecipe(const QString& toolId) const;
    // Whether stored workflows that could not be read are kept, in place or set aside.
    bool keepsUnreadable() const { return m_store.keepsUnreadable(); }
    static inline const QString keptAside =
        QStringLiteral("Saved workflows that couldn’t be read are kept aside unchanged.");
    // What the page says of stored workflows and folder rules that did not read: `keptAside`,
    // `FolderRules::keptAside`, each while its copy is kept; empty when everything read.
    QStringList notices() const;

    // The longest a stop waits for cancelled workers.
    static constexpr double stopWaitSeconds = 3.0;
    static constexpr int historyLimit = 20;

    // The texts of the tool.
    static inline const QString renameTitle = QStringLiteral("Rename workflow");
    static inline const QString discardTitle = QStringLiteral("Discard unsaved edits?");
    static inline const QString importMessage = QStringLiteral("Import a Quorvantelis workflow");
    static inline const QString chooseMessage =
        QStringLiteral("Select local files or folders. Only files directly inside each folder are included.");
    static inline const QString destinationMessage = QStringLiteral("Save the new delivery here");
    static inline const QString tooLarge = QStringLiteral("This file is too large.");
    static inline const QString noMatches = QStringLiteral("No matching files. Check filters and file types.");
    static inline const QString preparingPreview = QStringLiteral("Preparing preview…");
    static inline const QString preparingCopies = QStringLiteral("Preparing copies…");
    static inline const QString verifyingExport = QStringLiteral("Verifying export…");
    static inline const QString verifyingContents = QStringLiteral("Verifying contents…");

Q_SIGNALS:
    void recipesChanged();
    void editChanged();
    void inputChanged();
    void planChanged();
    void progressChanged();
    void errorChanged();
    void historyChanged();
    void previewPageChanged();
    void panelChanged();
    void outputChanged();
    void busyChanged();
    // The folder rules' list, and their status lines.
    void jobsChanged();
    void jobStatusChanged();

private:
    // A running preview, run or undo: its worker's cancellation, and its end.
    struct Task {
        plat::Cancellation cancellation;
        std::shared_future<void> finished;
    };

    void setProgress(const QString& progress);
    void setPlan(std::optional<Delivery::Plan> plan);
    void setInput(const QList<QUrl>& input);
    // Whether the editor shows a saved workflow without unsaved changes.
    bool editIsSaved() const;
    // Takes the task's end: clears the task and the status line.
    void finishTask();
    void reportProgress(int done, int rows);

    std::vector<Recipe> m_recipes;
    Recipe m_edit;
    QList<QUrl> m_input;
    std::optional<Delivery::Plan> m_plan;
    QString m_progress;
    QString m_error;
    QList<Delivery::Receipt> m_history;
    int m_previewPage = 0;
    QString m_panel = buildPanel;
    std::optional<QUrl> m_output;
    std::optional<Task> m_task;
    StoredRecord m_store;
    FolderRules m_rules;
};
