#pragma once

#include "app/Feature.h"
#include "shell/kit/TileButton.h"

class AccentIcon;
class Center;
class SymbolIcon;
class Switch;
class TextBlock;

// A pinned tool's tile on the overview: icon, title, what it needs or its shortcut, and a mark
// (a lock, an arrow, or the toggle's switch). A click opens the permission gate when the tool
// lacks access and runs it otherwise.
class OverviewTileView : public TileButton {
    Q_OBJECT

public:
    OverviewTileView(Center& center, const Feature& entry, QWidget* parent = nullptr);

    // The second line of a tile: what the tool needs, else its shortcut, else its group.
    static QString subtitle(Center& center, const Feature& entry);

    static QString nameFor(const QString& id) { return QStringLiteral("tile:") + id; }
    static inline const QString subtitleName = QStringLiteral("tileSubtitle");
    static inline const QString lockName = QStringLiteral("tileLock");
    static inline const QString arrowName = QStringLiteral("tileArrow");
    static inline const QString switchName = QStringLiteral("tileSwitch");

    static constexpr int height = 68;
    static constexpr double radius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();
    void activate();

    Center& m_center;
    Feature m_entry;
    TextBlock* m_subtitle;
    SymbolIcon* m_lock;
    SymbolIcon* m_arrow;
    Switch* m_switch;
};
