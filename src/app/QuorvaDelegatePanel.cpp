// The quick panel's popover: placement below the status item, the application captured at
// opening, and the four callbacks the panel runs.

#include "app/Center.h"
#include "app/QuorvaDelegate.h"
#include "platform/Screens.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "shell/QuickPanelPlacement.h"
#include "shell/QuickPanelPopoverView.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

void QuorvaDelegate::showFullMenu()
{
    if (m_status)
        m_status->popUpMenu(statusMenu());
}

QuickPanelPopoverView* QuorvaDelegate::popover() const
{
    return m_popover;
}

void QuorvaDelegate::closePopover()
{
    if (m_popover)
        m_popover->close();
}

void QuorvaDelegate::openPanel()
{
    if (!m_status)
        return;
    const QRectF button = m_status->buttonRect();
    auto& screens = plat::Screens::shared();
    const plat::Screen screen = screens.containing(button.center()).value_or(screens.main());
    const double safeTop = screen.frame.y() + screen.frame.height() - screen.safeAreaTop;
    const QuickPanelPlacement placement(button, screen.visibleFrame, safeTop);

    m_model.checkAccess(Center::Survey::forced);
    // The tools act on the application in front when the panel opened, whatever comes forward later.
    const auto front = m_model.studio().previous();
    const QString name = front ? front->localizedName() : QString();
    const bool isFinder = front && front->bundleIdentifier() == QLatin1String("com.apple.finder");

    QPointer<QuorvaDelegate> self = this;
    QuickPanel panel;
    panel.model = &m_model;
    panel.activeApp = name;
    panel.isFinder = isFinder;
    panel.visibleHeight = placement.visibleHeight();
    panel.panelWidth = placement.panelWidth();
    panel.perform = [self, front](const QString& id) {
        if (!self)
            return;
        self->closePopover();
        QuorvaDelegate* delegate = self;
        plat::after(tileDelay, delegate, [delegate, id, front] {
            // The action menu is for the application that was in front when the panel opened.
            if (id == StudioKeys::actions)
                delegate->m_model.studio().presentCurrent(front);
            else
                delegate->m_model.choose(id);
        });
    };
    panel.visit = [self](const QString& page) {
        if (!self)
            return;
        self->closePopover();
        self->m_model.navigate(page);
        self->show();
    };
    panel.fullMenu = [self] {
        if (!self)
            return;
        self->closePopover();
        QuorvaDelegate* delegate = self;
        plat::after(fullMenuDelay, delegate, [delegate] { delegate->showFullMenu(); });
    };
    panel.reopen = [self] {
        if (self)
            self->show();
    };

    closePopover();
    m_popover = new QuickPanelPopoverView(std::move(panel), placement);
    // The open popover takes every press; one on the status item is still a click of the item.
    connect(m_popover, &QuickPanelPopoverView::pressedOutside, this,
            [this](const QPoint& global, Qt::MouseButton button) {
                if (m_status && m_status->isButtonAt(global) && button == Qt::RightButton)
                    plat::post(this, [this] { statusPressed(plat::StatusItem::Click::right); });
            });
    // The panel's application levels leave the screen with it: the mixer may stop polling.
    connect(m_popover, &QuickPanelPopoverView::closed, this, [this] {
        MixerKit& mixer = m_model.studio().workspace.mixer;
        if (!mixer.running())
            return;
        mixer.panelVisible = false;
        mixer.schedule();
    });
    m_popover->show();
}
