// The studio hub's menus for the application in front and for selected text, the end every studio
// menu shares, and the Services entry for any selection.

#include "workflows/StudioModule.h"

#include "app/Center.h"
#include "app/FileActionError.h"
#include "app/Group.h"
#include "app/Pref.h"
#include "clipboard/PasteTransform.h"
#include "finder/FinderBridge.h"
#include "platform/AX.h"
#include "platform/AXElement.h"
#include "platform/Dialogs.h"
#include "platform/MenuPresenter.h"
#include "platform/Pasteboard.h"
#include "platform/Pointer.h"
#include "platform/Timer.h"
#include "utilities/CustomItem.h"
#include "utilities/ToolsModule.h"
#include "workflows/SelectionCommand.h"
#include "workflows/SelectionPayload.h"
#include "workflows/StudioKeys.h"

namespace {

// Builds the studio's pop-up menus for an application and for a piece of text, and turns incoming
// selections into the menu or page that suits them. The entry points fill a fresh menu through
// `feature` and `addTextActions` and then hand it to `pop`, which must come last because it adds
// the closing item and shows the menu. Items run after the menu has closed, so their callbacks
// hold copies of the text or application and a guarded pointer to the hub, which they test before
// use. Hide settings and locks are read while a menu is being built, so a change shows the next
// time one opens.
const QString finderBundle = QStringLiteral("com.apple.finder");
const QString selectedTextHeader = QStringLiteral("Selected text");

bool hidden(const QString& key)
{
    return Pref::defaults().boolean(key);
}

// A modal alert with the application brought forward first.
void tell(const QString& title, const QString& text)
{
    plat::Alert alert;
    alert.messageText = title;
    alert.informativeText = text;
    alert.bringAppForward = true;
    plat::Dialogs::runAlert(alert);
}

// The text the focused element of the application selects, when it is ordinary text that may be
// read: never from a secure or protected field.
std::optional<QString> readSelection(const plat::RunningApp& app)
{
    if (!app.isActive())
        return std::nullopt;
    // Without a focused element there is nothing to ask for a selection, and the caller gets the
    // same empty answer as for every other refusal here.
    const auto focused =
        FinderBridge::axValue<plat::AXElement>(plat::AX::application(app.pid()), plat::AX::Attribute::focusedUIElement);
    if (!focused)
        return std::nullopt;
    // Both protection checks come before the selected text is requested, so a protected field's
    // text is never fetched. An element that reports no subrole passes this check.
    if (FinderBridge::axValue<QString>(*focused, plat::AX::Attribute::subrole) == QLatin1String("AXSecureTextField"))
        return std::nullopt;
    if (focused->boolean(QStringLiteral("AXProtectedContent")) == true)
        return std::nullopt;
    const std::optional<QString> text = focused->string(QStringLiteral("AXSelectedText"));
    // The application is checked again because the user may have switched away while the
    // Accessibility calls ran.
    if (!text || !app.isActive())
        return std::nullopt;
    // The limit counts UTF-8 bytes, and a string never has fewer of those than UTF-16 units. A
    // text with more units than the limit is therefore over it already, and limit + 1 marks that
    // without converting a huge string. A text of exactly limit "é" characters gets past the
    // shortcut, measures twice the limit in bytes and is refused below.
    const qsizetype length =
        text->size() > SelectionPayload::textLimit ? SelectionPayload::textLimit + 1 : text->toUtf8().size();
    if (length < 1 || length > SelectionPayload::textLimit)
        return std::nullopt;
    return text;
}

} // namespace

void StudioModule::pop(const plat::MenuModel& built)
{
    // The caller's menu is const, so the closing items go into a copy.
    plat::MenuModel menu = built;
    menu.addSeparator();
    QPointer<StudioModule> self = this;
    StudioMenu::command(menu, customizeTitle, QStringLiteral("slider.horizontal.3"), [self] {
        if (self)
            self->show(QStringLiteral("Context Actions"));
    });
    plat::MenuPresenter::popUpOnDisplay(menu, plat::Pointer::location());
}

void StudioModule::feature(const QString& id, plat::MenuModel& menu, const std::optional<plat::RunningApp>& target)
{
    // Without a center, or for an id that the center doesn't know, no item is added and the rest
    // of the menu still builds.
    if (!center)
        return;
    const std::optional<Feature> row = center->feature(id);
    if (!row)
        return;
    const bool locked = !center->missing(*row).empty();
    QPointer<StudioModule> self = this;
    StudioMenu::choice(menu, row->title, row->symbol(), locked, [self, id, target] {
        if (!self || !self->center)
            return;
        // This runs when the item is chosen, not when the menu is built. If the menu was opened
        // for process 410 and `previous` now gives 522, the alert appears and the tool doesn't
        // run. Items added without a target skip the check.
        if (target) {
            const std::optional<plat::RunningApp> now = self->previous();
            if (!now || now->pid() != target->pid() || target->isTerminated()) {
                tell(appChangedTitle, appChangedText);
                return;
            }
        }
        self->center->perform(id);
    });
}

