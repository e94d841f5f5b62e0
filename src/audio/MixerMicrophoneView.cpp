/*
 * Builds one row from the microphone's state and builds it again on each of three mixer signals,
 * keeping no widget pointers between builds. MixerPage decides whether the mute can be switched,
 * and that one answer governs the icon, the detail text, the buttons and the context menu. Clicks
 * go back to the mixer or to the page, and the row changes only when the mixer signals.
 */
#include "audio/MixerMicrophoneView.h"

#include "app/Group.h"
#include "audio/MixerKit.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 13;
constexpr double iconSide = 37;
constexpr int linesSpacing = 4;
constexpr double nameSize = 13;
constexpr double keyboardSize = 14;
const QSize keyboardFrame(27, 28);

} // namespace

MixerMicrophoneView::MixerMicrophoneView(MixerKit& mixer, Center* center, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page{&mixer, center}
{
    setObjectName(QStringLiteral("mixerMicrophoneCard"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(padding, padding, padding, padding);
    m_row->setSpacing(spacing);
    // The three signals share one pointer type, which lets them stand in one list. A signal with
    // other parameters would need its own connect.
    for (auto signal : {&MixerKit::microphoneChanged, &MixerKit::micMutedChanged, &MixerKit::micMuteSettableChanged})
        connect(&mixer, signal, this, &MixerMicrophoneView::rebuild);
    rebuild();
}

// The row is emptied first, so repeated calls don't stack widgets. It can be called at any time
// after the constructor has made m_row.
void MixerMicrophoneView::rebuild()
{
    clearLayout(m_row);
    const auto muted = m_page.adjustableMute();
    // A mute that is unknown or can't be switched is drawn as an open microphone.
    const bool silent = muted.value_or(false);
    auto* icon = new AccentIcon(silent ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"),
                                silent ? Color::tint() : Groups::color(Group::windows), iconSide, this);
    icon->setObjectName(iconName);
    m_row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout();
    lines->setSpacing(linesSpacing);
    auto* name =
        new TextBlock(m_page.mixer->microphone(), Fonts::system(nameSize, Fonts::Weight::semibold), Color::ink(), this);
    name->setObjectName(nameName);
    name->setSizePolicy(TextBlock::fillingWidth());
    name->setMaximumLines(1);
    // The name is held to one line, so the tooltip gives it in full.
    name->setToolTip(m_page.mixer->microphone());
    lines->addWidget(name);
    auto* detail = workspaceDetail(m_page.microphoneDetail(), this);
    detail->setObjectName(detailName);
    lines->addWidget(detail);
    m_row->addLayout(lines, 1);
    // The buttons exist only while the mute can be switched, and the dereferences of muted below
    // depend on this return.
    if (!muted)
        return;

    // The click handlers hold a copy of the page, which carries just the mixer and center
    // pointers. Using this as the context ends the connections with the card.
    const MixerPage page = m_page;
    auto* keyboard = new PlainButton(this);
    keyboard->setObjectName(shortcutName);
    keyboard->setSymbol(QStringLiteral("keyboard"), keyboardSize);
    keyboard->setColor(Color::ink());
    keyboard->setFrame(keyboardFrame);
    keyboard->setToolTip(QStringLiteral("Set a global microphone shortcut"));
    keyboard->setAccessibleName(QStringLiteral("Set a global microphone shortcut"));
    connect(keyboard, &PlainButton::clicked, this, [page] { page.assignShortcut(); });
    m_row->addWidget(keyboard, 0, Qt::AlignVCenter);

    // The label names what a click will do, not the present state: a muted microphone shows a
    // prominent "Unmute mic".
    auto* toggle = new SoftButton(*muted ? QStringLiteral("Unmute mic") : QStringLiteral("Mute mic"),
                                  *muted ? SoftButton::Emphasis::prominent : SoftButton::Emphasis::plain, this);
    toggle->setObjectName(toggleName);
    connect(toggle, &SoftButton::clicked, this, [page] { page.mixer->toggleMicrophone(); });
    m_row->addWidget(toggle, 0, Qt::AlignVCenter);
}

// The menu is empty while the mute can't be switched. Ignoring the event then lets Qt offer it to
// the parent widget.
void MixerMicrophoneView::contextMenuEvent(QContextMenuEvent* event)
{
    const plat::MenuModel menu = m_page.microphoneMenu();
    if (menu.items().empty()) {
        event->ignore();
        return;
    }
    plat::MenuPresenter::popUp(menu, event->globalPos());
}
