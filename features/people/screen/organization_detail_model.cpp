/*
 * Drives an organisation's page from provider state: a change in a watched provider runs
 * rebuild(), which looks the record up again and announces it. The name, website and notes are a
 * draft beside the record, filled from it once and compared with the last saved values to decide
 * whether the page is dirty. Going back, opening the graph and archiving save that draft first and
 * stop when the save fails. The actions run as detached coroutines that hold the page through a
 * QPointer, because it can be destroyed at a co_await; what must outlast it is copied or reached
 * through the container.
 */
#include "features/people/screen/organization_detail_model.h"

#include "core/time/date_labels.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_names.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/people/public/people_records.h"
#include "features/people/screen/organization_list_model.h"
#include "features/people/screen/organization_list_rules.h"
#include "features/people/screen/people_list_model.h"
#include "features/people/screen/people_list_rules.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_detail_actions.h"
#include "features/tasks/public/entity_link_invalidation.h"
#include "platform/async/detach.h"
#include "ui/appearance/item_colors.h"
#include "ui/theme/color_text.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// Hides the subscription's value type, so subscriptions to different providers fit in one vector.
// The shared_ptr<void> remembers the real type, so clearing the vector still runs the right
// destructor.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

QString organizationRoute(const QString &id)
{
    return QStringLiteral("/organizations/") + id;
}

// Holds only the container and its own copy of the id, so the toggle does not depend on the page
// staying open.
QCoro::Task<> toggleFavoriteOf(ProviderContainer *container, QString id)
{
    co_await container->notifier(favoritesProvider).toggle(std::move(id), FavoriteType::organization);
}

} // namespace

OrganizationPageSave organizationPageUpdate(const QString &name, const QString &website, const QString &notes,
                                            const QString &lastWebsite, const QString &lastNotes)
{
    OrganizationPageSave save;
    const QString trimmedName = name.trimmed();
    // A name of blanks counts as empty, and the result then carries an error and no request.
    if (trimmedName.isEmpty()) {
        save.error = QStringLiteral("Organization name is required");
        return save;
    }
    UpdateOrganizationRequest request;
    request.name = trimmedName;
    const QString domain = website.trimmed();
    const QString trimmedNotes = notes.trimmed();
    if (!domain.isEmpty())
        request.domain = domain;
    if (!trimmedNotes.isEmpty())
        request.notes = trimmedNotes;
    request.clearParentOrganization = false;
    // Clearing needs a blank field and an earlier value. With "x" saved before, a field of blanks
    // leaves the domain out and sets clearDomain; with nothing saved before, the domain is left
    // out and clearDomain is false. The notes follow the same rule.
    request.clearDomain = domain.isEmpty() && !lastWebsite.isEmpty();
    request.clearNotes = trimmedNotes.isEmpty() && !lastNotes.isEmpty();
    save.request = request;
    return save;
}

