/*
 * Joins a fixed grouping of sidebar items with the current sidebar configuration into rows for the
 * page, and sends changes back through that configuration's notifier. The model keeps no
 * visibility of its own: a toggle or a confirmed reset goes to the provider, the provider's change
 * reaches the subscription made in the constructor, changed() fires and groups() is read again.
 * Both writes run as detached tasks. The reset waits for an answer first, so it carries a shared
 * flag that tells it whether the model still exists.
 */
#include "features/settings/home/sidebar_settings_model.h"

#include "features/sidebar/public/sidebar_config.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <QVariantMap>

namespace quellory {

// The switch has no default label, so a compiler that checks enum switches can point out a new
// item without a text. The returned pointers are to string literals and stay valid for the whole
// run.
SidebarItemText sidebarItemText(SidebarItem item)
{
    switch (item) {
    case SidebarItem::tomorrow:
        return {"Tomorrow", "Tasks due tomorrow"};
    case SidebarItem::next7Days:
        return {"Next 7 Days", "Tasks for the next week"};
    case SidebarItem::calendar:
        return {"Calendar", "Calendar view of tasks"};
    case SidebarItem::someday:
        return {"Someday", "Tasks without due dates"};
    case SidebarItem::completed:
        return {"Completed", "Completed tasks"};
    case SidebarItem::savedFilters:
        return {"Saved Filters", "Custom saved filters"};
    case SidebarItem::notes:
        return {"Notes", "Notes and documents"};
    case SidebarItem::goals:
        return {"Goals", "Track your goals"};
    case SidebarItem::habits:
        return {"Habits", "Build daily habits"};
    case SidebarItem::people:
        return {"People", "Contacts and mentions"};
    case SidebarItem::organizations:
        return {"Organizations", "Companies and groups"};
    case SidebarItem::graph:
        return {"Connections", "Visual relationship map"};
    case SidebarItem::statistics:
        return {"Statistics", "Analytics, growth & achievements"};
    case SidebarItem::memories:
        return {"Looking Back", "Notes & moments from this day in past years"};
    case SidebarItem::tags:
        return {"Tags", "Your labels, and what carries them"};
    case SidebarItem::journal:
        return {"Journal", "Every daily note, newest first"};
    case SidebarItem::meetingNotes:
        return {"Meeting Notes", "Notes written for a meeting"};
    }
    // Reached only when the value matches no case above; the pointers are still valid, so callers
    // can convert them without a null check.
    return {"", ""};
}

const std::vector<SidebarSettingsGroup> &sidebarSettingsGroups()
{
    using enum SidebarItem;
    // Built once, on the first call, so the returned reference stays valid. The order here is the
    // order on the page, and an item left out of these lists gets no row.
    static const std::vector<SidebarSettingsGroup> groups{
        {"VIEWS",
         "Task views based on due dates",
         {tomorrow, next7Days, calendar, goals, habits, someday, completed, memories, statistics}},
        {"ORGANIZATION", "Task organization and filtering", {savedFilters}},
        {"CONTENT", "Notes, documents and tags", {notes, journal, meetingNotes, tags}},
        {"CONNECTIONS", "People, organizations, and relationships", {people, organizations, graph}},
    };
    return groups;
}

SidebarSettingsModel::SidebarSettingsModel(ProviderContainer &providers, SidebarSettingsSeams seams,
                                           QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams))
{
    // The callback ignores the old and new configuration because groups() reads the provider
    // afresh. It captures this, so the handle is kept in m_watches, which goes away with the
    // model.
    m_watches.push_back(holdSubscription(
        m_providers.listen(sidebarConfigProvider, [this](const std::optional<SidebarConfig> &,
                                                         const SidebarConfig &) { emit changed(); })));
}

// Tells a reset still waiting for its answer that the model is gone; the task's own shared_ptr
// keeps the flag readable after this.
SidebarSettingsModel::~SidebarSettingsModel()
{
    *m_alive = false;
}

QVariantList SidebarSettingsModel::groups() const
{
    // Read once, so all rows of one result show the same configuration.
    const SidebarConfig config = m_providers.read(sidebarConfigProvider);
    QVariantList groups;
    for (const SidebarSettingsGroup &group : sidebarSettingsGroups()) {
        QVariantList rows;
        for (const SidebarItem item : group.items) {
            const SidebarItemText text = sidebarItemText(item);
            // "item" carries the name that toggle() expects back from the view.
            rows.append(QVariantMap{{QStringLiteral("item"), sidebarItemName(item)},
                                    {QStringLiteral("label"), QString::fromUtf8(text.label)},
                                    {QStringLiteral("description"), QString::fromUtf8(text.description)},
                                    {QStringLiteral("visible"), isSidebarItemVisible(config, item)}});
        }
        // "first" is evaluated before the append, so it is true for "VIEWS" alone, when the list
        // is still empty.
        groups.append(QVariantMap{{QStringLiteral("title"), QString::fromLatin1(group.title)},
                                  {QStringLiteral("subtitle"), QString::fromLatin1(group.subtitle)},
                                  {QStringLiteral("first"), groups.isEmpty()},
                                  {QStringLiteral("rows"), rows}});
    }
    return groups;
}

void SidebarSettingsModel::toggle(const QString &item)
{
    // Looks the name up among all known items, not just the grouped ones. An unknown name falls
    // through the loop: no haptic feedback and no write.
    for (const SidebarItem known : kSidebarItems) {
        if (sidebarItemName(known) != item)
            continue;
        if (m_seams.hapticFeedback)
            m_seams.hapticFeedback();
        detach(m_providers.notifier(sidebarConfigProvider).toggleItem(known),
               QStringLiteral("SidebarConfig.toggleItem"));
        return;
    }
}

void SidebarSettingsModel::reset()
{
    detach(resetAfterConfirming(this, m_alive), QStringLiteral("SidebarConfig.resetItems"));
}

void SidebarSettingsModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

// Static, with the flag passed by value, so the coroutine frame owns a share of it and can test it
// without touching self.
QCoro::Task<> SidebarSettingsModel::resetAfterConfirming(SidebarSettingsModel *self,
                                                         std::shared_ptr<bool> alive)
{
    // Without a confirmReset function the answer counts as no, so nothing is reset unasked.
    const bool confirmed = self->m_seams.confirmReset ? co_await self->m_seams.confirmReset() : false;
    // The model may have been destroyed while the question was open, so the flag is tested before
    // self is used again.
    if (!confirmed || !*alive)
        co_return;
    if (self->m_seams.hapticFeedback)
        self->m_seams.hapticFeedback();
    // The container is reached through its own pointer from here on, so the wait for resetItems()
    // needs nothing from self; the container itself has to outlive the task.
    ProviderContainer *providers = &self->m_providers;
    co_await providers->notifier(sidebarConfigProvider).resetItems();
}

} // namespace quellory
