/*
 * Checks the enumeration tables that give members their names, indexes, text forms and JSON words.
 * One generic pass walks the AllEnumerations tuple at compile time and applies the same rules to
 * each type in it, so an enumeration added to that tuple is covered without a new test. The
 * remaining tests pin particular spellings, orders and fallbacks that the generic pass cannot
 * know. A small local enumeration and some deliberately bad tables cover custom words and
 * validation.
 */
#include "core/types/enums.h"
#include "core/types/value_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <type_traits>

using namespace quellory;

namespace {

// The pointer carries only the tuple's type list for deduction and is not dereferenced, so passing
// null is fine. The fold calls the visitor once per type, in tuple order, with an empty tag in
// place of an enumeration value.
template <typename Visitor, typename... Enums>
void forEachEnumeration(std::tuple<Enums...> *, Visitor &&visit)
{
    (visit(std::type_identity<Enums>{}), ...);
}

template <typename Visitor> void forEachEnumeration(Visitor &&visit)
{
    forEachEnumeration(static_cast<AllEnumerations *>(nullptr), visit);
}

} // namespace

// Built once by the test and shared by reference, so the expressions are not rebuilt for each
// enumeration. \A and \z pin the whole string, and unlike $ they do not let a trailing newline
// pass. A type name may start with one underscore, as _ReplayStep does. A member name may hold
// none, so delete_ has to print as delete.
struct NamePatterns {
    QRegularExpression typeName{QStringLiteral("\\A_?[A-Z][A-Za-z0-9]*\\z")};
    QRegularExpression memberName{QStringLiteral("\\A[a-z][A-Za-z0-9]*\\z")};
    QRegularExpression jsonWord{QStringLiteral("\\A[a-z][a-z0-9_]*\\z")};
};

// One function per enumeration rather than one body inlined 170 times: keeps this file quick to
// compile under the sanitizers.
template <typename E> [[gnu::noinline]] void checkEnumeration(const NamePatterns &patterns, QSet<QString> &typeNames)
{
    const QString typeName = enumTypeName<E>();
    SCOPED_TRACE(typeName.toStdString());
    EXPECT_TRUE(patterns.typeName.match(typeName).hasMatch());
    EXPECT_FALSE(typeNames.contains(typeName)) << "two enumerations print the same name";
    typeNames.insert(typeName);
    EXPECT_GT(enumCount<E>(), 0u);

    // Words must be unique only within one enumeration, so this set is local, while typeNames
    // comes from the caller and spans all of them.
    QSet<QString> jsonWords;
    int position = 0;
    for (const E value : enumValues<E>()) {
        const QString name = enumName(value);
        SCOPED_TRACE(name.toStdString());
        // Indexes must run 0, 1, 2 without gaps in the order enumValues lists the members.
        EXPECT_EQ(enumIndex(value), position++);
        EXPECT_TRUE(patterns.memberName.match(name).hasMatch());
        EXPECT_EQ(enumFromName<E>(name), value);
        EXPECT_EQ(enumText(value), typeName + QLatin1Char('.') + name);

        const QString word = enumJsonWord(value);
        EXPECT_TRUE(patterns.jsonWord.match(word).hasMatch()) << word.toStdString();
        EXPECT_FALSE(jsonWords.contains(word));
        jsonWords.insert(word);
        EXPECT_EQ(enumFromJsonWord<E>(word), value);
        EXPECT_EQ(enumFromJson<E>(enumToJson(value)), value);
    }
    // An unknown or empty name gives an empty result and does not throw.
    EXPECT_EQ(enumFromName<E>(u"noSuchMember"), std::nullopt);
    EXPECT_EQ(enumFromName<E>(u""), std::nullopt);
}

TEST(Enumerations, EveryMemberRoundTripsThroughNameTextAndJson)
{
    const NamePatterns patterns;
    QSet<QString> typeNames;
    // The template lambda recovers the type from the tag. Capturing typeNames by reference lets
    // names gather across visits, which the duplicate check relies on.
    forEachEnumeration([&]<typename E>(std::type_identity<E>) { checkEnumeration<E>(patterns, typeNames); });
}

TEST(Enumerations, TextFormNamesTheEnumerationAndTheMember)
{
    EXPECT_EQ(enumText(CircuitState::halfOpen), "CircuitState.halfOpen");
    EXPECT_EQ(enumText(internal::ReplayStep::next), "_ReplayStep.next");
    // Shared member names print apart by their enumeration.
    EXPECT_EQ(enumText(MentionForm::at), "MentionForm.at");
    EXPECT_EQ(enumText(MentionTriggerType::at), "MentionTriggerType.at");
    EXPECT_EQ(enumText(MentionTriggerKind::hash), "MentionTriggerKind.hash");
    EXPECT_EQ(enumText(WeatherViewMode::today), "WeatherViewMode.today");
    EXPECT_EQ(enumText(DueDatePreset::today), "DueDatePreset.today");
    // Both members are called past, so only the enumeration's name can tell the two texts apart.
    EXPECT_NE(enumText(DeadlineState::past), enumText(internal::DeadlineUrgency::past));
    // A member named by a C++ keyword prints without the trailing underscore it has in code.
    EXPECT_EQ(enumText(EntityWrite::delete_), "EntityWrite.delete");
    EXPECT_EQ(enumFromName<BlockAction>(u"delete"), BlockAction::delete_);
    EXPECT_EQ(enumFromName<BlockAction>(u"delete_"), std::nullopt);
    // Names match exactly.
    EXPECT_EQ(enumFromName<CircuitState>(u"HalfOpen"), std::nullopt);
}

