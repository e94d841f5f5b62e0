/*
 * Turns a settings address into a pane and shows it. `open` lets `pane` judge the address before
 * it changes anything, then journals the pane, launches the app unless it runs, and brings it
 * forward before the switches are rebuilt. `service` pairs lists with `privacyAnchors` by
 * position, so reordering one means changing the other.
 */
#include "platform/sim/SimSystemSettings.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"

namespace plat {

const QStringList& SimSystemSettings::privacyAnchors()
{
    static const QStringList anchors{QStringLiteral("Privacy_Accessibility"), QStringLiteral("Privacy_ScreenCapture"),
                                     QStringLiteral("Privacy_ListenEvent"), automationAnchor};
    return anchors;
}

std::optional<SimPrivacy::Service> SimSystemSettings::service(const QString& anchor)
{
    if (anchor == privacyAnchors()[0])
        return SimPrivacy::Service::accessibility;
    if (anchor == privacyAnchors()[1])
        return SimPrivacy::Service::screenRecording;
    if (anchor == privacyAnchors()[2])
        return SimPrivacy::Service::inputMonitoring;
    return std::nullopt;
}

std::optional<SimSystemSettings::Pane> SimSystemSettings::pane(const QString& address)
{
    if (!address.startsWith(scheme))
        return std::nullopt;
    // What follows the scheme splits at the first '?':
    // "com.apple.preference.security?Privacy_ListenEvent" gives that pane and that anchor; with no
    // '?' the anchor is empty.
    const QString rest = address.mid(scheme.size());
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    Pane pane{mark < 0 ? rest : rest.left(mark), mark < 0 ? QString() : rest.mid(mark + 1)};
    if (pane.pane == loginItemsPane)
        return mark < 0 ? std::optional<Pane>(pane) : std::nullopt;
    for (const Pane& known : actionPanes())
        if (known == pane)
            return pane;
    if (pane.pane != privacyPane)
        return std::nullopt;
    // A '?' with nothing after it is refused as well, since the empty anchor is not in the list.
    if (mark >= 0 && !privacyAnchors().contains(pane.anchor))
        return std::nullopt;
    return pane;
}

bool SimSystemSettings::open(const QString& address)
{
    const auto opened = pane(address);
    if (!opened)
        return false;
    m_journal.push_back(*opened);
    m_shown = opened;
    auto& workspace = Sim::instance().workspace();
    auto app = Workspace::shared().running(bundleId);
    if (!app)
        app = workspace.launch(bundleId, name);
    workspace.bringToFront(*app);
    showSwitches(*opened);
    // The app's view draws the privacy and login item panes; the others live in the tree only.
    if (m_presenter && (opened->pane == privacyPane || opened->pane == loginItemsPane))
        m_presenter(*opened);
    return true;
}

void SimSystemSettings::reset()
{
    m_shown.reset();
    m_journal.clear();
    // Without entries, `isOn` reads false for each switch. The presenter is left in place.
    m_on.clear();
    m_missing.clear();
    m_window = 0;
    m_reveal.cancel();
}

} // namespace plat
