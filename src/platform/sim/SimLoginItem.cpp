/*
 * Tracks a login-item status, with scripted failures and an optional file that carries the status
 * across runs. Both registration calls go through `take`, which journals the call and uses up a
 * pending failure; without one they set the status, which also saves it.
 */
#include "platform/sim/SimLoginItem.h"

#include <QFile>
#include <QSaveFile>

namespace plat {

namespace {

// Indexed by the numeric value of `Status` for both saving and loading, so the order must match
// that enum.
const char* const names[] = {"notRegistered", "enabled", "requiresApproval", "notFound"};

} // namespace

std::optional<QString> SimLoginItem::take(Call call)
{
    m_calls.push_back(call);
    auto failure = std::move(m_failure);
    // A moved-from optional still holds a value, so without this reset the failure would repeat on
    // later calls.
    m_failure.reset();
    return failure;
}

std::optional<QString> SimLoginItem::registerMainApp()
{
    if (auto failure = take(Call::registerApp))
        return failure;
    setStatus(m_needsApproval ? Status::requiresApproval : Status::enabled);
    return std::nullopt;
}

std::optional<QString> SimLoginItem::unregisterMainApp()
{
    if (auto failure = take(Call::unregisterApp))
        return failure;
    setStatus(Status::notRegistered);
    return std::nullopt;
}

void SimLoginItem::setStatus(Status status)
{
    m_status = status;
    save();
}

void SimLoginItem::approve()
{
    if (m_status == Status::requiresApproval)
        setStatus(Status::enabled);
}

void SimLoginItem::persistTo(const QString& path)
{
    // The path is kept even if the file cannot be opened yet, so the next status change creates
    // it. Unrecognised text leaves the status as it was.
    m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray stored = file.read(64).trimmed();
    for (int i = 0; i < 4; ++i)
        if (stored == names[i])
            m_status = Status(i);
}

void SimLoginItem::save() const
{
    if (m_path.isEmpty())
        return;
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && file.write(names[int(m_status)]) > 0)
        file.commit();
}

void SimLoginItem::reset()
{
    // Assigned directly rather than through `setStatus`, so a reset does not overwrite the stored
    // file.
    m_status = Status::notRegistered;
    m_needsApproval = false;
    m_failure.reset();
    m_calls.clear();
    m_path.clear();
}

} // namespace plat
