// Damaged request lines on the instance socket, as any local process may send them: every line gets
// one answer line holding a JSON object, through the real handlers of links and "perform tool".

#include "app/Center.h"
#include "app/PerformCommand.h"
#include "app/QuorvaDelegate.h"
#include "platform/Clock.h"
#include "platform/Instance.h"

#include "support/Mutator.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("{\"urls\":").repeated(depth) + inner + QByteArray("}").repeated(depth);
}

TEST(InstanceRequestFuzz, EveryLineGetsOneAnswerAndNothingBreaks)
{
    Center center;
    QuorvaDelegate delegate(center);
    delegate.didFinishLaunching({QStringLiteral("quorvantelis"), QStringLiteral("--background")});
    plat::Instance instance;
    instance.openUrls = [&delegate](const QStringList& urls) { delegate.openUrls(urls); };
    instance.performTool = [&center](const QJsonValue& parameter) {
        return PerformCommand::perform(center, parameter);
    };

    const std::vector<QByteArray> seeds{
        "{\"ping\":true}\n",
        "{\"performTool\":\"tools.awake\"}\n",
        "{\"performTool\":\"audio.preview\"}\n",
        "{\"performTool\":[\"window.fill\",12]}\n",
        "{\"urls\":[\"quorvantelis://note/6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F/12\","
        "\"quorvantelis://note/6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F/+18446744073709551615\"]}\n",
    };
    testsupport::Mutator mutator(seeds, 21);
    mutator.nest = nestJson;
    int round = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        const QByteArray answer = instance.respond(input);
        // Tools asked for run on the next turn, as they do in the app.
        if (++round % 50 == 0)
            plat::Clock::advance(0);
        return answer.endsWith('\n') && answer.count('\n') == 1 && QJsonDocument::fromJson(answer).isObject();
    });
    plat::Clock::advance(0);
    center.stop();
}

} // namespace
