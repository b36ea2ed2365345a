/*
 * Fills two pages on the shared page model, archived people and archived organizations, and words
 * the messages about their deletion. Both rebuild all rows when a watched provider changes and
 * send their actions to the matching mutations notifier. A person's row carries its own
 * confirmation texts, while an organization's delete first checks for people still in it and then
 * asks through the page's seams. That check uses the count stored in the row, so the organizations
 * page watches the counts as well.
 */
#include "features/settings/public/archived_people_pages.h"

#include "core/types/count_format.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/people/public/people_records.h"
#include "features/tasks/public/task_count_providers.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// The archive icon above the empty text, and the unarchive button's.
constexpr int kEmptyIcon = 0xE149;
constexpr int kUnarchiveIcon = 0xE169;

// Hides the value type of a subscription so that subscriptions to different providers fit in one
// list; the last owner still destroys it with its real type.
template <class V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// The parts both pages share. A missing subtitle becomes an empty string, and the delete texts are
// left to the caller.
ArchivedRowEntry archivedRow(const QString &name, const std::optional<QString> &subtitle)
{
    ArchivedRowEntry row;
    row.texts.title = name;
    row.texts.subtitle = subtitle.value_or(QString());
    row.texts.restoreIcon = materialIconText(kUnarchiveIcon);
    row.texts.restoreLabel = QStringLiteral("Unarchive");
    row.initials = nameInitials(name);
    return row;
}

QCoro::Task<> unarchivePerson(ProviderContainer *container, QString id)
{
    co_await container->notifier(personMutationsProvider).unarchive(std::move(id));
}

QCoro::Task<> deletePerson(ProviderContainer *container, QString id)
{
    co_await container->notifier(personMutationsProvider).remove(std::move(id));
}

QCoro::Task<> unarchiveOrganization(ProviderContainer *container, QString id)
{
    co_await container->notifier(organizationMutationsProvider).unarchive(std::move(id));
}

// The parameters are taken by value because they must stay valid across the awaits, even if the
// rows or the page go meanwhile.
QCoro::Task<> confirmDeleteOrganization(ProviderContainer *container, ArchivedPageSeams seams,
                                        std::function<bool()> shown, Organization organization, qint64 people)
{
    const QString blocked = organizationDeleteBlockedText(organization.name, people);
    // Checked before the question, so the user is not asked to confirm a delete that will not
    // happen.
    if (!blocked.isEmpty()) {
        showErrorToast(container->notifier(toastControllerProvider), blocked);
        co_return;
    }
    // Without a way to ask, nothing is deleted.
    if (!seams.confirm)
        co_return;
    const bool confirmed = co_await seams.confirm(QStringLiteral("Delete"), movesToTrashText(organization.name),
                                                  QStringLiteral("Delete organization?"));
    // The page may have closed while the question was open; a yes that comes after that deletes
    // nothing.
    if (!confirmed || !shown())
        co_return;
    co_await container->notifier(organizationMutationsProvider).remove(organization.id);
}

} // namespace

// The name opens the sentence and the pronoun stands for it later: "North Office" with "it" gives
// "North Office moves to the trash. You can restore it from there for 30 days."
QString movesToTrashText(const QString &name, const QString &pronoun)
{
    return name + QStringLiteral(" moves to the trash. You can restore ") + pronoun +
           QStringLiteral(" from there for 30 days.");
}

// An empty result means that nothing blocks the delete. A count of 0 or less gives that, a count
// of 1 or more gives the message.
QString organizationDeleteBlockedText(const QString &name, qint64 activePeople)
{
    if (activePeople <= 0)
        return {};
    return u'"' + name + QStringLiteral("\" still has ") + formatCountNoun(activePeople, u"person", u"people") +
           QStringLiteral(". Move them to another organization first, or archive this one.");
}

ArchivedPeoplePageModel::ArchivedPeoplePageModel(ProviderContainer &container, ArchivedPageSeams seams,
                                                 QObject *parent)
    : ArchivedPageModel(container, std::move(seams), parent)
{
    setTexts(QStringLiteral("Archived people"), QStringLiteral("No archived people"), materialIconText(kEmptyIcon));
    m_watches.push_back(hold(container.listen(archivedPeopleProvider, [this](const auto &, const auto &) { rebuild(); })));
    rebuild();
}

ArchivedPeoplePageModel::~ArchivedPeoplePageModel()
{
    m_watches.clear();
}

void ArchivedPeoplePageModel::rebuild()
{
    ProviderContainer *providers = &container();
    std::vector<ArchivedRowEntry> rows;
    for (const auto &person : container().read(archivedPeopleProvider)) {
        ArchivedRowEntry row = archivedRow(person->name, person->organizationName);
        row.texts.deleteConfirmTitle = QStringLiteral("Delete person?");
        // The second part starts with a space because the first ends at its full stop.
        row.texts.deleteConfirmMessage = movesToTrashText(person->name, QStringLiteral("them")) +
                                         QStringLiteral(" Their tasks, notes and meetings stay in your workspace.");
        const QString id = person->id;
        row.restore = [providers, id] { return unarchivePerson(providers, id); };
        row.remove = [providers, id] { return deletePerson(providers, id); };
        rows.push_back(std::move(row));
    }
    showRows(std::move(rows));
}

ArchivedOrganizationsPageModel::ArchivedOrganizationsPageModel(ProviderContainer &container, ArchivedPageSeams seams,
                                                               QObject *parent)
    : ArchivedPageModel(container, std::move(seams), parent)
{
    setTexts(QStringLiteral("Archived organizations"), QStringLiteral("No archived organizations"),
             materialIconText(kEmptyIcon));
    const auto changed = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(container.listen(archivedOrganizationsProvider, changed)));
    // The rows hold the counts they were built with, so a changed count needs new rows for the
    // delete check to see it.
    m_watches.push_back(hold(container.listen(peopleCountByOrganizationProvider, changed)));
    rebuild();
}

ArchivedOrganizationsPageModel::~ArchivedOrganizationsPageModel()
{
    m_watches.clear();
}

void ArchivedOrganizationsPageModel::rebuild()
{
    ProviderContainer *providers = &container();
    const CountsById counts = container().read(peopleCountByOrganizationProvider);
    const QPointer<ArchivedOrganizationsPageModel> page(this);
    std::vector<ArchivedRowEntry> rows;
    for (const auto &organization : container().read(archivedOrganizationsProvider)) {
        ArchivedRowEntry row = archivedRow(organization->name, organization->domain);
        const auto count = counts.find(organization->id);
        // An organization missing from the counts has no people, so its delete is not blocked.
        const qint64 people = count == counts.end() ? 0 : qint64(count->second);
        // A full copy, since the delete needs both the name and the id after the list may have
        // changed.
        const Organization held = *organization;
        row.restore = [providers, id = held.id] { return unarchiveOrganization(providers, id); };
        // The row's own confirmation texts stay unset, as confirmDeleteOrganization does the
        // asking. The seams are copied so that the action does not reach into the page for them.
        row.remove = [providers, seams = seams(), page, held, people] {
            return confirmDeleteOrganization(providers, seams, [page] { return !page.isNull(); }, held, people);
        };
        rows.push_back(std::move(row));
    }
    showRows(std::move(rows));
}

} // namespace quellory