OrganizationDetailModel::OrganizationDetailModel(ProviderContainer &container, QString organizationId,
                                                 OrganizationDetailSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_organizationId(std::move(organizationId)), m_seams(std::move(seams))
{
    // As a member it is destroyed before the QObject base deletes its children, and it takes
    // itself off that list, so having a parent does not lead to a second delete.
    m_errorState.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    // Generic because each provider passes its own value type. The values are ignored: rebuild()
    // and the getters read the providers themselves.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(m_container.listen(organizationsProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(peopleByOrgProvider(m_organizationId), changedAny)));
    m_watches.push_back(hold(m_container.listen(childOrganizationsProvider(m_organizationId), changedAny)));
    m_watches.push_back(hold(m_container.listen(pendingDeleteIdsProvider, changedAny)));
    m_watches.push_back(
        hold(m_container.listen(isFavoritedProvider(FavoriteKey{m_organizationId, FavoriteType::organization}), changedAny)));
    m_watches.push_back(hold(
        m_container.listen(entityTagsFromCacheProvider({TaggableEntityType::organization, m_organizationId}), changedAny)));
    m_aliases =
        new AliasEditorModel(m_container, AliasOwner{QStringLiteral("organization"), m_organizationId}, this);
    m_notes = new MentionNotes(m_container, this);
    connect(m_notes, &MentionNotes::edited, this, &OrganizationDetailModel::edited);
    // Unsaved edits count only while the record is held, the same test the destructor makes before
    // its own save.
    guardLeavingBySaving(
        m_seams.guardLeaving, this, [this] { return m_dirty && m_organization.has_value(); },
        [this] { return save(); });
    // Comes last because a list that is already loaded fills the fields at once, and that needs
    // m_notes to exist.
    rebuild();
}

// Drops the watches first, so no provider change can call rebuild() on an object being destroyed.
// The last save gets a null self, which makes it silent, and copies of the fields, so it can
// finish without the page. A disposed container is left alone, since the save works through its
// notifiers.
OrganizationDetailModel::~OrganizationDetailModel()
{
    m_watches.clear();
    if (m_dirty && m_organization && !m_container.isDisposed())
        detach(saveFor(nullptr, &m_container, m_organizationId, m_name, m_website, m_notes->markup(),
                       m_lastWebsite, m_lastNotes),
               QStringLiteral("OrganizationDetailScreen.leave"));
}

// Derives the record and the state again from the providers. It runs on every watched change, so
// it must give the same result when nothing relevant has changed.
void OrganizationDetailModel::rebuild()
{
    const auto organizations = m_container.read(organizationsProvider);
    // Reset first, so a record that has left the list is not kept from the previous run.
    m_organization.reset();
    QString state;
    if (organizations.hasValue()) {
        for (const auto &held : organizations.value()) {
            if (held && held->id == m_organizationId)
                m_organization = *held;
        }
        // A record still in the list wins over a pending delete. "pending" therefore means that
        // the list has dropped it while its delete runs, and "missing" that it is not there and no
        // delete is running.
        if (m_organization)
            state = QStringLiteral("organization");
        else if (m_container.read(pendingDeleteIdsProvider).contains(m_organizationId))
            state = QStringLiteral("pending");
        else
            state = QStringLiteral("missing");
    } else {
        state = organizations.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
        // Other providers' changes also lead here, so an error already shown is not set a second
        // time.
        if (organizations.hasError() && m_errorState.error() != organizations.error())
            m_errorState.setError(organizations.error());
    }
    // Filled once: later changes of the record never overwrite what the user types.
    if (m_organization && !m_lastName) {
        // Setting m_lastName also marks the fields as filled; until then edited() never reports
        // the page as dirty.
        m_lastName = m_organization->name;
        m_lastWebsite = m_organization->domain.value_or(QString());
        m_lastNotes = m_organization->notes.value_or(QString());
        m_name = *m_lastName;
        m_website = m_lastWebsite;
        // load() does not emit edited, so filling the notes does not make the page dirty.
        m_notes->load(m_lastNotes);
        emit fieldsChanged();
    }
    m_state = state;
    // Sent even when the state is unchanged, because getters such as people() and tagChips() read
    // their providers directly and rely on this signal.
    emit changed();
}

// Compares the raw fields, not the trimmed ones, so a single added blank makes the page dirty.
// Typing a value back to what was last saved makes it clean again.
void OrganizationDetailModel::edited()
{
    m_dirty = m_lastName &&
              (m_name != *m_lastName || m_website != m_lastWebsite || m_notes->markup() != m_lastNotes);
    emit changed();
}

// Keeps at most 200 UTF-16 units. Only changed follows, through edited(); fieldsChanged is kept
// for the first fill from the record.
void OrganizationDetailModel::setName(const QString &text)
{
    m_name = text.left(200);
    edited();
}

void OrganizationDetailModel::setWebsite(const QString &text)
{
    m_website = text.left(255);
    edited();
}

bool OrganizationDetailModel::favorited() const
{
    return m_container.read(isFavoritedProvider(FavoriteKey{m_organizationId, FavoriteType::organization}));
}

// Made from the stored name, not from the draft in m_name, so they do not change while the user
// types.
QString OrganizationDetailModel::initials() const
{
    return m_organization ? nameInitials(m_organization->name) : QString();
}

// Without a record the tint of a default Organization is used, so callers get a colour in each
// state.
QColor OrganizationDetailModel::tint() const
{
    return organizationTint(m_organization.value_or(Organization{}));
}

QString OrganizationDetailModel::iconGlyph() const
{
    if (!m_organization || !m_organization->icon || m_organization->icon->isEmpty())
        return {};
    return iconForStoredCodePoint(m_organization->icon).text();
}

QString OrganizationDetailModel::logoUrl() const
{
    return m_organization ? m_organization->logoUrl.value_or(QString()) : QString();
}

QString OrganizationDetailModel::parentName() const
{
    if (!m_organization || !m_organization->parentOrganizationId)
        return {};
    for (const auto &organization : m_container.read(activeOrganizationsProvider)) {
        if (organization->id == *m_organization->parentOrganizationId)
            return organization->name;
    }
    return {};
}

QVariantList OrganizationDetailModel::children() const
{
    QVariantList rows;
    for (const auto &child : m_container.read(childOrganizationsProvider(m_organizationId)))
        rows.append(QVariantMap{{QStringLiteral("id"), child->id},
                                {QStringLiteral("name"), child->name},
                                {QStringLiteral("initials"), nameInitials(child->name)}});
    return rows;
}

QVariantList OrganizationDetailModel::people() const
{
    QVariantList rows;
    // The row number sets the delay, which grows by 25 a row up to a limit: row 0 gives 0, row 3
    // gives 75, and row 10 and those after it give 250.
    int index = 0;
    for (const auto &person : m_container.read(peopleByOrgProvider(m_organizationId))) {
        rows.append(QVariantMap{{QStringLiteral("id"), person->id},
                                {QStringLiteral("name"), person->name},
                                {QStringLiteral("subtitle"), personRowSubtitle(*person, false)},
                                {QStringLiteral("initials"), nameInitials(person->name)},
                                {QStringLiteral("avatarColor"), avatarColorForId(person->id)},
                                {QStringLiteral("avatarUrl"), person->avatarUrl.value_or(QString())},
                                {QStringLiteral("delay"), std::min(index, 10) * 25}});
        ++index;
    }
    return rows;
}

// An invalid QDateTime while no record is held.
QDateTime OrganizationDetailModel::createdAt() const
{
    return m_organization ? m_organization->createdAt.toQDateTime() : QDateTime();
}

void OrganizationDetailModel::addNote()
{
    if (m_seams.openNewNote)
        m_seams.openNewNote();
}

void OrganizationDetailModel::openDay(const QString &route)
{
    // Routes that do not start with "/dates/" are dropped without a message.
    if (m_seams.push && route.startsWith(QStringLiteral("/dates/")))
        m_seams.push(route);
}

QVariantList OrganizationDetailModel::tagChips() const
{
    return tagChipEntries(
        m_container.read(entityTagsFromCacheProvider({TaggableEntityType::organization, m_organizationId})));
}

bool OrganizationDetailModel::connectionsShown() const
{
    // Each function is tested before use, since calling an empty std::function throws.
    // viewConnections() repeats this test, which is why its coroutine calls push and focusInGraph
    // unchecked.
    return m_seams.push && m_seams.focusInGraph && m_seams.hasScreen && m_seams.hasScreen(QStringLiteral("/graph"));
}

QString OrganizationDetailModel::glyph(const QString &name) const
{
    return materialIconTextNamed(name);
}

// True means the caller may go on: either nothing was unsaved or the update went through. False
// means the name was blank or the update failed, and the page should stay.
QCoro::Task<bool> OrganizationDetailModel::save()
{
    if (!m_dirty)
        co_return true;
    co_return co_await saveFor(this, &m_container, m_organizationId, m_name, m_website, m_notes->markup(),
                               m_lastWebsite, m_lastNotes);
}

// Static, with its inputs passed by value, so the coroutine never reads the page's fields after a
// suspension. A null self means that the page is gone: the update still runs, but no toast is
// shown and no field is written.
QCoro::Task<bool> OrganizationDetailModel::saveFor(QPointer<OrganizationDetailModel> self, ProviderContainer *container,
                                                   QString id, QString name, QString website, QString notes,
                                                   QString lastWebsite, QString lastNotes)
{
    ToastController *toasts = &container->notifier(toastControllerProvider);
    const OrganizationPageSave save = organizationPageUpdate(name, website, notes, lastWebsite, lastNotes);
    if (!save.request) {
        if (self)
            showErrorToast(*toasts, save.error);
        co_return false;
    }
    try {
        co_await container->notifier(organizationMutationsProvider).update(id, *save.request);
    } catch (...) {
        if (self)
            showFailureToast(*toasts, std::current_exception());
        co_return false;
    }
    if (self) {
        invalidateEntityLinkProviders(*container, QStringLiteral("organization"), id);
        // The values are kept as typed, since edited() compares them with the raw fields. "Acme "
        // is sent as "Acme" but remembered with its blank, so the page is clean afterwards.
        self->m_lastName = name;
        self->m_lastWebsite = website;
        self->m_lastNotes = notes;
        // What was typed while the save ran stays unsaved.
        self->edited();
    }
    co_return true;
}

void OrganizationDetailModel::back()
{
    detach(runBack(this), QStringLiteral("OrganizationDetailScreen.back"));
}

// QCoro tasks start at once, so self is valid up to the first suspension. After save() it is
// tested again, because the page may have been destroyed meanwhile. A failed save keeps the page
// open.
QCoro::Task<> OrganizationDetailModel::runBack(QPointer<OrganizationDetailModel> self)
{
    if (!co_await self->save() || !self)
        co_return;
    if (self->m_seams.pop)
        self->m_seams.pop();
}

void OrganizationDetailModel::viewConnections()
{
    if (connectionsShown())
        detach(runViewConnections(this), QStringLiteral("OrganizationDetailScreen.connections"));
}

QCoro::Task<> OrganizationDetailModel::runViewConnections(QPointer<OrganizationDetailModel> self)
{
    if (!co_await self->save() || !self)
        co_return;
    // The focus is set before the route is pushed, so it is in place when the graph opens.
    self->m_seams.focusInGraph(QStringLiteral("organization:") + self->m_organizationId);
    self->m_seams.push(QStringLiteral("/graph"));
}

void OrganizationDetailModel::openMenu(double x, double y, double width, double height)
{
    if (m_organization && m_seams.showMenu)
        detach(runMenu(this, QRectF(x, y, width, height)), QStringLiteral("OrganizationDetailScreen.menu"));
}

QCoro::Task<> OrganizationDetailModel::runMenu(QPointer<OrganizationDetailModel> self, QRectF anchor)
{
    // Decides only the label and icon; runArchive() reads the record again once an entry has been
    // chosen.
    const bool archived = self->archived();
    const QList<ChoiceMenuItem> entries{
        {QStringLiteral("archive"), archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"),
         materialIconTextNamed(archived ? QStringLiteral("unarchive") : QStringLiteral("archive")), false, std::nullopt},
        {QStringLiteral("delete"), QStringLiteral("Delete"), materialIconTextNamed(QStringLiteral("delete")), true,
         std::nullopt},
    };
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, entries, std::nullopt);
    // The menu may stay open for long, so both the page and its record can be gone by the time it
    // answers.
    if (!chosen || !self || !self->m_organization)
        co_return;
    if (*chosen == u"archive")
        co_await runArchive(self);
    else if (*chosen == u"delete")
        co_await runDelete(self, &self->m_container, *self->m_organization);
}

