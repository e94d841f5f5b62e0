#pragma once

#include <QString>

// What an input lock shows while it runs: a panel on every screen, each with a card that says how
// to get out. Drawn by the view layer (InputLockView); closing it orders every panel out.
class InputLockCards {
public:
    virtual ~InputLockCards() = default;

    virtual int panelCount() const = 0;
    // Every panel reports itself visible.
    virtual bool allVisible() const = 0;
    // The first panel that fails, in order: hidden, off the active space or on no screen.
    virtual bool anyBroken() const = 0;
    // The status line of every card.
    virtual void setStatus(const QString& text) = 0;
};
