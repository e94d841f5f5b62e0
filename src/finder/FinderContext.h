#pragma once

#include <QObject>

#include <exception>
#include <functional>

class FinderBridge;
class FinderPrompts;
class FinderResults;
class FinderTransfer;

namespace finder {

// How a task's work ends: no failure, or the failure to show. Called once, on the main thread
// (also when the user cancelled).
using Done = std::function<void(std::exception_ptr failure)>;

} // namespace finder

// What every task family of the Finder module works with, owned by the module.
struct FinderContext {
    // Background work and delayed steps are dropped once it is gone.
    QObject& owner;
    const FinderBridge& bridge;
    const FinderPrompts& prompts;
    FinderResults& results;
    FinderTransfer& transfers;
    // Installed by the permission gate: whether Finder may be asked for its selection.
    const std::function<bool()>& finderAuthorized;

    // Whether Finder may be scripted; false while no gate is installed.
    bool authorized() const { return finderAuthorized && finderAuthorized(); }
};
