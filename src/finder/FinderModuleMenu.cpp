// The Option-right-click menu: the studio's file actions, the frequent tasks, every other task by
// section, moving or copying to favourite folders and the sharing services, for Finder's selection.

#include "finder/FinderModule.h"

#include "app/Pref.h"
#include "finder/FinderFamilies.h"
#include "finder/FinderKeys.h"
#include "finder/QVFilesPath.h"
#include "platform/MenuModel.h"
#include "platform/MenuPresenter.h"
#include "platform/Screens.h"

#include <QPointer>
#include <QTextBoundaryFinder>

#include <tuple>
#include <utility>

namespace {

const QString menuTitle = QStringLiteral("Quorvantelis");
const QString alertTitle = QStringLiteral("Finder menu");

// One entry of the first menu level; the order of the table is the order in the menu.
struct Frequent {
    FinderTask task;
    const char* symbol;
};

// The tasks of the first level, in their order; "Paste cut files" only while files are held.
const Frequent frequent[] = {
    {FinderTask::path, "doc.on.doc"},
    {FinderTask::info, "info.circle"},
    {FinderTask::openWith, "square.and.arrow.up"},
    {FinderTask::newFile, "doc.badge.plus"},
    {FinderTask::terminal, "terminal"},
    {FinderTask::paste, "doc.on.clipboard"},
};

// The title is both the submenu's text and the key compared with FinderTasks::section, so the two
// must agree to the letter. A task whose section has no entry here gets no place under "More
// Finder actions".
struct Section {
    const char* title;
    const char* symbol;
};

const Section sections[] = {
    {"Create", "plus.square"},
    {"Navigation", "folder"},
    {"Organize", "tray.2"},
    {"Inspect", "magnifyingglass"},
    {"Copy", "doc.on.doc"},
    {"Apps & development", "chevron.left.forwardslash.chevron.right"},
    {"Images & documents", "photo"},
    {"Send", "paperplane"},
    {"Manage", "slider.horizontal.3"},
};

// Keeps a task from being listed twice. It also holds for "paste" while nothing is held, so that
// task is then missing from both levels.
bool onFirstLevel(FinderTask task)
{
    for (const Frequent& item : frequent)
        if (item.task == task)
            return true;
    return false;
}

// The header is cut by characters as the user sees them, so an accent or emoji is never split.
QString cut(const QString& text, int longest, int kept)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // An offset in UTF-16 units, as text.left expects, and not a number of visible characters; one
    // emoji can move it by two or more.
    qsizetype keptEnd = 0;
    while (boundaries.toNextBoundary() >= 0) {
        ++count;
        if (count == kept)
            keptEnd = boundaries.position();
    }
    // With longest 10 and kept 7, a text of 10 characters stays whole, while one of 11 is cut to
    // its first 7 and the ellipsis.
    if (count <= longest)
        return text;
    return text.left(keptEnd) + QStringLiteral("…");
}

QString header(const QList<QUrl>& selection)
{
    // One item is shown by its name; four give "4 selected items".
    const QString text = selection.size() == 1 ? QStringLiteral("Selected · ") +
                                                     QVFiles::path::lastName(QVFiles::path::of(selection.front()))
                                               : QString::number(selection.size()) + QStringLiteral(" selected items");
    return cut(text, FinderModule::menuHeaderLength, FinderModule::menuHeaderLength - 3);
}

// Adds an item titled `title` that opens a new menu of the same title, and returns that menu.
plat::MenuModel& submenu(const QString& title, plat::MenuModel& parent, const QString& symbol)
{
    plat::MenuItem item = plat::MenuItem::make(title);
    item.symbol = symbol;
    item.submenu = std::make_shared<plat::MenuModel>(title);
    // The menu is held by a shared pointer, so the reference stays good while more items are added
    // to the parent, as long as the item itself exists.
    return *parent.add(std::move(item)).submenu;
}

} // namespace

