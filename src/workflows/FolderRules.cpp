/*
 * Runs the folder rules as a chain of sweeps. The timer or a change to the list starts a sweep
 * over a copy of the rules; pollNext sends one listing to a worker, listed takes the comparison
 * and may send a batch, and batchEnded takes its outcome and moves on to the next rule. The list
 * can change between these steps, so results carry the sweep's serial and the rule's version, and
 * both must still match before m_last or m_done is updated from them.
 */
#include "workflows/FolderRules.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "app/QV.h"
#include "finder/QVFilesPath.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "workflows/Delivery.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioPicker.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopWork.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

QString steps(const Recipe& recipe)
{
    return recipe.stepDescriptions().join(QLatin1Char('\n'));
}

} // namespace

FolderRules::FolderRules(Workshop& workshop) : m_workshop(workshop), m_store(Pref::defaults(), StudioKeys::jobs)
{
    auto& store = Pref::defaults();
    if (!store.isStored(StudioKeys::jobs))
        return;
    try {
        m_jobs = FolderJob::decode(store.data(StudioKeys::jobs));
    } catch (const std::exception&) {
        // What did not read would be gone with the next write: it is set aside first.
        m_store.markUnreadable();
    }
}

FolderRules::~FolderRules() = default;

FolderJob* FolderRules::find(const QUuid& id)
{
    const auto at = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const FolderJob& job) { return job.id == id; });
    return at == m_jobs.end() ? nullptr : &*at;
}

void FolderRules::setStatus(const QUuid& id, const QString& text)
{
    const auto at = m_status.constFind(id);
    if (at != m_status.constEnd() && *at == text)
        return;
    m_status.insert(id, text);
    Q_EMIT m_workshop.jobStatusChanged();
}

void FolderRules::dropStatus(const QUuid& id)
{
    if (m_status.remove(id) > 0)
        Q_EMIT m_workshop.jobStatusChanged();
}

void FolderRules::setBaseline(const FolderJob& job)
{
    // The listing may throw, so both sets are built apart and stored only once complete; a failure
    // leaves the rule's earlier bookkeeping as it was.
    const QList<Organizer::Item> listing = Organizer::items(job.source);
    QSet<Organizer::Item> last;
    QSet<FolderScan::Key> done;
    last.reserve(listing.size());
    done.reserve(listing.size());
    for (const Organizer::Item& item : listing) {
        last.insert(item);
        done.insert(FolderScan::key(item));
    }
    m_last.insert(job.id, std::move(last));
    m_done.insert(job.id, std::move(done));
    setStatus(job.id, watching);
}

void FolderRules::addJob()
{
    const std::optional<QUrl> source = StudioPicker::folder(sourceMessage);
    if (!source)
        return;
    const std::optional<QUrl> output = StudioPicker::folder(outputMessage);
    if (!output)
        return;
    const Recipe recipe = m_workshop.edit();
    try {
        const FolderJob job = FolderJob::make(*source, *output, recipe);
        std::vector<FolderJob> candidate = m_jobs;
        candidate.push_back(job);
        FolderJob::validateRoutes(candidate);
        if (std::any_of(m_jobs.begin(), m_jobs.end(), [&](const FolderJob& other) {
                return other.source == job.source && other.recipe == job.recipe && other.output == job.output;
            }))
            throw FileActionError(exists);
        const QString text =
            QStringLiteral("Watch ") + QVFiles::path::of(job.source) +
            QStringLiteral(" for new local files while Quorvantelis runs. After two stable checks, "
                           "save copies in ") +
            QVFiles::path::of(job.output) +
            QStringLiteral(". Existing files are skipped. This rule uses the current workflow settings.");
        if (!QV::confirm(QStringLiteral("Run ") + recipe.name + QStringLiteral(" automatically?"), text,
                         QStringLiteral("Enable rule")))
            return;
        // Listed after the confirmation, so files that arrive while it is open count as existing.
        // It also comes before the push: if the listing throws, no rule is added.
        setBaseline(job);
        m_jobs.push_back(job);
    } catch (const std::exception& error) {
        m_workshop.setError(messageOf(error));
        return;
    }
    Q_EMIT m_workshop.jobsChanged();
    m_workshop.setError({});
    saveJobs();
}

