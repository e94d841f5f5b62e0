// Keep awake and clipboard auto-clear: the module's lifecycle and its settings changes.

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventState.h"
#include "platform/Notices.h"
#include "platform/Pasteboard.h"
#include "platform/Power.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The session's length in seconds: the first word of the duration choice read as whole minutes;
// none when it is no number ("Until stopped"). A length too large to count saturates.
std::optional<double> sessionSeconds(const QString& duration)
{
    const QStringList words = duration.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 minutes = words.front().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    qint64 seconds = 0;
    if (__builtin_mul_overflow(minutes, qint64(60), &seconds))
        seconds = minutes < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return double(seconds);
}

// The farthest end a date can show; a longer session is still timed against its own deadline.
constexpr double farthestShownSeconds = 1e15;

} // namespace

void ToolsModule::start()
{
    if (Pref::defaults().boolean(ToolsKeys::awake))
        Pref::set(ToolsKeys::awake, false);
    updateClip();
}

void ToolsModule::stop()
{
    releaseAwake();
    stopClip();
}

void ToolsModule::changed(const QString& id)
{
    if (id == ToolsKeys::clipAuto)
        updateClip();
    else if (id == ToolsKeys::awake || id == ToolsKeys::display || id == ToolsKeys::duration)
        restartAwake(id);
}

std::optional<QDateTime> ToolsModule::awakeEnd() const
{
    if (!m_awakeDeadline || m_assertion == 0)
        return std::nullopt;
    const double remaining = std::clamp(*m_awakeDeadline - plat::Clock::uptime(), 0.0, farthestShownSeconds);
    return plat::Clock::now().addMSecs(qint64(std::llround(remaining * 1000.0)));
}

void ToolsModule::releaseAwake()
{
    m_awakeTimer.reset();
    m_awakeDeadline.reset();
    if (m_assertion != 0) {
        plat::Power::releaseAssertion(m_assertion);
        m_assertion = 0;
    }
}

void ToolsModule::restartAwake(const QString& key)
{
    releaseAwake();
    const auto& defaults = Pref::defaults();
    if (!defaults.boolean(ToolsKeys::awake))
        return;
    bool display = defaults.boolean(ToolsKeys::display);
    if (key == ToolsKeys::awake && (plat::EventState::flags() & plat::EventFlag::alternate) != 0)
        display = !display;
    const auto created = plat::Power::createAssertion(display ? plat::Power::preventUserIdleDisplaySleep
                                                              : plat::Power::preventUserIdleSystemSleep,
                                                      plat::Power::Level::on, assertionName);
    if (!created) {
        Pref::set(ToolsKeys::awake, false);
        plat::Dialogs::showMessage(QStringLiteral("Couldn’t start Keep awake"), QString());
        return;
    }
    m_assertion = *created;
    const auto seconds = sessionSeconds(defaults.string(ToolsKeys::duration));
    if (!seconds)
        return;
    m_awakeDeadline = plat::Clock::uptime() + *seconds;
    m_awakeTimer = std::make_unique<plat::Timer>();
    armAwake();
}

// Arms the duration timer for what is left of the session, at most one span at a time.
void ToolsModule::armAwake()
{
    const double remaining = std::max(0.0, *m_awakeDeadline - plat::Clock::uptime());
    m_awakeTimer->start(std::min(remaining, awakeSpan), plat::Repeat::once, [this] { awakeTimerFired(); });
}

void ToolsModule::awakeTimerFired()
{
    if (m_awakeDeadline && plat::Clock::uptime() < *m_awakeDeadline) {
        armAwake();
        return;
    }
    releaseAwake();
    Pref::set(ToolsKeys::awake, false);
}

void ToolsModule::updateClip()
{
    stopClip();
    if (!Pref::defaults().boolean(ToolsKeys::clipAuto))
        return;
    m_generation = plat::Pasteboard::general().changeCount();
    QPointer<ToolsModule> self = this;
    m_sleepToken = connect(&plat::Notices::shared(), &plat::Notices::willSleep, this, [self] {
        if (self)
            self->clearClip();
    });
    m_lockToken =
        plat::NotificationCenter::distributed().observe(plat::Notices::screenIsLockedNotice, [self](const QString&) {
            if (self)
                self->clearClip();
        });
    m_clipTimer = std::make_unique<plat::Timer>();
    m_clipTimer->start(clipPoll, plat::Repeat::repeating, [this] { clipTick(); });
}

void ToolsModule::stopClip()
{
    m_clipTimer.reset();
    disconnect(m_sleepToken);
    m_sleepToken = {};
    m_lockToken.remove();
    m_clipDeadline.reset();
}

void ToolsModule::clipTick()
{
    const qint64 count = plat::Pasteboard::general().changeCount();
    if (count != m_generation) {
        m_generation = count;
        // The copy happened at most one poll before it was seen: half a poll early keeps the
        // clearing within one poll after the full delay, never before it.
        m_clipDeadline = plat::Clock::now().addMSecs(qint64((clipDelay - clipPoll / 2) * 1000));
        return;
    }
    if (m_clipDeadline && *m_clipDeadline < plat::Clock::now())
        clearClip();
}

void ToolsModule::clearClip()
{
    m_generation = plat::Pasteboard::general().clearContents();
    m_clipDeadline.reset();
}
