#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>

// The record of one running input lock; its presence is the input-locked state.
struct InputLockSafety {
    // How long a lock lasts, in seconds.
    static constexpr int length = 120;
    static constexpr double watchdogInterval = 0.5;
    // Presses of Command that end a lock.
    static constexpr int exitPresses = 6;
    static constexpr std::uint16_t escapeKey = 53;

    // The card on each screen.
    static constexpr double cardMaxWidth = 436;
    static constexpr double cardMargin = 16;
    static constexpr double cardHeight = 96;
    // From the top of the visible frame to the card's bottom edge.
    static constexpr double cardDrop = 116;

    // When the lock began, in monotonic seconds.
    double started = 0;
    // Command was held at the last flags change (at the start: whether it was held then).
    bool commandDown = false;
    // Presses of Command counted so far.
    int presses = 0;

    // Whole seconds since the lock began.
    int elapsed() const;
    bool isOver() const { return elapsed() >= length; }
    // The time left as minutes and seconds, "2:00" down to "0:00".
    QString remaining() const;

    // The card's rectangle on a screen, bottom-left coordinates, from the screen's visible frame.
    static QRectF cardRect(const QRectF& visibleFrame);
    // title + "  ·  Input paused  ·  " + time left.
    static QString statusLine(const QString& title, const QString& remaining);
};
