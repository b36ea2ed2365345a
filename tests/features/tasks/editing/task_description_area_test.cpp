// The description area's height and text shape, and the save-status line's texts.

#include "features/tasks/editing/block_description_editor.h"
#include "features/tasks/editing/task_save_status.h"

#include "core/api/api_error.h"
#include "features/editor/public/document_loading.h"
#include "features/tasks/public/task_json.h"
#include "ui/controls/save_status.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// At 700 wide and scale 1 a line holds 100 characters and is 24 high, with 16 added around the
// text. Lengths 0, 150 and 40 take 1, 2 and 1 lines: 96, plus two gaps of 4, plus 16 makes 120. A
// length of 250 takes 3 lines, or 88, and is raised to 96. An empty description has the lower
// minimum of 48.
TEST(TaskDescriptionAreaTest, TheEditorIsAsTallAsItsTextWithinItsBounds)
{
    struct Case {
        const char *name;
        std::vector<qsizetype> paragraphs;
        qreal width;
        qreal windowHeight;
        bool empty;
        qreal height;
    };
    const std::vector<Case> cases{
        {"one long paragraph: 3 lines, held at the 4-line minimum", {250}, 700, 800, false, 96},
        {"three paragraphs with their gaps", {0, 150, 40}, 700, 800, false, 120},
        {"an empty description", {0}, 700, 800, true, 48},
        {"no paragraphs at all count as one line", {}, 700, 800, true, 48},
        {"a narrow width still fits 20 characters a line", {200}, 100, 800, false, 10 * 24 + 16},
        {"a wide one at most 200", {2000}, 2000, 800, false, 10 * 24 + 16},
        {"a short window stops growing at 240", {5000}, 700, 400, false, 240},
        {"a tall one at 560", {5000}, 700, 1400, false, 560},
    };
    for (const Case &c : cases)
        EXPECT_EQ(descriptionEditorHeight(c.paragraphs, c.width, 1.0, c.windowHeight, c.empty), c.height) << c.name;
    // Twice the text scale: 48-high lines of 50 characters.
    EXPECT_EQ(descriptionEditorHeight({250}, 700, 2.0, 800, false), 5 * 48 + 16);
}

// The nested item follows its parent, giving lengths 5, 3 and 5. The shape keeps just the number
// of paragraphs and their total length, here 3 and 13, so moving a letter between paragraphs does
// not change it.
TEST(TaskDescriptionAreaTest, ParagraphsAreEveryBlockDepthFirst)
{
    const editor::Document document = documentFromMarkdownOrPlainText(QStringLiteral("First\n\n- one\n  - three\n"));
    const std::vector<qsizetype> lengths = descriptionParagraphLengths(document);
    EXPECT_EQ(lengths, (std::vector<qsizetype>{5, 3, 5}));
    EXPECT_EQ(descriptionTextShape(lengths), (DescriptionTextShape{3, 13}));
    EXPECT_EQ(descriptionTextShape({1, 2}), descriptionTextShape({2, 1})) << "retyping one letter keeps the shape";
}

// Ages are cut down to the whole unit and not rounded: 3599 seconds is still 59 minutes, and 25
// hours is one day. Under 5 seconds no number is shown.
TEST(TaskSaveStatusTest, TheLineTellsWhetherAndWhenTheTaskWasSaved)
{
    const std::vector<std::pair<Duration, const char *>> ages{
        {0s, "just now"}, {4s, "just now"}, {5s, "5s ago"},   {59s, "59s ago"},
        {60s, "1m ago"},  {3599s, "59m ago"}, {1h, "1h ago"}, {25h, "1d ago"},
    };
    for (const auto &[age, text] : ages)
        EXPECT_EQ(relativeSaveTime(age), QLatin1String(text));
    // A fixed time stands in for the clock so the ages are exact. The calls below set the
    // precedence: saving hides a failure, a failure hides the last save time, and with none of
    // these the line is empty.
    const TimePoint now = TimePoint(1'000'000s);
    EXPECT_EQ(saveStatusText(false, std::nullopt, now, std::nullopt), QString());
    EXPECT_EQ(saveStatusText(true, now, now, QStringLiteral("Not saved")), QStringLiteral("Saving…"));
    EXPECT_EQ(saveStatusText(false, now - 10s, now, QStringLiteral("Not saved")), QStringLiteral("Not saved"));
    EXPECT_EQ(saveStatusText(false, now - 10s, now, std::nullopt), QStringLiteral("Saved · 10s ago"));
}

// A too-long error carries a message meant for the user, so the toast repeats it and adds that the
// text stays on the device. Another error's message, here "offline", is not shown, and general
// wording takes its place. A null pointer means no failure and gives no text.
TEST(TaskSaveStatusTest, AFailureIsNamedAndExplained)
{
    const auto tooLong = std::make_exception_ptr(ContentTooLongError(
        "Task titles can be up to 500 characters. Shorten this one to save it."));
    const auto other = std::make_exception_ptr(ApiError(QStringLiteral("offline")));
    EXPECT_FALSE(saveFailureText(nullptr));
    EXPECT_EQ(saveFailureText(tooLong), QStringLiteral("Not saved: too long"));
    EXPECT_EQ(saveFailureText(other), QStringLiteral("Not saved"));
    EXPECT_EQ(saveFailureToastText(tooLong), QStringLiteral("Task titles can be up to 500 characters. Shorten this one "
                                                            "to save it. Your text stays on this device."));
    EXPECT_EQ(saveFailureToastText(other), QStringLiteral("Couldn't save the task. Your changes stay on this device, "
                                                          "and it tries again when you next edit."));
}

// The counter stays out of the way until 450 and turns to the over-the-limit form only past 500.
TEST(TaskTitleCounterTest, ShowsFrom450AndIsOverOnlyPast500)
{
    struct Case {
        qsizetype count;
        CharacterCount expected;
    };
    // Default values mean the counter is hidden, as at 449. Exactly 500 is still within the limit;
    // at 501 the second flag is set and the longer text changes, while the short one goes on
    // counting as 501/500.
    const std::vector<Case> cases{
        {0, {}},
        {449, {}},
        {450, {true, false, QStringLiteral("450/500"), QStringLiteral("450 of 500 characters")}},
        {500, {true, false, QStringLiteral("500/500"), QStringLiteral("500 of 500 characters")}},
        {501, {true, true, QStringLiteral("501/500"), QStringLiteral("Over the 500 character limit")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(characterCount(c.count, 500), c.expected) << c.count;
}

} // namespace
} // namespace quellory
