/*
 * Provides the two windows of a scrolling capture, the area selection and the floating control
 * card, and drives the session from the card's buttons. install() hands ScrollCaptureWindow a
 * factory for each; both wrap their panel in a PanelWindow, which owns it. On the card, session
 * signals refresh the labels and rebuild the action buttons, while a press goes straight to the
 * session, whose changes come back through the same signals.
 */
#include "capture/ScrollCaptureControlsView.h"

#include "capture/RegionOverlayView.h"
#include "capture/RegionWindowView.h"
#include "capture/ScrollCaptureSession.h"
#include "capture/ScrollCaptureWindow.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The symbol's font size beside the title.
constexpr double symbolSize = 15;

// A window of the session made of a panel: dropping it takes the panel off the screen at once and
// deletes it on a later turn (it may be reporting from its own event handler).
class PanelWindow final : public ScrollCaptureWindow {
public:
    explicit PanelWindow(plat::Panel* panel) : m_panel(panel) {}
    ~PanelWindow() override
    {
        if (m_panel) {
            m_panel->hide();
            m_panel->deleteLater();
        }
    }

    bool isRegionWindow() const override { return qobject_cast<RegionWindow*>(m_panel.data()) != nullptr; }
    bool orderFront() override
    {
        if (!m_panel)
            return false;
        if (auto* region = qobject_cast<RegionWindow*>(m_panel.data())) {
            // The selection needs the keyboard: failing to become key is reported to the caller,
            // and success is followed by giving the overlay focus, so that key presses go to it.
            if (!region->orderFrontAsKey())
                return false;
            region->overlay()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        m_panel->orderFront();
        return true;
    }
    void orderOut() override
    {
        if (m_panel)
            m_panel->orderOut();
    }
    bool isVisible() const override { return m_panel && m_panel->isVisible(); }
    bool isOnActiveSpace() const override { return m_panel && m_panel->isOnActiveSpace(); }
    bool isKeyWindow() const override { return m_panel && m_panel->isKeyWindow(); }
    void stopListening() override
    {
        if (!m_panel)
            return;
        // The panel can stay on screen but no longer answers: the pointer passes through it, and
        // emptying the callback also lets go of what it captured.
        m_panel->setIgnoresMouseEvents(true);
        if (auto* region = qobject_cast<RegionWindow*>(m_panel.data()))
            region->overlay()->choose = {};
    }

private:
    // Turns null by itself if the panel is deleted elsewhere, which is why the methods test it
    // first.
    QPointer<plat::Panel> m_panel;
};

// The control panel: a floating card that stays when the application deactivates and moves by
// its background.
plat::Panel* controlPanel(ScrollCaptureSession& session, const QRectF& frame)
{
    // Has no parent, so the PanelWindow that wraps it is what deletes it.
    auto* panel = new plat::Panel(plat::Panel::Level::floating);
    panel->setObjectName(ScrollCaptureControls::panelName);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setMovableByBackground(true);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheetCard(new ScrollCaptureControls(session), ScrollCaptureControls::cornerRadius));
    panel->setFrame(frame);
    return panel;
}

} // namespace

ScrollCaptureControls::ScrollCaptureControls(ScrollCaptureSession& session, QWidget* parent)
    : QWidget(parent), m_session(&session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(padding), 0, int(padding), 0);
    column->setSpacing(int(spacing));
    column->addStretch();

    auto* row = new QHBoxLayout;
    row->setSpacing(int(rowSpacing));
    const std::uint32_t ember = Color::ember().rgb() & 0xFFFFFF;
    row->addWidget(new SymbolIcon(symbol, symbolSize, Color::surface(ember, ember)));
    m_title = new QLabel;
    m_title->setFont(Fonts::system(titleSize, Fonts::Weight::semibold));
    row->addWidget(m_title);
    row->addStretch();
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(int(rowSpacing));
    row->addLayout(m_actions);
    auto* close = new PlainButton;
    close->setObjectName(closeName);
    close->setSymbol(QStringLiteral("xmark.circle.fill"), closeSize);
    close->setColor(Color::soft());
    close->setToolTip(QStringLiteral("Cancel scroll capture"));
    close->setAccessibleName(QStringLiteral("Cancel scroll capture"));
    connect(close, &PlainButton::clicked, this, &ScrollCaptureControls::pressClose);
    row->addWidget(close);
    column->addLayout(row);

    m_message = TextBlock::filling(session.message(), Fonts::system(messageSize), Color::soft(), this);
    m_message->setMaximumLines(2);
    column->addWidget(m_message);
    column->addStretch();

    // Both texts are set together whichever of the two signals arrives. The title carries the
    // session's count, as in Scroll capture · 3.
    const auto refresh = [this] {
        if (!m_session)
            return;
        m_title->setText(QStringLiteral("Scroll capture · %1").arg(m_session->count()));
        m_message->setText(m_session->message());
    };
    connect(&session, &ScrollCaptureSession::messageChanged, this, refresh);
    connect(&session, &ScrollCaptureSession::countChanged, this, refresh);
    // These three values decide which buttons there are, so a change in any of them rebuilds the
    // row.
    connect(&session, &ScrollCaptureSession::countChanged, this, &ScrollCaptureControls::rebuildActions);
    connect(&session, &ScrollCaptureSession::canUndoChanged, this, &ScrollCaptureControls::rebuildActions);
    connect(&session, &ScrollCaptureSession::unmatchedChanged, this, &ScrollCaptureControls::rebuildActions);
    refresh();
    rebuildActions();
    applyColors();
    followAppearance(this, [this] { applyColors(); });
}

