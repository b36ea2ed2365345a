/*
 * Backs the page of one person: it holds the editable fields, fills them from the people list and
 * saves them when the page is left. `rebuild` runs on each watched change and refills the fields
 * as long as nothing unsaved is typed. Edits set `m_dirty` and raise `m_edits`; `saveFor` uses
 * both to decide whether the page is clean again after a save. Back, connections and archive save
 * first and stop if that fails, while delete drops the edits. The coroutines take a `QPointer` to
 * the model and check it after a wait, because the page may have closed meanwhile.
 */
#include "features/people/screen/person_detail_model.h"

#include "core/time/date_labels.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_names.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/people/public/people_records.h"
#include "features/people/screen/people_list_model.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/public/task_detail_actions.h"
#include "features/tasks/public/entity_link_invalidation.h"
#include "platform/async/detach.h"
#include "ui/audio/audio_providers.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// Erases the value type so that subscriptions of different types fit in one vector; the shared
// pointer still destroys the real type, so clearing the vector ends the watches.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// A trimmed text, none when blank; `clear` tells whether it was blank.
std::optional<QString> trimmedOrNone(const QString &text, std::optional<bool> &clear)
{
    const QString trimmed = text.trimmed();
    // Set either way, never left empty: "  " gives none with `clear` true, " Designer " gives
    // "Designer" with `clear` false. The request can thus tell an emptied field from an untouched
    // one.
    clear = trimmed.isEmpty();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// A container whose haptics have no `selection` function stays silent.
void selectionFeedback(ProviderContainer &container)
{
    if (const Haptics haptics = container.read(hapticsProvider); haptics.selection)
        haptics.selection();
}

void impactFeedback(ProviderContainer &container)
{
    if (const Haptics haptics = container.read(hapticsProvider); haptics.pulse)
        haptics.pulse();
}

// Takes the container and the id by value and knows nothing of the page, so an undo still works
// after the page has closed.
QCoro::Task<> restorePerson(ProviderContainer *container, QString id)
{
    co_await container->notifier(personMutationsProvider).restore(std::move(id));
}

QCoro::Task<> toggleFavoriteOf(ProviderContainer *container, QString id)
{
    co_await container->notifier(favoritesProvider).toggle(std::move(id), FavoriteType::person);
}

} // namespace

// Describes the whole page and not just what changed; `saveFor` compares the outcome with the
// stored person to see whether anything differs.
UpdatePersonRequest personPageUpdate(const QString &name, const QString &phone, const QString &role,
                                     const QString &notes, const PersonEmailRows &emails)
{
    UpdatePersonRequest request;
    request.name = name.trimmed();
    request.phone = trimmedOrNone(phone, request.clearPhone);
    request.role = trimmedOrNone(role, request.clearRole);
    request.notes = trimmedOrNone(notes, request.clearNotes);
    return emailUpdateFor(std::move(request), emails.texts(), emails.savedAddresses());
}

// Blank rows are skipped, so a row that was added and left empty does not block a save. The
// trimmed text is returned because it is shown in the error toast.
std::optional<QString> invalidEmailRow(const PersonEmailRows &emails)
{
    for (const QString &text : emails.texts()) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && !isEmailAddress(trimmed))
            return trimmed;
    }
    return std::nullopt;
}

PersonDetailModel::PersonDetailModel(ProviderContainer &container, QString personId, PersonDetailSeams seams,
                                     QObject *parent)
    : QObject(parent), m_container(container), m_personId(std::move(personId)), m_seams(std::move(seams)),
      m_emailModel({{AddressRole, "address"},
                    {LabelRole, "spokenLabel"},
                    {FirstRole, "first"},
                    {CopyableRole, "copyable"},
                    {RemovableRole, "removable"}})
{
    // These are members that also have a parent. They are destroyed before the `QObject` base and
    // detach themselves from it then, so the parent does not delete them a second time.
    m_emailModel.setParent(this);
    m_errorState.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    // Ignores the values it is given: `rebuild` reads what it needs afresh, whichever watch fired.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(m_container.listen(peopleProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(activeOrganizationsProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(pendingDeleteIdsProvider, changedAny)));
    // `rebuild` does not read the favourite or the tags; they are watched because its closing
    // `changed()` announces `favorited()` and `tagChips()`, which read them live.
    m_watches.push_back(hold(m_container.listen(isFavoritedProvider(FavoriteKey{m_personId, FavoriteType::person}), changedAny)));
    m_watches.push_back(
        hold(m_container.listen(entityTagsFromCacheProvider({TaggableEntityType::person, m_personId}), changedAny)));
    m_aliases = new AliasEditorModel(m_container, AliasOwner{QStringLiteral("person"), m_personId}, this);
    m_notes = new MentionNotes(m_container, this);
    // Notes are edited in their own object, so its signal has to mark the page as changed the way
    // the setters do.
    connect(m_notes, &MentionNotes::edited, this, &PersonDetailModel::edited);
    // Leaving needs a save just when there are edits and a stored person to apply them to.
    guardLeavingBySaving(
        m_seams.guardLeaving, this, [this] { return m_dirty && m_person.has_value(); },
        [this] { return save(); });
    // Comes last because it may fill the fields, and `fillFields` loads the notes into `m_notes`.
    rebuild();
}

