#pragma once

#include "platform/Cancellation.h"
#include "utilities/Organizer.h"
#include "workflows/Recipe.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The workflow engine: plans a workflow over the files a user chose, so the plan can be shown before
// anything is written, and renders the images that a workflow's image steps deliver. Stateless; any
// thread may call it. Refusals throw FileActionError with the message shown to the user; a
// cancelled call throws plat::Cancelled. Long work checks its `cancellation` between files.
namespace Delivery {

// What a choice of files and folders yields.
struct Selection {
    QList<Organizer::Item> items; // the accepted files, in the order found
    QStringList omitted;          // names of entries found but not accepted
};

// One planned output.
struct Entry {
    Organizer::Item source;
    QString relative; // a file name, or a folder name, "/" and a file name
    bool operator==(const Entry&) const = default;
};

// What an export of a plan produces.
struct OutputSummary {
    int files = 0;
    int sheets = 0;
    bool proofs = false; // rendered images with contact sheets: only the wording changes
    // "40 proofs + 2 contact sheets", "1 file".
    QString description() const;
};

struct Plan {
    Recipe recipe;
    QList<Entry> rows;
    int skipped = 0;     // excluded for any reason but being a duplicate, omitted names included
    int duplicates = 0;  // excluded as exact duplicates
    QStringList omitted; // one line per excluded input: its name and why
    OutputSummary output;

    // "12 ready  ·  3 excluded".
    QString summary() const;
    // "2 duplicates  ·  1 skipped"; empty when nothing was excluded.
    QString exclusionSummary() const;
};

// At most this many entries per selection and items per plan.
constexpr int batchLimit = 5000;
// Larger images need a resize step, which bounds what is decoded.
constexpr qint64 stillPixelLimit = 100'000'000;
// No source this large is decoded even with a resize step: some formats decode at full size before
// they scale, and a small file can claim an enormous picture.
constexpr qint64 absolutePixelLimit = 250'000'000;
// The longest edge of the planning probe and of a picture on a contact sheet.
constexpr int probeEdge = 32;
constexpr int proofEdge = 500;

// The direct files among `urls` and the direct files of the real folders among them, each file once
// even when two paths lead to it. Throws for a location outside the scope, a folder that is no
// working folder, and a 5,001st entry.
Selection selection(const QList<QUrl>& urls, const plat::Cancellation& cancellation = {});

// What a file is from its name's extension alone (never `all`); the file need not exist.
Recipe::Kind kind(const QUrl& url);

// "<file-system number>/<file number>" of the item itself, with "/<birth time>" where the file
// system keeps one: Linux hands a freed file number to the next new item at once, so a folder
// deleted and made again under its name would otherwise pass as the one it replaced. A symbolic
// link is refused.
QString identity(const QUrl& url);

// Refuses a generated folder or file name that is empty, begins with ".", holds "/", ":" or NUL,
// or takes more than 239 bytes in UTF-8.
void component(const QString& name);

// Filters, measures, removes duplicates and names every item for `recipe`, as of `now`; `omitted`
// are the names the selection left out. Only reads.
Plan makePlan(const Recipe& recipe, const QList<Organizer::Item>& items, const QDateTime& now,
              const QStringList& omitted, const plat::Cancellation& cancellation = {});

// Whether a recipe renders every delivered file as an image (it has resize, clean, convert or limit).
bool hasImageStep(const Recipe& recipe);

// An image's width and height as displayed (a quarter-turned photo measures turned), read without
// decoding; with `still`, none unless the file holds exactly one image. None for every problem.
std::optional<QSize> size(const QUrl& url, bool still);

// The first image decoded upright, its longer side at most `maxEdge` when given. Without
// `forProof` the file must hold exactly one image; without `maxEdge` it must be at most 100
// megapixels.
QImage pixels(const QUrl& url, std::optional<int> maxEdge, bool forProof);

// The bytes of `source` rendered by the recipe's image steps: resized, in the output type, and
// compressed to the size limit. The encoder gets the bare pixels only, so no metadata, comment or
// text of the source reaches the result; with the clean step that is verified on the bytes.
QByteArray render(const Recipe& recipe, const QUrl& source, const plat::Cancellation& cancellation = {});

// Draws the pictures among `files` on contact sheets of 4 × 5, "Contact sheet 1.jpg" and on, in
// `folder`; returns how many were written.
int proof(const QList<QUrl>& files, const QUrl& folder, const plat::Cancellation& cancellation = {});

struct Receipt; // Receipt.h

// Carries a plan out into `destination`: every row copied or rendered into a hidden staging folder
// there (".Quorvantelis-<UUID>", this user's alone), the contact sheets drawn, the result checked
// against the plan, zipped when the recipe asks, then moved into place in one step under the
// recipe's name made unique ("Holiday 2", "Holiday.zip"), never replacing anything. Either the whole
// delivery arrives or nothing does: every way out removes the staging folder. A source that differs
// from its planned snapshot stops the run. `progress` gets the number of rows done (1, 2, … in
// order) on the calling thread; cancellation is honoured until the move. Long: never on the main
// thread.
Receipt run(const Plan& plan, const QUrl& destination, const std::function<void(int rows)>& progress = {},
            const plat::Cancellation& cancellation = {});

// What a delivered item holds: for a file, its SHA-256 under the empty key; for a folder, every item
// below it by its relative path ("Images", "Images/a.jpg"), "directory" for a folder and the SHA-256
// for a file, hidden items included but ".DS_Store", which Finder adds. Refuses a folder three levels
// down ("The delivery folder has changed.") and anything that is no file or folder.
QMap<QString, QString> fingerprint(const QUrl& url, const plat::Cancellation& cancellation = {});

// Moves the delivered item of `receipt` to the Trash while it is exactly what the export made: the
// same item (identity), with the same contents (fingerprint), still the same item after hashing.
// Otherwise it stays as it is and "The result has changed. Its contents were left in place." is
// thrown. Long: never on the main thread.
void undo(const Receipt& receipt, const plat::Cancellation& cancellation = {});

} // namespace Delivery
