#pragma once

#include <QAbstractButton>
#include <QWidget>

class PlainButton;
class TextBlock;

// A stepper: its label, then a small rounded box of an up and a down arrow that step a whole
// number within its range. Stepping tells `stepped` with the new value; setting the value from
// the model tells nothing. An arrow that would leave the range is disabled.
class Stepper : public QWidget {
    Q_OBJECT

public:
    explicit Stepper(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    void setRange(qint64 minimum, qint64 maximum);
    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    qint64 value() const { return m_value; }
    // Held to the range.
    void setValue(qint64 value);

    QAbstractButton* up() const;
    QAbstractButton* down() const;

    static constexpr double fontSize = 12;
    static constexpr int arrowsWidth = 15;
    static constexpr int arrowsHeight = 22;
    static constexpr int spacing = 6;

Q_SIGNALS:
    void stepped(qint64 value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step(qint64 by);
    void refresh();

    TextBlock* m_label;
    QWidget* m_arrows;
    PlainButton* m_up;
    PlainButton* m_down;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
    qint64 m_value = 0;
};