PersonDetailModel::~PersonDetailModel()
{
    // First, so that no watch can call into a model that is being destroyed.
    m_watches.clear();
    // Last chance for unsaved edits. The save outlives the model, so it gets no model, a copy of
    // the person and a request built from the fields now; a disposed container could not carry it
    // out.
    if (m_dirty && m_person && !m_container.isDisposed())
        detach(saveFor(nullptr, &m_container, *m_person,
                       personPageUpdate(m_name, m_phone, m_role, m_notes->markup(), m_emails)),
               QStringLiteral("PersonDetailScreen.leave"));
}

void PersonDetailModel::rebuild()
{
    const auto people = m_container.read(peopleProvider);
    // Emptied before the lookup, so during loading or after an error there is no person and `save`
    // has nothing to do.
    m_person.reset();
    QString state;
    if (people.hasValue()) {
        for (const auto &held : people.value()) {
            if (held && held->id == m_personId)
                m_person = *held;
        }
        // The list wins: a person still in it is shown even while a deletion is pending. The
        // pending ids matter only once the person has left the list, to tell a running deletion
        // from an unknown id.
        if (m_person)
            state = QStringLiteral("person");
        else if (m_container.read(pendingDeleteIdsProvider).contains(m_personId))
            state = QStringLiteral("pending");
        else
            state = QStringLiteral("missing");
    } else {
        state = people.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
        // Any watch can lead here, so an error that is already shown is not set again.
        if (people.hasError() && m_errorState.error() != people.error())
            m_errorState.setError(people.error());
    }
    // Stays empty when the person's organisation is not in the active list.
    m_organizationName.clear();
    if (m_person && m_person->organizationId) {
        for (const auto &organization : m_container.read(activeOrganizationsProvider)) {
            if (organization && organization->id == *m_person->organizationId) {
                m_organizationName = organization->name;
                break;
            }
        }
    }
    // With unsaved edits the fields are left alone, otherwise an update of the list would
    // overwrite what is being typed.
    if (m_person && !m_dirty)
        fillFields();
    // `fillFields` has already emitted `fieldsChanged` by now, before the state and the e-mail
    // rows were renewed; `changed` follows when all of it is in place.
    m_state = state;
    publishEmailRows();
    emit changed();
}

// Needs a person. Absent values become empty texts, which `personPageUpdate` turns back into none.
void PersonDetailModel::fillFields()
{
    m_name = m_person->name;
    m_phone = m_person->phone.value_or(QString());
    m_role = m_person->role.value_or(QString());
    m_notes->load(m_person->notes.value_or(QString()));
    m_emails.sync(personEmails(*m_person));
    emit fieldsChanged();
}

void PersonDetailModel::publishEmailRows()
{
    std::vector<KeyedItem> items;
    const auto &rows = m_emails.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        KeyedItem item;
        // The row's own key, not its position, so a row keeps its identity when one above it is
        // removed.
        item.key = QString::number(rows[i].key);
        item.values.insert(AddressRole, rows[i].text);
        // Numbering starts with the second row: "Email", "Email 2", "Email 3".
        item.values.insert(LabelRole, i == 0 ? QStringLiteral("Email") : QStringLiteral("Email %1").arg(i + 1));
        item.values.insert(FirstRole, i == 0);
        item.values.insert(CopyableRole, m_emails.isStored(int(i)));
        // Mirrors the check in `removeEmail`: the last remaining row cannot be removed.
        item.values.insert(RemovableRole, rows.size() >= 2);
        items.push_back(std::move(item));
    }
    m_emailModel.setItems(std::move(items));
}

// From the stored name, so the initials do not follow the typing.
QString PersonDetailModel::initials() const
{
    return m_person ? nameInitials(m_person->name) : QString();
}