void FolderRules::updateJob(const FolderJob& shown)
{
    const std::vector<Recipe>& library = m_workshop.recipes();
    const auto saved = std::find_if(library.begin(), library.end(),
                                    [&](const Recipe& recipe) { return recipe.id == shown.recipe.id; });
    if (saved == library.end() || *saved == shown.recipe)
        return;
    const Recipe current = *saved; // the confirmation runs the event loop
    const QString text = QStringLiteral("Saved steps · ") + shown.recipe.name + QLatin1Char('\n') +
                         steps(shown.recipe) + QStringLiteral("\n\nNew steps · ") + current.name + QLatin1Char('\n') +
                         steps(current) +
                         QStringLiteral("\n\nApplies to pending and future files. Completed exports stay as they are.");
    if (!QV::confirm(QStringLiteral("Update this folder rule?"), text, QStringLiteral("Update rule")))
        return;
    try {
        // Everything is looked up again, as the rule may have been removed, started or changed
        // while the user was reading. The library must still hold exactly the steps that were
        // shown; a newer edit needs a new confirmation.
        const FolderJob* stored = find(shown.id);
        const bool stillSaved = std::any_of(m_workshop.recipes().begin(), m_workshop.recipes().end(),
                                            [&](const Recipe& recipe) { return recipe == current; });
        if (!stored || (m_running && m_running->id == shown.id) || !(stored->recipe == shown.recipe) || !stillSaved)
            throw FileActionError(busyOrChanged);
        // validateRoutes skips disabled rules, so the steps of a paused one are checked here.
        current.validate();
        if (std::any_of(m_jobs.begin(), m_jobs.end(), [&](const FolderJob& other) {
                return other.id != shown.id && other.sourceID == stored->sourceID &&
                       other.outputID == stored->outputID && other.recipe == current;
            }))
            throw FileActionError(exists);
        std::vector<FolderJob> candidate = m_jobs;
        for (FolderJob& job : candidate)
            if (job.id == shown.id)
                job.recipe = current;
        FolderJob::validateRoutes(candidate);
        // A listing already under way was started with the old steps; the new version makes listed
        // drop it. m_done is left alone, so the rule keeps its record of handled files.
        m_versions.insert(shown.id, QUuid::createUuid());
        m_jobs = std::move(candidate);
    } catch (const std::exception& error) {
        m_workshop.setError(messageOf(error));
        return;
    }
    Q_EMIT m_workshop.jobsChanged();
    m_workshop.setError({});
    saveJobs();
}

void FolderRules::toggle(const FolderJob& shown, bool remove)
{
    FolderJob* stored = find(shown.id);
    if (!stored)
        return;
    // Copied out, since removing the rule invalidates `stored`, and `shown` may itself be an
    // element of the list.
    const QUuid id = stored->id;
    const bool resuming = !remove && !stored->enabled;
    // Resuming takes a fresh baseline, so files that arrived during the pause are not run. The
    // checks and the listing come before the rule is switched on; if one of them throws, it stays
    // paused.
    if (resuming) {
        try {
            std::vector<FolderJob> candidate = m_jobs;
            for (FolderJob& job : candidate)
                if (job.id == id)
                    job.enabled = true;
            FolderJob::validateRoutes(candidate);
            setBaseline(*stored);
        } catch (const std::exception& error) {
            m_workshop.setError(messageOf(error));
            return;
        }
    }
    // Work begun before this point no longer counts, even if the rule is soon on again: pausing
    // and resuming during a run gives two new versions, and the run's end matches neither.
    m_versions.insert(id, QUuid::createUuid());
    if (m_running && m_running->id == id)
        m_running->cancellation.cancel();
    if (remove) {
        std::erase_if(m_jobs, [&](const FolderJob& job) { return job.id == id; });
    } else {
        stored->enabled = !stored->enabled;
        // The baseline and status set above must survive, so a resumed rule leaves before the
        // clearing below.
        if (resuming) {
            Q_EMIT m_workshop.jobsChanged();
            saveJobs();
            return;
        }
    }
    m_done.remove(id);
    m_last.remove(id);
    dropStatus(id);
    Q_EMIT m_workshop.jobsChanged();
    saveJobs();
}

