/*
 * Tests Organizer::removingAlarms, which unfolds calendar text, drops its alarm blocks and joins
 * the lines with CRLF, or throws FileActionError for text it refuses. Fixed examples cover both
 * outcomes, and two fuzz runs then feed it mutated text. The first checks that the result is clean
 * and stable, the second compares it with plainReading, a slower statement of the same rules. A
 * change to the rules therefore has to be made in both places.
 */
#include "utilities/Organizer.h"

#include "app/FileActionError.h"
#include "support/Mutator.h"
#include "support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

const QString unreadable = QStringLiteral("This calendar file couldn’t be read safely.");

// Gives an empty string when nothing is thrown, so text that is accepted by mistake fails the
// comparison with the expected message.
QString failure(const QString& text)
{
    try {
        Organizer::removingAlarms(text);
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

TEST(OrganizerAlarms, RemovesEveryAlarmAndKeepsTheRestWithCrlf)
{
    const QString text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Dentist\r\n"
                         "BEGIN:VALARM\r\nTRIGGER:-PT15M\r\nACTION:DISPLAY\r\nEND:VALARM\r\n"
                         "DTSTART:20261218T100000Z\r\n"
                         "BEGIN:VALARM\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"
                         "END:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(Organizer::removingAlarms(text), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Dentist\r\n"
                                               "DTSTART:20261218T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

TEST(OrganizerAlarms, UnfoldsLinesAndTakesAnyLineBreak)
{
    // Only the first blank of a folded line is dropped: "\n  and second" leaves one space before
    // "and", while "\n\tthird" joins with none. The lone \r ends a line too. The last fold follows
    // an empty line and joins that one, not X-EMPTY.
    const QString text = "BEGIN:VCALENDAR\nDESCRIPTION:first part\n  and second\n\tthird\rX-EMPTY:\r\n"
                         "\n continued empty\nEND:VCALENDAR";
    EXPECT_EQ(Organizer::removingAlarms(text), "BEGIN:VCALENDAR\r\nDESCRIPTION:first part and secondthird\r\n"
                                               "X-EMPTY:\r\ncontinued empty\r\nEND:VCALENDAR");
}

TEST(OrganizerAlarms, AnAlarmLineCountsWhateverItsCaseBlanksAndFolding)
{
    EXPECT_EQ(Organizer::removingAlarms("BEGIN:VCALENDAR\r\nbegin:valarm  \r\nTRIGGER:-PT5M\r\nEnd:VAlarm\t\r\n"
                                        "END:VCALENDAR"),
              "BEGIN:VCALENDAR\r\nEND:VCALENDAR");
    // The word is split by a fold, so lines have to be joined before they are compared:
    // "BEGIN:VAL" and "ARM" make the start of an alarm.
    EXPECT_EQ(Organizer::removingAlarms("BEGIN:VCALENDAR\r\nBEGIN:VAL\r\n ARM\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                                        "END:VCALENDAR"),
              "BEGIN:VCALENDAR\r\nEND:VCALENDAR");
    // Upper-cased, a dotless ı is an I: the line still starts an alarm.
    EXPECT_EQ(Organizer::removingAlarms(QStringLiteral("BEGIN:VCALENDAR\nbeg\u0131n:valarm\nX:1\nEND:VALARM\n"
                                                       "END:VCALENDAR")),
              "BEGIN:VCALENDAR\r\nEND:VCALENDAR");
}

struct BadCase {
    const char* name;
    QString text;
};

// GoogleTest finds this overload by the type of its argument and prints the case's name in place
// of its raw bytes.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrganizerAlarmsRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(OrganizerAlarmsRefusal, FailsWithTheOneMessage)
{
    EXPECT_EQ(failure(GetParam().text), unreadable);
}

// The padded cases show that the calendar's own lines must match without trimming, although alarm
// lines may carry blanks. In "ends_on_an_alarm_start" the calendar is complete, yet the open alarm
// still refuses it. "only_an_alarm" has nothing left once the alarm is gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrganizerAlarmsRefusal,
    ::testing::Values(BadCase{"ends_inside_an_alarm", "BEGIN:VCALENDAR\nBEGIN:VALARM\nTRIGGER:-PT5M\nEND:VCALENDAR"},
                      BadCase{"ends_on_an_alarm_start", "BEGIN:VCALENDAR\nEND:VCALENDAR\nBEGIN:VALARM"},
                      BadCase{"end_without_start", "BEGIN:VCALENDAR\nEND:VALARM\nEND:VCALENDAR"},
                      BadCase{"nested_start", "BEGIN:VCALENDAR\nBEGIN:VALARM\nBEGIN:VALARM\nEND:VALARM\n"
                                              "END:VALARM\nEND:VCALENDAR"},
                      BadCase{"first_line_not_a_calendar", "VERSION:2.0\nBEGIN:VCALENDAR\nEND:VCALENDAR"},
                      BadCase{"blank_first_line", "\nBEGIN:VCALENDAR\nEND:VCALENDAR"},
                      BadCase{"padded_first_line", " BEGIN:VCALENDAR\nEND:VCALENDAR"},
                      BadCase{"no_end", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VEVENT"},
                      BadCase{"padded_end", "BEGIN:VCALENDAR\nEND:VCALENDAR "}, BadCase{"empty", ""},
                      BadCase{"only_an_alarm", "BEGIN:VALARM\nEND:VALARM"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(OrganizerAlarms, TheEndLineMayComeAnywhereAndInAnyCase)
{
    // The end line only has to exist: what follows it is kept, and so is the final line break,
    // while the original case of the lines is left alone.
    EXPECT_EQ(Organizer::removingAlarms("begin:vcalendar\nend:vcalendar\nX-AFTER:1\n"),
              "begin:vcalendar\r\nend:vcalendar\r\nX-AFTER:1\r\n");
}

// Any text gives a calendar without alarms, or the one refusal; never a crash or a hang.
TEST(OrganizerAlarmsFuzz, AnyTextIsCleanedOrRefused)
{
    testsupport::Mutator mutator({"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nBEGIN:VALARM\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                                  "DESCRIPTION:long\r\n  folded\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                                  "BEGIN:VCALENDAR\nbegin:valarm\nend:valarm\nEND:VCALENDAR"},
                                 68);
    testsupport::fuzz(mutator, 3000, [](const QByteArray& bytes) {
        try {
            const QString cleaned = Organizer::removingAlarms(QString::fromUtf8(bytes));
            // What comes out is clean: cleaning it again changes nothing.
            return Organizer::removingAlarms(cleaned) == cleaned &&
                   !cleaned.toUpper().contains(QLatin1String("\r\nBEGIN:VALARM\r\n"));
        } catch (const FileActionError& error) {
            // An error with any other message fails the run, so the refusal keeps its single
            // wording.
            return error.localizedDescription() == unreadable;
        }
    });
}

// The rules read plainly, step by step, with nothing made fast: the cleaned text, or none for the
// refusal.
std::optional<QString> plainReading(QString text)
{
    // Pairs go first; replacing the lone \r first would turn each "\r\n" into two breaks and add
    // empty lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList unfolded;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A folded line at the very start has no line to join and stays as it is, blank included,
        // so " BEGIN:VCALENDAR" later fails as the first line.
        if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !unfolded.isEmpty())
            unfolded.last() += line.mid(1);
        else
            unfolded.append(line);
    }
    // Removes spaces and tabs only; QString::trimmed would also take other white space and so
    // accept more lines as alarm lines.
    const auto trimmed = [](QString line) {
        while (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))
            line.remove(0, 1);
        while (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\t')))
            line.chop(1);
        return line;
    };
    QStringList kept;
    bool inAlarm = false;
    for (qsizetype index = 0; index < unfolded.size(); ++index) {
        const bool last = index + 1 == unfolded.size();
        // Used for recognising alarm lines only. The line itself is kept untrimmed and in its own
        // case.
        const QString word = trimmed(unfolded[index]).toUpper();
        if (word == QLatin1String("BEGIN:VALARM")) {
            // A start inside an alarm is nesting, and a start on the last line can never be
            // closed.
            if (inAlarm || last)
                return std::nullopt;
            inAlarm = true;
        } else if (word == QLatin1String("END:VALARM")) {
            if (!inAlarm)
                return std::nullopt;
            inAlarm = false;
            if (last)
                break;
        } else if (inAlarm) {
            // The text ends while an alarm is still open. Before the last line, lines inside an
            // alarm are just dropped.
            if (last)
                return std::nullopt;
        } else {
            kept.append(unfolded[index]);
        }
    }
    // Looks at the lines that were kept, so an alarm block ahead of the calendar's first line does
    // no harm. The comparison isn't trimmed: a blank before or after the word refuses the text.
    if (kept.isEmpty() || kept.first().toUpper() != QLatin1String("BEGIN:VCALENDAR"))
        return std::nullopt;
    // An END:VCALENDAR inside an alarm was dropped with it and doesn't count here.
    if (std::none_of(kept.begin(), kept.end(),
                     [](const QString& line) { return line.toUpper() == QLatin1String("END:VCALENDAR"); }))
        return std::nullopt;
    return kept.join(QStringLiteral("\r\n"));
}

// Whatever the text, the one walk along it gives what the rules read plainly give.
TEST(OrganizerAlarmsFuzz, AgreesWithTheRulesReadPlainly)
{
    // The seeds mix lone \r breaks, a fold on the first line and an alarm end split by a fold, so
    // that mutations start close to the edge cases.
    testsupport::Mutator mutator({"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nBEGIN:VALARM\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                                  "DESCRIPTION:long\r\n  folded\r\n\tmore\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                                  "BEGIN:VCALENDAR\rbegin:valarm \r\r\n\tx\nend:valarm\n\n END:VCALENDAR\r",
                                  " BEGIN:VCALENDAR\n\r\nEND:VCALENDAR\n BEGIN:VALARM\nEND:VAL\n ARM"},
                                 168);
    testsupport::fuzz(mutator, 4000, [](const QByteArray& bytes) {
        const QString text = QString::fromUtf8(bytes);
        // Stays empty when the call throws, so a refusal has to meet a refusal and a cleaned text
        // the identical text.
        std::optional<QString> fast;
        try {
            fast = Organizer::removingAlarms(text);
        } catch (const FileActionError&) {
        }
        return fast == plainReading(text);
    });
}

} // namespace