// Depends on the id alone, so the colour is there before the person has loaded and survives a new
// name.
QColor PersonDetailModel::avatarColor() const
{
    return avatarColorForId(m_personId);
}

bool PersonDetailModel::favorited() const
{
    return m_container.read(isFavoritedProvider(FavoriteKey{m_personId, FavoriteType::person}));
}

QDateTime PersonDetailModel::createdAt() const
{
    return m_person ? m_person->createdAt.toQDateTime() : QDateTime();
}

// Opens day pages only; a route such as "/graph" is ignored.
void PersonDetailModel::openDay(const QString &route)
{
    if (m_seams.push && route.startsWith(QStringLiteral("/dates/")))
        m_seams.push(route);
}

QVariantList PersonDetailModel::tagChips() const
{
    return tagChipEntries(m_container.read(entityTagsFromCacheProvider({TaggableEntityType::person, m_personId})));
}

// `runViewConnections` calls `focusInGraph` and `push` without looking again, so both must be part
// of this condition.
bool PersonDetailModel::connectionsShown() const
{
    return m_seams.push && m_seams.focusInGraph && m_seams.hasScreen && m_seams.hasScreen(QStringLiteral("/graph"));
}

QString PersonDetailModel::glyph(const QString &name) const
{
    return materialIconTextNamed(name);
}

void PersonDetailModel::edited()
{
    // `changed` is emitted just for the step from clean to edited, not for each keystroke, while
    // the counter rises every time so that a running save can notice later typing.
    const bool was = m_dirty;
    m_dirty = true;
    ++m_edits;
    if (!was)
        emit changed();
}

void PersonDetailModel::setName(const QString &text)
{
    // Cut to the limit silently; the length counts UTF-16 units, so an emoji may take two or more.
    m_name = text.left(kPersonNameMaxLength);
    edited();
}

void PersonDetailModel::setPhone(const QString &text)
{
    m_phone = text.left(kPersonPhoneMaxLength);
    edited();
}

void PersonDetailModel::setRole(const QString &text)
{
    m_role = text.left(kPersonRoleMaxLength);
    edited();
}

void PersonDetailModel::setEmailText(int index, const QString &text)
{
    m_emails.setText(index, text);
    publishEmailRows();
    edited();
    // Sent in addition to `edited`, which stays silent once the page is dirty, although the rows
    // changed again.
    emit changed();
}

void PersonDetailModel::addEmail()
{
    if (!m_emails.canAddAnother())
        return;
    selectionFeedback(m_container);
    const int index = m_emails.add();
    publishEmailRows();
    edited();
    emit changed();
    // After the rows are published, so the row to be focused already exists in the model.
    emit emailRowFocusRequested(index);
}

void PersonDetailModel::removeEmail(int index)
{
    if (m_emails.rows().size() < 2)
        return;
    selectionFeedback(m_container);
    m_emails.removeAt(index);
    publishEmailRows();
    edited();
    emit changed();
}

void PersonDetailModel::copyValue(const QString &value, const QString &label)
{
    if (m_seams.copyToClipboard)
        m_seams.copyToClipboard(value);
    selectionFeedback(m_container);
    showToast(m_container.notifier(toastControllerProvider), label + QStringLiteral(" copied"));
}

void PersonDetailModel::copyEmail(int index)
{
    // `isStored` is asked before the row is indexed, and keeps addresses that are not saved yet
    // from being copied.
    if (m_emails.isStored(index))
        copyValue(m_emails.rows()[index].text.trimmed(), QStringLiteral("Email"));
}

void PersonDetailModel::copyPhone()
{
    // The stored phone, not what the field holds now.
    if (phoneStored())
        copyValue(*m_person->phone, QStringLiteral("Phone"));
}

// True means the page may be left: saved, nothing to save, or no person to save to. False means an
// invalid address or a failed update, and the page should stay.
QCoro::Task<bool> PersonDetailModel::save()
{
    if (!m_dirty)
        co_return true;
    if (!m_person)
        co_return true;
    co_return co_await saveFor(this, &m_container, *m_person,
                               personPageUpdate(m_name, m_phone, m_role, m_notes->markup(), m_emails));
}

