// The planning half of the workflow engine: file kinds, identities, generated names and the plan.

#include "platform/Workers.h"
#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/FileMeta.h"
#include "platform/UTType.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <exception>
#include <variant>
#include <vector>

namespace Delivery {

namespace {

using O = Recipe::Operation;

// The limit counts UTF-8 bytes, as component() measures them, so accented or non-Latin names reach
// it with fewer characters. A name of exactly 239 bytes still passes.
constexpr qsizetype componentBytes = 239;
constexpr double secondsPerDay = 86'400;
// Must equal perSheet in DeliveryProof.cpp: run() refuses the export when the sheets drawn differ
// from the number planned with this value.
constexpr int sheetPictures = 20;

[[noreturn]] void refuse(const QString& message)
{
    throw FileActionError(message);
}

QString nameOf(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

// "photo.tar.gz" → "photo.tar", "gz"; a name that only begins with a dot has no extension.
std::pair<QString, QString> split(const QString& name)
{
    // A missing dot gives -1 and a leading one 0, so both fall under the first test. A name that
    // ends in a dot keeps it in its base and also has no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {name, {}};
    return {name.left(dot), name.mid(dot + 1)};
}

QString plural(qsizetype count, const QString& noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

// Where planning excludes an item, and why.
struct Exclusion {
    QString reason;
};

// What planning learns of one item on its own, before its place among the others is decided.
struct Facts {
    std::exception_ptr error; // what failed while the item was examined or read: it stops the plan at the item's turn
    std::optional<Exclusion> excluded;
    Recipe::Kind kind = Recipe::Kind::other;
    // Stays empty for anything but a picture, and for pictures when measures() is false.
    std::optional<QSize> measured;
    double age = 0; // days
    // Filled by the second pass in makePlan(), only with a unique step and only for items with
    // neither an error nor an exclusion.
    QByteArray digest;
};

// Splits the work by what may run in parallel: examine() is const and can run on several threads,
// while place() changes the counters and sets below and must be called once per item, in input
// order, on one thread.
class Planner {
public:
    Planner(const Recipe& recipe, const QDateTime& now) : m_recipe(recipe), m_now(now) {}

    bool has(O operation) const { return m_recipe.steps.contains(operation); }
    // Whether pictures are measured (and, with an image step, decoded) while they are examined.
    bool measures() const
    {
        return m_imageStep || m_recipe.minimumWidth > 0 || m_recipe.bucket == Recipe::Bucket::pixels;
    }
    // Scope, kind, measurement and filters: everything that depends on the item alone but its digest.
    // A scope refusal throws.
    Facts examine(const Organizer::Item& item) const;
    // The row for `item`, or the reason it is left out, in input order.
    std::variant<Entry, Exclusion> place(const Organizer::Item& item, const Facts& facts);

    int duplicates = 0;
    // Within the class this counter hides the constant of the same name. makePlan() uses both,
    // reaching the counter through the planner.
    int sheetPictures = 0;
    int rows = 0;

private:
    std::optional<Exclusion> probe(const QUrl& url, std::optional<QSize>& measured) const;
    std::optional<Exclusion> filter(const Organizer::Item& item, Recipe::Kind kind,
                                    const std::optional<QSize>& measured, double age) const;
    QString folderFor(Recipe::Kind kind, const std::optional<QSize>& measured, double age, const QString& extension,
                      const QString& date) const;
    QString name(const Organizer::Item& item, Recipe::Kind kind, const std::optional<QSize>& measured, double age);

    // Held by reference, so the recipe must outlive the planner. It must also stay declared above
    // the flags below, because their initialisers read it and members are initialised in
    // declaration order.
    const Recipe& m_recipe;
    const QDateTime m_now;
    const bool m_imageStep = hasImageStep(m_recipe);
    // Ages and date texts cost a time-zone lookup each, so they are worked out only for a recipe that
    // uses them.
    const bool m_usesAge =
        (has(O::select) && m_recipe.olderDays >= 1) || (has(O::sort) && m_recipe.bucket == Recipe::Bucket::age);
    const bool m_usesDate = (has(O::rename) && m_recipe.pattern.contains(QStringLiteral("{date}"))) ||
                            (has(O::sort) && m_recipe.bucket == Recipe::Bucket::month);
    // Digests of the items that have passed the unique step so far.
    QSet<QByteArray> m_hashes;
    // Whole relative paths already given out, in the folded form that name() compares, not as they
    // will be written.
    QSet<QString> m_used;
};

std::optional<Exclusion> Planner::probe(const QUrl& url, std::optional<QSize>& measured) const
{
    if (!measures())
        return std::nullopt;
    // Without an image step a failed measurement excludes nothing here. The empty size is dealt
    // with later, by the width filter or by the "Other" folder.
    measured = size(url, m_imageStep);
    if (!m_imageStep)
        return std::nullopt;
    const Exclusion unreadable{QStringLiteral(" · unsupported, animated or unreadable image")};
    if (!measured || measured->width() < 1 || measured->height() < 1)
        return unreadable;
    try {
        // Only success or failure matters: a picture that cannot be decoded is left out of the
        // plan now instead of failing the export later.
        pixels(url, probeEdge, false); // decoded and released at once
    } catch (const std::exception&) {
        return unreadable;
    }
    // The product is taken in 64 bits because two int sides can overflow: 50,000 × 50,000 is 2.5
    // billion, above the int maximum of 2,147,483,647.
    if (!has(O::resize) && qint64(measured->width()) * measured->height() > stillPixelLimit)
        return Exclusion{QStringLiteral(" · requires a resize step")};
    return std::nullopt;
}

// Tests run in a fixed order and the first that fails supplies the reason, so an item failing
// several is listed with only one.
std::optional<Exclusion> Planner::filter(const Organizer::Item& item, Recipe::Kind kind,
                                         const std::optional<QSize>& measured, double age) const
{
    if (m_recipe.kind != Recipe::Kind::all && m_recipe.kind != kind)
        return Exclusion{QStringLiteral(" · file type")};
    if (!m_recipe.contains.isEmpty() &&
        !QLocale().toLower(nameOf(item.url)).contains(QLocale().toLower(m_recipe.contains)))
        return Exclusion{QStringLiteral(" · name filter")};
    const Exclusion widthOrAge{QStringLiteral(" · width or age filter")};
    // An item without a measured size fails any minimum width, which leaves out everything that is
    // not a picture. A width equal to the minimum passes.
    if (m_recipe.minimumWidth > 0 && (!measured || measured->width() < m_recipe.minimumWidth))
        return widthOrAge;
    // With olderDays at 30, an age of 29.9 days is excluded and 30.0 is kept. A modification time
    // in the future gives a negative age and is excluded too.
    if (m_recipe.olderDays >= 1 && age < double(m_recipe.olderDays))
        return widthOrAge;
    return std::nullopt;
}

QString Planner::folderFor(Recipe::Kind kind, const std::optional<QSize>& measured, double age,
                           const QString& extension, const QString& date) const
{
    switch (m_recipe.bucket) {
    case Recipe::Bucket::kind:
        return Recipe::title(kind);
    case Recipe::Bucket::ext:
        // Upper case brings "jpg" and "JPG" into one folder. With an image step this is the
        // extension of the output, not of the source.
        return extension.isEmpty() ? QStringLiteral("No extension") : extension.toUpper();
    case Recipe::Bucket::month:
        // Keeps year and month: "2024-03-09" becomes "2024-03". The date is filled in for this
        // bucket because m_usesDate covers it.
        return date.left(7);
    case Recipe::Bucket::pixels:
        return measured
                   ? QString::number(measured->width()) + QStringLiteral(" × ") + QString::number(measured->height())
                   : QStringLiteral("Other");
    case Recipe::Bucket::age:
        // With archiveDays at 90, an age of 89.9 days is "Recent" and exactly 90 is "Archive".
        return age < double(m_recipe.archiveDays) ? QStringLiteral("Recent") : QStringLiteral("Archive");
    }
    return {};
}

// Builds the path relative to the delivery, an optional folder and a file name, and reserves it in
// m_used. It reads the row counter but leaves advancing it to place().
QString Planner::name(const Organizer::Item& item, Recipe::Kind kind, const std::optional<QSize>& measured, double age)
{
    const auto [ownBase, ownExtension] = split(nameOf(item.url));
    // An image step replaces the source's extension, so "a.png" and "a.tiff" can arrive at the
    // same name and are then told apart by the number added below.
    const QString extension = m_imageStep ? m_recipe.imageExtension() : ownExtension;
    const QString date = m_usesDate ? QLocale::c().toString(item.modified.toLocalTime(), u"yyyy-MM-dd") : QString();

    QString prefix;
    if (has(O::sort)) {
        const QString folder = folderFor(kind, measured, age, extension, date);
        // Folder and file name are checked separately, since component() refuses the slash that
        // joins them. An empty folder name is refused here as well.
        component(folder);
        prefix = folder + QLatin1Char('/');
    }
    QString base = ownBase;
    if (has(O::rename)) {
        base = m_recipe.pattern;
        // The number is padded to at least three digits: the first row gives "001" and the
        // thousandth "1000". Only placed rows count, so excluded items leave no gaps.
        base.replace(QStringLiteral("{n}"), QString::asprintf("%03d", rows + 1));
        base.replace(QStringLiteral("{date}"), date);
        base.replace(QStringLiteral("{kind}"), Recipe::title(kind));
        // Replaced last so that braces in a source name stay literal: a file called "{n}.txt"
        // keeps "{n}" in its base instead of receiving a number.
        base.replace(QStringLiteral("{name}"), ownBase);
    }
    // The first free name wins: with the pattern "{date}", two JPEGs of one day become
    // "2024-03-09.jpg" and "2024-03-09 2.jpg".
    for (qint64 number = 1;; ++number) {
        QString candidate = number == 1 ? base : base + QLatin1Char(' ') + QString::number(number);
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        // Checked on every round because the added number lengthens the name: a base that just
        // fits can be refused once " 2" is appended.
        component(candidate);
        const QString relative = prefix + candidate;
        // Folding case and composing accents makes "Photo.jpg" and "photo.jpg" collide, so they
        // cannot clash on a file system that treats them as one. The folder is part of the key, so
        // equal names in different folders need no number.
        const QString key = relative.normalized(QString::NormalizationForm_C).toLower();
        if (!m_used.contains(key)) {
            m_used.insert(key);
            return relative;
        }
    }
}

Facts Planner::examine(const Organizer::Item& item) const
{
    QVFiles::check(item.url);
    Facts facts;
    facts.kind = kind(item.url);
    // Runs ahead of the filters, so an unreadable picture is reported as such even when a filter
    // would also have dropped it.
    if (facts.kind == Recipe::Kind::pictures)
        if ((facts.excluded = probe(item.url, facts.measured)))
            return facts;
    // Milliseconds become fractional days: 129,600,000 ms is 129,600 s, or 1.5 days.
    if (m_usesAge)
        facts.age = double(item.modified.msecsTo(m_now)) / 1000.0 / secondsPerDay;
    if (has(O::select))
        if ((facts.excluded = filter(item, facts.kind, facts.measured, facts.age)))
            return facts;
    // Comes after the filters, so an item the selection drops anyway is listed with the filter's
    // reason.
    if (m_imageStep && facts.kind != Recipe::Kind::pictures)
        facts.excluded = Exclusion{QStringLiteral(" · requires a still image")};
    return facts;
}

std::variant<Entry, Exclusion> Planner::place(const Organizer::Item& item, const Facts& facts)
{
    if (facts.error)
        std::rethrow_exception(facts.error);
    if (facts.excluded)
        return *facts.excluded;
    // Excluded items have already returned, so they never claim a digest: the first copy in input
    // order that passed the filters is kept and later ones are the duplicates.
    if (has(O::unique)) {
        if (m_hashes.contains(facts.digest)) {
            ++duplicates;
            return Exclusion{QStringLiteral(" · exact duplicate")};
        }
        m_hashes.insert(facts.digest);
    }
    Entry entry{item, {}};
    try {
        entry.relative = name(item, facts.kind, facts.measured, facts.age);
    } catch (const FileActionError& refused) {
        // The whole plan stops here, so the message says which file could not be named.
        refuse(QStringLiteral("“") + nameOf(item.url) + QStringLiteral("”: ") + refused.localizedDescription());
    }
    // Advanced only after name() has succeeded, because name() uses rows + 1 as the number of the
    // current row.
    ++rows;
    if (facts.kind == Recipe::Kind::pictures && has(O::proof))
        ++sheetPictures;
    return entry;
}

} // namespace

// Goes by the extension alone and never opens the file, so proof() can apply it to the written
// files as well. A name without an extension is tested with an empty one.
Recipe::Kind kind(const QUrl& url)
{
    const QString extension = split(nameOf(url)).second;
    if (plat::UTType::isImageExtension(extension))
        return Recipe::Kind::pictures;
    if (plat::UTType::isMovieExtension(extension))
        return Recipe::Kind::video;
    if (plat::UTType::isAudioExtension(extension))
        return Recipe::Kind::audio;
    static const QSet<QString> documents = {QStringLiteral("pdf"),   QStringLiteral("docx"),    QStringLiteral("doc"),
                                            QStringLiteral("pages"), QStringLiteral("numbers"), QStringLiteral("pptx"),
                                            QStringLiteral("xlsx")};
    if (plat::UTType::isTextExtension(extension) || documents.contains(extension.toLower()))
        return Recipe::Kind::documents;
    return Recipe::Kind::other;
}

// Joins device, inode and, where known, creation time, which tells a new file from an old one
// whose inode was reused. run() stores this text in the receipt and undo() compares it, so both
// depend on the same format.
QString identity(const QUrl& url)
{
    QVFiles::check(url);
    const plat::FileMeta meta = plat::FileMeta::read(url.toLocalFile());
    if (meta.type == plat::FileMeta::Type::symbolicLink || meta.identity.inode == 0)
        refuse(QStringLiteral("Choose the original local item."));
    QString text = QString::number(meta.identity.device) + QLatin1Char('/') + QString::number(meta.identity.inode);
    if (meta.identity.bornNs != 0)
        text += QLatin1Char('/') + QString::number(meta.identity.bornNs);
    return text;
}

// Checks a single path component, never a whole path, and throws instead of repairing the name.
void component(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)) || name.toUtf8().size() > componentBytes)
        refuse(QStringLiteral("A filename is too long or contains an unsupported character. Try a shorter pattern."));
}

