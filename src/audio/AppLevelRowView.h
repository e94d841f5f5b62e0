#pragma once

#include "audio/AppLevelRow.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QSlider;

// One application's row among the quick panel's application levels: icon, name, level and slider,
// and a mute or read button at its end. Follows the mixer and Center: values change in place, and
// the row is rebuilt only when what it shows changes shape (a slider appears, the end control
// changes), so a drag in progress keeps its slider.
class AppLevelRowView : public QWidget {
    Q_OBJECT

public:
    AppLevelRowView(MixerKit& mixer, MixerClient client, Center* center, QWidget* parent = nullptr);

    const AppLevelRow& row() const { return m_row; }

    static inline const QString nameName = QStringLiteral("appLevelName");
    static inline const QString percentName = QStringLiteral("appLevelPercent");
    static inline const QString sliderName = QStringLiteral("appLevelSlider");
    static inline const QString unavailableName = QStringLiteral("appLevelUnavailable");
    static inline const QString refreshName = QStringLiteral("appLevelRefresh");
    static inline const QString readName = QStringLiteral("appLevelRead");
    static inline const QString muteName = QStringLiteral("appLevelMute");
    static constexpr int minimumHeight = 35;

private:
    // What decides the row's widgets; values inside them change in place.
    struct Shape {
        bool hasLevel = false;
        AppLevelRow::Trailing trailing = AppLevelRow::Trailing::none;
        bool muted = false;
        bool granted = false;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const;
    void refresh();
    void rebuild();
    void updateValues();

    AppLevelRow m_row;
    std::optional<Shape> m_built;
    // The level when the row was last drawn: the slider keeps it should the level vanish.
    int m_drawnLevel = 0;
    QHBoxLayout* m_layout;
    QSlider* m_slider = nullptr;
    QWidget* m_percent = nullptr;
};
