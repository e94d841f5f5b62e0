/*
 * Puts requests to the simulated model, checking the system version and the model's state before
 * each one.
 */
#include "platform/LanguageModel.h"

#include "platform/Process.h"
#include "platform/Sim.h"

#include <QVersionNumber>

namespace plat::LanguageModel {

bool isAvailable()
{
    return Process::systemVersion() >= QVersionNumber(27) && Sim::instance().languageModel().isEnabled();
}

QString respond(const QString& instructions, const QString& prompt, const QImage& image)
{
    if (!isAvailable())
        throw Error(QStringLiteral("The model is unavailable."));
    std::optional<QString> failure;
    // Only the image's size goes into the request, not its pixels. A failure comes back beside the
    // text and is rethrown as an Error.
    const QString text = Sim::instance().languageModel().respond({instructions, prompt, image.size()}, failure);
    if (failure)
        throw Error(*failure);
    return text;
}

} // namespace plat::LanguageModel
