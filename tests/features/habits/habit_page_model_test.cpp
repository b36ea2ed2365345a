// The habit page's model over the stand-in service: the late reminder's offer, the More menu, the
// check-in log, the today panel's buttons and log sheet, and the figures under the ring.

#include "features/habits/screen/habit_detail_model.h"

#include "core/time/date_labels.h"
#include "features/habits/data/habit_page_rules.h"
#include "tests/features/habits/habit_service_fixture.h"
#include "tools/stand-in-service/habit_routes.h"

namespace quellory {
namespace {

// Opens the habit page's model, presses its buttons in code and checks both what the model shows
// and what the service ends up holding. Each test seeds its habits, calls loadList() so that the
// list knows them, opens a page with page() and waits with pageLoaded() before it reads a text.
// Presses are answered later, so their results are awaited with settle(). The seams given to the
// model write the menu and the back calls into the fixture, and m_choice is the answer the next
// menu gives.
class HabitPageModelTest : public HabitServiceTest {
protected:
    // Replaces the model in m_page, which destroys the former one. A reference from an earlier
    // call is dead after that, so a test has to finish with one page before it opens the next. A
    // day stands for a page opened from that day's reminder.
    HabitDetailModel &page(const QString &id, std::optional<QDate> day = std::nullopt)
    {
        HabitDetailSeams seams;
        // Stands in for the menu on screen. It has no co_await, so its answer does not wait on a
        // user.
        seams.screen.showMenu = [this](QPointF,
                                       QList<ChoiceMenuItem> entries) -> QCoro::Task<std::optional<QString>> {
            m_menu.clear();
            // A destructive entry gets an exclamation mark, as in "Delete!", so that one list
            // comparison checks labels, order and the flag together.
            for (const ChoiceMenuItem &entry : entries)
                m_menu << entry.label + (entry.destructive ? QStringLiteral("!") : QString());
            co_return m_choice;
        };
        seams.back = [this] { ++m_backs; };
        m_page = std::make_unique<HabitDetailModel>(container(), id, std::move(seams), day);
        return *m_page;
    }
    // Waits for the habit with both its histories.
    bool pageLoaded()
    {
        // Looks at m_page, so it waits for the model of the latest page() call. Its result has to
        // be asserted, since on false the texts may not be ready.
        return settle([&] {
            return m_page->state() == u"data" && m_page->checkinsState() == u"data" &&
                   m_page->historyState() == u"data";
        });
    }
    // The day of the last check-in the service holds.
    QString lastCheckinDay()
    {
        // Takes the last record in the service's own order. No records, or a row without
        // local_date, give an empty string, which fails a comparison with a real day instead of
        // crashing.
        const auto records = m_service.entities().all(QStringLiteral("habit_checkins"), m_userId);
        return records.empty() ? QString() : QString::fromStdString(records.back().value("local_date", ""));
    }

