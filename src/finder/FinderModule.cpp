#include "finder/FinderModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "finder/QVFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>

namespace {

const QString spacerFolder = QStringLiteral("/Quorvantelis/Sidebar");
// A name that looks empty in Finder's sidebar.
const QChar blankPattern = QChar(0x2800);
// The configuration alerts' pop-up.
const QSizeF popUpSize(380, 26);

bool isOn(const QString& key)
{
    return Pref::defaults().boolean(key);
}

// A stored path counts only when it is absolute.
std::optional<QString> storedPath(const QString& key)
{
    const QString value = Pref::defaults().string(key);
    return value.startsWith(QLatin1Char('/')) ? std::optional<QString>(value) : std::nullopt;
}

} // namespace

FinderModule::FinderModule() = default;

FinderModule::~FinderModule()
{
    if (plat::Services::provider() == this)
        plat::Services::setProvider(nullptr);
}

std::vector<Feature> FinderModule::features() const
{
    return catalogue();
}

// Lifecycle.

void FinderModule::start()
{
    plat::Services::setProvider(this);
    plat::Services::updateDynamicServices();
    QObject::disconnect(m_focusObserver);
    m_focusObserver =
        connect(&plat::Workspace::shared(), &plat::Workspace::didActivate, this, &FinderModule::finderActivated);
}

void FinderModule::stop()
{
    QObject::disconnect(m_focusObserver);
    m_focusObserver = {};
    m_pendingResize.cancel();
    heldFiles.clear();
    closedTabs.clear();
    cut = {};
    if (plat::Services::provider() == this)
        plat::Services::setProvider(nullptr);
}

void FinderModule::finderActivated(const plat::RunningApp& app)
{
    if (app.bundleIdentifier() != finderBundle)
        return;
    plat::after(activationDelay, this, [this] {
        const auto running = finder();
        if (!running || !running->isActive())
            return;
        if (isOn(FinderKeys::newOnFocus) && finderAuthorized && finderAuthorized()) {
            try {
                script(QStringLiteral("if (count of Finder windows) is 0 then make new Finder window"));
            } catch (const FileActionError&) {
                // Opening a window is a courtesy: a refusal changes nothing else.
            }
        }
        scheduleResize();
    });
}

void FinderModule::changed(const QString& id)
{
    if (id == FinderKeys::reopen)
        closedTabs.clear();
    else if (id == FinderKeys::cut)
        cut = {};
    else if (id == FinderKeys::autoWidth)
        scheduleResize();
}

std::vector<plat::EventType> FinderModule::eventTypes() const
{
    using T = plat::EventType;
    std::vector<T> types;
    const QString deleteKey = Pref::defaults().string(FinderKeys::deleteKey);
    const bool keys = isOn(FinderKeys::cut) || isOn(FinderKeys::open) || isOn(FinderKeys::reopen) ||
                      isOn(FinderKeys::newText) || isOn(FinderKeys::pasteFile) || isOn(FinderKeys::escape) ||
                      isOn(FinderKeys::quit) || isOn(FinderKeys::autoWidth) ||
                      deleteKey == QLatin1String("Move to Trash") || deleteKey == QLatin1String("Go back");
    if (keys)
        types.push_back(T::keyDown);
    if (isOn(FinderKeys::autoWidth))
        types.push_back(T::leftMouseUp);
    if (isOn(FinderKeys::menu))
        types.push_back(T::rightMouseDown);
    if (isOn(FinderKeys::middle)) {
        types.push_back(T::otherMouseDown);
        types.push_back(T::otherMouseUp);
    }
    return types;
}

// Running tools.

void FinderModule::run(const QString& id)
{
    if (const auto task = FinderTasks::fromId(id)) {
        plat::post(this, [this, task = *task] { invoke(task, {}, false); });
        return;
    }
    try {
        if (id == FinderKeys::show)
            showFinder();
        else if (id == FinderKeys::spacer)
            createSpacer();
        else
            configure(id);
    } catch (const std::exception&) {
        plat::Dialogs::showMessage(QStringLiteral("Finder"), message(std::current_exception()));
    }
}