// Saves the draft first and gives up when that fails, so archiving does not leave the page with
// edits unsaved.
QCoro::Task<> OrganizationDetailModel::runArchive(QPointer<OrganizationDetailModel> self)
{
    if (!co_await self->save() || !self || !self->m_organization)
        co_return;
    // The container and a copy of the record are taken here, so the change and its message do not
    // depend on the page after this.
    ProviderContainer *container = &self->m_container;
    const Organization organization = *self->m_organization;
    // The direction comes from the record as it is after the save: no archive time means archive,
    // otherwise restore.
    const bool archiving = !organization.archivedAt;
    const bool done = co_await changeWithToast(
        container, [self] { return !self.isNull(); },
        (archiving ? QStringLiteral("Archived ") : QStringLiteral("Restored ")) + organization.name,
        [container, archiving, id = organization.id] {
            auto &mutations = container->notifier(organizationMutationsProvider);
            return archiving ? mutations.archive(id) : mutations.unarchive(id);
        });
    // Only archiving leaves the page; a restored organisation stays open.
    if (done && archiving && self && self->m_seams.pop)
        self->m_seams.pop();
}

// Takes the container and the record by value, since the page may be popped, and so destroyed,
// while the delete is still running.
QCoro::Task<> OrganizationDetailModel::runDelete(QPointer<OrganizationDetailModel> self, ProviderContainer *container,
                                                 Organization organization)
{
    const auto leave = [self] {
        if (!self)
            return;
        // Cleared before the pop, so neither the leave guard nor the destructor saves edits to a
        // record that is being deleted.
        self->m_dirty = false;
        if (self->m_seams.pop)
            self->m_seams.pop();
    };
    // Uses the same provider of ids that rebuild() reads to tell "pending" from "missing".
    co_await runWhilePending(container, pendingDeleteIdsProvider, organization.id,
                             [container, organization, leave]() -> QCoro::Task<> {
                                 co_await deleteOrganizationWithUndo(container, organization, leave);
                             });
}

