#pragma once

#include "shell/PanelTile.h"
#include "shell/kit/TileButton.h"

struct QuickPanel;

// One pinned tool's tile in the quick panel: a press runs or flips it, a right click offers
// reordering, unpinning and the library.
class PanelTileView : public TileButton {
    Q_OBJECT

public:
    PanelTileView(const QuickPanel& panel, const Feature& feature, QWidget* parent = nullptr);

    static QString nameFor(const QString& id) { return QStringLiteral("panelTile:") + id; }
    static inline const QString statusName = QStringLiteral("panelTileStatus");
    static inline const QString nameLabel = QStringLiteral("panelTileName");
    // How far the name and the lock line may shrink when short of room.
    static constexpr double nameScale = 0.87;
    static constexpr double lockScale = 0.88;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const QuickPanel& m_panel;
    PanelTile m_tile;
};
