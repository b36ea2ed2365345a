/*
 * Runs the shared CatalogueProperty typed suite over the habit, goal and calendar records. The
 * suite is instantiated once for each type in the list, so a new record gets these checks only
 * after it is added there.
 */
#include "core/model/habits_goals_calendar.h"

#include "catalogue_property.h"

namespace quellory {
namespace {

// habits, goals and calendar
using Records = ::testing::Types<
    HabitReminder, Habit, HabitCheckin, CheckinResponse, HabitCheckinRecordsResponse, HabitDaySummary,
    HabitHistoryResponse, CreateHabitRequest, UpdateHabitRequest, CheckinRequest, Goal, GoalProgressEntry,
    CreateGoalRequest, UpdateGoalRequest, GoalProgressRequest, GoalTaskProgress, GoalTasksResponse,
    GoalCelebration, GoogleEventDateTime, GoogleEventAttendee, GoogleEventOrganizer, GoogleCalendarEvent,
    GoogleCalendar, GoogleAccount, CalendarPreference, GoogleSyncStatus, TimedEventSpan, AllDayEventSpan>;
INSTANTIATE_TYPED_TEST_SUITE_P(HabitsGoalsCalendar, CatalogueProperty, Records);

} // namespace
} // namespace quellory
