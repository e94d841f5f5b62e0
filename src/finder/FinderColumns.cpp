/*
 * Widens or narrows the columns of Finder's focused window to suit the names showing in them.
 * scheduleResize() waits for navigation to settle and then calls resize(), swallowing its errors,
 * while a direct call to resize() lets them reach the caller. resize() finds the column browser
 * with a bounded search of the window's elements, measures the text in each column's visible rows
 * and sets the width that fittedWidth() derives from the longest. The pending job is the only
 * state that changes between calls.
 */
#include "finder/FinderColumns.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderBridge.h"
#include "finder/FinderKeys.h"
#include "platform/AX.h"
#include "platform/Privacy.h"
#include "shell/kit/Fonts.h"

#include <QFontMetricsF>

#include <cmath>
#include <deque>

namespace {

// Navigation comes in bursts (a held arrow key, clicks through folders): fit once it settles.
constexpr double resizeDelay = 0.35;
// Bounds that keep a large window from holding the main thread.
constexpr int searchLimit = 140;
// Children past this count are never queued, so a browser placed behind them is not found.
constexpr int childrenPerElement = 30;
// Rows past this count are not measured, so a longer name among them doesn't widen its column.
constexpr int rowsPerColumn = 120;
constexpr double nameFontSize = 13;
constexpr double margin = 66;
constexpr double narrowest = 135;
constexpr double widest = 700;

const QString noWindowMessage = QStringLiteral("Open a Finder window in column view.");
const QString noColumnsMessage = QStringLiteral(
    "Finder didn’t expose resizable columns. Use column view and double-click a column divider to fit it manually.");

template <typename T> std::optional<T> axValue(const plat::AXElement& element, const QString& attribute)
{
    return FinderBridge::axValue<T>(element, attribute);
}

// Lists with thousands of rows never hold the column browser.
bool opaque(const QString& role)
{
    namespace R = plat::AX::Role;
    return role == R::outline || role == R::table || role == R::toolbar || role == R::list;
}

// Searches breadth first, so a browser near the window's top level is reached before deep branches
// use up the budget. The budget counts elements taken from the queue, not those added to it.
std::optional<plat::AXElement> findBrowser(const plat::AXElement& window)
{
    namespace A = plat::AX::Attribute;
    std::deque<plat::AXElement> queue{window};
    int examined = 0;
    while (!queue.empty() && examined < searchLimit) {
        const plat::AXElement element = queue.front();
        queue.pop_front();
        ++examined;
        const QString role = axValue<QString>(element, A::role).value_or(QString());
        if (role == plat::AX::Role::browser)
            return element;
        // The children of these roles are never queued, which saves the budget for branches that
        // can lead to the browser.
        if (opaque(role))
            continue;
        const auto children = axValue<std::vector<plat::AXElement>>(element, A::children);
        if (!children)
            continue;
        for (size_t i = 0; i < children->size() && int(i) < childrenPerElement; ++i)
            queue.push_back((*children)[i]);
    }
    return std::nullopt;
}

} // namespace

double FinderColumns::nameWidth(const QString& name) const
{
    if (measure)
        return measure(name);
    // Built on the first call that needs it and then kept, as names are measured many times in one
    // pass.
    static const QFontMetricsF metrics(Fonts::system(nameFontSize));
    return metrics.horizontalAdvance(name);
}

double FinderColumns::fittedWidth(double nameWidth)
{
    // The clamp comes after the margin is added. A name 100.2 wide gives 101 + 66 = 167; one of 40
    // gives 106 and is raised to 135; one of 650 gives 716 and is cut to 700.
    return std::clamp(std::ceil(nameWidth) + margin, narrowest, widest);
}

void FinderColumns::scheduleResize()
{
    if (!Pref::defaults().boolean(FinderKeys::autoWidth))
        return;
    // Each new call replaces the waiting job, so a burst of navigation ends in one fit, 0.35
    // seconds after its last step.
    m_pendingResize.cancel();
    m_pendingResize = plat::after(resizeDelay, &m_context.owner, [this] {
        // Asked again because the setting, the active application and the Accessibility permission
        // can all change during the delay.
        if (!Pref::defaults().boolean(FinderKeys::autoWidth))
            return;
        if (!m_context.bridge.inFront() || !plat::Privacy::isTrusted())
            return;
        try {
            resize();
        } catch (const FileActionError&) {
            // Automatic fitting never shows anything.
        }
    });
}

void FinderColumns::resize()
{
    namespace A = plat::AX::Attribute;
    const auto running = m_context.bridge.finder();
    if (!running)
        throw FileActionError(noWindowMessage);
    const auto window = axValue<plat::AXElement>(plat::AX::application(running->pid()), A::focusedWindow);
    if (!window)
        throw FileActionError(noWindowMessage);
    const auto browser = findBrowser(*window);
    if (!browser)
        throw FileActionError(noColumnsMessage);

    // One column resized is enough for success; columns that can't be read or set are passed over
    // without an error.
    bool fitted = false;
    for (const plat::AXElement& column :
         axValue<std::vector<plat::AXElement>>(*browser, A::children).value_or(std::vector<plat::AXElement>{})) {
        // The browser's other children, such as scroll bars, are not columns.
        if (axValue<QString>(column, A::role).value_or(QString()) != plat::AX::Role::scrollArea)
            continue;
        const auto contents = axValue<std::vector<plat::AXElement>>(column, A::contents);
        if (!contents || contents->empty())
            continue;
        const auto rows = axValue<std::vector<plat::AXElement>>(contents->front(), A::visibleRows);
        if (!rows)
            continue;
        // Stays 0 when no text is found, and the column then keeps its width instead of shrinking
        // to the minimum.
        double name = 0;
        for (size_t r = 0; r < rows->size() && int(r) < rowsPerColumn; ++r) {
            for (const plat::AXElement& cell : axValue<std::vector<plat::AXElement>>((*rows)[r], A::children)
                                                   .value_or(std::vector<plat::AXElement>{})) {
                // A name may be the value of the cell or of an element one level inside it, so
                // both levels are measured.
                std::vector<plat::AXElement> considered{cell};
                if (const auto inner = axValue<std::vector<plat::AXElement>>(cell, A::children))
                    considered.insert(considered.end(), inner->begin(), inner->end());
                for (const plat::AXElement& element : considered)
                    if (const auto value = axValue<QString>(element, A::value))
                        name = std::max(name, nameWidth(*value));
            }
        }
        if (name == 0)
            continue;
        const auto size = column.size(A::size);
        if (!size)
            continue;
        // The height is written back as read, so only the width changes.
        if (column.set(A::size, QSizeF(fittedWidth(name), size->height())) == plat::AX::success)
            fitted = true;
    }
    if (!fitted)
        throw FileActionError(noColumnsMessage);
}

void FinderColumns::cancel()
{
    m_pendingResize.cancel();
}
