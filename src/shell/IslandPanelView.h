#pragma once

#include "platform/Panel.h"
#include "shell/IslandSurface.h"

class IslandCardView;
class QPropertyAnimation;
class QVariantAnimation;

// The HUD's window: a non-activating panel 240 × 40 at first, above the Dock and below the menu
// bar, that never takes the focus and holds the card.
class IslandPanelView : public plat::Panel, public IslandSurface {
    Q_OBJECT

public:
    IslandPanelView();

    IslandCardView* card() const { return m_card; }

    void configure(const QString& symbol, const QString& title, const QString& detail, bool stop,
                   bool hasAction) override;
    void prepare(bool docked, bool expanded, bool reduceMotion) override;
    double titleWidth() const override;
    double detailWidth() const override;
    bool isVisible() const override { return isOnScreen(); }
    bool ignoresMouseEvents() const override { return plat::Panel::ignoresMouseEvents(); }
    void setIgnoresMouseEvents(bool ignores) override { plat::Panel::setIgnoresMouseEvents(ignores); }
    // Where the panel lies once a resize has run its course.
    QRectF frame() const override { return m_target; }
    void setFrame(const QRectF& frame, bool animated) override;
    void fadeIn(bool immediately) override;
    void fadeOut() override;
    void orderOut() override;
    void stopBars() override;

private:
    IslandCardView* m_card;
    QPropertyAnimation* m_fade;
    QVariantAnimation* m_resize;
    QRectF m_target;
};
