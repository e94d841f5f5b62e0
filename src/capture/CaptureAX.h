#pragma once

#include <QString>

// The capture module's automation of other applications through Accessibility.
namespace CaptureAX {

// How often, and how long apart, the AirDrop sheet is looked for.
inline constexpr int recipientAttempts = 8;
inline constexpr double recipientPause = 0.6;

// Moves the focus of the system's AirDrop sheet to the device named by "sharing.recipient", once
// the sheet shows it. Returns at once; does nothing without a name or Accessibility trust.
void focusRecipient();

} // namespace CaptureAX
