/*
 * Follows the title parser's settings from stored text to a parsed title. A fake or scoped store
 * is handed to a ProviderContainer as an override; the first read of a provider gives a default
 * and starts reading the store, and running the VirtualScheduler until idle brings the stored
 * value in. Setters change the value in memory at once and write text through the same store, so
 * the tests look at both sides. The plain reading functions, the locale rule and the time zone
 * conversion are called directly, and naturalLanguageOptions results are also passed to
 * parseTitle.
 */
#include "features/tasks/parsing/title_parser.h"
#include "features/tasks/public/title_parsing_providers.h"
#include "features/tasks/parsing/title_parsing_settings.h"
#include "core/time/user_time_zone.h"
#include "platform/log/log.h"
#include "tests/features/tasks/parsing/qt_printers.h"
#include "tests/support/run_task.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace quellory {
namespace {

using testing::runToEnd;

// Keeps texts in memory and can be told to fail; the last argument of read and write is ignored.
// Both bodies are coroutines, so an exception is held by the returned task and comes out where
// that task is awaited.
class FakePreferenceStore final : public TitleParsingPreferenceStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key, QString) override
    {
        if (failReads) {
            throw std::runtime_error("disk gone");
        }
        const auto found = values.find(key);
        // A missing key gives no value at all, which keeps "nothing stored" apart from a stored
        // text.
        co_return found == values.end() ? std::nullopt : std::optional(found->second);
    }

    QCoro::Task<> write(QString key, QString value, QString) override
    {
        // Thrown before the map is touched, so after a failed write values still holds the earlier
        // text.
        if (failWrites) {
            throw std::runtime_error("disk full");
        }
        values[key] = value;
        co_return;
    }

    std::map<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
};

// What the providers hold once the stored choices have been read.
struct LoadedChoices {
    bool enabled = true;
    NaturalLanguageOptions options;
};

// The first two reads only start the loading, and their results are dropped because the stored
// texts have not arrived yet. Once the scheduler is idle the providers are read again for the
// answer. The container is declared after the scheduler it was given, so it is destroyed first.
LoadedChoices loadFrom(std::shared_ptr<TitleParsingPreferenceStore> store, const QString &locale = "en_US")
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {titleParsingPreferenceStoreProvider.overrideWithValue(store),
                                            platformLocaleTagProvider.overrideWithValue(locale)});
    container.read(titleParsingEnabledProvider);
    container.read(naturalLanguageOptionsProvider);
    scheduler.runUntilIdle();
    return {container.read(titleParsingEnabledProvider), container.read(naturalLanguageOptionsProvider)};
}

// Makes a new store and container for each call, so nothing carries over from one load to the
// next.
LoadedChoices load(const std::map<QString, QString> &values, const QString &locale = "en_US")
{
    auto store = std::make_shared<FakePreferenceStore>();
    store->values = values;
    return loadFrom(store, locale);
}

TEST(TitleParsingOptionsTest, NothingStoredGivesDefaultsAndTheLocaleDecidesDayFirst)
{
    const LoadedChoices us = load({});
    EXPECT_TRUE(us.enabled);
    EXPECT_EQ(us.options.morning, QTime(9, 0));
    EXPECT_EQ(us.options.afternoon, QTime(14, 0));
    EXPECT_EQ(us.options.evening, QTime(18, 0));
    EXPECT_EQ(us.options.night, QTime(21, 0));
    EXPECT_EQ(us.options.endOfDay, QTime(17, 0));
    EXPECT_FALSE(us.options.dayFirst);
    EXPECT_EQ(us.options.weekEndsOn, 7);

    struct Case {
        const char *tag;
        bool dayFirst;
    };
    // The region after "-" or "_" decides, in capitals or not: US, CA and PH put the month first,
    // GB the day. A tag without a region, such as "de" or "en_", reads day first.
    for (const Case &c :
         {Case{"en_US", false}, Case{"fr-CA", false}, Case{"fil_ph", false}, Case{"en_GB", true},
          Case{"de", true}, Case{"en", true}, Case{"", true}, Case{"en_", true}}) {
        EXPECT_EQ(dayFirstFromLocale(QString::fromLatin1(c.tag)), c.dayFirst) << c.tag;
    }
    EXPECT_TRUE(load({}, QStringLiteral("en_GB")).options.dayFirst);
    // A stored "false" or "true" beats the locale, tried here in both directions.
    EXPECT_FALSE(load({{"title_parsing_day_first", "false"}}, QStringLiteral("en_GB")).options.dayFirst);
    EXPECT_TRUE(load({{"title_parsing_day_first", "true"}}).options.dayFirst);
    EXPECT_FALSE(load({{"title_parsing_day_first", "yes"}}).options.dayFirst); // unreadable: the locale decides
}

