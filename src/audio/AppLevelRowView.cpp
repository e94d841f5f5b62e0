/*
 * Draws one application's level row and keeps it in step with the mixer and the permissions. Their
 * signals lead to refresh(), which rebuilds the widgets only when the row's shape differs from the
 * one built, and then writes the current level into them. Presses go the other way, through m_row
 * to the mixer, whose signals bring the result back.
 */
#include "audio/AppLevelRowView.h"

#include "app/Center.h"
#include "audio/MixerKit.h"
#include "platform/Symbols.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Slider steps per percent: the slider is continuous, and a value is rounded only when applied.
constexpr int stepsPerPercent = 10;
constexpr double iconSide = 30;
constexpr double iconRadius = 9;
constexpr double iconFill = 0.11;
constexpr double mutedFill = 0.13;
constexpr double restingFill = 0.06;
constexpr double readFill = 0.05;

// The application's symbol on a faint rounded square of the accent; not seen by accessibility.
class RowIcon : public QWidget {
public:
    RowIcon(const QString& symbol, QWidget* parent) : QWidget(parent), m_symbol(symbol)
    {
        setFixedSize(int(iconSide), int(iconSide));
        setAccessibleName(QString());
        // Presses on the icon go to the row beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        painter.fillPath(ContinuousRect::path(box, iconRadius), Color::tint().resolved(iconFill));
        // 16.8 points, centred in the 30-point box, so the symbol runs from 6.6 to 23.4 on both
        // axes.
        const double side = 14 * 1.2;
        plat::Symbols::paint(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                             m_symbol, Color::tint().resolved());
    }

private:
    QString m_symbol;
};

} // namespace

AppLevelRowView::AppLevelRowView(MixerKit& mixer, MixerClient client, Center* center, QWidget* parent)
    : QWidget(parent), m_row{&mixer, std::move(client), center}
{
    setObjectName(QStringLiteral("appLevelRow.") + m_row.client.id);
    setMinimumHeight(minimumHeight);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    // The three signals can share one loop only because their member pointers have the same type.
    for (auto signal : {&MixerKit::appLevelsChanged, &MixerKit::playerLevelsChanged, &MixerKit::silencedChanged})
        connect(&mixer, signal, this, &AppLevelRowView::refresh);
    // Without a Center there are no permission changes to follow, and the row treats automation as
    // not granted.
    if (center)
        connect(center, &Center::permissionsChanged, this, &AppLevelRowView::refresh);
    refresh();
}

// Collects what decides which widgets exist and how they are dressed. The level itself is left
// out: going from 45 to 46 only updates values, while going from unknown to 45 rebuilds the row.
// The grant counts for players only, since no other row shows it.
AppLevelRowView::Shape AppLevelRowView::shape() const
{
    return {m_row.level().has_value(), m_row.trailing(), m_row.isMuted(),
            m_row.isPlayer() && m_row.automationGranted()};
}

void AppLevelRowView::refresh()
{
    if (m_built != shape())
        rebuild();
    updateValues();
}

