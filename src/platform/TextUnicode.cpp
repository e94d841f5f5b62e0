// The Unicode side of plat::Text: characters as the user sees them, normal forms and case, through
// ICU's own interface (Qt maps ICU already).

#include "platform/Text.h"

#include <unicode/ubrk.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <climits>
#include <memory>

namespace plat::Text {

namespace {

const UChar* units(QStringView text)
{
    return reinterpret_cast<const UChar*>(text.utf16());
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorClose>;

// The user-perceived characters of `text`, over its UTF-16 units; null when ICU cannot start.
BreakIterator characters(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    BreakIterator iterator(ubrk_open(UBRK_CHARACTER, "", units(text), int32_t(text.size()), &status));
    if (U_FAILURE(status))
        return nullptr;
    return iterator;
}

// One of ICU's case mappings over the whole text, measured first when the result is longer.
template <class Map> QString caseMapped(const QString& text, Map map)
{
    if (text.isEmpty() || text.size() > INT_MAX / 3)
        return text;
    QString result(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t size = map(reinterpret_cast<UChar*>(result.data()), int32_t(result.size()), units(text),
                       int32_t(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.resize(size);
        status = U_ZERO_ERROR;
        size = map(reinterpret_cast<UChar*>(result.data()), int32_t(result.size()), units(text), int32_t(text.size()),
                   &status);
    }
    if (U_FAILURE(status))
        return text;
    result.resize(size);
    return result;
}

} // namespace

qsizetype graphemeCount(QStringView text)
{
    if (text.size() > INT_MAX)
        return text.size();
    const BreakIterator iterator = characters(text);
    if (!iterator)
        return text.size();
    qsizetype count = 0;
    ubrk_first(iterator.get());
    while (ubrk_next(iterator.get()) != UBRK_DONE)
        ++count;
    return count;
}

QString graphemePrefix(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    if (count >= text.size() || text.size() > INT_MAX)
        return text; // no text has more characters than UTF-16 units
    const BreakIterator iterator = characters(text);
    if (!iterator)
        return text.left(count);
    int32_t end = ubrk_first(iterator.get());
    for (qsizetype taken = 0; taken < count; ++taken) {
        const int32_t next = ubrk_next(iterator.get());
        if (next == UBRK_DONE)
            break;
        end = next;
    }
    return text.left(end);
}

qsizetype utf8Size(QStringView text)
{
    qsizetype size = 0;
    const qsizetype length = text.size();
    const char16_t* unit = text.utf16();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = unit[i];
        if (c < 0x80) {
            size += 1;
        } else if (c < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(unit[i + 1])) {
            size += 4;
            ++i;
        } else {
            size += 3; // a lone surrogate is written as U+FFFD, three bytes as well
        }
    }
    return size;
}

QString nfc(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(const QString& a, const QString& b)
{
    return a == b || nfc(a) == nfc(b);
}

QString lowercased(const QString& text)
{
    return caseMapped(text, [](UChar* out, int32_t capacity, const UChar* in, int32_t size, UErrorCode* status) {
        return u_strToLower(out, capacity, in, size, "", status);
    });
}

QString uppercased(const QString& text)
{
    return caseMapped(text, [](UChar* out, int32_t capacity, const UChar* in, int32_t size, UErrorCode* status) {
        return u_strToUpper(out, capacity, in, size, "", status);
    });
}

QString titleCased(const QString& text)
{
    return caseMapped(text, [](UChar* out, int32_t capacity, const UChar* in, int32_t size, UErrorCode* status) {
        // No iterator: ICU finds the words by Unicode's word boundaries.
        return u_strToTitle(out, capacity, in, size, nullptr, "", status);
    });
}

QStringList localeIdentifiers()
{
    QStringList identifiers;
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i)
        identifiers.append(QString::fromLatin1(uloc_getAvailable(i)));
    return identifiers;
}

QString languageName(const QString& code, const QString& displayLocale)
{
    const QByteArray locale = code.toLatin1();
    const QByteArray display = displayLocale.toLatin1();
    UChar name[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayLanguage(locale.constData(), display.constData(), name, 256, &status);
    // ICU falls back to the code itself when it has no name: that is no name.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 || length > 256)
        return {};
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), length);
    return text == code ? QString() : text;
}

} // namespace plat::Text