void OrganizationDetailModel::toggleFavorite()
{
    if (m_organization)
        detach(toggleFavoriteOf(&m_container, m_organizationId), QStringLiteral("OrganizationDetailScreen.favorite"));
}

void OrganizationDetailModel::openTagPicker(QRectF anchor)
{
    if (m_organization)
        detach(m_container.read(showTagPickerProvider)(MenuAnchor(anchor), m_organizationId,
                                                       TaggableEntityType::organization),
               QStringLiteral("OrganizationDetailScreen.tags"));
}

void OrganizationDetailModel::customize()
{
    // An organisation with a logo is drawn by its logo: nothing to customise.
    if (m_organization && logoUrl().isEmpty() && m_seams.customize)
        detach(runCustomize(this), QStringLiteral("OrganizationDetailScreen.customize"));
}

QCoro::Task<> OrganizationDetailModel::runCustomize(QPointer<OrganizationDetailModel> self)
{
    // The record is dereferenced unchecked because customize() has just tested it and the task
    // starts at once.
    const std::optional<OrganizationLook> look = co_await self->m_seams.customize(*self->m_organization);
    if (!look || !self)
        co_return;
    // Both travel, so choosing no icon removes the icon.
    UpdateOrganizationRequest request;
    request.color = look->color;
    request.icon = look->icon;
    request.clearParentOrganization = false;
    // Quiet, so a failure shows no toast.
    co_await runUpdate(self, &self->m_container, self->m_organizationId, std::move(request), true);
}