void AppLevelRowView::rebuild()
{
    // Nested lines included: their widgets belong to the row and would otherwise stay on it.
    clearLayout(m_layout);
    // The old slider and label go with the cleared layout. Both pointers stay null when the new
    // shape has no level, and updateValues() relies on that to skip them.
    m_slider = nullptr;
    m_percent = nullptr;
    // Read once, so that the widgets made below and the remembered shape cannot disagree.
    const Shape built = shape();
    m_built = built;
    const QString& name = m_row.client.name;
    // The handlers below keep this pointer after the method returns. It points to a member of the
    // view, and the connections use the view as their context, so they end with it.
    const AppLevelRow* row = &m_row;

    m_layout->addWidget(new RowIcon(m_row.icon(), this));

    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    texts->addStretch(1); // the lines sit in the middle of the row
    auto* title = new QHBoxLayout();
    title->setSpacing(5);
    auto* label = new TextBlock(name, Fonts::system(12.5, Fonts::Weight::semibold), Color::ink(), this);
    label->setObjectName(nameName);
    label->setMaximumLines(1);
    label->setToolTip(name);
    title->addWidget(label, 1, Qt::AlignVCenter);
    if (built.hasLevel) {
        // Only a player's volume is read on request, so only a player gets the refresh button.
        if (m_row.isPlayer()) {
            auto* refresh = new PlainButton(this);
            refresh->setObjectName(refreshName);
            refresh->setSymbol(QStringLiteral("arrow.clockwise"), 11);
            refresh->setColor(Color::soft());
            refresh->setFrame(QSize(22, 18));
            refresh->setToolTip(QStringLiteral("Read volume from ") + name);
            refresh->setAccessibleName(QStringLiteral("Refresh ") + name + QStringLiteral(" volume"));
            connect(refresh, &PlainButton::clicked, this, [row] { row->read(); });
            title->addWidget(refresh);
        }
        // Starts empty and is filled by updateValues(), which refresh() calls straight after a
        // rebuild.
        auto* percent = new TextBlock(QString(), Fonts::system(12, Fonts::Weight::medium), Color::soft(), this);
        percent->setObjectName(percentName);
        percent->setWrapping(false);
        // No name of its own, as the slider carries the level for accessibility.
        percent->setAccessibleName(QString());
        m_percent = percent;
        title->addWidget(percent, 0, Qt::AlignVCenter);
    }
    texts->addLayout(title);
    if (built.hasLevel) {
        m_slider = new QSlider(Qt::Horizontal, this);
        m_slider->setObjectName(sliderName);
        // From 0 to 1000, ten steps to the percent.
        m_slider->setRange(0, 100 * stepsPerPercent);
        m_slider->setFixedHeight(16);
        m_slider->setAccessibleName(name + QStringLiteral(" volume"));
        // Position 455 is passed on as 45.5, which the row rounds to 46 before it reaches the
        // mixer.
        connect(m_slider, &QSlider::valueChanged, this,
                [row](int value) { row->slide(double(value) / stepsPerPercent); });
        texts->addWidget(m_slider);
    } else if (!m_row.isPlayer()) {
        // A player without a level shows no such line, because its read button stands at the end
        // of the row instead.
        auto* unavailable = new TextBlock(QStringLiteral("Volume unavailable"), Fonts::caption(), Color::soft(), this);
        unavailable->setObjectName(unavailableName);
        texts->addWidget(unavailable);
    }
    texts->addStretch(1);
    m_layout->addLayout(texts, 1);

    switch (built.trailing) {
    case AppLevelRow::Trailing::read: {
        auto* read = new PlainButton(this);
        read->setObjectName(readName);
        // Without the grant the button takes the locked colour and a lock; its texts come from the
        // row, which words them by the same grant.
        const auto& color = built.granted ? Color::tint() : Color::locked();
        if (!built.granted)
            read->setSymbol(QStringLiteral("lock.fill"), 10);
        read->setText(m_row.readTitle());
        read->setLabelFont(Fonts::system(12, Fonts::Weight::medium));
        read->setColor(color);
        read->setSpacing(5);
        read->setPadding(QMarginsF(9, 0, 9, 0));
        read->setFixedHeight(28);
        read->setFill(Color::ink(), readFill, 14);
        read->setToolTip(m_row.readHelp());
        read->setAccessibleName(m_row.readAccessibleName());
        connect(read, &PlainButton::clicked, this, [row] { row->read(); });
        m_layout->addWidget(read);
        break;
    }
    case AppLevelRow::Trailing::mute: {
        auto* mute = new PlainButton(this);
        mute->setObjectName(muteName);
        // Symbol, colours and texts are set once here. That is enough because the muted state is
        // part of the shape, so a change of it builds a new button.
        mute->setSymbol(built.muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"), 13);
        mute->setColor(built.muted ? Color::tint() : Color::ink());
        mute->setFrame(QSize(30, 30));
        mute->setFill(built.muted ? Color::tint() : Color::ink(), built.muted ? mutedFill : restingFill, 15);
        mute->setToolTip(m_row.muteTitle());
        mute->setAccessibleName(m_row.muteTitle());
        connect(mute, &PlainButton::clicked, this, [row] { row->toggleMute(); });
        m_layout->addWidget(mute);
        break;
    }
    case AppLevelRow::Trailing::none:
        break;
    }
}

// Writes the level into the widgets that exist. The last known level is kept in m_drawnLevel and
// is left as it was when the mixer has none.
void AppLevelRowView::updateValues()
{
    const auto level = m_row.level();
    if (level)
        m_drawnLevel = *level;
    if (m_percent)
        static_cast<TextBlock*>(m_percent)->setText(QString::number(m_drawnLevel) + QLatin1Char('%'));
    if (m_slider) {
        // The slider follows the model without telling it back what it already knows.
        const QSignalBlocker quiet(m_slider);
        // A slider held by the user is not moved. Otherwise a thumb at 455 would jump to 460 when
        // the mixer reports the rounded 46, and a late reading could pull it away.
        if (!m_slider->isSliderDown())
            m_slider->setValue(m_drawnLevel * stepsPerPercent);
        // Updated during a drag as well, so accessibility hears the level the mixer has and not
        // the thumb's position.
        m_slider->setAccessibleDescription(m_row.accessibleValue());
    }
}
