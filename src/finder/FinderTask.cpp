/*
 * Holds the fixed facts about each file task in one compile-time table and answers questions about
 * tasks from it. A task's numeric value is its row's index, which makes reading its title, hint,
 * section or target a plain array access; a compile-time check guards that match. The other
 * direction, from text to task, searches the rows one by one. Ids aren't stored: id() puts a
 * prefix before the case name and fromId() takes it off again.
 */
#include "finder/FinderTask.h"

namespace FinderTasks {

namespace {

using T = FinderTask;

// The two hints that many tasks share.
constexpr const char* folderHint = "Use a selected folder or the front Finder window.";
constexpr const char* selectionHint = "Use your Finder selection or choose items when prompted.";

// One task's entry. The strings are literals held by pointer, which lets the whole table be
// constexpr and be checked at compile time; they become QString only when asked for. caseName is
// the enumerator's spelling, except that delete_ is stored as "delete".
struct Row {
    FinderTask task;
    const char* caseName;
    const char* title;
    const char* hint;
    const char* section;
    Target target;
};

// The one table of the tasks, in their fixed order.
// clang-format off
constexpr Row rows[] = {
        {T::newFile, "newFile", "New text file", folderHint, "Create", Target::folder},
        {T::newFolder, "newFolder", "New folder inside", folderHint, "Create", Target::folder},
        {T::fromTemplate, "fromTemplate", "New from template", "Copy a template file or folder. Expand {date}, {time} and {datetime}.", "Create", Target::folder},
        {T::pasteFile, "pasteFile", "Paste text or image as a file", "Save the clipboard as a PNG, plain text or Markdown.", "Create", Target::folder},
        {T::newWindow, "newWindow", "Open in a new Finder window", folderHint, "Navigation", Target::folder},
        {T::terminal, "terminal", "Open in Terminal", folderHint, "Navigation", Target::folder},
        {T::openWith, "openWith", "Open with another app", selectionHint, "Navigation", Target::items},
        {T::invert, "invert", "Invert selection", selectionHint, "Navigation", Target::frontWindow},
        {T::resize, "resize", "Fit columns to filenames", "Ask Finder to size all columns in the current window.", "Navigation", Target::frontWindow},
        {T::hidden, "hidden", "Show or hide hidden files", "Switch visibility in Finder using ⇧⌘.", "Navigation", Target::frontWindow},
        {T::cut, "cut", "Cut files", "Remember a selection privately until you paste or quit.", "Organize", Target::items},
        {T::paste, "paste", "Paste cut files", "Move the last cut selection here after confirmation.", "Organize", Target::folder},
        {T::move, "move", "Move to folder", selectionHint, "Organize", Target::items},
        {T::copy, "copy", "Copy to folder", selectionHint, "Organize", Target::items},
        {T::moveHere, "moveHere", "Move files here", folderHint, "Organize", Target::folder},
        {T::copyHere, "copyHere", "Copy files here", folderHint, "Organize", Target::folder},
        {T::savedMove, "savedMove", "Move to favorite", "Choose from your saved destinations.", "Organize", Target::items},
        {T::savedCopy, "savedCopy", "Copy to favorite", "Choose from your saved destinations.", "Organize", Target::items},
        {T::combine, "combine", "Combine folders", "Move contents into the first folder by name. Keep the source folders.", "Organize", Target::items},
        {T::flatten, "flatten", "Flatten folder", "Bring visible nested files to the top level. Keep all subfolders.", "Organize", Target::items},
        {T::compare, "compare", "Compare file contents", "Group two or more files by their SHA-256 digest.", "Inspect", Target::items},
        {T::info, "info", "File details", "Size, dates, dimensions and app details in a selectable report.", "Inspect", Target::items},
        {T::path, "path", "Copy path", selectionHint, "Copy", Target::items},
        {T::fileURL, "fileURL", "Copy file URL", selectionHint, "Copy", Target::items},
        {T::markdown, "markdown", "Copy Markdown link", selectionHint, "Copy", Target::items},
        {T::names, "names", "Copy filename", selectionHint, "Copy", Target::items},
        {T::text, "text", "Copy text contents", "Combine UTF-8 files up to 8 MB in total.", "Copy", Target::items},
        {T::tree, "tree", "Copy folder tree", "List visible files and subfolders as a text diagram.", "Copy", Target::items},
        {T::checksum, "checksum", "Copy checksum", "Choose SHA-256, SHA-384, SHA-512, SHA-1, MD5 or CRC32.", "Inspect", Target::items},
        {T::dimensions, "dimensions", "Copy dimensions", "Width × height in pixels for images and video.", "Inspect", Target::items},
        {T::size, "size", "Copy file size", selectionHint, "Inspect", Target::items},
        {T::created, "created", "Copy creation date", selectionHint, "Inspect", Target::items},
        {T::modified, "modified", "Copy last modified date", selectionHint, "Inspect", Target::items},
        {T::added, "added", "Copy date added", selectionHint, "Inspect", Target::items},
        {T::appID, "appID", "Copy app identifier", selectionHint, "Apps & development", Target::items},
        {T::version, "version", "Copy app version", selectionHint, "Apps & development", Target::items},
        {T::appStore, "appStore", "Find on the App Store", selectionHint, "Apps & development", Target::items},
        {T::appStoreLink, "appStoreLink", "Copy App Store link", selectionHint, "Apps & development", Target::items},
        {T::git, "git", "Reveal Git root", selectionHint, "Apps & development", Target::items},
        {T::github, "github", "Open on GitHub", "Open the selected path at its committed revision.", "Apps & development", Target::items},
        {T::symlink, "symlink", "Make symbolic link", "Create a link beside each original.", "Apps & development", Target::items},
        {T::original, "original", "Reveal link target", selectionHint, "Apps & development", Target::items},
        {T::color, "color", "Set folder tag color", "Apply a Finder label to the selected folders.", "Manage", Target::items},
        {T::lock, "lock", "Lock files", selectionHint, "Manage", Target::items},
        {T::unlock, "unlock", "Unlock files", selectionHint, "Manage", Target::items},
        {T::touch, "touch", "Update modified date", selectionHint, "Manage", Target::items},
        {T::executable, "executable", "Make executable", "Give the file owner permission to execute it.", "Manage", Target::items},
        {T::lower, "lower", "Lowercase extensions", "Rename only the suffix of each selected file.", "Manage", Target::items},
        {T::removeGPS, "removeGPS", "Save a copy without location", "Keep originals. Supports JPEG, PNG, HEIC and TIFF.", "Images & documents", Target::items},
        {T::removeMetadata, "removeMetadata", "Save a copy without metadata", "Keep originals. Supports JPEG, PNG, HEIC and TIFF.", "Images & documents", Target::items},
        {T::codes, "codes", "Copy QR codes and barcodes", "Read codes in selected images without opening their links.", "Images & documents", Target::items},
        {T::aiName, "aiName", "Rename with Apple Intelligence", "Review suggested names for images and PDFs before applying.", "Images & documents", Target::items},
        {T::share, "share", "Share selection", selectionHint, "Send", Target::items},
        {T::airDrop, "airDrop", "AirDrop selection", selectionHint, "Send", Target::items},
        {T::mail, "mail", "Email selection", "Create an email draft with the attached files.", "Send", Target::items},
        {T::shortcut, "shortcut", "Run Shortcut with files", selectionHint, "Send", Target::items},
        {T::printFiles, "printFiles", "Print files", selectionHint, "Send", Target::items},
        {T::trash, "trash", "Move to Trash", selectionHint, "Manage", Target::items},
        {T::delete_, "delete", "Delete permanently", "Requires confirmation. Skips the Trash.", "Manage", Target::items},
};
// clang-format on

constexpr bool inOrder()
{
    // Counts the rows as they pass, and each row's task has to equal it. With newFolder placed
    // first, its value 1 would meet index 0 and the check would fail.
    int index = 0;
    for (const Row& entry : rows)
        if (static_cast<int>(entry.task) != index++)
            return false;
    // After the loop, index is the number of rows. A new task needs an enumerator, a row at the
    // same position and this number raised by one; a row added without raising it stops the build
    // at the assertion below.
    return index == 59;
}
static_assert(inOrder(), "the table lists every task once, in the enumeration's order");

// Relies on the order checked above and does no range check of its own, so the task has to be one
// of the enumerators. FinderTask::path has the value 22 and reads rows[22].
const Row& row(FinderTask task)
{
    return rows[static_cast<int>(task)];
}

// Compares the text with what `key` makes of each row, in table order, and returns the first
// match. The comparison is exact and case-sensitive, so "Copy Path" doesn't find the title "Copy
// path".
template <typename Key> std::optional<FinderTask> lookup(const QString& text, Key key)
{
    for (const Row& entry : rows)
        if (key(entry) == text)
            return entry.task;
    return std::nullopt;
}

} // namespace

const std::vector<FinderTask>& all()
{
    // Filled from the rows on the first call and kept from then on, so callers may hold the
    // returned reference while the program runs.
    static const std::vector<FinderTask> tasks = [] {
        std::vector<FinderTask> list;
        for (const Row& entry : rows)
            list.push_back(entry.task);
        return list;
    }();
    return tasks;
}

QString title(FinderTask task)
{
    return QString::fromUtf8(row(task).title);
}

// Latin-1 is enough here because the case names are plain ASCII; the hints are read as UTF-8,
// which text such as "Width × height" needs.
QString caseName(FinderTask task)
{
    return QString::fromLatin1(row(task).caseName);
}

// FinderTask::removeGPS gives "files.removeGPS". A change of the prefix also has to be made in
// fromId(), together with the length it cuts off.
QString id(FinderTask task)
{
    return QStringLiteral("files.") + caseName(task);
}

QString hint(FinderTask task)
{
    return QString::fromUtf8(row(task).hint);
}

// Rows of one section aren't always next to each other: "Inspect" holds compare and info, then
// continues at checksum after the "Copy" rows, and "Manage" comes back at trash. Code that groups
// tasks by section has to collect by name, not by a change from one row to the next.
QString section(FinderTask task)
{
    return QString::fromUtf8(row(task).section);
}

Target target(FinderTask task)
{
    return row(task).target;
}

// Not derived from the target: invert also works on the front window but isn't included.
bool access(FinderTask task)
{
    return task == FinderTask::resize || task == FinderTask::hidden;
}

std::optional<FinderTask> fromTitle(const QString& text)
{
    return lookup(text, [](const Row& entry) { return QString::fromUtf8(entry.title); });
}

std::optional<FinderTask> fromId(const QString& text)
{
    // Without the prefix there is no match, even for a valid case name: "trash" gives none, while
    // "files.trash" loses its first six characters and finds FinderTask::trash.
    if (!text.startsWith(QLatin1String("files.")))
        return std::nullopt;
    return fromCaseName(text.mid(6));
}

// The stored name is compared, not the enumerator's spelling, so "delete" finds delete_ and
// "delete_" finds nothing.
std::optional<FinderTask> fromCaseName(const QString& text)
{
    return lookup(text, [](const Row& entry) { return QString::fromLatin1(entry.caseName); });
}

} // namespace FinderTasks
