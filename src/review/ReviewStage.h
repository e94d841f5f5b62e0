#pragma once

#include "platform/MenuModel.h"
#include "review/ReviewMark.h"
#include "review/ReviewMovie.h"

#include <QList>
#include <QString>

#include <array>

class MediaReview;
class ReviewClip;

// What the review stage shows and what its controls do, derived afresh from the session and the
// current clip each time they change; the stage keeps nothing of its own.
namespace ReviewStage {

// The movies the clip buttons step through: the visible ones without the pinned reference.
QList<ReviewMovie> candidates(const MediaReview& model);
bool canStepClips(const MediaReview& model);
// "Compare" is offered with two visible movies; "End comparison" whenever a reference is pinned.
bool canCompare(const MediaReview& model);
QString compareTitle(const MediaReview& model);
// Whether the clip's movie holds exactly this mark.
bool isMarked(const MediaReview& model, const ReviewClip& clip, ReviewMark mark);
// "Pick", or "Remove pick" while it is set.
QString ratingHelp(const QString& name, bool active);

// The header's second line: the facts (or "Video" while loading) and the file's size.
QString details(const ReviewClip& clip);
// "00:01.250 / 00:02".
QString clock(const ReviewClip& clip);
// "0.25×", "1×".
QString speedTitle(float speed);
inline constexpr std::array<float, 5> speeds = {0.25f, 0.5f, 1.0f, 1.5f, 2.0f};

bool canMarkStart(const ReviewClip& clip);
bool canMarkEnd(const ReviewClip& clip);
// Plays, or pauses while playing.
void togglePlayback(ReviewClip& clip);

// The filmstrip's In/Out menu and the edit row's export menu.
plat::MenuModel stripMenu(MediaReview& model, ReviewClip& clip);
plat::MenuModel exportMenu(MediaReview& model, ReviewClip& clip);
// Shows the clip's own file in Finder when it is in the file access scope.
void reveal(const ReviewClip& clip);

inline const QString compare = QStringLiteral("Compare");
inline const QString endComparison = QStringLiteral("End comparison");
inline const QString compareHelp = QStringLiteral("Keep this reference on the left. Browse other takes on the right.");
inline const QString pick = QStringLiteral("Pick");
inline const QString reject = QStringLiteral("Reject");
inline const QString previousClip = QStringLiteral("Previous clip");
inline const QString previousFrame = QStringLiteral("Previous frame");
inline const QString play = QStringLiteral("Play");
inline const QString pause = QStringLiteral("Pause");
inline const QString nextFrame = QStringLiteral("Next frame");
inline const QString nextClip = QStringLiteral("Next clip");
inline const QString playbackSpeed = QStringLiteral("Playback speed");
inline const QString loopRange = QStringLiteral("Loop range");
inline const QString mute = QStringLiteral("Mute playback");
inline const QString unmute = QStringLiteral("Unmute playback");
inline const QString in = QStringLiteral("In");
inline const QString out = QStringLiteral("Out");
inline const QString inHelp = QStringLiteral("Set start at the playhead");
inline const QString outHelp = QStringLiteral("Set end at the playhead");
inline const QString resetHelp = QStringLiteral("Reset In and Out");
inline const QString resetLabel = QStringLiteral("Reset range");
inline const QString exportTitle = QStringLiteral("Export");
inline const QString setIn = QStringLiteral("Set In at playhead");
inline const QString setOut = QStringLiteral("Set Out at playhead");
inline const QString resetInOut = QStringLiteral("Reset In and Out");
inline const QString exportFrame = QStringLiteral("Export frame…");
inline const QString framePng = QStringLiteral("Current frame as PNG…");
inline const QString sheetPng = QStringLiteral("Contact sheet as PNG…");
inline const QString showInFinder = QStringLiteral("Show in Finder");
inline const QString video = QStringLiteral("Video");

} // namespace ReviewStage