Plan makePlan(const Recipe& recipe, const QList<Organizer::Item>& items, const QDateTime& now,
              const QStringList& omitted, const plat::Cancellation& cancellation)
{
    recipe.validate();
    if (items.size() > batchLimit)
        refuse(QStringLiteral("Choose up to 5,000 files."));
    Plan plan;
    plan.recipe = recipe;
    for (const QString& name : omitted)
        plan.omitted.append(name + QStringLiteral(" · unavailable or repeated"));

    Planner planner(recipe, now);
    // Whatever fails while an item is examined or read stops the plan at that item's turn, so the
    // failure met first is the first in input order, on one thread or several.
    std::vector<Facts> facts(std::size_t(items.size()));
    // One picture at a time when measuring: all but a JPEG is read whole, and with an image step the
    // probe decodes it.
    plat::workers::forEachResult(
        facts, cancellation, [&](std::size_t i, Facts& found) { found = planner.examine(items.at(qsizetype(i))); },
        planner.measures() ? 1u : plat::workers::maximumThreads);
    // Cancelled workers can leave facts at their defaults, which would read as items that passed,
    // so this must throw before they are used.
    cancellation.check();
    if (planner.has(O::unique)) {
        // Digests only for the items every filter kept, read side by side.
        plat::workers::forEachResult(facts, cancellation, [&](std::size_t i, Facts& found) {
            if (!found.error && !found.excluded)
                found.digest =
                    QVFiles::hash(items.at(qsizetype(i)).url, QStringLiteral("SHA-256"), cancellation).toLatin1();
        });
        cancellation.check();
    }
    // Serial and in input order, because row numbers, name suffixes and the choice of which
    // duplicate stays all depend on what was placed before.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Organizer::Item& item = items.at(i);
        std::variant<Entry, Exclusion> outcome = planner.place(item, facts[std::size_t(i)]);
        if (Entry* entry = std::get_if<Entry>(&outcome))
            plan.rows.append(std::move(*entry));
        else
            plan.omitted.append(nameOf(item.url) + std::get<Exclusion>(outcome).reason);
    }
    plan.duplicates = planner.duplicates;
    // Names omitted beforehand count as skipped, duplicates do not. With 10 items, 6 rows, 1
    // duplicate and 2 omitted names this is 10 - 6 - 1 + 2 = 5, and plan.omitted holds 6 entries,
    // the duplicate included.
    plan.skipped = int(items.size() - plan.rows.size() - planner.duplicates + omitted.size());
    plan.output.files = int(plan.rows.size());
    // Rounds up: 41 pictures give (41 + 19) / 20 = 3 sheets, and none give 0.
    plan.output.sheets = (planner.sheetPictures + sheetPictures - 1) / sheetPictures;
    plan.output.proofs = hasImageStep(recipe) && recipe.steps.contains(O::proof);
    return plan;
}

QString Plan::summary() const
{
    return QString::number(rows.size()) + QStringLiteral(" ready  ·  ") + QString::number(omitted.size()) +
           QStringLiteral(" excluded");
}

// Separates what summary() counts together as excluded. The text is empty when nothing was left
// out.
QString Plan::exclusionSummary() const
{
    QStringList parts;
    if (duplicates >= 1)
        parts.append(plural(duplicates, QStringLiteral("duplicate")));
    if (skipped > 0)
        parts.append(QString::number(skipped) + QStringLiteral(" skipped"));
    return parts.join(QStringLiteral("  ·  "));
}

// Gives texts such as "41 files + 3 contact sheets" or "1 proof".
QString OutputSummary::description() const
{
    QString text = plural(files, proofs ? QStringLiteral("proof") : QStringLiteral("file"));
    if (sheets > 0)
        text += QStringLiteral(" + ") + plural(sheets, QStringLiteral("contact sheet"));
    return text;
}

} // namespace Delivery
