#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <vector>

// A segmented picker: a row of equal segments on a rounded track, the chosen one raised. Choosing
// a segment tells `chosen`; setting the choice from the model tells nothing, so a picker can
// follow its model without writing back what it was told.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    // The segments' titles, in order; `title` names the picker for accessibility (its label is
    // not shown).
    SegmentedPicker(const QString& title, const QStringList& segments, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    // -1 chooses none.
    void setCurrentIndex(int index);
    // The segment's button, for tests and accessibility; null outside the range.
    QAbstractButton* segment(int index) const;
    int count() const { return int(m_segments.size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int trackHeight = 24;
    static constexpr double trackRadius = 7;
    static constexpr double inset = 2;
    static constexpr double fontSize = 12;
    static constexpr double padding = 8;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::vector<QAbstractButton*> m_segments;
    int m_current = -1;
};