void ScrollCaptureControls::install()
{
    ScrollCaptureWindow::install({
        [](const QRectF& displayFrame, ScrollCaptureWindow::Choose choose) -> std::unique_ptr<ScrollCaptureWindow> {
            auto* window = new RegionWindow(displayFrame);
            // The callback goes in before the window is returned, so no choice can arrive without
            // a receiver.
            window->overlay()->choose = std::move(choose);
            return std::make_unique<PanelWindow>(window);
        },
        [](ScrollCaptureSession& session, const QRectF& frame) -> std::unique_ptr<ScrollCaptureWindow> {
            return std::make_unique<PanelWindow>(controlPanel(session, frame));
        },
    });
}

void ScrollCaptureControls::applyColors()
{
    // The label takes a resolved colour, which does not change with the appearance, so
    // followAppearance calls this again. The other palette roles are kept.
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, Color::ink().resolved());
    m_title->setPalette(colors);
}

void ScrollCaptureControls::addAction(const QString& title, bool prominent, void (ScrollCaptureControls::*act)())
{
    auto* button =
        new SoftButton(title, prominent ? SoftButton::Emphasis::prominent : SoftButton::Emphasis::plain, this);
    // With this as the receiver, the connection ends when either the button or the card goes.
    // m_buttons holds the buttons in the order they were added.
    connect(button, &SoftButton::clicked, this, act);
    m_actions->addWidget(button);
    m_buttons.append(button);
}

void ScrollCaptureControls::rebuildActions()
{
    // The list is emptied before the loop, so the lookups by title no longer find a button that is
    // on its way out.
    for (SoftButton* button : std::exchange(m_buttons, {})) {
        m_actions->removeWidget(button);
        // A button waiting for deletion is still a child and would go on being drawn at its old
        // place.
        button->hide();
        button->deleteLater(); // it may be the one being pressed
    }
    if (!m_session)
        return;
    // An unmatched section has to be settled first, so the other actions are withheld. Otherwise a
    // count of 0 without undo gives Capture alone, and a count of 2 with undo gives Undo, Finish
    // and Capture next.
    if (m_session->unmatched()) {
        addAction(QStringLiteral("Retake"), false, &ScrollCaptureControls::pressRetake);
        addAction(QStringLiteral("Add full section"), true, &ScrollCaptureControls::pressAddFull);
        return;
    }
    if (m_session->canUndo())
        addAction(QStringLiteral("Undo"), false, &ScrollCaptureControls::pressUndo);
    if (m_session->count() >= 1)
        addAction(QStringLiteral("Finish"), false, &ScrollCaptureControls::pressFinish);
    addAction(m_session->count() == 0 ? QStringLiteral("Capture") : QStringLiteral("Capture next"), true,
              &ScrollCaptureControls::pressCapture);
}

QStringList ScrollCaptureControls::actionTitles() const
{
    QStringList titles;
    for (const SoftButton* button : m_buttons)
        titles.append(button->text());
    return titles;
}

SoftButton* ScrollCaptureControls::action(const QString& title) const
{
    // The match is exact and follows the present state: once the count reaches 1 the button reads
    // Capture next, so asking for Capture gives null.
    for (SoftButton* button : m_buttons)
        if (button->text() == title)
            return button;
    return nullptr;
}

QString ScrollCaptureControls::title() const
{
    return m_title->text();
}

QString ScrollCaptureControls::message() const
{
    return m_message->text();
}

void ScrollCaptureControls::pressRetake()
{
    if (m_session)
        m_session->retake();
}

void ScrollCaptureControls::pressAddFull()
{
    if (m_session)
        m_session->addFullSection();
}

void ScrollCaptureControls::pressUndo()
{
    if (m_session)
        m_session->undo();
}

void ScrollCaptureControls::pressFinish()
{
    // The same call ends the session in both ways: true here, false from the close button, whose
    // tooltip names it a cancel.
    if (m_session)
        m_session->finish(true);
}

void ScrollCaptureControls::pressCapture()
{
    if (m_session)
        m_session->capture();
}

void ScrollCaptureControls::pressClose()
{
    if (m_session)
        m_session->finish(false);
}
