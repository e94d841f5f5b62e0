/*
 * Applies the faults and hooks that were arranged for file steps. consult() counts the step, runs
 * the matching hooks, then takes the errno from the first fault that is due. The mutex guards the
 * lists, while counts and switches are atomic, so a step takes no lock while nothing is watched.
 */
#include "platform/sim/SimFiles.h"

namespace plat {

void SimFiles::inject(const Fault& fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(fault);
    m_watching = true;
}

void SimFiles::before(FileStep step, std::function<void(const QString& path)> hook, const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_hooks.push_back({step, path, std::move(hook)});
    m_watching = true;
}

void SimFiles::setCaseInsensitive(const QString& folder)
{
    std::lock_guard lock(m_mutex);
    m_caseInsensitive.append(folder);
}

bool SimFiles::isCaseInsensitive(const QString& folder) const
{
    std::lock_guard lock(m_mutex);
    for (const QString& root : m_caseInsensitive)
        if (folder == root || folder.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

int SimFiles::count(FileStep step) const
{
    return m_counts[std::size_t(step)].load();
}

void SimFiles::reset()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    m_hooks.clear();
    m_caseInsensitive.clear();
    for (std::atomic_int& count : m_counts)
        count = 0;
    m_watching = false;
    m_birthTimes = true;
}

int SimFiles::consult(FileStep step, const QString& path)
{
    m_counts[std::size_t(step)].fetch_add(1, std::memory_order_relaxed);
    if (!m_watching)
        return 0;
    std::vector<std::function<void(const QString&)>> hooks;
    {
        std::lock_guard lock(m_mutex);
        for (const Hook& hook : m_hooks)
            if (hook.step == step && (hook.path.isEmpty() || hook.path == path))
                hooks.push_back(hook.run);
    }
    // Hooks change files themselves, so they run outside the lock.
    for (const auto& hook : hooks)
        hook(path);

    std::lock_guard lock(m_mutex);
    for (auto fault = m_faults.begin(); fault != m_faults.end(); ++fault) {
        if (fault->step != step || (!fault->path.isEmpty() && fault->path != path))
            continue;
        // With after = 2 and times = 1, two matching steps pass this fault by, the third returns
        // its error and the fault is erased. A step passed by here can still meet a later fault.
        if (fault->after > 0) {
            --fault->after;
            continue;
        }
        // Read before the erase, which destroys the fault. A times of -1 skips the countdown, so
        // that fault stays until reset().
        const int error = fault->error;
        if (fault->times > 0 && --fault->times == 0)
            m_faults.erase(fault);
        return error;
    }
    return 0;
}

} // namespace plat