// One unusable member does not spoil the others; it falls back to its own default. Times are
// minutes after midnight: 480 is 8:00 and 510.9 loses its fraction to give 8:30, while 1500 lies
// past the last minute of a day, 1439, and -1 before the first.
TEST(TitleParsingOptionsTest, StoredTextsAreReadMemberByMember)
{
    const TitleParsingTimes times = readTitleParsingTimes(QStringLiteral(
        R"({"morning": 480, "night": 1500, "evening": "six", "afternoon": -1, "end_of_day": 510.9})"));
    EXPECT_EQ(times.morning, QTime(8, 0));
    EXPECT_EQ(times.night, QTime(21, 0));
    EXPECT_EQ(times.evening, QTime(18, 0));
    EXPECT_EQ(times.afternoon, QTime(14, 0));
    EXPECT_EQ(times.endOfDay, QTime(8, 30));
    // Text that is no JSON object gives the defaults as a whole and must not throw.
    for (const char *notAnObject : {"[480]", "480", "not json", ""}) {
        EXPECT_EQ(readTitleParsingTimes(QString::fromLatin1(notAnObject)), TitleParsingTimes{})
            << notAnObject;
    }

    struct WeekCase {
        std::optional<QString> stored;
        int weekEndsOn;
    };
    // Days count from Monday as 1, so 5, 6 and 7 are Friday, Saturday and Sunday. Another number
    // or a word falls back to 7.
    for (const WeekCase &c : {WeekCase{std::nullopt, 7}, WeekCase{"5", 5}, WeekCase{"6", 6}, WeekCase{"4", 7},
                              WeekCase{"sunday", 7}, WeekCase{"", 7}}) {
        EXPECT_EQ(readWeekEndsOn(c.stored), c.weekEndsOn) << c.stored.value_or("(none)").toStdString();
    }
    struct EnabledCase {
        std::optional<QString> stored;
        bool enabled;
    };
    // The switch is on unless "false" is stored, so an unreadable "yes" leaves it on.
    for (const EnabledCase &c : {EnabledCase{std::nullopt, true}, EnabledCase{"yes", true},
                                 EnabledCase{"true", true}, EnabledCase{"false", false}}) {
        EXPECT_EQ(readTitleParsingEnabled(c.stored), c.enabled) << c.stored.value_or("(none)").toStdString();
    }
}

