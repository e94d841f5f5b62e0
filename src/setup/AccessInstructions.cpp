/*
 * Turns the state Center holds for one permission into the words and choices of its instructions.
 * Nothing is cached: each answer is worked out from Center when asked, so two calls can differ if
 * the state changed between them. The small predicates asking(), settings(), denied() and
 * relaunches() carry the decisions, and the texts are chosen from them, which keeps the steps and
 * the button title in agreement.
 */
#include "setup/AccessInstructions.h"

#include "app/Center.h"
#include "setup/PermissionPresentation.h"

// Center is held by reference and must outlive this object; the key is the object's own.
AccessInstructions::AccessInstructions(const Center& center, PermissionKey key)
    : m_center(center), m_key(std::move(key))
{
}

AccessInstructions::Content AccessInstructions::content() const
{
    // Granted and not installed come first, so an open help page gives way as soon as either state
    // is reached. Only in the remaining states does accessHelp() choose between recovery and
    // steps.
    switch (m_center.state(m_key)) {
    case PermissionState::granted:
        return Content::verified;
    case PermissionState::notInstalled:
        return Content::notInstalled;
    default:
        return m_center.accessHelp() ? Content::recovery : Content::steps;
    }
}

bool AccessInstructions::asking() const
{
    // When no request runs, the empty optional equals no key, so this is false.
    return m_center.requesting() == m_key;
}

bool AccessInstructions::settings() const
{
    // A denied permission goes to Settings even if it was never requested here. Otherwise an
    // earlier attempt is needed: attempted but not running still gives false, because the app has
    // to be opened first, and so does an unknown state.
    const PermissionState state = m_center.state(m_key);
    if (state == PermissionState::denied)
        return true;
    return m_center.attempted().contains(m_key) && state != PermissionState::notRunning &&
           state != PermissionState::unknown;
}

bool AccessInstructions::denied() const
{
    // Switched back on, the switch is no longer off, though it applies only after a relaunch.
    return m_center.state(m_key) == PermissionState::denied && !m_center.waitsForRelaunch(m_key);
}

QStringList AccessInstructions::steps() const
{
    const QString title = m_key.title();
    // System permissions have a pane of their own; for Automation the switch for the target app
    // sits under this application's entry, so the steps name that app instead.
    if (!m_key.isAutomation()) {
        const QString pane = PermissionPresentation::paneName(m_key);
        return {settings() ? QStringLiteral("Open Privacy & Security → ") + pane + QLatin1Char('.')
                           : QStringLiteral("Request access. Follow the macOS prompt to allow access or open System "
                                            "Settings."),
                QStringLiteral("In ") + pane + QStringLiteral(", turn on Quorvantelis."),
                m_key.kind() == PermissionKey::Case::accessibility
                    ? QStringLiteral("Return here to verify the change.")
                    : QStringLiteral("Choose Quit & Reopen if asked. Otherwise, return here.")};
    }
    // The remaining Automation case, below, has two steps rather than three, since the answer is
    // given in the macOS prompt.
    if (denied() || settings())
        return {QStringLiteral("Open Privacy & Security → Automation."),
                QStringLiteral("Expand Quorvantelis and turn on ") + title + QLatin1Char('.'),
                QStringLiteral("Return here to check access.")};
    return {m_center.state(m_key) == PermissionState::notRunning
                ? QStringLiteral("Open ") + title + QStringLiteral(" using the button below.")
                : QStringLiteral("Request permission to control ") + title + QLatin1Char('.'),
            QStringLiteral("Choose Allow if macOS asks. We’ll check the result.")};
}

QString AccessInstructions::requestTitle() const
{
    // The order decides when several conditions hold. A running request hides everything else, and
    // a pending relaunch comes before Settings: a key that is denied but waits for the relaunch
    // reads "Quit & Reopen…", although settings() is true for it.
    if (asking())
        return QStringLiteral("Waiting for macOS…");
    if (relaunches())
        return reopenTitle;
    if (m_center.state(m_key) == PermissionState::notRunning)
        return QStringLiteral("Open ") + m_key.title() + QStringLiteral(" & check");
    if (settings())
        return QStringLiteral("Open System Settings");
    return QStringLiteral("Request access");
}

bool AccessInstructions::relaunches() const
{
    return !asking() && m_center.waitsForRelaunch(m_key);
}

bool AccessInstructions::requestEnabled() const
{
    // Unlike asking(), this looks at requests for any key: while another permission is being
    // requested, asking() is false here and the button is disabled all the same.
    return !m_center.requesting().has_value();
}

bool AccessInstructions::stillWaiting() const
{
    // A grant waiting for the relaunch is confirmed: what is left is the relaunch itself.
    return m_center.attempted().contains(m_key) && !asking() && !relaunches();
}

QString AccessInstructions::helpTitle() const
{
    return m_key.isAutomation() ? QStringLiteral("Need help with Automation?")
                                : QStringLiteral("Already on in Settings?");
}

QString AccessInstructions::notInstalledText() const
{
    return m_key.title() + QStringLiteral(" isn’t installed. You can skip this permission.");
}

QString AccessInstructions::recoveryTitle() const
{
    return m_key.isAutomation() ? QStringLiteral("Check the app connection") : QStringLiteral("Check the current copy");
}

// The Automation steps are about the app to be controlled, which must stay open for the recheck;
// the others are about relaunching and replacing an outdated entry in the pane.
QStringList AccessInstructions::recoverySteps() const
{
    const QString title = m_key.title();
    if (m_key.isAutomation())
        return {QStringLiteral("Open ") + title + QStringLiteral(" and request access from Quorvantelis."),
                QStringLiteral("In Privacy & Security → Automation, expand Quorvantelis and turn on ") + title +
                    QLatin1Char('.'),
                QStringLiteral("Leave ") + title + QStringLiteral(" open while you recheck.")};
    const QString pane = PermissionPresentation::paneName(m_key);
    return {QStringLiteral("Quit and reopen Quorvantelis first. Then recheck access."),
            QStringLiteral("If it’s still unavailable, open ") + pane +
                QStringLiteral(". Remove only the old Quorvantelis entry if macOS offers a minus button."),
            QStringLiteral("Use + to add the app shown in Finder. Turn it on and return here.")};
}

bool AccessInstructions::recoveryOffersRelaunch() const
{
    return !m_key.isAutomation();
}