// Works from its arguments so that it can also run without a page. With a null `self` a failed
// update shows no toast, no links are refreshed and no state is touched.
QCoro::Task<bool> PersonDetailModel::saveFor(QPointer<PersonDetailModel> self, ProviderContainer *container,
                                             PersonWithOrg person, UpdatePersonRequest request)
{
    ToastController *toasts = &container->notifier(toastControllerProvider);
    // Points into the model, so it may be used only before the first wait.
    const PersonEmailRows *emails = self ? &self->m_emails : nullptr;
    // The count at the start; comparing it after the wait reveals edits made during the save.
    const quint64 edits = self ? self->m_edits : 0;
    if (emails) {
        // With the page open all the rows are checked and the first bad one is named. Without it
        // only the address in the request can be checked.
        if (const std::optional<QString> invalid = invalidEmailRow(*emails)) {
            showErrorToast(*toasts, *invalid + QStringLiteral(" is not an email address."));
            co_return false;
        }
    } else if (request.email && !isEmailAddress(*request.email)) {
        showErrorToast(*toasts, *request.email + QStringLiteral(" is not an email address."));
        co_return false;
    }
    // Nothing would change, for example when "Ann" became "Ann ", which is trimmed again. The page
    // counts as clean and no update is sent.
    if (appliedToPerson(person, request) == person) {
        if (self) {
            self->m_dirty = false;
            emit self->changed();
        }
        co_return true;
    }
    selectionFeedback(*container);
    std::exception_ptr failure;
    try {
        co_await container->notifier(personMutationsProvider).update(person.id, std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    // `m_dirty` is left set, so the edits remain and the next save or the leaving tries them
    // again.
    if (failure) {
        if (self)
            showFailureToast(*toasts, failure);
        co_return false;
    }
    if (self) {
        invalidateEntityLinkProviders(*container, QStringLiteral("person"), person.id);
        // What was typed while the save ran stays on the page for the next save.
        self->m_dirty = self->m_edits != edits;
        // Depends on the flag just set. If `m_edits` was 5 at the start and is still 5, the fields
        // are refilled from the list; if it is now 7, they keep the newer text.
        self->rebuild();
    }
    co_return true;
}

void PersonDetailModel::back()
{
    detach(runBack(this), QStringLiteral("PersonDetailScreen.back"));
}

QCoro::Task<> PersonDetailModel::runBack(QPointer<PersonDetailModel> self)
{
    // A failed save keeps the page open. The model is checked again because it may have been
    // destroyed during the save.
    if (!co_await self->save() || !self)
        co_return;
    if (self->m_seams.pop)
        self->m_seams.pop();
}

void PersonDetailModel::viewConnections()
{
    if (connectionsShown())
        detach(runViewConnections(this), QStringLiteral("PersonDetailScreen.connections"));
}

QCoro::Task<> PersonDetailModel::runViewConnections(QPointer<PersonDetailModel> self)
{
    if (!co_await self->save() || !self)
        co_return;
    // The focus is set before the graph is pushed; for the id "42" the key is "person:42".
    self->m_seams.focusInGraph(QStringLiteral("person:") + self->m_personId);
    self->m_seams.push(QStringLiteral("/graph"));
}

void PersonDetailModel::openMenu(double x, double y, double width, double height)
{
    // `runMenu` uses `showMenu` unchecked, so it must not be started without it.
    if (m_person && m_seams.showMenu)
        detach(runMenu(this, QRectF(x, y, width, height)), QStringLiteral("PersonDetailScreen.menu"));
}

QCoro::Task<> PersonDetailModel::runMenu(QPointer<PersonDetailModel> self, QRectF anchor)
{
    const bool archived = self->archived();
    QList<ChoiceMenuItem> entries{
        {QStringLiteral("archive"), archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"),
         materialIconTextNamed(archived ? QStringLiteral("unarchive") : QStringLiteral("archive")), false, std::nullopt},
        {QStringLiteral("delete"), QStringLiteral("Delete"), materialIconTextNamed(QStringLiteral("delete")), true,
         std::nullopt},
    };
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, entries, std::nullopt);
    // The person is checked again, since the list may have lost them while the menu was open.
    if (!chosen || !self || !self->m_person)
        co_return;
    if (*chosen == u"archive")
        co_await runArchive(self);
    else if (*chosen == u"delete")
        co_await runDelete(self, &self->m_container, *self->m_person);
}

QCoro::Task<> PersonDetailModel::runArchive(QPointer<PersonDetailModel> self)
{
    // Pending edits are saved first; if that fails, nothing is archived.
    if (!co_await self->save() || !self || !self->m_person)
        co_return;
    ProviderContainer *container = &self->m_container;
    // Copied after the save, so the toast names the person as `rebuild` last found them.
    const PersonWithOrg person = *self->m_person;
    const bool archiving = !person.archivedAt;
    impactFeedback(*container);
    const bool done = co_await changeWithToast(
        container, [self] { return !self.isNull(); },
        (archiving ? QStringLiteral("Archived ") : QStringLiteral("Restored ")) + person.name,
        [container, archiving, id = person.id] {
            auto &mutations = container->notifier(personMutationsProvider);
            return archiving ? mutations.archive(id) : mutations.unarchive(id);
        });
    // Only archiving leaves the page; after an unarchive it stays open.
    if (done && archiving && self && self->m_seams.pop)
        self->m_seams.pop();
}

// Does not save first. The container and a copy of the person are passed in because the deletion
// has to finish even if the page closes before it does.
QCoro::Task<> PersonDetailModel::runDelete(QPointer<PersonDetailModel> self, ProviderContainer *container,
                                           PersonWithOrg person)
{
    impactFeedback(*container);
    ToastController *toasts = &container->notifier(toastControllerProvider);
    const QString id = person.id;
    co_await runWhilePending(container, pendingDeleteIdsProvider, id, [self, container, toasts, person]() -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            co_await container->notifier(personMutationsProvider).remove(person.id);
        } catch (...) {
            failure = std::current_exception();
        }
        // The person remains, so there is no undo toast; the failure is shown only while the page
        // exists.
        if (failure) {
            if (self)
                showFailureToast(*toasts, failure);
            co_return;
        }
        if (self) {
            // Nothing left to save: the person is gone.
            self->m_dirty = false;
            // Popping can destroy the model, whose destructor saves when `m_dirty` is set, so the
            // flag has to be cleared before this.
            if (self->m_seams.pop)
                self->m_seams.pop();
        }
        const QString personId = person.id;
        // Shown even if the page has gone. The undo captures the container and the id, not the
        // model, and is offered for six seconds.
        toasts->showUndo(
            QStringLiteral("Deleted ") + person.name,
            [container, personId] { return restorePerson(container, personId); }, ToastTone::destructive,
            std::chrono::seconds(6));
    });
}

