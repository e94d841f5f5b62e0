#pragma once

#include "platform/MenuModel.h"

#include <QList>
#include <QString>
#include <QUrl>

class MediaReview;

// What the "Media Review" page decides beyond drawing: its counts, which drops it takes, how it
// clears a review and reveals a file, and the "Organize picks" menu. Pure functions of the
// session; the page keeps nothing of its own.
namespace ReviewPage {

// "1 clip", "2 clips".
QString clipCount(qsizetype count);
// A drop is taken whole when it holds at least one URL and every URL names a local file.
bool accepts(const QList<QUrl>& dropped);
// Shows the file in Finder when it is a file URL in the file access scope, as given and with its
// links resolved; anything else does nothing and says nothing.
void reveal(const QUrl& url);
// Clears the review: at once when nothing is rated or trimmed, else only once the user confirms.
void clear(MediaReview& model);
// The "Organize picks" items: the ZIP preview while the studio hub offers it (then, in the
// toolbar's form, a separator), copying and moving the originals.
enum class OrganizeForm { toolbar, submenu };
plat::MenuModel organizeMenu(MediaReview& model, OrganizeForm form);

inline const QString title = QStringLiteral("Media Review");
inline const QString previewZip = QStringLiteral("Preview ZIP of full originals, including audio…");
inline const QString copyOriginals = QStringLiteral("Copy full originals to folder…");
inline const QString moveOriginals = QStringLiteral("Move originals to folder…");
inline const QString organizePicks = QStringLiteral("Organize picks");
inline const QString organizeHelp =
    QStringLiteral("Mark a clip as a pick, then copy it or move the original to a chosen folder.");
inline const QString clearTitle = QStringLiteral("Clear this review?");
inline const QString clearText =
    QStringLiteral("This discards picks, rejects and In/Out marks. Your files stay where they are.");
inline const QString clearButton = QStringLiteral("Clear Review");
inline const QString clearHelp = QStringLiteral("Clear review");
inline const QString noClips = QStringLiteral("No clips in this view.");
inline const QString showAll = QStringLiteral("Show all");
inline const QString showInFinder = QStringLiteral("Show in Finder");
inline const QString cancel = QStringLiteral("Cancel");

} // namespace ReviewPage
