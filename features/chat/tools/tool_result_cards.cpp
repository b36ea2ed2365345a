#include "features/chat/tools/tool_result_cards.h"

#include "core/model/record_json.h"
#include "core/model/tasks_notes.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "core/types/count_format.h"
#include "core/types/entity_kind.h"
#include "features/chat/assistant/assistant_panel_model.h"
#include "features/chat/tools/result_readers.h"
#include "features/chat/tools/tool_outcomes.h"
#include "features/tasks/public/recurrence_texts.h"
#include "features/tasks/public/weather_data.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/router/entity_routes.h"
#include "ui/theme/material_icons.h"

#include <QColor>

#include <cmath>

namespace quellory {

namespace {

// The icon font's code points the cards use.
namespace glyph {
// The link and relation entries hold the same code point, so those two reference chips differ only
// in their text.
constexpr int check = 0xE5CA, note = 0xE873, pin = 0xF10D, folder = 0xE2C7, subProject = 0xE97A,
              area = 0xE574, event = 0xE878, flag = 0xE153, done = 0xE86C, memory = 0xEA4A, link = 0xE157,
              label = 0xE892, clock = 0xE8B5, alarm = 0xE855, place = 0xE55F, people = 0xE7EF,
              archive = 0xE149, weather = 0xE2BD, relation = 0xE157, usage = 0xE8B8;
}

QString icon(int codePoint)
{
    return materialIconText(codePoint);
}

// Missing, non-text and blank values all come back as an empty string, so callers test isEmpty()
// instead of handling an optional. The text is already trimmed.
QString text(const Json &object, const char *key)
{
    return nonBlankText(object, key).value_or(QString());
}

// Ids may arrive as text or as numbers. Text is taken as it is and anything else is written out as
// JSON, so 42 becomes "42". An empty result means there is no id, and several builders then leave
// the card without an open action.
QString identifierOf(const Json &object)
{
    if (!object.is_object() || !object.contains("id") || object.at("id").is_null())
        return {};
    const Json &id = object.at("id");
    return id.is_string() ? jsonString(id) : QString::fromStdString(id.dump());
}

// An empty tone is still stored, so each chip has the same three keys.
QVariantMap chip(int codePoint, const QString &label, const QString &tone = QString())
{
    return {{QStringLiteral("glyph"), icon(codePoint)},
            {QStringLiteral("text"), label},
            {QStringLiteral("tone"), tone}};
}

// Gives a card its full set of common keys with neutral values, so a builder can skip whatever its
// item lacks. A progress of -1 lies outside the 0 to 1 that goalProgress returns and so marks a
// card without progress. Keys that belong to one kind, such as "initials", "attendees" or "days",
// are not here; their builders add them.
QVariantMap frame(const char *card, const QString &accent, int leading, const QString &title)
{
    return {{QStringLiteral("card"), QString::fromLatin1(card)},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("leading"), icon(leading)},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), QString()},
            {QStringLiteral("chips"), QVariantList()},
            {QStringLiteral("trailing"), QString()},
            {QStringLiteral("priority"), 0},
            {QStringLiteral("done"), false},
            {QStringLiteral("bodyCaption"), QString()},
            {QStringLiteral("body"), QString()},
            {QStringLiteral("progress"), -1.0},
            // Opens under a chevron though its body may hold no text (an event's guests or place).
            {QStringLiteral("expandable"), false},
            {QStringLiteral("openKind"), QString()},
            {QStringLiteral("openId"), QString()},
            {QStringLiteral("openLabel"), QString()}};
}

// The three keys belong together. A card on which this is never called keeps the empty strings
// from frame, which is how it carries no open action.
void setOpen(QVariantMap &card, const QString &kind, const QString &id, const QString &label)
{
    card[QStringLiteral("openKind")] = kind;
    card[QStringLiteral("openId")] = id;
    card[QStringLiteral("openLabel")] = label;
}

