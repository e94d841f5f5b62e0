#pragma once

#include "platform/Appearance.h"
#include "shell/kit/Color.h"

#include <optional>

#include <QWidget>

class QVariantAnimation;

// A small indeterminate progress indicator: a ring of ticks whose brightest tick goes round
// while the spinner is shown.
class SpinnerView : public QWidget {
    Q_OBJECT

public:
    explicit SpinnerView(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(side, side); }
    // Drawn in this appearance whatever the application's (over a surface that keeps its own).
    void setAppearance(std::optional<plat::Appearance::Mode> mode);

    static constexpr int side = 16;
    static constexpr int ticks = 8;
    static constexpr int periodMilliseconds = 800;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_turn;
    int m_lead = 0;
    std::optional<plat::Appearance::Mode> m_mode;
};
