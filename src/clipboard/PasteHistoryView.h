#pragma once

#include <QDateTime>
#include <QWidget>

class PasteKit;
class QVBoxLayout;
class Switch;

// The import-history tab's card content of the clipboard studio: the switch of the sealed history
// and, while it is on, its entries newest first, each to load into the editor, and clearing it
// (which replaces the key, so nothing sealed before opens again).
class PasteHistoryView : public QWidget {
    Q_OBJECT

public:
    explicit PasteHistoryView(PasteKit& model, QWidget* parent = nullptr);

    // "Import 3 · 9:41:05 AM": the entry's number counts from the oldest, which is 1.
    static QString rowTitle(qsizetype number, const QDateTime& timestamp);

    static inline const QString switchName = QStringLiteral("historySwitch");
    static inline const QString rowName = QStringLiteral("historyRow");
    static inline const QString entryName = QStringLiteral("historyEntry");
    static inline const QString loadName = QStringLiteral("historyLoad");
    static inline const QString clearName = QStringLiteral("historyClear");

    static inline const QString switchTitle = QStringLiteral("Encrypted import history");
    static inline const QString note =
        QStringLiteral("Remember up to 20 manual imports in memory until you quit or switch this off. Only Import "
                       "text adds entries. Private pasteboard flags, links and file paths are filtered. Avoid "
                       "importing sensitive text.");

    static constexpr int spacing = 10;
    static constexpr double titleSize = 14;
    static constexpr double noteSize = 12;
    static constexpr double rowSize = 13;

private:
    void refreshSwitch();
    void rebuildRows();

    PasteKit& m_model;
    Switch* m_switch;
    QVBoxLayout* m_rows;
};
