#pragma once

#include "platform/MenuModel.h"
#include "review/ReviewMovie.h"

class MediaReview;

// The context menu of one movie of the review, the same on its gallery tile and on the stage's
// screens: playback for the clip on the stage, reviewing and comparing, rating, exports, the picks'
// folder actions, revealing and removing. Built afresh from the session each time it opens; each
// entry reads what it needs (the playhead, In and Out) when it is chosen.
namespace ReviewMenu {

plat::MenuModel build(MediaReview& model, const ReviewMovie& movie);

// "All picks (3)".
QString picksTitle(qsizetype count);

inline const QString play = QStringLiteral("Play");
inline const QString pause = QStringLiteral("Pause");
inline const QString mute = QStringLiteral("Mute playback");
inline const QString unmute = QStringLiteral("Unmute playback");
inline const QString review = QStringLiteral("Review this clip");
inline const QString endComparison = QStringLiteral("End comparison");
inline const QString useAsReference = QStringLiteral("Use as reference");
inline const QString compareWithCurrent = QStringLiteral("Compare with current clip");
inline const QString markPick = QStringLiteral("Mark as pick");
inline const QString removePick = QStringLiteral("Remove pick");
inline const QString markRejected = QStringLiteral("Mark as rejected");
inline const QString clearRejection = QStringLiteral("Clear rejection");
inline const QString saveFrame = QStringLiteral("Save current frame…");
inline const QString contactSheet = QStringLiteral("Make contact sheet…");
inline const QString previewZip = QStringLiteral("Preview ZIP of full original, including audio…");
inline const QString showInFinder = QStringLiteral("Show in Finder");
inline const QString remove = QStringLiteral("Remove from review");

} // namespace ReviewMenu
