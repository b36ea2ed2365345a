// One keystroke in "Add Existing Person" over 5,000 people (a name and two e-mail addresses each),
// beside the least such a search can do: a count_if of contains over the same fields, already
// lower-cased. A keystroke must stay under 2 ms.

#include "bench/bench_targets.h"
#include "features/people/screen/organization_pickers.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace quellory;

namespace {

constexpr int kPeople = 5'000;

std::vector<std::shared_ptr<const PersonWithOrg>> benchPeople()
{
    std::vector<std::shared_ptr<const PersonWithOrg>> people;
    for (int i = 0; i < kPeople; ++i) {
        PersonWithOrg person;
        person.id = QStringLiteral("p%1").arg(i);
        person.name = QStringLiteral("Person Number %1 Lovelace").arg(i);
        person.email = QStringLiteral("person.%1@north-works.example").arg(i);
        person.additionalEmails = {QStringLiteral("p%1@home.example").arg(i)};
        // Every tenth person gets no organisation, the rest one of seven: person 8 gets "o1",
        // person 10 none.
        person.organizationId = i % 10 ? std::optional(QStringLiteral("o%1").arg(i % 7)) : std::nullopt;
        people.push_back(std::make_shared<const PersonWithOrg>(std::move(person)));
    }
    return people;
}

// Kept in lower case because the floor's `contains` is case-sensitive over lowered text, where a
// capital would never match. "ho" is found only in the second address, "lo" already in the name,
// while "42" needs those digits in the person's number.
const QStringList kKeystrokes{QStringLiteral("h"),    QStringLiteral("ho"),  QStringLiteral("hom"),
                              QStringLiteral("home"), QStringLiteral("4"),   QStringLiteral("42"),
                              QStringLiteral("lo"),   QStringLiteral("love")};

void BM_AddExistingPersonKeystroke(benchmark::State &state)
{
    // Built once, ahead of the loop, so the timing covers the matching alone.
    const std::vector<PersonSearchEntry> entries = personSearchEntries(benchPeople(), QStringLiteral("o1"));
    std::size_t shown = 0;
    int keystroke = 0;
    // The keystrokes take turns, the ninth iteration starting again at "h", so the reported time
    // is a mean over broad and narrow searches.
    for (auto _ : state)
        shown += peopleMatching(entries, kKeystrokes[keystroke++ % kKeystrokes.size()]).size();
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_AddExistingPersonKeystroke)->Unit(benchmark::kMillisecond);

// The floor: contains over fields lower-cased beforehand, counted.
void BM_CountIfOverLoweredFields(benchmark::State &state)
{
    std::vector<QStringList> fields;
    // Dereferencing `email` and calling `first()` rely on `benchPeople` giving each person both
    // addresses.
    for (const auto &person : benchPeople())
        fields.push_back(
            {person->name.toLower(), person->email->toLower(), person->additionalEmails.first().toLower()});
    std::ptrdiff_t shown = 0;
    int keystroke = 0;
    for (auto _ : state) {
        const QString &needle = kKeystrokes[keystroke++ % kKeystrokes.size()];
        // A person counts once however many fields match, since `any_of` stops at the first hit:
        // "love" ends at the name, "home" reads all three fields.
        shown += std::ranges::count_if(fields, [&needle](const QStringList &texts) {
            return std::ranges::any_of(texts,
                                       [&needle](const QString &text) { return text.contains(needle); });
        });
    }
    // Using the total keeps the compiler from dropping the counting as dead work.
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_CountIfOverLoweredFields)->Unit(benchmark::kMillisecond);

} // namespace

QUELLORY_BENCH_TARGET({.figure = "BM_AddExistingPersonKeystroke",
                       .floor = "BM_CountIfOverLoweredFields",
                       .goal = 16});
