/*
 * Checks how the welcome page picks its layout from the window size, and how its model turns a
 * choice into a pause, a completion call and a navigation. The fixture owns a virtual scheduler
 * plus lists and counters, and the seams it builds write into those, so a model test chooses,
 * drives the scheduler and then reads what was recorded. Time moves only when a test advances that
 * scheduler. Models built in the same test share the records, so a later one adds to what an
 * earlier one left unless the test clears it.
 */
#include "features/account/welcome/welcome_model.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

TEST(WelcomeLayoutTest, WidthAndHeightDecidePaddingTitleLogoAndFeatures)
{
    struct Case {
        double width;
        double height;
        bool wide;
        bool tall;
        int padding;
        bool twoLineTitle;
    };
    // The rows sit around the breakpoints. Width 720 counts as wide and 700 does not. The height
    // needed for tall depends on the width: 500 is enough at 720 wide, while at 700 wide 700 is
    // too low and 760 is enough.
    const std::vector<Case> cases{
        {1280, 800, true, true, 32, true},
        {720, 500, true, true, 32, true},
        {700, 800, false, true, 20, false}, // narrow but tall: logo and features stay
        {700, 760, false, true, 20, false},
        {700, 700, false, false, 20, false}, // no logo, no features
        {480, 800, false, true, 20, false},
    };
    for (const Case &c : cases) {
        const WelcomeLayout layout = welcomeLayout(c.width, c.height);
        const std::string name = std::to_string(int(c.width)) + "x" + std::to_string(int(c.height));
        EXPECT_EQ(layout.wide, c.wide) << name;
        EXPECT_EQ(layout.tall, c.tall) << name;
        EXPECT_EQ(layout.showLogo, c.tall) << name;
        EXPECT_EQ(layout.showFeatures, c.tall) << name;
        EXPECT_EQ(layout.horizontalPadding, c.padding) << name;
        EXPECT_EQ(layout.verticalPadding, c.wide ? 24 : 20) << name;
        EXPECT_EQ(layout.sectionGap, c.wide ? 24 : 20) << name;
        EXPECT_EQ(layout.title.contains(u'\n'), c.twoLineTitle) << name;
    }
}

class WelcomeModelTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    bool reducedMotion = false;
    bool refuseCompletion = false;
    int completions = 0;
    QStringList events;
    QStringList went;
    QStringList pushed;
    int failures = 0;
    int composersOpened = 0;

    // The lambdas capture the fixture and the scheduler is passed by address, so a model made from
    // these seams must not outlive the test body. The flags are read when a seam is called, so a
    // test may set them after calling this.
    WelcomeSeams seams()
    {
        WelcomeSeams made;
        made.scheduler = &scheduler;
        made.reducedMotion = [this] { return reducedMotion; };
        // An event with extra data becomes one string, the name, a space and the JSON, so a whole
        // sequence compares as a string list. The ordered JSON type keeps keys in insertion order,
        // which the exact text in the expectations depends on.
        made.record = [this](const QString &name, std::optional<nlohmann::ordered_json> extra) {
            events.append(extra ? name + QLatin1Char(' ') + QString::fromStdString(extra->dump()) : name);
        };
        // The lambda only forwards to a static coroutine. The coroutine's frame then holds the
        // fixture pointer as its own parameter and does not depend on the lambda object staying
        // alive.
        made.complete = [this]() { return complete(this); };
        made.go = [this](const QString &location) { went.append(location); };
        made.push = [this](const QString &location) { pushed.append(location); };
        made.showFailure = [this](std::exception_ptr) { ++failures; };
        made.unverifiedEmail = [] { return QStringLiteral("ada@example.com"); };
        made.startOrganize = [this]() { return organize(this); };
        made.startTask = [this] {
            // Over Today, never before it.
            EXPECT_EQ(went, QStringList{QStringLiteral("/tasks/today")});
            ++composersOpened;
        };
        return made;
    }
    bool refuseOrganize = false;
    static QCoro::Task<std::optional<QString>> organize(WelcomeModelTest *self)
    {
        // The co_return below makes this a coroutine, so the exception is stored in the task and
        // reaches the model when it awaits, not at the call itself.
        if (self->refuseOrganize)
            throw std::runtime_error("refused");
        co_return QStringLiteral("t 1");
    }
    static QCoro::Task<> complete(WelcomeModelTest *self)
    {
        // Counted before the refusal, so the number is of attempts, including failed ones.
        ++self->completions;
        if (self->refuseCompletion)
            throw std::runtime_error("disk full");
        co_return;
    }
};

