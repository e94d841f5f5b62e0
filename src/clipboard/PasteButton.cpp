/*
 * Derives a paste button's title, state and help from the model's destination and queue and the
 * Accessibility permission, changing neither.
 */
#include "clipboard/PasteButton.h"

#include "app/Center.h"
#include "clipboard/PasteKit.h"

PasteButton PasteButton::make(const PasteKit& model, const Center& permissions, bool next)
{
    PasteButton button;
    button.next = next;
    button.locked = permissions.state(PermissionKey::accessibility()) != PermissionState::granted;
    const QString base = next ? nextTitle : plainTitle;
    const QString name = model.destination() ? model.destination()->localizedName() : QString();
    const bool destined = !name.isEmpty();
    button.title = destined ? base + QStringLiteral(" into ") + name : base;
    // A destination with an empty name counts as none. Paste-next also needs a queued item, even
    // while locked. With Accessibility granted and an application called Editor, the plain button
    // reads "Paste plain into Editor".
    const bool waitsForField = !button.locked && !destined;
    button.enabled = next ? !model.queue().isEmpty() && !waitsForField : !waitsForField;
    button.prominent = next && button.enabled;
    if (button.locked)
        button.help = lockedHelp;
    else if (!destined)
        button.help = noDestinationHelp;
    else
        button.help = button.title + QStringLiteral(" and replace the clipboard");
    return button;
}
