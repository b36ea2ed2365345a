/*
 * Builds the page of one date from a single provider keyed by the date's text. Free functions
 * rank, label and group the items; the model combines them with the selection state into rows.
 * Each provider change runs refresh(), which updates the selection and the error view before
 * changed() makes the view read state() and groups() again. Opening an item and going back leave
 * through the seams.
 */
#include "features/calendar/datepage/date_page.h"

#include "core/time/date_labels.h"
#include "core/types/entity_kind.h"
#include "features/tasks/public/multi_select.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/widgets/skeleton_loader.h"
#include "core/items/lists/date_entities.h"
#include "platform/providers/held_subscription.h"

#include <QDate>

#include <algorithm>

namespace quellory {

namespace {

// The one kind that can be selected; "task_completed" is a separate kind, so completed tasks only
// open.
const QString taskKind = QStringLiteral("task");

} // namespace

const FutureProviderFamily<DateEntitiesResponse, QString>
    dateEntitiesProvider(QStringLiteral("dateEntitiesProvider"), [](Ref &ref, QString date) {
        // Watching the repository ties the result to it: when that provider changes, the date is
        // fetched again.
        return ref.watch(dateRepositoryProvider)->fetchDateEntities(std::move(date));
    });

DatePageHeading datePageHeading(const QString &dateText)
{
    const QDate date = QDate::fromString(dateText, Qt::ISODate);
    if (!date.isValid())
        return {dateText, QString()};
    return {monthName(date.month()) + u' ' + QString::number(date.day()) + QStringLiteral(", ") +
                QString::number(date.year()),
            formatWeekdayLong(date.dayOfWeek())};
}

int dateKindRank(const QString &kind)
{
    // The position is the rank, so the order here is the order of the groups on the page. Ranks
    // below 99 also mark a kind as known to dateKindLabel() and dateKindGlyph(), so a kind added
    // here needs a plural label and an icon as well.
    static const QStringList order{taskKind,
                                   QStringLiteral("task_completed"),
                                   QStringLiteral("note"),
                                   QStringLiteral("person"),
                                   QStringLiteral("organization"),
                                   QStringLiteral("project"),
                                   QStringLiteral("area")};
    const qsizetype rank = order.indexOf(kind);
    return rank < 0 ? 99 : int(rank);
}

QString dateKindLabel(const QString &kind)
{
    if (kind == taskKind)
        return QStringLiteral("Tasks created");
    if (kind == u"task_completed")
        return QStringLiteral("Tasks completed");
    return dateKindRank(kind) < 99 ? entityKindPluralLabel(kind) : kind;
}

DateKindGlyph dateKindGlyph(const QString &kind)
{
    if (kind == taskKind)
        return {0xE05B};
    if (kind == u"task_completed")
        return {0xE159};
    if (kind == u"note")
        return {0xF230, true};
    if (kind == u"person")
        return {0xE497};
    // Of the ranked kinds only organization, project and area get this far; their icons come from
    // the shared entity table.
    if (dateKindRank(kind) < 99) {
        const EntityIcon icon = entityKindIcon(kind);
        return {icon.codePoint, icon.mirrorsInRightToLeft};
    }
    return {0xE380};
}

std::vector<DateEntityGroup> groupDateEntities(const RecordList<DateEntity> &entities)
{
    std::vector<DateEntityGroup> groups;
    for (const auto &entity : entities) {
        // The list can hold empty entries; they are skipped here and in dateTaskIds().
        if (!entity)
            continue;
        auto group = std::ranges::find(groups, entity->entityType, &DateEntityGroup::kind);
        // insert() returns the place of the new group. The old iterator cannot be used, as growing
        // the vector may move its elements.
        if (group == groups.end())
            group = groups.insert(groups.end(), DateEntityGroup{entity->entityType, {}});
        group->items.push_back(*entity);
    }
    // Unknown kinds all rank 99, and only a stable sort keeps them in order of appearance: note,
    // x, task, y becomes task, note, x, y.
    std::ranges::stable_sort(groups, {}, [](const DateEntityGroup &group) { return dateKindRank(group.kind); });
    return groups;
}

// Tasks form one group with its items in list order, so these identifiers run in the same order as
// the task rows on the page.
QStringList dateTaskIds(const RecordList<DateEntity> &entities)
{
    QStringList ids;
    for (const auto &entity : entities) {
        if (entity && entity->entityType == taskKind)
            ids.append(entity->entityId);
    }
    return ids;
}

// The heading is built from m_dateText, not from the parameter, which has been moved from by then;
// this relies on m_dateText being declared before m_heading.
DatePageModel::DatePageModel(ProviderContainer &container, QString dateText, DatePageSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_dateText(std::move(dateText)),
      m_heading(datePageHeading(m_dateText)), m_seams(std::move(seams)),
      m_selection(new MultiSelectScaffold(container, QStringLiteral("date_") + m_dateText, false, this)),
      m_errorState(new ErrorStateViewModel(this)),
      m_loading(new SkeletonLoader(container.scheduler(), QStringLiteral("this day"), false, this))
{
    m_errorState->setRetry([this] { retry(); });
    m_watch = holdSubscription(
        m_container.listen(dateEntitiesProvider(m_dateText), [this](const auto &, const auto &) { refresh(); }));
    // The rows carry a "selected" flag, so a change of the selection has to make the view read the
    // groups again.
    connect(m_selection, &MultiSelectScaffold::changed, this, &DatePageModel::changed);
    // Takes in the state that is already there, since the listener above is meant for later
    // changes.
    refresh();
}

DatePageModel::~DatePageModel() = default;

QColor DatePageModel::iconColor() const
{
    return QColor(0xFF, 0x70, 0x43);
}

AsyncValue<DateEntitiesResponse> DatePageModel::current() const
{
    return m_container.read(dateEntitiesProvider(m_dateText));
}

void DatePageModel::refresh()
{
    const auto value = current();
    const DateEntitiesResponse *response = value.valueOrNull();
    // Without a response the selection gets an empty order, so no identifiers from an earlier
    // result remain in it.
    m_selection->setOrderedIds(response ? dateTaskIds(response->entities) : QStringList());
    // The error view is only filled, not cleared, after a success; state() decides whether the
    // failure counts.
    if (value.hasError())
        m_errorState->setError(value.error());
    emit changed();
}

QString DatePageModel::state() const
{
    const auto value = current();
    // A settled failure wins over a value kept from before. During a retry this test does not
    // hold, so the page shows "loading", or the kept items if there are any.
    if (value.hasError() && !value.isLoading())
        return QStringLiteral("failed");
    if (!value.hasValue())
        return QStringLiteral("loading");
    return value.valueOrNull()->entities.empty() ? QStringLiteral("empty") : QStringLiteral("ready");
}

QVariantList DatePageModel::groups() const
{
    QVariantList groups;
    const auto value = current();
    const DateEntitiesResponse *response = value.valueOrNull();
    // Checking the state as well as the response leaves the rows out when a settled failure still
    // carries an older value.
    if (!response || state() != u"ready")
        return groups;
    for (const DateEntityGroup &group : groupDateEntities(response->entities)) {
        QVariantList items;
        for (const DateEntity &item : group.items) {
            const bool selectable = group.kind == taskKind;
            items.append(QVariantMap{
                {QStringLiteral("kind"), group.kind},
                {QStringLiteral("entityId"), item.entityId},
                {QStringLiteral("title"), item.title},
                {QStringLiteral("time"), formatUserLocalClockTime(item.createdAt)},
                {QStringLiteral("selectable"), selectable},
                {QStringLiteral("selected"), selectable && m_selection->isSelected(item.entityId)},
            });
        }
        const DateKindGlyph glyph = dateKindGlyph(group.kind);
        groups.append(QVariantMap{
            {QStringLiteral("kind"), group.kind},
            {QStringLiteral("label"), dateKindLabel(group.kind)},
            {QStringLiteral("glyph"), int(glyph.codePoint)},
            {QStringLiteral("mirrored"), glyph.mirrored},
            {QStringLiteral("count"), int(group.items.size())},
            {QStringLiteral("items"), items},
        });
    }
    return groups;
}

void DatePageModel::activate(const QString &kind, const QString &entityId, int modifiers)
{
    // Other kinds never reach the selection. When click() returns false, the selection did not
    // take the click and the task opens like any other item.
    if (kind == taskKind && m_selection->click(entityId, modifiers))
        return;
    if (m_seams.openEntity)
        m_seams.openEntity(kind, entityId);
}

void DatePageModel::longPress(const QString &kind, const QString &entityId)
{
    // A long press on any other kind is ignored, which keeps the selection to identifiers that
    // dateTaskIds() can list.
    if (kind == taskKind)
        m_selection->select(entityId);
}

void DatePageModel::retry()
{
    // Nothing is fetched directly: the held watch sees the invalidated provider change and brings
    // the outcome in through refresh().
    m_container.invalidate(dateEntitiesProvider(m_dateText));
}

void DatePageModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

} // namespace quellory
