#include "tools/stand-in-service/heavy_account.h"

#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/sample_document.h"
#include "tools/stand-in-service/service_store.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array kVerbs{"Write", "Review",  "Call", "Plan",  "Fix",
                            "Send",  "Prepare", "Book", "Check", "Draft"};
constexpr std::array kObjects{"the quarterly report", "the budget",  "the supplier",      "the release notes",
                              "the team offsite",     "the invoice", "the design review", "the dentist",
                              "the onboarding guide", "the roadmap"};
constexpr std::array kColors{"#E57373", "#64B5F6", "#81C784", "#FFB74D", "#BA68C8", "#4DB6AC"};
constexpr std::array kFrequencies{"daily", "weekly", "monthly", "yearly"};
const QDate kToday(2026, 6, 15);

std::string numbered(std::string prefix, int number)
{
    prefix += std::to_string(number);
    return prefix;
}

// The timestamps the service writes, for a day counted from the account's "today".
std::string dayStamp(int offset, int hour = 9)
{
    return kToday.addDays(offset).toString(Qt::ISODate).toStdString() + "T" + (hour < 10 ? "0" : "") +
           std::to_string(hour) + ":00:00.000Z";
}

class Writer {
public:
    Writer(EntityStore &entities, QString userId, std::uint32_t seed)
        : m_entities(entities), m_userId(std::move(userId)), m_random(seed)
    {
    }

    // A number in [0, bound): the engine's own output, so every standard library gives the same.
    int below(int bound) { return int(m_random() % std::uint32_t(std::max(bound, 1))); }
    bool oneIn(int n) { return below(n) == 0; }

    void create(const char *collection, Json fields)
    {
        m_entities.create(QString::fromLatin1(collection), m_userId, fields);
        ++m_rows[QString::fromLatin1(collection)];
    }

    HeavyAccountRows rows() const { return m_rows; }

private:
    EntityStore &m_entities;
    QString m_userId;
    std::mt19937 m_random;
    HeavyAccountRows m_rows;
};

struct Placement {
    std::string areaId;
    std::string projectId;
    std::vector<std::string> sectionIds;
};

std::vector<Placement> writeOrganisation(Writer &writer, const HeavyAccountSize &size)
{
    for (int a = 0; a < size.areas; ++a) {
        writer.create("areas", {{"id", numbered("area-", a)},
                                {"name", numbered("Area ", a + 1)},
                                {"color", kColors[std::size_t(a) % kColors.size()]},
                                {"icon", "folder"},
                                {"archived_at", nullptr},
                                {"created_at", dayStamp(-730 + a)}});
    }
    std::vector<Placement> projects;
    for (int p = 0; p < size.projects; ++p) {
        Placement placement{numbered("area-", p % size.areas), numbered("project-", p), {}};
        writer.create("projects", {{"id", placement.projectId},
                                   {"name", numbered("Project ", p + 1)},
                                   {"color", kColors[std::size_t(p) % kColors.size()]},
                                   {"area_id", placement.areaId},
                                   {"parent_project_id", nullptr},
                                   {"archived_at", p % 25 == 24 ? Json(dayStamp(-30)) : Json()},
                                   {"created_at", dayStamp(-700 + p % 600)}});
        for (int s = 0; s < size.sectionsPerProject; ++s) {
            const std::string sectionId = numbered(placement.projectId + "-section-", s);
            writer.create("sections", {{"id", sectionId},
                                       {"project_id", placement.projectId},
                                       {"name", numbered("Stage ", s + 1)},
                                       {"sort_order", s},
                                       {"archived_at", nullptr},
                                       {"created_at", dayStamp(-700 + p % 600)}});
            placement.sectionIds.push_back(sectionId);
        }
        projects.push_back(std::move(placement));
    }
    for (int t = 0; t < size.tags; ++t)
        writer.create("tags", {{"id", numbered("tag-", t)},
                               {"name", numbered("tag", t)},
                               {"color", kColors[0]},
                               {"created_at", dayStamp(-730)}});
    return projects;
}

void addRepeatRule(Writer &writer, Json &task)
{
    const char *frequency = kFrequencies[std::size_t(writer.below(int(kFrequencies.size())))];
    task["is_recurring"] = true;
    task["recurrence_frequency"] = frequency;
    task["recurrence_interval"] = 1 + writer.below(3);
    task["recurrence_schedule_type"] = writer.oneIn(4) ? "relative" : "fixed";
    if (std::string(frequency) == "weekly")
        task["recurrence_weekdays"] = Json::array({1 + writer.below(5)});
}