// The colour as "#RRGGBB" or "#AARRGGBB" when the text reads as hexadecimal, else the fallback.
QString hexColorOr(const QString &color, const QString &fallback)
{
    // The leading '#' is optional, and the length is checked as well as the digits: "c79472" gives
    // "#C79472", while "fff" is valid hexadecimal but has three digits and gives the fallback.
    // Empty text fails the conversion and also falls back. Eight digits still fit the 32-bit
    // number used for the test.
    const QString digits = color.startsWith(QLatin1Char('#')) ? color.mid(1) : color;
    bool ok = false;
    digits.toUInt(&ok, 16);
    return ok && (digits.size() == 6 || digits.size() == 8) ? QLatin1Char('#') + digits.toUpper() : fallback;
}

// The fallback is returned unchanged when the key is missing or unreadable, so it has to be a
// complete colour with its '#'.
QString hexOrDefault(const Json &object, const char *key, const char *fallback)
{
    return hexColorOr(text(object, key), QString::fromLatin1(fallback));
}

// The task card shows this word as its trailing text. No priority gives an empty string, which
// leaves the trailing text blank.
QString priorityWord(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return QStringLiteral("HIGH");
    case TaskPriority::medium:
        return QStringLiteral("MED");
    case TaskPriority::low:
        return QStringLiteral("LOW");
    case TaskPriority::none:
        break;
    }
    return {};
}

// Builds a card from the little a reference needs, and also serves tasks and notes whose JSON does
// not read as a full record. Returns nothing when readReferenceItem cannot make sense of the item,
// so the caller adds no card.
std::optional<QVariantMap> referenceCard(const Json &item, const std::optional<QString> &kind)
{
    const std::optional<ReferenceItem> read = readReferenceItem(item, kind);
    if (!read)
        return std::nullopt;
    // The colour of the kind is only the fallback for an item without a usable colour of its own.
    // QColor::name() writes "#RRGGBB", so any alpha in the kind's colour is dropped.
    const QString kindColor = QColor::fromRgba(entityKindColor(read->kind).argb).name().toUpper();
    QVariantMap card = frame("reference", hexColorOr(read->color.value_or(QString()), kindColor),
                             int(entityKindIcon(read->kind).codePoint), read->title);
    card[QStringLiteral("subtitle")] = read->subtitle.value_or(QString());
    QVariantList chips;
    const std::optional<QString> kindLabel = entityKindLabel(read->kind);
    if (kindLabel)
        chips << chip(glyph::label, *kindLabel);
    for (const ReferenceChip &each : read->chips) {
        // The last branch takes every chip kind not named before it, so a new ReferenceChipKind
        // would show the archive glyph until it gets a branch here.
        const int codePoint = each.kind == ReferenceChipKind::relation ? glyph::relation
                              : each.kind == ReferenceChipKind::links  ? glyph::link
                              : each.kind == ReferenceChipKind::usage  ? glyph::usage
                                                                       : glyph::archive;
        chips << chip(codePoint, each.text);
    }
    card[QStringLiteral("chips")] = chips;
    // An id alone is not enough: the kind must also have a route for it, otherwise the card would
    // offer to open something the router has no path to.
    if (read->id && entityRoutePath(read->kind, *read->id))
        setOpen(card, read->kind, *read->id,
                kindLabel ? QStringLiteral("Open ") + kindLabel->toLower() : QStringLiteral("Open item"));
    return card;
}

// A tool may return a shortened task. When fromJson throws, the item is shown as a reference of
// kind "task" instead of being lost, and only if that fails too is there no card.
std::optional<QVariantMap> taskCard(const Json &item, const DateTime &now)
{
    Task task;
    try {
        task = fromJson<Task>(item);
    } catch (const std::exception &) {
        return referenceCard(item, QStringLiteral("task"));
    }
    Q_UNUSED(now);
    QVariantMap card = frame("task", QString(), glyph::check, plainTextFromMentionMarkup(task.title));
    card[QStringLiteral("priority")] = int(task.priority);
    // Done is derived from the completion time; the task's status text plays no part here.
    card[QStringLiteral("done")] = task.completedAt.has_value();
    card[QStringLiteral("subtitle")] = task.description.value_or(QString()).trimmed();
    card[QStringLiteral("trailing")] = priorityWord(task.priority);
    QVariantList chips;
    if (task.dueDate) {
        // The clock time is added only when the task has a due time; otherwise the chip shows the
        // day alone.
        QVariantMap due = chip(glyph::event, task.hasDueTime ? relativeDayLabel(*task.dueDate) + QStringLiteral(", ") +
                                                                   formatClockTime(*task.dueDate)
                                                             : relativeDayLabel(*task.dueDate));
        // The repeat mark after the date, its rule as the tooltip.
        if (const QString rule = task.isRecurring ? recurrenceSummary(task) : QString(); !rule.isEmpty()) {
            due[QStringLiteral("mark")] = materialIconTextNamed(QStringLiteral("repeat"));
            due[QStringLiteral("markTip")] = rule;
        }
        chips << due;
    }
    // A chip with a glyph and no text: it tells that reminders exist, not when they fire.
    if (!task.extras->reminderOffsets.isEmpty())
        chips << chip(glyph::alarm, QString());
    card[QStringLiteral("chips")] = chips;
    setOpen(card, QStringLiteral("task"), task.id, QStringLiteral("Open task"));
    return card;
}

