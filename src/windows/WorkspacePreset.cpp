/*
 * Converts profiles to compact JSON and back, and derives the texts and yes-or-no answers that
 * other code shows or acts on. decode() checks the document and passes each entry to preset(),
 * which calls app() and the small readers above it; a wrong value makes them throw, so a caller
 * gets the whole list or none of it. encode() writes the same keys and shapes that those readers
 * expect, so the two sides have to change together. It reports failure by an empty result instead
 * of an exception.
 */
#include "windows/WorkspacePreset.h"

#include "app/StrictJson.h"
#include "platform/Uuid.h"
#include "workflows/StudioKeys.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The same text as WorkspacePage::separator, so the start summary and the page's other summaries
// are joined alike.
const QString separator = QStringLiteral("  ·  ");

// `one` is the complete text for a single item, while `many` follows the number and so begins with
// a space: 3 and " apps" give "3 apps". Zero would give "0 apps", but the callers leave empty
// lists out.
QString counted(size_t count, const QString& one, const QString& many)
{
    return count == 1 ? one : QString::number(count) + many;
}

// JSON has no way to write NaN or infinity, so encode() tests the frame before it builds the
// numbers.
bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

QJsonArray pair(double a, double b)
{
    return QJsonArray{a, b};
}

bool boolean(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = StrictJson::required(object, key);
    if (!value.isBool())
        throw DecodingError::wrongFormat();
    return value.toBool();
}

// The number is read as 64 bits and checked before it is narrowed, so 3000000000 is refused
// instead of turning into some other int.
int level(const QJsonObject& object)
{
    const qint64 value = StrictJson::integerAt(object, u"level");
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw DecodingError::wrongFormat();
    return int(value);
}

// Two numbers, as a point or a size is stored; further elements are not read.
std::pair<double, double> numbers(const QJsonValue& value)
{
    const QJsonArray array = StrictJson::array(value);
    if (array.size() < 2 || !array.at(0).isDouble() || !array.at(1).isDouble())
        throw DecodingError::wrongFormat();
    return {array.at(0).toDouble(), array.at(1).toDouble()};
}

// A missing key and an explicit null both mean that no frame is remembered; anything else has to
// be a point and a size. [[10,20],[800,600]] becomes a rectangle at 10, 20 that is 800 wide and
// 600 high.
std::optional<QRectF> frame(const QJsonObject& object)
{
    const QJsonValue value = object.value(QStringLiteral("frame"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QJsonArray parts = StrictJson::array(value);
    if (parts.size() < 2)
        throw DecodingError::wrongFormat();
    const auto [x, y] = numbers(parts.at(0));
    const auto [width, height] = numbers(parts.at(1));
    return QRectF(x, y, width, height);
}

// QUuid::fromString returns a null id for text it can't read and also takes text in braces. The
// pattern is tested first so that bad text throws and the plain 8-4-4-4-12 form is required.
QUuid uuid(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!form.match(text).hasMatch())
        throw DecodingError::wrongFormat();
    return QUuid::fromString(text);
}

QUrl url(const QString& text)
{
    // Strict mode keeps Qt from repairing malformed text, which then comes out invalid and is
    // refused below.
    const QUrl result(text, QUrl::StrictMode);
    if (text.isEmpty() || !result.isValid())
        throw DecodingError::wrongFormat();
    return result;
}

WorkspaceApp app(const QJsonObject& object)
{
    WorkspaceApp result;
    result.id = StrictJson::stringAt(object, u"id");
    result.name = StrictJson::stringAt(object, u"name");
    const auto position = WorkspaceZones::fromRawValue(StrictJson::stringAt(object, u"position"));
    // A position name that matches no zone fails the decoding; it isn't replaced by a default.
    if (!position)
        throw DecodingError::wrongFormat();
    result.position = *position;
    result.screen = StrictJson::stringAt(object, u"screen");
    result.frame = frame(object);
    return result;
}

WorkspacePreset preset(const QJsonObject& object)
{
    WorkspacePreset result;
    result.id = uuid(StrictJson::stringAt(object, u"id"));
    result.name = StrictJson::stringAt(object, u"name");
    // Apps keep the order of the array, which is the order that WorkspacePage::moveApp edits.
    for (const QJsonValue& entry : StrictJson::arrayAt(object, u"apps"))
        result.apps.push_back(app(StrictJson::object(entry)));
    for (const QJsonValue& entry : StrictJson::arrayAt(object, u"folders"))
        result.folders.push_back(url(StrictJson::string(entry)));
    result.output = StrictJson::stringAt(object, u"output");
    result.outputName = StrictJson::stringAt(object, u"outputName");
    result.adjustVolume = boolean(object, u"adjustVolume");
    result.level = level(object);
    result.awake = boolean(object, u"awake");
    result.enter = StrictJson::stringAt(object, u"enter");
    result.leave = StrictJson::stringAt(object, u"leave");
    return result;
}

} // namespace

