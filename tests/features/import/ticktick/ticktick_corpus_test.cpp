// The whole reader on export files in the shapes TickTick writes them (tests/data/ticktick_exports):
// a preamble with the Status legend, a byte-order mark and CRLF line endings or none, quoted
// multi-line cells with doubled quotes, the header of version 7.1 or 7.2, boards whose Column Order
// is not the order of the file, subtasks by parentId, checklists, notes, repeats written "RRULE:…"
// and reminders "TRIGGER:…". Each file is chosen and read as the import page does, and then sent to
// the stand-in service.
#include "core/store/entity_cache.h"
#include "core/time/date_time.h"
#include "features/import/core/import_engine.h"
#include "features/import/core/import_plan.h"
#include "features/import/core/import_screen_texts.h"
#include "features/import/ticktick/ticktick_reader.h"
#include "features/organisation/public/project_repository.h"
#include "tests/features/import/core/import_test_doubles.h"
#include "tests/features/import/ticktick/ticktick_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_user.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <algorithm>

using namespace quellory;
using quellory::testing::noticeCodes;
using quellory::testing::taskTitled;
using quellory::testing::runToEnd;
using quellory::testing::titlesOf;

namespace {

QString corpusFile(const char *name)
{
    return QStringLiteral(QUELLORY_TICKTICK_CORPUS_DIR "/") + QString::fromLatin1(name);
}

QCoro::Task<std::optional<QString>> pickedPath(QString path)
{
    co_return path;
}

// The file read as the import page reads it: picked, decoded and mapped.
ImportPlan planOfFile(const char *name)
{
    ChooseContext context;
    context.filePicker.pickFile = [path = corpusFile(name)](QString) { return pickedPath(path); };
    const std::optional<ChosenSource> chosen = runToEnd(TickTickReader().choose(context));
    if (!chosen)
        throw std::runtime_error("nothing chosen");
    const std::optional<ImportPlan> plan = runToEnd(chosen->readPlan([](QString) {}));
    if (!plan)
        throw std::runtime_error("no plan");
    return *plan;
}

template <class Item> QStringList namesOf(const std::vector<Item> &items)
{
    QStringList names;
    for (const Item &item : items)
        names.append(item.name);
    return names;
}

struct Item {
    QString title;
    std::optional<DateTime> completedAt;
    bool operator==(const Item &) const = default;
};

std::vector<Item> itemsOf(const PlanTask &task)
{
    std::vector<Item> items;
    for (const PlanSubtask &subtask : task.subtasks)
        items.push_back({subtask.title, subtask.completedAt});
    return items;
}

// The plan sent to the stand-in service for `user`.
ImportOutcome sent(const ImportPlan &plan, const quellory::testing::StandInUser &user)
{
    const ImportEngine engine(std::make_shared<const ImportApi>(user.client),
                              std::make_shared<ProjectRepository>(user.client),
                              std::make_shared<quellory::testing::SwitchedConnectivity>(), quellory::testing::noWait,
                              [] { return QUuid::createUuid().toString(QUuid::Id128); });
    return runToEnd(engine.run(plan, [](const ImportProgress &) {}, QStringLiteral("ticktick-csv"), user.id));
}

} // namespace

