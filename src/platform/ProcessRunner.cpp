#include "platform/ProcessRunner.h"

#include "platform/Sim.h"

namespace plat::ProcessRunner {

Result run(const QString& path, const QStringList& arguments)
{
    return Sim::instance().tools().run(path, arguments);
}

Started start(const QString& path, const QStringList& arguments, std::function<void(int status)> exited)
{
    return Sim::instance().tools().start(path, arguments, std::move(exited));
}

} // namespace plat::ProcessRunner