// Follows the same path as taskCard: a full record gives the note card, and one that does not
// parse is tried as a reference of kind "note".
std::optional<QVariantMap> noteCard(const Json &item, const DateTime &now)
{
    Note note;
    try {
        note = fromJson<Note>(item);
    } catch (const std::exception &) {
        return referenceCard(item, QStringLiteral("note"));
    }
    // Trimmed after the mention markup is removed, so a title that comes out as nothing but spaces
    // also counts as empty and shows "Untitled".
    const QString title = plainTextFromMentionMarkup(note.title).trimmed();
    QVariantMap card = frame("note", QStringLiteral("#3E5766"), note.isPinned ? glyph::pin : glyph::note,
                             title.isEmpty() ? QStringLiteral("Untitled") : title);
    // Sections 0 to 3 are both included, so the subtitle holds at most the first four lines.
    // Trimming first keeps leading blank lines from using them up.
    card[QStringLiteral("subtitle")] =
        note.content.value_or(QString()).toString().trimmed().section(QLatin1Char('\n'), 0, 3);
    QVariantList chips{chip(glyph::clock, relativeUpdateLabel(note.updatedAt, now))};
    if (note.isPinned)
        chips << chip(glyph::pin, QStringLiteral("Pinned"), QStringLiteral("info"));
    card[QStringLiteral("chips")] = chips;
    setOpen(card, QStringLiteral("note"), note.id, QStringLiteral("Open note"));
    return card;
}

// Reads the JSON directly instead of parsing a record, so a contact with only a few fields still
// gets its card. A contact without a name is titled "Unknown" and gets "?" as its initials.
QVariantMap personCard(const Json &item)
{
    const QString name = text(item, "name");
    QVariantMap card = frame("person", QStringLiteral("#7A8560"), glyph::people,
                             name.isEmpty() ? QStringLiteral("Unknown") : name);
    card[QStringLiteral("initials")] = initialsOf(name);
    card[QStringLiteral("subtitle")] = personSubtitle(item).value_or(QString());
    QStringList lines;
    if (const auto mail = nonBlankText(item, "email"))
        lines << *mail;
    if (item.contains("additional_emails") && item.at("additional_emails").is_array()) {
        for (const Json &other : item.at("additional_emails")) {
            // An address already listed is skipped, which keeps the main e-mail from appearing
            // twice when it is repeated here. The comparison is exact, so the same address in
            // other letter case counts as a different one.
            const QString address = jsonString(other).trimmed();
            if (!address.isEmpty() && !lines.contains(address))
                lines << address;
        }
    }
    if (const auto phone = nonBlankText(item, "phone"))
        lines << *phone;
    if (const auto notes = nonBlankText(item, "notes"))
        lines << *notes;
    card[QStringLiteral("body")] = lines.join(QLatin1Char('\n'));
    if (const QString id = identifierOf(item); !id.isEmpty())
        setOpen(card, QStringLiteral("person"), id, QStringLiteral("Open contact"));
    return card;
}