// Builds the menu from top to bottom without running anything. Each command holds its own copy of
// the selection, so it acts on the items the menu was opened for, even if Finder's selection
// changes meanwhile.
plat::MenuModel FinderModule::menu(const QList<QUrl>& selection)
{
    // Becomes null when the module is destroyed, which is why the actions test it before use.
    QPointer<FinderModule> self = this;
    plat::MenuModel menu(menuTitle);
    const auto command = [self, selection](FinderTask task, plat::MenuModel& in, const QString& symbol) {
        plat::MenuItem& item = in.add(plat::MenuItem::make(FinderTasks::title(task), [self, task, selection] {
            if (self)
                self->invokeSelection(task, selection);
        }));
        item.symbol = symbol;
    };

    menu.addHeader(header(selection));
    // Compared after fillContext has run, so the separator appears only if that callback really
    // added something.
    const auto before = menu.items().size();
    if (fillContext) {
        QStringList files;
        for (const QUrl& url : selection)
            files.append(QVFiles::path::of(url));
        fillContext(menu, files);
    }
    if (menu.items().size() > before)
        menu.addSeparator();

    for (const Frequent& item : frequent)
        if (item.task != FinderTask::paste || !m_families->organize.heldFiles().isEmpty())
            command(item.task, menu, QString::fromLatin1(item.symbol));

    plat::MenuModel& more = submenu(QStringLiteral("More Finder actions"), menu, QStringLiteral("ellipsis.circle"));
    for (const Section& section : sections) {
        const QString title = QString::fromUtf8(section.title);
        std::vector<FinderTask> tasks;
        // Tasks keep the order of FinderTasks::all within their section.
        for (FinderTask task : FinderTasks::all())
            if (FinderTasks::section(task) == title && !onFirstLevel(task))
                tasks.push_back(task);
        // A section whose tasks are all on the first level gets no submenu.
        if (tasks.empty())
            continue;
        plat::MenuModel& in = submenu(title, more, QString::fromLatin1(section.symbol));
        for (FinderTask task : tasks)
            command(task, in, QString());
    }

    const QStringList favorites = Pref::defaults().stringList(FinderKeys::favorites);
    if (!favorites.isEmpty()) {
        plat::MenuModel& in = submenu(QStringLiteral("Favorite destinations"), menu, QStringLiteral("star"));
        // Favourites past favoriteLimit are left out of the menu but stay in the preference.
        for (const QString& path : favorites.mid(0, favoriteLimit)) {
            // A favourite that is gone stays listed: the transfer reports it.
            const QUrl folder = QUrl::fromLocalFile(path);
            const QString name = QVFiles::path::lastName(QVFiles::path::of(folder));
            // Two entries per favourite: a folder "Projects" gives "Move to Projects" and "Copy to
            // Projects". The title is also the heading under which a failed transfer is reported.
            for (const auto& [prefix, operation, symbol] :
                 {std::tuple{QStringLiteral("Move to "), QVFiles::Operation::move, QStringLiteral("folder")},
                  std::tuple{QStringLiteral("Copy to "), QVFiles::Operation::copy, QStringLiteral("doc.on.doc")}}) {
                const QString title = prefix + name;
                plat::MenuItem& item =
                    in.add(plat::MenuItem::make(title, [self, selection, folder, operation = operation, title] {
                        if (!self)
                            return;
                        const FinderPrompts* prompts = &self->m_families->prompts;
                        self->m_families->transfers.transfer(selection, folder, operation, QVFiles::Naming::asIs,
                                                             [title, prompts](bool, std::exception_ptr failure) {
                                                                 if (failure)
                                                                     prompts->showFailure(title, failure);
                                                             });
                    }));
                item.symbol = symbol;
            }
        }
    }

    using Recipient = FinderSharingTasks::Recipient;
    // Asked for this selection, so the submenu is left out when no service remains for it.
    const std::vector<plat::SharingService> services = FinderSharingTasks::filteredServices(selection);
    if (!services.empty()) {
        plat::MenuModel& in = submenu(QStringLiteral("Share via"), menu, QStringLiteral("square.and.arrow.up"));
        const auto airDrop = plat::Sharing::named(plat::Sharing::airDrop);
        for (const plat::SharingService& service : services) {
            // Services are matched to AirDrop by title. If AirDrop is not available, all of them
            // get Recipient::leave.
            const Recipient recipient =
                airDrop && service.title == airDrop->title ? Recipient::focus : Recipient::leave;
            in.add(plat::MenuItem::make(service.title, [self, service, selection, recipient] {
                if (!self)
                    return;
                try {
                    self->m_families->sharing.startSharing(service, selection, recipient);
                } catch (...) {
                    // Choosing a service must not end the program when it refuses the items.
                    self->m_families->prompts.showFailure(service.title, std::current_exception());
                }
            }));
        }
    }
    return menu;
}

void FinderModule::showMenu(const QPointF& at)
{
    // Runs a turn after the click, so Finder may have lost the front place and the setting or the
    // permission may have changed.
    if (!m_families->bridge.inFront() || !Pref::defaults().boolean(FinderKeys::menu) ||
        !m_families->context.authorized())
        return;
    QList<QUrl> urls;
    try {
        urls = m_families->bridge.selection();
        if (urls.isEmpty())
            return;
        // Checked before anything is shown: a single item that fails means an error message and no
        // menu at all, not a menu for the rest.
        for (const QUrl& url : urls)
            QVFiles::check(url, QVFiles::AllowLink::no);
    } catch (...) {
        m_families->prompts.showFailure(alertTitle, std::current_exception());
        return;
    }
    // The point came from the pointer with its origin at the bottom left and is flipped for the
    // presenter.
    plat::MenuPresenter::popUpOnDisplay(menu(urls), plat::Screens::flipped(at));
}
