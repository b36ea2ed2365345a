/*
 * Turns the people providers into rows and page state for QML, and carries the user's actions back
 * to the providers. Provider changes, the query and the search toggle all lead to rebuild(), which
 * recomputes state, count and rows together and then emits changed(). Menus and mutations run as
 * detached coroutines; those that come back to the page hold it by QPointer and test it after the
 * wait. Row actions first look the person up in m_shown, so an id that has left the list does
 * nothing.
 */
#include "features/people/screen/people_list_model.h"

#include "core/store/collections/refresh_groups.h"
#include "core/types/count_format.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/people/public/people_records.h"
#include "features/tasks/public/detail_seams.h"
#include "platform/async/detach.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// Lets m_watches keep subscriptions of different value types in one vector, each still destroyed
// through its own type.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

KeyedItem itemOf(const PeopleListRow &row)
{
    using Role = PeopleListModel::Role;
    KeyedItem item;
    item.values.insert(Role::HeaderRole, row.header);
    item.values.insert(Role::TitleRole, row.title);
    item.values.insert(Role::DelayRole, int(row.entryDelay.count()));
    if (row.header) {
        // The prefix keeps header keys apart from person ids. The group without an organisation
        // gets the bare "group:", so an organisation that happens to carry the same title still
        // has a key of its own.
        item.key = QStringLiteral("group:") + (row.noOrganization ? QString() : row.title);
        item.values.insert(Role::CountRole, row.count);
        item.values.insert(Role::NoOrganizationRole, row.noOrganization);
        item.values.insert(Role::SpokenLabelRole, row.title + QStringLiteral(", ") + QString::number(row.count));
        return item;
    }
    // Dereferenced without a test: a row that is not a header must carry a person.
    const PersonWithOrg &person = *row.person;
    item.key = person.id;
    item.values.insert(Role::SubtitleRole, personRowSubtitle(person, row.showOrganization));
    item.values.insert(Role::InitialsRole, nameInitials(person.name));
    item.values.insert(Role::AvatarColorRole, avatarColorForId(person.id));
    item.values.insert(Role::AvatarUrlRole, person.avatarUrl.value_or(QString()));
    QString spoken = QStringLiteral("Person: ") + person.name;
    if (person.organizationName && !person.organizationName->isEmpty())
        spoken += QStringLiteral(", Organization: ") + *person.organizationName;
    item.values.insert(Role::SpokenLabelRole, spoken);
    return item;
}

// The first text of each entry is the value runActions() compares with, so the two must change
// together. "Edit" only opens the person's page, so it is left out when that page cannot be
// opened.
QList<ChoiceMenuItem> personActionEntries(bool canOpen)
{
    QList<ChoiceMenuItem> entries;
    if (canOpen)
        entries.push_back({QStringLiteral("edit"), QStringLiteral("Edit"), QString(), false, std::nullopt});
    entries.push_back({QStringLiteral("archive"), QStringLiteral("Archive"), QString(), false, std::nullopt});
    entries.push_back({QStringLiteral("delete"), QStringLiteral("Delete"), QString(), true, std::nullopt});
    return entries;
}

QString personRoute(const QString &id)
{
    return QStringLiteral("/people/") + id;
}

// The id is taken by value so that it lives in the coroutine's frame, even if the toast that
// started the restore is gone before it finishes.
QCoro::Task<> restorePerson(ProviderContainer *container, QString id)
{
    co_await container->notifier(personMutationsProvider).restore(std::move(id));
}

QCoro::Task<> selectSort(ProviderContainer *container, PeopleSort sort)
{
    co_await container->notifier(peopleSortProvider).select(sort);
}

} // namespace

QCoro::Task<bool> changeWithToast(ProviderContainer *container, std::function<bool()> shown, QString done,
                                  std::function<QCoro::Task<>()> change)
{
    std::exception_ptr failure;
    try {
        co_await change();
    } catch (...) {
        // Kept rather than rethrown, so the caller learns of a failure from the false result and
        // not from an exception.
        failure = std::current_exception();
    }
    // Asked after the change, not before, because the page may have gone while it ran. The change
    // itself is not affected, and the result is the same with or without a toast.
    if (shown()) {
        ToastController &toasts = container->notifier(toastControllerProvider);
        if (failure)
            showFailureToast(toasts, failure);
        else
            showToast(toasts, done);
    }
    co_return !failure;
}

QCoro::Task<> archivePersonWithToast(ProviderContainer *container, std::function<bool()> shown, PersonWithOrg person)
{
    const QString id = person.id;
    co_await changeWithToast(container, std::move(shown), QStringLiteral("Archived ") + person.name,
                             [container, id] { return container->notifier(personMutationsProvider).archive(id); });
}

