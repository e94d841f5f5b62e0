/*
 * Keeps the simulated privacy grants, answers status checks from them, shows prompts and stores
 * the database in a file. Screen Recording and Input Monitoring have two values each: changes go
 * to the database one, checks read the effective one, and a relaunch or a load copies the first to
 * the second. Methods that change stored grants or lists do so under the mutex, release it and
 * then save, because saving locks the same mutex. A prompt records its answer through the same
 * setters that tests use to arrange one.
 */
#include "platform/sim/SimPrivacy.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Plist.h"
#include "platform/Privacy.h"
#include "platform/Process.h"
#include "platform/Sim.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

#include <sys/stat.h>

namespace plat {

namespace {

constexpr qint64 maxStoreSize = 4 * 1024 * 1024;

// Input Monitoring and automation states are stored as 0, 1 or 2; anything else counts as absent.
std::optional<int> storedStatus(const QVariant& value)
{
    // Fractions are refused before the conversion: a stored 0.4 would otherwise become 0, which
    // reads as granted for Input Monitoring.
    if (!Plist::isNumber(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return std::nullopt;
    const qint64 number = value.toLongLong();
    if (value.typeId() == QMetaType::ULongLong || number < 0 || number > 2)
        return std::nullopt;
    return int(number);
}

// Only a real boolean counts, so a stored number 1 or the text "true" reads as off.
bool storedFlag(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

using Service = SimPrivacy::Service;
constexpr Service services[] = {Service::accessibility, Service::screenRecording, Service::inputMonitoring};

// The names under which the services are stored, as the prompts name them.
QString storedName(Service service)
{
    switch (service) {
    case Service::accessibility:
        return QStringLiteral("accessibility");
    case Service::screenRecording:
        return QStringLiteral("screen");
    case Service::inputMonitoring:
        return QStringLiteral("input");
    case Service::systemAudioRecording:
        return QStringLiteral("audio");
    }
    return {};
}

} // namespace

void SimPrivacy::grant(Service service, bool granted)
{
    {
        std::lock_guard lock(m_lock);
        switch (service) {
        case Service::accessibility:
            m_trusted = granted;
            break;
        case Service::screenRecording:
            m_screenDatabase = granted;
            break;
        case Service::inputMonitoring:
            // Withdrawing a grant goes back to 2, not asked, so the service can be undecided
            // again; a refusal by the user is 1 and comes from deny.
            m_inputDatabase = granted ? 0 : 2;
            break;
        case Service::systemAudioRecording:
            // Qualified because the parameter hides the constant of the same name.
            m_audioRecording = granted ? SimPrivacy::granted : notAsked;
            break;
        }
    }
    // Outside the block above: save locks m_lock itself, and one thread cannot lock a std::mutex
    // twice.
    save();
}

void SimPrivacy::deny(Service service)
{
    {
        std::lock_guard lock(m_lock);
        if (service == Service::inputMonitoring)
            m_inputDatabase = 1;
        else if (service == Service::systemAudioRecording)
            m_audioRecording = denied;
        else if (service == Service::accessibility)
            m_trusted = false;
        else
            m_screenDatabase = false;
        // For Accessibility and Screen Recording a false flag alone looks the same as never asked,
        // so this mark is what keeps the refused copy in the pane.
        m_listed.insert(int(service));
    }
    save();
}

void SimPrivacy::setAutomation(const QString& bundleId, Automation state)
{
    {
        std::lock_guard lock(m_lock);
        m_automation.insert(bundleId, state);
        // A fixed status is looked up before the decision, so it has to go or the new state would
        // have no effect.
        m_automationStatus.remove(bundleId);
    }
    save();
}

// The status stays in memory only: it is not saved, and it wins over the stored decision until
// setAutomation or reset removes it.
void SimPrivacy::setAutomationStatus(const QString& bundleId, int status)
{
    std::lock_guard lock(m_lock);
    m_automationStatus.insert(bundleId, status);
}

void SimPrivacy::setLatency(const QString& bundleId, Latency latency)
{
    std::lock_guard lock(m_lock);
    m_latency.insert(bundleId, latency);
}

// The answer is not used up: it serves each prompt for this permission until it is replaced or
// reset.
void SimPrivacy::setPromptAnswer(const QString& permission, PromptAnswer answer)
{
    std::lock_guard lock(m_lock);
    m_promptAnswers.insert(permission, answer);
}

// Example: after granting Input Monitoring the database holds 0 and the effective value is still
// 2, so waitsForRelaunch is true; here both become 0. A withdrawn grant likewise stays effective
// until this copy is made.
void SimPrivacy::relaunch()
{
    std::lock_guard lock(m_lock);
    m_screenEffective = m_screenDatabase;
    m_inputEffective = m_inputDatabase;
}

void SimPrivacy::answerParked()
{
    // Moved out first, so an answer that parks another check adds to a fresh list and not to the
    // one being walked. m_lock is not held, which lets the answers read a status.
    auto parked = std::move(m_parked);
    m_parked.clear();
    for (auto& answer : parked)
        answer();
}

QStringList SimPrivacy::prompts() const
{
    std::lock_guard lock(m_lock);
    return m_prompts;
}

std::vector<const QThread*> SimPrivacy::checkThreads() const
{
    std::lock_guard lock(m_lock);
    return m_checkThreads;
}

void SimPrivacy::reset()
{
    std::lock_guard lock(m_lock);
    // Forgetting the path first, and not saving, leaves the file on disk as it was; later changes
    // stay in memory until persistTo is called again.
    m_store.clear();
    m_trusted = false;
    m_screenDatabase = m_screenEffective = false;
    m_inputDatabase = m_inputEffective = 2;
    m_audioRecording = notAsked;
    m_automation.clear();
    m_automationStatus.clear();
    m_latency.clear();
    m_promptAnswers.clear();
    m_prompts.clear();
    m_checkThreads.clear();
    m_parked.clear();
    m_listed.clear();
    m_others.clear();
}

QString SimPrivacy::currentPath()
{
    return Process::executablePath();
}

// The caller holds m_lock. A service is listed through its mark or through its value alone: Input
// Monitoring at 1, refused, is listed without a mark, at 2 it is not.
bool SimPrivacy::listedLocked(Service service) const
{
    if (m_listed.contains(int(service)))
        return true;
    switch (service) {
    case Service::accessibility:
        return m_trusted;
    case Service::screenRecording:
        return m_screenDatabase;
    case Service::inputMonitoring:
        return m_inputDatabase != 2;
    case Service::systemAudioRecording:
        return m_audioRecording != notAsked;
    }
    return false;
}

std::vector<SimPrivacy::Entry> SimPrivacy::entries(Service service) const
{
    std::lock_guard lock(m_lock);
    std::vector<Entry> list;
    // This copy comes first, then the others in the order they were listed. The last branch of the
    // choice is Input Monitoring, where 0 means on.
    if (listedLocked(service)) {
        const bool on = service == Service::accessibility          ? m_trusted
                        : service == Service::screenRecording      ? m_screenDatabase
                        : service == Service::systemAudioRecording ? m_audioRecording == granted
                                                                   : m_inputDatabase == 0;
        list.push_back({currentPath(), on, true});
    }
    const auto others = m_others.value(int(service));
    list.insert(list.end(), others.begin(), others.end());
    return list;
}

void SimPrivacy::addOtherCopy(Service service, const QString& path, bool on)
{
    {
        std::lock_guard lock(m_lock);
        auto& others = m_others[int(service)];
        // Dropping the old entry keeps paths unique; a copy added again moves to the end with its
        // new switch.
        std::erase_if(others, [&](const Entry& entry) { return entry.path == path; });
        others.push_back({path, on, false});
    }
    save();
}

// The caller holds m_lock and saves afterwards. Switching Input Monitoring off stores 1, a
// refusal, whereas grant with false stores 2.
void SimPrivacy::setCurrentLocked(Service service, bool on)
{
    m_listed.insert(int(service));
    switch (service) {
    case Service::accessibility:
        m_trusted = on;
        break;
    case Service::screenRecording:
        m_screenDatabase = on;
        break;
    case Service::inputMonitoring:
        m_inputDatabase = on ? 0 : 1;
        break;
    case Service::systemAudioRecording:
        m_audioRecording = on ? granted : denied;
        break;
    }
}

void SimPrivacy::setEntry(Service service, const QString& path, bool on)
{
    {
        std::lock_guard lock(m_lock);
        if (path == currentPath()) {
            setCurrentLocked(service, on);
        } else {
            // A path that is not listed changes nothing here, while the branch for this copy lists
            // it if it was missing.
            for (Entry& entry : m_others[int(service)])
                if (entry.path == path)
                    entry.on = on;
        }
    }
    save();
}

void SimPrivacy::removeEntry(Service service, const QString& path)
{
    {
        std::lock_guard lock(m_lock);
        if (path == currentPath()) {
            // Both the mark and the value have to go, since listedLocked accepts either. The
            // values return to the not asked state, not to a refusal.
            m_listed.remove(int(service));
            switch (service) {
            case Service::accessibility:
                m_trusted = false;
                break;
            case Service::screenRecording:
                m_screenDatabase = false;
                break;
            case Service::inputMonitoring:
                m_inputDatabase = 2;
                break;
            case Service::systemAudioRecording:
                m_audioRecording = notAsked;
                break;
            }
        } else {
            std::erase_if(m_others[int(service)], [&](const Entry& entry) { return entry.path == path; });
        }
    }
    save();
}

void SimPrivacy::addEntry(Service service, const QString& path)
{
    {
        std::lock_guard lock(m_lock);
        if (path == currentPath()) {
            // Only the mark is set: a copy that is already granted keeps its grant, and one that
            // is not shows up switched off.
            m_listed.insert(int(service));
        } else {
            auto& others = m_others[int(service)];
            if (std::none_of(others.begin(), others.end(), [&](const Entry& entry) { return entry.path == path; }))
                others.push_back({path, false, false});
        }
    }
    save();
}

std::vector<std::pair<QString, bool>> SimPrivacy::automationTargets() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::pair<QString, bool>> targets;
    for (auto it = m_automation.begin(); it != m_automation.end(); ++it)
        if (it.value() != Automation::notDetermined)
            targets.emplace_back(it.key(), it.value() == Automation::granted);
    // QHash has no fixed order, so sorting by bundle id gives callers a repeatable list.
    std::sort(targets.begin(), targets.end());
    return targets;
}

// Reads what this process may use now. Accessibility and System Audio Recording have a single
// value, so their changes show at once.
bool SimPrivacy::effective(Service service) const
{
    std::lock_guard lock(m_lock);
    switch (service) {
    case Service::accessibility:
        return m_trusted;
    case Service::screenRecording:
        return m_screenEffective;
    case Service::inputMonitoring:
        return m_inputEffective == 0;
    case Service::systemAudioRecording:
        return m_audioRecording == granted;
    }
    return false;
}

int SimPrivacy::inputStatus() const
{
    std::lock_guard lock(m_lock);
    return m_inputEffective;
}

bool SimPrivacy::waitsForRelaunch(Service service) const
{
    std::lock_guard lock(m_lock);
    switch (service) {
    case Service::screenRecording:
        return m_screenDatabase && !m_screenEffective;
    case Service::inputMonitoring:
        return m_inputDatabase == 0 && m_inputEffective != 0;
    // These two have no separate effective value, so nothing can be waiting.
    case Service::accessibility:
    case Service::systemAudioRecording:
        break;
    }
    return false;
}

int SimPrivacy::audioRecordingStatus() const
{
    std::lock_guard lock(m_lock);
    return m_audioRecording;
}

// The order decides: a target that is not running gives procNotFound even when it was granted,
// then a fixed status wins, and only then the recorded decision counts.
SimPrivacy::Answer SimPrivacy::automationStatus(const QString& bundleId, bool running, bool ask) const
{
    std::lock_guard lock(m_lock);
    // The journal is mutable because this const method records its calling thread, even for
    // targets that turn out not to be running.
    m_checkThreads.push_back(QThread::currentThread());
    if (!running)
        return {Privacy::procNotFound, false};
    if (auto it = m_automationStatus.constFind(bundleId); it != m_automationStatus.constEnd())
        return {it.value(), false};
    switch (m_automation.value(bundleId, Automation::notDetermined)) {
    case Automation::granted:
        return {Privacy::noErr, false};
    case Automation::denied:
        return {Privacy::errAEEventNotPermitted, false};
    case Automation::notDetermined:
        break;
    }
    // Undecided gives the same status with or without asking; only the flag tells the caller to
    // show a prompt and get a real answer.
    return {Privacy::errAEEventWouldRequireUserConsent, ask};
}

// Unlike automationStatus it does not look at whether the target runs and adds nothing to the
// thread journal.
bool SimPrivacy::allowsEvents(const QString& bundleId)
{
    {
        std::lock_guard lock(m_lock);
        if (auto it = m_automationStatus.constFind(bundleId); it != m_automationStatus.constEnd())
            return it.value() == Privacy::noErr;
        const Automation state = m_automation.value(bundleId, Automation::notDetermined);
        if (state != Automation::notDetermined)
            return state == Automation::granted;
    }
    // Called with the lock released, as prompt takes it again and may wait for a person. The
    // bundle id serves both as the permission name and as the target whose decision is recorded.
    return prompt(bundleId, std::nullopt, bundleId);
}

// A target without an arranged latency gets the default one: zero seconds, answering.
SimPrivacy::Latency SimPrivacy::latency(const QString& bundleId) const
{
    std::lock_guard lock(m_lock);
    return m_latency.value(bundleId);
}

namespace {

// What the Mac's prompt asks, naming the application to be controlled rather than its bundle id.
// Main thread: it reads the installed applications.
QString promptText(const QString& permission, std::optional<SimPrivacy::Service> service)
{
    using Service = SimPrivacy::Service;
    // No service means automation, and the permission is then a bundle id. A target installed at
    // /Applications/Example.app is shown as Example; one that is not installed is shown by its
    // bundle id.
    if (!service) {
        const QString path = Sim::instance().workspace().installedPath(permission);
        const QString name = path.isEmpty() ? permission : QFileInfo(path).completeBaseName();
        return QStringLiteral("“Quorvantelis” wants access to control “%1”.").arg(name);
    }
    switch (*service) {
    case Service::accessibility:
        return QStringLiteral("“Quorvantelis” would like to control this computer using accessibility features.");
    case Service::screenRecording:
        return QStringLiteral("“Quorvantelis” would like to record this computer’s screen and audio.");
    case Service::inputMonitoring:
        return QStringLiteral("“Quorvantelis” would like to receive keystrokes from any application.");
    case Service::systemAudioRecording:
        return QStringLiteral("“Quorvantelis” would like to record this computer’s audio.");
    }
    return QStringLiteral("“Quorvantelis” would like access to %1.").arg(permission);
}

} // namespace

// Must be called without m_lock, and it blocks until the alert is answered when one is shown.
bool SimPrivacy::prompt(const QString& permission, std::optional<Service> service, const QString& bundleId)
{
    PromptAnswer answer = PromptAnswer::ignore;
    {
        std::lock_guard lock(m_lock);
        m_prompts.append(permission);
        if (service)
            m_listed.insert(int(*service)); // asking lists this copy in the pane, switched off
        answer = m_promptAnswers.value(permission, PromptAnswer::ignore);
    }
    // Scripted runs, and processes without an application object, keep the arranged answer and
    // show no alert.
    if (!Sim::instance().isScripted() && QCoreApplication::instance()) {
        // In the app the simulated Mac asks the person at the screen.
        auto ask = [&] {
            Alert alert;
            alert.messageText = promptText(permission, service);
            alert.informativeText = QStringLiteral("This is the simulated Mac’s privacy prompt.");
            alert.systemPrompt = true;
            alert.buttons = {{QStringLiteral("Allow"), {}}, {QStringLiteral("Don’t Allow"), QStringLiteral("\x1b")}};
            const AlertResponse response = Dialogs::runAlert(alert);
            // The response is the index of the button: 0 is Allow, 1 is Don’t Allow, and other
            // values leave the question undecided.
            answer = response == 0 ? PromptAnswer::allow : response == 1 ? PromptAnswer::deny : PromptAnswer::ignore;
        };
        // A blocking queued call to its own thread would deadlock, so the main thread asks
        // directly. Other threads wait for the alert, which keeps the locals that the lambda
        // captures by reference alive.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ask();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), ask, Qt::BlockingQueuedConnection);
    }
    // An ignored prompt decides nothing, so the next request can ask again.
    if (answer == PromptAnswer::ignore)
        return false;
    const bool allowed = answer == PromptAnswer::allow;
    if (service) {
        if (allowed)
            grant(*service);
        else
            deny(*service);
    } else {
        setAutomation(bundleId, allowed ? Automation::granted : Automation::denied);
    }
    // True tells that the user allowed it. For Screen Recording and Input Monitoring the effective
    // value still waits for a relaunch.
    return allowed;
}

void SimPrivacy::persistTo(const QString& path)
{
    std::lock_guard lock(m_lock);
    m_store = path;
    const Files::ReadResult file = Files::readRegular(path, maxStoreSize);
    // Nothing is stored yet: the values in memory stand, and the first save creates the file at
    // the path kept above.
    if (file.status == Files::ReadStatus::missing)
        return;
    // A read that is neither missing nor ok gives no root and is treated like content that does
    // not parse.
    const auto root = file.status == Files::ReadStatus::ok ? Plist::fromData(file.bytes) : std::nullopt;
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        // Kept for the user to look at; the database starts empty. What cannot be moved is not
        // overwritten either.
        if (Files::keepAside(path).isEmpty())
            m_store.clear();
        return;
    }
    const QVariantMap stored = root->toMap();
    m_trusted = storedFlag(stored.value("accessibility"));
    // A load stands for the start of a new process, so the stored value takes effect at once and
    // nothing waits for a relaunch.
    m_screenDatabase = m_screenEffective = storedFlag(stored.value("screen"));
    m_inputDatabase = m_inputEffective = storedStatus(stored.value("input")).value_or(2);
    m_audioRecording = storedStatus(stored.value("audio")).value_or(notAsked);
    const QVariantMap automation = stored.value("automation").toMap();
    // Here the numbers are those of the Automation enum: 0 undecided, 1 granted, 2 denied. Input
    // Monitoring uses 0 for granted, so the two must not be mixed. Reordering the enum would
    // change what existing files mean.
    for (auto it = automation.begin(); it != automation.end(); ++it)
        if (const auto status = storedStatus(it.value()))
            m_automation.insert(it.key(), Automation(*status));
    const QVariant listed = stored.value("listed");
    const QVariant others = stored.value("others");
    for (Service service : services) {
        const QString name = storedName(service);
        if (listed.typeId() == QMetaType::QVariantList && listed.toList().contains(QVariant(name)))
            m_listed.insert(int(service));
        if (others.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariant copies = others.toMap().value(name);
        if (copies.typeId() != QMetaType::QVariantList)
            continue;
        for (const QVariant& copy : copies.toList()) {
            const QVariantMap record = copy.toMap();
            const QVariant path = record.value("path");
            // A record of the wrong type or without a usable path is skipped alone; the rest of
            // the list still loads.
            if (copy.typeId() != QMetaType::QVariantMap || path.typeId() != QMetaType::QString ||
                path.toString().isEmpty())
                continue;
            auto& list = m_others[int(service)];
            // When a path occurs twice in the file the first record wins.
            if (std::none_of(list.begin(), list.end(), [&](const Entry& e) { return e.path == path.toString(); }))
                list.push_back({path.toString(), storedFlag(record.value("on")), false});
        }
    }
}

// The caller must not hold m_lock. Everything is copied under it and written after its release, so
// status checks do not wait for the disk.
void SimPrivacy::save()
{
    QVariantMap stored;
    QString path;
    {
        std::lock_guard lock(m_lock);
        if (m_store.isEmpty())
            return;
        path = m_store;
        QVariantMap automation;
        for (auto it = m_automation.begin(); it != m_automation.end(); ++it)
            automation.insert(it.key(), qint64(it.value()));
        QVariantList listed;
        QVariantMap others;
        for (Service service : services) {
            if (m_listed.contains(int(service)))
                listed.append(storedName(service));
            QVariantList copies;
            for (const Entry& entry : m_others.value(int(service)))
                copies.append(QVariantMap{{"path", entry.path}, {"on", entry.on}});
            // Lists left empty, for instance after removing the last copy, are not written.
            if (!copies.isEmpty())
                others.insert(storedName(service), copies);
        }
        // Only the database values are stored, not the effective ones; the next load makes them
        // effective.
        stored = {{"accessibility", m_trusted},
                  {"screen", m_screenDatabase},
                  {"input", qint64(m_inputDatabase)},
                  {"audio", qint64(m_audioRecording)},
                  {"automation", automation},
                  {"listed", listed},
                  {"others", others}};
    }
    const auto bytes = Plist::toBinary(stored);
    QSaveFile file(path);
    // The mode is narrowed to the owner before any content is written. If a step fails, commit is
    // not reached and QSaveFile leaves the earlier file in place.
    if (bytes && file.open(QIODevice::WriteOnly) && ::fchmod(file.handle(), 0600) == 0 &&
        file.write(*bytes) == bytes->size())
        file.commit();
}

// The answer is held until answerParked runs it; reset drops it without calling it.
void SimPrivacy::park(std::function<void()> answer)
{
    m_parked.push_back(std::move(answer));
}

} // namespace plat
