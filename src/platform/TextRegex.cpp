// Regular expressions in ICU's syntax through ICU's own interface, on the UTF-16 of a QString as
// it is.

#include "platform/Text.h"

#include <unicode/uregex.h>

#include <climits>

namespace plat::Text {

// Held by a shared_ptr, so the ICU pattern is closed once, when its last owner goes.
struct Regex::Compiled {
    URegularExpression* pattern = nullptr;
    ~Compiled() { uregex_close(pattern); }
};

namespace {

struct RegexClose {
    void operator()(URegularExpression* regex) const { uregex_close(regex); }
};
using Matcher = std::unique_ptr<URegularExpression, RegexClose>;

// A matcher of its own over `text`: the compiled pattern is shared, its search state is not.
Matcher matcher(const URegularExpression* pattern, QStringView text)
{
    // ICU counts text in int32_t, so longer text gets no matcher and the callers report no match.
    if (text.size() > INT_MAX)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Matcher clone(uregex_clone(pattern, &status));
    if (U_FAILURE(status))
        return nullptr;
    // ICU keeps a pointer to the text, not a copy, so `text` must outlive the matcher; both
    // callers finish with it before they return.
    uregex_setText(clone.get(), reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    return U_FAILURE(status) ? nullptr : std::move(clone);
}

} // namespace

std::optional<Regex> Regex::compile(const QString& pattern)
{
    if (pattern.size() > INT_MAX)
        return std::nullopt;
    auto compiled = std::make_shared<Compiled>();
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    compiled->pattern =
        uregex_open(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size()), 0, &where, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Regex(std::move(compiled));
}

bool Regex::search(QStringView text) const
{
    const Matcher search = matcher(m_compiled->pattern, text);
    if (!search)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // Finds a match anywhere from index 0 on; it need not span the whole text.
    return uregex_find(search.get(), 0, &status) && U_SUCCESS(status);
}

std::vector<Regex::Match> Regex::matches(QStringView text) const
{
    std::vector<Match> found;
    const Matcher search = matcher(m_compiled->pattern, text);
    if (!search)
        return found;
    UErrorCode status = U_ZERO_ERROR;
    // Each call resumes after the last match, and ICU steps past an empty one, so the loop ends.
    // `[0-9]+` on "a12b345" yields {1, 2} and {4, 3}, start and length in UTF-16 units. An error
    // ends it with the matches found so far.
    while (uregex_findNext(search.get(), &status) && U_SUCCESS(status)) {
        const int32_t start = uregex_start(search.get(), 0, &status);
        const int32_t end = uregex_end(search.get(), 0, &status);
        if (U_FAILURE(status))
            break;
        found.push_back({start, end - start});
    }
    return found;
}

} // namespace plat::Text
