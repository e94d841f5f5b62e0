#pragma once

#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
class QHBoxLayout;

// A segmented picker: a rounded track holding one segment per value, sharing its width evenly;
// the chosen one (if any) stands out on a card-coloured capsule. Choosing a segment reports its
// value; which one shows as chosen is only ever what the holder last set.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    // One segment per title, each title its own value.
    SegmentedControl(const QStringList& titles, QWidget* parent);

    // Adds a segment at the end; its object name is its value.
    QAbstractButton* addSegment(const QString& title, const QString& value);
    void setTitle(const QString& value, const QString& title);
    // The segment of this value, or null.
    QAbstractButton* segment(const QString& value) const;
    // Shows the segment of this value as chosen; none for a value that has no segment.
    void setCurrent(const QString& value);
    const QString& current() const { return m_current; }

    static constexpr int segmentHeight = 24;
    static constexpr double radius = 7;
    static constexpr double fontSize = 12;
    static constexpr double segmentPadding = 12;

Q_SIGNALS:
    void chosen(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCurrent();

    QHBoxLayout* m_row;
    std::vector<std::pair<QString, QAbstractButton*>> m_segments;
    QString m_current;
};