QVariantMap projectCard(const Json &item)
{
    const QString name = text(item, "name");
    // A parent id that is present but null means a top-level project, so testing for the key alone
    // would mark such projects as sub-projects.
    const bool sub = item.contains("parent_project_id") && !item.at("parent_project_id").is_null();
    QVariantMap card =
        frame("project", hexOrDefault(item, "color", "#C79472"), sub ? glyph::subProject : glyph::folder,
              name.isEmpty() ? QStringLiteral("Untitled project") : name);
    QVariantList chips;
    if (sub)
        chips << chip(glyph::subProject, QStringLiteral("Sub-project"));
    // The type test comes first because get<bool>() throws on a value of another type. The value()
    // call yields null for a missing key, so at() is reached only when the key exists.
    if (item.value("archived", Json()).is_boolean() && item.at("archived").get<bool>())
        chips << chip(glyph::archive, QStringLiteral("Archived"));
    card[QStringLiteral("chips")] = chips;
    if (const QString id = identifierOf(item); !id.isEmpty())
        setOpen(card, QStringLiteral("project"), id, QStringLiteral("Open project"));
    return card;
}

QVariantMap areaCard(const Json &item)
{
    const QString name = text(item, "name");
    QVariantMap card = frame("area", hexOrDefault(item, "color", "#D99C3B"), glyph::area,
                             name.isEmpty() ? QStringLiteral("Untitled area") : name);
    if (const QString id = identifierOf(item); !id.isEmpty())
        setOpen(card, QStringLiteral("area"), id, QStringLiteral("Open area"));
    return card;
}

// Reads a moment for display. UTC times are moved into the user's zone before any caller takes the
// day or month from them: 23:30 UTC on the 3rd is 01:30 on the 4th for a user two hours ahead.
// Times not marked as UTC keep the fields they were written with. Missing or unreadable text gives
// nothing.
std::optional<DateTime> localMoment(const Json &object, const char *key)
{
    const QString value = text(object, key);
    if (value.isEmpty())
        return std::nullopt;
    const std::optional<DateTime> moment = DateTime::tryParse(value);
    if (!moment)
        return std::nullopt;
    return moment->isUtc() ? inUserZone(*moment) : *moment;
}

// The first six guests of an event: their name (else e-mail, else "Guest") and the glyph and tone of
// their answer.
QVariantList attendeeRows(const Json &event)
{
    // Counts rows added, not entries visited, so entries that are not objects do not use up a
    // place.
    constexpr int kShown = 6;
    QVariantList rows;
    const auto list = event.find("attendees");
    if (list == event.end() || !list->is_array())
        return rows;
    for (const Json &attendee : *list) {
        if (!attendee.is_object())
            continue;
        QString name = text(attendee, "name");
        if (name.isEmpty())
            name = text(attendee, "email");
        const QString status = text(attendee, "status");
        // Each pair deduces to two const char pointers, which gives all branches one type. A
        // missing or unknown answer falls to the neutral person glyph with an empty tone.
        const auto [glyphName, tone] = status == u"accepted"    ? std::pair{"check", "accepted"}
                                       : status == u"declined"  ? std::pair{"close", "declined"}
                                       : status == u"tentative" ? std::pair{"help_outline", "tentative"}
                                                                : std::pair{"person_outline", ""};
        rows << QVariantMap{{QStringLiteral("name"), name.isEmpty() ? QStringLiteral("Guest") : name},
                            {QStringLiteral("glyph"), materialIconTextNamed(QString::fromLatin1(glyphName))},
                            {QStringLiteral("tone"), QString::fromLatin1(tone)}};
        if (rows.size() == kShown)
            break;
    }
    return rows;
}

