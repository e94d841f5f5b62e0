#pragma once

#include "app/Publish.h"
#include "app/StoredRecord.h"
#include "clipboard/PasteSnippet.h"
#include "clipboard/PasteTransform.h"
#include "clipboard/PrivatePaste.h"
#include "platform/AXElement.h"
#include "platform/Sealer.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Center;

// The clipboard studio's model: a text workbench, not a clipboard recorder. It holds the editor
// text and the operation chosen for it, the paste queue, the user's snippets beside the built-in
// ones, the sealed history of explicit clipboard imports, and the one-line status that reports
// every operation. It watches nothing itself: every change comes from the page, the selection
// actions or the paste step. Only the snippets outlive the process. Main thread only.
class PasteKit : public QObject {
    Q_OBJECT

public:
    explicit PasteKit(QObject* parent = nullptr);

    // The page's tabs.
    static inline const QString transformTab = QStringLiteral("Transform");
    static inline const QString queueTab = QStringLiteral("Queue");
    static inline const QString snippetsTab = QStringLiteral("Snippets");
    static inline const QString historyTab = QStringLiteral("History");

    // Where the snippets are stored: a JSON array, newest first.
    static inline const QString snippetsKey = QStringLiteral("creative.snippets");

    // How long the target gets to come forward before the paste is checked again and sent.
    static constexpr double pasteDelay = 0.19;
    // How long the focused-field test waits for the target application.
    static constexpr double fieldTimeout = 0.15;
    // Image data larger than this is not decoded; decoded images are at most this long.
    static constexpr qsizetype maxImageBytes = 128000000;
    static constexpr int maxImageEdge = 6500;
    // Pastes never go to System Settings.
    static inline const QString systemSettings = QStringLiteral("com.apple.systempreferences");

    // Limits, in UTF-8 bytes unless named otherwise.
    static constexpr qsizetype maxSelectionBytes = 512000;
    static constexpr qsizetype maxQueueItems = 100;
    static constexpr qsizetype maxItemBytes = 65536;
    static constexpr qsizetype maxSnippets = 100;
    static constexpr qsizetype maxSnippetBytes = 32768;
    static constexpr qsizetype maxTitleCharacters = 72; // user-perceived characters
    static constexpr qsizetype maxHistory = 20;

    // The editor text and operation from before the last replacement.
    struct UndoDraft {
        QString text;
        PasteTransform transform = PasteTransform::clean;
        bool operator==(const UndoDraft&) const = default;
    };

    // Published state; each change is announced by its own signal, only when it happens.
    // A text that is not canonically equivalent to the one before drops the undo draft.
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QString& queueDraft() const { return m_queueDraft; }
    void setQueueDraft(const QString& draft) { publish(this, m_queueDraft, draft, &PasteKit::queueDraftChanged); }
    const std::optional<QString>& lastSent() const { return m_lastSent; }
    void setLastSent(const std::optional<QString>& text)
    {
        publish(this, m_lastSent, text, &PasteKit::lastSentChanged);
    }
    // The application a paste goes to, as last determined.
    const std::optional<plat::RunningApp>& destination() const { return m_destination; }
    void setDestination(const std::optional<plat::RunningApp>& app)
    {
        publish(this, m_destination, app, &PasteKit::destinationChanged);
    }
    const std::optional<UndoDraft>& undoDraft() const { return m_undoDraft; }
    void setUndoDraft(const std::optional<UndoDraft>& draft)
    {
        publish(this, m_undoDraft, draft, &PasteKit::undoDraftChanged);
    }
    PasteTransform transform() const { return m_transform; }
    void setTransform(PasteTransform transform) { publish(this, m_transform, transform, &PasteKit::transformChanged); }
    // One of the four tab titles above.
    const QString& tab() const { return m_tab; }
    void setTab(const QString& tab) { publish(this, m_tab, tab, &PasteKit::tabChanged); }
    bool fullQueue() const { return m_fullQueue; }
    void setFullQueue(bool full) { publish(this, m_fullQueue, full, &PasteKit::fullQueueChanged); }
    const QString& status() const { return m_status; }
    void setStatus(const QString& status) { publish(this, m_status, status, &PasteKit::statusChanged); }
    // The title typed for a new snippet.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { publish(this, m_name, name, &PasteKit::nameChanged); }
    const QStringList& queue() const { return m_queue; }
    void setQueue(const QStringList& queue) { publish(this, m_queue, queue, &PasteKit::queueChanged); }
    // The user's snippets, newest first. Removing one is followed by `persist()`.
    const std::vector<PasteSnippet>& saved() const { return m_saved; }
    void setSaved(const std::vector<PasteSnippet>& saved) { publish(this, m_saved, saved, &PasteKit::savedChanged); }
    // Sealed imports, newest first.
    const std::vector<PrivatePaste>& history() const { return m_history; }
    void setHistory(std::vector<PrivatePaste> history)
    {
        publish(this, m_history, std::move(history), &PasteKit::historyChanged);
    }
    // Whether imports are recorded. Every switch off (also when it is off already) empties the
    // history and replaces the key, so nothing sealed before opens again.
    bool journal() const { return m_journal; }
    void setJournal(bool on);

