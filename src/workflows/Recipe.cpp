/*
 * Gives a workflow's settings their texts, their limits and their JSON form. Fixed tables pair
 * each enum value with a title that serves both the page and the stored file, and the order of the
 * operations table is the order in which steps are listed everywhere here. An imported file passes
 * through decode(), which parses with fromJson(), then applies validate() and a stricter character
 * check, and ends with a fresh id. fromJson() alone checks only shape and types, so its callers
 * get no promise about ranges. The example file name and the step lines are computed from the same
 * fields and follow the same rule for the image format.
 */
#include "workflows/Recipe.h"

#include "app/DecodingError.h"
#include "app/FileActionError.h"
#include "app/StrictJson.h"
#include "platform/Uuid.h"
#include "workflows/StudioKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBoundaryFinder>

#include <array>

namespace {

using Operation = Recipe::Operation;

// A small two-way table searched from the top. N must equal the number of rows: a spare row would
// be filled with a zero enum value and a null text, which parse() would match against an empty
// string.
template <class Enum, size_t N> struct Titles {
    std::array<std::pair<Enum, const char*>, N> rows;

    // A value without a row gives an empty string rather than an error, so a new enum value needs
    // its row in each table that is asked for it.
    QString title(Enum value) const
    {
        for (const auto& [which, text] : rows)
            if (which == value)
                return QString::fromUtf8(text);
        return {};
    }
    // Reads back what title() wrote. The match is exact, letter case included: "PNG" is a format,
    // "png" throws.
    Enum parse(const QJsonValue& value) const
    {
        if (!value.isString())
            throw DecodingError::wrongFormat();
        // Rows are compared as Latin-1 while title() decodes them as UTF-8. The two agree for
        // ASCII only, so a title with any other character could be written but not read back.
        for (const auto& [which, text] : rows)
            if (value.toString() == QLatin1String(text))
                return which;
        throw DecodingError::wrongFormat();
    }
};

// Row order matters here: allOperations() copies it, and ordered(), the step lines and the JSON
// list follow. The texts are stored in files too, so rewording one makes recipes saved with the
// old wording unreadable.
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
// Looked up by value through icon(), so the row order has no effect in this table.
const Titles<Operation, 10> icons{{{
    {Operation::select, "line.3.horizontal.decrease"},
    {Operation::unique, "square.on.square"},
    {Operation::resize, "arrow.up.left.and.arrow.down.right"},
    {Operation::convert, "photo"},
    {Operation::clean, "location.slash"},
    {Operation::limit, "arrow.down.right.and.arrow.up.left"},
    {Operation::rename, "pencil"},
    {Operation::sort, "folder.badge.plus"},
    {Operation::proof, "square.grid.3x3"},
    {Operation::zip, "archivebox"},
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
    // Counts grapheme clusters, not UTF-16 units, so an "e" followed by a combining accent is one
    // character, and so is an emoji made of a surrogate pair.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at position 0 and returns -1 past the last boundary. "abc" yields 3 steps
    // (1, 2, 3) and an empty text none.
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

// Control characters (line breaks among them), the other line and paragraph separators, and the
// bidirectional embeddings, overrides and isolates: none belongs in an imported name or pattern.
bool importable(const QString& text)
{
    // Walks whole code points, so that a character outside the basic plane is judged by its own
    // category and not as two surrogates.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control || c == 0x2028 || c == 0x2029)
            return false;
        if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return false;
    }
    return true;
}

// Both ends are included: 16 and 16384 are valid edges, 15 and 16385 are not.
bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// Canonically equivalent spellings count as equal: "é" as one code point matches "e" plus a
// combining accent. The plain comparison comes first and spares equal texts the normalization.
bool sameText(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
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

// Leaves out the id, so two copies of a workflow under different ids can still be found equal. A
// new setting has to be added here, or a change to it would go unnoticed by operator== as well.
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
    // Built once, on the first call; later calls return a reference to the same list.
    static const std::vector<Operation> all = [] {
        std::vector<Operation> list;
        for (const auto& row : operations.rows)
            list.push_back(row.first);
        return list;
    }();
    return all;
}

QString Recipe::icon(Operation operation)
{
    return icons.title(operation);
}

// Walks the fixed list and keeps what the recipe contains, so the result does not depend on the
// order in which steps were added. A recipe given zip and then select still yields select first.
std::vector<Operation> Recipe::ordered() const
{
    std::vector<Operation> result;
    for (const Operation operation : allOperations())
        if (steps.contains(operation))
            result.push_back(operation);
    return result;
}

// One message covers every failure. Numbers are checked even when their step is absent: an edge of
// 8 is refused in a recipe that never resizes. An empty pattern is accepted unless Rename is a
// step.
void Recipe::validate() const
{
    const std::initializer_list<QChar> nameForbidden{u'/', u':', QChar(0)};
    // The trimmed name is only tested for being blank; spaces around a name are kept and count
    // toward its length.
    const bool valid =
        !name.trimmed().isEmpty() && characters(name) <= maximumNameLength && !hasAny(name, nameForbidden) &&
        !name.startsWith(u'.') && characters(pattern) <= maximumPatternLength && !hasAny(pattern, nameForbidden) &&
        !(steps.contains(Operation::rename) && pattern.isEmpty()) && !steps.isEmpty() &&
        characters(contains) <= maximumContainsLength && inRange(edge, 16, 16384) && inRange(targetKB, 1, 100000) &&
        inRange(minimumWidth, 0, 100000) && inRange(olderDays, 0, 36500) && inRange(archiveDays, 1, 36500);
    if (!valid)
        throw FileActionError(invalidMessage);
}

// The size limit outranks the chosen format: Convert to HEIC together with Compress JPEG gives
// "jpeg". With neither step the answer is "png", whatever the format field holds.
QString Recipe::imageExtension() const
{
    // Compressing to a size target always gives JPEG.
    const Format type = steps.contains(Operation::limit)     ? Format::jpg
                        : steps.contains(Operation::convert) ? format
                                                             : Format::png;
    switch (type) {
    case Format::jpg:
        return QStringLiteral("jpeg");
    case Format::heic:
        return QStringLiteral("heic");
    case Format::tiff:
        return QStringLiteral("tiff");
    case Format::png:
        break;
    }
    return QStringLiteral("png");
}

// Builds a preview from the settings alone, with no file read. The pattern "Social-{n}" with
// Compress JPEG gives "Sample.png  →  Social-001.jpeg".
QString Recipe::filenameExample() const
{
    const bool imageStep = steps.contains(Operation::resize) || steps.contains(Operation::convert) ||
                           steps.contains(Operation::clean) || steps.contains(Operation::limit);
    QString kindTitle = title(Kind::pictures);
    QString extension = QStringLiteral("png");
    // The filter's kind picks the sample only without an image step; with one, the sample stays a
    // PNG image. A filter on audio with the pattern "{kind}-{n}" gives "Sample.mp3  →
    // Audio-001.mp3".
    if (steps.contains(Operation::select) && !imageStep) {
        switch (kind) {
        case Kind::all:
        case Kind::pictures:
            break;
        case Kind::video:
            kindTitle = title(Kind::video), extension = QStringLiteral("mov");
            break;
        case Kind::audio:
            kindTitle = title(Kind::audio), extension = QStringLiteral("mp3");
            break;
        case Kind::documents:
            kindTitle = title(Kind::documents), extension = QStringLiteral("pdf");
            break;
        case Kind::other:
            kindTitle = title(Kind::other), extension = QStringLiteral("bin");
            break;
        }
    }
    QString base = QStringLiteral("Sample");
    if (steps.contains(Operation::rename)) {
        // Each placeholder is replaced wherever it occurs, and text in braces that is not one of
        // these four stays as typed.
        base = pattern;
        base.replace(QStringLiteral("{n}"), QStringLiteral("001"));
        base.replace(QStringLiteral("{date}"), QStringLiteral("2026-03-18"));
        base.replace(QStringLiteral("{kind}"), kindTitle);
        base.replace(QStringLiteral("{name}"), QStringLiteral("Sample"));
    }
    const QString output = imageStep ? imageExtension() : extension;
    return QStringLiteral("Sample.") + extension + QStringLiteral("  →  ") + base + u'.' + output;
}

QStringList Recipe::stepDescriptions() const
{
    const QString dot = QStringLiteral(" · ");
    QStringList lines;
    // One line per step, in the fixed order. A filter on images named "trip" and at least 800 px
    // wide reads "Filter files · Images, name includes “trip”, ≥ 800 px wide"; conditions left
    // empty or at 0 are not mentioned.
    for (const Operation operation : ordered()) {
        QString detail;
        switch (operation) {
        case Operation::unique:
        case Operation::zip:
            lines << title(operation);
            // Goes on with the next step of the loop, past the shared append below, which would
            // leave a dangling dot after a title without detail.
            continue;
        case Operation::select: {
            QStringList parts{title(kind)};
            if (!contains.isEmpty())
                parts << QStringLiteral("name includes “") + contains + QStringLiteral("”");
            if (minimumWidth > 0)
                parts << QStringLiteral("≥ %1 px wide").arg(minimumWidth);
            if (olderDays > 0)
                parts << QStringLiteral("≥ %1 days old").arg(olderDays);
            detail = parts.join(QStringLiteral(", "));
            break;
        }
        case Operation::resize:
            detail = QStringLiteral("%1 px longest edge").arg(edge);
            break;
        case Operation::convert:
            // Names JPEG when a size limit is also set, to agree with imageExtension().
            detail = steps.contains(Operation::limit) ? title(Format::jpg) : title(format);
            break;
        case Operation::clean:
            detail = QStringLiteral("verify GPS and IPTC removal");
            break;
        case Operation::limit:
            detail = QStringLiteral("up to %1 KB").arg(targetKB);
            break;
        case Operation::rename:
            detail = pattern;
            break;
        case Operation::sort:
            detail = title(bucket);
            // Only grouping by age uses the day count, as in "Group into folders · Archive by age
            // · 30 days".
            if (bucket == Bucket::age)
                detail += dot + QStringLiteral("%1 days").arg(archiveDays);
            break;
        case Operation::proof:
            detail = QStringLiteral("20 images per sheet");
            break;
        }
        lines << title(operation) + dot + detail;
    }
    return lines;
}

QString Recipe::toolId() const
{
    return toolId(id);
}

// Depends on the id alone, so renaming or editing a workflow keeps its tool id.
QString Recipe::toolId(const QUuid& id)
{
    return StudioKeys::recipePrefix + plat::uuidString(id);
}

// Writes the keys that fromJson() requires, so a key added on one side must be added on the other.
// Enum values go out as their titles and steps in the fixed order.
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
    recipe.id = StrictJson::uuidAt(object, u"id");
    recipe.name = StrictJson::stringAt(object, u"name");
    const QJsonValue list = StrictJson::required(object, u"steps");
    if (!list.isArray())
        throw DecodingError::wrongFormat();
    // Empties the set first, so that the result holds the listed steps and none that a default
    // recipe might bring.
    recipe.steps = {};
    // A single unknown step title throws and rejects the whole recipe; it is not skipped.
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

// The way in for a recipe file, stricter than fromJson() on its own.
Recipe Recipe::decode(const QByteArray& data)
{
    // Checked before parsing, so an oversized file costs no parse; one of exactly the maximum size
    // still passes.
    if (data.size() > maximumFileSize)
        throw FileActionError(tooLargeMessage);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError::wrongFormat();
    // A file whose top level is an array becomes a null value here, which fromJson() refuses as a
    // wrong format.
    Recipe recipe = fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue());
    recipe.validate();
    if (!importable(recipe.name) || !importable(recipe.pattern))
        throw FileActionError(invalidMessage);
    // Replaces the id from the file, which must still be present and readable. Importing one file
    // twice therefore gives two separate workflows, and an import cannot take the place of the one
    // it was exported from.
    recipe.id = QUuid::createUuid();
    return recipe;
}

const std::vector<Recipe>& Recipe::examples()
{
    static const std::vector<Recipe> list = [] {
        // Settings not passed in keep the defaults of a new Recipe.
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
        // These adjustments go by position: 3 is "Sort by date" and 5 is "Web assets". Inserting
        // or moving an entry above them means changing the indexes too.
        all[3].bucket = Bucket::month;
        all[5].edge = 1920;
        all[5].format = Format::png;
        return all;
    }();
    return list;
}
