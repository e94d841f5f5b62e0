/*
 * Checks how text is sorted, counted, recased, formatted and matched, comparing each result with a
 * literal one. Inputs are chosen so that simpler ways, such as comparing code points or counting
 * UTF-16 units, would give a different answer. The expected dates and times are US English and so
 * depend on the default QLocale. That default is shared by the whole process, so the tests that
 * replace it put it back before they end.
 */
#include "platform/Text.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The sort works in place on a vector, so the names are copied into one and back. The second
// argument tells it which text to sort an item by, here the item itself.
QStringList finderSorted(QStringList names)
{
    std::vector<QString> items(names.begin(), names.end());
    plat::Text::sortFinderOrder<QString>(items, [](const QString& s) { return s; });
    return QStringList(items.begin(), items.end());
}

TEST(Text, FinderOrderIgnoresCaseAndComparesNumbersByValue)
{
    // Character by character, "file10" would come before "File2", since 1 is less than 2. Taken as
    // numbers, 2 comes before 10.
    EXPECT_EQ(finderSorted({"file10", "File2", "file1"}), (QStringList{"file1", "File2", "file10"}));
    EXPECT_EQ(finderSorted({"Scan 10", "Scan 2", "scan 1"}), (QStringList{"scan 1", "Scan 2", "Scan 10"}));
    // By code point Ä (U+00C4) would come after z. Here it sorts beside a and before b.
    EXPECT_EQ(finderSorted({"b", "Ä", "a", "z"}), (QStringList{"a", "Ä", "b", "z"}));
    EXPECT_LT(plat::Text::finderCompare("IMG 9", "img 10"), 0);
}

TEST(Text, FinderOrderKeepsTheOrderOfNamesThatCompareEqual)
{
    // The three names differ only in case and compare equal, so the result must repeat the input
    // order. Two different input orders are needed: a sort that broke ties by some fixed rule
    // could pass one of them but not both.
    EXPECT_EQ(finderSorted({"Read", "read", "READ"}), (QStringList{"Read", "read", "READ"}));
    EXPECT_EQ(finderSorted({"READ", "read", "Read"}), (QStringList{"READ", "read", "Read"}));
}

using plat::Text::Regex;

TEST(Text, CountsAndCutsCharactersAsTheUserSeesThem)
{
    const QString accented = QStringLiteral("e\u0301"); // e and a combining accent
    const QString family =
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one emoji of five code points
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    EXPECT_EQ(plat::Text::graphemeCount(u""), 0);
    // The string has 15 UTF-16 units: 2 for the accented letter, 8 for the family, 4 for the flag
    // and 1 for the a. The user sees four characters, and a prefix of two is therefore 10 units
    // long.
    EXPECT_EQ(plat::Text::graphemeCount(accented + family + flag + "a"), 4);
    EXPECT_EQ(plat::Text::graphemePrefix(accented + family + flag + "a", 2), accented + family);
    // A limit beyond the end gives the whole text, not an error or padding.
    EXPECT_EQ(plat::Text::graphemePrefix("abc", 5), "abc");
    EXPECT_EQ(plat::Text::graphemePrefix("abc", 0), "");
    EXPECT_EQ(plat::Text::graphemePrefix("a\r\nb", 2), "a\r\n"); // a line break pair is one character
}

TEST(Text, Utf8SizeCountsTheEncodedBytes)
{
    // The samples cover encoded lengths of one to four bytes: "é€" takes 2 + 3 = 5 and the emoji
    // with its x takes 4 + 1 = 5. The 20000 euro signs make 60000 bytes, to test a long text as
    // well, and the null string must count as 0.
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("é€"), QStringLiteral("\U0001F600x"),
                                QString(20000, QChar(0x20AC))})
        EXPECT_EQ(plat::Text::utf8Size(text), text.toUtf8().size()) << text.toStdString();
    EXPECT_EQ(plat::Text::utf8Size(QString(QChar(0xD800))), 3); // a lone surrogate is written as U+FFFD
}

