/*
 * Turns the active people, a search text and an order into the rows of the people list.
 * `peopleListRows` keeps the matches, sorts a copy of them and hands it to `flatRows` or
 * `groupedRows`. The order itself lives in the list preferences as a word: `PeopleSortNotifier`
 * reads it through `peopleSortFromWord` and writes it through `peopleSortWord`, so those two must
 * stay inverse to each other.
 */
#include "features/people/screen/people_list_rules.h"

#include "features/people/public/people_records.h"
#include "features/tasks/public/list_preferences.h"

#include <algorithm>
#include <map>

namespace quellory {

namespace {

// Absent and empty count alike, so a person whose organisation name is stored as "" is grouped
// with those who have none.
bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

std::vector<PeopleListRow> flatRows(DecodedList<PersonWithOrg> people)
{
    std::vector<PeopleListRow> rows;
    for (std::size_t i = 0; i < people.size(); ++i) {
        PeopleListRow row;
        row.title = people[i]->name;
        row.person = people[i];
        // No header names the organisation in this layout, so the row itself has to.
        row.showOrganization = true;
        // Steps of 50 ms that stop growing at index 10: index 3 waits 150 ms, index 10 and index
        // 200 both wait 500 ms.
        row.entryDelay = std::chrono::milliseconds(std::min<qint64>(qint64(i), 10) * 50);
        rows.push_back(std::move(row));
    }
    return rows;
}

// People keep their incoming order inside a group; `showOrganization` stays false because the
// header already carries the name.
std::vector<PeopleListRow> groupedRows(const DecodedList<PersonWithOrg> &people)
{
    // Case matters in the groups' order; the people without an organisation name come last.
    std::map<QString, DecodedList<PersonWithOrg>> named;
    DecodedList<PersonWithOrg> unnamed;
    for (const auto &person : people) {
        if (hasText(person->organizationName))
            named[*person->organizationName].push_back(person);
        else
            unnamed.push_back(person);
    }
    std::vector<PeopleListRow> rows;
    const auto addGroup = [&rows](const QString &title, bool noOrganization, const DecodedList<PersonWithOrg> &group) {
        PeopleListRow header;
        header.header = true;
        header.title = title;
        header.count = int(group.size());
        header.noOrganization = noOrganization;
        rows.push_back(std::move(header));
        for (std::size_t i = 0; i < group.size(); ++i) {
            PeopleListRow row;
            row.title = group[i]->name;
            row.person = group[i];
            // The index restarts with each group, so the third person of a group waits 100 ms
            // wherever the group stands.
            row.entryDelay = std::chrono::milliseconds(qint64(i) * 50);
            rows.push_back(std::move(row));
        }
    };
    for (const auto &[name, group] : named)
        addGroup(name, false, group);
    // An organisation could itself be named "No organization"; the flag, not the title, tells the
    // two headers apart.
    if (!unnamed.empty())
        addGroup(QStringLiteral("No organization"), true, unnamed);
    return rows;
}

} // namespace

// These words are stored, so changing one makes a saved choice fall back to `byOrganization`.
QString peopleSortWord(PeopleSort sort)
{
    switch (sort) {
    case PeopleSort::alphabetical:
        return QStringLiteral("alphabetical");
    case PeopleSort::dateAdded:
        return QStringLiteral("dateAdded");
    case PeopleSort::byOrganization:
        break;
    }
    return QStringLiteral("byOrganization");
}

QString peopleSortLabel(PeopleSort sort)
{
    switch (sort) {
    case PeopleSort::alphabetical:
        return QStringLiteral("A-Z");
    case PeopleSort::dateAdded:
        return QStringLiteral("Recently added");
    case PeopleSort::byOrganization:
        break;
    }
    return QStringLiteral("Organization");
}

// Tries the members listed in `kPeopleSorts`, with exact case: a member left out of that array
// could be stored but not read back.
PeopleSort peopleSortFromWord(const QString &word)
{
    for (const PeopleSort sort : kPeopleSorts) {
        if (peopleSortWord(sort) == word)
            return sort;
    }
    return PeopleSort::byOrganization;
}

PeopleSort PeopleSortNotifier::build(Ref &ref)
{
    const ListPreferenceMap preferences = ref.watch(listPreferencesProvider);
    const auto stored = preferences.find(QString::fromLatin1(kPeopleSortKey));
    // A value of another type is treated like a missing one instead of being converted to text.
    if (stored == preferences.end() || stored->second.typeId() != QMetaType::QString)
        return PeopleSort::byOrganization;
    return peopleSortFromWord(stored->second.toString());
}

QCoro::Task<> PeopleSortNotifier::select(PeopleSort sort)
{
    setState(sort);
    return ref().container().notifier(listPreferencesProvider).set(QString::fromLatin1(kPeopleSortKey),
                                                                   peopleSortWord(sort));
}

const NotifierProvider<PeopleSortNotifier> peopleSortProvider(QStringLiteral("peopleSortProvider"));

// A person without an organisation name falls through to role, e-mail and phone even when
// `showOrganization` is set.
QString personRowSubtitle(const PersonWithOrg &person, bool showOrganization)
{
    if (showOrganization && hasText(person.organizationName)) {
        if (hasText(person.role))
            return *person.role + QStringLiteral(" at ") + *person.organizationName;
        return *person.organizationName;
    }
    for (const auto *field : {&person.role, &person.email, &person.phone}) {
        if (hasText(*field))
            return **field;
    }
    return {};
}

bool personMatches(const PersonWithOrg &person, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    // Each text is searched on its own, so a query that runs from the end of the name into the
    // organisation does not match.
    QStringList texts{person.name, person.organizationName.value_or(QString())};
    texts += personEmails(person);
    return std::ranges::any_of(texts, [&](const QString &text) { return text.toLower().contains(needle); });
}

std::vector<PeopleListRow> peopleListRows(const DecodedList<PersonWithOrg> &active, const QString &query,
                                          PeopleSort sort)
{
    DecodedList<PersonWithOrg> shown;
    std::ranges::copy_if(active, std::back_inserter(shown), [&](const auto &person) { return personMatches(*person, query); });
    switch (sort) {
    case PeopleSort::alphabetical:
        // Stable, so names that differ only in case, such as "Ann" and "ann", stay in list order.
        std::ranges::stable_sort(shown, [](const auto &a, const auto &b) { return a->name.toLower() < b->name.toLower(); });
        return flatRows(std::move(shown));
    case PeopleSort::dateAdded:
        // Newest first; equal times keep the list order.
        std::ranges::stable_sort(shown, [](const auto &a, const auto &b) { return a->createdAt.isAfter(b->createdAt); });
        return flatRows(std::move(shown));
    case PeopleSort::byOrganization:
        break;
    }
    return groupedRows(shown);
}

} // namespace quellory
