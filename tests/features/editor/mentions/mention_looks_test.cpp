// The chips' looks: a mention follows its item's name from the local list, is struck once the
// service says the item is gone, asks the service once per item, and a tag shows its tag's name.

#include "features/editor/public/mention_looks.h"

#include "core/types/entity_kind.h"
#include "ui/theme/app_palette.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// name is the one saved in the mention. The tests give the item another name in the list or on the
// service and check which of the two is shown.
Json mention(const char *kind, const char *id, const char *name)
{
    return Json{{"mention", {{"type", kind}, {"id", id}, {"name", name}, {"triggerType", "at"}}}};
}

// Answers name reads from a map and records the ids in order, so a test can check how often an
// item was fetched as well as what is shown.
struct Service {
    // By id: the name the service answers, none for a 404; absent ids fail otherwise.
    std::map<QString, std::optional<QString>> items;
    QStringList asked;

    // Static and with id by value, so the coroutine's frame owns what it reads; self has to
    // outlive the task.
    static QCoro::Task<std::optional<QString>> read(Service *self, QString id)
    {
        self->asked << id;
        const auto it = self->items.find(id);
        // Thrown inside a coroutine, so the error reaches the caller when it awaits the task and
        // not at the call.
        if (it == self->items.end())
            throw std::runtime_error("unreachable");
        co_return it->second;
    }
};

// One processEvents() call handles only what is due now; going on for 20 ms also covers short
// timers and whatever they post.
void drain()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 20)
        QCoreApplication::processEvents();
}

TEST(MentionLooks, ChipsFollowTheirItemsAndStrikeThoseTheServiceLost)
{
    // Declared before looks and so destroyed after it. The sources refer to this and the other
    // locals by reference.
    Service service;
    service.items = {{"p-gone", std::nullopt}, {"p-far", QStringLiteral("Ann Far")}};
    std::map<QString, QString> people{{"p1", "Ann Lee"}, {"p2", "Annabel"}};
    bool peopleLoaded = true;
    MentionSources sources;
    // The first field says whether the list is loaded, the second holds the name if the item is in
    // it. {true, nullopt} is an item missing from a loaded list, which sends a person to the
    // service; {} means that nothing can be told yet.
    sources.localName = [&](const QString &kind, const QString &id) -> LocalItemName {
        if (kind == u"tag")
            return {true, id == u"t1" ? std::optional<QString>("Travel") : std::nullopt};
        if (kind != u"person" || !peopleLoaded)
            return {};
        const auto it = people.find(id);
        return {true, it == people.end() ? std::nullopt : std::optional(it->second)};
    };
    sources.fetchName = [&service](QString, QString id) { return Service::read(&service, std::move(id)); };
    // p2 is now called Annabel, but its alias "ANN" matches the saved "Ann" without case, so the
    // chip keeps "Ann".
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
    // Calling look() is also what starts the read of an unlisted person, so the order of the cases
    // sets the order in service.asked.
    const auto check = [&](std::initializer_list<Case> cases) {
        for (const Case &c : cases) {
            std::optional<EmbedLook> look = looks.look(c.attributes);
            if (look)
                look->color = 0; // the colours have a test of their own
            EXPECT_EQ(look, c.expected) << c.label;
        }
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
    // Lets the answer for p-gone arrive; until then its chip looked like any other.
    drain();
    EXPECT_GE(changes, 1) << "the answer redraws the chips";
    // p-far is looked up for the first time here and still shows its saved name. "Ann Far" appears
    // only after the next drain().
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
    // The mention without an id, the "planet" and the unlisted tag are absent, so none of them was
    // asked for. p-gone, p-far and p-broken were each looked at twice and appear once.
    EXPECT_EQ(service.asked, (QStringList{"p-gone", "p-far", "p-broken"}));
    // localName reads this flag by reference, so looks meets the change on its next call. p1 then
    // falls back to the saved "Ann", although "Ann Lee" was shown before.
    peopleLoaded = false;
    check({{"list not loaded", mention("person", "p1", "Ann"), {"@Ann", false, "person: Ann"}}});
}

// A priority reads "! High" (and so on) in its priority's colour of the palette in use; a mention's
// chip takes its kind's colour and a tag's chip its tag's colour, grey when it has none.
TEST(MentionLooks, PriorityMentionAndTagChipsTakeTheirColours)
{
    // Only localName is set: it has a name for whatever it is asked, so nothing has to be read
    // from the service.
    MentionSources sources;
    sources.localName = [](const QString &kind, const QString &id) -> LocalItemName {
        // Differs from the #FF0000 saved in the mention, so the test shows that the list's colour
        // wins. With full alpha it becomes 0xFF3366CC.
        if (kind == u"tag" && id == u"t1")
            return {true, QStringLiteral("Travel"), QStringLiteral("#3366CC")};
        return {true, QStringLiteral("Ann")};
    };
    MentionLooks looks(sources);
    const auto priority = [](Json value) { return Json{{"priority", {{"priority", value}}}}; };
    struct Case {
        const char *label;
        Json attributes;
        QString text;
        QString description;
        quint32 light;
        quint32 dark;
    };
    // "HIGH" is not a known value: it takes the text and colour of no priority, while the
    // description keeps the stored word. The tag with an empty id keeps its saved name; taken from
    // localName it would read "#Ann".
    const Case cases[] = {
        {"high", priority("high"), "! High", "Priority: high", AppPalette::light().priorityHigh.value,
         AppPalette::dark().priorityHigh.value},
        {"medium", priority("medium"), "! Medium", "Priority: medium", AppPalette::light().priorityMedium.value,
         AppPalette::dark().priorityMedium.value},
        {"low", priority("low"), "! Low", "Priority: low", AppPalette::light().priorityLow.value,
         AppPalette::dark().priorityLow.value},
        {"letter case counts", priority("HIGH"), "! None", "Priority: HIGH", AppPalette::light().inkTertiary.value,
         AppPalette::dark().inkTertiary.value},
        {"missing", Json{{"priority", Json::object()}}, "! None", "Priority: none", AppPalette::light().inkTertiary.value,
         AppPalette::dark().inkTertiary.value},
        {"a person", mention("person", "p1", "Ann"), "@Ann", "person: Ann", entityKindColor(u"person").argb,
         entityKindColor(u"person").argb},
        {"a goal", mention("goal", "g1", "Ann"), "@Ann", "goal: Ann", entityKindColor(u"goal").argb,
         entityKindColor(u"goal").argb},
        {"a listed tag", Json{{"tag", {{"id", "t1"}, {"name", "travel"}, {"color", "#FF0000"}}}}, "#Travel",
         "Tag: Travel", 0xFF3366CC, 0xFF3366CC},
        {"a tag without colour", Json{{"tag", {{"id", ""}, {"name", "work"}}}}, "#work", "Tag: work", 0xFF8A9199,
         0xFF8A9199},
    };
    // The same object goes from light to dark, so a colour kept from the first pass would fail in
    // the second.
    for (const bool dark : {false, true}) {
        looks.setDark(dark);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.label) + (dark ? " (dark)" : " (light)"));
            const std::optional<EmbedLook> look = looks.look(c.attributes);
            // Fatal, because the next lines dereference look.
            ASSERT_TRUE(look.has_value());
            EXPECT_EQ(look->label, c.text);
            EXPECT_EQ(look->description, c.description);
            EXPECT_EQ(look->color, dark ? c.dark : c.light);
        }
    }
}

} // namespace
} // namespace quellory
