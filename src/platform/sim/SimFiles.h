#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

// The steps of plat::Files, plat::FileMeta, plat::Trash and plat::Digest that tests can watch and
// make fail.
enum class FileStep {
    metadata,     // reading an item's type, size, times or flags
    list,         // reading a folder's entries
    open,         // opening a file to read it
    read,         // one read of a file's data
    write,        // one write of a file's data
    createFile,   // making a new file
    createFolder, // making a new folder
    createLink,   // making a symbolic link
    rename,       // putting an item under a new name (a move, or a finished copy into place)
    remove,       // removing one item
    trash,        // moving an item to the Trash (the last: the counts end here)
};

// The test side of the real file layer: faults that make a step fail as a full disk, a refused
// permission or a vanished item would, hooks that run just before a step (to change the world
// under it), counts of the steps taken, and folders that behave like a case-insensitive volume
// (a Mac's usual disk), where "Report.pdf" and "report.pdf" are one name. Thread-safe: file work
// runs on background threads.
class SimFiles {
public:
    struct Fault {
        FileStep step;
        int error;         // the errno the step fails with
        int after = 0;     // this many matching steps succeed first
        QString path = {}; // only steps on this path (empty: any path)
        int times = 1;     // how many steps fail, once it starts (-1: every one from then on)
    };

    void inject(const Fault& fault);
    // Runs `hook` with the step's path just before each matching step (empty path: every one).
    void before(FileStep step, std::function<void(const QString& path)> hook, const QString& path = {});
    // Names in `folder` and every folder below it compare without regard to case.
    void setCaseInsensitive(const QString& folder);
    bool isCaseInsensitive(const QString& folder) const;
    // Off: every item reads as on a file system that keeps no birth times (older tmpfs, many
    // network and older disk formats).
    void setBirthTimesKept(bool kept) { m_birthTimes = kept; }
    bool birthTimesKept() const { return m_birthTimes; }

    // How many times the step was taken since the last reset.
    int count(FileStep step) const;
    void reset();

    // Used by the file layer before each step: runs the hooks, then gives the errno to fail with,
    // or 0. Cheap while nothing is arranged.
    int consult(FileStep step, const QString& path);

private:
    struct Hook {
        FileStep step;
        QString path;
        std::function<void(const QString&)> run;
    };

    mutable std::mutex m_mutex;
    std::atomic_bool m_watching{false};
    std::atomic_bool m_birthTimes{true};
    std::vector<Fault> m_faults;
    std::vector<Hook> m_hooks;
    QStringList m_caseInsensitive;
    // Counted without the lock: every step of every thread passes here, and while nothing is
    // arranged that is all it does.
    std::array<std::atomic_int, std::size_t(FileStep::trash) + 1> m_counts{};
};

} // namespace plat
