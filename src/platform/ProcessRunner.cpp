#include "platform/ProcessRunner.h"

#include "platform/Sim.h"

namespace plat::ProcessRunner {

Result run(const QString& path, const QStringList& arguments)
{
    return Sim::instance().tools().run(path, arguments);
}

} // namespace plat::ProcessRunner