    std::unique_ptr<HabitDetailModel> m_page;
    // Doubles as the sign that a menu has opened. Clear it before openMore(), or a wait for a
    // filled list ends at once on the former menu.
    QStringList m_menu;
    // Stays set from one menu to the next until a test changes it. Unset means that no entry was
    // chosen.
    std::optional<QString> m_choice;
    int m_backs = 0;
};

TEST_F(HabitPageModelTest, ALateReminderOffersItsDayUntilItIsCheckedIn)
{
    const QDate yesterday = today().addDays(-1);
    // Made yesterday morning (the service takes a creation time only with the row).
    nlohmann::ordered_json row = newHabitRow(m_userId, "Read", 0);
    row["id"] = "h1";
    // Six o'clock is local time, turned into UTC for the row, so the habit's local creation day is
    // yesterday in whatever zone the test runs.
    row["created_at"] = DateTime::local(yesterday.year(), yesterday.month(), yesterday.day(), 6)
                            .toUtc()
                            .toIso8601String()
                            .toStdString();
    add("habits", row);
    loadList();
    HabitDetailModel &model = page(QStringLiteral("h1"), yesterday);
    ASSERT_TRUE(pageLoaded());
    const QString weekday = formatWeekdayLong(yesterday.dayOfWeek());
    EXPECT_EQ(model.promptText(), QStringLiteral("This reminder was for ") + weekday + QLatin1Char('.'));
    EXPECT_EQ(model.promptAction(), QStringLiteral("Check in for ") + weekday);
    // The first press has to set busy before it returns, because the second one follows with no
    // wait between them.
    model.checkInForPromptDay();
    EXPECT_TRUE(model.promptBusy());
    model.checkInForPromptDay();
    ASSERT_TRUE(settle([&] { return model.promptText().isEmpty() && !model.promptBusy(); }));
    EXPECT_EQ(m_service.entities().all(QStringLiteral("habit_checkins"), m_userId).size(), 1u)
        << "a second press while busy sends nothing";
    EXPECT_EQ(lastCheckinDay(), yesterday.toString(Qt::ISODate));
    EXPECT_EQ(listed(QStringLiteral("h1"))->todayValue, 0.0) << "today stays as it was";

    // Today is no late day; nor is a day the habit did not exist yet.
    for (const QDate &day : {today(), today().addDays(-2)}) {
        // The check-in made above belongs to yesterday and neither of these days has one, so the
        // missing offer comes from the day itself.
        HabitDetailModel &other = page(QStringLiteral("h1"), day);
        ASSERT_TRUE(pageLoaded());
        EXPECT_TRUE(other.promptText().isEmpty()) << day.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(HabitPageModelTest, TheMoreMenuFollowsTodayAndTheArchive)
{
    seedHabit(QStringLiteral("h1"));
    loadList();
    HabitDetailModel &model = page(QStringLiteral("h1"));
    ASSERT_TRUE(pageLoaded());
    model.openMore(0, 0);
    ASSERT_TRUE(settle([&] { return !m_menu.isEmpty(); }));
    // Nothing is logged today, so there is no Reset today entry yet.
    EXPECT_EQ(m_menu, (QStringList{QStringLiteral("Archive"), QStringLiteral("Delete!")}));

    // The check-in goes through the shared mutations and not through the page, so the next menu
    // shows that the open model follows changes made elsewhere.
    runToEnd(mutations().checkIn(QStringLiteral("h1")));
    m_menu.clear();
    m_choice = QStringLiteral("resetToday");
    model.openMore(0, 0);
    ASSERT_TRUE(settle([&] { return !m_menu.isEmpty(); }));
    EXPECT_EQ(m_menu, (QStringList{QStringLiteral("Reset today"), QStringLiteral("Archive"),
                                   QStringLiteral("Delete!")}));
    EXPECT_TRUE(settle([&] { return (*storedRow(QStringLiteral("h1")))["today_value"] == 0.0; }))
        << "Reset today clears it on the service";

    m_menu.clear();
    m_choice = QStringLiteral("archive");
    model.openMore(0, 0);
    ASSERT_TRUE(settle([&] { return m_backs == 1; })) << "archiving leaves the page";
    // An archived habit stays in the list with archivedAt set, which is how the same model can
    // offer Unarchive below.
    EXPECT_TRUE(listed(QStringLiteral("h1"))->archivedAt.has_value());
    m_menu.clear();
    // Without this the next menu would answer "archive" once more.
    m_choice.reset();
    model.openMore(0, 0);
    ASSERT_TRUE(settle([&] { return !m_menu.isEmpty(); }));
    EXPECT_EQ(m_menu, (QStringList{QStringLiteral("Unarchive"), QStringLiteral("Delete!")}));
}

TEST_F(HabitPageModelTest, TheLogListsTwelveRecordsAndSaysSo)
{
    // Several check-ins a day have to be allowed, as all thirteen fall on today. Their sum, 12 × 3
    // + 2.5 = 38.5, stays under the target of 100.
    seedHabit(QStringLiteral("h1"), {{"habit_kind", "measurable"},
                                     {"period_target", 100.0},
                                     {"unit", "km"},
                                     {"allow_multiple_per_day", true}});
    // Each check-in ends before the next begins, so the 2.5 is surely the newest record.
    for (int i = 0; i < 13; ++i)
        runToEnd(
            repository().checkIn(QStringLiteral("h1"), CheckinRequest{i == 12 ? 2.5 : 3.0, std::nullopt}));
    loadList();
    HabitDetailModel &model = page(QStringLiteral("h1"));
    ASSERT_TRUE(pageLoaded());
    // The count covers all thirteen records, while the rows below stop at kHabitLogRows.
    EXPECT_EQ(model.checkinCount(), 13);
    const QVariantList rows = model.checkins();
    ASSERT_EQ(rows.size(), kHabitLogRows);
    EXPECT_EQ(rows.front().toMap().value(QStringLiteral("text")), QStringLiteral("+2.5 km"))
        << "newest first";
    EXPECT_EQ(rows.back().toMap().value(QStringLiteral("text")), QStringLiteral("+3 km"));
    EXPECT_EQ(model.checkinsNote(), QStringLiteral("Showing the last 12"));

    // Takes away the 2.5, so today falls from 38.5 to 36. The twelve records left all fit in the
    // log, and the note goes.
    model.undoCheckin(rows.front().toMap().value(QStringLiteral("id")).toString());
    EXPECT_EQ(model.checkinCount(), 12) << "the row leaves at once";
    EXPECT_TRUE(settle([&] { return listed(QStringLiteral("h1"))->todayValue == 36.0; }));
    EXPECT_TRUE(settle([&] { return model.checkinsState() == u"data" && model.checkinsNote().isEmpty(); }));
}

TEST_F(HabitPageModelTest, TheLogSheetChecksInOnlyANumberAboveZero)
{
    seedHabit(QStringLiteral("h1"), {{"habit_kind", "measurable"},
                                     {"period_target", 8.0},
                                     {"unit", "glasses"},
                                     {"allow_multiple_per_day", true}});
    loadList();
    HabitDetailModel &model = page(QStringLiteral("h1"));
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(model.addText(), QStringLiteral("Add glasses"));
    EXPECT_EQ(model.logTitle(), QStringLiteral("Log glasses"));
    EXPECT_TRUE(model.showsLogAmount());
    EXPECT_TRUE(model.showsSkip()) << "a daily habit, measured or not, may be skipped";
    // The order matters: the first entry logs 2.5 and the others must leave that value alone.
    // Spaces around a number are dropped. 310 nines are more than a double can hold (about
    // 1.8e308), so that entry is refused like zero, a negative number, letters and an empty text.
    const struct {
        QString text;
        double todayAfter;
    } entries[] = {
        {QStringLiteral(" 2.5 "), 2.5},        {QStringLiteral("0"), 2.5},
        {QStringLiteral("-1"), 2.5},           {QStringLiteral("abc"), 2.5},
        {QString(310, QLatin1Char('9')), 2.5}, {QStringLiteral(""), 2.5},
    };
    const auto sent = [&] {
        return m_service.entities().all(QStringLiteral("habit_checkins"), m_userId).size();
    };
    for (const auto &entry : entries) {
        model.logAmount(entry.text);
        // Read with no wait, so an accepted amount has to reach the list before the service
        // answers.
        EXPECT_EQ(listed(QStringLiteral("h1"))->todayValue, entry.todayAfter)
            << entry.text.left(12).toStdString();
    }
    // One record for six entries: the refused ones send nothing.
    EXPECT_TRUE(settle([&] { return sent() == 1u; }));
    model.addOne();
    EXPECT_TRUE(settle([&] { return sent() == 2u; }));
    EXPECT_TRUE(settle([&] { return listed(QStringLiteral("h1"))->todayValue == 3.5; })) << "one unit";
}

TEST_F(HabitPageModelTest, TodayPanelAndFiguresByKindOfHabit)
{
    seedHabit(QStringLiteral("toggle"));
    seedHabit(QStringLiteral("limit"),
              {{"habit_kind", "measurable"}, {"goal_direction", "at_most"}, {"period_target", 2.0}});
    seedHabit(QStringLiteral("weekly"), {{"period", "week"}, {"longest_streak", 4}});
    loadList();
    // Gives the weekly habit its current streak of 1 and its one completion. The longest streak of
    // 4 comes from the seeded row.
    runToEnd(mutations().checkIn(QStringLiteral("weekly")));
    HabitDetailModel &toggle = page(QStringLiteral("toggle"));
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(toggle.addText(), QString()) << "a yes/no habit has the ring alone";
    EXPECT_TRUE(toggle.showsSkip());
    toggle.skipToday();
    // The skip shows once the service's answer is in. Skip and its undo then change places.
    ASSERT_TRUE(settle([&] { return toggle.showsUndoSkip(); }));
    EXPECT_EQ(toggle.stateLine(), QStringLiteral("Skipped today"));
    EXPECT_FALSE(toggle.showsSkip());

    HabitDetailModel &limit = page(QStringLiteral("limit"));
    ASSERT_TRUE(pageLoaded());
    // With no unit to name, the button and the sheet fall back to general words, where a habit in
    // glasses says "Add glasses".
    EXPECT_EQ(limit.addText(), QStringLiteral("Log one"));
    EXPECT_EQ(limit.logTitle(), QStringLiteral("Log amount"));
    // A limit is not offered a skip, though a daily habit with a target to reach is.
    EXPECT_FALSE(limit.showsSkip());

    HabitDetailModel &weekly = page(QStringLiteral("weekly"));
    ASSERT_TRUE(pageLoaded());
    const QVariantList stats = weekly.stats();
    ASSERT_EQ(stats.size(), 3);
    // One is written in the singular, "1 week" and "1 time", and four in the plural. The unit
    // follows the habit's period.
    EXPECT_EQ(stats[0].toMap().value(QStringLiteral("spoken")), QStringLiteral("Current streak, 1 week"));
    EXPECT_EQ(stats[1].toMap().value(QStringLiteral("value")), QStringLiteral("4 weeks"));
    EXPECT_EQ(stats[2].toMap().value(QStringLiteral("spoken")),
              QStringLiteral("Last 30 days, completed 1 time"));
}

} // namespace
} // namespace quellory
