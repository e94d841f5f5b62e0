/*
 * Before each test this builds a temporary home, points the environment at it and resets the
 * shared platform state; afterwards it undoes this. The variables are set before the settings
 * domain is reopened, so that it can open in the new home.
 */
#include "support/TestEnvironment.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Sim.h"

#include <QDir>

namespace testsupport {

namespace {
QString currentHome;
}

void FreshWorld::OnTestStart(const ::testing::TestInfo&)
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorva-test-XXXXXX"));
    // GTEST_FAIL returns from the function, so nothing below it runs.
    if (!m_dir->isValid())
        GTEST_FAIL() << "cannot create a temporary home";
    currentHome = m_dir->path() + QStringLiteral("/home");
    QDir().mkpath(currentHome);
    qputenv("QUORVANTELIS_HOME", currentHome.toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir->path() + QStringLiteral("/data")).toUtf8());

    plat::Clock::useVirtual();
    plat::Sim::instance().setScripted(true);
    plat::Sim::instance().reset();
    plat::Defaults::resetStandard();
}

void FreshWorld::OnTestEnd(const ::testing::TestInfo&)
{
    plat::Defaults::resetStandard();
    plat::Clock::useVirtual(); // drops what the test left scheduled
    currentHome.clear();
    m_dir.reset();
}

QString FreshWorld::home()
{
    return currentHome;
}

} // namespace testsupport
