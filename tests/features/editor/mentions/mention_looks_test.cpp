// The chips' looks: a mention follows its item's name from the local list, is struck once the
// service says the item is gone, asks the service once per item, and a tag shows its tag's name.

#include "features/editor/mentions/mention_looks.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

Json mention(const char *kind, const char *id, const char *name)
{
    return Json{{"mention", {{"type", kind}, {"id", id}, {"name", name}, {"triggerType", "at"}}}};
}

struct Service {
    // By id: the name the service answers, none for a 404; absent ids fail otherwise.
    std::map<QString, std::optional<QString>> items;
    QStringList asked;

    static QCoro::Task<std::optional<QString>> read(Service *self, QString id)
    {
        self->asked << id;
        const auto it = self->items.find(id);
        if (it == self->items.end())
            throw std::runtime_error("unreachable");
        co_return it->second;
    }
};

void drain()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 20)
        QCoreApplication::processEvents();
}

TEST(MentionLooks, ChipsFollowTheirItemsAndStrikeThoseTheServiceLost)
{
    Service service;
    service.items = {{"p-gone", std::nullopt}, {"p-far", QStringLiteral("Ann Far")}};
    std::map<QString, QString> people{{"p1", "Ann Lee"}, {"p2", "Annabel"}};
    bool peopleLoaded = true;
    MentionSources sources;
    sources.localName = [&](const QString &kind, const QString &id) -> LocalItemName {
        if (kind == u"tag")
            return {true, id == u"t1" ? std::optional<QString>("Travel") : std::nullopt};
        if (kind != u"person" || !peopleLoaded)
            return {};
        const auto it = people.find(id);
        return {true, it == people.end() ? std::nullopt : std::optional(it->second)};
    };
    sources.fetchName = [&service](QString, QString id) { return Service::read(&service, std::move(id)); };
    sources.aliases = [](const QString &, const QString &id) -> std::optional<QStringList> {
        return id == u"p2" ? QStringList{"ANN"} : QStringList();
    };
    MentionLooks looks(sources);
    int changes = 0;
    QObject::connect(&looks, &MentionLooks::changed, [&] { ++changes; });

    struct Case {
        const char *label;
        Json attributes;
        EmbedLook expected;
    };
    const auto check = [&](std::initializer_list<Case> cases) {
        for (const Case &c : cases)
            EXPECT_EQ(looks.look(c.attributes), c.expected) << c.label;
    };
    check({
        {"renamed", mention("person", "p1", "Ann"), {"@Ann Lee", false, "person: Ann Lee"}},
        {"mentioned by an alias", mention("person", "p2", "Ann"), {"@Ann", false, "person: Ann"}},
        {"not in the list: asked", mention("person", "p-gone", "Ann"), {"@Ann", false, "person: Ann"}},
        {"no id", mention("person", "", "Ann"), {"@Ann", false, "person: Ann"}},
        {"not a mentionable kind", mention("planet", "x", "Mars"), {"@Mars", false, "planet: Mars"}},
        {"a tag renamed",
         Json{{"tag", {{"id", "t1"}, {"name", "travel"}}}},
         {"#Travel", false, "Tag: Travel"}},
        {"a tag not listed", Json{{"tag", {{"id", "t9"}, {"name", "work"}}}}, {"#work", false, "Tag: work"}},
    });
    EXPECT_FALSE(looks.look(Json{{"priority", {{"priority", "high"}}}})) << "another embed keeps its chip";
    drain();
    EXPECT_GE(changes, 1) << "the answer redraws the chips";
    check({
        {"gone on the service", mention("person", "p-gone", "Ann"), {"@Ann", true, "Deleted person: Ann"}},
        {"found on the service", mention("person", "p-far", "Ann"), {"@Ann", false, "person: Ann"}},
    });
    drain();
    check({{"found on the service, renamed",
            mention("person", "p-far", "Ann"),
            {"@Ann Far", false, "person: Ann Far"}}});
    // Failed reads are not asked again either; each item was asked once.
    check({{"a failing read", mention("person", "p-broken", "Bo"), {"@Bo", false, "person: Bo"}}});
    drain();
    check({{"a failing read again", mention("person", "p-broken", "Bo"), {"@Bo", false, "person: Bo"}}});
    EXPECT_EQ(service.asked, (QStringList{"p-gone", "p-far", "p-broken"}));
    peopleLoaded = false;
    check({{"list not loaded", mention("person", "p1", "Ann"), {"@Ann", false, "person: Ann"}}});
}

} // namespace
} // namespace quellory
