// Adding the user's own actions: an application chosen in /Applications, a shortcut by name.

#include "platform/Bundle.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "utilities/ToolsModule.h"

#include <QFileInfo>

// Gives the bundle identifier first and the name second, or none when the panel is cancelled, the
// path holds a Downloads folder or the bundle has no identifier. The name is the file name without
// its last suffix: "Foo 2.1.app" gives "Foo 2.1".
std::optional<std::pair<QString, QString>> ToolsModule::chooseApp()
{
    plat::OpenPanel panel;
    panel.contentTypes = {plat::applicationBundle};
    panel.bringAppForward = false;
    panel.startFolder = QStringLiteral("/Applications");
    const plat::PanelResponse chosen = plat::Dialogs::runOpenPanel(panel);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString path = chosen->front();
    // Something just downloaded is not trusted as a launcher entry.
    if (path.split(QLatin1Char('/')).contains(QStringLiteral("Downloads")))
        return std::nullopt;
    const auto identifier = plat::Bundle::identifier(plat::Paths::local(path));
    if (!identifier || identifier->isEmpty())
        return std::nullopt;
    return std::pair{*identifier, QFileInfo(path).completeBaseName()};
}

void ToolsModule::newShortcut()
{
    plat::Alert alert;
    alert.messageText = QStringLiteral("Pin a Shortcut");
    alert.informativeText = QStringLiteral("Enter its name exactly as it appears in Shortcuts. To limit its visibility "
                                           "in the menu, add app names separated by commas.");
    alert.buttons = {{QStringLiteral("Add"), {}}, {QStringLiteral("Cancel"), {}}};
    alert.field = plat::AlertField{QString(), QString(), {360, 26}, QStringLiteral("Shortcut name")};
    alert.secondField =
        plat::AlertField{QString(), QString(), {360, 26}, QStringLiteral("Only in these apps (optional)")};
    plat::AlertState state;
    // Button 0 is Add; Cancel and an empty name both leave without adding anything.
    if (plat::Dialogs::runAlert(alert, state) != 0 || state.field.isEmpty())
        return;
    // With no bundle identifier, `runCustom` treats the item as a shortcut and runs it by this
    // name, so the text is kept exactly as typed.
    addItem({CustomItem::newId(), state.field, std::nullopt, state.secondField});
}
