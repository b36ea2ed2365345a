// The pre-scan skips the rules whose words a title lacks. Skipping must never change what a title
// gives: every title here is parsed with the pre-scan and again with every rule run, at several
// reference times and both day orders, and the two results must be equal.

#include "features/tasks/parsing/title_parser.h"
#include "platform/dateparse/date_parser.h"
#include "platform/dateparse/trigger_scan.h"

#include <QStringList>

#include "tests/features/tasks/parsing/qt_printers.h"
#include "tests/support/title_corpus_titles.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

QStringList corpusTitles()
{
    return titleCorpusTitles(QStringLiteral(QUELLORY_TITLE_CORPUS_DIR));
}

// Titles where a word test could go wrong: no letters or digits at all, trigger letters inside
// other words, letters that fold to ASCII letters when read case-insensitively, other scripts,
// and phrases cut at every place a trigger word could be split.
QStringList trickyTitles()
{
    return {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("Buy milk"),
        QStringLiteral("42"),
        QStringLiteral("3"),
        QStringLiteral("12/5"),
        QStringLiteral("2024-03-05"),
        QStringLiteral("v1.2.3 release"),
        QStringLiteral("Call 555-1234"),
        QStringLiteral("Save money"),
        QStringLiteral("Harmony at the Monastery"),
        QStringLiteral("Lemon tart"),
        QStringLiteral("Fix the attic"),
        QStringLiteral("Chat with Pat"),
        QStringLiteral("Maybe later"),
        QStringLiteral("Married in mayfair"),
        QStringLiteral("Sundae party"),
        QStringLiteral("Wednesdays"),
        QStringLiteral("Tomato soup"),
        QStringLiteral("Nowhere to go"),
        QStringLiteral("Evening gown"),
        QStringLiteral("Everyone at the eve party"),
        QStringLiteral("Each"),
        QStringLiteral("Endless list"),
        QStringLiteral("Weekender bag"),
        QStringLiteral("Daisy and dairy"),
        QStringLiteral("Dialy standup"),
        QStringLiteral("Wekly review"),
        QStringLiteral("Montly report"),
        QStringLiteral("Yaerly checkup"),
        QStringLiteral("Bytes to read"),
        QStringLiteral("Stop by"),
        QStringLiteral("Meet at5"),
        QStringLiteral("mon"),
        QStringLiteral("MON 3PM"),
        QStringLiteral("TOMORROW AT NOON"),
        QStringLiteral("tOmOrRoW"),
        QStringLiteral("in 2 DAYS"),
        QStringLiteral("end of MONTH"),
        QStringLiteral("every OTHER week"),
        QStringLiteral("day after tomorrow"),
        QStringLiteral("tod 5pm"),
        QStringLiteral("eod"),
        QStringLiteral("next weekend"),
        QStringLiteral("2 days before the trip"),
        QStringLiteral("every mon from jan 5 until june 30 for 2 weeks"),
        QStringLiteral("pay rent by the 15th"),
        QStringLiteral("visit www.example.com/may-3 tomorrow"),
        QStringLiteral("mail bob@example.com friday"),
        // U+017F (long s) reads as "s" and U+212A (Kelvin sign) as "k" in a case-insensitive pattern.
        QString::fromUtf8("\u017Funday"),
        QString::fromUtf8("Meet \u017Fat 3pm"),
        QString::fromUtf8("every wee\u212A"),
        QString::fromUtf8("next wee\u212A"),
        QString::fromUtf8("in 2 wee\u212As"),
        QString::fromUtf8("ye\u017Fterday"),
        QString::fromUtf8("every \u017Faturday"),
        QString::fromUtf8("thi\u017F week"),
        QString::fromUtf8("wee\u212Aly"),
        QString::fromUtf8("\u017Fecs"),
        // Letters that do not fold to ASCII ones, and other scripts.
        QString::fromUtf8("\u0130n 2 days"),
        QString::fromUtf8("tomorrow \u0131"),
        QString::fromUtf8("F\u00FCr morgen"),
        QString::fromUtf8("\uFF4D\uFF4F\uFF4E"),
        QString::fromUtf8("\u043F\u043E\u043D\u0435\u0434\u0435\u043B\u044C\u043D\u0438\u043A"),
        QString::fromUtf8("\u660E\u5929 3pm"),
        QString::fromUtf8("\U0001F600 tomorrow \U0001F600"),
        QString::fromUtf8("caf\u00E9 monday"),
        QString::fromUtf8("\u00A0friday\u00A0"),
        QStringLiteral("tomorrow") + QChar(0xD800),
        QChar(0xDC00) + QStringLiteral("monday"),
    };
}