void writeTasks(Writer &writer, const HeavyAccountSize &size, const std::vector<Placement> &projects)
{
    for (int i = 0; i < size.tasks; ++i) {
        const std::string id = numbered("task-", i);
        Json task{{"id", id},
                  {"title", std::string(kVerbs[std::size_t(writer.below(int(kVerbs.size())))]) + " " +
                                kObjects[std::size_t(writer.below(int(kObjects.size())))] + " " +
                                std::to_string(i)},
                  {"priority", writer.below(4)},
                  {"sort_order", i},
                  {"created_at", dayStamp(-writer.below(730))}};
        // A tenth in the inbox, a tenth in an area only, the rest in projects (most in a section).
        const int place = writer.below(10);
        if (place >= 1 && !projects.empty()) {
            const Placement &project = projects[std::size_t(writer.below(int(projects.size())))];
            task["area_id"] = project.areaId;
            if (place >= 2) {
                task["project_id"] = project.projectId;
                if (!project.sectionIds.empty() && !writer.oneIn(4))
                    task["section_id"] =
                        project.sectionIds[std::size_t(writer.below(int(project.sectionIds.size())))];
            }
        }
        // Due dates over two years around today; a third without; a share done.
        if (!writer.oneIn(3))
            task["due_date"] = kToday.addDays(writer.below(730) - 365).toString(Qt::ISODate).toStdString();
        if (writer.oneIn(4))
            task["completed_at"] = dayStamp(-writer.below(365), 17);
        if (writer.oneIn(5))
            task["description"] = "Notes for " + id + ": what was agreed and what is left to do.";
        if (writer.oneIn(20))
            addRepeatRule(writer, task);
        writer.create("tasks", std::move(task));
        if (size.tags > 0 && writer.oneIn(3)) {
            writer.create("entity_tag_associations", {{"id", numbered("tagged-", i)},
                                                      {"tag_id", numbered("tag-", writer.below(size.tags))},
                                                      {"entity_type", "task"},
                                                      {"entity_id", id},
                                                      {"created_at", dayStamp(-1)}});
        }
    }
}

// The plain text of a document's blocks, a line each, as the note's searchable body.
std::string plainText(const Json &document)
{
    std::string text;
    const std::function<void(const Json &)> add = [&](const Json &blocks) {
        for (const Json &block : blocks) {
            for (const Json &run : block.at("data").value("delta", Json::array()))
                text += run.at("insert").get<std::string>();
            text += '\n';
            if (block.contains("children"))
                add(block.at("children"));
        }
    };
    add(document.at("document").at("children"));
    return text;
}

void writeNotes(Writer &writer, const HeavyAccountSize &size, const std::vector<Placement> &projects)
{
    for (int i = 0; i < size.notes; ++i) {
        const bool longNote = i < size.longNotes;
        const Json document =
            sampleDocument(std::size_t(-1), longNote ? size.longNoteBlocks : 2 + writer.below(14));
        Json note{
            {"id", numbered("note-", i)},     {"title", numbered(longNote ? "Meeting log " : "Note ", i)},
            {"content", plainText(document)}, {"content_delta", document.dump()},
            {"is_pinned", i % 97 == 0},       {"created_at", dayStamp(-writer.below(730))}};
        if (!projects.empty() && !writer.oneIn(3)) {
            const Placement &project = projects[std::size_t(writer.below(int(projects.size())))];
            note["area_id"] = project.areaId;
            if (writer.oneIn(2))
                note["project_id"] = project.projectId;
        }
        writer.create("notes", std::move(note));
    }
}

void writePeople(Writer &writer, const HeavyAccountSize &size)
{
    for (int o = 0; o < size.organisations; ++o) {
        writer.create("organizations", {{"id", numbered("organization-", o)},
                                        {"name", numbered("Company ", o + 1)},
                                        {"domain", numbered("company", o) + ".example.com"},
                                        {"color", kColors[std::size_t(o) % kColors.size()]},
                                        {"created_at", dayStamp(-730 + o % 700)}});
    }
    for (int p = 0; p < size.people; ++p) {
        Json person{{"id", numbered("person-", p)},
                    {"name", numbered("Person ", p + 1)},
                    {"email", numbered("person", p) + "@example.com"},
                    {"role", writer.oneIn(2) ? "Engineer" : "Manager"},
                    {"created_at", dayStamp(-writer.below(730))}};
        if (size.organisations > 0 && !writer.oneIn(5))
            person["organization_id"] = numbered("organization-", writer.below(size.organisations));
        writer.create("people", std::move(person));
    }
    // Half from people to tasks, half from notes to people; a pair appears once.
    for (int i = 0; i < size.links; ++i) {
        const bool toTask = i % 2 == 0 || size.notes == 0;
        const int half = i / 2;
        Json link{{"id", numbered("link-", i)},
                  {"link_type", "related"},
                  {"source_kind", "manual"},
                  {"relationship_state", "established"},
                  {"created_at", dayStamp(-writer.below(365))}};
        if (toTask) {
            link["source_type"] = "person";
            link["source_id"] = numbered("person-", half % size.people);
            link["target_type"] = "task";
            link["target_id"] = numbered("task-", int((std::int64_t(half) * 7919) % size.tasks));
        } else {
            link["source_type"] = "note";
            link["source_id"] = numbered("note-", half % size.notes);
            link["target_type"] = "person";
            link["target_id"] =
                numbered("person-", int((std::int64_t(half) * 7919 + half / size.notes) % size.people));
        }
        writer.create("links", std::move(link));
    }
}

