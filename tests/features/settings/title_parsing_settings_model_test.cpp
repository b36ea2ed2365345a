// The "Reading the title" block's model over the title parser's stored choices: the locale's
// day-first default and its subtitle, the switches' writes, the week-end choices and their guard.
#include "features/settings/home/title_parsing_settings_model.h"

#include "features/tasks/public/title_parsing_providers.h"
#include "features/tasks/parsing/title_parsing_settings.h"
#include "tests/features/settings/memory_title_parsing_store.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"
#include "ui/surfaces/surfaces.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>

namespace quellory {
namespace {

// Drives the settings model without any QML, over an in-memory store and a chosen locale, and
// checks both what the model reports and what text reaches the store. The fixture wires scheduler,
// store, container and model together and counts the model's haptic callbacks. Writes and loads go
// through a virtual scheduler, so a test changes something, runs the scheduler until it is idle
// and then looks at the model and the store.
struct Block {
    explicit Block(const QString &locale)
        : container(scheduler, {titleParsingPreferenceStoreProvider.overrideWithValue(
                                    std::static_pointer_cast<TitleParsingPreferenceStore>(store)),
                                platformLocaleTagProvider.overrideWithValue(locale)}),
          model(container, nullptr, [this] { ++haptics; })
    {
        // Finishes the work queued while the model was built, so that a test starts from loaded
        // values.
        scheduler.runUntilIdle();
    }

    // Members are initialised in the order they are declared, whatever the initialiser list says.
    // The container needs the scheduler and the store, and the model needs the container, so this
    // order must stay. Destruction runs the other way round.
    VirtualScheduler scheduler;
    std::shared_ptr<testing::MemoryTitleParsingStore> store = std::make_shared<testing::MemoryTitleParsingStore>();
    ProviderContainer container;
    // Declared before the model, whose callback increments it through the captured `this`.
    int haptics = 0;
    TitleParsingSettingsModel model;
};

TEST(TitleParsingSettingsModel, TheLocaleDecidesDayFirstAndTheSubtitleFollowsTheSwitch)
{
    // The same text "10/06" is read month first for en_US and day first for en_GB, and the
    // subtitle spells out the result.
    const struct {
        const char *locale;
        bool dayFirst;
        const char *subtitle;
    } cases[] = {{"en_US", false, "\"10/06\" is 6 October"}, {"en_GB", true, "\"10/06\" is 10 June"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        Block block(QString::fromLatin1(c.locale));
        EXPECT_EQ(block.model.dayFirst(), c.dayFirst);
        EXPECT_EQ(block.model.dayFirstSubtitle(), QString::fromLatin1(c.subtitle));

        block.model.toggleDayFirst();
        block.scheduler.runUntilIdle();
        EXPECT_EQ(block.model.dayFirst(), !c.dayFirst);
        // The store holds the words "true" and "false". For en_GB the default is true, so one
        // toggle writes "false".
        EXPECT_EQ(block.store->values[QStringLiteral("title_parsing_day_first")],
                  c.dayFirst ? QStringLiteral("false") : QStringLiteral("true"));
        // Every case builds a new block, so the count starts at zero and one toggle gives exactly
        // one.
        EXPECT_EQ(block.haptics, 1);
    }
}

TEST(TitleParsingSettingsModel, TurningParsingOffIsStoredAndTheSlotsKeepTheirTimes)
{
    Block block(QStringLiteral("en_GB"));
    EXPECT_TRUE(block.model.enabled());
    const QVariantList before = block.model.timeSlots();
    ASSERT_EQ(before.size(), 5);
    EXPECT_EQ(before[4].toMap()[QStringLiteral("label")].toString(), QStringLiteral("End of day"));

    block.model.toggleEnabled();
    block.scheduler.runUntilIdle();
    EXPECT_FALSE(block.model.enabled());
    EXPECT_EQ(block.store->values[QStringLiteral("title_parsing_enabled")], QStringLiteral("false"));
    // The whole list is compared, labels and times alike, so turning parsing off may not blank or
    // drop a slot.
    EXPECT_EQ(block.model.timeSlots(), before);
}

TEST(TitleParsingSettingsModel, TheWeekEndsOnSundaySaturdayOrFridayOnly)
{
    // The labels are expected in English, so the default locale is set before the choices are
    // built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QVariantList choices = weekEndChoices();
    ASSERT_EQ(choices.size(), 3);
    // Days are numbered from Monday as 1, which makes Sunday 7, and the order here is the order in
    // which the choices are offered.
    const std::pair<int, const char *> expected[] = {{7, "Sunday"}, {6, "Saturday"}, {5, "Friday"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(choices[i].toMap()[QStringLiteral("value")].toInt(), expected[i].first);
        EXPECT_EQ(choices[i].toMap()[QStringLiteral("label")].toString(), QString::fromLatin1(expected[i].second));
    }

    Block block(QStringLiteral("en_US"));
    EXPECT_EQ(block.model.weekEndsOn(), 7);
    // 4 is Thursday, which is not among the choices. The model ignores it and stays at 7, while
    // the 5 chosen next is accepted and stored.
    block.model.chooseWeekEnd(4);
    block.scheduler.runUntilIdle();
    EXPECT_EQ(block.model.weekEndsOn(), 7);
    block.model.chooseWeekEnd(5);
    block.scheduler.runUntilIdle();
    EXPECT_EQ(block.model.weekEndsOn(), 5);
    EXPECT_EQ(block.store->values[QStringLiteral("title_parsing_week_ends_on")], QStringLiteral("5"));
}

} // namespace
} // namespace quellory
