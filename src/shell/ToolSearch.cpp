#include "shell/ToolSearch.h"

#include "audio/AudioKeys.h"
#include "capture/CaptureKeys.h"
#include "finder/FinderKeys.h"
#include "input/InputKeys.h"
#include "platform/Uuid.h"
#include "shell/SearchWords.h"
#include "utilities/OrganizerKeys.h"
#include "utilities/ToolsKeys.h"
#include "workflows/StudioKeys.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace ToolSearch {

namespace {

// Tools whose effect is hard to take back surface only for a query that asks for it.
const std::array<QString, 6> destructiveIds{
    FinderKeys::filesTrash, FinderKeys::filesDelete,         OrganizerKeys::trash,
    ToolsKeys::privacy,     CaptureKeys::notificationsClear, ToolsKeys::clipClear,
};
const std::array<QLatin1String, 2> lockWords{QLatin1String("cat"), QLatin1String("cleaning")};
const std::array<QLatin1String, 5> destructiveWords{QLatin1String("trash"), QLatin1String("delete"),
                                                    QLatin1String("empty"), QLatin1String("reset"),
                                                    QLatin1String("clear")};

bool isDestructive(const QString& id)
{
    return std::any_of(destructiveIds.begin(), destructiveIds.end(), [&](const QString& d) { return id == d; });
}

template <size_t N> bool containsAny(const SearchWords& words, const std::array<QLatin1String, N>& wanted)
{
    for (qsizetype i = 0; i < words.size(); ++i)
        for (QLatin1String w : wanted)
            if (words.at(i) == w)
                return true;
    return false;
}

// The alias phrases cut into words once; the table is constant, so this never goes stale.
struct FoldedAliases {
    std::vector<std::vector<SearchWords>> phrases; // parallel to aliases()
    QHash<QString, qsizetype> slot;                // tool id -> index in aliases()
};

const FoldedAliases& foldedAliases()
{
    static const FoldedAliases folded = [] {
        FoldedAliases result;
        const auto& table = aliases();
        for (size_t i = 0; i < table.size(); ++i) {
            std::vector<SearchWords> phrases;
            for (const QString& phrase : table[i].phrases)
                phrases.emplace_back(phrase);
            result.phrases.push_back(std::move(phrases));
            result.slot.insert(table[i].id, qsizetype(i));
        }
        return result;
    }();
    return folded;
}

// Runs for every word of every entry on every keystroke, so it compares the code units in place.
bool beginsWith(QStringView word, QStringView prefix)
{
    return word.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), word.begin());
}

// Which query words some word of `words` in [from, to) begins with; counts down `remaining`.
void cover(const SearchWords& words, qsizetype from, qsizetype to, const SearchWords& query, std::vector<char>& covered,
           qsizetype& remaining)
{
    for (qsizetype q = 0; q < query.size() && remaining > 0; ++q) {
        if (covered[size_t(q)])
            continue;
        const QStringView wanted = query.at(q);
        for (qsizetype w = from; w < to; ++w) {
            if (beginsWith(words.at(w), wanted)) {
                covered[size_t(q)] = 1;
                --remaining;
                break;
            }
        }
    }
}

// The group titles cut into words once; like the aliases, they are constant.
const SearchWords& groupWords(Group group)
{
    static const auto folded = [] {
        std::vector<SearchWords> result(Groups::allCases().size());
        for (Group g : Groups::allCases())
            result[size_t(g)].append(Groups::title(g));
        return result;
    }();
    return folded[size_t(group)];
}

// Whether `held` still holds the text of `now`. Equal text in another buffer is taken over, so the
// next check compares pointers only; a buffer that is held cannot be freed and reused meanwhile.
bool keeps(QString& held, const QString& now)
{
    if (held.constData() == now.constData() && held.size() == now.size())
        return true;
    if (held != now)
        return false;
    held = now;
    return true;
}

// The searchable texts of a list of entries, folded once and then reused for every keystroke
// until an entry changes (the catalogue is rebuilt, a custom item renamed or added).
class FoldedCatalogue {
public:
    struct Entry {
        qsizetype begin, titleEnd, detailEnd, sectionEnd; // its words in `words`, one range each
        qsizetype alias;                                  // slot in aliases(), or -1
        bool lock, destructive, recipe;
    };

    explicit FoldedCatalogue(const std::vector<Feature>& features)
    {
        m_sources.reserve(features.size());
        entries.reserve(features.size());
        for (const Feature& feature : features) {
            m_sources.push_back({feature.id, feature.title, feature.detail, feature.section, feature.group});
            Entry entry{};
            entry.begin = words.size();
            words.append(feature.title);
            entry.titleEnd = words.size();
            words.append(feature.detail);
            entry.detailEnd = words.size();
            words.append(feature.section);
            entry.sectionEnd = words.size();
            const auto slot = foldedAliases().slot.constFind(feature.id);
            entry.alias = slot == foldedAliases().slot.cend() ? -1 : *slot;
            entry.lock = feature.id.startsWith(InputKeys::lockPrefix);
            entry.destructive = isDestructive(feature.id);
            entry.recipe = feature.id.startsWith(StudioKeys::recipePrefix);
            entries.push_back(entry);
        }
    }

