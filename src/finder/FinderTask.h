#pragma once

#include <QString>

#include <optional>
#include <vector>

// The file tasks of the Finder family, in their fixed order (the order of the catalogue). Each is
// the catalogue tool "files." followed by its case name; its raw value is its title, which also
// identifies it.
enum class FinderTask {
    newFile,
    newFolder,
    fromTemplate,
    pasteFile,
    newWindow,
    terminal,
    openWith,
    invert,
    resize,
    hidden,
    cut,
    paste,
    move,
    copy,
    moveHere,
    copyHere,
    savedMove,
    savedCopy,
    combine,
    flatten,
    compare,
    info,
    path,
    fileURL,
    markdown,
    names,
    text,
    tree,
    checksum,
    dimensions,
    size,
    created,
    modified,
    added,
    appID,
    version,
    appStore,
    appStoreLink,
    git,
    github,
    symlink,
    original,
    color,
    lock,
    unlock,
    touch,
    executable,
    lower,
    removeGPS,
    removeMetadata,
    codes,
    aiName,
    share,
    airDrop,
    mail,
    shortcut,
    printFiles,
    trash,
    delete_
};

namespace FinderTasks {

// What a task works on: one folder, the front Finder window itself, or the items at hand.
enum class Target { folder, frontWindow, items };

// Every task, in the fixed order.
const std::vector<FinderTask>& all();

// The title (raw value).
QString title(FinderTask task);
// The case name, as in the id and the Services user data ("removeGPS").
QString caseName(FinderTask task);
// "files." + the case name.
QString id(FinderTask task);
// The one-line explanation shown as the catalogue row's detail.
QString hint(FinderTask task);
// The catalogue section.
QString section(FinderTask task);
Target target(FinderTask task);
// Whether the task needs Accessibility access.
bool access(FinderTask task);

// The task with this exact title, id or case name; none for any other text.
std::optional<FinderTask> fromTitle(const QString& title);
std::optional<FinderTask> fromId(const QString& id);
std::optional<FinderTask> fromCaseName(const QString& name);

} // namespace FinderTasks
