/*
 * Flattens one habit into the map that the habit views read. The figures come from the shared rule
 * functions; this code adds the fallbacks for missing fields and the precedence between states.
 * The map is a snapshot, so a changed habit needs a new call.
 */
#include "features/habits/screen/habit_view_values.h"

#include "features/habits/data/habit_progress.h"
#include "features/habits/public/habit_rules.h"
#include "features/tasks/public/habits_today.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

constexpr int kDefaultHabitIconCode = 0xEEDD;

} // namespace

QVariantMap habitViewValues(const Habit &habit)
{
    const std::optional<IconGlyph> icon = iconGlyphForValue(habit.icon);
    // A missing streak counts as 0, so the label always has a number: "0 week streak" where the
    // period word is "week".
    const qint64 streak = habit.currentStreak.value_or(0);
    // Over the limit is tested first, so a habit that is both over its limit and ring-complete
    // shows "over".
    QString pillTone = QStringLiteral("plain");
    if (habitIsOverLimit(habit))
        pillTone = QStringLiteral("over");
    else if (habitRingComplete(habit))
        pillTone = QStringLiteral("complete");
    // Without an icon, iconText and iconFont are both empty while badgeIconText still holds a
    // glyph. countText is empty once the ring is complete, even for a habit that otherwise shows
    // its count.
    return {
        {QStringLiteral("title"), habit.title},
        {QStringLiteral("iconText"), icon ? icon->text() : QString()},
        {QStringLiteral("iconFont"), icon ? icon->fontFamily : QString()},
        // The habit page's badge falls back on the default habit icon.
        {QStringLiteral("badgeIconText"), icon ? icon->text() : materialIconText(kDefaultHabitIconCode)},
        {QStringLiteral("summary"), habitScheduleSummary(habit)},
        {QStringLiteral("unit"), habit.unit.value_or(QString())},
        {QStringLiteral("streak"), streak},
        {QStringLiteral("streakLabel"),
         QStringLiteral("%1 %2 streak").arg(streak).arg(habitPeriodWord(habit))},
        {QStringLiteral("progress"), habitProgressLabel(habit)},
        {QStringLiteral("progressSpoken"), habitSpokenProgressLabel(habit)},
        {QStringLiteral("pillShown"), habitProgressPillShown(habit)},
        {QStringLiteral("pillTone"), pillTone},
        {QStringLiteral("fraction"), habitRingProgress(habit)},
        {QStringLiteral("ringColor"), habitRingColor(habit).name()},
        {QStringLiteral("ringComplete"), habitRingComplete(habit)},
        {QStringLiteral("countText"), !habitRingComplete(habit) && habitShowsCount(habit)
                                          ? formatHabitAmount(habitCurrentValue(habit))
                                          : QString()},
        {QStringLiteral("countActive"), habitCurrentValue(habit) > 0},
        {QStringLiteral("ringLabel"), checkinRingSemanticsLabel(habit)},
        {QStringLiteral("ringName"), checkinRingName(habit)},
        {QStringLiteral("tapUndoes"), habitTapUndoesToday(habit)},
        {QStringLiteral("tapCompletes"), habitTapCompletes(habit)},
        {QStringLiteral("hasToday"), habitHasTodayValue(habit)},
    };
}

} // namespace quellory