    // The folded form of `features`: the one made last time while every entry keeps its id, texts
    // and group, else a new one. Per thread, so no caller waits for another.
    static const FoldedCatalogue& of(const std::vector<Feature>& features)
    {
        thread_local std::optional<FoldedCatalogue> last;
        if (!last || !last->follows(features))
            last.emplace(features);
        return *last;
    }

    SearchWords words;
    std::vector<Entry> entries; // parallel to the features
    // The group each entry was folded with.
    Group group(size_t i) const { return m_sources[i].group; }

private:
    struct Source {
        QString id, title, detail, section;
        Group group;
    };

    bool follows(const std::vector<Feature>& features)
    {
        if (features.size() != m_sources.size())
            return false;
        for (size_t i = 0; i < features.size(); ++i) {
            Source& held = m_sources[i];
            const Feature& now = features[i];
            if (held.group != now.group || !keeps(held.title, now.title) || !keeps(held.id, now.id) ||
                !keeps(held.detail, now.detail) || !keeps(held.section, now.section))
                return false;
        }
        return true;
    }

    std::vector<Source> m_sources;
};

// Everything about one query that does not depend on the entry being scored, worked out once per
// keystroke, plus the scratch space that scoring reuses for every entry.
class Scorer {
public:
    Scorer(const QString& query, const std::vector<RecipeSearchInfo>& recipes) : m_query(query)
    {
        m_lockAllowed = containsAny(m_query, lockWords);
        m_destructiveAllowed = containsAny(m_query, destructiveWords);

        m_covered.resize(size_t(m_query.size()));
        const FoldedAliases& folded = foldedAliases();
        m_aliasExact.assign(folded.phrases.size(), 0);
        m_aliasCovers.assign(folded.phrases.size(), 0);
        for (size_t i = 0; i < folded.phrases.size(); ++i) {
            for (const SearchWords& phrase : folded.phrases[i]) {
                m_aliasExact[i] |= phrase == m_query;
                m_aliasCovers[i] |= coversAll(phrase);
            }
        }

        // A later workflow with the same id replaces an earlier one.
        SearchWords steps;
        for (const RecipeSearchInfo& recipe : recipes) {
            steps.clear();
            steps.append(recipe.steps.join(QLatin1Char(' ')));
            m_recipeCovers.insert(StudioKeys::recipePrefix + plat::uuidString(recipe.id), coversAll(steps));
        }
    }

    bool hasWords() const { return !m_query.isEmpty(); }

    // The tier of entry `i` of `catalogue`, which was folded from `feature`.
    std::optional<int> tier(const FoldedCatalogue& catalogue, size_t i, const Feature& feature)
    {
        const FoldedCatalogue::Entry& entry = catalogue.entries[i];
        const SearchWords& words = catalogue.words;
        if (isQuery(words, entry.begin, entry.titleEnd))
            return 0;

        if (entry.alias >= 0 && m_aliasExact[size_t(entry.alias)])
            return 1;

        if (entry.lock && !m_lockAllowed)
            return std::nullopt;
        if (!m_destructiveAllowed && entry.destructive)
            return std::nullopt;

        std::fill(m_covered.begin(), m_covered.end(), 0);
        qsizetype remaining = m_query.size();
        cover(words, entry.begin, entry.titleEnd, m_query, m_covered, remaining);
        if (remaining == 0)
            return 2;
        if (entry.alias >= 0 && m_aliasCovers[size_t(entry.alias)])
            return 3;
        if (entry.recipe && !m_recipeCovers.isEmpty() && m_recipeCovers.value(feature.id))
            return 4;

        // The title's coverage carries over: each step only adds words.
        cover(words, entry.titleEnd, entry.detailEnd, m_query, m_covered, remaining);
        if (remaining == 0)
            return 5;
        cover(words, entry.detailEnd, entry.sectionEnd, m_query, m_covered, remaining);
        const SearchWords& group = groupWords(catalogue.group(i));
        cover(group, 0, group.size(), m_query, m_covered, remaining);
        if (remaining == 0)
            return 6;
        return std::nullopt;
    }

private:
    bool coversAll(const SearchWords& words)
    {
        std::fill(m_covered.begin(), m_covered.end(), 0);
        qsizetype remaining = m_query.size();
        cover(words, 0, words.size(), m_query, m_covered, remaining);
        return remaining == 0;
    }

    // Whether the words in [from, to) are the query's, word for word.
    bool isQuery(const SearchWords& words, qsizetype from, qsizetype to) const
    {
        if (to - from != m_query.size())
            return false;
        for (qsizetype w = from; w < to; ++w)
            if (words.at(w) != m_query.at(w - from))
                return false;
        return true;
    }