// Apart from the id and name, the fields keep their defaults, so a new profile is not yet
// configured().
WorkspacePreset WorkspacePreset::make()
{
    WorkspacePreset preset;
    preset.id = QUuid::createUuid();
    preset.name = QStringLiteral("My workspace");
    return preset;
}

QString WorkspacePreset::displayName() const
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Untitled workspace") : trimmed;
}

QString WorkspacePreset::toolId() const
{
    return StudioKeys::workspacePrefix + plat::uuidString(id);
}

// One app with a zone other than `untouched` is enough; a profile without apps needs no layout.
bool WorkspacePreset::needsLayout() const
{
    return std::any_of(apps.begin(), apps.end(),
                       [](const WorkspaceApp& app) { return app.position != WorkspaceZone::untouched; });
}

// Each condition tested here also adds a part in startSummary(), so a configured profile never has
// an empty summary. A new setting that counts as configured belongs in both.
bool WorkspacePreset::configured() const
{
    return !apps.empty() || !folders.empty() || !output.isEmpty() || adjustVolume || awake || !enter.isEmpty() ||
           !leave.isEmpty();
}

// Lists just the settings that are on, in a fixed order. Two apps of which one is placed, with the
// volume set to 40, give "2 apps  ·  Window layout  ·  Volume 40%".
QString WorkspacePreset::startSummary() const
{
    QStringList parts;
    if (!apps.empty())
        parts.append(counted(apps.size(), QStringLiteral("1 app"), QStringLiteral(" apps")));
    if (!folders.empty())
        parts.append(counted(folders.size(), QStringLiteral("1 folder"), QStringLiteral(" folders")));
    if (needsLayout())
        parts.append(QStringLiteral("Window layout"));
    // The name is empty when the mixer didn't know the output at the time it was chosen, so a
    // general wording takes its place.
    if (!output.isEmpty())
        parts.append(outputName.isEmpty() ? QStringLiteral("Switch output") : outputName);
    if (adjustVolume)
        parts.append(QStringLiteral("Volume ") + QString::number(level) + QLatin1Char('%'));
    if (awake)
        parts.append(QStringLiteral("Keep awake"));
    if (!enter.isEmpty())
        parts.append(QStringLiteral("Start shortcut"));
    if (!leave.isEmpty())
        parts.append(QStringLiteral("Restore shortcut"));
    return parts.join(separator);
}

std::optional<QByteArray> WorkspacePreset::encode(const std::vector<WorkspacePreset>& presets)
{
    QJsonArray list;
    for (const WorkspacePreset& preset : presets) {
        QJsonArray apps;
        for (const WorkspaceApp& app : preset.apps) {
            QJsonObject entry{{QStringLiteral("id"), app.id},
                              {QStringLiteral("name"), app.name},
                              {QStringLiteral("position"), WorkspaceZones::rawValue(app.position)},
                              {QStringLiteral("screen"), app.screen}};
            // Without a frame the key is left out, which frame() reads back as no frame. A single
            // frame that isn't finite gives up the whole list, so that no partial result is
            // returned.
            if (app.frame) {
                if (!finite(*app.frame))
                    return std::nullopt;
                entry.insert(QStringLiteral("frame"), QJsonArray{pair(app.frame->x(), app.frame->y()),
                                                                 pair(app.frame->width(), app.frame->height())});
            }
            apps.append(entry);
        }
        QJsonArray folders;
        // The fully encoded form writes a space as %20, for example, so that the strict parsing in
        // url() accepts it again.
        for (const QUrl& folder : preset.folders)
            folders.append(folder.toString(QUrl::FullyEncoded));
        list.append(QJsonObject{{QStringLiteral("id"), plat::uuidString(preset.id)},
                                {QStringLiteral("name"), preset.name},
                                {QStringLiteral("apps"), apps},
                                {QStringLiteral("folders"), folders},
                                {QStringLiteral("output"), preset.output},
                                {QStringLiteral("outputName"), preset.outputName},
                                {QStringLiteral("adjustVolume"), preset.adjustVolume},
                                {QStringLiteral("level"), preset.level},
                                {QStringLiteral("awake"), preset.awake},
                                {QStringLiteral("enter"), preset.enter},
                                {QStringLiteral("leave"), preset.leave}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::vector<WorkspacePreset> WorkspacePreset::decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError::wrongFormat();
    // Valid JSON of another shape, such as a single object, is refused too. An empty array is fine
    // and gives an empty list.
    if (!document.isArray())
        throw DecodingError::wrongFormat();
    std::vector<WorkspacePreset> result;
    for (const QJsonValue& entry : document.array())
        result.push_back(preset(StrictJson::object(entry)));
    return result;
}
