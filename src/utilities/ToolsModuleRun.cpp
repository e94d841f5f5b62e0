// The utilities module's actions by tool id: applications, shortcuts, the default browser, the
// clipboard and Universal Clipboard.

#include "app/QV.h"
#include "platform/Dialogs.h"
#include "platform/Pasteboard.h"
#include "platform/PrefDomains.h"
#include "platform/Workspace.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

const QString terminalBundle = QStringLiteral("com.apple.Terminal");
// Any web address: the system answers which applications open it.
const QUrl sampleAddress(QStringLiteral("https://www.example.com"));
const QString sharingDomain = QStringLiteral("com.apple.coreservices.useractivityd");
const QString sharingKey = QStringLiteral("ClipboardSharingEnabled");

const QString browserFailed = QStringLiteral("Browser change was not completed");

} // namespace

// Matches the id against the built-in tools and hands anything else to `runCustom`, which looks it
// up among the user's own items. An id known to neither does nothing.
void ToolsModule::run(const QString& id)
{
    if (id == ToolsKeys::app) {
        // The chosen pair holds the identifier first, while the item takes the name first. The
        // stored identifier is what makes `runCustom` toggle the application instead of running a
        // shortcut.
        if (const auto chosen = chooseApp())
            addItem({CustomItem::newId(), chosen->second, chosen->first, QString()});
    } else if (id == ToolsKeys::shortcut) {
        newShortcut();
    } else if (id == ToolsKeys::terminal) {
        toggleApp(terminalBundle);
    } else if (id == ToolsKeys::browser) {
        browser();
    } else if (id == ToolsKeys::backup || id == ToolsKeys::restore || id == ToolsKeys::privacy) {
        preferences(id);
    } else if (id == ToolsKeys::clipClear) {
        clearClip();
    } else if (id == ToolsKeys::clipHandoff) {
        switchHandoff();
    } else {
        runCustom(id);
    }
}

void ToolsModule::runCustom(const QString& id)
{
    const auto list = items();
    const auto item = std::find_if(list.begin(), list.end(), [&](const CustomItem& c) { return c.id == id; });
    if (item == list.end())
        return;
    if (item->bundle) {
        toggleApp(*item->bundle);
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("shortcuts"));
    url.setHost(QStringLiteral("run-shortcut"));
    QUrlQuery query;
    // QUrlQuery takes the value as already percent-encoded, so a literal percent sign has to be
    // escaped first: "Tip 20%" goes in as "Tip 20%25" and reads back unchanged, while an unescaped
    // "A%41" would arrive as "AA".
    query.addQueryItem(QStringLiteral("name"), QString(item->name).replace(QLatin1Char('%'), QStringLiteral("%25")));
    url.setQuery(query);
    if (url.isValid())
        plat::Workspace::shared().openURL(url);
}

// Hides the application when it is in front and opens it otherwise. The path is looked up on each
// call; an empty one means that the system knows no application with this identifier.
void ToolsModule::toggleApp(const QString& bundleIdentifier)
{
    auto& workspace = plat::Workspace::shared();
    if (const auto front = workspace.frontmostApplication(); front && front->bundleIdentifier() == bundleIdentifier) {
        front->hide();
        return;
    }
    const QString path = workspace.urlForApplication(bundleIdentifier);
    if (path.isEmpty()) {
        plat::Dialogs::showMessage(QStringLiteral("App unavailable"), bundleIdentifier);
        return;
    }
    workspace.openApplication(path, this, [](std::optional<plat::RunningApp>, const QString& error) {
        if (!error.isEmpty())
            plat::Dialogs::showMessage(QStringLiteral("Couldn’t open app"), error);
    });
}

void ToolsModule::browser()
{
    auto& workspace = plat::Workspace::shared();
    const QStringList browsers = workspace.applicationsToOpen(sampleAddress);
    if (browsers.isEmpty()) {
        plat::Dialogs::showMessage(QStringLiteral("No browsers available"), QString());
        return;
    }
    plat::Alert alert;
    alert.messageText = QStringLiteral("Choose a default browser");
    alert.buttons = {{QStringLiteral("Continue"), {}}, {QStringLiteral("Cancel"), {}}};
    plat::AlertPopUp popUp;
    // The entries follow the order of `browsers`, so the selected index leads straight back to the
    // path, even when two entries show the same name.
    for (const QString& path : browsers)
        popUp.items.append(QFileInfo(path).completeBaseName());
    alert.popUp = popUp;
    int selected = -1;
    // Continue is button 0. The index starts at -1 and is checked against the list, so a missing
    // selection changes nothing.
    if (plat::Dialogs::runAlert(alert, &selected) != 0 || selected < 0 || selected >= browsers.size())
        return;
    const QString path = browsers.at(selected);
    QPointer<ToolsModule> self = this;
    // The http request is made only after the https one succeeded, so a refusal gives one message
    // and leaves http untouched. The path is captured by value because the callback can run after
    // this method has returned.
    workspace.setDefaultApplication(path, QStringLiteral("https"), this, [self, path](const QString& error) {
        if (!error.isEmpty()) {
            plat::Dialogs::showMessage(browserFailed, error);
            return;
        }
        plat::Workspace::shared().setDefaultApplication(path, QStringLiteral("http"), self, [](const QString& error) {
            if (!error.isEmpty())
                plat::Dialogs::showMessage(browserFailed, error);
        });
    });
}

void ToolsModule::switchHandoff()
{
    const QVariant current = plat::PrefDomains::copy(sharingKey, sharingDomain);
    // Only a stored false leads to enabling. A missing value or one of another type counts as on,
    // so with nothing stored the question is whether to disable, and false is written.
    const bool enable = current.typeId() == QMetaType::Bool && !current.toBool();
    const QString title =
        enable ? QStringLiteral("Enable Universal Clipboard?") : QStringLiteral("Disable Universal Clipboard?");
    if (!QV::confirm(title,
                     QStringLiteral("This changes the clipboard sharing preference. Log out and back in to apply."),
                     QStringLiteral("Apply")))
        return;
    plat::PrefDomains::set(sharingKey, enable, sharingDomain);
    if (!plat::PrefDomains::synchronize(sharingDomain))
        plat::Dialogs::showMessage(QStringLiteral("Couldn’t save sharing preference"), QString());
}
