// The level-up and achievement toasts in virtual time: each award waits 1.5 s at the head of the
// queue, shows only while no other toast is visible, and "Rise" off empties the queue.

#include "features/preferences/public/bool_preference.h"
#include "features/statistics/toasts/gamification_toast_presenter.h"
#include "features/tasks/public/gamification_notices.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// The list of new achievements stays empty, so the toast can come from the level alone.
XpAwardResult levelUp(const char *levelName)
{
    XpAwardResult award;
    award.leveledUp = true;
    award.levelName = QString::fromLatin1(levelName);
    return award;
}

XpAwardResult achievements(QStringList names)
{
    XpAwardResult award;
    for (const QString &name : names) {
        Achievement achievement;
        achievement.name = name;
        // The description is built from the name, so a toast for "Streak" must read "Streak: About
        // Streak", which shows that both parts are used.
        achievement.description = QStringLiteral("About ") + name;
        award.newAchievements.append(std::make_shared<const Achievement>(achievement));
    }
    return award;
}

// Awards go into the notices provider, the presenter takes them from there and puts a toast into
// the toast controller, and the tests read both ends through the container. Time passes only
// through scheduler.advance(), so a wait can be checked to the millisecond.
class GamificationToastPresenterTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override
    {
        serveDocument();
        signIn(QStringLiteral("u1"));
        // The callback stands for opening the statistics from a toast's View action; counting its
        // calls shows that the action reaches the presenter's owner.
        m_presenter = std::make_unique<GamificationToastPresenter>(*container, scheduler, [this] { ++m_views; });
    }
    // The presenter goes while the container, the scheduler and the counter it was built with are
    // all still there.
    void TearDown() override { m_presenter.reset(); }

    void queue(const XpAwardResult &award, const QString &source = QStringLiteral("t1"))
    {
        // The source names the task whose completion earned the award, and removeForSource() later
        // finds the entry by it.
        container->notifier(gamificationNoticesProvider).applyGamificationResult(award, source);
    }
    QString shown() const
    {
        const auto toast = container->read(toastControllerProvider);
        // No toast reads as a null string, which Qt compares equal to an empty one, so the tests
        // can compare with QString().
        return toast ? toast->message : QString();
    }
    void dismiss() { container->notifier(toastControllerProvider).clear(); }
    std::size_t queued() const { return container->read(gamificationNoticesProvider).size(); }

    std::unique_ptr<GamificationToastPresenter> m_presenter;
    int m_views = 0;
};

TEST_F(GamificationToastPresenterTest, AwardsShowOneAfterAnotherEachAfterItsWaitAndOnlyWhileNoToastShows)
{
    queue(levelUp("Dough Roller"));
    // Three achievements in one award are one queue entry, not three.
    queue(achievements({"Early Bird", "On a Roll", "Night Owl"}));
    scheduler.advance(1499ms);
    EXPECT_EQ(shown(), QString()) << "the first award is still waiting";
    scheduler.advance(1ms);
    EXPECT_EQ(shown(), QStringLiteral("Level up! You're now Dough Roller"));
    // An award leaves the queue when its toast appears, not when the toast goes.
    EXPECT_EQ(queued(), 1u);

    // A copy, so the action taken from it below stays valid whatever the controller does next.
    const auto toast = *container->read(toastControllerProvider);
    EXPECT_EQ(toast.tone, ToastTone::success);
    EXPECT_EQ(toast.duration, 5s);
    ASSERT_TRUE(std::holds_alternative<ToastLabelledAction>(toast.action));
    const auto &view = std::get<ToastLabelledAction>(toast.action);
    EXPECT_EQ(view.label, QStringLiteral("View"));
    view.callback();
    EXPECT_EQ(m_views, 1);

    // Long enough for the second award's 1.5 s and short of the first toast's 5 s, so the only
    // thing holding the second back is the visible toast.
    scheduler.advance(3s);
    EXPECT_EQ(shown(), QStringLiteral("Level up! You're now Dough Roller"))
        << "the second award is ready but waits for the visible toast to go";
    // No time is advanced after this: clearing the toast must itself bring up the award that is
    // ready.
    dismiss();
    EXPECT_EQ(shown(), QStringLiteral("Early Bird: About Early Bird")) << "only the first achievement is shown";
    EXPECT_EQ(queued(), 0u);
}

TEST_F(GamificationToastPresenterTest, ATwinAwardArrivingAfterTheFirstWasShownWaitsItsOwnTurn)
{
    queue(achievements({"Early Bird"}));
    scheduler.advance(1500ms);
    ASSERT_EQ(shown(), QStringLiteral("Early Bird: About Early Bird"));
    dismiss();
    // The first entry has already left the queue, so this one must be told apart by being a new
    // entry, not by its content. If it were taken for the award already handled, it would show at
    // once or not at all.
    queue(achievements({"Early Bird"}));
    scheduler.advance(1000ms);
    EXPECT_EQ(shown(), QString()) << "an equal award is a new entry with its own wait";
    scheduler.advance(500ms);
    EXPECT_EQ(shown(), QStringLiteral("Early Bird: About Early Bird"));
}

TEST_F(GamificationToastPresenterTest, AnUndoneCompletionsAwardNeverShowsAndTheNextOneStartsItsWaitAnew)
{
    queue(levelUp("Wrapper"), QStringLiteral("t1"));
    queue(achievements({"Streak"}), QStringLiteral("t2"));
    scheduler.advance(1000ms);
    // Taken back at 1000 ms, 500 ms before it would have shown. The second award has been queued
    // since 0 but is at the head only from now, so it is due at 2500 ms: still hidden at 2000,
    // shown 500 later.
    container->notifier(gamificationNoticesProvider).removeForSource(QStringLiteral("t1"));
    scheduler.advance(1000ms);
    EXPECT_EQ(shown(), QString()) << "the new head waits its own 1.5 s";
    scheduler.advance(500ms);
    EXPECT_EQ(shown(), QStringLiteral("Streak: About Streak"));
}

TEST_F(GamificationToastPresenterTest, WithRiseOffTheQueueIsEmptiedAndNothingShows)
{
    // The change of the preference is run to its end first, so the award below arrives with "Rise"
    // already off.
    runToEnd(container->notifier(riseEnabledProvider).set(false));
    queue(levelUp("Pleater"));
    // Emptied without any time passing; the later 5 s show that no wait was left behind either.
    EXPECT_EQ(queued(), 0u);
    scheduler.advance(5s);
    EXPECT_EQ(shown(), QString());
}

TEST_F(GamificationToastPresenterTest, APresenterThatLeftStopsItsWaitAndTheQueueOutlivesIt)
{
    queue(levelUp("Pleater"));
    // Removed in the middle of the wait. The running wait must end with the presenter, while the
    // entry belongs to the container and stays for a later presenter.
    m_presenter.reset();
    scheduler.advance(5s);
    EXPECT_EQ(shown(), QString());
    EXPECT_EQ(queued(), 1u);
}

} // namespace
} // namespace quellory::testing