void OrganizationDetailModel::chooseParent()
{
    if (m_organization && m_seams.pickParent)
        detach(runChooseParent(this), QStringLiteral("OrganizationDetailScreen.parent"));
}

QCoro::Task<> OrganizationDetailModel::runChooseParent(QPointer<OrganizationDetailModel> self)
{
    // The answer has two levels. An empty outer value means that the picker was closed, and
    // nothing changes; an empty inner value means "no parent", which clears it; otherwise the
    // inner value is the new parent's id.
    const ParentChoice chosen =
        co_await self->m_seams.pickParent(self->m_organizationId, self->m_organization->parentOrganizationId);
    if (!chosen || !self)
        co_return;
    UpdateOrganizationRequest request;
    if (*chosen)
        request.parentOrganizationId = **chosen;
    else
        request.clearParentOrganization = true;
    co_await runUpdate(self, &self->m_container, self->m_organizationId, std::move(request), false);
}

// Sends one update and ends its failures here, so callers cannot see whether it worked. The
// container is passed separately because self may be null by the time the update returns.
QCoro::Task<> OrganizationDetailModel::runUpdate(QPointer<OrganizationDetailModel> self, ProviderContainer *container,
                                                 QString id, UpdateOrganizationRequest request, bool quiet)
{
    try {
        co_await container->notifier(organizationMutationsProvider).update(std::move(id), std::move(request));
    } catch (...) {
        // The mutation puts the record back; the quiet changes (colour and icon) say nothing more.
        if (self && !quiet)
            showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
    }
}