QVariantMap eventCard(const Json &item)
{
    const QString title = text(item, "title");
    QVariantMap card = frame("event", QStringLiteral("#3E5766"), glyph::event,
                             title.isEmpty() ? QStringLiteral("Untitled event") : title);
    const bool allDay = item.value("all_day", Json()).is_boolean() && item.at("all_day").get<bool>();
    const std::optional<DateTime> start = localMoment(item, "start");
    const std::optional<DateTime> end = localMoment(item, "end");
    QString when;
    if (!start) {
        // Without a readable start there is no date to show, and the badge keys further down are
        // left out as well.
        when = allDay ? QStringLiteral("All day") : QStringLiteral("Time TBD");
    } else {
        const QString date = formatWeekdayShort(start->weekday()) + QStringLiteral(", ") +
                             formatMonthShort(start->month()) + QLatin1Char(' ') +
                             QString::number(start->day());
        // All-day is tested first so that no clock time is shown for such events. A time range is
        // used only when start and end fall on the same day in the user's view; an event that ends
        // on a later day shows just its start time, because a bare range would read as a single
        // day.
        if (allDay)
            when = QStringLiteral("All day · ") + date;
        else if (end && end->year() == start->year() && end->month() == start->month() &&
                 end->day() == start->day())
            when = date + QStringLiteral(" · ") + formatTimeRange(*start, *end);
        else
            when = date + QStringLiteral(" · ") + formatClockTime(*start);
    }
    card[QStringLiteral("subtitle")] = when;
    QVariantList chips;
    if (const auto place = nonBlankText(item, "location"))
        chips << chip(glyph::place, *place);
    // The count is taken from the whole attendee list, so with nine guests the chip can say "9
    // guests" although attendeeRows stops at six.
    qint64 guests = item.contains("attendees") ? objectElementCount(item.at("attendees")) : 0;
    if (guests > 0)
        chips << chip(glyph::people, QString::number(guests) + (guests == 1 ? QStringLiteral(" guest")
                                                                            : QStringLiteral(" guests")));
    card[QStringLiteral("chips")] = chips;
    card[QStringLiteral("body")] = text(item, "description");
    if (start) {
        card[QStringLiteral("badgeMonth")] = formatMonthShort(start->month()).toUpper();
        card[QStringLiteral("badgeDay")] = QString::number(start->day());
    }
    const QVariantList attendees = attendeeRows(item);
    card[QStringLiteral("attendees")] = attendees;
    // Guests and place are not part of "body", so an event with either but no description needs
    // this flag to open at all.
    card[QStringLiteral("expandable")] = !text(item, "description").isEmpty() || !attendees.isEmpty() ||
                                         nonBlankText(item, "location").has_value();
    // Called even when the event has no id, unlike in the person, project, area and goal builders:
    // the target is the calendar, and openId is then empty.
    setOpen(card, QStringLiteral("calendar"), identifierOf(item), QStringLiteral("Open calendar"));
    return card;
}

// Either sign is enough: a completion time that is not null, or the status "completed". goalCard
// and goalStatusLine both ask here, so the glyph and the wording agree.
bool goalCompleted(const Json &goal)
{
    return (goal.contains("completed_at") && !goal.at("completed_at").is_null()) ||
           text(goal, "status") == u"completed";
}

// Whole values lose their decimals and others keep one: 12.0 gives "12" and 12.34 gives "12.3".
QString plainNumber(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 1);
}

// A number sent as text, such as "12", does not count as a number and gives the fallback.
double numberOr(const Json &object, const char *key, double fallback)
{
    return object.contains(key) && object.at(key).is_number() ? object.at(key).get<double>() : fallback;
}

QVariantMap goalCard(const Json &item)
{
    const bool completed = goalCompleted(item);
    const QString title = text(item, "title");
    // Completion takes precedence over the goal's own colour, so finished goals look alike
    // whatever "color" says.
    QVariantMap card = frame(
        "goal", completed ? QStringLiteral("#7A8560") : hexOrDefault(item, "color", "#B0432A"),
        completed ? glyph::done : glyph::flag, title.isEmpty() ? QStringLiteral("Untitled goal") : title);
    card[QStringLiteral("subtitle")] = goalStatusLine(item);
    // When goalProgress has no answer the key keeps the -1 from frame. Writing 0 instead would
    // present a goal without measurable progress as one that has not moved.
    if (const auto progress = goalProgress(item))
        card[QStringLiteral("progress")] = *progress;
    if (const auto target = localMoment(item, "target_date"))
        card[QStringLiteral("chips")] =
            QVariantList{chip(glyph::flag, QStringLiteral("By ") + formatMonthShort(target->month()) +
                                               QLatin1Char(' ') + QString::number(target->day()))};
    card[QStringLiteral("body")] = text(item, "description");
    if (const QString id = identifierOf(item); !id.isEmpty())
        setOpen(card, QStringLiteral("goal"), id, QStringLiteral("Open goal"));
    return card;
}

