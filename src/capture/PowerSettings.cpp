/*
 * Parses the power tool's report line by line into one on/off state per source, and writes the
 * commands that change those states. A header line selects the source to which the following lines
 * belong, until the next header. Sources with doubtful lines are collected during the loop and
 * dropped at its end, so commands, which skips sources without a known state, writes nothing for
 * them.
 */
#include "capture/PowerSettings.h"

#include <QRegularExpression>

#include <optional>
#include <set>

QString PowerSettings::title(Source source)
{
    switch (source) {
    case Source::battery:
        return QStringLiteral("Battery");
    case Source::adapter:
        return QStringLiteral("Power adapter");
    }
    return {};
}

PowerSettings::PowerSettings(const QString& output)
{
    // Every line break the text may use, a carriage-return line-feed pair counting once.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    // Empty until a known header is met, so settings before it belong to no source.
    std::optional<Source> section;
    std::set<Source> rejected;
    for (const QString& raw : output.split(breaks, Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed().toLower();
        if (line.endsWith(QLatin1Char(':'))) {
            if (line == QLatin1String("battery power:"))
                section = Source::battery;
            else if (line == QLatin1String("ac power:"))
                section = Source::adapter;
            else
                section.reset();
            continue;
        }
        if (!section)
            continue;
        // Runs of white space count once.
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.first() != QLatin1String("lowpowermode"))
            continue;
        // A second line or a malformed one makes the source ambiguous: it is left out entirely.
        if (modes.contains(*section) || words.size() != 2)
            rejected.insert(*section);
        else if (words[1] == QLatin1String("1"))
            modes[*section] = true;
        else if (words[1] == QLatin1String("0"))
            modes[*section] = false;
        else
            rejected.insert(*section);
    }
    // Erasing waits until all lines are read, because a valid line after a malformed one still
    // stores a mode: "lowpowermode x" followed by "lowpowermode 1" leaves an entry that must go.
    for (const Source source : rejected)
        modes.erase(source);
}

QStringList PowerSettings::commands(const std::map<Source, bool>& desired) const
{
    QStringList lines;
    for (const Source source : allSources) {
        const auto now = modes.find(source);
        const auto wanted = desired.find(source);
        if (now == modes.end() || wanted == desired.end() || now->second == wanted->second)
            continue;
        // A battery that is off and wanted on gives "/usr/bin/pmset -b lowpowermode 1".
        lines.append(QStringLiteral("/usr/bin/pmset ") +
                     (source == Source::battery ? QStringLiteral("-b") : QStringLiteral("-c")) +
                     QStringLiteral(" lowpowermode ") + (wanted->second ? QLatin1Char('1') : QLatin1Char('0')));
    }
    return lines;
}