void FolderRules::start()
{
    std::vector<FolderJob> accepted;
    bool changed = false;
    for (FolderJob& job : m_jobs) {
        if (!job.enabled)
            continue;
        // Each rule is tried with those accepted so far, so the earlier one wins a conflict. If
        // the first goes from A to B and the second from B to C, the first passes alone, then the
        // pair fails because B is watched, and the second is paused.
        std::vector<FolderJob> candidate = accepted;
        candidate.push_back(job);
        try {
            FolderJob::validateRoutes(candidate);
            accepted.push_back(job);
        } catch (const std::exception& error) {
            // In memory only: the next start checks the stored rule again.
            job.enabled = false;
            changed = true;
            setStatus(job.id, paused + messageOf(error));
        }
    }
    if (changed)
        Q_EMIT m_workshop.jobsChanged();
    reschedule();
}

void FolderRules::stop()
{
    // With the sweep gone, a listing still on its way is ignored when it arrives. m_running stays
    // until batchEnded, so runningEnd can still hand out its future after a stop.
    if (m_sweep) {
        m_sweep->cancellation.cancel();
        m_sweep.reset();
    }
    if (m_running)
        m_running->cancellation.cancel();
    m_timer.stop();
}

std::optional<std::shared_future<void>> FolderRules::runningEnd() const
{
    if (!m_running)
        return std::nullopt;
    return m_running->finished;
}

void FolderRules::store()
{
    m_store.write(FolderJob::encode(m_jobs));
}

void FolderRules::saveJobs()
{
    store();
    reschedule();
}

void FolderRules::reschedule()
{
    m_timer.stop();
    if (std::none_of(m_jobs.begin(), m_jobs.end(), [](const FolderJob& job) { return job.enabled; }))
        return;
    m_timer.setTolerance(0);
    m_timer.start(interval, plat::Repeat::repeating, [this] { poll(); });
    poll();
}

void FolderRules::poll()
{
    if (m_sweep)
        return; // this tick is skipped
    // The serial tells this sweep from earlier ones: if sweep 4 is stopped and 5 begins, a late
    // listing of 4 fails the comparison and cannot move 5 forward.
    m_sweep = Sweep{++m_serial, m_jobs, 0, plat::Cancellation::make()};
    pollNext();
}

// The version catches a pause and resume that leave the rule looking the same. The stored list is
// still searched because pauseForFailure and start switch a rule off without changing its version.
bool FolderRules::isActive(const FolderJob& job, const QUuid& version, quint64 serial) const
{
    if (!m_sweep || m_sweep->serial != serial || m_sweep->cancellation.isCancelled())
        return false;
    if (m_versions.value(job.id) != version)
        return false;
    return std::any_of(m_jobs.begin(), m_jobs.end(), [&](const FolderJob& stored) {
        return stored.id == job.id && stored.enabled && stored.recipe == job.recipe;
    });
}

void FolderRules::pauseForFailure(const QUuid& id, const QString& message)
{
    if (FolderJob* job = find(id)) {
        job->enabled = false;
        Q_EMIT m_workshop.jobsChanged();
    }
    setStatus(id, paused + message);
    // Not saveJobs, which would also restart the timer in the middle of a sweep.
    store();
}

void FolderRules::pollNext()
{
    if (!m_sweep)
        return;
    Sweep& sweep = *m_sweep;
    while (sweep.next < sweep.jobs.size() && !sweep.jobs[sweep.next].enabled)
        ++sweep.next;
    if (sweep.next >= sweep.jobs.size() || sweep.cancellation.isCancelled()) {
        m_sweep.reset();
        return;
    }
    // The index moves on before the work is sent, so whichever way this rule ends, the next
    // pollNext takes the one after it.
    const FolderJob job = sweep.jobs[sweep.next++];
    const quint64 serial = sweep.serial;
    // A rule that was never changed has no entry and gives a null version, which matches itself in
    // isActive.
    const QUuid version = m_versions.value(job.id);
    // The comparison goes with the listing: a folder of many thousands of files is compared off
    // the main thread too, against copies of the rule's bookkeeping.
    std::optional<QSet<Organizer::Item>> previous;
    // No entry yet is passed on as no value, which is not the same as an empty set: an empty set
    // means the folder was listed and had nothing in it.
    if (const auto at = m_last.constFind(job.id); at != m_last.constEnd())
        previous = *at;
    std::optional<QSet<FolderScan::Key>> done;
    if (const auto at = m_done.constFind(job.id); at != m_done.constEnd())
        done = *at;
    const QDateTime now = plat::Clock::now();
    const plat::Cancellation cancellation = sweep.cancellation;
    workshopwork::detach(
        &m_workshop, workshopwork::Priority::utility,
        [job, previous, done, now, cancellation] {
            cancellation.check();
            // First the folder's identity, then its listing: a replacement folder at the same path
            // must not be compared with the old one's files. A refusal comes back as the outcome's
            // error and pauses the rule.
            job.verify();
            return FolderScan::compare(Organizer::items(job.source), previous, done, job.recipe, now);
        },
        [serial, job, version](Workshop& workshop, workshopwork::Outcome<FolderScan::Result> outcome) {
            workshop.rules().listed(serial, job, version, std::move(outcome));
        });
}