TEST_F(WelcomeModelTest, AChoiceFadesOutWaitsThenCompletesOnceAndASecondClickIsIgnored)
{
    WelcomeModel model(seams(), false);
    EXPECT_EQ(events, QStringList{QStringLiteral("welcome_shown")});
    model.choose(QStringLiteral("look_around"));
    // The first choice has already set the model leaving, so this one adds no event and no
    // navigation.
    model.choose(QStringLiteral("help"));
    EXPECT_TRUE(model.leaving());
    EXPECT_EQ(events, (QStringList{QStringLiteral("welcome_shown"),
                                   QStringLiteral(R"(start_chosen {"start":"look_around","surface":"welcome"})"),
                                   QStringLiteral("completed")}));
    // Stops one millisecond short of the 180 ms pause: the "completed" event is already recorded,
    // but the completion seam has not been called.
    scheduler.advance(std::chrono::milliseconds(179));
    EXPECT_EQ(completions, 0);
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(went, QStringList{QStringLiteral("/tasks/today")});
    EXPECT_TRUE(pushed.isEmpty()); // look around: Today, nothing more
    EXPECT_EQ(model.verifyLine(), QStringLiteral("We sent a link to ada@example.com. Open it to verify your address."));
}

TEST_F(WelcomeModelTest, WithReducedMotionThereIsNoPauseAndHelpOpensOverToday)
{
    reducedMotion = true;
    WelcomeModel model(seams(), false);
    model.choose(QStringLiteral("help"));
    // Runs only work that is already due, with no time added, so any remaining pause would leave
    // completions at 0.
    scheduler.runMicrotasks();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(went, QStringList{QStringLiteral("/tasks/today")});
    EXPECT_EQ(pushed, QStringList{QStringLiteral("/settings/help")});
}

TEST_F(WelcomeModelTest, AFailedCompletionShowsTheFailureAndLetsTheUserChooseAgain)
{
    refuseCompletion = true;
    WelcomeModel model(seams(), false);
    model.choose(QStringLiteral("look_around"));
    scheduler.advance(std::chrono::milliseconds(180));
    EXPECT_FALSE(model.leaving());
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(went.isEmpty());

    // The replay records nothing and its choices do nothing.
    events.clear();
    // The second argument makes this model a replay. The empty event list also shows that its
    // construction records no "welcome_shown".
    WelcomeModel replay(seams(), true);
    replay.choose(QStringLiteral("look_around"));
    EXPECT_FALSE(replay.leaving());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(WelcomeModelTest, OrganizeOpensTheStarterTaskOverTodayOrShowsWhyNot)
{
    reducedMotion = true;
    {
        WelcomeModel model(seams(), false);
        model.choose(QStringLiteral("organize"));
        scheduler.runMicrotasks();
        // The starter task's id is "t 1", and its space must arrive percent-encoded in the route.
        EXPECT_EQ(pushed, QStringList{QStringLiteral("/tasks/t%201")});
    }
    pushed.clear();
    refuseOrganize = true;
    WelcomeModel model(seams(), false);
    model.choose(QStringLiteral("organize"));
    scheduler.runMicrotasks();
    // The counter was not reset between the two models, so 2 is one completion for each.
    EXPECT_EQ(completions, 2); // onboarding is complete either way
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(pushed.isEmpty());
}

TEST_F(WelcomeModelTest, AddATaskOpensTheComposerOverTodayAndIsOfferedOnlyWithAComposer)
{
    {
        WelcomeModel model(seams(), false);
        EXPECT_TRUE(model.offersTask());
        model.choose(QStringLiteral("task"));
        scheduler.advance(std::chrono::milliseconds(180));
        EXPECT_EQ(composersOpened, 1);
        EXPECT_TRUE(pushed.isEmpty());
    }
    WelcomeSeams without = seams();
    // An empty function is how the model learns that there is no composer.
    without.startTask = {};
    WelcomeModel model(std::move(without), false);
    EXPECT_FALSE(model.offersTask());
}

} // namespace
} // namespace quellory
