/*
 * Shows the state of a shortcut recording that Center holds; no key is read here. The constructor
 * lays out the fixed parts, and refresh() fills in the hint and decides whether Remove shows,
 * again after each new hint or saved shortcut. Both buttons end by calling cancel() on the centre,
 * and the card does not close itself. The widget is larger than the visible card, because the
 * shadow is painted inside its own bounds.
 */
#include "shell/RecorderView.h"

#include "app/Center.h"
#include "input/BindingCenter.h"
#include "input/InputKeys.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Shadow.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The instruction line in its ember box.
class InstructionBox : public TextBlock {
public:
    explicit InstructionBox(const QString& text)
        : TextBlock(text, Fonts::system(15, Fonts::Weight::medium), Color::ink())
    {
        setWrapping(false);
        setContentsMargins(0, 15, 0, 15);
    }
    // Adds the 15 above and the 15 below that the margins set, so the box is taller than its text.
    // The minimum is the same size, which keeps a layout from squeezing it.
    QSize sizeHint() const override { return TextBlock::sizeHint() + QSize(0, 30); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Color::withOpacity(Color::ember(), 0.55), 1));
        painter.setBrush(Color::withOpacity(Color::ember(), 0.08));
        painter.drawRoundedRect(box, 12, 12);
        // The pen still holds the border's ember colour, so it is set again before the text is
        // drawn.
        painter.setPen(color());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

// The id picks the wording alone; ids other than these two get the text about saving.
QString RecorderView::instruction(const QString& id)
{
    if (id == InputKeys::inspect)
        return QStringLiteral("Press a shortcut to inspect");
    if (id == InputKeys::sound)
        return QStringLiteral("Press a shortcut to choose a sound");
    return QStringLiteral("Press a shortcut to save it");
}

QString RecorderView::dismissTitle(const QString& id)
{
    return id == InputKeys::inspect ? QStringLiteral("Close") : QStringLiteral("Cancel");
}

RecorderView::RecorderView(Center& center, const QString& id, QWidget* parent)
    : QWidget(parent), m_center(center), m_id(id)
{
    setObjectName(QStringLiteral("recorderCard"));
    setAttribute(Qt::WA_NoMousePropagation); // clicks on the card never reach the backdrop
    auto* column = new QVBoxLayout(this);
    // Room around the card for its shadow.
    column->setContentsMargins(padding + shadowRoom, padding + shadowRoom, padding + shadowRoom, padding + shadowRoom);
    column->setSpacing(spacing);

    column->addWidget(new AccentIcon(QStringLiteral("keyboard"), Color::tint(), 56, this), 0, Qt::AlignHCenter);

    const auto entry = center.feature(id);
    // An id that the catalogue does not know still gets a card, under a general title.
    auto* title = new TextBlock(entry ? entry->title : QStringLiteral("Record shortcut"),
                                Fonts::system(17, Fonts::Weight::bold), Color::ink(), this);
    title->setObjectName(titleName);
    title->setWrapping(false);
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto* box = new InstructionBox(instruction(id));
    box->setObjectName(instructionName);
    column->addWidget(box);

    m_hint = new QLabel(this);
    m_hint->setObjectName(hintName);
    m_hint->setFont(Fonts::system(13));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignHCenter);
    QPalette soft = m_hint->palette();
    soft.setColor(QPalette::WindowText, Color::soft().resolved());
    m_hint->setPalette(soft);
    column->addWidget(m_hint);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(removeName);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // Assigning no shortcut clears the stored one for this id; only then is the recording
        // ended.
        m_center.bindings().assign(std::nullopt, m_id);
        m_center.cancel();
    });
    buttons->addWidget(m_remove);
    auto* dismiss = new SoftButton(dismissTitle(id), SoftButton::Emphasis::plain, this);
    dismiss->setObjectName(dismissName);
    connect(dismiss, &SoftButton::clicked, this, [this] { m_center.cancel(); });
    buttons->addWidget(dismiss);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // The layout's margins include the shadow's room, so the widget is 390 + 2 * 40 = 470 wide for
    // a card of 390.
    setFixedWidth(width + 2 * shadowRoom);
    // Must come after m_hint and m_remove are created, since it uses both.
    refresh();
    connect(&center, &Center::hintChanged, this, &RecorderView::refresh);
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        if (key == InputKeys::bindings) // a saved shortcut
            refresh();
    });
}

void RecorderView::refresh()
{
    const QString hint = m_center.hint();
    // With no message from the recording, the standing hint about modifiers fills the line.
    m_hint->setText(hint.isEmpty() ? Center::modifierHint : hint);
    m_remove->setVisible(m_center.bindings().saved().contains(m_id));
    // The hint wraps and Remove comes and goes, so the height needed changes; the width is fixed.
    adjustSize();
}

void RecorderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Takes the shadow's room off again, leaving the visible card, the same inset the column's
    // margins allow for.
    const QRectF card = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    // Painted before the card, which then covers the part of the shadow beneath it.
    Shadow::paint(painter, shape, Color::withOpacity(Color::shade(), 0.18), 32, QPointF(0, 12));
    SheetCard::paint(painter, card, radius);
}
