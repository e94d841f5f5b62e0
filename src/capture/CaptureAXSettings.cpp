// Flipping a switch in a System Settings pane, pressing first the button that reveals it.

#include "capture/CaptureAX.h"
#include "capture/CaptureAXPrimitives.h"

#include "capture/CaptureSystem.h"
#include "platform/Dialogs.h"

#include <QSet>

#include <memory>

namespace CaptureAX {

namespace {

namespace Attr = plat::AX::Attribute;

constexpr int walkDepth = 18;
constexpr int walkLimit = 430;
const QString systemSettings = QStringLiteral("com.apple.systempreferences");
const QStringList switchRoles = {QStringLiteral("AXCheckBox"), QStringLiteral("AXSwitch")};
const QStringList buttonRoles = {QStringLiteral("AXButton"), QStringLiteral("AXLink")};

// The state of one toggle() call, shared by all its tries. Because pressed survives from one try
// to the next, a button that already opened something is not pressed again.
struct Search {
    QString firstLabel;
    QStringList labels; // lower-cased
    QStringList buttons;
    QSet<QString> pressed;
};

// Blanks (spaces of every width and tabs), full stops and ellipses around a button's title
// ("Night Shift…") do not count.
QString trimmedTitle(const QString& title)
{
    const auto trimmed = [](QChar c) {
        return c.category() == QChar::Separator_Space || c == QLatin1Char('\t') || c == QLatin1Char('.') ||
               c == QChar(0x2026);
    };
    // For " Night Shift… " (14 characters) start stops at 1 and end falls from 14 to 12, so
    // sliced(1, 11) gives "Night Shift". The inner blank stays.
    qsizetype start = 0;
    qsizetype end = title.size();
    while (start < end && trimmed(title[start]))
        ++start;
    // The bound on start matters for a title made of nothing but such characters: start has
    // already reached end, and the result is empty.
    while (end > start && trimmed(title[end - 1]))
        --end;
    return title.sliced(start, end - start);
}

// One look at the focused window: true once the switch was pressed.
bool attempt(Search& search)
{
    const auto application = app(systemSettings);
    if (!application)
        return false;
    const auto window = element(*application, Attr::focusedWindow);
    if (!window)
        return false;
    // Both loops below use this one snapshot. Switches come first, so a button is pressed only
    // when no switch could be.
    const Elements walked = walk({*window}, walkDepth, walkLimit);
    for (const plat::AXElement& element : walked) {
        if (!switchRoles.contains(string(element, Attr::role)))
            continue;
        // Labels are stored lower-cased, so the element's texts are lowered too. If the press is
        // refused, the search goes on with the next switch.
        if ((search.labels.contains(string(element, Attr::title).toLower()) ||
             search.labels.contains(string(element, Attr::description).toLower())) &&
            element.perform(plat::AX::Action::press) == plat::AX::success)
            return true;
    }
    for (const plat::AXElement& element : walked) {
        if (!buttonRoles.contains(string(element, Attr::role)))
            continue;
        const QString title = trimmedTitle(string(element, Attr::title));
        // Unlike the switch labels, button titles must match in case as well.
        if (!search.buttons.contains(title) || search.pressed.contains(title))
            continue;
        // A refused press is not recorded, which lets a later try press the same button again.
        // After a successful one the loop ends, because the snapshot may no longer match the
        // window; the next try walks it afresh after the pause.
        if (element.perform(plat::AX::Action::press) == plat::AX::success) {
            search.pressed.insert(title);
            break;
        }
    }
    return false;
}

// The shared pointer keeps the search alive between pauses, after toggle() has returned. The
// message appears once, when try number switchAttempts has failed too.
void tryFrom(int attemptNumber, std::shared_ptr<Search> search)
{
    pause(switchPause, [attemptNumber, search] {
        if (attempt(*search))
            return;
        if (attemptNumber < switchAttempts) {
            tryFrom(attemptNumber + 1, search);
            return;
        }
        plat::Dialogs::showMessage(QStringLiteral("Couldn’t find ") + search->firstLabel,
                                   QStringLiteral("Check the open settings pane. This feature needs a compatible "
                                                  "device and English control labels."));
    });
}

} // namespace

void toggle(const QString& pane, const QStringList& labels, const QStringList& buttons)
{
    // The pane is requested before the first pause, so the tries look at whatever window System
    // Settings has focused by then.
    CaptureSystem::pane(pane);
    auto search = std::make_shared<Search>();
    // value(0) gives an empty string for an empty list, where indexing would be out of range. The
    // original case is kept for the message.
    search->firstLabel = labels.value(0);
    for (const QString& label : labels)
        search->labels.append(label.toLower());
    search->buttons = buttons;
    tryFrom(1, search);
}

} // namespace CaptureAX
