#pragma once

#include "platform/MenuModel.h"

#include <QWidget>

class Center;
class PasteKit;
class QVBoxLayout;
class SoftButton;
class TextBlock;

// The queue tab's card content of the clipboard studio: the queue with its count, adding from the
// queue draft, the paste-next button and its global shortcut, restoring the last item sent, and
// the listed items (four, or all while the model lists the full queue), each with a menu to move,
// copy, open or remove it. The card's own actions change the model directly and say nothing in
// the status line.
class PasteQueueView : public QWidget {
    Q_OBJECT

public:
    // `pasteNext` is the paste-next button, placed in the card's paste row.
    PasteQueueView(PasteKit& model, Center& center, QWidget* pasteNext, QWidget* parent = nullptr);

    // The menu of the row at `position` (counted from 0).
    plat::MenuModel rowMenu(qsizetype position);

    // How many rows are listed.
    static qsizetype listed(qsizetype count, bool full);

    static inline const QString countName = QStringLiteral("queueCount");
    static inline const QString addTextName = QStringLiteral("queueAddText");
    static inline const QString addLinesName = QStringLiteral("queueAddLines");
    static inline const QString shortcutName = QStringLiteral("queueShortcut");
    static inline const QString restoreName = QStringLiteral("queueRestore");
    static inline const QString rowName = QStringLiteral("queueRow");
    static inline const QString positionName = QStringLiteral("queuePosition");
    static inline const QString itemName = QStringLiteral("queueItem");
    static inline const QString removeName = QStringLiteral("queueRemove");
    static inline const QString clearName = QStringLiteral("queueClear");
    static inline const QString showAllName = QStringLiteral("queueShowAll");

    static inline const QString note = QStringLiteral(
        "Paste sends one item to the named app and replaces the clipboard. If it didn’t appear, restore it here.");
    static inline const QString assignShortcut = QStringLiteral("Assign shortcut…");
    static inline const QString shortcutHelp =
        QStringLiteral("Assign a shortcut to paste the next item in the active app");
    static inline const QString moveToFront = QStringLiteral("Move to front");
    static inline const QString copyItem = QStringLiteral("Copy item");
    static inline const QString openInEditor = QStringLiteral("Open in editor");
    static inline const QString removeFromQueue = QStringLiteral("Remove from queue");

    static constexpr qsizetype shortList = 4;
    static constexpr qsizetype showAllFrom = 5;
    static constexpr int spacing = 10;
    static constexpr int iconSide = 34;
    static constexpr double headSize = 15;
    static constexpr double noteSize = 12;
    static constexpr double itemSize = 13;

private:
    void refreshCount();
    void refreshDraft();
    void refreshShortcut();
    void refreshRestore();
    void rebuildRows();
    void remove(qsizetype position);

    PasteKit& m_model;
    Center& m_center;
    TextBlock* m_count;
    SoftButton* m_addText;
    SoftButton* m_addLines;
    SoftButton* m_shortcut;
    SoftButton* m_restore;
    QVBoxLayout* m_rows;
};
