#pragma once

// The habit editor's values and their rules: the summary line, validation, the stored schedule a form
// stands for and back, the templates, and the create and update requests a save sends.

#include "core/model/habits_goals_calendar.h"
#include "core/model/screen_state.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace quellory {

struct HabitTemplate {
    const char *name;
    const char *icon;
    const char *color;
    bool measured;
    bool quit;
    const char *scheduleType;
    const char *period;
    double target;
    const char *unit; // nullptr for none
};
extern const std::array<HabitTemplate, 11> kHabitTemplates;

struct HabitEditorErrors {
    std::optional<QString> name;
    std::optional<QString> target;
    std::optional<QString> days;

    bool any() const { return name || target || days; }
};

// The stored schedule of a form, given its parsed target.
struct HabitSchedule {
    QString scheduleType;
    QString period;
    double periodTarget = 1;
    std::optional<qint64> scheduleInterval;
    std::optional<QList<qint64>> scheduledWeekdays;
};

// "Once · every day", "3× per week · same day OK", "At most 2 cups · every day".
QString habitEditorSummary(const HabitEditorDraft &form);
HabitEditorErrors validateHabitEditor(const HabitEditorDraft &form);
// The trimmed target text as a number; none when empty or not a number.
std::optional<double> parsedHabitTarget(const QString &text);
HabitSchedule habitScheduleFromForm(const HabitEditorDraft &form, std::optional<double> target);
// A stored habit's (or template's) settings put into the form; values not named stay.
void applyHabitSettings(HabitEditorDraft &form, bool measured, bool quit, std::optional<qint64> interval,
                        const QString &period, const QString &scheduleType, double target,
                        const std::optional<QString> &unit, const std::optional<QList<qint64>> &weekdays,
                        bool sameDayOk = false);
// The form an existing habit opens with.
HabitEditorDraft habitEditorFormOf(const Habit &habit);
// A template applied; a new habit also takes its name.
void applyHabitTemplate(HabitEditorDraft &form, const HabitTemplate &entry, bool newHabit);

CreateHabitRequest habitCreateRequest(const HabitEditorDraft &form);
UpdateHabitRequest habitUpdateRequest(const HabitEditorDraft &form, const Habit &habit);

} // namespace quellory
