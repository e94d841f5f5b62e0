/*
 * Runs the HUD's life cycle: which message shows, in which form, for how long and where. `present`
 * fills the panel, has `layout` size and place it, and hands over to `schedule`, whose timer later
 * collapses a session or expires a notice. Hover stops that timer and leaving starts it again,
 * while `dismiss` clears both messages and fades the panel out. A revision number, raised by
 * `present` and `dismiss`, lets delayed callbacks see that they are out of date.
 */
#include "shell/Island.h"

#include "platform/Appearance.h"
#include "platform/Pointer.h"
#include "shell/IslandSurface.h"
#include "shell/kit/Motion.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

Island::Island() = default;

// Both jobs run callbacks that capture `this`, so neither may stay pending past this point.
Island::~Island()
{
    m_timeout.cancel();
    m_fade.cancel();
}

// A notice covers the session without removing it, so the session can return once the notice ends.
// The pointer leads into one of the optionals and dies when that one is reset.
const Island::Message* Island::shown() const
{
    if (notice)
        return &*notice;
    if (session)
        return &*session;
    return nullptr;
}

// Creates the panel on the first call; later calls return early, which also keeps the signals from
// being connected twice. Without it `present` does nothing.
void Island::ensurePanel()
{
    if (m_panel)
        return;
    m_panel = IslandSurface::make();
    // The panel's callbacks hold a guarded pointer, which turns null once the Island is destroyed.
    QPointer<Island> self = this;
    m_panel->onHover = [self](bool inside) {
        if (self)
            self->hoverChanged(inside);
    };
    m_panel->onAction = [self] {
        if (self)
            self->actionPressed();
    };
    // A display change or a new accessibility option moves or restyles the HUD at once.
    connect(&plat::Screens::shared(), &plat::Screens::parametersChanged, this,
            [this] { layout(Transition::immediate); });
    connect(&plat::Appearance::shared(), &plat::Appearance::effectiveChanged, this,
            [this] { layout(Transition::immediate); });
}

void Island::present(Form form)
{
    const Message* message = shown();
    if (!m_panel || !message)
        return;
    // Callbacks scheduled earlier compare the number they captured with this one, so raising it
    // disarms them.
    ++m_revision;
    m_timeout.cancel();
    m_fade.cancel();
    m_expanded = form == Form::expanded;

    // Only a session with an action gets the stop look. A notice with an action still sets
    // `hasAction`, so its button opens something instead.
    const bool stop = !notice && message->action;
    const bool hasAction = bool(message->action);
    bool fadeIn = true;
    if (m_panel->isVisible()) {
        // A panel that ignores the mouse is fading out: bring it back instead of resizing it.
        const bool wasFading = m_panel->ignoresMouseEvents();
        m_panel->setIgnoresMouseEvents(false);
        // Texts go in before `layout`, which sizes the frame from the panel's title and detail
        // widths.
        m_panel->configure(message->symbol, message->title, message->detail, stop, hasAction);
        layout(wasFading ? Transition::immediate : Transition::animated);
        fadeIn = wasFading;
    } else {
        m_panel->setIgnoresMouseEvents(false);
        m_panel->configure(message->symbol, message->title, message->detail, stop, hasAction);
        layout(Transition::immediate);
    }
    if (fadeIn)
        m_panel->fadeIn(Motion::reduced());

    // The panel may appear under a resting pointer, so its position is read here instead of
    // waiting for a hover callback. A form asked for as collapsed then opens at once.
    m_hover = m_panel->frame().contains(plat::Pointer::locationBottomLeft());
    if (m_hover && form == Form::collapsed) {
        m_expanded = true;
        layout(Transition::animated);
    }
    schedule();
}

// Leaves at most one timer pending, and none while the pointer is inside or a collapsed session
// rests.
void Island::schedule()
{
    m_timeout.cancel();
    if (m_hover || !shown())
        return;
    if (!m_expanded && !notice)
        return; // a collapsed session stays until the next post or hover
    const int revision = m_revision;
    // A notice gets 3.2 and an expanded session 1.6. When a notice expires, a waiting session
    // comes back collapsed; with none the HUD is dismissed.
    m_timeout = plat::after(notice ? noticeLifetime : collapseDelay, this, [this, revision] {
        if (m_revision != revision || m_hover)
            return;
        if (notice) {
            notice.reset();
            if (session)
                present(Form::collapsed);
            else
                dismiss();
        } else {
            m_expanded = false;
            layout(Transition::animated);
        }
    });
}

void Island::hoverChanged(bool inside)
{
    // Repeated reports of the same state are dropped, so they can't restart the timer.
    if (!shown() || inside == m_hover)
        return;
    m_hover = inside;
    m_timeout.cancel();
    if (inside) {
        if (!m_expanded) {
            m_expanded = true;
            layout(Transition::animated);
        }
        return;
    }
    // On leaving, a notice stays expanded and gets its full lifetime anew from `schedule`, while a
    // session collapses at once and needs no timer.
    const bool target = notice.has_value();
    if (m_expanded != target) {
        m_expanded = target;
        layout(Transition::animated);
    }
    schedule();
}

void Island::actionPressed()
{
    const Message* message = shown();
    if (!message)
        return;
    // Resetting the optional destroys the message and the action inside it, so a copy is kept. The
    // action runs last, which means that a message it posts isn't cleared by the code above.
    const Message kept = *message;
    if (notice) {
        notice.reset();
        if (session)
            present(m_hover ? Form::expanded : Form::collapsed);
        else
            dismiss();
    } else {
        dismiss();
    }
    if (kept.action)
        kept.action();
}

