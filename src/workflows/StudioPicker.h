#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace Delivery {
struct Receipt;
}

// The file panels of the workflow tool. Every place a panel returns must pass the file access
// scope rule; a refused choice from an open panel is told in an alert and counts as no choice.
namespace StudioPicker {

// The open panel's answer as file URLs, once each passed the scope rule; none when the panel was
// cancelled or the alert told of a place out of scope.
std::optional<QList<QUrl>> inScope(const std::optional<QStringList>& paths);
// The alert for a place out of scope.
void scopeAlert();

// One folder the user chose, or none.
std::optional<QUrl> folder(const QString& message);
// Lets the user choose where to save `data` (proposing `name`) and writes it there in one step.
// With a receipt it is that export's private lookup file, which may not go into the delivery.
// Cancelling writes nothing and is no error; a place out of scope and a failed write throw.
void write(const QByteArray& data, const QString& name, const Delivery::Receipt* lookup);

inline const QString scopeTitle = QStringLiteral("Choose another location");
inline const QString outsideScope = QStringLiteral("This location is outside Quorvantelis’s file access scope.");
inline const QString lookupMessage =
    QStringLiteral("Private lookup includes full local source paths. Save it outside all shared folders.");

} // namespace StudioPicker
