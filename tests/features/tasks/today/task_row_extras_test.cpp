// Where a row's location chip points: the project when it is known, else the area, else the Inbox,
// and the colour read from the location's text.
#include "features/tasks/public/task_row_extras.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

std::shared_ptr<const Project> project(const char *id, const char *name, std::optional<QString> color,
                                       std::optional<QString> areaId)
{
    Project made;
    made.id = QString::fromLatin1(id);
    made.name = QString::fromUtf8(name);
    made.color = std::move(color);
    made.areaId = std::move(areaId);
    return std::make_shared<const Project>(made);
}

std::shared_ptr<const AreaWithProjects> area(const char *id, const char *name, std::optional<QString> color)
{
    AreaWithProjects made;
    made.id = QString::fromLatin1(id);
    made.name = QString::fromUtf8(name);
    made.color = std::move(color);
    return std::make_shared<const AreaWithProjects>(made);
}

TEST(TaskRowExtrasTest, AGoneProjectFallsBackToItsAreaAndThenToTheInbox)
{
    const DecodedList<Project> projects{project("garden", "Garden", QStringLiteral("#C0504D"), QStringLiteral("home"))};
    const DecodedList<AreaWithProjects> areas{area("home", "Home", QStringLiteral("587C5F"))};
    const auto some = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
    const struct {
        const char *name;
        std::optional<QString> projectId;
        std::optional<QString> areaId;
        TaskRowLocation::Kind kind;
        const char *shown;
    } cases[] = {
        {"known project", some("garden"), some("home"), TaskRowLocation::Kind::project, "Garden"},
        {"project gone, area known", some("gone"), some("home"), TaskRowLocation::Kind::area, "Home"},
        {"area only", std::nullopt, some("home"), TaskRowLocation::Kind::area, "Home"},
        {"both gone", some("gone"), some("away"), TaskRowLocation::Kind::inbox, ""},
        {"neither", std::nullopt, std::nullopt, TaskRowLocation::Kind::inbox, ""},
    };
    for (const auto &c : cases) {
        const TaskRowLocation location = resolveRowLocation(c.projectId, c.areaId, projects, areas);
        EXPECT_EQ(location.kind, c.kind) << c.name;
        EXPECT_EQ(location.name, QString::fromUtf8(c.shown)) << c.name;
    }
    EXPECT_EQ(resolveRowLocation(some("garden"), std::nullopt, projects, areas).color, QColor(0xC0, 0x50, 0x4D));
}

TEST(TaskRowExtrasTest, LocationColoursAreHexAfterEveryHashIsRemoved)
{
    EXPECT_EQ(locationChipColor(QStringLiteral("#587C5F")), QColor(0x58, 0x7C, 0x5F));
    EXPECT_EQ(locationChipColor(QStringLiteral("##587c5f")), QColor(0x58, 0x7C, 0x5F));
    EXPECT_EQ(locationChipColor(QStringLiteral("80587C5F"))->alpha(), 0x80);
    EXPECT_EQ(locationChipColor(QStringLiteral("#587C5F"))->alpha(), 255) << "six digits are opaque";
    EXPECT_FALSE(locationChipColor(QStringLiteral("not a colour")));
    EXPECT_FALSE(locationChipColor(QStringLiteral("#ABC")));
    EXPECT_FALSE(locationChipColor(std::nullopt));
}

} // namespace
} // namespace quellory