TEST(TickTickCorpus, Version71WithByteOrderMarkAndCrlf)
{
    const ImportPlan plan = planOfFile("ticktick-v7.1-bom-crlf.csv");
    EXPECT_EQ(namesOf(plan.areas), (QStringList{"Work", "Personal"}));
    EXPECT_EQ(namesOf(plan.projects), (QStringList{"Sprint", "買い物", "Заметки"}));
    EXPECT_TRUE(plan.projects[0].board);
    EXPECT_EQ(namesOf(plan.sections), (QStringList{"To do", "Doing", "Done"})) << "by Column Order, not the file";
    EXPECT_EQ(plan.tags, (QStringList{"writing", "cooking", "weekend", "shopping", "errands"}));
    EXPECT_EQ(titlesOf(plan.tasks),
              (QStringList{"Write release notes", "Ship 1.0 🚀", "Triage the inbox", "牛乳を買う", "Packliste für Berlin",
                           "Call mom ☎️", "Buy \"good\" coffee, beans", "Water the plants 🪴", "Water the plants 🪴",
                           "Water the plants 🪴", "Proofread the notes"}));
    ASSERT_EQ(plan.notes.size(), 1u);
    EXPECT_EQ(plan.notes[0].title, u"Идеи на выходные");
    EXPECT_EQ(plan.notes[0].body, u"Пойти в музей\nПрогулка в парке 🌳");
    EXPECT_EQ(plan.notes[0].projectExternalId, plan.projects[2].externalId);

    const PlanTask &notes = taskTitled(plan, "Write release notes");
    EXPECT_EQ(notes.description, u"Draft \"what's new\", then ask \"Ana\" to read it\nSecond line, with a comma");
    EXPECT_EQ(notes.due, DateTime::utc(2026, 11, 2, 10, 30));
    EXPECT_EQ(notes.durationMinutes, 90);
    EXPECT_EQ(notes.reminderOffsets, QList<int>{15});
    EXPECT_EQ(notes.priority, u"high");
    EXPECT_EQ(notes.sectionExternalId, plan.sections[1].externalId);
    EXPECT_EQ(taskTitled(plan, "Proofread the notes").parentExternalId, notes.externalId);
    EXPECT_EQ(taskTitled(plan, "Ship 1.0 🚀").completedAt, DateTime::utc(2026, 11, 1, 17, 45));
    EXPECT_EQ(taskTitled(plan, "Call mom ☎️").completedAt, DateTime::utc(2026, 11, 15, 18)) << "1 is Completed here";

    const PlanTask &triage = taskTitled(plan, "Triage the inbox");
    ASSERT_TRUE(triage.recurrence.has_value());
    EXPECT_EQ(triage.recurrence->frequency, u"weekly");
    EXPECT_EQ(triage.recurrence->interval, 2);
    EXPECT_EQ(triage.recurrence->weekdays, (QList<int>{0, 2}));
    EXPECT_EQ(triage.reminderOffsets, QList<int>{0});
    EXPECT_EQ(triage.sectionExternalId, plan.sections[0].externalId);

    const PlanTask &milk = taskTitled(plan, "牛乳を買う");
    EXPECT_EQ(milk.tags, (QStringList{"cooking", "weekend"}));
    EXPECT_EQ(milk.due, DateTime::utc(2026, 11, 30)) << "the day in Tokyo";
    EXPECT_FALSE(milk.dueHasTime);
    EXPECT_EQ(milk.reminderOffsets, QList<int>{0});
    EXPECT_EQ(milk.projectExternalId, plan.projects[1].externalId);

    const PlanTask &packing = taskTitled(plan, "Packliste für Berlin");
    EXPECT_EQ(packing.description, u"Für das Wochenende:");
    EXPECT_EQ(itemsOf(packing), (std::vector<Item>{{"Reisepass", std::nullopt},
                                                   {"Tickets", DateTime::utc(2026, 11, 10, 7)},
                                                   {"Ladegerät", std::nullopt}}));

    const PlanTask &coffee = taskTitled(plan, "Buy \"good\" coffee, beans");
    EXPECT_EQ(coffee.tags, (QStringList{"shopping", "errands"}));
    EXPECT_EQ(coffee.reminderOffsets, (QList<int>{30, 1440}));
    EXPECT_FALSE(coffee.projectExternalId.has_value()) << "the Inbox";

    const PlanTask &plants = plan.tasks[7];
    ASSERT_TRUE(plants.recurrence.has_value());
    EXPECT_EQ(plants.recurrence->interval, 3);
    EXPECT_EQ(plants.recurrenceCompletedCount, 2);
    for (std::size_t copy : {8u, 9u}) {
        EXPECT_EQ(plan.tasks[copy].seriesExternalId, plants.externalId);
        EXPECT_TRUE(plan.tasks[copy].completedAt.has_value());
    }

    EXPECT_EQ(noticeCodes(plan.notices), QStringList{"reminder_normalized"});
    EXPECT_EQ(plan.notices[0].message,
              u"Reminder at 09:00 on the due day for \"牛乳を買う\" moved to the start of its due day (server only "
              u"allows reminders [0, 15, 30, 60, 1440] min before due)");
    EXPECT_EQ(planTotal(plan), 23);
}

TEST(TickTickCorpus, Version72WithProjectKindAndAbandonedTasks)
{
    const ImportPlan plan = planOfFile("ticktick-v7.2.csv");
    EXPECT_EQ(namesOf(plan.areas), (QStringList{"旅游计划", "TickTick", "Home"}));
    EXPECT_EQ(namesOf(plan.projects), (QStringList{"杭州行", "个人事务", "Renovation", "Notes"}));
    EXPECT_EQ(namesOf(plan.sections), (QStringList{"Buying", "Painting", "Ideas"}));
    EXPECT_EQ(plan.tags, (QStringList{"旅行", "work", "urgent", "q4"}));
    EXPECT_EQ(titlesOf(plan.tasks),
              (QStringList{"预定飞机票", "理发", "Learn the ukulele", "Pay the rent", "Send the tax form",
                           "Renew the passport", "Paint the hallway", "Colour ideas 🎨", "Buy paint", "Tape the edges"}));
    ASSERT_EQ(plan.notes.size(), 1u);
    EXPECT_EQ(plan.notes[0].body, u"Broth:\n\"Tonkotsu\", 12 hours\n\nNoodles: \"fresh\"");

    const PlanTask &tickets = taskTitled(plan, "预定飞机票");
    EXPECT_EQ(tickets.due, DateTime::utc(2026, 12, 4)) << "the day in Shanghai";
    EXPECT_EQ(tickets.reminderOffsets, QList<int>{0});
    ASSERT_TRUE(tickets.recurrence.has_value());
    EXPECT_EQ(tickets.recurrence->frequency, u"yearly");

    const PlanTask &haircut = taskTitled(plan, "理发");
    EXPECT_EQ(haircut.reminderOffsets, (QList<int>{60, 0}));
    ASSERT_TRUE(haircut.recurrence.has_value());
    EXPECT_EQ(haircut.recurrence->monthDay, 13);

    EXPECT_EQ(taskTitled(plan, "Learn the ukulele").completedAt, DateTime::utc(2026, 7, 8, 2, 41, 48))
        << "won't do, without a Completed Time: completed at its creation";
    EXPECT_FALSE(taskTitled(plan, "Pay the rent").recurrence.has_value()) << "the last day of the month";
    EXPECT_EQ(taskTitled(plan, "Send the tax form").completedAt, DateTime::utc(2026, 8, 1, 12));
    EXPECT_EQ(taskTitled(plan, "Renew the passport").completedAt, DateTime::utc(2026, 8, 2, 12));
    EXPECT_FALSE(taskTitled(plan, "Paint the hallway").completedAt.has_value());
    EXPECT_EQ(taskTitled(plan, "Paint the hallway").tags, (QStringList{"work", "urgent", "q4"}));
    EXPECT_EQ(taskTitled(plan, "Tape the edges").parentExternalId, taskTitled(plan, "Paint the hallway").externalId);
    EXPECT_EQ(itemsOf(taskTitled(plan, "Colour ideas 🎨")),
              (std::vector<Item>{{"Boots", DateTime::utc(2026, 10, 2, 10)},
                                 {"Gloves", std::nullopt},
                                 {"Drop cloth", DateTime::utc(2026, 10, 2, 10)}}));

    EXPECT_EQ(noticeCodes(plan.notices), (QStringList{"reminder_normalized", "task_wont_do", "recurrence_inexpressible"}));
    EXPECT_EQ(planTotal(plan), 24);
}