    // Unpublished state.
    // The session key of the history; it never leaves memory.
    const plat::Sealer& key() const { return m_key; }
    // A paste step is under way.
    bool pending() const { return m_pending; }
    void setPending(bool pending) { m_pending = pending; }
    // The four built-in snippets, each with a new id at every start; never stored.
    const std::vector<PasteSnippet>& standard() const { return m_standard; }

    // Takes a text selection into the editor, or into the queue as one item.
    void receive(const QString& text, bool enqueue);
    // Appends one item, or one item per line, of `source` (without one: the queue draft on the
    // queue tab, else the editor text), all of them or none.
    void enqueue(bool lines, const std::optional<QString>& source = std::nullopt);
    // Takes the queue head off when it equals `text`, keeping it as the last item sent.
    void markSent(const QString& text);
    // Puts the last item sent back at the front of the queue.
    void restoreLast();
    // Replaces the editor text by the chosen operation's result, keeping an undo draft.
    void replaceOriginal();
    // Writes `text` to the general pasteboard as plain text only.
    void copy(const QString& text);
    // Stores the editor text as a new snippet titled with the name field.
    void save();
    // Writes the snippets to the settings file now. True when the file holds them; else the
    // status says so and they stay in memory.
    bool persist();
    // The system this model pastes through: its permission states, its tool road and its window
    // module. Set by Center once its modules exist; without it nothing is pasted.
    QPointer<Center> center;
    // The application to paste into: the active application of the first window module of
    // `center`; none without either.
    std::optional<plat::RunningApp> previous() const;
    // Refreshes `destination` from `previous()`, never System Settings.
    void updateDestination();
    // A paste command from the page ("studio.next" or "studio.plain"): through Center's permission
    // gate while the destination shown is still the previous application.
    void requestPaste(const QString& id);
    // Pastes the queue head (`next`) or the clipboard's text as plain text into the previous
    // application: checks now, activates it, and checks again `pasteDelay` later before writing
    // the pasteboard and pressing ⌘V there. A request while one is under way is ignored.
    void paste(bool next);
    // The application's focused element when it is an enabled, editable, non-secure text field.
    static std::optional<plat::AXElement> focusedField(const plat::RunningApp& app);
    // Saves the clipboard's image as a new PNG file where the user chooses; reports in `status`.
    void saveImage();
    // The first image of `data`, upright, its longer side at most `maxImageEdge`; none for data
    // over `maxImageBytes` or that does not decode. Any thread.
    static std::optional<QImage> decodeImage(const QByteArray& data);

    // Ends the clipboard session: history off (new key), queue, last item, drafts, editor text and
    // destination emptied. Snippets, tab, operation, name and status stay.
    void resetSession();

    // The clipboard's plain text, when the privacy filter allows it, it is no longer than
    // `maxSelectionBytes` and the clipboard did not change while it was read. Throws
    // FileActionError with `importRefused`.
    static QString importValue();
    // Imports the clipboard's text into the editor (the queue draft on the queue tab), recording it
    // in the history while that is on.
    void load();
    // Opens history entry `index` (0: the newest) into the editor.
    void restore(qsizetype index);
    // Empties the history and replaces its key.
    void clearHistory();