void FinderModule::showFinder()
{
    if (const auto running = finder(); running && running->isActive()) {
        running->hide();
        return;
    }
    script(QStringLiteral("activate\nif (count of Finder windows) is 0 then make new Finder window"));
}

void FinderModule::createSpacer()
{
    const QString folder = plat::Paths::applicationSupport() + spacerFolder;
    if (!QDir().mkpath(folder))
        throw FileActionError(QStringLiteral("The folder “Sidebar” couldn’t be created."));
    QString name = blankPattern;
    while (plat::Files::isTaken(folder + QLatin1Char('/') + name))
        name += blankPattern;
    const QString spacer = folder + QLatin1Char('/') + name;
    plat::Files::createFolder(spacer);
    plat::Workspace::shared().reveal({spacer});
}

// Configuration dialogs.

void FinderModule::configure(const QString& id)
{
    if (id == FinderKeys::editor || id == FinderKeys::terminal || id == FinderKeys::templates)
        configurePath(id);
    else if (id == FinderKeys::favorites)
        configureFavorites();
}

void FinderModule::configurePath(const QString& id)
{
    const QString title = id == FinderKeys::editor     ? QStringLiteral("Text editor")
                          : id == FinderKeys::terminal ? QStringLiteral("Terminal app")
                                                       : QStringLiteral("Template folder");
    if (const auto current = storedPath(id)) {
        plat::Alert alert;
        alert.messageText = title;
        alert.informativeText = *current;
        alert.popUp = plat::AlertPopUp{{QStringLiteral("Change…"), QStringLiteral("Reset to default")}, 0, popUpSize};
        alert.buttons = {{QStringLiteral("Continue"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
        alert.bringAppForward = true;
        int selected = 0;
        if (plat::Dialogs::runAlert(alert, &selected) != 0)
            return;
        if (selected == 1) {
            Pref::set(id, QString());
            return;
        }
    }
    const bool folder = id == FinderKeys::templates;
    const QList<QUrl> chosen =
        choose(title, folder ? Choose::no : Choose::yes, folder ? Choose::yes : Choose::no, Choose::no,
               folder ? std::nullopt : std::optional<QStringList>(QStringList{plat::applicationBundle}));
    if (chosen.isEmpty())
        return;
    Pref::set(id, chosen.front().toLocalFile());
}

void FinderModule::configureFavorites()
{
    QStringList favorites = Pref::defaults().stringList(FinderKeys::favorites);
    plat::Alert alert;
    alert.messageText = QStringLiteral("Favorite destinations");
    alert.informativeText = QStringLiteral("Available for Copy to favorite and Move to favorite.");
    QStringList items{QStringLiteral("Add folders…")};
    for (const QString& path : favorites)
        items.append(QStringLiteral("Remove ") + path);
    alert.popUp = plat::AlertPopUp{items, 0, popUpSize};
    alert.buttons = {{QStringLiteral("Continue"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    alert.bringAppForward = true;
    int selected = 0;
    if (plat::Dialogs::runAlert(alert, &selected) != 0)
        return;
    if (selected > 0 && selected <= favorites.size()) {
        favorites.removeAt(selected - 1);
    } else {
        const QList<QUrl> chosen =
            choose(QStringLiteral("Choose favorite destinations"), Choose::no, Choose::yes, Choose::yes);
        for (const QUrl& url : chosen)
            if (const QString path = url.toLocalFile(); !favorites.contains(path))
                favorites.append(path);
    }
    Pref::set(FinderKeys::favorites, favorites);
}

QList<QUrl> FinderModule::choose(const QString& message, Choose files, Choose folders, Choose multiple,
                                 const std::optional<QStringList>& types, const QString& startFolder)
{
    plat::OpenPanel panel;
    panel.message = message;
    panel.files = files == Choose::yes;
    panel.folders = folders == Choose::yes;
    panel.multiple = multiple == Choose::yes;
    panel.contentTypes = types.value_or(QStringList());
    panel.bringAppForward = true;
    panel.startFolder = startFolder;
    const auto paths = plat::Dialogs::runOpenPanel(panel);
    QList<QUrl> chosen;
    if (!paths)
        return chosen;
    for (const QString& path : *paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        QVFiles::check(url, QVFiles::AllowLink::no);
        chosen.append(url);
    }
    return chosen;
}
