#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;

// A segmented picker: a rounded track holding one segment per title, sharing its width; the
// chosen segment stands out on a card-coloured capsule. Choosing a segment tells `activated`; the
// holder sets the chosen one from its model.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    SegmentedControl(const QStringList& titles, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QAbstractButton* segment(int index) const { return m_segments.at(std::size_t(index)); }
    int count() const { return int(m_segments.size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int segmentHeight = 24;
    static constexpr double cornerRadius = 7;
    static constexpr double fontSize = 12;

Q_SIGNALS:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QAbstractButton*> m_segments;
    int m_current = -1;
};
