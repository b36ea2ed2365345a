/*
 * Turns the habit editor's form into a summary, errors and requests, and turns stored habits and
 * templates back into a form. A save goes through parsedHabitTarget and habitScheduleFromForm into
 * a create request; an update builds that same request first, then adds the version and the clear
 * flags. applyHabitSettings maps the other way, so a schedule type added to one direction needs a
 * branch in the other and in schedulePart.
 */
#include "features/habits/data/habit_editor_rules.h"

#include "features/habits/public/habit_rules.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quellory {

// Values are positional, in the order of HabitTemplate's members. In a row that isn't measured the
// target counts only with times_per_period, where Exercise's 3 becomes three times a week; the 1
// of Floss and the 0 of No smoking are not read.
const std::array<HabitTemplate, 11> kHabitTemplates{{
    {"Drink water", "water", "#6B9DAE", true, false, "daily", "day", 8, "glasses"},
    {"Exercise", "workout", "#7A8560", false, false, "times_per_period", "week", 3, nullptr},
    {"Run", "running", "#AE5F4D", false, false, "times_per_period", "week", 3, nullptr},
    {"Floss", "floss", "#8CA381", false, false, "daily", "day", 1, nullptr},
    {"Meditate", "meditating", "#7B77A0", true, false, "daily", "day", 10, "min"},
    {"Read", "read", "#D99C3B", true, false, "daily", "day", 20, "min"},
    {"Brush teeth", "brush_teeth", "#6B7DA3", true, false, "daily", "day", 2, "times"},
    {"Walk", "walking", "#C79472", true, false, "daily", "day", 8000, "steps"},
    {"Journal", "journal", "#8E6B8E", false, false, "daily", "day", 1, nullptr},
    {"No smoking", "no_smoking", "#8A9199", false, true, "daily", "day", 0, nullptr},
    {"Less sugar", "no_snacking", "#BC8391", true, true, "daily", "day", 1, "servings"},
}};

