/*
 * Filters the active organisations by the typed query, turns them into row maps for the view and
 * records the choice. The filtered list is not cached: rows() and emptyText() both go through
 * shown(), which reads the container afresh, and `changed` tells the view to ask again. pick() and
 * close() set the result before they emit `finished`, so a listener can read it at once.
 */
#include "features/people/screen/select_organization_form.h"

#include "features/people/public/people_lists.h"
#include "features/people/public/people_records.h"
#include "features/people/screen/organization_list_rules.h"

#include <QColor>

#include <algorithm>

namespace quellory {

DecodedList<Organization> organizationsMatching(const DecodedList<Organization> &active, const QString &query)
{
    // Both sides are lowered before comparing: " ACME " becomes "acme" and matches the domain
    // "Acme.io". A missing domain counts as empty text, which cannot contain a needle.
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return active;
    DecodedList<Organization> matching;
    std::ranges::copy_if(active, std::back_inserter(matching), [&](const auto &organization) {
        return organization->name.toLower().contains(needle) ||
               organization->domain.value_or(QString()).toLower().contains(needle);
    });
    return matching;
}

SelectOrganizationForm::SelectOrganizationForm(ProviderContainer &container, std::optional<QString> currentId,
                                               QObject *parent)
    : QObject(parent), m_container(container), m_currentId(std::move(currentId))
{
    auto watch = m_container.listen(activeOrganizationsProvider, [this](const auto &, const auto &) { emit changed(); });
    // The shared pointer to void hides the handle's type but still destroys it properly, so
    // handles of different types can share the vector.
    m_watches.push_back(std::make_shared<decltype(watch)>(std::move(watch)));
}

QString SelectOrganizationForm::label(const QString &key) const
{
    static const QHash<QString, QString> labels{{QStringLiteral("title"), QStringLiteral("Select Organization")},
                                                {QStringLiteral("close"), QStringLiteral("Close")},
                                                {QStringLiteral("searchHint"), QStringLiteral("Search organizations…")},
                                                {QStringLiteral("none"), QStringLiteral("No organization")}};
    return labels.value(key);
}

void SelectOrganizationForm::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit changed();
}

DecodedList<Organization> SelectOrganizationForm::shown() const
{
    const DecodedList<Organization> active = m_container.read(activeOrganizationsProvider);
    // A query of blanks goes on to the matcher, which trims it and returns the whole list.
    return m_query.isEmpty() ? active : organizationsMatching(active, m_query);
}

QVariantList SelectOrganizationForm::rows() const
{
    QVariantList rows;
    for (const auto &organization : shown()) {
        // An empty optional equals no id, so without a current organisation no row is marked as
        // current.
        rows.append(QVariantMap{{QStringLiteral("id"), organization->id},
                                {QStringLiteral("name"), organization->name},
                                {QStringLiteral("domain"), organization->domain.value_or(QString())},
                                {QStringLiteral("initials"), nameInitials(organization->name)},
                                {QStringLiteral("tint"), organizationTint(*organization)},
                                {QStringLiteral("icon"), organization->icon.value_or(QString())},
                                {QStringLiteral("current"), m_currentId == organization->id}});
    }
    return rows;
}

QString SelectOrganizationForm::emptyText() const
{
    if (!shown().empty())
        return {};
    if (!m_query.isEmpty())
        return QStringLiteral("No organizations matching \"") + m_query + u'"';
    return QStringLiteral("No organizations yet");
}

void SelectOrganizationForm::pick(const QString &id)
{
    // An empty id is still a choice and leaves the optional set, unlike close(), which leaves it
    // without a value.
    m_picked = id;
    emit finished();
}

void SelectOrganizationForm::close()
{
    m_picked.reset();
    emit finished();
}

} // namespace quellory
