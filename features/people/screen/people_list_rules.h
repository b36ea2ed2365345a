#pragma once

// What the people list shows for a search and an order: its rows (group headers and people, each
// person with its entry delay) and a row's second line.

#include "core/model/people_links.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QString>

#include <chrono>
#include <vector>

namespace quellory {

enum class PeopleSort { byOrganization, alphabetical, dateAdded };
inline constexpr PeopleSort kPeopleSorts[] = {PeopleSort::byOrganization, PeopleSort::alphabetical,
                                              PeopleSort::dateAdded};
inline constexpr auto kPeopleSortKey = "people_sort";

// The stored name ("byOrganization", "alphabetical", "dateAdded") and the menu label.
QString peopleSortWord(PeopleSort sort);
QString peopleSortLabel(PeopleSort sort);
// byOrganization for anything that names no member.
PeopleSort peopleSortFromWord(const QString &word);

// The order stored under "people_sort" in the list preferences.
class PeopleSortNotifier final : public Notifier<PeopleSort> {
public:
    PeopleSort build(Ref &ref) override;
    // Shows the order at once, then stores its name.
    QCoro::Task<> select(PeopleSort sort);
};
extern const NotifierProvider<PeopleSortNotifier> peopleSortProvider;

// Without the organisation: the first of role, e-mail and phone. With it: "<role> at <organisation>",
// or the organisation alone.
QString personRowSubtitle(const PersonWithOrg &person, bool showOrganization);

// Whether the search keeps the person: name, organisation name and e-mail addresses, case folded.
bool personMatches(const PersonWithOrg &person, const QString &query);

struct PeopleListRow {
    // A group's header, or a person.
    bool header = false;
    QString title;
    int count = 0;                 // the header's people
    bool noOrganization = false;   // the header of the people without one
    std::shared_ptr<const PersonWithOrg> person;
    bool showOrganization = false;
    std::chrono::milliseconds entryDelay{0};
};

// The shown rows of the active people (in list order) for the search and the order.
std::vector<PeopleListRow> peopleListRows(const DecodedList<PersonWithOrg> &active, const QString &query,
                                          PeopleSort sort);

} // namespace quellory