TEST(Enumerations, IndexesFollowTheFixedDeclarationOrder)
{
    // Pinning a late position as well as the first catches insertions: a member placed before high
    // would move it off 3.
    EXPECT_EQ(enumIndex(TaskPriority::none), 0);
    EXPECT_EQ(enumIndex(TaskPriority::high), 3);
    EXPECT_EQ(enumIndex(ReminderKind::task), 0);
    EXPECT_EQ(enumIndex(ReminderKind::snooze), 3);
    constexpr auto sorts = enumValues<TaskSortOption>();
    EXPECT_EQ(sorts.front(), TaskSortOption::manual);
    EXPECT_EQ(sorts.back(), TaskSortOption::dateCreatedAsc);
    // Being a static_assert, this also proves that names can be read in constant expressions.
    static_assert(enumNameView(CustomTone::deep) == "deep");
}

TEST(Enumerations, JsonWordsAreSnakeCase)
{
    // A capital becomes an underscore and its lower-case letter, so halfOpen gives half_open. A
    // digit does not start a new word: next7Days gives next7_days, and heading1 stays in one
    // piece.
    const struct {
        QString word;
        QString expected;
    } cases[] = {
        {enumJsonWord(CircuitState::halfOpen), "half_open"},
        {enumJsonWord(MemoryTier::onThisDay), "on_this_day"},
        {enumJsonWord(DueDatePreset::noDate), "no_date"},
        {enumJsonWord(AnalyticsEventType::aiActionExecuted), "ai_action_executed"},
        {enumJsonWord(EditorTextBlock::todoList), "todo_list"},
        {enumJsonWord(EditorTextBlock::heading1), "heading1"},
        {enumJsonWord(NavDestinationId::next7Days), "next7_days"},
        {enumJsonWord(MemoryFeedbackReason::dontShowTopic), "dont_show_topic"},
        {enumJsonWord(TaskPriority::none), "none"},
        {enumJsonWord(EntityWrite::delete_), "delete"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.word, c.expected);
    }
}

TEST(Enumerations, ReadersApplyTheirFallbacks)
{
    // Tables with a fallback read unknown, missing and non-text values as it.
    EXPECT_EQ(enumFromJson<MemoryTier>(Json("last_decade")), MemoryTier::monthsAgo);
    EXPECT_EQ(enumFromJson<MemoryTier>(Json("this_week")), MemoryTier::thisWeek);
    EXPECT_EQ(enumFromJson<TaskPriority>(Json()), TaskPriority::none);
    EXPECT_EQ(enumFromJson<TaskPriority>(Json(3)), TaskPriority::none);
    // Without one the reader refuses, unless the caller gives its own.
    EXPECT_THROW(enumFromJson<CompletionStatus>(Json("ACTIVE")), EnumWordError);
    EXPECT_THROW(enumFromJson<ChatRole>(Json("robot")), EnumWordError);
    EXPECT_THROW(enumFromJson<ChatRole>(Json()), EnumWordError);
    EXPECT_EQ(enumFromJson<ChatRole>(Json("robot"), ChatRole::user), ChatRole::user);
    // The try form reports a refusal as an empty result where the plain reader throws. Case
    // counts, so Tool is refused.
    EXPECT_EQ(tryEnumFromJson<ChatRole>(Json("tool")), ChatRole::tool);
    EXPECT_EQ(tryEnumFromJson<ChatRole>(Json("Tool")), std::nullopt);
    // The member name is not the wire word.
    EXPECT_EQ(enumFromJsonWord<CircuitState>(u"halfOpen"), std::nullopt);
    // The fallback applies only to unknown words. This one is known, so closed is not returned.
    EXPECT_EQ(enumFromJsonWord<CircuitState>(u"half_open", CircuitState::closed), CircuitState::halfOpen);
}

namespace {

enum class Unit { metric, imperial };
// Declared beside Unit so that argument-dependent lookup can find it from the header's templates,
// which come earlier in the translation unit.
constexpr auto describeEnum(Unit)
{
    // The optional third entry sets the JSON word. A row without it derives the word from the
    // member name, so imperial stays imperial.
    return enumTable<Unit>("Unit", {
                                       {Unit::metric, "metric", "si"},
                                       {Unit::imperial, "imperial"},
                                   });
}

} // namespace

TEST(Enumerations, ARowMayGiveItsOwnJsonWord)
{
    EXPECT_EQ(enumJsonWord(Unit::metric), "si");
    EXPECT_EQ(enumFromJsonWord<Unit>(u"si"), Unit::metric);
    // A given word replaces the derived one and is not an extra spelling, so the member name no
    // longer reads back. The text form below still uses the name.
    EXPECT_EQ(enumFromJsonWord<Unit>(u"metric"), std::nullopt);
    EXPECT_EQ(enumToJson(Unit::imperial), Json("imperial"));
    EXPECT_EQ(textOf(Unit::metric), "Unit.metric");
}

TEST(Enumerations, TablesOutOfDeclarationOrderAreRejected)
{
    // Each bad table breaks one rule: the first lists b, whose value is 1, ahead of a, and the
    // second uses the name a twice. The check returns false and does not stop compilation, which
    // is what lets a static_assert state the rejection.
    enum class Swapped { a, b };
    constexpr auto swapped = enumTable<Swapped>("Swapped", {{Swapped::b, "b"}, {Swapped::a, "a"}});
    constexpr auto duplicate = enumTable<Swapped>("Swapped", {{Swapped::a, "a"}, {Swapped::b, "a"}});
    constexpr auto sound = enumTable<Swapped>("Swapped", {{Swapped::a, "a"}, {Swapped::b, "b"}});
    static_assert(!detail::isWellFormedEnumTable(swapped));
    static_assert(!detail::isWellFormedEnumTable(duplicate));
    static_assert(detail::isWellFormedEnumTable(sound));
}
