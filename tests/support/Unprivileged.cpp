/*
 * Steps run in a forked child that gives up root for good, and the exit status carries their
 * result back to the parent.
 */
#include "support/Unprivileged.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
constexpr uid_t nobody = 65534;
}

bool canBecomeNobody()
{
    return ::geteuid() == 0;
}

int asNobody(const std::function<int()>& step)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Groups go first and the user last, since without root the process could no longer change
        // its groups.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(255);
        ::_exit(step() & 0xFF);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply tried again.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

void openToOthers(const QString& path)
{
    const QString top = QFileInfo(FreshWorld::home()).absolutePath(); // the test's temporary folder
    // A path outside the temporary folder is left untouched.
    for (QString folder = path; folder.startsWith(top); folder = QFileInfo(folder).absolutePath()) {
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        if (folder == top)
            break;
    }
}

} // namespace testsupport
