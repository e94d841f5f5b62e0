/*
 * Builds the table of Services menu entries on the first call and hands out that same table
 * afterwards. The entries for a single file task are made from a FinderTask and carry its id in
 * their last field, while the two link entries carry keys from FinderKeys instead.
 */
#include "finder/FinderServices.h"

#include "finder/FinderKeys.h"
#include "finder/FinderTask.h"

namespace FinderServices {

namespace {

const QString fileType = QStringLiteral("public.file-url");
const QString textType = QStringLiteral("public.utf8-plain-text");
const QString pngType = QStringLiteral("public.png");
const QString tiffType = QStringLiteral("public.tiff");

// These entries share filesMessage, so the id is what tells them apart: FinderTask::path gives
// "files.path".
plat::Services::Declaration task(const QString& title, FinderTask task)
{
    return {QStringLiteral("Quorvantelis: ") + title, filesMessage, {fileType}, FinderTasks::id(task)};
}

} // namespace

const std::vector<plat::Services::Declaration>& entries()
{
    static const std::vector<plat::Services::Declaration> table{
        task(QStringLiteral("Copy Path"), FinderTask::path),
        task(QStringLiteral("Copy Checksum"), FinderTask::checksum),
        task(QStringLiteral("File Details"), FinderTask::info),
        task(QStringLiteral("Move to Folder"), FinderTask::move),
        task(QStringLiteral("Copy to Folder"), FinderTask::copy),
        {QStringLiteral("Quorvantelis: Open Links"), linksMessage, {textType}, FinderKeys::filesOpenURLs},
        {QStringLiteral("Quorvantelis: Copy Links"), linksMessage, {textType}, FinderKeys::filesCopyURLs},
        {QStringLiteral("Quorvantelis: Actions…"), contextMessage, {fileType, textType, pngType, tiffType}, QString()},
    };
    return table;
}

} // namespace FinderServices
