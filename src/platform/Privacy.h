#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace plat {

// The privacy database: which protected services this application may use. Checks never prompt;
// requests may show the system's prompt.
namespace Privacy {

// Accessibility: whether this process is a trusted accessibility client.
bool isTrusted();
// Asks for Accessibility trust; the system shows its prompt when it has not been refused.
void promptForTrust();

// Screen Recording, as granted when this process started.
bool screenCapturePreflight();
// Asks for Screen Recording (prompts once); blocking, so called off the main thread.
bool requestScreenCapture();

// Screen Recording switched on for this application since it started: it takes effect when the
// application starts again (the Mac then offers to quit and reopen it).
bool screenCaptureAfterRelaunch();

// Input Monitoring check: 0 granted, 1 denied, 2 never asked.
int inputAccess();
// Asks for Input Monitoring; blocking, so called off the main thread.
bool requestInputAccess();
// Input Monitoring switched on since this application started, in effect once it starts again.
bool inputAccessAfterRelaunch();

// Apple Event status codes of the automation check.
inline constexpr int noErr = 0;
inline constexpr int errAEEventNotPermitted = -1743;
inline constexpr int errAEEventWouldRequireUserConsent = -1744;
inline constexpr int procNotFound = -600;

// Whether this application may send Apple Events to `bundleId` (asking the user when `ask`).
// The check runs off the main thread, on one worker that takes the checks in turn; `done` is called
// once on the main thread, unless `context` is gone by then or the check never answers.
void determineAutomation(const QString& bundleId, bool ask, QObject* context, std::function<void(int status)> done);
// Test side: waits until every check queued so far has run (its answer may still be on its way).
void waitForChecks();

} // namespace Privacy

} // namespace plat
