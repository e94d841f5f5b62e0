/*
 * Runs the dialogs behind the Finder settings rows and writes the outcome to the preferences.
 * configure() routes an id either to a single path, which can be changed or reset, or to the
 * favourites list, which grows or shrinks by one dialog at a time. Cancelling an alert returns
 * before anything is stored.
 */
#include "finder/FinderConfiguration.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "finder/FinderKeys.h"
#include "finder/FinderPrompts.h"
#include "platform/Dialogs.h"

#include <QSizeF>

#include <optional>

namespace {

// The configuration alerts' pop-up.
const QSizeF popUpSize(380, 26);

// A stored path counts only when it is absolute.
std::optional<QString> storedPath(const QString& key)
{
    const QString value = Pref::defaults().string(key);
    return value.startsWith(QLatin1Char('/')) ? std::optional<QString>(value) : std::nullopt;
}

} // namespace

void FinderConfiguration::configure(const QString& id)
{
    if (id == FinderKeys::editor || id == FinderKeys::terminal || id == FinderKeys::templates)
        configurePath(id);
    else if (id == FinderKeys::favorites)
        configureFavorites();
}

void FinderConfiguration::configurePath(const QString& id)
{
    const QString title = id == FinderKeys::editor     ? QStringLiteral("Text editor")
                          : id == FinderKeys::terminal ? QStringLiteral("Terminal app")
                                                       : QStringLiteral("Template folder");
    // The alert appears only when there is a path to show or reset; otherwise the picker opens at
    // once.
    if (const auto current = storedPath(id)) {
        plat::Alert alert = QV::alert(title, *current);
        alert.popUp = plat::AlertPopUp{{QStringLiteral("Change…"), QStringLiteral("Reset to default")}, 0, popUpSize};
        alert.buttons = {{QStringLiteral("Continue"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
        int selected = 0;
        if (plat::Dialogs::runAlert(alert, &selected) != 0)
            return;
        // Entry 0, "Change…", falls through to the picker below. Entry 1 clears the key, so
        // storedPath() finds no absolute path the next time.
        if (selected == 1) {
            Pref::set(id, QString());
            return;
        }
    }
    using Choose = FinderPrompts::Choose;
    // Templates live in a folder, while the editor and the terminal are application bundles, so
    // the picker's arguments are switched together on this one flag.
    const bool folder = id == FinderKeys::templates;
    const QList<QUrl> chosen =
        m_prompts.choose(title, folder ? Choose::no : Choose::yes, folder ? Choose::yes : Choose::no, Choose::no,
                         folder ? std::nullopt : std::optional<QStringList>(QStringList{plat::applicationBundle}));
    // With nothing chosen, the stored path stays as it was.
    if (chosen.isEmpty())
        return;
    Pref::set(id, chosen.front().toLocalFile());
}

void FinderConfiguration::configureFavorites()
{
    QStringList favorites = Pref::defaults().stringList(FinderKeys::favorites);
    plat::Alert alert = QV::alert(QStringLiteral("Favorite destinations"),
                                  QStringLiteral("Available for Copy to favorite and Move to favorite."));
    // The "Add" entry takes index 0, which shifts each favourite up by one in the pop-up.
    QStringList items{QStringLiteral("Add folders…")};
    for (const QString& path : favorites)
        items.append(QStringLiteral("Remove ") + path);
    alert.popUp = plat::AlertPopUp{items, 0, popUpSize};
    alert.buttons = {{QStringLiteral("Continue"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    int selected = 0;
    if (plat::Dialogs::runAlert(alert, &selected) != 0)
        return;
    // Undoes that shift: with favourites A and B, picking entry 2 removes index 1, which is B. The
    // upper bound keeps the index inside the list.
    if (selected > 0 && selected <= favorites.size()) {
        favorites.removeAt(selected - 1);
    } else {
        using Choose = FinderPrompts::Choose;
        const QList<QUrl> chosen =
            m_prompts.choose(QStringLiteral("Choose favorite destinations"), Choose::no, Choose::yes, Choose::yes);
        // A folder already in the list is skipped, including one added earlier in this loop. An
        // empty choice leaves the list unchanged, and it is saved again as it was.
        for (const QUrl& url : chosen)
            if (const QString path = url.toLocalFile(); !favorites.contains(path))
                favorites.append(path);
    }
    Pref::set(FinderKeys::favorites, favorites);
}
