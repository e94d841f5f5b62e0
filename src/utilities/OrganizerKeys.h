#pragma once

#include <QString>

// The organizer module's tool ids and setting keys, declared once. A toggle's, choice's or
// field's id is also the key its value is stored under.
namespace OrganizerKeys {

inline const QString folder = QStringLiteral("organizer.folder");
inline const QString archive = QStringLiteral("organizer.archive");
inline const QString age = QStringLiteral("organizer.age");
inline const QString lower = QStringLiteral("organizer.lower");
inline const QString ics = QStringLiteral("organizer.ics");
inline const QString alarms = QStringLiteral("organizer.alarms");
inline const QString review = QStringLiteral("organizer.review");
inline const QString eject = QStringLiteral("organizer.eject");
inline const QString exclusions = QStringLiteral("organizer.exclusions");
inline const QString trash = QStringLiteral("organizer.trash");
inline const QString mount = QStringLiteral("organizer.mount");

} // namespace OrganizerKeys
