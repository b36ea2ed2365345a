// Where meeting notes are filed: the stored key's text form both ways, the choices over the area
// tree, and a stored destination that is gone resolving to the Inbox.
#include "features/settings/public/meeting_note_location.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Checks where meeting notes go through plain functions: a key read into a destination and written
// back, an area tree turned into a list of options, and a stored key resolved against those
// options. homeTree() builds the tree used: Home with the project Garden and its subproject Raised
// bed, then Work. The options come first and resolution second, because a stored destination
// counts only while it is among the options.
AreaWithProjectsList homeTree()
{
    auto subproject = std::make_shared<Project>();
    subproject->id = QStringLiteral("bed");
    subproject->name = QStringLiteral("Raised bed");
    auto garden = std::make_shared<ProjectWithSubprojects>();
    garden->id = QStringLiteral("garden");
    garden->name = QStringLiteral("Garden");
    garden->areaId = QStringLiteral("home");
    garden->subprojects.push_back(subproject);
    auto home = std::make_shared<AreaWithProjects>();
    home->id = QStringLiteral("home");
    home->name = QStringLiteral("Home");
    home->icon = QStringLiteral("house");
    home->projects.push_back(garden);
    // Work gets no icon and no projects, so its option has to come out without an icon.
    auto work = std::make_shared<AreaWithProjects>();
    work->id = QStringLiteral("work");
    work->name = QStringLiteral("Work");
    return {home, work};
}

TEST(MeetingNoteLocation, KeysReadBackToTheirDestinationAndAProjectWinsOverItsArea)
{
    // nullopt means the key could not be read, which differs from the Inbox, a destination with
    // neither id set. A prefix without an id, a bare "project" and a capital in "Inbox" are all
    // refused.
    const struct {
        const char *key;
        std::optional<EventNoteDestination> destination;
    } cases[] = {
        {"inbox", EventNoteDestination{}},
        {"area:home", EventNoteDestination{QStringLiteral("home"), std::nullopt}},
        {"project:garden", EventNoteDestination{std::nullopt, QStringLiteral("garden")}},
        {"area:", std::nullopt},
        {"project", std::nullopt},
        {"Inbox", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[key, destination] : cases) {
        EXPECT_EQ(parseEventNoteDestination(QString::fromLatin1(key)), destination) << key;
        // Only a key that was read has a destination to write back, and it must give the same text
        // again.
        if (destination)
            EXPECT_EQ(eventNoteDestinationKey(*destination), QString::fromLatin1(key));
    }
    EXPECT_EQ(eventNoteDestinationKey({QStringLiteral("home"), QStringLiteral("garden")}), QStringLiteral("project:garden"));
}

TEST(MeetingNoteLocation, ChoicesFollowTheTreeAndAGoneDestinationIsTheInbox)
{
    const auto options = eventNoteDestinationOptions(homeTree());
    std::vector<std::tuple<QString, int, std::optional<QString>>> seen;
    for (const auto &option : options)
        seen.emplace_back(option.label, option.depth, option.areaIcon);
    // The options run depth first in tree order: the Inbox and the areas at depth 0, a project at
    // 1, a subproject at 2.
    const std::vector<std::tuple<QString, int, std::optional<QString>>> expected{
        {QStringLiteral("Inbox"), 0, std::nullopt},
        {QStringLiteral("Home"), 0, QStringLiteral("house")},
        {QStringLiteral("Garden"), 1, std::nullopt},
        {QStringLiteral("Raised bed"), 2, std::nullopt},
        {QStringLiteral("Work"), 0, std::nullopt}};
    EXPECT_EQ(seen, expected);

    // "area:garden" falls back to the Inbox although the id garden exists, because it belongs to a
    // project: kind and id must both match.
    const struct {
        const char *key;
        EventNoteDestination resolved;
    } cases[] = {
        {"project:bed", {std::nullopt, QStringLiteral("bed")}},
        {"area:work", {QStringLiteral("work"), std::nullopt}},
        {"project:deleted", {}},
        {"area:garden", {}},
        {"nonsense", {}},
    };
    for (const auto &[key, resolved] : cases)
        EXPECT_EQ(resolvedEventNoteDestination(QString::fromLatin1(key), options), resolved) << key;
    EXPECT_EQ(resolvedEventNoteDestination(QStringLiteral("area:work"), eventNoteDestinationOptions({})),
              EventNoteDestination{}) << "before the areas load only the Inbox is offered";
}

} // namespace
} // namespace quellory
