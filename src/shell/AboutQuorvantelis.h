#pragma once

#include "app/Pages.h"
#include "shell/kit/Color.h"

#include <QString>
#include <QVariant>
#include <QVersionNumber>

#include <vector>

// What the About page says and does, apart from drawing it: this copy's identity, the tips with
// the pages they lead to, the privacy paragraph and the guides shipped with the program.
namespace AboutQuorvantelis {

// "Version 1.4  ·  Build 27" from the two version entries, each used only when it is a text.
QString versionLine(const QVariant& version, const QVariant& build);
// The version line of this copy.
QString versionLine();
// "macOS 26.0  ·  Apple silicon (arm64)"; the patch number only when it is not 0.
QString systemLine(const QVersionNumber& system);
// The system line of the Mac this copy runs on.
QString systemLine();

struct Tip {
    QString symbol;
    Color::Adaptive color;
    QString title;
    QString detail;
    QString page; // the page it opens
};
// The four "Getting started" tips; the first follows the Quick Look mute setting.
std::vector<Tip> tips();
// Whether the tips read the setting under `key`.
bool tipsFollow(const QString& key);

struct Guide {
    QString file; // shipped as <file>.md
    QString title;
    QString symbol;
};
const std::vector<Guide>& guides();
// Where the guide's file is shipped; empty when this build has none.
QString guidePath(const Guide& guide);
// Opens the guide's file with its default application, or shows it in Finder when that fails;
// nothing without the file.
void openGuide(const Guide& guide);
// Shows this copy of the program selected in Finder.
void revealApplication();

inline const QString name = QStringLiteral("Quorvantelis");
inline const QString privacyTitle = QStringLiteral("Privacy & permissions");
inline const QString privacyText =
    QStringLiteral("Quorvantelis stores settings on this Mac and uses Apple Vision to recognize text locally. It "
                   "doesn’t log your keystrokes. Some tools need permission to control apps, capture a selection "
                   "or manage audio.");
inline const QString privacyLink = QStringLiteral("Review permissions");
inline const QString permissionsPage = Pages::permissions;

} // namespace AboutQuorvantelis
