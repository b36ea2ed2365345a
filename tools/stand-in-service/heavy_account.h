#pragma once

// A heavy user's account written straight into the stand-in service's store: areas, projects with
// sections, tags, and tasks spread over them with due dates, tags and repeat rules; notes with block
// documents (a few very long ones); people in organisations and links between people, tasks and notes;
// habits with two years of check-ins and goals with two years of progress. The same seed
// gives the same rows (identifiers, fields, order), so benchmarks over it compare like with like.
// Everything is written in one transaction, so an account of 100,000 tasks takes seconds.

#include <QString>

#include <cstdint>
#include <map>

namespace quellory {

class EntityStore;

struct HeavyAccountSize {
    int areas = 40;
    int projects = 400;
    int sectionsPerProject = 3;
    int tags = 60;
    int tasks = 100'000;
    int notes = 20'000;
    int longNotes = 3; // of the notes, those of longNoteBlocks blocks
    int longNoteBlocks = 5'000;
    int people = 5'000;
    int organisations = 300;
    int links = 50'000;
    int habits = 12;
    int goals = 20;
    int historyDays = 730; // of check-ins and progress, up to the account's today

    // Every count divided by `divisor`, keeping at least one of each (the long notes' length, the
    // sections of a project and the days of history stay).
    HeavyAccountSize dividedBy(int divisor) const;
};

// Rows written, by the service's collection name.
using HeavyAccountRows = std::map<QString, int>;

// Writes the account's rows for `userId` (who must exist) into `entities`.
HeavyAccountRows fillHeavyAccount(EntityStore &entities, const QString &userId, const HeavyAccountSize &size,
                                  std::uint32_t seed);

} // namespace quellory