void StudioModule::presentCurrent(const std::optional<plat::RunningApp>& app)
{
    const std::optional<plat::RunningApp> target = app ? app : previous();
    // Finder gets its own tool in place of this menu, so nothing below applies to it.
    if (target && target->bundleIdentifier() == finderBundle) {
        if (center)
            center->perform(StudioKeys::finder);
        return;
    }
    const QString localized = target ? target->localizedName() : QString();
    // The name serves both as the header and as the text that custom items are matched against
    // below.
    const QString name = localized.isEmpty() ? QStringLiteral("Current app") : localized;
    plat::MenuModel menu;
    menu.addHeader(name);
    if (target) {
        if (!hidden(StudioKeys::hideText))
            feature(StudioKeys::selection, menu, target);
        if (!hidden(StudioKeys::hideApp)) {
            feature(QStringLiteral("window.fill"), menu, target);
            feature(QStringLiteral("window.isolate"), menu, target);
            QPointer<StudioModule> self = this;
            StudioMenu::command(menu, QStringLiteral("Show in Audio Mixer"), QStringLiteral("slider.horizontal.3"),
                                [self, target] {
                                    if (!self)
                                        return;
                                    self->workspace.mixer.focus(target);
                                    self->show(QStringLiteral("Audio Mixer"));
                                });
            // A profile name made only of spaces trims to nothing and gets the fallback, so the
            // item never reads just "Add to ".
            QString profile = workspace.choice().name.trimmed();
            if (profile.isEmpty())
                profile = QStringLiteral("Untitled workspace");
            StudioMenu::command(menu, QStringLiteral("Add to ") + profile, QStringLiteral("rectangle.3.group"),
                                [self, target] {
                                    if (!self)
                                        return;
                                    self->show(QStringLiteral("Workspace Profiles"));
                                    self->workspace.useApp(target);
                                });
        }
        if (center)
            for (const CustomItem& item : center->tools().items())
                if (!item.filter.isEmpty() && item.shows(name))
                    feature(item.id, menu, target);
    }
    // These entries are added even when there is no application, and with no target they run
    // whichever application is in front by then.
    feature(StudioKeys::finder, menu, std::nullopt);
    if (!hidden(StudioKeys::hideShelf))
        feature(StudioKeys::shelf, menu, std::nullopt);
    pop(menu);
}

void StudioModule::selectedText(const std::optional<plat::RunningApp>& app)
{
    // Unlike `presentCurrent`, this doesn't fall back to `previous`: no application leads to the
    // same alert as an unreadable selection.
    const std::optional<QString> text = app ? readSelection(*app) : std::nullopt;
    if (!text) {
        tell(noSelectionTitle, noSelectionText);
        return;
    }
    plat::MenuModel menu;
    menu.addHeader(selectedTextHeader);
    addTextActions(menu, *text);
    pop(menu);
}

void StudioModule::addTextActions(plat::MenuModel& menu, const QString& text)
{
    using StudioMenu::command;
    QPointer<StudioModule> self = this;
    command(menu, QStringLiteral("Open in Clipboard Studio…"), QStringLiteral("doc.on.clipboard"), [self, text] {
        if (!self)
            return;
        self->show(QStringLiteral("Clipboard Studio"));
        self->creative.clipboard.receive(text, false);
    });
    // Hiding the text actions removes the conversions and the queue item, while the Clipboard
    // Studio item above stays.
    if (!hidden(StudioKeys::hideText)) {
        // Converts while the menu is being built, so that an item appears only if it would change
        // something: text with nothing to trim gets no "Copy trimmed text". The item keeps the
        // finished result and only copies it when chosen. Capturing by reference is fine here
        // because this lambda is called only within this function.
        const auto conversion = [&](PasteTransform transform, const QString& title) {
            const QString result = PasteTransforms::apply(transform, text);
            if (result.isEmpty() || result == text)
                return;
            command(menu, title, QStringLiteral("doc.on.doc"), [result] {
                plat::Pasteboard& pasteboard = plat::Pasteboard::general();
                pasteboard.clearContents();
                if (!pasteboard.setString(result))
                    tell(clipboardFailedTitle, QString());
            });
        };
        // These character tests skip conversions that have nothing to work on, such as CSV for
        // text without a tab.
        if (text.contains(QLatin1Char('\t')))
            conversion(PasteTransform::csv, QStringLiteral("Copy table as CSV"));
        if (text.contains(QLatin1Char('@')))
            conversion(PasteTransform::email, QStringLiteral("Copy email addresses"));
        if (text.contains(QLatin1Char('\n')))
            conversion(PasteTransform::unique, QStringLiteral("Copy unique lines"));
        conversion(PasteTransform::clean, QStringLiteral("Copy trimmed text"));
        command(menu, QStringLiteral("Add to paste queue"), QStringLiteral("text.line.first.and.arrowtriangle.forward"),
                [self, text] {
                    if (!self)
                        return;
                    self->show(QStringLiteral("Clipboard Studio"));
                    self->creative.clipboard.setTab(PasteKit::queueTab);
                    self->creative.clipboard.enqueue(false, text);
                });
    }
    if (!hidden(StudioKeys::hideShelf))
        command(menu, QStringLiteral("Add to shelf"), QStringLiteral("tray.and.arrow.down"), [self, text] {
            if (!self)
                return;
            self->shelf.showPanel();
            self->shelf.ingest({}, {text});
        });
}

std::optional<QString> StudioModule::serveSelection(const plat::Pasteboard& pasteboard)
{
    try {
        const SelectionPayload payload = SelectionPayload::read(pasteboard);
        // Reading happens now, while the error can still be returned to the caller; showing waits
        // for a later turn so this call can return before a menu opens. The lambda owns a copy of
        // the payload, since the local one is gone by then.
        plat::post(this, [this, payload] { receive(payload); });
        return std::nullopt;
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
}

void StudioModule::receive(const SelectionPayload& payload)
{
    switch (payload.kind) {
    case SelectionPayload::Kind::files:
        // The scope rule for the files is applied in `presentFiles`, not here.
        presentFiles(payload.files);
        return;
    case SelectionPayload::Kind::image:
        show(QStringLiteral("Screenshot Studio"));
        creative.receiveImage(payload.image);
        return;
    case SelectionPayload::Kind::text: {
        plat::MenuModel menu;
        menu.addHeader(selectedTextHeader);
        addTextActions(menu, payload.text);
        pop(menu);
        return;
    }
    }
}