void FolderRules::listed(quint64 serial, const FolderJob& job, const QUuid& version,
                         workshopwork::Outcome<FolderScan::Result> outcome)
{
    if (!m_sweep || m_sweep->serial != serial)
        return; // a poll that was stopped
    // Checked before the error, so that a failure under old settings does not pause a rule the
    // user has since changed. Only this rule's result is dropped; the sweep goes on.
    if (outcome.cancelled || !isActive(job, version, serial)) {
        workshopwork::release(std::move(outcome));
        pollNext();
        return;
    }
    if (!outcome.value) {
        pauseForFailure(job.id, outcome.error);
        pollNext();
        return;
    }
    FolderScan::Result& scan = *outcome.value;
    // The worker has dropped its copies: the sets replaced here are the last ones.
    workshopwork::release(std::exchange(m_last[job.id], std::move(scan.last)));
    workshopwork::release(std::exchange(m_done[job.id], std::move(scan.done)));
    if (scan.candidates.isEmpty()) {
        // Only when there is no status, so the line about the last batch stays through polls that
        // find nothing.
        if (!m_status.contains(job.id))
            setStatus(job.id, watching);
        pollNext();
        return;
    }

    QList<FolderScan::Key> sent;
    sent.reserve(scan.candidates.size());
    for (const Organizer::Item& item : scan.candidates)
        sent.append(FolderScan::key(item));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    const QDateTime now = plat::Clock::now();
    std::shared_future<void> finished = workshopwork::detach(
        &m_workshop, workshopwork::Priority::utility,
        [job, files = std::move(scan.candidates), now, cancellation]() mutable {
            std::sort(files.begin(), files.end(), [](const Organizer::Item& a, const Organizer::Item& b) {
                return QString::compare(a.url.path(), b.url.path(), Qt::CaseSensitive) < 0;
            });
            const Delivery::Plan plan = Delivery::makePlan(job.recipe, files, now, {}, cancellation);
            // Checked again after the planning, right before files are written: either folder may
            // have been replaced since the listing.
            job.verify();
            BatchResult result;
            result.omitted = plan.omitted.size();
            if (!plan.rows.isEmpty())
                result.receipt = Delivery::run(plan, job.output, {}, cancellation);
            return result;
        },
        [serial, job, version, sent](Workshop& workshop, workshopwork::Outcome<BatchResult> outcome) {
            workshop.rules().batchEnded(serial, job, version, sent, std::move(outcome));
        });
    m_running = Running{job.id, cancellation, std::move(finished)};
}

void FolderRules::batchEnded(quint64 serial, const FolderJob& job, const QUuid& version,
                             const QList<FolderScan::Key>& sent, workshopwork::Outcome<BatchResult> outcome)
{
    m_running.reset();
    const std::optional<BatchResult>& result = outcome.value;
    // An export that went through is in the history whatever became of its rule.
    if (result && result->receipt)
        m_workshop.record(*result->receipt);
    if (!m_sweep || m_sweep->serial != serial)
        return;
    if (isActive(job, version, serial)) {
        if (result) {
            // Marked only now that the batch has succeeded, left-out files included, so they are
            // not sent again. A failed or cancelled batch marks nothing.
            if (const auto at = m_done.find(job.id); at != m_done.end())
                for (const FolderScan::Key& key : sent)
                    at->insert(key);
            const QString exported =
                result->receipt ? result->receipt->output.description() : QStringLiteral("0 files");
            setStatus(job.id, QStringLiteral("Last check ") + plat::Text::shortTime(plat::Clock::now()) +
                                  QStringLiteral(" · ") + exported + QStringLiteral(" exported · ") +
                                  QString::number(result->omitted) + QStringLiteral(" excluded"));
        } else if (!outcome.cancelled) {
            pauseForFailure(job.id, outcome.error);
        }
    }
    // Reached after success, failure and cancellation alike; without it m_sweep would stay set and
    // poll would skip each later tick.
    pollNext();
}
