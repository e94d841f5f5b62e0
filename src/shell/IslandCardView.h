#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLabel;
class QPainterPath;
class QVariantAnimation;

// The HUD's drawing: a black capsule, or an extension of the camera housing when docked, with the
// icon, title, detail, a round control button, and four pulsing bars while collapsed. It holds no
// message; the HUD pushes texts with `configure` and the form with `prepare`.
class IslandCardView : public QWidget {
    Q_OBJECT

public:
    explicit IslandCardView(QWidget* parent = nullptr);

    std::function<void(bool)> onHover;
    std::function<void()> onAction;

    void configure(const QString& symbol, const QString& title, const QString& detail, bool stop, bool hasAction);
    void prepare(bool docked, bool expanded, bool reduceMotion);

    double titleWidth() const;
    double detailWidth() const;
    bool isDocked() const { return m_docked; }
    bool isExpanded() const { return m_expanded; }
    bool barsVisible() const { return !m_expanded; }
    bool barsPulsing() const;
    void stopBars();

    // Object names of the parts, for tests.
    static inline const QString titleName = QStringLiteral("islandTitle");
    static inline const QString detailName = QStringLiteral("islandDetail");
    static inline const QString controlName = QStringLiteral("islandControl");

    // The resting heights of the four bars, as a share of their full 14 points.
    static constexpr double restingScale[4] = {0.48, 1.0, 0.72, 0.36};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Control;
    QPainterPath shape() const;
    void place();
    double barScale(int index) const;

    QLabel* m_title;
    QLabel* m_detail;
    Control* m_control;
    QString m_symbol;
    QVariantAnimation* m_pulse;
    bool m_docked = false;
    bool m_expanded = true;
    bool m_hasDetail = false;
};
