#include "shell/kit/SegmentedControl.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr double segmentInset = 2;
constexpr double textPadding = 8;

class Segment : public QAbstractButton {
public:
    Segment(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        setFont(Fonts::system(SegmentedControl::fontSize));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(SegmentedControl::segmentHeight);
    }

    QSize sizeHint() const override
    {
        return QSize(int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()) + 2 * textPadding)),
                     SegmentedControl::segmentHeight);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.5);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Color::card().resolved());
            painter.drawPath(
                ContinuousRect::path(QRectF(rect()).adjusted(segmentInset, segmentInset, -segmentInset, -segmentInset),
                                     SegmentedControl::cornerRadius - segmentInset));
        }
        painter.setPen(Color::ink().resolved());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString& title : titles) {
        auto* segment = new Segment(title, this);
        const int index = int(m_segments.size());
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            // The holder decides what is chosen; until it does, the old choice stays drawn.
            setCurrentIndex(m_current);
            Q_EMIT activated(index);
        });
        row->addWidget(segment, 1);
        m_segments.push_back(segment);
    }
    followAppearance(this);
}

void SegmentedControl::setCurrentIndex(int index)
{
    m_current = index;
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(int(i) == index);
}

QSize SegmentedControl::sizeHint() const
{
    int width = 0;
    for (const QAbstractButton* segment : m_segments)
        width = std::max(width, segment->sizeHint().width());
    return QSize(width * count(), segmentHeight);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::line().resolved());
    painter.drawPath(ContinuousRect::path(QRectF(rect()), cornerRadius));
}