namespace {

// The target is shown as typed, trimmed but not parsed, so the summary follows the typing even
// while the text is no valid number. An empty one shows as an ellipsis.
QString kindPart(const HabitEditorDraft &form)
{
    if (!form.measured)
        return form.quit ? QStringLiteral("Avoid, any slip counts") : QStringLiteral("Once");
    const QString target = form.target.trimmed();
    QString part = target.isEmpty() ? QStringLiteral("…") : target;
    const QString unit = form.unit.trimmed();
    if (!unit.isEmpty())
        part += u' ' + unit;
    return form.quit ? QStringLiteral("At most ") + part : part;
}

QString schedulePart(const HabitEditorDraft &form)
{
    if (form.schedule == u"weekdays") {
        // Seven picked days read like the daily schedule. No days at all gives an empty text, a
        // form that validateHabitEditor reports.
        if (form.days.size() == 7)
            return QStringLiteral("every day");
        static const std::array<const char *, 7> names{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        QList<int> days(form.days.begin(), form.days.end());
        std::ranges::sort(days);
        QStringList words;
        // Days count from 1 for Monday, so 5 and 1 become "Mon, Fri". The clamp keeps a number
        // outside 1 to 7 from indexing past the names.
        for (const int day : days)
            words << QString::fromLatin1(names[std::clamp(day - 1, 0, 6)]);
        return words.join(QStringLiteral(", "));
    }
    if (form.schedule == u"times") {
        // The amount already stands in kindPart's half: "20 min · per week".
        if (form.measured)
            return QStringLiteral("per ") + form.period;
        QString text = QStringLiteral("%1× per %2").arg(form.times).arg(form.period);
        if (!form.quit)
            text += form.sameDayOk ? QStringLiteral(" · same day OK") : QStringLiteral(" · separate days");
        return text;
    }
    if (form.schedule == u"every") {
        QString text = form.interval == 1 ? QStringLiteral("every day")
                                          : QStringLiteral("every %1 days").arg(form.interval);
        if (form.afterCompletion)
            text += QStringLiteral(" after the last check-in");
        return text;
    }
    return QStringLiteral("every day");
}

std::optional<QString> nonEmpty(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

QString habitEditorSummary(const HabitEditorDraft &form)
{
    // The count already says how often, and a leading "Once" would contradict "3× per week".
    if (!form.measured && !form.quit && form.schedule == u"times")
        return schedulePart(form);
    return kindPart(form) + QStringLiteral(" · ") + schedulePart(form);
}

std::optional<double> parsedHabitTarget(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    // Digits past the range of a double read as infinity, which is no number a habit can count to.
    const double value = trimmed.toDouble();
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

HabitEditorErrors validateHabitEditor(const HabitEditorDraft &form)
{
    HabitEditorErrors errors;
    if (form.title.trimmed().isEmpty())
        errors.name = QStringLiteral("Give your habit a name");
    if (form.measured) {
        const std::optional<double> target = parsedHabitTarget(form.target);
        // Missing, unreadable, zero and negative targets all fail here. For a limit, a readable 0
        // gets its own message, because a limit of none is what the unmeasured Avoid kind stands
        // for.
        if (!target || !(*target > 0)) {
            if (!form.quit)
                errors.target = QStringLiteral("Enter a target above 0");
            else if (target && *target == 0)
                errors.target = QStringLiteral("Enter a limit above 0, or choose Avoid for none");
            else
                errors.target = QStringLiteral("Enter a limit above 0");
        }
    }
    if (form.schedule == u"weekdays" && form.days.isEmpty())
        errors.days = QStringLiteral("Pick at least one day");
    return errors;
}

HabitSchedule habitScheduleFromForm(const HabitEditorDraft &form, std::optional<double> target)
{
    // The target for a single day: the amount when measured, 0 for a habit to avoid, otherwise 1.
    // A measured form whose target didn't parse falls back to 1, so validation has to come before
    // this.
    const double plain = form.measured ? target.value_or(1) : (form.quit ? 0 : 1);
    HabitSchedule schedule;
    schedule.period = QStringLiteral("day");
    schedule.periodTarget = plain;
    if (form.schedule == u"weekdays") {
        schedule.scheduleType = QStringLiteral("weekdays");
        QList<qint64> days;
        for (const int day : form.days)
            days << day;
        // Sorted so that the same days give the same stored list, whatever order the form holds
        // them in.
        std::ranges::sort(days);
        schedule.scheduledWeekdays = days;
    } else if (form.schedule == u"times") {
        schedule.scheduleType = QStringLiteral("times_per_period");
        schedule.period = form.period;
        // Only here does the count of times become the target: 3 times a week stores 3 with the
        // period "week". A measured habit stores its amount for the whole period instead, and one
        // to avoid stores 0.
        schedule.periodTarget = form.measured ? target.value_or(1) : (form.quit ? 0 : form.times);
    } else if (form.schedule == u"every") {
        schedule.scheduleType = form.afterCompletion ? QStringLiteral("interval_after_completion")
                                                     : QStringLiteral("interval_fixed");
        schedule.scheduleInterval = form.interval;
    } else {
        schedule.scheduleType = QStringLiteral("daily");
    }
    return schedule;
}

// The reverse of habitScheduleFromForm. Only the fields that belong to the given schedule type are
// written, so the days, times or interval of the other types keep what the form had.
void applyHabitSettings(HabitEditorDraft &form, bool measured, bool quit, std::optional<qint64> interval,
                        const QString &period, const QString &scheduleType, double target,
                        const std::optional<QString> &unit, const std::optional<QList<qint64>> &weekdays,
                        bool sameDayOk)
{
    form.measured = measured;
    form.quit = quit;
    form.sameDayOk = sameDayOk;
    form.unit = unit.value_or(QString());
    form.target = measured ? habitTargetText(target) : QString();
    if (scheduleType == u"weekdays") {
        form.schedule = QStringLiteral("weekdays");
        // An absent or empty list leaves the form's days as they are, so the form isn't emptied
        // into one that fails validation.
        if (weekdays && !weekdays->isEmpty()) {
            form.days.clear();
            for (const qint64 day : *weekdays)
                form.days << int(day);
        }
    } else if (scheduleType == u"times_per_period") {
        form.schedule = QStringLiteral("times");
        form.period = period == u"month" ? QStringLiteral("month") : QStringLiteral("week");
        // A measured habit's target is an amount, already put into the target text, so it must not
        // become a count of times. Otherwise it is rounded and held to 1 to 30: a stored 0 from a
        // habit to avoid shows as 1.
        if (!measured)
            form.times = std::clamp(int(std::lround(target)), 1, 30);
    } else if (scheduleType == u"interval_fixed" || scheduleType == u"interval_after_completion") {
        form.schedule = QStringLiteral("every");
        form.afterCompletion = scheduleType == u"interval_after_completion";
        // Clamped while still 64 bits wide, so a huge stored value becomes 90 instead of being cut
        // down by the cast. A missing interval becomes 3.
        form.interval = int(std::clamp<qint64>(interval.value_or(3), 1, 90));
    } else {
        // Takes "daily" and also every type not named above.
        form.schedule = QStringLiteral("daily");
    }
}

HabitEditorDraft habitEditorFormOf(const Habit &habit)
{
    HabitEditorDraft form;
    form.title = habit.title;
    applyHabitSettings(form, habitIsMeasurable(habit), habitIsLimit(habit), habit.scheduleInterval,
                       habit.period, habit.scheduleType, habit.periodTarget, habit.unit,
                       habit.scheduledWeekdays, habit.allowMultiplePerDay);
    form.color = habit.color;
    form.icon = habit.icon;
    return form;
}

void applyHabitTemplate(HabitEditorDraft &form, const HabitTemplate &entry, bool newHabit)
{
    if (newHabit)
        form.title = QString::fromUtf8(entry.name);
    // A template brings no interval and no weekdays and turns same-day check-ins off, also when it
    // is applied to an existing habit.
    applyHabitSettings(form, entry.measured, entry.quit, std::nullopt, QString::fromLatin1(entry.period),
                       QString::fromLatin1(entry.scheduleType), entry.target,
                       entry.unit ? std::optional<QString>(QString::fromLatin1(entry.unit)) : std::nullopt,
                       std::nullopt, false);
    form.color = QString::fromLatin1(entry.color);
    form.icon = QString::fromLatin1(entry.icon);
}

CreateHabitRequest habitCreateRequest(const HabitEditorDraft &form)
{
    // Text left in the target field of an unmeasured form is ignored, just as its unit is below.
    const std::optional<double> target = form.measured ? parsedHabitTarget(form.target) : std::nullopt;
    const HabitSchedule schedule = habitScheduleFromForm(form, target);
    CreateHabitRequest request;
    request.title = form.title.trimmed();
    request.habitKind = form.measured ? QStringLiteral("measurable") : QStringLiteral("boolean");
    request.scheduleType = schedule.scheduleType;
    request.scheduleInterval = schedule.scheduleInterval;
    request.scheduledWeekdays = schedule.scheduledWeekdays;
    request.period = schedule.period;
    request.periodTarget = schedule.periodTarget;
    request.goalDirection = form.quit ? QStringLiteral("at_most") : QStringLiteral("at_least");
    request.allowMultiplePerDay = form.sameDayOk;
    request.unit = form.measured ? nonEmpty(form.unit) : std::nullopt;
    request.color = form.color;
    request.icon = form.icon;
    return request;
}

UpdateHabitRequest habitUpdateRequest(const HabitEditorDraft &form, const Habit &habit)
{
    const CreateHabitRequest fields = habitCreateRequest(form);
    UpdateHabitRequest request;
    request.title = fields.title;
    request.habitKind = fields.habitKind;
    request.scheduleType = fields.scheduleType;
    request.scheduleInterval = fields.scheduleInterval;
    request.scheduledWeekdays = fields.scheduledWeekdays;
    request.period = fields.period;
    request.periodTarget = fields.periodTarget;
    request.goalDirection = fields.goalDirection;
    request.allowMultiplePerDay = fields.allowMultiplePerDay;
    request.unit = fields.unit;
    request.color = fields.color;
    request.icon = fields.icon;
    request.expectedVersion = habit.version;
    // An absent value alone means "keep" to habitWithUpdate, so each optional field left out must
    // also be flagged as cleared. Going from weekdays to daily leaves scheduledWeekdays empty and
    // sets clearScheduledWeekdays; without the flag the local copy would keep the old days.
    request.clearScheduleInterval = !fields.scheduleInterval;
    request.clearScheduledWeekdays = !fields.scheduledWeekdays;
    request.clearUnit = !fields.unit;
    request.clearColor = !fields.color;
    request.clearIcon = !fields.icon;
    return request;
}

} // namespace quellory