// A memory card gets no open action. Its body is filled only when the result carries the earlier
// wording, and the caption is set along with it so that old text is never shown without its label.
QVariantMap memoryCard(const Json &item)
{
    const QString subject = text(item, "subject");
    QVariantMap card = frame("memory", QStringLiteral("#7A8560"), glyph::memory,
                             subject.isEmpty() ? QStringLiteral("Untitled memory") : subject);
    card[QStringLiteral("subtitle")] = text(item, "content");
    if (const auto category = nonBlankText(item, "category"))
        card[QStringLiteral("chips")] = QVariantList{chip(glyph::label, humanizeKey(*category))};
    if (const auto previous = nonBlankText(item, "previous_content")) {
        card[QStringLiteral("bodyCaption")] = QStringLiteral("IT USED TO SAY");
        card[QStringLiteral("body")] = *previous;
    }
    return card;
}

QVariantMap weatherCard(const Json &result)
{
    const QString location = text(result, "location");
    // The unit only picks the label; the temperatures are not converted. Any value other than
    // "celsius", including a missing one, is labelled °F.
    const bool celsius = text(result, "unit") == u"celsius";
    const QString unit = celsius ? QStringLiteral("°C") : QStringLiteral("°F");
    std::optional<WeatherCondition> condition;
    if (result.contains("current_condition") && result.at("current_condition").is_string())
        condition = weatherConditionFromName(jsonString(result.at("current_condition")));
    QVariantMap card = frame("weather", QStringLiteral("#D99C3B"), glyph::weather,
                             location.isEmpty() ? QStringLiteral("Weather") : location);
    // Replaces the leading icon set by frame, because weatherConditionIcon already returns the
    // icon text and frame takes a code point.
    card[QStringLiteral("leading")] = condition ? weatherConditionIcon(*condition) : icon(glyph::weather);
    card[QStringLiteral("subtitle")] = condition ? weatherConditionLabel(*condition) : QString();
    // lround rounds halves away from zero, so 71.5 shows as 72. Without a numeric temperature the
    // text stays empty and the unit is not shown on its own.
    card[QStringLiteral("temperature")] =
        result.contains("current_temp") && result.at("current_temp").is_number()
            ? QString::number(std::lround(result.at("current_temp").get<double>())) + unit
            : QString();
    QVariantList days;
    if (result.contains("daily") && result.at("daily").is_array()) {
        std::vector<Json> objects;
        for (const Json &day : result.at("daily"))
            if (day.is_object())
                objects.push_back(day);
        // With two or more days the first is left out; a lone day is kept so the row is not empty.
        // At most six follow: ten entries show indexes 1 to 6, and three show 1 and 2. Entries
        // that are not objects were dropped beforehand, so these positions count only usable days.
        const std::size_t first = objects.size() >= 2 ? 1 : 0;
        for (std::size_t index = first; index < objects.size() && index < first + 6; ++index) {
            const Json &day = objects[index];
            // Not read through localMoment: moving a plain calendar date into the user's zone
            // could change its weekday.
            const std::optional<DateTime> date = DateTime::tryParse(text(day, "date"));
            const bool hasCondition = day.contains("condition") && day.at("condition").is_string();
            days << QVariantMap{
                {QStringLiteral("day"), date ? formatWeekdayShort(date->weekday()) : QString()},
                {QStringLiteral("glyph"), hasCondition ? weatherConditionIcon(weatherConditionFromName(
                                                             jsonString(day.at("condition"))))
                                                       : QString()},
                {QStringLiteral("temperature"),
                 day.contains("max_temp") && day.at("max_temp").is_number()
                     ? QString::number(std::lround(day.at("max_temp").get<double>())) + QStringLiteral("°")
                     : QString()}};
        }
    }
    card[QStringLiteral("days")] = days;
    return card;
}