TEST(TickTickCorpus, LegendWrittenOneEntryALine)
{
    const ImportPlan plan = planOfFile("ticktick-v7.1-legend-lines.csv");
    EXPECT_TRUE(plan.sections.empty()) << "Not Sectioned";
    EXPECT_FALSE(taskTitled(plan, "Post the parcel").completedAt.has_value());
    EXPECT_EQ(taskTitled(plan, "Pick up the keys").completedAt, DateTime::utc(2026, 11, 3, 10));
    EXPECT_EQ(taskTitled(plan, "Sort the receipts").completedAt, DateTime::utc(2026, 11, 5, 10));
    EXPECT_EQ(noticeCodes(plan.notices), QStringList{"floating_task"});
}

// Sent to the service, every item of the preview is created, and what the rows said arrives.
TEST(TickTickCorpus, EveryItemOfThePreviewIsCreatedAtTheService)
{
    for (const char *name : {"ticktick-v7.1-bom-crlf.csv", "ticktick-v7.2.csv", "ticktick-v7.1-legend-lines.csv"}) {
        SCOPED_TRACE(name);
        const ImportPlan plan = planOfFile(name);
        StandInService service;
        service.start();
        const quellory::testing::StandInUser user = quellory::testing::registerStandInUser(service);
        const ImportOutcome outcome = sent(plan, user);
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_EQ(outcome.skipped, 0);
        EXPECT_EQ(importCreatedTotal(outcome), planTotal(plan));

        const auto tasks = service.entities().all(QStringLiteral("tasks"), user.id);
        const auto completed = [&](const char *title) {
            const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const auto &row) {
                return row.value("title", std::string()) == title;
            });
            if (found == tasks.end())
                throw std::runtime_error(std::string("no task ") + title);
            return !found->value("completed_at", nlohmann::ordered_json()).is_null();
        };
        if (name == std::string("ticktick-v7.1-bom-crlf.csv")) {
            EXPECT_TRUE(completed("Tickets"));
            EXPECT_FALSE(completed("Reisepass"));
            EXPECT_TRUE(completed("Call mom ☎️"));
            EXPECT_FALSE(completed("Triage the inbox"));
        }
        if (name == std::string("ticktick-v7.2.csv")) {
            EXPECT_TRUE(completed("Learn the ukulele"));
            EXPECT_TRUE(completed("Boots"));
            EXPECT_FALSE(completed("Gloves"));
        }
    }
}

// A folder named like an area the user already has is filed into that area, which the service
// answers as skipped with its reason: the result says so instead of counting it as imported before.
TEST(TickTickCorpus, AFolderFiledIntoAnExistingAreaIsExplained)
{
    const ImportPlan plan = planOfFile("ticktick-v7.1-bom-crlf.csv");
    StandInService service;
    service.start();
    const quellory::testing::StandInUser user = quellory::testing::registerStandInUser(service);
    service.entities().create(QStringLiteral("areas"), user.id,
                              nlohmann::ordered_json{{"name", "work"}, {"archived_at", nullptr}});
    const ImportOutcome outcome = sent(plan, user);
    EXPECT_EQ(importCreatedTotal(outcome), planTotal(plan) - 1);
    EXPECT_EQ(outcome.skipped, 1);
    EXPECT_EQ(outcome.skipReasons, QStringList{"Filed into the existing area \"work\""});
    EXPECT_TRUE(outcome.failures.empty());
}
