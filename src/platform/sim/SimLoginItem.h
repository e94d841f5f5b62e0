#pragma once

#include "platform/LoginItem.h"

#include <QString>

#include <optional>
#include <vector>

namespace plat {

// The login-item registration of this application on the simulated Mac. Registering enables it,
// or leaves it waiting for the user's approval when the test side says so; either call can be
// made to fail once. The app keeps the status in a file of its home, so it survives a relaunch.
class SimLoginItem {
public:
    using Status = LoginItem::Status;
    enum class Call { registerApp, unregisterApp };

    Status status() const { return m_status; }
    std::optional<QString> registerMainApp();
    std::optional<QString> unregisterMainApp();

    // Arrange.
    void setStatus(Status status);
    // Registering from now on needs the user's approval in System Settings.
    void setNeedsApproval(bool needs) { m_needsApproval = needs; }
    // The next call fails with this description and changes nothing.
    void failNext(const QString& description) { m_failure = description; }
    // The user approves the waiting item in System Settings.
    void approve();
    void persistTo(const QString& path);

    // Read.
    const std::vector<Call>& calls() const { return m_calls; }

    void reset();

private:
    std::optional<QString> take(Call call);
    void save() const;

    Status m_status = Status::notRegistered;
    bool m_needsApproval = false;
    std::optional<QString> m_failure;
    std::vector<Call> m_calls;
    QString m_path;
};

} // namespace plat