// Returns nothing when the result type names no card or when the builder cannot read the item. The
// switch has no default, so compilers that check enum switches can point out a card kind added
// without a builder.
std::optional<QVariantMap> itemCard(const Json &item, const ResultTypeTraits &traits, const DateTime &now)
{
    if (!traits.card)
        return std::nullopt;
    switch (*traits.card) {
    case ResultTypeTraits::Card::task:
        return taskCard(item, now);
    case ResultTypeTraits::Card::note:
        return noteCard(item, now);
    case ResultTypeTraits::Card::person:
        return personCard(item);
    case ResultTypeTraits::Card::project:
        return projectCard(item);
    case ResultTypeTraits::Card::area:
        return areaCard(item);
    case ResultTypeTraits::Card::event:
        return eventCard(item);
    case ResultTypeTraits::Card::goal:
        return goalCard(item);
    case ResultTypeTraits::Card::memory:
        return memoryCard(item);
    case ResultTypeTraits::Card::reference:
        // A null referenceKind must become an empty optional, since the kind then has to come from
        // the item itself.
        return referenceCard(item, traits.referenceKind
                                       ? std::optional<QString>(QString::fromLatin1(traits.referenceKind))
                                       : std::nullopt);
    case ResultTypeTraits::Card::weather:
        return weatherCard(item);
    }
    return std::nullopt;
}

// Builds its map without frame, so the common card keys such as "chips" or "openKind" are absent
// here. A figure without a value keeps its label and shows an empty value.
QVariantMap figuresCard(const FigureBlock &block)
{
    QVariantList figures;
    for (const Figure &figure : block.figures)
        figures << QVariantMap{{QStringLiteral("label"), figure.label},
                               {QStringLiteral("value"), figure.value.value_or(QString())}};
    return {{QStringLiteral("card"), QStringLiteral("figures")},
            {QStringLiteral("title"), block.title.value_or(QString())},
            {QStringLiteral("narrative"), block.narrative.value_or(QString())},
            {QStringLiteral("figures"), figures}};
}

QVariantMap versionRow(const EntityVersion &version, const DateTime &now)
{
    // Three steps: the display title, the stored title if that one is blank, and "Untitled" if
    // both are. The second step is needed because value_or only covers a missing display title,
    // not one made of spaces.
    QString title = version.displayTitle.value_or(version.title).trimmed();
    if (title.isEmpty())
        title = version.title.trimmed();
    return {{QStringLiteral("card"), QStringLiteral("version")},
            {QStringLiteral("badge"), QStringLiteral("v") + QString::number(version.version)},
            {QStringLiteral("title"), title.isEmpty() ? QStringLiteral("Untitled") : title},
            {QStringLiteral("subtitle"), versionSourceText(version.changeSource) + QStringLiteral(", ") +
                                             relativeUpdateLabel(version.createdAt, now)}};
}

} // namespace

// An absent result, or one whose type is not listed, has no traits and gives empty content. That
// early return is also what makes it valid to dereference the result afterwards.
ToolResultContent toolResultContent(const std::optional<Json> &result, const DateTime &now)
{
    ToolResultContent content;
    const ResultTypeTraits *traits = resultTypeTraitsFor(resultTypeOf(result));
    if (!traits)
        return content;
    const Json payload = resultPayloadValue(*result, *traits);
    switch (traits->shape) {
    case ResultTypeTraits::Shape::list: {
        if (!payload.is_array())
            break;
        // Counting goes on after the fifth card because the footnote needs the total. Items that
        // cannot be shown are left out of it: of 14 tasks with 12 showable, five cards appear and
        // the note reads "and 7 more tasks".
        qint64 kept = 0;
        for (const Json &item : payload) {
            if (!item.is_object() || !resultItemCanShow(item, *traits))
                continue;
            ++kept;
            if (content.cards.size() < 5) {
                if (auto card = itemCard(item, *traits, now))
                    content.cards << *card;
            }
        }
        if (kept > 5)
            content.footnote = QStringLiteral("and ") + QString::number(kept - 5) + QStringLiteral(" more ") +
                               resultItemNoun(*traits, kept - 5);
        break;
    }
    // The payload passes the same showable test as a list item. If it fails, the content stays
    // empty, and there is no footnote in either case.
    case ResultTypeTraits::Shape::single:
        if (const auto single = resultPayload(*result, *traits);
            single && resultItemCanShow(*single, *traits)) {
            if (auto card = itemCard(*single, *traits, now))
                content.cards << *card;
        }
        break;
    case ResultTypeTraits::Shape::figures: {
        const std::vector<FigureBlock> blocks = readFigureBlocks(payload);
        for (std::size_t index = 0; index < blocks.size() && index < 5; ++index)
            content.cards << figuresCard(blocks[index]);
        // The size is unsigned, so the subtraction is valid only behind this test; with fewer than
        // five blocks it would wrap to a huge number.
        if (blocks.size() > 5)
            content.footnote =
                QStringLiteral("and ") + QString::number(blocks.size() - 5) + QStringLiteral(" more");
        break;
    }
    case ResultTypeTraits::Shape::versions: {
        const std::vector<EntityVersion> shown = readVersions(payload, 5);
        for (const EntityVersion &version : shown)
            content.cards << versionRow(version, now);
        // Both counts are signed, so a total below the number shown gives a negative value that
        // the next test rejects. Eight versions with five shown read "and 3 older". The note also
        // needs at least one row, since "older" has to refer to something.
        const qint64 older = objectElementCount(payload) - qint64(shown.size());
        if (!shown.empty() && older >= 1)
            content.footnote = QStringLiteral("and ") + QString::number(older) + QStringLiteral(" older");
        break;
    }
    // A confirmation has nothing to list, so its content stays empty.
    case ResultTypeTraits::Shape::confirmation:
        break;
    }
    return content;
}

