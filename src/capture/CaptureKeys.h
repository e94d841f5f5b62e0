#pragma once

#include <QString>

// The capture module's tool ids and setting keys (capture, screenshots, notifications, sharing,
// Apple apps, toggles and system), declared once. A toggle's or choice's id is also the key its
// value is stored under.
namespace CaptureKeys {

inline const QString text = QStringLiteral("capture.text");
inline const QString translate = QStringLiteral("capture.translate");
inline const QString codes = QStringLiteral("capture.codes");
inline const QString clipCodes = QStringLiteral("capture.clipCodes");
inline const QString color = QStringLiteral("capture.color");
inline const QString format = QStringLiteral("capture.format");

inline const QString screenshotsFolder = QStringLiteral("screenshots.folder");
inline const QString screenshotsOpen = QStringLiteral("screenshots.open");
inline const QString screenshotsViewer = QStringLiteral("screenshots.viewer");
inline const QString screenshotsApp = QStringLiteral("screenshots.app");
inline const QString screenshotsName = QStringLiteral("screenshots.name");
// Every setting of the screenshot folder watcher begins so.
inline const QString screenshotsPrefix = QStringLiteral("screenshots.");
// The folder of screenshot automation.
inline const QString screenshotsPath = QStringLiteral("screenshots.path");

inline const QString notificationsClick = QStringLiteral("notifications.click");
inline const QString notificationsClear = QStringLiteral("notifications.clear");
inline const QString notificationsDismiss = QStringLiteral("notifications.dismiss");

inline const QString menuPasswords = QStringLiteral("menuBar.passwords");
inline const QString menuWeather = QStringLiteral("menuBar.weather");
inline const QString menuNow = QStringLiteral("menuBar.now");

inline const QString sharingPreferences = QStringLiteral("sharing.preferences");
inline const QString sharingExtensions = QStringLiteral("sharing.extensions");

inline const QString appleMail = QStringLiteral("apple.mail");
inline const QString appleNotes = QStringLiteral("apple.notes");
inline const QString appleSafari = QStringLiteral("apple.safari");
inline const QString appleTextEdit = QStringLiteral("apple.textedit");
inline const QString appleMaps = QStringLiteral("apple.maps");

inline const QString togglesDark = QStringLiteral("toggles.dark");
inline const QString togglesLow = QStringLiteral("toggles.low");

inline const QString systemSleep = QStringLiteral("system.sleep");
inline const QString systemSaver = QStringLiteral("system.saver");
inline const QString systemEmail = QStringLiteral("system.email");
inline const QString systemRelay = QStringLiteral("system.relay");
inline const QString systemVpn = QStringLiteral("system.vpn");
inline const QString systemDns = QStringLiteral("system.dns");

// Apps left out of the Share menu's selection.
inline const QString hideMail = QStringLiteral("sharing.hideMail");
inline const QString hideMessages = QStringLiteral("sharing.hideMessages");
inline const QString hideAirdrop = QStringLiteral("sharing.hideAirdrop");
// The AirDrop device focused in the sheet.
inline const QString recipient = QStringLiteral("sharing.recipient");

} // namespace CaptureKeys
