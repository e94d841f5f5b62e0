#pragma once

#include <QString>

class Center;
class PasteKit;

// What a paste button of the clipboard studio shows and does: the paste-next button of the queue
// or the plain-text paste button of the header. Derived afresh from the model and the permission
// states each time it is made; a missing Accessibility permission leaves the button enabled (with
// a lock), so that pressing it reaches the permission gate.
struct PasteButton {
    bool next = false;
    QString title;
    bool enabled = true;
    bool locked = false;
    bool prominent = false;
    QString help;

    bool operator==(const PasteButton&) const = default;

    static PasteButton make(const PasteKit& model, const Center& permissions, bool next);
    // The tool a press runs.
    QString tool() const { return next ? nextTool : plainTool; }

    static inline const QString nextTool = QStringLiteral("studio.next");
    static inline const QString plainTool = QStringLiteral("studio.plain");
    static inline const QString nextTitle = QStringLiteral("Paste");
    static inline const QString plainTitle = QStringLiteral("Paste plain");
    static inline const QString lockedHelp = QStringLiteral("Set up Accessibility for paste");
    static inline const QString noDestinationHelp = QStringLiteral("Select a text field in another app first");
};