// Takes the first letters of the first two words, not of the first and last: "ann marie lee" gives
// "AM". Repeated spaces are skipped, a single word gives one letter, and an empty name gives "?".
QString initialsOf(const QString &name)
{
    const QStringList pieces = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QStringLiteral("?");
    QString initials = pieces.first().left(1);
    if (pieces.size() > 1)
        initials += pieces.at(1).left(1);
    return initials.toUpper();
}

// Any source other than "ai" and "user", including an empty one, is put down to the app.
QString versionSourceText(const QString &changeSource)
{
    if (changeSource == u"ai")
        return QStringLiteral("Changed by the assistant");
    if (changeSource == u"user")
        return QStringLiteral("Changed by you");
    return QStringLiteral("Changed by the app");
}

// Gives the share reached, from 0 to 1, for the three measurable goal types and nothing for the
// rest. Percentage goals are measured against 100, the others against "target_value"; a missing or
// non-positive target gives nothing, which also avoids dividing by zero. 250 of 1000 gives 0.25,
// and the clamp holds 1200 of 1000 at 1 and negative values at 0.
std::optional<double> goalProgress(const Json &goal)
{
    const QString type = text(goal, "goal_type");
    if (type != u"numeric" && type != u"currency" && type != u"percentage")
        return std::nullopt;
    const double target = type == u"percentage" ? 100.0 : numberOr(goal, "target_value", 0);
    if (target <= 0)
        return std::nullopt;
    return std::clamp(numberOr(goal, "current_value", 0) / target, 0.0, 1.0);
}

// The first match wins: completed, then measured progress, then the status word. A goal at 3 of 10
// with the unit "books" reads "3 / 10 books". Status text only gets a capital first letter, so
// "paused" becomes "Paused", and a missing status reads "Active".
QString goalStatusLine(const Json &goal)
{
    if (goalCompleted(goal))
        return QStringLiteral("Completed");
    if (goalProgress(goal)) {
        // The fallback of 100 can only apply to percentage goals, because goalProgress gives no
        // value for the other types without a positive numeric target.
        QString line = plainNumber(numberOr(goal, "current_value", 0)) + QStringLiteral(" / ") +
                       plainNumber(numberOr(goal, "target_value", 100));
        if (const auto unit = nonBlankText(goal, "unit"))
            line += QLatin1Char(' ') + *unit;
        return line;
    }
    const QString status = text(goal, "status");
    return status.isEmpty() ? QStringLiteral("Active") : status.left(1).toUpper() + status.mid(1);
}

// Picks the most telling line available: role and organisation joined by "at", then either one
// alone, then the e-mail, then the phone. With none of them the result is empty and the card's
// subtitle stays blank.
std::optional<QString> personSubtitle(const Json &person)
{
    const auto organisation = nonBlankText(person, "organization_name");
    const auto role = nonBlankText(person, "role");
    if (organisation)
        return role ? *role + QStringLiteral(" at ") + *organisation : *organisation;
    if (role)
        return role;
    if (auto mail = nonBlankText(person, "email"))
        return mail;
    return nonBlankText(person, "phone");
}

} // namespace quellory