TEST(Text, CanonicallyEquivalentTextsAreEqual)
{
    EXPECT_TRUE(plat::Text::canonicallyEqual(QStringLiteral("caf\u00e9"), QStringLiteral("cafe\u0301")));
    EXPECT_EQ(plat::Text::nfc(QStringLiteral("cafe\u0301")), QStringLiteral("caf\u00e9"));
    // Normalising joins a letter with its accent but leaves case alone, so these stay different.
    EXPECT_FALSE(plat::Text::canonicallyEqual("Cafe", "cafe"));
    // Compatibility forms are not canonical ones.
    EXPECT_FALSE(plat::Text::canonicallyEqual(QStringLiteral("\uFB01"), "fi"));
}

TEST(Text, CaseMappingsAreUnicodesDefaultInEveryLocale)
{
    // The mapping may change the length: ß becomes two letters. In the next line the sigma that
    // ends a word becomes ς and not σ, so lowercasing has to look at the neighbouring letters.
    EXPECT_EQ(plat::Text::uppercased(QStringLiteral("straße")), "STRASSE");
    EXPECT_EQ(plat::Text::lowercased(QStringLiteral("ΟΔΟΣ ΚΑΙ")), QStringLiteral("οδος και"));
    // A default-constructed QLocale takes the current default, which makes this a saved copy to
    // restore. The checks in between are EXPECTs, which don't leave the function, so the restoring
    // line is reached even when they fail.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(plat::Text::uppercased("istanbul"), "ISTANBUL"); // no dotted capital I
    EXPECT_EQ(plat::Text::titleCased("istanbul"), "Istanbul");
    QLocale::setDefault(before);
}

TEST(Text, TitleCaseCapitalisesEveryWordAndLowersTheRest)
{
    // An apostrophe does not start a new word, or this would give "Don'T". A hyphen and a carriage
    // return do, as the next case shows.
    EXPECT_EQ(plat::Text::titleCased("don't STOP me now"), "Don't Stop Me Now");
    EXPECT_EQ(plat::Text::titleCased("hello-world\rsecond LINE"), "Hello-World\rSecond Line");
    EXPECT_EQ(plat::Text::titleCased(QStringLiteral("ÉCOLE été")), QStringLiteral("École Été"));
    EXPECT_EQ(plat::Text::titleCased(""), "");
}

TEST(Text, DatesAndTimesInTheStandardStyles)
{
    const QDateTime moment(QDate(2026, 3, 18), QTime(9, 41, 5));
    EXPECT_EQ(plat::Text::abbreviatedDate(moment), "Mar 18, 2026");
    EXPECT_EQ(plat::Text::shortTime(moment), "9:41 AM");
    EXPECT_EQ(plat::Text::standardTime(moment), "9:41:05 AM");
    EXPECT_EQ(plat::Text::dateTime(moment), "Mar 18, 2026 at 9:41:05 AM");
}

TEST(Text, TheStandardTimeFollowsTheUsersLocaleWithoutDateOrZone)
{
    // An evening hour tells the two clocks apart: 21:41 reads 9:41 PM in US English and stays
    // 21:41 in German.
    const QDateTime moment(QDate(2026, 3, 18), QTime(21, 41, 5));
    EXPECT_EQ(plat::Text::standardTime(moment), "9:41:05 PM");
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(plat::Text::standardTime(moment), "21:41:05");
    QLocale::setDefault(before);
}

// One account entry with the name expected from it. The name field becomes part of the test's
// name, where GoogleTest accepts only letters, digits and underscores, and it must differ between
// cases.
struct AccountCase {
    const char* name;
    QString gecos;
    QString fullName;
};

class AccountName : public ::testing::TestWithParam<AccountCase> {};