// Takes no `shown` test, so the toast appears even after the user has left the page. Undo captures
// the container and the id, not the model, and so works without the page too.
QCoro::Task<> deletePersonWithUndo(ProviderContainer *container, PersonWithOrg person)
{
    // Read before the call: the row goes away while it runs.
    ToastController *toasts = &container->notifier(toastControllerProvider);
    std::exception_ptr failure;
    try {
        co_await container->notifier(personMutationsProvider).remove(person.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Returns before the undo toast, since a failed delete leaves nothing to restore.
        showFailureToast(*toasts, failure);
        co_return;
    }
    const QString id = person.id;
    toasts->showUndo(
        QStringLiteral("Deleted ") + person.name,
        [container, id] { return restorePerson(container, id); },
        ToastTone::destructive, std::chrono::seconds(6));
}

PeopleListModel::PeopleListModel(ProviderContainer &container, PeopleListSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_rows({{HeaderRole, "header"},
              {TitleRole, "title"},
              {SubtitleRole, "subtitle"},
              {CountRole, "count"},
              {NoOrganizationRole, "noOrganization"},
              {InitialsRole, "initials"},
              {AvatarColorRole, "avatarColor"},
              {AvatarUrlRole, "avatarUrl"},
              {DelayRole, "delay"},
              {SpokenLabelRole, "spokenLabel"}})
{
    // Members are destroyed before the QObject base deletes its children, so they leave the
    // parent's list in time and are not deleted twice.
    m_rows.setParent(this);
    m_errorState.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    // One handler serves all three watches because rebuild() reads every provider afresh and
    // ignores which one changed.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(m_container.listen(peopleProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(activePeopleProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(peopleSortProvider, changedAny)));
    // Sets the first state from what the providers hold now, without waiting for a change.
    rebuild();
}

PeopleListModel::~PeopleListModel() = default;

QString PeopleListModel::glyph(const QString &name) const
{
    return materialIconTextNamed(name);
}

QString PeopleListModel::label(const QString &key) const
{
    // Built once, on the first call; a key that is not listed gives an empty text.
    static const QHash<QString, QString> labels{
        {QStringLiteral("title"), QStringLiteral("People")},
        {QStringLiteral("emptySubtitle"), QStringLiteral("No one yet")},
        {QStringLiteral("addPerson"), QStringLiteral("Add person")},
        {QStringLiteral("emptyTitle"), QStringLiteral("No people yet")},
        {QStringLiteral("emptyText"), QStringLiteral("Add the people you work with.")},
        {QStringLiteral("searchPeople"), QStringLiteral("Search people")},
        {QStringLiteral("hideSearch"), QStringLiteral("Hide search")},
        {QStringLiteral("searchHint"), QStringLiteral("Search people…")},
        {QStringLiteral("clear"), QStringLiteral("Clear")},
        {QStringLiteral("sortPeople"), QStringLiteral("Sort people")},
        {QStringLiteral("moreOptions"), QStringLiteral("More options")},
    };
    return labels.value(key);
}

void PeopleListModel::rebuild()
{
    const auto people = m_container.read(peopleProvider);
    m_sort = m_container.read(peopleSortProvider);
    QString state;
    // A value wins over an error: when the provider reports both, the list stays on the page and
    // the error view is not used.
    if (people.hasValue()) {
        const DecodedList<PersonWithOrg> active = m_container.read(activePeopleProvider);
        m_activeCount = int(active.size());
        m_shown = peopleListRows(active, m_query, m_sort);
        // Judged by the active people, not by the filtered rows. With 5 people and a query
        // matching none, the state stays "list" and noMatchText() explains the gap; "empty" means
        // there are no active people at all.
        state = active.empty() ? QStringLiteral("empty") : QStringLiteral("list");
    } else {
        m_activeCount = 0;
        m_shown.clear();
        state = people.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
        // Passes each error on once, so a rebuild caused by something else does not set the same
        // error again.
        if (people.hasError() && m_errorState.error() != people.error())
            m_errorState.setError(people.error());
    }
    showLoadingSkeleton(state == u"loading");
    std::vector<KeyedItem> items;
    items.reserve(m_shown.size());
    for (const PeopleListRow &row : m_shown)
        items.push_back(itemOf(row));
    // The rows are replaced before the new state is stored and announced, so a binding that reacts
    // to changed() already finds the matching rows.
    m_rows.setItems(std::move(items));
    m_state = state;
    emit changed();
}

void PeopleListModel::showLoadingSkeleton(bool shown)
{
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(), QStringLiteral("people"),
                       [this] { emit loadingSkeletonChanged(); });
}

QString PeopleListModel::subtitle() const
{
    // Counts all active people, so searching does not alter the number.
    return m_state == u"empty" ? label(QStringLiteral("emptySubtitle"))
                               : formatCountNoun(m_activeCount, u"person", u"people");
}

QString PeopleListModel::noMatchText() const
{
    // Speaks only when the query is what emptied the list: while loading, on an error or with no
    // people, the page state already tells the user.
    if (m_state != u"list" || !m_shown.empty() || m_query.isEmpty())
        return {};
    return QStringLiteral("No people matching \"") + m_query + u'"';
}

void PeopleListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    rebuild();
}

