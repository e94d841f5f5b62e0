#pragma once

#include <QWidget>

#include <functional>

class QSlider;
class TextBlock;

// One labelled slider of the framing controls: the label and the value in percent over a small
// slider from 0 to its limit in whole steps. Moving it writes the value; a value set from the
// model moves the slider only while the user is not holding it, and is shown as it is (an old
// preset may hold one beyond the limit).
class StudioAdjustView : public QWidget {
    Q_OBJECT

public:
    StudioAdjustView(const QString& label, double limit, std::function<void(double)> write, QWidget* parent = nullptr);

    void setValue(double value);
    QSlider* slider() const { return m_slider; }
    QString valueText() const;

    static constexpr int spacing = 4;
    static constexpr double fontSize = 12;

private:
    QSlider* m_slider;
    TextBlock* m_value;
    std::function<void(double)> m_write;
};