TEST_P(AccountName, ComesFromTheGecosFieldElseTheLogin)
{
    // The login is "ann" in each case. The name ends at the first comma and loses its outer
    // blanks. An ampersand stands for the login with a capital, so "& Example" gives "Ann
    // Example", while an empty name falls back to the login unchanged, "ann".
    EXPECT_EQ(plat::Text::accountFullName(GetParam().gecos, QStringLiteral("ann")), GetParam().fullName);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AccountName,
    ::testing::Values(AccountCase{"FullNameOnly", "Ann Example", "Ann Example"},
                      AccountCase{"WithOfficeAndPhones", "Ann Example,Room 4,555-0100,555-0199,", "Ann Example"},
                      AccountCase{"AmpersandIsTheLogin", "& Example", "Ann Example"},
                      AccountCase{"BlanksAround", "  Ann Example  ,", "Ann Example"}, AccountCase{"Empty", "", "ann"},
                      AccountCase{"OnlyOtherFields", ",Room 4,555-0100", "ann"},
                      AccountCase{"NonAscii", "Zoë Ångström", "Zoë Ångström"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, TheUsersFullNameIsNeverEmptyOrAGecosList)
{
    // The result depends on the account running the tests, so only its form can be checked.
    const QString name = plat::Text::fullUserName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains(QLatin1Char(',')));
}

TEST(Text, RegexFindsEveryMatchInIcuSyntax)
{
    // The \b allows a match only where a word starts, so "concat" gives none although it contains
    // "cat". The \w* then takes the rest of the word, which is why "catalog" comes back whole.
    const auto words = Regex::compile(R"((?i)\bcat\w*)");
    ASSERT_TRUE(words);
    const QString text = QStringLiteral("Cats and a catalog; concat cat");
    std::vector<QString> found;
    for (const auto& match : words->matches(text))
        found.push_back(text.sliced(match.start, match.length));
    EXPECT_EQ(found, (std::vector<QString>{"Cats", "catalog", "cat"}));
    EXPECT_TRUE(words->search(text));
    EXPECT_FALSE(words->search(u"dog"));
    // ICU's own classes: \p{...} and possessive quantifiers, which PCRE-style engines spell otherwise.
    const auto letters = Regex::compile(R"(\p{Lu}\p{Ll}++)");
    ASSERT_TRUE(letters);
    // É with "lan" and Ö with "dön" match; "and" has no capital to start from.
    EXPECT_EQ(letters->matches(QStringLiteral("Élan and Ödön")).size(), 2u);
    // Positions are in UTF-16 units of the text, as QString counts them.
    const auto smile = Regex::compile("x");
    const auto at = smile->matches(QStringLiteral("\U0001F600x"));
    ASSERT_EQ(at.size(), 1u);
    // The emoji is one code point but two UTF-16 units, so x is at 2. A position counted in code
    // points would be 1 and would cut the QString in the wrong place.
    EXPECT_EQ(at[0].start, 2);
}

TEST(Text, ARegexThatDoesNotCompileIsNone)
{
    // A bad pattern is reported through an empty result and not an exception, so callers have to
    // test it before use. The second pattern fails because its range runs backwards.
    EXPECT_FALSE(Regex::compile("(unclosed"));
    EXPECT_FALSE(Regex::compile("[z-a]"));
}

TEST(Text, LocalesAndLanguageNamesComeFromTheSystem)
{
    const QStringList codes = plat::Text::localeIdentifiers();
    EXPECT_TRUE(codes.contains(QStringLiteral("de")));
    EXPECT_TRUE(codes.contains(QStringLiteral("en_GB")));
    EXPECT_EQ(plat::Text::languageName(QStringLiteral("de"), QStringLiteral("en_US")), QStringLiteral("German"));
    EXPECT_EQ(plat::Text::languageName(QStringLiteral("de"), QStringLiteral("fr")), QStringLiteral("allemand"));
    // A code without a known name gives an empty string, not the code repeated.
    EXPECT_EQ(plat::Text::languageName(QStringLiteral("qqq"), QStringLiteral("en_US")), QString());
}

} // namespace