    // The texts the user sees.
    static inline const QString startStatus = QStringLiteral("Paste text into the editor or import a text selection.");
    static inline const QString noMatches = QStringLiteral("No matches found.");
    static inline const QString alreadyMatches = QStringLiteral("The original already matches the result.");
    static inline const QString replaced =
        QStringLiteral("Replaced the original. Undo is available until you edit it.");
    static inline const QString selectionLoaded = QStringLiteral("Loaded the selected text.");
    static inline const QString selectionRefused = QStringLiteral("Choose a text selection up to 500 KB.");
    static inline const QString queueRefused = QStringLiteral("Queue up to 100 text items of at most 64 KB each.");
    static inline const QString queueFull = QStringLiteral("Remove an item to make room first.");
    static inline const QString lastRestored = QStringLiteral("Restored the last item to the front of the queue.");
    static inline const QString copied = QStringLiteral("Copied as plain text.");
    static inline const QString copyFailed = QStringLiteral("Couldn’t update the clipboard.");
    static inline const QString nothingToCopy = QStringLiteral("No matching text to copy.");
    static inline const QString snippetRefused = QStringLiteral("Keep up to 100 snippets of at most 32 KB.");
    static inline const QString snippetNotSaved = QStringLiteral("Couldn’t save the snippet.");
    static inline const QString unreadableKeptAside =
        QStringLiteral("Saved snippets that couldn’t be read were kept aside unchanged.");
    static inline const QString importRefused =
        QStringLiteral("Copy ordinary text under 500 KB. Private, file and link items are skipped.");
    static inline const QString importedAndRecorded =
        QStringLiteral("Imported text and saved an encrypted session entry.");
    static inline const QString importedOnly = QStringLiteral("Imported text without saving a history entry.");
    static inline const QString importRestored = QStringLiteral("Restored a manual import.");
    static inline const QString destinationMoved =
        QStringLiteral("The destination changed. Check the app name and try again.");
    static inline const QString emptyQueueTitle = QStringLiteral("The paste queue is empty");
    static inline const QString emptyQueueText =
        QStringLiteral("Open Clipboard Studio and add text or individual lines.");
    static inline const QString noTargetTitle = QStringLiteral("Select an app first");
    static inline const QString noTargetText =
        QStringLiteral("Click inside a text field and use the shortcut or menu bar command.");
    static inline const QString noFieldTitle = QStringLiteral("Choose an editable field");
    static inline const QString noFieldText = QStringLiteral("Select an ordinary, non-password field before pasting.");
    static inline const QString pasteFailedTitle = QStringLiteral("Couldn’t paste");
    static inline const QString pasteCancelled =
        QStringLiteral("Paste cancelled because the app or clipboard changed.");
    static inline const QString noImage = QStringLiteral("Copy an image first. Private and file items are skipped.");
    static inline const QString outsideScope =
        QStringLiteral("This location is outside Quorvantelis’s file access scope.");
    static inline const QString imageSaved = QStringLiteral("Saved a new PNG.");
    static inline const QString imageFileName = QStringLiteral("Clipboard.png");
    // "Sent Paste to Notes. Check the destination to confirm insertion."
    static QString sentPaste(const plat::RunningApp& target);
    // "Queued 2 items." / "Queued 1 item."
    static QString queued(qsizetype count);
    // "Saved “Title” on this Mac."
    static QString savedOnThisMac(const QString& title);

Q_SIGNALS:
    void textChanged();
    void queueDraftChanged();
    void lastSentChanged();
    void destinationChanged();
    void undoDraftChanged();
    void transformChanged();
    void tabChanged();
    void fullQueueChanged();
    void statusChanged();
    void nameChanged();
    void queueChanged();
    void savedChanged();
    void historyChanged();
    void journalChanged();

private:
    StoredRecord::Written store();
    // What the delayed paste step compares with the moment it runs.
    struct PasteRequest {
        plat::RunningApp target;
        qint64 changeCount = 0;
        plat::AXElement field;
        bool next = false;
        QString text;
    };
    void sendPaste(const PasteRequest& request);

    QString m_text;
    QString m_queueDraft;
    std::optional<QString> m_lastSent;
    std::optional<plat::RunningApp> m_destination;
    std::optional<UndoDraft> m_undoDraft;
    PasteTransform m_transform = PasteTransform::clean;
    QString m_tab = transformTab;
    bool m_fullQueue = false;
    QString m_status = startStatus;
    QString m_name;
    QStringList m_queue;
    std::vector<PasteSnippet> m_saved;
    std::vector<PrivatePaste> m_history;
    bool m_journal = false;
    plat::Sealer m_key;
    bool m_pending = false;
    std::vector<PasteSnippet> m_standard;
    StoredRecord m_store;
};
