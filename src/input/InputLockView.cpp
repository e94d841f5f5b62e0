/*
 * Puts up one panel per screen, each holding a card with three labels, and takes them down again
 * in the destructor, so the display lasts as long as the object. The card's rectangle comes from
 * InputLockSafety in bottom-left coordinates and is flipped in two steps: the card within its
 * panel, then each label within its card. The status labels are kept so that `setStatus` can
 * rewrite them while the lock runs. `attach` gives the input module a factory for these views.
 */
#include "input/InputLockView.h"

#include "input/InputLockSafety.h"
#include "input/InputModule.h"
#include "platform/Panel.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace {

// The card's labels in the card's own bottom-left coordinates: y and height.
struct LabelSpec {
    // Points at one of the view's static names and is read only during `makeLabel`.
    const QString* name;
    double y;
    double height;
    int pixelSize;
    QFont::Weight weight;
};

// The card becomes the label's parent and deletes it; the returned pointer is only borrowed.
QLabel* makeLabel(QWidget* card, const QString& text, const LabelSpec& style, double cardWidth)
{
    auto* label = new QLabel(text, card);
    label->setObjectName(*style.name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(style.pixelSize);
    font.setWeight(style.weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Qt places widgets from the top: flip within the card.
    const double top = InputLockSafety::cardHeight - style.y - style.height;
    // The status label has y 64 and height 19, so its top is 96 - 64 - 19 = 13. The text area is
    // inset by 6 on both sides.
    label->setGeometry(QRectF(6, top, cardWidth - 12, style.height).toRect());
    return label;
}

} // namespace

InputLockView::InputLockView(bool clean, const QString& title, const std::vector<plat::Screen>& screens)
{
    for (const plat::Screen& screen : screens) {
        const QRectF card = InputLockSafety::cardRect(screen.visibleFrame);
        // Only the cleaning panel covers the whole screen. Otherwise the panel is exactly as large
        // as the card, and both card offsets below come out as 0.
        const QRectF frame = clean ? screen.frame : card;

        // Created without a parent, so the view owns it through `m_panels` and deletes it itself.
        auto* panel = new plat::Panel(plat::Panel::Level::screenSaver);
        panel->setObjectName(panelName);
        panel->setIgnoresMouseEvents(true);
        if (clean) {
            QPalette palette = panel->palette();
            palette.setColor(QPalette::Window, Qt::black);
            panel->setPalette(palette);
            panel->setAutoFillBackground(true);
        } else {
            panel->setAttribute(Qt::WA_TranslucentBackground);
        }
        panel->setFrame(frame);

        auto* plate = new QWidget(panel);
        plate->setObjectName(cardName);
        // The dot in the card's object name is escaped in the selector below, because a style
        // sheet would otherwise read it as the start of a class name.
        plate->setAttribute(Qt::WA_StyledBackground);
        // White 0.115 at 97 % opacity; the selector keeps the labels out of it.
        plate->setStyleSheet(QLatin1Char('#') + QString(cardName).replace(QLatin1Char('.'), QStringLiteral("\\.")) +
                             QStringLiteral(" { background: rgba(29, 29, 29, 247); border-radius: 18px; }"));
        // The card within the panel, flipped from bottom-left to Qt's top-left.
        const double x = card.x() - frame.x();
        // On a 900-high screen at the origin with the card at y 759, this gives 900 - 759 - 96 =
        // 45 from the panel's top.
        const double y = frame.height() - (card.y() - frame.y()) - card.height();
        plate->setGeometry(QRectF(x, y, card.width(), card.height()).toRect());

        // Only this label is kept, as the other two never change. "2:00" matches the lock's full
        // 120 seconds and stands until the first `setStatus`.
        m_countdowns.push_back(makeLabel(plate, InputLockSafety::statusLine(title, QStringLiteral("2:00")),
                                         {&statusName, 64, 19, 13, QFont::Medium}, card.width()));
        makeLabel(plate, QStringLiteral("Press Esc to resume"), {&instructionName, 31, 28, 21, QFont::Bold},
                  card.width());
        makeLabel(plate, QStringLiteral("Or tap Command six times"),
                  {&secondInstructionName, 10, 19, 13, QFont::Medium}, card.width());

        panel->orderFront();
        m_panels.push_back(panel);
    }
}

InputLockView::~InputLockView()
{
    // Deleting a panel also deletes its card and labels, so the pointers in `m_countdowns` must
    // not be used after this loop.
    for (plat::Panel* panel : m_panels) {
        panel->orderOut();
        delete panel;
    }
}

bool InputLockView::allVisible() const
{
    // Without panels this returns true and `anyBroken` returns false, so a caller has to ask
    // `panelCount` whether anything is shown.
    for (const plat::Panel* panel : m_panels)
        if (!panel->isOnScreen())
            return false;
    return true;
}

bool InputLockView::anyBroken() const
{
    for (const plat::Panel* panel : m_panels)
        if (!panel->isOnScreen() || !panel->isOnActiveSpace() || !panel->hasScreen())
            return true;
    return false;
}

void InputLockView::setStatus(const QString& text)
{
    for (QLabel* label : m_countdowns)
        label->setText(text);
}

void InputLockView::attach(InputModule& module)
{
    // The lambda captures nothing, so it depends on no existing view. Whoever calls it owns the
    // new view, and destroying that view closes the panels.
    module.showCards = [](bool clean, const QString& title, const std::vector<plat::Screen>& screens) {
        return std::make_unique<InputLockView>(clean, title, screens);
    };
}