void OrganizationDetailModel::openOrganization(const QString &id)
{
    if (m_seams.push)
        m_seams.push(organizationRoute(id));
}

void OrganizationDetailModel::openParent()
{
    // A parent name is found only when the record and its parent id are both present, so the
    // dereferences below hold.
    if (!parentName().isEmpty())
        openOrganization(*m_organization->parentOrganizationId);
}

void OrganizationDetailModel::openPerson(const QString &id)
{
    if (m_seams.push)
        m_seams.push(QStringLiteral("/people/") + id);
}

void OrganizationDetailModel::addPerson(double x, double y, double width, double height)
{
    if (m_organization && m_seams.showMenu)
        detach(runAddPerson(this, QRectF(x, y, width, height)), QStringLiteral("OrganizationDetailScreen.addPerson"));
}

// Offers an entry only when its function is set. The chosen entry's function therefore exists and
// is called below without another test.
QCoro::Task<> OrganizationDetailModel::runAddPerson(QPointer<OrganizationDetailModel> self, QRectF anchor)
{
    QList<ChoiceMenuItem> entries;
    if (self->m_seams.addExistingPerson)
        entries.push_back({QStringLiteral("existing"), QStringLiteral("Add existing person"),
                           materialIconTextNamed(QStringLiteral("person")), false, std::nullopt});
    if (self->m_seams.createPerson)
        entries.push_back({QStringLiteral("create"), QStringLiteral("Create new person"),
                           materialIconTextNamed(QStringLiteral("add")), false, std::nullopt});
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, entries, std::nullopt);
    if (!chosen || !self)
        co_return;
    // Copied while the page is known to exist, so the steps after the next suspension can do
    // without it.
    ProviderContainer *container = &self->m_container;
    const QString organizationId = self->m_organizationId;
    if (*chosen == u"create") {
        const std::optional<Person> created = co_await self->m_seams.createPerson(organizationId);
        // The new person's page opens only if this page is still there to push it.
        if (created && self)
            self->openPerson(created->id);
        co_return;
    }
    // Reached only for "existing", the one other entry in the menu.
    const std::optional<PersonWithOrg> person = co_await self->m_seams.addExistingPerson(organizationId);
    if (!person || !self)
        co_return;
    UpdatePersonRequest request;
    // Only the organisation is set in the request; the person's other fields are not filled in.
    request.organizationId = organizationId;
    try {
        co_await container->notifier(personMutationsProvider).update(person->id, std::move(request));
    } catch (...) {
        // The person mutations put the list back and the window shows nothing more.
    }
}

// Needs no rebuild() call of its own: the provider's new state arrives through the listener set up
// in the constructor.
void OrganizationDetailModel::retry()
{
    m_container.invalidate(organizationsProvider);
}

} // namespace quellory
