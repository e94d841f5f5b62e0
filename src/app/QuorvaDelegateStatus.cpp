// The status item's drawing and its menu.

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pref.h"
#include "app/QuorvaDelegate.h"
#include "audio/AudioKeys.h"
#include "input/BindingCenter.h"
#include "platform/Application.h"
#include "platform/AudioSystem.h"
#include "platform/SimulatedMacView.h"
#include "platform/Symbols.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "shell/Bolt.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"
#include "workflows/StudioKeys.h"

#include <QPainter>
#include <QPixmap>

namespace {

using namespace plat::AudioSystem;

// An automation key titled "Finder" reads "Finder automation", which tells it from the other
// grants in the tooltip's list.
QString permissionName(const PermissionKey& key)
{
    return key.isAutomation() ? key.title() + QStringLiteral(" automation") : key.title();
}

} // namespace

// Draws the bolt on the first call and returns the same icon afterwards. The pixmap is 38 by 38
// pixels at a ratio of 2, so the painter works in 19 by 19 points, and the 0.6 inset keeps the
// antialiased edge within it.
const QIcon& QuorvaDelegate::mark()
{
    static const QIcon icon = [] {
        QPixmap pixmap(QSize(19, 19) * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(Bolt::path(QRectF(0, 0, 19, 19).adjusted(0.6, 0.6, -0.6, -0.6)), Qt::black);
        // Painting ends before the icon takes the pixmap, so no painter is still active on it when
        // it is copied.
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

// Builds the text beside the icon: a cup while keep awake is on, then at most one mute mark. The
// indicator setting holds two choices in one text: its beginning picks the output or the input
// device, its end picks which state is worth a mark.
QString QuorvaDelegate::stateMarks()
{
    QString title = Pref::defaults().boolean(ToolsKeys::awake) ? QStringLiteral(" ☕︎") : QString();
    const QString indicator = Pref::defaults().string(AudioKeys::indicator);
    if (indicator == QLatin1String("Off"))
        return title;
    const bool output = indicator.startsWith(QLatin1String("Output"));
    const std::uint32_t device = defaultDevice(output ? Scope::output : Scope::input).value_or(unknownObject);
    std::uint32_t muted = 0;
    // A device whose mute state cannot be read gets no mute mark; the cup, if there is one, stays.
    if (getUInt32(device, {Selector::mute, output ? Scope::output : Scope::input, mainElement}, muted) != noErr)
        return title;
    const bool isMuted = muted != 0;
    // The mark appears only when the state is the one asked for. With "Output muted", a muted
    // output adds × and a sounding one adds nothing; with a text that does not end in "muted",
    // only a sounding device adds ●.
    if (isMuted == indicator.endsWith(QLatin1String("muted")))
        title += isMuted ? QStringLiteral(" ×") : QStringLiteral(" ●");
    return title;
}

// Sets the image, tooltip and title together from the current settings, so it has to run again
// after one of them changes. The value "signature" selects the drawn bolt; another value is taken
// as a symbol name.
void QuorvaDelegate::icon()
{
    if (!m_status)
        return;
    const QString symbol = Pref::defaults().string(CenterKeys::symbol);
    if (symbol == QLatin1String("signature"))
        m_status->setImage(mark(), true);
    else
        m_status->setImage(plat::Symbols::icon(symbol), true);
    m_status->setAccessibilityText(QStringLiteral("Quorvantelis"));
    m_status->setToolTip(Pref::defaults().boolean(CenterKeys::menuClassic)
                             ? QStringLiteral("Quorvantelis · All tools")
                             : QStringLiteral("Quorvantelis · Control Center\nRight-click for all tools"));
    m_status->setTitle(stateMarks());
}

// Turns a feature into a menu entry whose id travels in representedObject, from where the action
// hands it to run(). The title grows in a fixed order: name, saved shortcut, then the set-up note,
// as in "Name   shortcut  ·  Set up…".
void QuorvaDelegate::append(const Feature& feature, plat::MenuModel& menu)
{
    plat::MenuItem entry;
    entry.title = feature.title;
    entry.representedObject = feature.id;
    QPointer<QuorvaDelegate> self = this;
    entry.action = [self](const plat::MenuItem& chosen) {
        if (self)
            self->run(chosen.representedObject);
    };
    entry.symbol = feature.symbol();
    entry.checked = feature.modified();
    if (m_model.bindings().saved().contains(feature.id))
        entry.title += QStringLiteral("   ") + m_model.bindings().saved().value(feature.id).pretty();
    const auto missing = m_model.missing(feature);
    // Comes after the feature's own symbol is set, because the lock replaces it. The entry keeps
    // its action, so choosing it still passes the id to the model.
    if (!missing.empty()) {
        entry.symbol = QStringLiteral("lock.fill");
        entry.accessibilityText = QStringLiteral("Set up access");
        entry.symbolTintRed = true;
        entry.title += QStringLiteral("  ·  Set up…");
        QStringList names;
        for (const PermissionKey& key : missing)
            names.append(permissionName(key));
        // With two missing grants A and B this reads "Requires A, B"; the feature's own
        // description is shown only when nothing is missing.
        entry.toolTip = QStringLiteral("Requires ") + names.join(QStringLiteral(", "));
    } else {
        entry.toolTip = feature.detail;
    }
    menu.add(std::move(entry));
}

// Takes the id back out of the menu entry. A value that is not a string is ignored, so an entry
// added without an id does nothing here.
void QuorvaDelegate::run(const QVariant& representedObject)
{
    if (representedObject.typeId() != QMetaType::QString)
        return;
    const QString id = representedObject.toString();
    // The choice is posted instead of being made inside the menu's callback, and the id is
    // captured by value because the local one is gone by then.
    plat::post(this, [this, id] { m_model.choose(id); });
}

// Builds the whole menu anew on each call, so checks, locks, shortcuts and the pause label show
// the state at that moment. Access is checked before the entries are made, since append() asks the
// model which grants are missing.
plat::MenuModel QuorvaDelegate::statusMenu()
{
    m_model.checkAccess(Center::Survey::forced);
    plat::MenuModel menu;
    plat::MenuItem open = plat::MenuItem::make(QStringLiteral("Open Quorvantelis"), [this] { show(); });
    open.symbol = QStringLiteral("bolt.fill");
    menu.add(open);
    menu.addSeparator();

    const auto front = plat::Workspace::shared().frontmostApplication();
    // Empty when no application is in front; the pins below are filtered by this name.
    const QString frontmost = front ? front->localizedName() : QString();
    // Added here only when it is not pinned; a pinned one comes from the loop below and would
    // otherwise be listed twice.
    if (!Center::pinnedIds().contains(StudioKeys::actions))
        if (auto entry = m_model.feature(StudioKeys::actions))
            append(*entry, menu);
    const auto custom = m_model.tools().items();
    for (const Feature& feature : m_model.pinned())
        if (CustomItem::showsPin(custom, feature.id, frontmost))
            append(feature, menu);
    menu.addSeparator();

    auto all = std::make_shared<plat::MenuModel>(QStringLiteral("All tools"));
    for (Group group : Groups::allCases()) {
        const QString title = Groups::title(group);
        auto sub = std::make_shared<plat::MenuModel>(title);
        plat::MenuItem settings = plat::MenuItem::make(title + QStringLiteral(" settings…"), {});
        settings.representedObject = title;
        // The group's title, not its enum value, is what categorySettings() receives, so the two
        // must agree on the titles.
        settings.action = [self = QPointer<QuorvaDelegate>(this)](const plat::MenuItem& chosen) {
            if (self)
                self->categorySettings(chosen.representedObject);
        };
        sub->add(settings);
        sub->addSeparator();
        // Choices and fields are left out of the group submenus. The pinned entries above have no
        // such filter, and a pinned feature is listed here again under its group.
        for (const Feature& feature : m_model.features())
            if (feature.group == group && !feature.kind.is(Feature::Kind::Case::choice) &&
                !feature.kind.is(Feature::Kind::Case::field))
                append(feature, *sub);
        plat::MenuItem groupItem = plat::MenuItem::make(title, {});
        groupItem.symbol = Groups::symbol(group);
        groupItem.submenu = sub;
        all->add(groupItem);
    }
    plat::MenuItem allTools = plat::MenuItem::make(QStringLiteral("All tools"), {});
    allTools.submenu = all;
    menu.add(allTools);

    menu.add(plat::MenuItem::make(m_model.inputSuspended() ? QStringLiteral("Resume input rules")
                                                           : QStringLiteral("Pause input rules"),
                                  [this] { m_model.toggleInputSuspension(); }));
    menu.add(plat::MenuItem::make(QStringLiteral("Permissions…"), [this] { permissions(); }));
    menu.add(plat::MenuItem::make(
        QStringLiteral("Settings…"), [this] { settings(); }, QStringLiteral(",")));
    // What the tools do to the Mac, seen: the simulated display with its windows and Dock.
    menu.add(plat::MenuItem::make(QStringLiteral("Simulated Mac"), [] { plat::SimulatedMacView::present(); }));
    menu.addSeparator();
    menu.add(plat::MenuItem::make(
        QStringLiteral("Quit Quorvantelis"), [] { plat::Application::shared().terminate(); }, QStringLiteral("q")));
    return menu;
}
