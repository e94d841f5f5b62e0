// The simulated Mac's power, screen-saver and name-service tools, and AppleScript's shell.

#include "platform/Dialogs.h"
#include "platform/Sim.h"
#include "platform/sim/SimAppleScript.h"
#include "platform/sim/SimTools.h"

#include <QRegularExpression>

namespace plat {

namespace {

// The leading blank is part of the suffix, so cutting it off leaves the statement without a
// trailing blank.
const QString privileged = QStringLiteral(" with administrator privileges");
const QString userCanceled = QStringLiteral("User canceled.");
constexpr int userCanceledNumber = -128;
const QString wrongPassword = QStringLiteral("The administrator user name or password was incorrect.");
constexpr int wrongPasswordNumber = -60005;

} // namespace

// Fills `output` for `-g custom` alone; other calls leave it as the caller passed it. Argument
// lists must match in full, so an extra argument gives status 1.
int SimTools::pmset(const QStringList& arguments, QString& output)
{
    SimPower& power = Sim::instance().power();
    if (arguments == QStringList{QStringLiteral("displaysleepnow")})
        return 0;
    if (arguments == QStringList{QStringLiteral("-g"), QStringLiteral("custom")}) {
        output = power.report();
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == QLatin1String("lowpowermode") &&
        (arguments[2] == QLatin1String("0") || arguments[2] == QLatin1String("1"))) {
        const bool on = arguments[2] == QLatin1String("1");
        // `-b` and `-c` choose the power source; another first argument falls through to status 1,
        // the same status a refused source gets.
        if (arguments[0] == QLatin1String("-b"))
            return power.setLowPowerMode(Power::batteryPower, on) ? 0 : 1;
        if (arguments[0] == QLatin1String("-c"))
            return power.setLowPowerMode(Power::acPower, on) ? 0 : 1;
    }
    return 1;
}

int SimTools::open(const QStringList& arguments)
{
    // Order and count must match: `-a ScreenSaverEngine` gives 0, another application 1.
    return arguments == QStringList{QStringLiteral("-a"), QStringLiteral("ScreenSaverEngine")} ? 0 : 1;
}

int SimTools::dscacheutil(const QStringList& arguments)
{
    return arguments == QStringList{QStringLiteral("-flushcache")} ? 0 : 1;
}

namespace {

// The person's answer at the administrator prompt: queued, else (in the app) the prompt shown.
SimTools::Approval nextApproval(std::deque<SimTools::Approval>& queued)
{
    using Approval = SimTools::Approval;
    // Each queued answer serves one prompt, the oldest first.
    if (!queued.empty()) {
        const Approval next = queued.front();
        queued.pop_front();
        return next;
    }
    // Nobody is there to answer a dialog in a scripted run, so an empty queue cancels at once.
    if (Sim::instance().isScripted())
        return Approval::cancel;
    // In the app the person at the simulated Mac answers the system's prompt.
    Alert prompt;
    prompt.messageText = QStringLiteral("Quorvantelis wants to make changes.");
    prompt.informativeText = QStringLiteral("Enter an administrator’s name and password to allow this.");
    prompt.buttons = {{QStringLiteral("OK"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    prompt.bringAppForward = true;
    // Button 0 is OK, the first in `buttons`; any other result cancels, so `refuse` comes from the
    // queue alone.
    return Dialogs::runAlert(prompt) == 0 ? Approval::approve : Approval::cancel;
}

} // namespace

std::optional<AppleScript::Result> SimTools::shellScript(const QString& source)
{
    const bool asAdministrator = source.endsWith(privileged);
    const QString statement = asAdministrator ? source.chopped(privileged.size()) : source;
    // A source that does not match is left to the caller before a prompt is recorded or an answer
    // used up.
    const auto literals = SimAppleScript::match(statement, QStringLiteral("do shell script ") + SimAppleScript::slot);
    if (!literals)
        return std::nullopt;
    const QString& commands = literals->first();
    if (asAdministrator) {
        // Recorded before the answer, so refused and cancelled prompts are listed too. One
        // approval covers the whole `&&` chain.
        m_administratorPrompts.append(commands);
        const Approval approval = nextApproval(m_approvals);
        if (approval == Approval::cancel)
            return SimAppleScript::failure(userCanceledNumber, userCanceled);
        if (approval == Approval::refuse)
            return SimAppleScript::failure(wrongPasswordNumber, wrongPassword);
    }
    // Plain words only: quoting, variables, redirection and the like are a shell's and not run.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._-]+( [A-Za-z0-9/._-]+)*$"));
    QString printed;
    for (const QString& command : commands.split(QStringLiteral(" && "))) {
        // Each command is checked just before it runs, so those ahead of an unsupported one have
        // already taken effect. Two blanks in a row do not match, which keeps empty words out of
        // the split below.
        if (!plain.match(command).hasMatch())
            return SimAppleScript::failure(2, QStringLiteral("sh: unsupported command: ") + command);
        QStringList words = command.split(QLatin1Char(' '));
        const QString path = words.takeFirst();
        record(path, words);
        const QString launchError = m_launchErrors.value(path);
        std::optional<Outcome> outcome;
        if (launchError.isEmpty())
            outcome = perform(path, words, true);
        // An arranged launch error skips `perform` and ends here like an unknown tool; its own
        // text is not reported.
        if (!outcome || !outcome->launched)
            return SimAppleScript::failure(127, QStringLiteral("sh: ") + path +
                                                    QStringLiteral(": No such file or directory"));
        const int status = finish(*outcome);
        printed += outcome->output;
        // Stops at the first failure as `&&` does; the error text is the output gathered so far,
        // earlier commands included.
        if (status != 0)
            return SimAppleScript::failure(status, printed.isEmpty()
                                                       ? QStringLiteral("The command exited with a non-zero status.")
                                                       : printed.trimmed());
    }
    // The shell's output without its last line break, its lines apart by returns, as the Mac gives it.
    if (printed.endsWith(QLatin1Char('\n')))
        printed.chop(1);
    // `a\nb\n` has lost its final break by now and becomes `a\rb`.
    printed.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return SimAppleScript::text(printed);
}

} // namespace plat