    SearchWords m_query;
    bool m_lockAllowed = false;
    bool m_destructiveAllowed = false;
    std::vector<char> m_aliasExact;
    std::vector<char> m_aliasCovers;
    QHash<QString, bool> m_recipeCovers;
    std::vector<char> m_covered;
};

} // namespace

const std::vector<Alias>& aliases()
{
    static const std::vector<Alias> table{
        {AudioKeys::preview,
         {QStringLiteral("mute video"), QStringLiteral("silent preview"), QStringLiteral("mute preview"),
          QStringLiteral("unmute quick look"), QStringLiteral("quicklook"), QStringLiteral("mute mp4")}},
        {CaptureKeys::togglesDark,
         {QStringLiteral("dark mode"), QStringLiteral("light mode"), QStringLiteral("toggle dark mode")}},
        {FinderKeys::cut,
         {QStringLiteral("move files"), QStringLiteral("cut and paste"), QStringLiteral("cut paste files")}},
        {FinderKeys::filesMove, {QStringLiteral("move files to folder")}},
        {FinderKeys::filesPath, {QStringLiteral("copy file path"), QStringLiteral("copy path")}},
        {StudioKeys::workflow,
         {QStringLiteral("resize images"), QStringLiteral("resize photos"), QStringLiteral("batch rename"),
          QStringLiteral("compress images"), QStringLiteral("convert images")}},
        {StudioKeys::shot,
         {QStringLiteral("take screenshot"), QStringLiteral("take a screenshot"), QStringLiteral("capture region"),
          QStringLiteral("screen shot")}},
        {StudioKeys::pixels,
         {QStringLiteral("edit image"), QStringLiteral("edit screenshot"), QStringLiteral("screenshot editor"),
          QStringLiteral("redact screenshot")}},
        {StudioKeys::scroll, {QStringLiteral("scrolling screenshot"), QStringLiteral("long screenshot")}},
        {StudioKeys::audio,
         {QStringLiteral("volume per app"), QStringLiteral("per app volume"), QStringLiteral("app volume"),
          QStringLiteral("mixer")}},
        {StudioKeys::history, {QStringLiteral("clipboard history")}},
        {StudioKeys::clip, {QStringLiteral("text snippets")}},
        {StudioKeys::review,
         {QStringLiteral("media review"), QStringLiteral("trim video"), QStringLiteral("video review")}},
        {StudioKeys::context, {QStringLiteral("right click"), QStringLiteral("context menu")}},
        {CaptureKeys::text,
         {QStringLiteral("ocr"), QStringLiteral("recognize text"), QStringLiteral("copy text from image"),
          QStringLiteral("extract text"), QStringLiteral("text recognition")}},
        {ToolsKeys::awake, {QStringLiteral("prevent sleep"), QStringLiteral("caffeine")}},
    };
    return table;
}

QStringList words(const QString& text)
{
    return SearchWords(text).toStringList();
}

std::vector<Feature> ranked(const QString& query, const std::vector<Feature>& features,
                            const std::vector<RecipeSearchInfo>& recipes)
{
    Scorer scorer(query, recipes);
    if (!scorer.hasWords())
        return {};

    const FoldedCatalogue& catalogue = FoldedCatalogue::of(features);
    std::vector<std::pair<int, size_t>> kept; // tier, position
    for (size_t position = 0; position < features.size(); ++position)
        if (const auto tier = scorer.tier(catalogue, position, features[position]))
            kept.emplace_back(*tier, position);
    std::sort(kept.begin(), kept.end());

    std::vector<Feature> result;
    result.reserve(kept.size());
    for (const auto& [tier, position] : kept)
        result.push_back(features[position]);
    return result;
}

std::optional<int> tier(const QString& query, const Feature& entry, const std::vector<RecipeSearchInfo>& recipes)
{
    Scorer scorer(query, recipes);
    if (!scorer.hasWords())
        return std::nullopt;
    const std::vector<Feature> one{entry};
    return scorer.tier(FoldedCatalogue(one), 0, entry);
}

std::optional<QString> settingsLink(const QString& query)
{
    const SearchWords words(query);
    const auto has = [&](std::initializer_list<QStringView> any) {
        return std::any_of(any.begin(), any.end(), [&](QStringView word) { return words.contains(word); });
    };
    if (has({u"dock"}) && has({u"show", u"hide", u"icon", u"quorvantelis", u"settings"}))
        return QStringLiteral("Show Quorvantelis in the Dock");
    if (has({u"symbol"}))
        return QStringLiteral("Menu bar symbol and primary click");
    if (has({u"menu"}) && has({u"icon", u"click", u"classic", u"settings"}))
        return QStringLiteral("Menu bar symbol and primary click");
    return std::nullopt;
}

} // namespace ToolSearch