// Every cut of a few phrases: a trigger word split anywhere must still never skip what matches.
QStringList cutTitles()
{
    QStringList titles;
    for (const QString &phrase :
         {QStringLiteral("every monday at 3pm until june 30"), QStringLiteral("in 3 weeks by friday"),
          QStringLiteral("Dentist tomorrow 9am")}) {
        for (qsizetype cut = 1; cut < phrase.size(); ++cut)
            titles << phrase.left(cut) << phrase.mid(cut) << phrase.left(cut) + u' ' + phrase.mid(cut);
    }
    return titles;
}

const QDateTime kReferences[] = {
    QDateTime(QDate(2026, 3, 16), QTime(10, 0)),
    QDateTime(QDate(2024, 2, 29), QTime(23, 30)),
    QDateTime(QDate(2025, 12, 31), QTime(0, 5)),
};

void expectSameWithAndWithoutPreScan(const QStringList &titles)
{
    for (const bool dayFirst : {false, true}) {
        NaturalLanguageOptions options;
        options.dayFirst = dayFirst;
        for (const QDateTime &now : kReferences) {
            for (const QString &title : titles) {
                const TitleParseResult scanned = parseTitle(title, options, now);
                const TitleParseResult everyRule = [&] {
                    const ScanEveryRule every;
                    return parseTitle(title, options, now);
                }();
                EXPECT_EQ(scanned, everyRule)
                    << "title \"" << title.toStdString() << "\" at "
                    << now.toString(Qt::ISODate).toStdString() << (dayFirst ? " day first" : "")
                    << "\n  with the pre-scan: " << toString(scanned).toStdString()
                    << "\n  every rule run:    " << toString(everyRule).toStdString();
            }
        }
    }
}

TEST(TitleParserPreScanTest, SkippingRulesNeverChangesAResult)
{
    const QStringList corpus = corpusTitles();
    ASSERT_GT(corpus.size(), 400);
    expectSameWithAndWithoutPreScan(corpus);
    expectSameWithAndWithoutPreScan(trickyTitles());
    expectSameWithAndWithoutPreScan(cutTitles());
}

// The date parser on its own, whose results the title parser reads.
TEST(TitleParserPreScanTest, DateParserFindsTheSameWithAndWithoutIt)
{
    const DateParser parser = DateParser::casualEnglish();
    const ParsingReference reference = ParsingReference::at(kReferences[0]);
    QStringList texts = trickyTitles() + cutTitles();
    texts += corpusTitles();
    for (const QString &text : texts) {
        const std::vector<ParsedResult> scanned = parser.parse(text, reference);
        const ScanEveryRule every;
        const std::vector<ParsedResult> everyRule = parser.parse(text, reference);
        ASSERT_EQ(scanned.size(), everyRule.size()) << text.toStdString();
        for (std::size_t i = 0; i < scanned.size(); ++i)
            EXPECT_EQ(toString(scanned[i]), toString(everyRule[i])) << text.toStdString();
    }
}

// The scan itself: a word it says is absent is absent, read case-insensitively as the patterns read.
TEST(TitleParserPreScanTest, ScanFindsWordsAsThePatternsReadThem)
{
    struct Case {
        const char *text;
        const char *word;
        bool held;
    };
    const Case cases[] = {
        {"Save money", "mon", true}, // inside a word still counts: patterns decide the rest
        {"SAVE MONEY", "mon", true},
        {"Save mo ney", "mon", false}, // broken by a blank
        {"Save mo-ney", "mon", false},
        {"Save mo1ney", "mon", false},
        {"\xC5\xBFunday", "sun", true},    // long s
        {"wee\xE2\x84\xAA", "week", true}, // Kelvin sign
        {"\xC3\xBCnday", "sun", false},
        {"", "to", false},
        {"to", "to", true},
        {"ot", "to", false},
    };
    for (const Case &c : cases) {
        const TriggerScan scan(QString::fromUtf8(c.text));
        if (c.held)
            EXPECT_TRUE(scan.mayHold(TriggerWord(c.word))) << c.text << " / " << c.word;
        // A filter may say "held" for an absent word; on these short texts it does not.
        else
            EXPECT_FALSE(scan.mayHold(TriggerWord(c.word))) << c.text << " / " << c.word;
    }
    EXPECT_TRUE(TriggerScan(u"page 3").hasDigit());
    EXPECT_FALSE(TriggerScan(QString::fromUtf8("page \xD9\xA3")).hasDigit()); // Arabic-Indic three: no \d
    EXPECT_TRUE(TriggerScan(u"the weekly plan").mayHoldFiveLettersFrom("w"));
    EXPECT_FALSE(TriggerScan(u"the week plan").mayHoldFiveLettersFrom("w"));
    {
        const ScanEveryRule every;
        EXPECT_TRUE(TriggerScan(u"").mayHold(TriggerWord("tomorrow")));
        EXPECT_TRUE(TriggerScan(u"").hasDigit());
    }
    EXPECT_FALSE(TriggerScan(u"").hasDigit());
}

} // namespace
} // namespace quellory
