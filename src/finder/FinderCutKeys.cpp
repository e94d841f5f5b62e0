#include "finder/FinderCutKeys.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "clipboard/ClipboardScope.h"
#include "finder/FinderBridge.h"
#include "finder/FinderKeys.h"
#include "platform/AX.h"
#include "platform/KeyCodes.h"
#include "platform/Pasteboard.h"
#include "platform/Timer.h"

namespace {

namespace Flag = plat::EventFlag;
namespace Key = plat::KeyCodes::Code;
// The one Accessibility check of a transfer key must come back quickly, inside the tap.
constexpr double transferTimeout = 0.04;

bool holdsFiles(const QStringList& types)
{
    return types.contains(plat::Pasteboard::fileURLType);
}

} // namespace

void FinderCutKeys::keyDown(const plat::Event& event)
{
    // A copy, a new cut or an undo anywhere drops a pending cut.
    const bool transferKey = event.keyCode == Key::z || event.keyCode == Key::x || event.keyCode == Key::c;
    if (m_cut.active() && (event.flags & Flag::command) && transferKey && !event.autorepeat)
        m_cut = {};
}

bool FinderCutKeys::handleTransfer(const plat::Event& event, const plat::RunningApp& application,
                                   FinderCut::Manager manager)
{
    const std::uint16_t code = event.keyCode;
    const plat::EventFlags mods = event.flags & Flag::modifiers;
    if (mods != Flag::command) {
        // The user's own move: a pending cut must not be used a second time.
        if (mods == (Flag::alternate | Flag::command) && code == Key::v)
            m_cut = {};
        return false;
    }
    if (code != Key::x && code != Key::v)
        return false;
    const bool cutOn = Pref::defaults().boolean(FinderKeys::cut);
    const bool pasteOn = manager == FinderCut::Manager::finder && Pref::defaults().boolean(FinderKeys::pasteFile) &&
                         m_context.authorized();
    if (!cutOn && !(code == Key::v && pasteOn))
        return false;

    plat::AXElement ax = plat::AX::application(application.pid());
    ax.setMessagingTimeout(transferTimeout);
    if (!m_context.bridge.browsing(ax))
        return false; // a name field, the search field, a sheet or a dialog has the focus
    if (event.autorepeat)
        return true;

    auto& pasteboard = plat::Pasteboard::general();
    if (code == Key::x) {
        const QUuid ticket = QUuid::createUuid();
        m_cut = FinderCut{ticket, pasteboard.changeCount(), std::nullopt};
        QV::key(Key::c, Flag::command); // the file manager copies its selection
        for (const double delay : cutChecks)
            plat::after(delay, &m_context.owner,
                        [this, ticket, application, delay] { checkCut(ticket, application, delay); });
        return true;
    }

    if (!m_cut.active() && !pasteOn)
        return false;
    const QStringList types = pasteboard.types();
    const bool files = holdsFiles(types);
    if (cutOn && m_cut.consume(pasteboard.changeCount(), files)) {
        QV::key(Key::v, Flag::alternate | Flag::command); // the file manager moves what it copied
        return true;
    }
    if (!pasteOn || files)
        return false;
    if (!ClipboardScope::mayRead(types))
        return false;
    const bool pastable = types.contains(plat::Pasteboard::tiffType) || types.contains(plat::Pasteboard::pngType) ||
                          types.contains(plat::Pasteboard::textType);
    if (!pastable)
        return false;
    plat::post(&m_context.owner, [this, count = pasteboard.changeCount()] { pasteAsFile(count); });
    return true;
}

// One of the checks after ⌘X: has the file manager's copy reached the pasteboard?
void FinderCutKeys::checkCut(const QUuid& ticket, const plat::RunningApp& application, double delay)
{
    if (m_cut.ticket != ticket || !m_cut.origin)
        return; // consumed, reset or replaced by a newer cut
    if (!application.isActive()) {
        m_cut = {};
        return;
    }
    const auto& pasteboard = plat::Pasteboard::general();
    const qint64 count = pasteboard.changeCount();
    const qint64 origin = *m_cut.origin;
    const bool last = delay >= cutChecks[std::size(cutChecks) - 1];
    if (!last && count == origin)
        return; // not copied yet: the next check looks again
    m_cut = {};
    // Exactly one change, and it brought files: the copy made for the cut.
    if (count == origin + 1 && holdsFiles(pasteboard.types()))
        m_cut.ready = count;
}

// ⌘V with text or an image on the clipboard: saved as a new file in Finder's front folder.
void FinderCutKeys::pasteAsFile(qint64 changeCount)
{
    if (plat::Pasteboard::general().changeCount() != changeCount)
        return;
    if (!m_context.bridge.inFront())
        return;
    m_runInFront(FinderTask::pasteFile);
}
