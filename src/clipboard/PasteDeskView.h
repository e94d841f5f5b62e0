#pragma once

#include <QWidget>

class Center;
class PasteButtonView;
class PasteEditorView;
class PasteHistoryView;
class PasteKit;
class PasteQueueView;
class PasteSnippetsView;
class SegmentedControl;
class SoftButton;
class TextBlock;

// The content of the "Clipboard Studio" page: the header of import, save, capture and paste
// buttons, the tabs, the editor card (on every tab but the import history), the model's status
// line and the tab's own card. It keeps no state: every control shows and writes the clipboard
// studio model, and reads Center only for permission states and the saved shortcuts. Whenever it
// is shown and whenever the application becomes active, the model looks again at which
// application a paste would go to.
class PasteDesk : public QWidget {
    Q_OBJECT

public:
    PasteDesk(PasteKit& model, Center& permissions, QWidget* parent = nullptr);

    // A new paste button: paste-next (`next`) or plain-text paste.
    PasteButtonView* pasteButton(bool next);

    PasteEditorView* editor() const { return m_editor; }
    PasteQueueView* pasteQueue() const { return m_queue; }
    PasteSnippetsView* saved() const { return m_saved; }
    PasteHistoryView* history() const { return m_history; }
    SegmentedControl* tabs() const { return m_tabs; }

    static inline const QString importName = QStringLiteral("deskImport");
    static inline const QString saveImageName = QStringLiteral("deskSaveImage");
    static inline const QString captureName = QStringLiteral("deskCapture");
    static inline const QString tabsName = QStringLiteral("deskTabs");
    static inline const QString statusName = QStringLiteral("deskStatus");
    static inline const QString sessionNoteName = QStringLiteral("deskSessionNote");

    static inline const QString captureTool = QStringLiteral("capture.text");
    static inline const QString captureHelp =
        QStringLiteral("Select an area to copy recognized text, then choose Import text");
    static inline const QString sessionNote =
        QStringLiteral("Text stays in this session unless you save a snippet. Import history is optional.");

    static constexpr int spacing = 17;
    static constexpr int cardSpacing = 10;
    static constexpr int cardPadding = 16;
    static constexpr double statusSize = 12;
    static constexpr double captureLockSpacing = 5;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header();
    QWidget* card(QWidget* content);
    void refreshQueueTitle();
    void refreshCapture();
    void refreshTab();

    PasteKit& m_model;
    Center& m_permissions;
    SoftButton* m_capture = nullptr;
    SegmentedControl* m_tabs;
    PasteEditorView* m_editor;
    TextBlock* m_status;
    QWidget* m_sessionNote;
    PasteQueueView* m_queue;
    PasteSnippetsView* m_saved;
    PasteHistoryView* m_history;
    QWidget* m_queueCard;
    QWidget* m_savedCard;
    QWidget* m_historyCard;
};
