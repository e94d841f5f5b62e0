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

// Which query words some word of `words` (from `from` on) begins with; counts down `remaining`.
void cover(const SearchWords& words, qsizetype from, const SearchWords& query, std::vector<char>& covered,
           qsizetype& remaining)
{
    for (qsizetype q = 0; q < query.size() && remaining > 0; ++q) {
        if (covered[size_t(q)])
            continue;
        const QStringView wanted = query.at(q);
        for (qsizetype w = from; w < words.size(); ++w) {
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

    std::optional<int> tier(const Feature& entry)
    {
        m_text.clear();
        m_text.append(entry.title);
        if (m_text == m_query)
            return 0;

        const auto slot = foldedAliases().slot.constFind(entry.id);
        const qsizetype alias = slot == foldedAliases().slot.cend() ? -1 : *slot;
        if (alias >= 0 && m_aliasExact[size_t(alias)])
            return 1;

        if (entry.id.startsWith(InputKeys::lockPrefix) && !m_lockAllowed)
            return std::nullopt;
        if (!m_destructiveAllowed && isDestructive(entry.id))
            return std::nullopt;

        std::fill(m_covered.begin(), m_covered.end(), 0);
        qsizetype remaining = m_query.size();
        cover(m_text, 0, m_query, m_covered, remaining);
        if (remaining == 0)
            return 2;
        if (alias >= 0 && m_aliasCovers[size_t(alias)])
            return 3;
        if (!m_recipeCovers.isEmpty() && entry.id.startsWith(StudioKeys::recipePrefix) &&
            m_recipeCovers.value(entry.id))
            return 4;

        // The title's coverage carries over: each step only adds words.
        qsizetype from = m_text.size();
        m_text.append(entry.detail);
        cover(m_text, from, m_query, m_covered, remaining);
        if (remaining == 0)
            return 5;
        from = m_text.size();
        m_text.append(entry.section);
        cover(m_text, from, m_query, m_covered, remaining);
        cover(groupWords(entry.group), 0, m_query, m_covered, remaining);
        if (remaining == 0)
            return 6;
        return std::nullopt;
    }

private:
    bool coversAll(const SearchWords& words)
    {
        std::fill(m_covered.begin(), m_covered.end(), 0);
        qsizetype remaining = m_query.size();
        cover(words, 0, m_query, m_covered, remaining);
        return remaining == 0;
    }

    SearchWords m_query;
    bool m_lockAllowed = false;
    bool m_destructiveAllowed = false;
    std::vector<char> m_aliasExact;
    std::vector<char> m_aliasCovers;
    QHash<QString, bool> m_recipeCovers;
    SearchWords m_text;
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

    std::vector<std::pair<int, size_t>> kept; // tier, position
    for (size_t position = 0; position < features.size(); ++position)
        if (const auto tier = scorer.tier(features[position]))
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
    return scorer.tier(entry);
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
