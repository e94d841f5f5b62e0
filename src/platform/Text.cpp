/*
 * Orders texts and words sizes, dates and times for the user's locale. Comparing two texts and
 * sorting many go through the same collator settings, so both give one order. Dates and times are
 * converted to local time and then written with the locale's own patterns, from which unwanted
 * fields are cut. Nothing is kept between calls: each builds its collator or locale anew.
 */
#include "platform/Text.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace plat::Text {

namespace {

QCollator finderCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Punctuation counts, so "a-b" and "ab" do not compare equal.
    collator.setIgnorePunctuation(false);
    return collator;
}

} // namespace

int finderCompare(const QString& a, const QString& b)
{
    return finderCollator().compare(a, b);
}

// Each result element is a position in `texts`, not a rank: "Scan 10", "scan 2" gives 1, 0.
std::vector<qsizetype> finderOrder(const QStringList& texts)
{
    const QCollator collator = finderCollator();
    // A key per text: comparing keys is much cheaper than comparing texts over and over. Each key
    // travels with its position, so a comparison reaches its bytes without a look-up on the way.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keyed;
    keyed.reserve(size_t(texts.size()));
    for (qsizetype index = 0; index < texts.size(); ++index)
        keyed.emplace_back(collator.sortKey(texts[index]), index);
    // Only the keys are compared; the stable sort is what keeps texts with equal keys in their
    // given order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<qsizetype> order;
    order.reserve(keyed.size());
    for (const auto& [key, index] : keyed)
        order.push_back(index);
    return order;
}

QString byteCount(qint64 bytes)
{
    const QLocale locale;
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1000 && bytes > -1000)
        return locale.toString(bytes) + QStringLiteral(" bytes");
    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr Unit units[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}};
    double value = double(bytes);
    for (size_t i = 0; i < std::size(units); ++i) {
        value /= 1000;
        // Rounded before the size test, so that a value rounding up to 1000 moves on to the next
        // unit: 999,999 bytes is 999.999 KB, rounds to 1000 and comes out as "1 MB".
        const double shown = std::round(value * std::pow(10, units[i].decimals)) / std::pow(10, units[i].decimals);
        // The last unit takes whatever is left, however large, so the loop always returns.
        if (std::abs(shown) < 1000 || i + 1 == std::size(units)) {
            QString number = locale.toString(shown, 'f', units[i].decimals);
            // "1.0 MB" reads as "1 MB".
            if (units[i].decimals > 0) {
                const QString point = locale.decimalPoint();
                // "3.40" becomes "3.4", while "3.00" becomes "3." and loses its point below.
                while (number.endsWith(QLatin1Char('0')) && number.contains(point))
                    number.chop(1);
                if (number.endsWith(point))
                    number.chop(point.size());
            }
            return number + QLatin1Char(' ') + QLatin1String(units[i].name);
        }
    }
    return {};
}

namespace {

// The locale's long date without the weekday and with short month names ("MMM d, yyyy").
QString abbreviatedDateFormat(const QLocale& locale)
{
    QString date = locale.dateFormat(QLocale::LongFormat);
    // Four d's are the weekday, removed with the comma or full stop and blanks after it; the day
    // of the month has fewer and stays. "dddd, MMMM d, yyyy" ends as "MMM d, yyyy".
    date.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    date.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return date.trimmed();
}

// The locale's time format of this length without the zone.
QString timeFormat(const QLocale& locale, QLocale::FormatType length)
{
    QString time = locale.timeFormat(length);
    // The blanks before the zone go with it: "h:mm:ss AP t" becomes "h:mm:ss AP".
    time.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return time.trimmed();
}

} // namespace

QString abbreviatedDate(const QDateTime& moment)
{
    const QLocale locale;
    // Converted to local time before the date is taken, as a moment late in the UTC day can
    // already be the next day here.
    return locale.toString(moment.toLocalTime().date(), abbreviatedDateFormat(locale));
}

QString shortTime(const QDateTime& moment)
{
    const QLocale locale;
    return locale.toString(moment.toLocalTime().time(), timeFormat(locale, QLocale::ShortFormat));
}

QString standardTime(const QDateTime& moment)
{
    const QLocale locale;
    return locale.toString(moment.toLocalTime().time(), timeFormat(locale, QLocale::LongFormat));
}

QString dateTime(const QDateTime& moment)
{
    const QLocale locale;
    // Only English puts a word between date and time; other languages get a comma.
    const QString joiner = locale.language() == QLocale::English ? QStringLiteral(" at ") : QStringLiteral(", ");
    return abbreviatedDate(moment) + joiner + standardTime(moment);
}

} // namespace plat::Text
