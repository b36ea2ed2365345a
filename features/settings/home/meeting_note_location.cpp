#include "features/settings/public/meeting_note_location.h"

#include "features/preferences/public/account_values.h"
#include "core/items/lookups/item_lookups.h"
#include "ui/actions/task_list_dialogs.h"
#include "features/tasks/public/picker_rows.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <QPointer>

#include <algorithm>

namespace quellory {

namespace {

const QString inboxKey = QStringLiteral("inbox");
const QString areaPrefix = QStringLiteral("area:");
const QString projectPrefix = QStringLiteral("project:");

EventNoteDestinationOption inboxOption()
{
    return {EventNoteDestination{}, QStringLiteral("Inbox"), 0, std::nullopt};
}

QString optionIcon(const EventNoteDestinationOption &option)
{
    if (option.destination.projectId)
        return QStringLiteral("folder_open");
    if (option.destination.areaId)
        return option.areaIcon.value_or(QStringLiteral("category"));
    return QStringLiteral("inbox");
}

} // namespace

QString eventNoteDestinationKey(const EventNoteDestination &destination)
{
    return eventNoteDestinationFor(destination.areaId, destination.projectId);
}

std::optional<EventNoteDestination> parseEventNoteDestination(const QString &key)
{
    if (key == inboxKey)
        return EventNoteDestination{};
    for (const QString &prefix : {areaPrefix, projectPrefix}) {
        if (!key.startsWith(prefix) || key.size() == prefix.size())
            continue;
        const QString id = key.mid(prefix.size());
        return prefix == areaPrefix ? EventNoteDestination{id, std::nullopt} : EventNoteDestination{std::nullopt, id};
    }
    return std::nullopt;
}

std::vector<EventNoteDestinationOption> eventNoteDestinationOptions(const AreaWithProjectsList &areas)
{
    std::vector<EventNoteDestinationOption> options{inboxOption()};
    for (const LocationPickerRow &row : locationRowsFor(areas, QString()))
        options.push_back({row.target, row.label, row.depth, row.kind == LocationRowKind::area ? row.icon : std::nullopt});
    return options;
}

EventNoteDestination resolvedEventNoteDestination(const QString &key,
                                                  const std::vector<EventNoteDestinationOption> &options)
{
    const auto parsed = parseEventNoteDestination(key);
    if (!parsed)
        return {};
    for (const auto &option : options) {
        if (option.destination == *parsed)
            return *parsed;
    }
    return {};
}

const Provider<std::vector<EventNoteDestinationOption>> eventNoteDestinationOptionsProvider(
    QStringLiteral("eventNoteDestinationOptionsProvider"), [](Ref &ref) {
        const auto &areas = ref.watch(destinationAreasProvider);
        return eventNoteDestinationOptions(areas.hasValue() ? *areas.valueOrNull() : AreaWithProjectsList{});
    });

const Provider<EventNoteDestination> resolvedEventNoteDestinationProvider(
    QStringLiteral("resolvedEventNoteDestinationProvider"), [](Ref &ref) {
        return resolvedEventNoteDestination(ref.watch(eventNoteDestinationProvider),
                                            ref.watch(eventNoteDestinationOptionsProvider));
    });

MeetingNoteLocationModel::MeetingNoteLocationModel(ProviderContainer &providers, QObject *parent)
    : QObject(parent), m_providers(providers)
{
    const auto changedAny = [this](const auto &, const auto &) { emit changed(); };
    m_watches.push_back(holdSubscription(m_providers.listen(destinationAreasProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(resolvedEventNoteDestinationProvider, changedAny)));
}

MeetingNoteLocationModel::~MeetingNoteLocationModel() = default;

QString MeetingNoteLocationModel::state() const
{
    const auto &areas = m_providers.read(destinationAreasProvider);
    if (areas.hasValue())
        return QStringLiteral("ready");
    return areas.hasError() ? QStringLiteral("failed") : QStringLiteral("loading");
}

QString MeetingNoteLocationModel::label() const
{
    const EventNoteDestination resolved = m_providers.read(resolvedEventNoteDestinationProvider);
    for (const auto &option : m_providers.read(eventNoteDestinationOptionsProvider)) {
        if (option.destination == resolved)
            return option.label;
    }
    return inboxOption().label;
}

void MeetingNoteLocationModel::choose(QRectF anchor)
{
    detach(chooseIn(this, anchor), QStringLiteral("MeetingNoteDestinationMenu"));
}

QCoro::Task<> MeetingNoteLocationModel::chooseIn(QPointer<MeetingNoteLocationModel> self, QRectF anchor)
{
    std::vector<ChoiceMenuOption> rows;
    for (const auto &option : self->m_providers.read(eventNoteDestinationOptionsProvider)) {
        ChoiceMenuOption row;
        row.name = eventNoteDestinationKey(option.destination);
        row.label = option.label;
        row.icon = optionIcon(option);
        row.depth = option.depth;
        rows.push_back(std::move(row));
    }
    const QString selected = eventNoteDestinationKey(self->m_providers.read(resolvedEventNoteDestinationProvider));
    const ShowChoiceMenu show = self->m_providers.read(showChoiceMenuProvider);
    if (!show)
        co_return;
    const std::optional<QString> chosen = co_await show(anchor, std::move(rows), selected, QString());
    if (self && chosen)
        self->apply(*chosen);
}

// The options are read again: a choice that is no longer among them is ignored.
void MeetingNoteLocationModel::apply(const QString &key)
{
    const auto destination = parseEventNoteDestination(key);
    if (!destination)
        return;
    const auto options = m_providers.read(eventNoteDestinationOptionsProvider);
    const bool offered = std::any_of(options.begin(), options.end(),
                                     [&](const auto &option) { return option.destination == *destination; });
    if (!offered)
        return;
    detach(m_providers.notifier(eventNoteDestinationProvider).set(key), QStringLiteral("EventNoteDestination.set"));
}

} // namespace quellory
