// Damaged power-tool output: the reader never fails, and what it reports is exactly what an
// unambiguous section of the text says.

#include "capture/PowerSettings.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

// The same reading done the plain way: a source is reported when its sections hold exactly one
// "lowpowermode" line, of two words, with 0 or 1.
bool agreesWithPlainReading(const QString& text, const PowerSettings& read)
{
    QString normalised = text;
    for (const QChar mark :
         {QChar(u'\r'), QChar(u'\v'), QChar(u'\f'), QChar(u'\u0085'), QChar(u'\u2028'), QChar(u'\u2029')})
        normalised.replace(mark, QLatin1Char('\n'));
    std::map<PowerSettings::Source, QStringList> lines;
    std::optional<PowerSettings::Source> section;
    for (const QString& raw : normalised.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed().toLower();
        if (line.endsWith(QLatin1Char(':'))) {
            section = line == QLatin1String("battery power:") ? std::optional(PowerSettings::Source::battery)
                      : line == QLatin1String("ac power:")    ? std::optional(PowerSettings::Source::adapter)
                                                              : std::nullopt;
            continue;
        }
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (section && !words.isEmpty() && words.first() == QLatin1String("lowpowermode"))
            lines[*section].append(words.join(QLatin1Char(' ')));
    }
    std::map<PowerSettings::Source, bool> expected;
    for (const auto& [source, found] : lines)
        if (found.size() == 1 &&
            (found.first() == QLatin1String("lowpowermode 0") || found.first() == QLatin1String("lowpowermode 1")))
            expected[source] = found.first().endsWith(QLatin1Char('1'));
    return read.modes == expected;
}

TEST(PowerSettingsFuzz, DamagedOutputIsReadOnlyWhereUnambiguous)
{
    testsupport::Mutator mutator(
        {QByteArray("Battery Power:\n lowpowermode         0\n displaysleep         2\nAC Power:\n"
                    " lowpowermode         1\n womp                 1\n"),
         QByteArray("AC Power:\r\n Sleep On Power Button 1\r\n lowpowermode 1\r\n"),
         QByteArray("UPS Power:\n lowpowermode 1\nBattery Power:\n\tLowPowerMode\t0\n")},
        0x10E9);
    testsupport::fuzz(mutator, 6000, [](const QByteArray& input) {
        const QString text = QString::fromUtf8(input);
        const PowerSettings read(text);
        // Reading is a function of the text, and a command only ever names a reported source.
        return agreesWithPlainReading(text, read) && read == PowerSettings(text) &&
               read.commands({{PowerSettings::Source::battery, true}, {PowerSettings::Source::adapter, true}}).size() <=
                   qsizetype(read.modes.size());
    });
}

} // namespace
