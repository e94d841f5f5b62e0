/*
 * Answers service requests that arrive as a message name, a pasteboard and a user data string.
 * serve picks the handler by message; the handler reads the pasteboard at once and returns a text
 * when it cannot go on, otherwise none. Work on files and links is handed to plat::post with
 * copies of what was read, so it needs neither the pasteboard nor the caller's string. Links go on
 * to openLinks, which copies them or, once the user agrees, opens them.
 */
#include "finder/FinderModule.h"

#include "finder/FinderFamilies.h"
#include "finder/FinderKeys.h"
#include "finder/FinderServices.h"
#include "platform/LinkScanner.h"
#include "platform/Timer.h"

namespace {

// The web links of the text: http and https only, without credentials, each once.
QList<QUrl> webLinks(const QString& text)
{
    QList<QUrl> links;
    for (const auto& match : plat::LinkScanner::scan(text)) {
        const QString scheme = match.url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            continue;
        if (!match.url.userName().isEmpty() || !match.url.password().isEmpty())
            continue;
        if (!links.contains(match.url))
            links.append(match.url);
    }
    return links;
}

} // namespace

// An unknown message also gives none, so the caller cannot tell it from a request that was
// accepted.
std::optional<QString> FinderModule::serve(const QString& message, const plat::Pasteboard& pasteboard,
                                           const QString& userData)
{
    if (message == FinderServices::filesMessage)
        return quorvaFiles(pasteboard, userData);
    if (message == FinderServices::linksMessage)
        return quorvaLinks(pasteboard, userData);
    if (message == FinderServices::contextMessage)
        return quorvaContext(pasteboard, userData);
    return std::nullopt;
}

std::optional<QString> FinderModule::quorvaFiles(const plat::Pasteboard& pasteboard, const QString& userData)
{
    const QList<QUrl> urls = pasteboard.fileURLs();
    if (urls.isEmpty())
        return QStringLiteral("Select one or more files in Finder.");
    std::optional<FinderTask> task;
    // The user data must equal a task's id exactly; the posted call then gets the task itself and
    // not the string.
    for (const FinderTask candidate : FinderTasks::all())
        if (FinderTasks::id(candidate) == userData) {
            task = candidate;
            break;
        }
    if (!task)
        return QStringLiteral("Unknown file action.");
    plat::post(this, [this, task = *task, urls] { invokeSelection(task, urls); });
    return std::nullopt;
}

std::optional<QString> FinderModule::quorvaLinks(const plat::Pasteboard& pasteboard, const QString& userData)
{
    const QString text = pasteboard.string();
    // No string at all ends without a text, while a string that holds no usable link gets the hint
    // below.
    if (text.isNull())
        return std::nullopt;
    const QList<QUrl> links = webLinks(text);
    if (links.isEmpty())
        return QStringLiteral("Select text with web links.");
    plat::post(this, [this, links, userData] { openLinks(links, userData); });
    return std::nullopt;
}

std::optional<QString> FinderModule::quorvaContext(const plat::Pasteboard& pasteboard, const QString&)
{
    return takeSelection ? takeSelection(pasteboard) : std::nullopt;
}

void FinderModule::openLinks(const QList<QUrl>& links, const QString& userData)
{
    QStringList lines;
    for (const QUrl& link : links)
        lines.append(link.toString(QUrl::FullyEncoded));
    const QString text = lines.join(QLatin1Char('\n'));
    // Copying comes before the limit, so a selection over linkLimit can still be copied in full
    // but not opened.
    if (userData == FinderKeys::filesCopyURLs) {
        FinderResults::copyToPasteboard(text);
        return;
    }
    const FinderPrompts& prompts = m_families->prompts;
    // The message spells out the number by hand, so it has to change together with linkLimit.
    if (links.size() > linkLimit) {
        prompts.showMessage(QStringLiteral("Choose at most 25 links at once."), QString());
        return;
    }
    if (userData != FinderKeys::filesOpenURLs)
        return;
    if (!prompts.confirm(QStringLiteral("Open these links?"), text, QStringLiteral("Open")))
        return;
    for (const QUrl& link : links)
        plat::Workspace::shared().openURL(link);
}
