/*
 * Builds a folder rule from two chosen folders, checks rules against the disk and against one
 * another, and turns the list into JSON and back. Making a rule records the identity of both
 * folders; verify later compares those records with what is at the paths now. Decoding touches no
 * folder, so a decoded list says nothing about the state of its folders until verify or
 * validateRoutes has run.
 */
#include "workflows/FolderJob.h"

#include "app/DecodingError.h"
#include "app/FileActionError.h"
#include "app/StrictJson.h"
#include "finder/QVFilesPath.h"
#include "platform/Uuid.h"
#include "utilities/Organizer.h"
#include "workflows/Delivery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// The folder at `url` now, refused unless it is still the one of `identity`.
void checkSame(const QUrl& url, const QString& identity)
{
    if (Delivery::identity(Organizer::folder(url)) != identity)
        throw FileActionError(FolderJob::changedMessage);
}

// A URL without an absolute path is refused too: "file:notes" has the file scheme, but its path is
// "notes".
QUrl fileUrl(const QJsonObject& object, QStringView key)
{
    const QUrl url(StrictJson::stringAt(object, key), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || !url.path().startsWith(QLatin1Char('/')))
        throw DecodingError::wrongFormat();
    return url;
}

} // namespace

FolderJob FolderJob::make(const QUrl& source, const QUrl& output, const Recipe& recipe)
{
    recipe.validate();
    const QUrl watched = Organizer::folder(source);
    const QUrl receiving = Organizer::folder(output);
    // By path text: "/a/b" and "/a/bc" are separate folders.
    const QString from = QVFiles::path::of(watched);
    const QString to = QVFiles::path::of(receiving);
    // The added slash makes the prefix end at a whole folder name. With from "/a/b/c" and to
    // "/a/b", from starts with "/a/b/" and the pair is refused.
    if (from == to || from.startsWith(to + QLatin1Char('/')) || to.startsWith(from + QLatin1Char('/')))
        throw FileActionError(separateMessage);
    FolderJob job;
    job.id = QUuid::createUuid();
    job.sourceID = Delivery::identity(watched);
    job.outputID = Delivery::identity(receiving);
    job.source = watched;
    job.output = receiving;
    job.recipe = recipe;
    job.enabled = true;
    return job;
}

void FolderJob::verify() const
{
    checkSame(source, sourceID);
    checkSame(output, outputID);
}

void FolderJob::validateRoutes(const std::vector<FolderJob>& jobs)
{
    // The set has to be complete before any output is tested, since a later rule may watch an
    // earlier one's output. With A to B listed before B to C, the set holds A and B, and the first
    // rule is refused.
    QSet<QString> watched;
    for (const FolderJob& job : jobs)
        if (job.enabled)
            watched.insert(job.sourceID);
    for (const FolderJob& job : jobs) {
        if (!job.enabled)
            continue;
        job.recipe.validate();
        job.verify();
        // By identity alone: an output nested deeper inside a watched folder is not listed by it.
        if (watched.contains(job.outputID))
            throw FileActionError(loopMessage);
    }
}

QJsonObject FolderJob::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), plat::uuidString(id)},
        {QStringLiteral("source"), QString::fromUtf8(source.toEncoded())},
        {QStringLiteral("output"), QString::fromUtf8(output.toEncoded())},
        {QStringLiteral("recipe"), recipe.toJson()},
        {QStringLiteral("sourceID"), sourceID},
        {QStringLiteral("outputID"), outputID},
        {QStringLiteral("enabled"), enabled},
    };
}

FolderJob FolderJob::fromJson(const QJsonValue& value)
{
    const QJsonObject object = StrictJson::object(value);
    FolderJob job;
    job.id = StrictJson::uuidAt(object, u"id");
    job.source = fileUrl(object, u"source");
    job.output = fileUrl(object, u"output");
    job.recipe = Recipe::fromJson(StrictJson::required(object, u"recipe"));
    // Taken as stored, not worked out from the paths: a fresh identity would match whatever folder
    // is there now, and verify could no longer notice a replacement.
    job.sourceID = StrictJson::stringAt(object, u"sourceID");
    job.outputID = StrictJson::stringAt(object, u"outputID");
    job.enabled = StrictJson::booleanAt(object, u"enabled");
    return job;
}

QByteArray FolderJob::encode(const std::vector<FolderJob>& jobs)
{
    QJsonArray list;
    for (const FolderJob& job : jobs)
        list.append(job.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::vector<FolderJob> FolderJob::decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Empty data is a parse error and throws; "[]" gives an empty list.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw DecodingError::wrongFormat();
    std::vector<FolderJob> jobs;
    for (const QJsonValue& element : document.array())
        jobs.push_back(fromJson(element));
    return jobs;
}