TEST(TitleParsingOptionsTest, SettersChangeAtOnceAndWriteThePreference)
{
    auto store = std::make_shared<FakePreferenceStore>();
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {titleParsingPreferenceStoreProvider.overrideWithValue(store),
                                            platformLocaleTagProvider.overrideWithValue(QStringLiteral("en_GB"))});
    // Counts from the subscription on. Reading the empty store changes nothing, so the 3 expected
    // below come from the setters alone.
    int heard = 0;
    auto subscription = container.listen(naturalLanguageOptionsProvider,
                                         [&](const auto &, const NaturalLanguageOptions &) { ++heard; });
    container.read(titleParsingEnabledProvider);
    // Lets the first reads end before a setter runs; a setter that comes earlier has its own test.
    scheduler.runUntilIdle();

    runToEnd(container.notifier(titleParsingTimesProvider).setTime(TitleParsingWord::morning, QTime(7, 45, 30)));
    runToEnd(container.notifier(titleParsingEnabledProvider).set(false));
    runToEnd(container.notifier(dayFirstDatesProvider).set(false));
    runToEnd(container.notifier(weekEndsOnProvider).set(5));
    runToEnd(container.notifier(weekEndsOnProvider).set(4)); // not a week end: ignored
    scheduler.runUntilIdle();
    EXPECT_FALSE(container.read(titleParsingEnabledProvider));
    EXPECT_EQ(heard, 3) << "times, day first and week end; the switch is not a parser option";
    EXPECT_EQ(store->values.at("title_parsing_enabled"), "false");
    EXPECT_EQ(store->values.at("title_parsing_day_first"), "false");
    EXPECT_EQ(store->values.at("title_parsing_week_ends_on"), "5");
    // Compared as exact text. The whole object is written although one member was set, its keys
    // are in alphabetical order, and 7:45:30 is kept as 7 * 60 + 45 = 465.
    EXPECT_EQ(store->values.at("title_parsing_times"),
              R"({"afternoon":840,"end_of_day":1020,"evening":1080,"morning":465,"night":1260})");

    // What was written reads back the same, minus the seconds the store does not keep.
    const NaturalLanguageOptions options = container.read(naturalLanguageOptionsProvider);
    // Loads the written texts into a new container, so these values come from the store and not
    // from memory.
    const LoadedChoices reread = load(store->values);
    EXPECT_FALSE(reread.enabled);
    EXPECT_EQ(reread.options.morning, QTime(7, 45));
    EXPECT_EQ(reread.options.weekEndsOn, options.weekEndsOn);
    EXPECT_EQ(reread.options.dayFirst, options.dayFirst);

    // A failed write keeps the new value in memory; a failed read gives the defaults.
    store->failWrites = true;
    runToEnd(container.notifier(weekEndsOnProvider).set(6));
    EXPECT_EQ(container.read(weekEndsOnProvider), 6);
    store->failReads = true;
    // The store still holds "5" and a morning of 465, so getting 7 and the default times shows
    // that the failed read decided.
    EXPECT_EQ(loadFrom(store).options, naturalLanguageOptions(false, {}, 7));
}

// The two scoped stores share one set of preferences and differ in the user id that becomes part
// of the key: "u1" and the week end give title_parsing_u_u1_week_ends_on. Without the id one user
// would read the other's choices.
TEST(TitleParsingOptionsTest, EachUserKeepsTheirOwnChoicesInTheLocalStore)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    const auto ada = std::make_shared<ScopedTitleParsingStore>(preferences, QStringLiteral("u1"));
    const auto bob = std::make_shared<ScopedTitleParsingStore>(preferences, QStringLiteral("u2"));
    {
        // The block ends this container, so loadFrom below has to get the choices from the
        // preferences.
        VirtualScheduler scheduler;
        ProviderContainer container(scheduler, {titleParsingPreferenceStoreProvider.overrideWithValue(ada)});
        container.read(weekEndsOnProvider);
        container.read(titleParsingEnabledProvider);
        scheduler.runUntilIdle();
        runToEnd(container.notifier(weekEndsOnProvider).set(5));
        runToEnd(container.notifier(titleParsingEnabledProvider).set(false));
        scheduler.runUntilIdle();
    }
    EXPECT_EQ(preferences->values().at("title_parsing_u_u1_week_ends_on"), QVariant("5"));
    EXPECT_EQ(preferences->values().at("title_parsing_u_u1_enabled"), QVariant("false"));
    // Two setters, two entries: choices that were read but not set are not written.
    EXPECT_EQ(preferences->values().size(), 2u);

    const LoadedChoices adaAgain = loadFrom(ada);
    EXPECT_FALSE(adaAgain.enabled);
    EXPECT_EQ(adaAgain.options.weekEndsOn, 5);
    const LoadedChoices bobs = loadFrom(bob);
    EXPECT_TRUE(bobs.enabled);
    EXPECT_EQ(bobs.options.weekEndsOn, 7);
}

// get and set contain no co_return, so they are plain functions that throw at the call itself,
// before there is a task to await. FakePreferenceStore fails later, inside its task; a caller has
// to cope with both.
class BrokenLocalPreferences final : public LocalPreferences {
public:
    QCoro::Task<std::optional<QVariant>> get(QString) override { throw std::runtime_error("locked"); }
    QCoro::Task<> set(QString, QVariant) override { throw std::runtime_error("read-only"); }
    QCoro::Task<> remove(QString) override { co_return; }
    QCoro::Task<QStringList> keys() override { co_return QStringList(); }
};