void Island::dismiss()
{
    ++m_revision;
    m_timeout.cancel();
    m_fade.cancel();
    session.reset();
    notice.reset();
    m_hover = false;
    if (!m_panel)
        return;
    // Ignoring the mouse also marks the panel as fading out. `present` reads this flag to tell
    // whether it must fade the panel back in.
    m_panel->setIgnoresMouseEvents(true);
    const int revision = m_revision;
    auto complete = [this, revision] {
        if (m_revision != revision)
            return; // a newer message took the panel over during the fade
        m_panel->stopBars();
        m_panel->orderOut();
    };
    // A hidden panel or reduced motion skips the fade and finishes at once.
    if (m_panel->isVisible() && !Motion::reduced()) {
        m_panel->fadeOut();
        m_fade = plat::after(fadeOutDuration, this, complete);
    } else {
        complete();
    }
}

std::optional<quint32> Island::displayUnderPointer()
{
    auto& screens = plat::Screens::shared();
    const auto under = screens.containing(plat::Pointer::locationBottomLeft());
    const plat::Screen& screen = under ? *under : screens.main();
    // An id of 0 counts as unreadable, so the message then carries no display.
    if (screen.displayId == 0)
        return std::nullopt;
    return screen.displayId;
}

bool Island::docks(const plat::Screen& screen)
{
    const double top =
        std::max({screen.safeAreaTop, screen.menuBarHeight, screen.frame.bottom() - screen.visibleFrame.bottom()});
    // The safe area must itself set the top edge, to within 2 points. An inset of 38 with a
    // 39-point menu bar docks; with a 44-point one it doesn't.
    if (screen.safeAreaTop <= 0 || std::abs(top - screen.safeAreaTop) >= 2)
        return false;
    if (screen.notchAreas.size() < 2)
        return false;
    const QRectF& left = screen.notchAreas[0];
    const QRectF& right = screen.notchAreas[1];
    if (left.isEmpty() || right.isEmpty())
        return false;
    // The space between the two areas is taken as the housing. Areas ending at 660 and starting at
    // 852 on a 1512-wide screen give 192, which lies between 40 and 756.
    const double gap = right.left() - left.right();
    return gap > 40 && gap < screen.frame.width() / 2;
}

Island::Placement Island::placement(const plat::Screen& screen, bool expanded, double titleWidth, double detailWidth)
{
    // In bottom-left coordinates a QRectF's `bottom()` (y + height) is its top edge.
    const double frameTop = screen.frame.bottom();
    const double top = std::max({screen.safeAreaTop, screen.menuBarHeight, frameTop - screen.visibleFrame.bottom()});
    const bool docked = docks(screen);
    const double centre =
        docked ? (screen.notchAreas[0].right() + screen.notchAreas[1].left()) / 2 : screen.frame.center().x();
    // Twice the shorter distance from the centre to a visible edge, less 12 points a side, is the
    // widest centred frame that fits.
    const double room = 2 * std::min(screen.visibleFrame.right() - centre, centre - screen.visibleFrame.left()) - 24;
    const double largest = room >= widestWidth ? widestWidth : std::max(room, narrowestWidth);
    const double smallest = docked ? screen.notchAreas[1].left() - screen.notchAreas[0].right() + 34 : 150;
    // The added points cover icon, button or bars, and margins in the card. A title of 120 and a
    // detail of 200 give 302 expanded and 211 collapsed; docking adds 8 a side for the flared
    // edges.
    double content = expanded ? std::ceil(std::max(titleWidth, detailWidth)) + 102 : std::ceil(titleWidth) + 91;
    if (docked)
        content += 16;
    // The upper limit is applied last, so it wins if `smallest` is the larger of the two.
    const double width = std::min(std::max(content, smallest), largest);
    const double height = expanded ? expandedHeight : collapsedHeight;
    const double x = std::round(centre - width / 2);
    // This is the lower edge, counted upwards. With the frame top at 900, a 25-point menu bar, the
    // gap of 7 and a height of 58, it comes to 810.
    const double y = std::round(frameTop - top - (docked ? 0 : gapBelowMenuBar) - height);
    return {QRectF(x, y, std::ceil(width), height), docked};
}

void Island::layout(Transition transition)
{
    const Message* message = shown();
    if (!message || !m_panel)
        return;
    auto& screens = plat::Screens::shared();
    if (screens.screens().empty())
        return;
    std::optional<plat::Screen> screen;
    for (const plat::Screen& candidate : screens.screens()) {
        const bool readable = candidate.displayId != 0;
        // A message with a display looks for that id; one without looks for a screen whose id is
        // unreadable. If neither is found, the main screen serves.
        if (message->display ? (readable && candidate.displayId == *message->display) : !readable) {
            screen = candidate;
            break;
        }
    }
    if (!screen)
        screen = screens.main();

    const bool reduce = Motion::reduced();
    const Placement place = placement(*screen, m_expanded, m_panel->titleWidth(), m_panel->detailWidth());
    m_panel->prepare(place.docked, m_expanded, reduce);
    // A HUD coming from another screen jumps rather than sliding across.
    const bool slide = transition == Transition::animated && !reduce && m_panel->frame().intersects(screen->frame);
    m_panel->setFrame(place.frame, slide);
}
