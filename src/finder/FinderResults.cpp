/*
 * Delivers what a task produced: text goes to the general pasteboard, files are revealed or opened
 * through the workspace. created chooses between revealing and opening from its argument and the
 * user's settings.
 */
#include "finder/FinderResults.h"

#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "finder/FinderPrompts.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

void FinderResults::copyToPasteboard(const QString& text)
{
    auto& pasteboard = plat::Pasteboard::general();
    pasteboard.clearContents();
    pasteboard.setString(text);
}

void FinderResults::reveal(const QList<QUrl>& urls)
{
    QStringList paths;
    // Files beyond revealLimit are left out without a message.
    for (qsizetype i = 0; i < urls.size() && i < revealLimit; ++i)
        paths.append(urls[i].toLocalFile());
    plat::Workspace::shared().reveal(paths);
}

void FinderResults::launch(const QList<QUrl>& urls, const QUrl& application)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(url.toLocalFile());
    // The callback keeps a pointer and not a copy, so the prompts must still exist when it runs.
    const FinderPrompts* prompts = &m_prompts;
    plat::Workspace::shared().openFiles(paths, application.toLocalFile(), &m_owner,
                                        [prompts](const auto&, const QString& error) {
                                            if (!error.isEmpty())
                                                prompts->showMessage(QStringLiteral("Couldn’t open selection"), error);
                                        });
}

void FinderResults::created(const QUrl& url, MayOpen mayOpen)
{
    if (mayOpen == MayOpen::yes && Pref::defaults().boolean(FinderKeys::autoOpen)) {
        const QString editor = Pref::defaults().string(FinderKeys::editor);
        // Only a value that starts with a slash counts as a chosen editor; with any other, no
        // application path is passed. A file opened either way is not revealed as well.
        if (editor.startsWith(QLatin1Char('/')))
            launch({url}, QUrl::fromLocalFile(editor));
        else
            plat::Workspace::shared().openFiles({url.toLocalFile()}, QString(), &m_owner);
        return;
    }
    reveal({url});
}