void PeopleListModel::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    // A query left behind would go on filtering with its field hidden. It is cleared directly, not
    // through setQuery(), so that the list is rebuilt once.
    if (!m_searchOpen)
        m_query.clear();
    rebuild();
}

void PeopleListModel::addPerson()
{
    if (m_seams.createPerson)
        m_seams.createPerson();
}

void PeopleListModel::openSortMenu(double x, double y, double width, double height)
{
    // runSortMenu() calls the seam without a test, so this check is its precondition.
    if (m_seams.showMenu)
        detach(runSortMenu(this, QRectF(x, y, width, height)), QStringLiteral("PeopleListScreen.sort"));
}

// Static, with a QPointer, because the model may be destroyed while the menu is open. Using `self`
// before the first wait is fine, as the caller is still alive; afterwards it must be tested.
QCoro::Task<> PeopleListModel::runSortMenu(QPointer<PeopleListModel> self, QRectF anchor)
{
    QList<ChoiceMenuItem> entries;
    for (const PeopleSort sort : kPeopleSorts)
        entries.push_back({peopleSortWord(sort), peopleSortLabel(sort), QString(), false, std::nullopt});
    const std::optional<QString> chosen =
        co_await self->m_seams.showMenu(anchor, entries, peopleSortWord(self->m_sort));
    if (chosen && self)
        self->chooseSort(*chosen);
}

void PeopleListModel::chooseSort(const QString &word)
{
    // m_sort is not touched here; the new order comes back through the watch on
    // peopleSortProvider, which runs rebuild().
    detach(selectSort(&m_container, peopleSortFromWord(word)), QStringLiteral("PeopleListScreen.chooseSort"));
}

// Answers a copy, because the next rebuild() replaces m_shown. People hidden by the query are not
// found, and header rows are passed over.
std::optional<PersonWithOrg> PeopleListModel::shownPerson(const QString &id) const
{
    for (const PeopleListRow &row : m_shown) {
        if (row.person && row.person->id == id)
            return *row.person;
    }
    return std::nullopt;
}

bool PeopleListModel::canOpen(const QString &id) const
{
    // Without `push` nothing can open; without `hasScreen` every location counts as drawn. For the
    // id "p1" the question asked is "/people/p1".
    return m_seams.push && (!m_seams.hasScreen || m_seams.hasScreen(personRoute(id)));
}

void PeopleListModel::openPerson(const QString &id)
{
    if (shownPerson(id) && canOpen(id))
        m_seams.push(personRoute(id));
}

void PeopleListModel::openActions(const QString &id, double x, double y, double width, double height)
{
    const std::optional<PersonWithOrg> person = shownPerson(id);
    if (person && m_seams.showMenu)
        detach(runActions(this, *person, QRectF(x, y, width, height)), QStringLiteral("PeopleListScreen.actions"));
}

// The person is held by value, since the row may be replaced while the menu is open. Whether
// "Edit" shows is settled when the menu opens, and openPerson() tests it again after the choice.
QCoro::Task<> PeopleListModel::runActions(QPointer<PeopleListModel> self, PersonWithOrg person, QRectF anchor)
{
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, personActionEntries(self->canOpen(person.id)), std::nullopt);
    // Only while the row is still shown.
    if (!chosen || !self || !self->shownPerson(person.id))
        co_return;
    if (*chosen == u"edit") {
        self->openPerson(person.id);
    } else if (*chosen == u"archive") {
        // Taken while `self` is known to be alive. The archive then runs on without the model, and
        // only the toast depends on it.
        ProviderContainer *container = &self->m_container;
        // The row leaves the list as the archive starts; the toast goes with the page.
        co_await archivePersonWithToast(container, [self] { return !self.isNull(); }, person);
    } else if (*chosen == u"delete") {
        // Takes the same path as the Delete key, in a detached task of its own.
        self->deletePerson(person.id);
    }
}

void PeopleListModel::deletePerson(const QString &id)
{
    // Hands over the container and a copy of the person, so the deletion goes on if the model is
    // destroyed meanwhile.
    if (const std::optional<PersonWithOrg> person = shownPerson(id))
        detach(deletePersonWithUndo(&m_container, *person), QStringLiteral("PeopleListScreen.delete"));
}

void PeopleListModel::retry()
{
    // Only invalidates; the page follows through the watches when the provider changes.
    m_container.invalidate(peopleProvider);
}

void PeopleListModel::refresh()
{
    // The provider's value is itself a function; calling it starts the refresh, whose task is then
    // detached.
    detach(m_container.read(globalRefreshProvider)(), QStringLiteral("PeopleListScreen.refresh"));
}

} // namespace quellory