TEST(TitleParsingOptionsTest, AStoreThatFailsIsLoggedAndTheChoiceStays)
{
    // Made before the container so that the messages of the first read are caught too.
    LogCapture log;
    const auto store = std::make_shared<ScopedTitleParsingStore>(std::make_shared<BrokenLocalPreferences>(),
                                                                 QStringLiteral("u1"));
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {titleParsingPreferenceStoreProvider.overrideWithValue(store)});
    EXPECT_EQ(container.read(weekEndsOnProvider), 7);
    scheduler.runUntilIdle();
    runToEnd(container.notifier(weekEndsOnProvider).set(6));
    EXPECT_EQ(container.read(weekEndsOnProvider), 6);
    // Each message joins the notifier's name, the step that failed and the exception's own text.
    EXPECT_TRUE(log.contains(QStringLiteral("WeekEndsOn: cache read failed: locked")));
    EXPECT_TRUE(log.contains(QStringLiteral("WeekEndsOn: cache write failed: read-only")));
}

TEST(TitleParsingOptionsTest, OptionsReachTheParser)
{
    TitleParsingTimes times;
    times.setTime(TitleParsingWord::morning, QTime(6, 30));
    times.setTime(TitleParsingWord::endOfDay, QTime(19, 0));
    const QDateTime wednesday(QDate(2024, 3, 6), QTime(10, 30));
    const NaturalLanguageOptions options = naturalLanguageOptions(false, times, 5);
    EXPECT_EQ(parseTitle(QStringLiteral("Run tomorrow morning"), options, wednesday).date,
              QDateTime(QDate(2024, 3, 7), QTime(6, 30)));
    EXPECT_EQ(parseTitle(QStringLiteral("Ship eod"), options, wednesday).date,
              QDateTime(QDate(2024, 3, 6), QTime(19, 0)));
    // With the week ending on day 5, its end seen from Wednesday 6 March is Friday the 8th.
    EXPECT_EQ(parseTitle(QStringLiteral("Ship eow"), options, wednesday).date->date(), QDate(2024, 3, 8));
    // Day first changes how a slashed date reads.
    EXPECT_EQ(
        parseTitle(QStringLiteral("Pay 5/3"), naturalLanguageOptions(true, times, 7), wednesday).date->date(),
        QDate(2025, 3, 5));

    EXPECT_EQ(titleParsingTimeHelpText(TitleParsingWord::endOfDay),
              QStringLiteral("What \"end of day\" means"));
    EXPECT_EQ(titleParsingWordLabel(TitleParsingWord::afternoon), QStringLiteral("Afternoon"));
    // Asks the platform itself without an override, so the tag differs between machines and no
    // exact value can be expected.
    EXPECT_FALSE(platformLocaleTag().isEmpty());
}

