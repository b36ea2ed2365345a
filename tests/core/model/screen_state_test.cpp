// Screen state and settings records: the fields each compares, reals by numeric value only, sets
// regardless of order, lists in order, and hashes that agree.

#include "core/model/screen_state.h"
#include "own_rule_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace quellory {
namespace {

using testing::checkEqualityCase;
using testing::compare;
using testing::EqualityCase;
using testing::expectEveryFieldCounts;
using testing::FieldChange;

// Under IEEE rules NaN is unequal to everything, itself included, so a record holding it in a
// compared field must come out unequal even to its own copy.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives a default draft exactly the listed days, inserted one by one in the order given. Two calls
// with the same days in another order therefore differ only in how their sets were filled.
HabitEditorDraft habitWithDays(std::initializer_list<int> days)
{
    HabitEditorDraft draft;
    // Days a default draft may already hold are dropped first. Without this the set could contain
    // more than the caller listed, and a case such as 1, 3 against 1, 3, 5 would no longer test
    // one extra day.
    draft.days.clear();
    for (const int day : days) {
        draft.days.insert(day);
    }
    return draft;
}

// The modifiers keep the order they are passed in, because they go into a list and not a set; the
// cases below rely on that to build presets that differ in order alone.
HotkeyPreset preset(QList<HotkeyModifier> modifiers, std::uint32_t key, QString label)
{
    return HotkeyPreset{std::move(modifiers), key, std::move(label)};
}

using enum HotkeyModifier;

class UiStateEquality : public ::testing::TestWithParam<EqualityCase> {};

// Runs once for each row of the table below; GetParam() returns the row, and the shared helper
// does the checking.
TEST_P(UiStateEquality, FollowsItsRule)
{
    checkEqualityCase(GetParam());
}

// Each row holds a description, a lambda that builds and compares two values, and whether they
// must be equal. Some rows add a fourth value for whether their hashes must match, which matters
// for unequal pairs, since equal values need equal hashes anyway. The values are built when the
// lambda is called, not while the table is initialised.
const EqualityCase uiStateCases[] = {
    {"filter drafts built separately", [] { return compare(SavedFilterDraft{}, SavedFilterDraft{}); }, true},
    {"filter draft: no colour is not an empty colour",
     [] {
         // The two drafts share name and criteria. Only the colour differs: an empty optional
         // against an optional that holds a null QString, so having a value at all is what
         // decides.
         return compare(SavedFilterDraft{"Work", std::nullopt, {}}, SavedFilterDraft{"Work", QString(), {}});
     },
     false},
    {"filter draft: criteria compare as records",
     [] {
         // The copy is taken after the tags are set and then gets them reversed, so their order is
         // the only difference. The tags are a QStringList, which compares position by position,
         // and the nested criteria carry that result up to the draft.
         SavedFilterDraft withTags;
         withTags.criteria.tagIds = QStringList{"t1", "t2"};
         SavedFilterDraft reordered = withTags;
         reordered.criteria.tagIds = QStringList{"t2", "t1"};
         return compare(withTags, reordered);
     },
     false},
    {"habit days picked in another order",
     [] {
         // Both sets end up with 1, 3 and 5. Set equality ignores the order of insertion, and the
         // hash has to ignore it too.
         return compare(habitWithDays({1, 3, 5}), habitWithDays({5, 1, 3}));
     },
     true},
    {"habit days: one day more",
     [] {
         return compare(habitWithDays({1, 3}), habitWithDays({1, 3, 5}));
     },
     false},
    {"goal draft: no target date is not a date",
     [] {
         // Only the optional date is filled in, so a draft without a date is compared with one
         // that is otherwise the same.
         GoalEditorDraft dated;
         dated.targetDate = DateTime::local(2024, 3, 9);
         return compare(GoalEditorDraft{}, dated);
     },
     false},
    {"deadline days in the same order",
     [] {
         // Both lists are assigned explicitly, so this case keeps its meaning even if the default
         // days change.
         DeadlineReminderSettings a;
         DeadlineReminderSettings b;
         a.daysBefore = QList<int>{0, 1};
         b.daysBefore = QList<int>{0, 1};
         return compare(a, b);
     },
     true},
    {"deadline days in another order",
     [] {
         // The default list is 0, 1, so reversing it changes nothing but the order. Unlike the
         // habit days this is a list, and the row also expects the hashes to differ.
         DeadlineReminderSettings reversed;
         reversed.daysBefore = QList<int>{1, 0};
         return compare(DeadlineReminderSettings{}, reversed);
     },
     false, false},
    {"daily note reminder: another minute",
     [] {
         // 08:00 against 08:01 with the same flag, so the nested time has to be compared down to
         // the minute.
         return compare(DailyNoteReminderSettings{true, {8, 0}}, DailyNoteReminderSettings{true, {8, 1}});
     },
     false},
    {"daily note reminder: same flag and time",
     [] {
         return compare(DailyNoteReminderSettings{true, {21, 30}}, DailyNoteReminderSettings{true, {21, 30}});
     },
     true},
    {"panel layout with a NaN width is unequal to itself",
     [] {
         // Every other field matches, since the layout is compared with itself. The NaN width
         // alone makes the result false, so equality must not take a shortcut for identical
         // objects.
         PanelLayout layout;
         layout.windowWidth = kNaN;
         return compare(layout, layout);
     },
     false},
    {"panel layout: 0.0 and -0.0 widths",
     [] {
         // Reals compare by numeric value, and 0.0 == -0.0 although their bits differ. Because the
         // two layouts are equal, their hashes must also agree, which a hash over the raw bits
         // would break.
         PanelLayout negativeZero;
         negativeZero.aiWidth = -0.0;
         return compare(PanelLayout{}, negativeZero);
     },
     true},
    {"label key: weight 400 given or left out",
     [] {
         // A weight left out is replaced by 400 when the key is made, so both calls yield the same
         // stored weight and one key.
         return compare(GraphLabelKey::of("Ada", 12, 0xff000000u, 400),
                        GraphLabelKey::of("Ada", 12, 0xff000000u, std::nullopt));
     },
     true},
    {"label key: another weight",
     [] {
         // The omitted weight becomes 400, so this compares 700 with 400.
         return compare(GraphLabelKey::of("Ada", 12, 0xff000000u, 700),
                        GraphLabelKey::of("Ada", 12, 0xff000000u, std::nullopt));
     },
     false},
    {"label key: no maximum width is not zero",
     [] {
         // The last argument is the maximum width. An empty optional means no limit was given,
         // while 0.0 is a limit, so the two must not be merged.
         return compare(GraphLabelKey::of("Ada", 12, 0xff000000u, {}, {}, std::nullopt),
                        GraphLabelKey::of("Ada", 12, 0xff000000u, {}, {}, 0.0));
     },
     false},
    {"label key: a NaN maximum width is unequal to itself",
     [] {
         // The NaN sits inside an optional here. Two filled optionals compare their contents, so
         // the key is still unequal to itself.
         const auto key = GraphLabelKey::of("Ada", 12, 0xff000000u, {}, {}, kNaN);
         return compare(key, key);
     },
     false},
    {"history entry: whole graph is not a focused item",
     [] { return compare(GraphHistoryEntry{}, GraphHistoryEntry{QStringLiteral("task:t1")}); }, false},
    {"history entry: another view",
     [] {
         // Focus and density are the same in both entries, which leaves the view mode as the only
         // difference.
         return compare(GraphHistoryEntry{std::nullopt, GraphDensity::all, GraphViewMode::items},
                        GraphHistoryEntry{std::nullopt, GraphDensity::all, GraphViewMode::constellation});
     },
     false},
    {"graph context: same entity and scope",
     [] {
         return compare(GraphContext{"task", "t1", GraphDensity::direct},
                        GraphContext{"task", "t1", GraphDensity::direct});
     },
     true},
    {"graph context: another scope",
     [] {
         return compare(GraphContext{"task", "t1", GraphDensity::direct},
                        GraphContext{"task", "t1", GraphDensity::nearby});
     },
     false},
    {"hotkey presets differing only in the key's label",
     [] {
         // The same key can carry a different label from one keyboard layout to another. The label
         // is for display only, so equality leaves it out, and the hash must do so as well.
         return compare(preset({meta, shift}, 0x7002C, "Space"), preset({meta, shift}, 0x7002C, "Leertaste"));
     },
     true},
    {"hotkey presets with the modifiers in another order",
     [] {
         // Key and label are the same, but the modifiers are a list, so their order counts in both
         // equality and hash.
         return compare(preset({meta, shift}, 0x70004, "A"), preset({shift, meta}, 0x70004, "A"));
     },
     false, false},
    {"hotkey presets with another key",
     [] {
         return compare(preset({meta, shift}, 0x70004, "A"), preset({meta, shift}, 0x70017, "A"));
     },
     false},
    {"empty connections summaries", [] { return compare(ConnectionsSummary{}, ConnectionsSummary{}); }, true},
};

// Without this the parameterised test above would have no rows to run. No name generator is
// passed, so gtest numbers the tests by position, as in Cases/UiStateEquality.FollowsItsRule/0,
// and a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, UiStateEquality, ::testing::ValuesIn(uiStateCases));

// Each entry names a field and changes that field alone on a starting value. The new value has to
// differ from the starting one, or the entry would prove nothing. A field added to one of these
// records needs an entry here too.
TEST(UiStateFields, EveryFieldTakesPart)
{
    expectEveryFieldCounts<SavedFilterDraft>(
        {}, {{"name", [](auto &d) { d.name = "x"; }},
             {"color", [](auto &d) { d.color = "#FF0000"; }},
             {"criteria", [](auto &d) { d.criteria.completionStatus = CompletionStatus::completed; }}});
    // The target value is text in this draft, hence "1" and not a number. The date starts out
    // empty, so any date is a change.
    expectEveryFieldCounts<GoalEditorDraft>(
        {}, {{"title", [](auto &d) { d.title = "x"; }},
             {"description", [](auto &d) { d.description = "x"; }},
             {"goalType", [](auto &d) { d.goalType = "x"; }},
             {"targetValue", [](auto &d) { d.targetValue = "1"; }},
             {"unit", [](auto &d) { d.unit = "km"; }},
             {"targetDate", [](auto &d) { d.targetDate = DateTime::local(2024); }}});
    // Adding 6 to the days counts as a change only while the default set lacks it, since inserting
    // an element that is already there leaves a set as it was.
    expectEveryFieldCounts<HabitEditorDraft>({},
                                             {{"title", [](auto &d) { d.title = "x"; }},
                                              {"unit", [](auto &d) { d.unit = "x"; }},
                                              {"target", [](auto &d) { d.target = "2"; }},
                                              {"measured", [](auto &d) { d.measured = true; }},
                                              {"quit", [](auto &d) { d.quit = true; }},
                                              {"schedule", [](auto &d) { d.schedule = "times"; }},
                                              {"days", [](auto &d) { d.days.insert(6); }},
                                              {"period", [](auto &d) { d.period = "month"; }},
                                              {"times", [](auto &d) { d.times = 4; }},
                                              {"interval", [](auto &d) { d.interval = 4; }},
                                              {"afterCompletion", [](auto &d) { d.afterCompletion = true; }},
                                              {"sameDayOk", [](auto &d) { d.sameDayOk = true; }},
                                              {"color", [](auto &d) { d.color = "#00FF00"; }},
                                              {"icon", [](auto &d) { d.icon = "star"; }}});
    expectEveryFieldCounts<AreaProjectEditorDraft>({}, {{"name", [](auto &d) { d.name = "x"; }},
                                                        {"color", [](auto &d) { d.color = "#000000"; }},
                                                        {"icon", [](auto &d) { d.icon = "folder"; }}});
    // The defaults are enabled, 09:00 and days 0, 1. That is why the flag is switched off here,
    // the hour becomes 10, the minute 1, and a third day is appended.
    expectEveryFieldCounts<DeadlineReminderSettings>(
        {}, {{"enabled", [](auto &s) { s.enabled = false; }},
             {"hour", [](auto &s) { s.time.hour = 10; }},
             {"minute", [](auto &s) { s.time.minute = 1; }},
             {"daysBefore", [](auto &s) { s.daysBefore.append(2); }}});
    // The flags are all set to true and the widths to 1, so each entry depends on a default of
    // false or on a width other than 1.
    expectEveryFieldCounts<PanelLayout>({}, {{"windowWidth", [](auto &l) { l.windowWidth = 1; }},
                                             {"sidebarCollapsed", [](auto &l) { l.sidebarCollapsed = true; }},
                                             {"canShowAi", [](auto &l) { l.canShowAi = true; }},
                                             {"aiOpen", [](auto &l) { l.aiOpen = true; }},
                                             {"aiDocked", [](auto &l) { l.aiDocked = true; }},
                                             {"aiWidth", [](auto &l) { l.aiWidth = 1; }},
                                             {"maxAiWidth", [](auto &l) { l.maxAiWidth = 1; }},
                                             {"contentWidth", [](auto &l) { l.contentWidth = 1; }},
                                             {"canDockDetail", [](auto &l) { l.canDockDetail = true; }},
                                             {"detailVisible", [](auto &l) { l.detailVisible = true; }},
                                             {"detailDocked", [](auto &l) { l.detailDocked = true; }},
                                             {"detailWidth", [](auto &l) { l.detailWidth = 1; }},
                                             {"maxDetailWidth", [](auto &l) { l.maxDetailWidth = 1; }}});
    // The starting key comes from the factory, so its weight is already 400 and 500 is a real
    // change. The entries then write the fields directly, past the factory and its default.
    expectEveryFieldCounts<GraphLabelKey>(GraphLabelKey::of("Ada", 12, 0xff000000u, {}),
                                          {{"text", [](auto &k) { k.text = "Bo"; }},
                                           {"fontSize", [](auto &k) { k.fontSize = 13; }},
                                           {"color", [](auto &k) { k.color = 0xffffffffu; }},
                                           {"fontWeight", [](auto &k) { k.fontWeight = 500; }},
                                           {"fontFamily", [](auto &k) { k.fontFamily = "Inter"; }},
                                           {"maxWidth", [](auto &k) { k.maxWidth = 80; }}});
    // A default context has no entity, so clearing the identifier there would change nothing.
    // Starting from a filled context makes the step to an empty optional count.
    expectEveryFieldCounts<GraphContext>({QStringLiteral("task"), QStringLiteral("t1"), GraphDensity::direct},
                                         {{"entityType", [](auto &c) { c.entityType = "note"; }},
                                          {"entityId", [](auto &c) { c.entityId = std::nullopt; }},
                                          {"scope", [](auto &c) { c.scope = GraphDensity::nearby; }}});
    expectEveryFieldCounts<ConnectionsSummary>(
        {}, {{"loaded", [](auto &s) { s.loaded = true; }},
             {"establishedCount", [](auto &s) { s.establishedCount = 1; }},
             {"possibleMatchCount", [](auto &s) { s.possibleMatchCount = 1; }},
             {"possibleMatchesListed", [](auto &s) { s.possibleMatchesListed = true; }},
             {"hasMore", [](auto &s) { s.hasMore = true; }},
             {"hasError", [](auto &s) { s.hasError = true; }}});
}

TEST(UiStateHash, FollowsTheOrderedCombinations)
{
    // The deadline settings: the flag, the time (hour and minute combined), the days in order.
    const DeadlineReminderSettings deadline;
    // The expected value is written out from the default settings: true, then 9 and 0 combined on
    // their own, then the list 0, 1. Flattening the inner pair or swapping parts would give
    // another combination.
    EXPECT_EQ(deadline.hashCode(),
              orderedHash({hashOf(true), orderedHash({hashOf(9), hashOf(0)}), hashOf(QList<int>{0, 1})}));
    // A hotkey preset: the key, then its modifiers in order; the label takes no part.
    EXPECT_EQ(preset({meta, shift}, 0x7002C, "Space").hashCode(),
              orderedHash({hashOf(std::uint32_t(0x7002C)), hashOf(QList<HotkeyModifier>{meta, shift})}));
    // The weight's default is stored, so it hashes like a weight of 400.
    const auto key = GraphLabelKey::of("Ada", 12, 0xff000000u, std::nullopt);
    // Checks the stored field itself, so the hash below cannot match merely because an empty
    // weight was treated specially while hashing.
    EXPECT_EQ(key.fontWeight, 400);
    // The order is text, size, colour, weight, family, maximum width. The size is hashed as the
    // real 12.0 although the call passes 12, and the two optionals left empty each contribute the
    // fixed no-value hash.
    EXPECT_EQ(key.hashCode(), orderedHash({hashOf(QStringLiteral("Ada")), hashOf(12.0), hashOf(0xff000000u),
                                           hashOf(400), kNoValueHash, kNoValueHash}));
}

TEST(UiStateHash, WorksAsContainerKeys)
{
    // A lookup succeeds only if hash and equality agree. The stored key was given 400 and the one
    // looked up leaves the weight out, yet it must be found.
    std::unordered_set<GraphLabelKey> laidOut{GraphLabelKey::of("Ada", 12, 0xff000000u, 400)};
    EXPECT_TRUE(laidOut.contains(GraphLabelKey::of("Ada", 12, 0xff000000u, std::nullopt)));
    // Half a unit of font size makes another key, so sizes must not be rounded to whole numbers.
    EXPECT_FALSE(laidOut.contains(GraphLabelKey::of("Ada", 12.5, 0xff000000u, std::nullopt)));

    // The two presets differ only in the label, "A" against "a". Since that takes no part, the
    // second is a duplicate and the set keeps one element.
    const QSet<HotkeyPreset> presets{preset({meta, shift}, 0x70004, "A"),
                                     preset({meta, shift}, 0x70004, "a")};
    EXPECT_EQ(presets.size(), 1);
}

TEST(UiStateText, PrintsNameAndFields)
{
    // Hour and minute are padded to two digits, so 8 and 5 print as 08:05. The extra parentheses
    // are needed because the preprocessor would otherwise split the macro argument at the comma
    // inside the braces.
    EXPECT_EQ((TimeOfDay{8, 5}.toString()), "TimeOfDay(08:05)");
    EXPECT_EQ(DailyNoteReminderSettings{}.toString(),
              "DailyNoteReminderSettings(enabled: false, time: TimeOfDay(08:00))");
    EXPECT_EQ(DeadlineReminderSettings{}.toString(),
              "DeadlineReminderSettings(enabled: true, time: TimeOfDay(09:00), daysBefore: [0, 1])");
    // Empty optionals print as null, and enum values carry the name of their type.
    EXPECT_EQ(GraphContext{}.toString(),
              "GraphContext(entityType: null, entityId: null, scope: GraphDensity.all)");
    // The key prints in decimal: 0x70004 is 7 * 65536 + 4 = 458756. The label does appear in the
    // text, although equality and hash ignore it.
    EXPECT_EQ(
        preset({control, shift}, 0x70004, "A").toString(),
        "HotkeyPreset(modifiers: [HotkeyModifier.control, HotkeyModifier.shift], key: 458756, keyLabel: A)");
}

TEST(AreaProjectEditorDraftKey, NamesTheEditedItem)
{
    // Without an identifier the key falls back to the word new, so all drafts for a new area share
    // one key.
    EXPECT_EQ(AreaProjectEditorDraft::areaKey(std::nullopt), "area:new");
    EXPECT_EQ(AreaProjectEditorDraft::areaKey(QStringLiteral("a1")), "area:a1");
    // A new project has no identifier yet, so its area is added to the key, which keeps
    // new-project drafts in different areas apart. Once the project exists its own identifier is
    // enough, and the area passed in is ignored.
    EXPECT_EQ(AreaProjectEditorDraft::projectKey(std::nullopt, "a1"), "project:new:a1");
    EXPECT_EQ(AreaProjectEditorDraft::projectKey(QStringLiteral("p1"), "a1"), "project:p1");
}

} // namespace
} // namespace quellory