void writeHabitsAndGoals(Writer &writer, const HeavyAccountSize &size, const std::string &userId)
{
    for (int h = 0; h < size.habits; ++h) {
        const std::string id = numbered("habit-", h);
        writer.create("habits", {{"id", id},
                                 {"user_id", userId},
                                 {"title", numbered("Habit ", h + 1)},
                                 {"habit_kind", "boolean"},
                                 {"schedule_type", "daily"},
                                 {"period", "day"},
                                 {"period_target", 1},
                                 {"color", kColors[std::size_t(h) % kColors.size()]},
                                 {"icon", "star"},
                                 {"created_at", dayStamp(-size.historyDays)}});
        // Most days checked, some skipped.
        for (int day = -size.historyDays + 1; day <= 0; ++day) {
            const int roll = writer.below(10);
            if (roll >= 8)
                continue;
            writer.create("habit_checkins",
                          {{"id", id + "-" + kToday.addDays(day).toString(Qt::ISODate).toStdString()},
                           {"habit_id", id},
                           {"local_date", kToday.addDays(day).toString(Qt::ISODate).toStdString()},
                           {"checked_at", dayStamp(day, 8)},
                           {"value", 1},
                           {"skipped", roll == 7},
                           {"created_at", dayStamp(day, 8)}});
        }
    }
    for (int g = 0; g < size.goals; ++g) {
        const std::string id = numbered("goal-", g);
        writer.create("goals",
                      {{"id", id},
                       {"user_id", userId},
                       {"title", numbered("Goal ", g + 1)},
                       {"current_value", 0},
                       {"target_value", 1000},
                       {"unit", "pages"},
                       {"start_date", kToday.addDays(-size.historyDays).toString(Qt::ISODate).toStdString()},
                       {"target_date", kToday.addDays(180).toString(Qt::ISODate).toStdString()},
                       {"created_at", dayStamp(-size.historyDays)}});
        // A log entry a week.
        for (int day = -size.historyDays + 7; day <= 0; day += 7) {
            writer.create("goal_progress", {{"id", id + "-" + std::to_string(-day)},
                                            {"goal_id", id},
                                            {"user_id", userId},
                                            {"value", 1 + writer.below(10)},
                                            {"note", nullptr},
                                            {"recorded_at", dayStamp(day, 20)},
                                            {"created_at", dayStamp(day, 20)}});
        }
    }
}

} // namespace

HeavyAccountSize HeavyAccountSize::dividedBy(int divisor) const
{
    const auto part = [divisor](int count) { return std::max(1, count / std::max(divisor, 1)); };
    HeavyAccountSize size = *this;
    size.areas = part(areas);
    size.projects = part(projects);
    size.tags = part(tags);
    size.tasks = part(tasks);
    size.notes = part(notes);
    size.longNotes = part(longNotes);
    size.people = part(people);
    size.organisations = part(organisations);
    size.links = part(links);
    size.habits = part(habits);
    size.goals = part(goals);
    return size;
}

HeavyAccountRows fillHeavyAccount(EntityStore &entities, const QString &userId, const HeavyAccountSize &size,
                                  std::uint32_t seed)
{
    Writer writer(entities, userId, seed);
    StoreTransaction transaction(entities.serviceStore());
    const std::vector<Placement> projects = writeOrganisation(writer, size);
    writeTasks(writer, size, projects);
    writeNotes(writer, size, projects);
    writePeople(writer, size);
    writeHabitsAndGoals(writer, size, userId.toStdString());
    transaction.commit();
    return writer.rows();
}

} // namespace quellory