// The conversion keeps the clock reading and changes the moment: 9:00 in Tokyo, nine hours east,
// is 0:00 UTC, and in New York, five hours west on 7 March, it is 14:00 UTC. With the setting off
// or a zone name that is not known, the wall time comes back as it was.
TEST(TitleParsingOptionsTest, UserTimeZoneReadsTheWallTimeInTheChosenZone)
{
    const QDateTime wallTime(QDate(2024, 3, 7), QTime(9, 0));
    // 02:30 on the morning New York's clocks go from 02:00 to 03:00: read as 03:30 there.
    const QDateTime skippedThere(QDate(2024, 3, 10), QTime(2, 30));
    struct Case {
        QDateTime wallTime;
        UserTimeZoneSetting setting;
        QDateTime expected;
    };
    const Case cases[] = {
        {wallTime, {false, QStringLiteral("Asia/Tokyo")}, wallTime},
        {wallTime,
         {true, QStringLiteral("Asia/Tokyo")},
         QDateTime(QDate(2024, 3, 7), QTime(0, 0), QTimeZone::utc())},
        {wallTime,
         {true, QStringLiteral("America/New_York")},
         QDateTime(QDate(2024, 3, 7), QTime(14, 0), QTimeZone::utc())},
        {wallTime, {true, QStringLiteral("Not/AZone")}, wallTime},
        {skippedThere,
         {true, QStringLiteral("America/New_York")},
         QDateTime(QDate(2024, 3, 10), QTime(7, 30), QTimeZone::utc())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.zoneName.toStdString());
        const QDateTime converted = toUserTimeZone(c.wallTime, c.setting);
        // QDateTime compares moments here, so an expected value written in UTC can equal a result
        // in another zone.
        EXPECT_EQ(converted, c.expected);
        EXPECT_EQ(converted.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
    }
}

TEST(TitleParsingOptionsTest, ProvidersStartFromDefaultsThenReadTheStore)
{
    auto store = std::make_shared<FakePreferenceStore>();
    store->values = {{"title_parsing_times", R"({"morning": 420})"},
                     {"title_parsing_week_ends_on", "6"},
                     {"title_parsing_enabled", "false"}};
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler,
                                {titleParsingPreferenceStoreProvider.overrideWithValue(store),
                                 platformLocaleTagProvider.overrideWithValue(QStringLiteral("en_GB"))});
    // Keeps what each notification brought, so the last can be compared with a read; how many come
    // during loading is left open.
    std::vector<NaturalLanguageOptions> heard;
    auto subscription =
        container.listen(naturalLanguageOptionsProvider,
                         [&](const auto &, const NaturalLanguageOptions &next) { heard.push_back(next); });

    // Before the reads: defaults, with day first from the locale.
    const NaturalLanguageOptions first = container.read(naturalLanguageOptionsProvider);
    EXPECT_EQ(first, naturalLanguageOptions(true, {}, 7));
    EXPECT_TRUE(container.read(titleParsingEnabledProvider));

    scheduler.runUntilIdle();
    EXPECT_FALSE(container.read(titleParsingEnabledProvider));
    const NaturalLanguageOptions loaded = container.read(naturalLanguageOptionsProvider);
    EXPECT_EQ(loaded.morning, QTime(7, 0));
    EXPECT_EQ(loaded.weekEndsOn, 6);
    EXPECT_TRUE(loaded.dayFirst);
    ASSERT_FALSE(heard.empty());
    // The last value told must be the one a reader sees, otherwise a listener would go on with
    // outdated options.
    EXPECT_EQ(heard.back(), loaded);

    // A setter wins at once and is written.
    runToEnd(container.notifier(dayFirstDatesProvider).set(false));
    // Sets one member of the times; morning has to keep the loaded 7:00 and not drop to its
    // default of 9:00.
    runToEnd(container.notifier(titleParsingTimesProvider).setTime(TitleParsingWord::night, QTime(22, 15)));
    // 3 is no accepted week end, so the loaded 6 stays.
    runToEnd(container.notifier(weekEndsOnProvider).set(3));
    scheduler.runUntilIdle();
    const NaturalLanguageOptions changed = container.read(naturalLanguageOptionsProvider);
    EXPECT_FALSE(changed.dayFirst);
    EXPECT_EQ(changed.night, QTime(22, 15));
    EXPECT_EQ(changed.morning, QTime(7, 0));
    EXPECT_EQ(changed.weekEndsOn, 6);
    EXPECT_EQ(store->values.at("title_parsing_day_first"), "false");
    EXPECT_EQ(readTitleParsingTimes(store->values.at("title_parsing_times")).night, QTime(22, 15));
    EXPECT_EQ(heard.back(), changed);
}

// The stored "false" must not replace the choice made before the store was read. The setter passes
// true, which is already the value shown, so it has to count as a choice and be written even
// though it changes nothing visible.
TEST(TitleParsingOptionsTest, ASetterBeforeTheReadKeepsItsValue)
{
    auto store = std::make_shared<FakePreferenceStore>();
    store->values = {{"title_parsing_enabled", "false"}};
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {titleParsingPreferenceStoreProvider.overrideWithValue(store)});
    EXPECT_TRUE(container.read(titleParsingEnabledProvider));
    runToEnd(container.notifier(titleParsingEnabledProvider).set(true));
    scheduler.runUntilIdle();
    EXPECT_TRUE(container.read(titleParsingEnabledProvider));
    EXPECT_EQ(store->values.at("title_parsing_enabled"), "true");
}

} // namespace
} // namespace quellory