void PersonDetailModel::chooseOrganization()
{
    if (m_person && m_seams.selectOrganization)
        detach(runChooseOrganization(this), QStringLiteral("PersonDetailScreen.organization"));
}

// Relies on `chooseOrganization` for the first use of `m_person` and the seam; both are read
// before any wait.
QCoro::Task<> PersonDetailModel::runChooseOrganization(QPointer<PersonDetailModel> self)
{
    selectionFeedback(self->m_container);
    const std::optional<QString> chosen = co_await self->m_seams.selectOrganization(self->m_person->organizationId);
    // None means closed without a choice. An empty text is a choice and goes on into the request.
    if (!chosen || !self || !self->m_person)
        co_return;
    // Saved at once, whatever else the page holds; a refusal puts the list back by itself.
    UpdatePersonRequest request;
    request.organizationId = *chosen;
    ProviderContainer *container = &self->m_container;
    const QString personId = self->m_person->id;
    // Kept before the update, because afterwards the list holds the new organisation and the old
    // one could no longer be refreshed.
    const std::optional<QString> previous = self->m_person->organizationId;
    try {
        co_await container->notifier(personMutationsProvider).update(personId, std::move(request));
    } catch (...) {
        // Not shown: the field returns to the stored organisation with the list.
        co_return;
    }
    // Where the person works is one of the connections of both: they show the new workplace.
    invalidateEntityLinkProviders(*container, QStringLiteral("person"), personId);
    // Both sides are refreshed, and absent or empty ids are skipped: going from "a1" to an empty
    // choice refreshes "a1" alone.
    for (const std::optional<QString> &organization : {previous, std::optional<QString>(*chosen)}) {
        if (organization && !organization->isEmpty())
            invalidateEntityLinkProviders(*container, QStringLiteral("organization"), *organization);
    }
}

// The new state is not set here; it arrives through the favourite watch, which leads to `rebuild`.
void PersonDetailModel::toggleFavorite()
{
    if (m_person)
        detach(toggleFavoriteOf(&m_container, m_personId), QStringLiteral("PersonDetailScreen.favorite"));
}

void PersonDetailModel::openTagPicker(QRectF anchor)
{
    if (m_person)
        detach(m_container.read(showTagPickerProvider)(MenuAnchor(anchor), m_personId, TaggableEntityType::person),
               QStringLiteral("PersonDetailScreen.tags"));
}

// Drops the loaded list; the watch on `peopleProvider` then brings the new outcome to `rebuild`.
void PersonDetailModel::retry()
{
    m_container.invalidate(peopleProvider);
}

} // namespace quellory
