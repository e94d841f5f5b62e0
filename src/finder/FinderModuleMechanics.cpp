// What the file task families share: the list chooser, the pasteboard and revealing in Finder.

#include "finder/FinderModule.h"

#include "platform/Dialogs.h"
#include "platform/Pasteboard.h"

namespace {

const QSizeF pickerSize(380, 26);

} // namespace

// Returns the index of the chosen title, or nullopt when the user cancels.
std::optional<int> FinderModule::pick(const QString& title, const QStringList& titles, const QString& action)
{
    plat::Alert alert;
    alert.messageText = title;
    alert.popUp = plat::AlertPopUp{titles, 0, pickerSize, {}};
    // The order matters: the result 0 tested below is the action button. The "\x1b" makes Escape
    // press Cancel.
    alert.buttons = {{action, {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    alert.bringAppForward = true;
    int selected = 0;
    // The range test also covers an empty list: with no titles even the initial 0 is refused.
    if (plat::Dialogs::runAlert(alert, &selected) != 0 || selected < 0 || selected >= titles.size())
        return std::nullopt;
    return selected;
}

void FinderModule::copyToPasteboard(const QString& text)
{
    auto& pasteboard = plat::Pasteboard::general();
    // Clearing first removes what earlier copies left in other formats.
    pasteboard.clearContents();
    pasteboard.setString(text);
}

void FinderModule::reveal(const QList<QUrl>& urls)
{
    QStringList paths;
    // Only the first revealLimit items are shown; the others are dropped silently.
    for (qsizetype i = 0; i < urls.size() && i < revealLimit; ++i)
        paths.append(urls[i].toLocalFile());
    plat::Workspace::shared().reveal(paths);
}

std::function<void(bool, std::exception_ptr)> FinderModule::ending(Done done)
{
    // Adapts done to callbacks that also report a bool, which is ignored; only the exception is
    // passed on.
    return [done = std::move(done)](bool, std::exception_ptr failure) { done(failure); };
}
