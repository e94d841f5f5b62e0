#include "workflows/Recipe.h"

#include "app/DecodingError.h"
#include "app/FileActionError.h"
#include "app/StrictJson.h"
#include "platform/Uuid.h"
#include "workflows/StudioKeys.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>

#include <array>

namespace {

using Operation = Recipe::Operation;

template <class Enum, size_t N> struct Titles {
    std::array<std::pair<Enum, const char*>, N> rows;

    QString title(Enum value) const
    {
        for (const auto& [which, text] : rows)
            if (which == value)
                return QString::fromUtf8(text);
        return {};
    }
    Enum parse(const QJsonValue& value) const
    {
        if (!value.isString())
            throw DecodingError::wrongFormat();
        for (const auto& [which, text] : rows)
            if (value.toString() == QLatin1String(text))
                return which;
        throw DecodingError::wrongFormat();
    }
};

const Titles<Operation, 10> operations{{{
    {Operation::select, "Filter files"},
    {Operation::unique, "Skip duplicates"},
    {Operation::resize, "Resize images"},
    {Operation::convert, "Convert images"},
    {Operation::clean, "Remove metadata"},
    {Operation::limit, "Compress JPEG"},
    {Operation::rename, "Rename"},
    {Operation::sort, "Group into folders"},
    {Operation::proof, "Create contact sheets"},
    {Operation::zip, "Package as ZIP"},
}}};
const Titles<Recipe::Kind, 6> kinds{{{
    {Recipe::Kind::all, "All files"},
    {Recipe::Kind::pictures, "Images"},
    {Recipe::Kind::video, "Videos"},
    {Recipe::Kind::audio, "Audio"},
    {Recipe::Kind::documents, "Documents"},
    {Recipe::Kind::other, "Other"},
}}};
const Titles<Recipe::Bucket, 5> buckets{{{
    {Recipe::Bucket::kind, "Kind"},
    {Recipe::Bucket::ext, "Extension"},
    {Recipe::Bucket::month, "Modified month"},
    {Recipe::Bucket::pixels, "Dimensions"},
    {Recipe::Bucket::age, "Archive by age"},
}}};
const Titles<Recipe::Format, 4> formats{{{
    {Recipe::Format::jpg, "JPEG"},
    {Recipe::Format::png, "PNG"},
    {Recipe::Format::heic, "HEIC"},
    {Recipe::Format::tiff, "TIFF"},
}}};

// User-perceived characters.
int characters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool hasAny(const QString& text, std::initializer_list<QChar> forbidden)
{
    for (const QChar c : forbidden)
        if (text.contains(c))
            return true;
    return false;
}

bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

bool sameText(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// The canonical UUID text, in either case; braces and other forms are refused.
QUuid uuid(const QJsonObject& object, QStringView key)
{
    const QString value = StrictJson::stringAt(object, key);
    if (value.size() != 36)
        throw DecodingError::wrongFormat();
    for (qsizetype i = 0; i < value.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const QChar c = value[i];
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            throw DecodingError::wrongFormat();
    }
    return QUuid::fromString(value);
}

} // namespace

Recipe::Steps::Steps(std::initializer_list<Operation> list)
{
    for (const Operation operation : list)
        insert(operation);
}

bool Recipe::operator==(const Recipe& other) const
{
    return id == other.id && sameSettings(other);
}

bool Recipe::sameSettings(const Recipe& other) const
{
    return sameText(name, other.name) && steps == other.steps && sameText(pattern, other.pattern) &&
           edge == other.edge && targetKB == other.targetKB && format == other.format && kind == other.kind &&
           sameText(contains, other.contains) && minimumWidth == other.minimumWidth && olderDays == other.olderDays &&
           bucket == other.bucket && archiveDays == other.archiveDays;
}

QString Recipe::title(Operation operation)
{
    return operations.title(operation);
}
QString Recipe::title(Kind value)
{
    return kinds.title(value);
}
QString Recipe::title(Bucket value)
{
    return buckets.title(value);
}
QString Recipe::title(Format value)
{
    return formats.title(value);
}

const std::vector<Operation>& Recipe::allOperations()
{
    static const std::vector<Operation> all = [] {
        std::vector<Operation> list;
        for (const auto& row : operations.rows)
            list.push_back(row.first);
        return list;
    }();
    return all;
}

std::vector<Operation> Recipe::ordered() const
{
    std::vector<Operation> result;
    for (const Operation operation : allOperations())
        if (steps.contains(operation))
            result.push_back(operation);
    return result;
}

void Recipe::validate() const
{
    const std::initializer_list<QChar> nameForbidden{u'/', u':', QChar(0)};
    const bool valid =
        !name.trimmed().isEmpty() && characters(name) <= maximumNameLength && !hasAny(name, nameForbidden) &&
        !name.startsWith(u'.') && characters(pattern) <= maximumPatternLength && !hasAny(pattern, nameForbidden) &&
        !(steps.contains(Operation::rename) && pattern.isEmpty()) && !steps.isEmpty() &&
        characters(contains) <= maximumContainsLength && inRange(edge, 16, 16384) && inRange(targetKB, 1, 100000) &&
        inRange(minimumWidth, 0, 100000) && inRange(olderDays, 0, 36500) && inRange(archiveDays, 1, 36500);
    if (!valid)
        throw FileActionError(invalidMessage);
}

QString Recipe::toolId() const
{
    return toolId(id);
}

QString Recipe::toolId(const QUuid& id)
{
    return StudioKeys::recipePrefix + plat::uuidString(id);
}

QJsonObject Recipe::toJson() const
{
    QJsonArray stepTitles;
    for (const Operation operation : ordered())
        stepTitles.append(title(operation));
    return QJsonObject{
        {QStringLiteral("id"), plat::uuidString(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("steps"), stepTitles},
        {QStringLiteral("pattern"), pattern},
        {QStringLiteral("edge"), edge},
        {QStringLiteral("targetKB"), targetKB},
        {QStringLiteral("format"), title(format)},
        {QStringLiteral("kind"), title(kind)},
        {QStringLiteral("contains"), contains},
        {QStringLiteral("minimumWidth"), minimumWidth},
        {QStringLiteral("olderDays"), olderDays},
        {QStringLiteral("bucket"), title(bucket)},
        {QStringLiteral("archiveDays"), archiveDays},
    };
}

Recipe Recipe::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        throw DecodingError::wrongFormat();
    const QJsonObject object = value.toObject();
    Recipe recipe;
    recipe.id = uuid(object, u"id");
    recipe.name = StrictJson::stringAt(object, u"name");
    const QJsonValue list = StrictJson::required(object, u"steps");
    if (!list.isArray())
        throw DecodingError::wrongFormat();
    recipe.steps = {};
    for (const QJsonValue& step : list.toArray())
        recipe.steps.insert(operations.parse(step));
    recipe.pattern = StrictJson::stringAt(object, u"pattern");
    recipe.edge = StrictJson::integerAt(object, u"edge");
    recipe.targetKB = StrictJson::integerAt(object, u"targetKB");
    recipe.format = formats.parse(StrictJson::required(object, u"format"));
    recipe.kind = kinds.parse(StrictJson::required(object, u"kind"));
    recipe.contains = StrictJson::stringAt(object, u"contains");
    recipe.minimumWidth = StrictJson::integerAt(object, u"minimumWidth");
    recipe.olderDays = StrictJson::integerAt(object, u"olderDays");
    recipe.bucket = buckets.parse(StrictJson::required(object, u"bucket"));
    recipe.archiveDays = StrictJson::integerAt(object, u"archiveDays");
    return recipe;
}

const std::vector<Recipe>& Recipe::examples()
{
    static const std::vector<Recipe> list = [] {
        auto example = [](const char* name, Steps steps, const char* pattern, Kind kind) {
            Recipe recipe;
            recipe.name = QString::fromUtf8(name);
            recipe.steps = steps;
            recipe.pattern = QString::fromUtf8(pattern);
            recipe.kind = kind;
            return recipe;
        };
        using O = Operation;
        std::vector<Recipe> all{
            example("Social images", {O::select, O::resize, O::convert, O::clean, O::limit, O::rename}, "Social-{n}",
                    Kind::pictures),
            example("Client proof pack",
                    {O::select, O::unique, O::resize, O::convert, O::clean, O::limit, O::rename, O::proof, O::zip},
                    "Proof-{n}", Kind::pictures),
            example("Client delivery", {O::unique, O::rename, O::sort, O::proof, O::zip}, "{name}-{n}", Kind::all),
            example("Sort by date", {O::unique, O::sort}, "{name}-{n}", Kind::all),
            example("Private photos", {O::select, O::clean, O::zip}, "{name}-{n}", Kind::pictures),
            example("Web assets", {O::resize, O::convert, O::clean, O::rename}, "{name}-web", Kind::all),
            example("Collect & zip", {O::zip}, "{name}-{n}", Kind::all),
        };
        all[3].bucket = Bucket::month;
        all[5].edge = 1920;
        all[5].format = Format::png;
        return all;
    }();
    return list;
}
