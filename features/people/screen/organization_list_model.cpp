/*
 * Turns the provider state of organisations, people counts and sort order into keyed rows, and
 * carries out what the user does with them. Changes come in through four provider subscriptions,
 * which all lead to rebuild(); it refills the rows, sets the state and emits changed(). Actions go
 * the other way: mutations run through notifiers as detached coroutines, and the list follows when
 * the providers report the change. Navigation, menus and the create dialog are reached through the
 * seams, whose functions may be empty. A coroutine can outlive the model, so it holds a QPointer
 * and tests it after waiting, or works on the container alone.
 */
#include "features/people/screen/organization_list_model.h"

#include "core/store/collections/refresh_groups.h"
#include "core/types/count_format.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/people/public/people_records.h"
#include "features/people/screen/people_list_model.h"
#include "features/people/screen/select_organization_form.h"
#include "features/settings/public/archived_people_pages.h"
#include "features/tasks/public/task_count_providers.h"
#include "platform/async/detach.h"
#include "ui/audio/audio_providers.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>

namespace quellory {

namespace {

// Hides the value type so that subscriptions of different providers fit in one vector. The
// shared_ptr<void> remembers the real type, so dropping it still runs the destructor of
// ProviderSubscription<V>.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

QString organizationRoute(const QString &id)
{
    return QStringLiteral("/organizations/") + id;
}

// The selection function may be empty, and calling an empty std::function throws, hence the test.
void feedback(ProviderContainer &container)
{
    if (const Haptics haptics = container.read(hapticsProvider); haptics.selection)
        haptics.selection();
}

// An organisation without an entry in the counts has 0 people.
int peopleCountOf(ProviderContainer &container, const QString &id)
{
    const CountsById counts = container.read(peopleCountByOrganizationProvider);
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

// Builds one row, keyed by the organisation's id. Missing optional texts become empty strings, so
// each text role holds a string.
KeyedItem itemOf(const Organization &organization, int depth, int index, bool flat, int people)
{
    using Role = OrganizationListModel::Role;
    KeyedItem item;
    item.key = organization.id;
    item.values.insert(Role::TitleRole, organization.name);
    item.values.insert(Role::SubtitleRole, organization.domain.value_or(QString()));
    item.values.insert(Role::InitialsRole, nameInitials(organization.name));
    item.values.insert(Role::TintRole, organizationTint(organization));
    const bool hasIcon = organization.icon && !organization.icon->isEmpty();
    item.values.insert(Role::IconGlyphRole, hasIcon ? iconForStoredCodePoint(organization.icon).text() : QString());
    item.values.insert(Role::LogoUrlRole, organization.logoUrl.value_or(QString()));
    // No people gives an empty text rather than a count of zero.
    item.values.insert(Role::CountTextRole, people >= 1 ? formatCountNoun(people, u"person", u"people") : QString());
    // Flat rows are staggered by 50 ms each up to the eleventh: index 3 waits 150 ms, index 10 and
    // all later ones 500 ms. Tree rows do not wait.
    item.values.insert(Role::DelayRole, flat ? std::min(index, 10) * 50 : 0);
    item.values.insert(Role::DepthRole, depth);
    item.values.insert(Role::HasParentRole, organization.parentOrganizationId.has_value());
    item.values.insert(Role::SpokenLabelRole, QStringLiteral("Organization: ") + organization.name);
    return item;
}

// The id is taken by value: a coroutine keeps its value parameters in its own frame, while a
// reference could dangle once the caller has returned.
QCoro::Task<> restoreOrganization(ProviderContainer *container, QString id)
{
    co_await container->notifier(organizationMutationsProvider).restore(std::move(id));
}

QCoro::Task<> selectSort(ProviderContainer *container, OrganizationSort sort)
{
    co_await container->notifier(organizationSortProvider).select(sort);
}

} // namespace

// Decides a drop from the active list alone, changing nothing. With A the parent of B and B the
// parent of C: C onto A is acceptable, C onto B is not since B already is its parent, and A onto C
// is acceptable but carries the warning, as it would close a loop.
OrganizationDrop organizationDrop(const DecodedList<Organization> &active, const QString &dragged, const QString &target)
{
    OrganizationDrop drop;
    const auto draggedOrganization = std::ranges::find_if(active, [&](const auto &o) { return o->id == dragged; });
    if (draggedOrganization == active.end() || dragged == target
        || (*draggedOrganization)->parentOrganizationId == target)
        return drop;
    drop.acceptable = true;
    const DecodedList<Organization> candidates = parentCandidates(active, dragged);
    if (std::ranges::none_of(candidates, [&](const auto &o) { return o->id == target; }))
        drop.warning = QStringLiteral("Cannot make a descendant the parent");
    return drop;
}

// Takes the organisation by value and copies its id into the action, so neither depends on the row
// that started it.
QCoro::Task<> archiveOrganizationWithToast(ProviderContainer *container, std::function<bool()> shown,
                                           Organization organization)
{
    const QString id = organization.id;
    co_await changeWithToast(container, std::move(shown), QStringLiteral("Archived ") + organization.name,
                             [container, id] { return container->notifier(organizationMutationsProvider).archive(id); });
}

// Runs in order: block check, removal, onDeleted, Undo toast. False covers both a blocked and a
// failed deletion, and in both cases an error toast has been shown and onDeleted has not run.
QCoro::Task<bool> deleteOrganizationWithUndo(ProviderContainer *container, Organization organization,
                                             std::function<void()> onDeleted)
{
    feedback(*container);
    ToastController *toasts = &container->notifier(toastControllerProvider);
    // An empty text means that nothing blocks the deletion. The count is read at this moment, not
    // taken from the row.
    const QString blocked = organizationDeleteBlockedText(organization.name, peopleCountOf(*container, organization.id));
    if (!blocked.isEmpty()) {
        showErrorToast(*toasts, blocked);
        co_return false;
    }
    std::exception_ptr failure;
    try {
        co_await container->notifier(organizationMutationsProvider).remove(organization.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showFailureToast(*toasts, failure);
        co_return false;
    }
    if (onDeleted)
        onDeleted();
    // Undo may be pressed after this coroutine has ended, so the callback holds its own copy of
    // the id and the container pointer, and nothing from this frame.
    const QString id = organization.id;
    toasts->showUndo(
        QStringLiteral("Deleted ") + organization.name, [container, id] { return restoreOrganization(container, id); },
        ToastTone::destructive, std::chrono::seconds(6));
    co_return true;
}

OrganizationListModel::OrganizationListModel(ProviderContainer &container, OrganizationListSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_rows({{TitleRole, "title"},
              {SubtitleRole, "subtitle"},
              {InitialsRole, "initials"},
              {TintRole, "tint"},
              {IconGlyphRole, "iconGlyph"},
              {LogoUrlRole, "logoUrl"},
              {CountTextRole, "countText"},
              {DelayRole, "delay"},
              {DepthRole, "depth"},
              {HasParentRole, "hasParent"},
              {SpokenLabelRole, "spokenLabel"}})
{
    // Rows and error state are members with this object as QObject parent. They are destroyed
    // before the QObject base deletes its children and unregister themselves then, so they are not
    // deleted twice.
    m_rows.setParent(this);
    m_errorState.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    // The callbacks capture this. m_watches is the last member declared and so the first
    // destroyed: the subscriptions go before the rows and error state that rebuild() writes to.
    m_watches.push_back(hold(m_container.listen(organizationsProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(activeOrganizationsProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(peopleCountByOrganizationProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(organizationSortProvider, changedAny)));
    // Listening covers later changes; this call fills the rows from what the providers hold now.
    rebuild();
}

OrganizationListModel::~OrganizationListModel() = default;

// Recomputes everything from the providers and the query, so it can be called at any time and in
// any order. organizationsProvider decides between loading, error and data; the rows themselves
// come from activeOrganizationsProvider.
void OrganizationListModel::rebuild()
{
    const auto organizations = m_container.read(organizationsProvider);
    std::vector<KeyedItem> items;
    QString state;
    m_tree = false;
    if (organizations.hasValue()) {
        const DecodedList<Organization> active = m_container.read(activeOrganizationsProvider);
        // Count and state are taken before the search is applied. A query without matches
        // therefore leaves the state at "list", which is what noMatch() relies on to tell it from
        // "empty".
        m_activeCount = int(active.size());
        state = active.empty() ? QStringLiteral("empty") : QStringLiteral("list");
        const DecodedList<Organization> shown =
            sortedOrganizations(organizationsMatching(active, m_query), m_container.read(organizationSortProvider));
        // A search always gives a flat list, since a match may have a parent that does not match.
        // In the tree the chosen sort has no effect on the order, because organizationTree() sorts
        // siblings by name itself.
        m_tree = m_query.isEmpty() && anyHasParent(shown);
        if (m_tree) {
            for (const OrganizationEntry &entry : organizationTree(shown))
                items.push_back(itemOf(*entry.organization, entry.depth, 0, false,
                                       peopleCountOf(m_container, entry.organization->id)));
        } else {
            for (std::size_t i = 0; i < shown.size(); ++i)
                items.push_back(itemOf(*shown[i], 0, int(i), true, peopleCountOf(m_container, shown[i]->id)));
        }
    } else {
        m_activeCount = 0;
        state = organizations.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
        // Rebuilds also come from the query and the other providers, so the error is handed on
        // only when it differs from the one already held.
        if (organizations.hasError() && m_errorState.error() != organizations.error())
            m_errorState.setError(organizations.error());
    }
    // Rows and state are both in place before changed() goes out, because getters such as
    // noMatch() combine the two when the signal makes readers ask again.
    m_rows.setItems(std::move(items));
    m_state = state;
    emit changed();
}

// Counts all active organisations, not the matches: with 12 active and 3 found by a search the
// number stays 12.
QString OrganizationListModel::subtitle() const
{
    if (m_state == u"empty")
        return QStringLiteral("No organizations yet");
    return formatCountNoun(m_activeCount, u"organization", u"organizations");
}

void OrganizationListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    rebuild();
}

QString OrganizationListModel::noMatchText() const
{
    return QStringLiteral("No organizations matching \"") + m_query + u'"';
}

QString OrganizationListModel::glyph(const QString &name) const
{
    return materialIconTextNamed(name);
}

// Closing drops the query, so the full list returns. Opening rebuilds too, since the changed()
// emitted there also announces searchOpen.
void OrganizationListModel::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    if (!m_searchOpen)
        m_query.clear();
    rebuild();
}

void OrganizationListModel::addOrganization()
{
    if (m_seams.createOrganization)
        detach(runAdd(this), QStringLiteral("OrganizationListScreen.add"));
}

// A QCoro task starts running within the call, so self is valid up to the first co_await. The
// dialog may outlast the model, so self is tested again before the route is pushed.
QCoro::Task<> OrganizationListModel::runAdd(QPointer<OrganizationListModel> self)
{
    feedback(self->m_container);
    const std::optional<Organization> created = co_await self->m_seams.createOrganization();
    if (created && self && self->m_seams.push)
        self->m_seams.push(organizationRoute(created->id));
}

void OrganizationListModel::openSortMenu(double x, double y, double width, double height)
{
    if (m_seams.showMenu)
        detach(runSortMenu(this, QRectF(x, y, width, height)), QStringLiteral("OrganizationListScreen.sort"));
}

// The sort's word serves as the entry's id: the menu gets the current word as its selection and
// hands back the chosen one, which chooseSort() turns into a sort again.
QCoro::Task<> OrganizationListModel::runSortMenu(QPointer<OrganizationListModel> self, QRectF anchor)
{
    QList<ChoiceMenuItem> entries;
    for (const OrganizationSort sort : kOrganizationSorts)
        entries.push_back({organizationSortWord(sort), organizationSortLabel(sort),
                           materialIconTextNamed(organizationSortIcon(sort)), false, std::nullopt});
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(
        anchor, entries, organizationSortWord(self->m_container.read(organizationSortProvider)));
    if (chosen && self)
        self->chooseSort(*chosen);
}

// m_container is a reference, so its address is that of the container itself and the detached task
// does not need this model. The new order comes back through the sort subscription.
void OrganizationListModel::chooseSort(const QString &word)
{
    detach(selectSort(&m_container, organizationSortFromWord(word)), QStringLiteral("OrganizationListScreen.chooseSort"));
}

// Looks only among active organisations and returns a copy, which later provider changes do not
// touch. An id that has left the list gives none, which turns the actions built on this lookup
// into no-ops.
std::optional<Organization> OrganizationListModel::listed(const QString &id) const
{
    for (const auto &organization : m_container.read(activeOrganizationsProvider)) {
        if (organization->id == id)
            return *organization;
    }
    return std::nullopt;
}

void OrganizationListModel::openOrganization(const QString &id)
{
    if (listed(id) && m_seams.push)
        m_seams.push(organizationRoute(id));
}

void OrganizationListModel::openActions(const QString &id, double x, double y, double width, double height)
{
    const std::optional<Organization> organization = listed(id);
    if (organization && m_seams.showMenu) {
        feedback(m_container);
        detach(runActions(this, *organization, QRectF(x, y, width, height)), QStringLiteral("OrganizationListScreen.actions"));
    }
}

// Works on a copy of the organisation made when the menu opened. Edit and delete pass only the id
// and look it up again, so they do nothing if it left the active list meanwhile; archive uses the
// copy.
QCoro::Task<> OrganizationListModel::runActions(QPointer<OrganizationListModel> self, Organization organization,
                                                QRectF anchor)
{
    const QList<ChoiceMenuItem> entries{
        {QStringLiteral("edit"), QStringLiteral("Edit"), materialIconTextNamed(QStringLiteral("edit")), false, std::nullopt},
        {QStringLiteral("archive"), QStringLiteral("Archive"), materialIconTextNamed(QStringLiteral("archive")), false,
         std::nullopt},
        {QStringLiteral("delete"), QStringLiteral("Delete"), materialIconTextNamed(QStringLiteral("delete")), true,
         std::nullopt},
    };
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, entries, std::nullopt);
    if (!chosen || !self)
        co_return;
    if (*chosen == u"edit")
        self->openOrganization(organization.id);
    else if (*chosen == u"archive")
        co_await archiveOrganizationWithToast(&self->m_container, [self] { return !self.isNull(); }, organization);
    else if (*chosen == u"delete")
        self->deleteOrganization(organization.id);
}

void OrganizationListModel::deleteOrganization(const QString &id)
{
    if (const std::optional<Organization> organization = listed(id))
        detach(deleteOrganizationWithUndo(&m_container, *organization), QStringLiteral("OrganizationListScreen.delete"));
}

// Also true for a descendant of the dragged organisation, so that the drop goes ahead and
// dropOnto() can explain the refusal with a toast.
bool OrganizationListModel::accepts(const QString &draggedId, const QString &targetId) const
{
    return organizationDrop(m_container.read(activeOrganizationsProvider), draggedId, targetId).acceptable;
}

// Applies the rule afresh, as the list may have changed since accepts() was asked. A warning ends
// the drop without an update.
void OrganizationListModel::dropOnto(const QString &draggedId, const QString &targetId)
{
    const OrganizationDrop drop = organizationDrop(m_container.read(activeOrganizationsProvider), draggedId, targetId);
    if (!drop.acceptable)
        return;
    feedback(m_container);
    if (drop.warning) {
        showToast(m_container.notifier(toastControllerProvider), *drop.warning, ToastTone::warning);
        return;
    }
    UpdateOrganizationRequest request;
    request.parentOrganizationId = targetId;
    detach(runUpdate(this, &m_container, draggedId, std::move(request)), QStringLiteral("OrganizationListScreen.drop"));
}

// An empty parent id counts as no parent, the same reading as in anyHasParent().
bool OrganizationListModel::hasParent(const QString &id) const
{
    const std::optional<Organization> organization = listed(id);
    return organization && organization->parentOrganizationId && !organization->parentOrganizationId->isEmpty();
}

void OrganizationListModel::removeParent(const QString &draggedId)
{
    if (!hasParent(draggedId))
        return;
    feedback(m_container);
    UpdateOrganizationRequest request;
    // Clearing has a flag of its own; parentOrganizationId is left unset here.
    request.clearParentOrganization = true;
    detach(runUpdate(this, &m_container, draggedId, std::move(request)), QStringLiteral("OrganizationListScreen.unparent"));
}

// The container comes separately from self, so the update can finish and its failure be caught
// after the model is gone. Only the failure toast depends on the model being there.
QCoro::Task<> OrganizationListModel::runUpdate(QPointer<OrganizationListModel> self, ProviderContainer *container,
                                               QString id, UpdateOrganizationRequest request)
{
    std::exception_ptr failure;
    try {
        co_await container->notifier(organizationMutationsProvider).update(std::move(id), std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        showFailureToast(container->notifier(toastControllerProvider), failure);
}

// Invalidating is enough: the subscription to organizationsProvider brings the outcome back into
// rebuild().
void OrganizationListModel::retry()
{
    m_container.invalidate(organizationsProvider);
}

void OrganizationListModel::refresh()
{
    detach(m_container.read(globalRefreshProvider)(), QStringLiteral("OrganizationListScreen.refresh"));
}

} // namespace quellory
