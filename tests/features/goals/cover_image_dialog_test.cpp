// The cover image dialog's answers: a new address, the empty text to remove the image, or nothing.

#include "features/goals/screen/goal_dialogs.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Each case builds a form, ends it with one action and checks the answer. A stored address that is
// empty behaves like none at all: Remove is not offered and the field starts empty.
TEST(CoverImageDialogTest, OutcomesByAction)
{
    enum class Action { save, remove, cancel };
    struct Case {
        const char *name;
        std::optional<QString> current;
        Action action;
        // Only save() receives this text; for the other two actions it plays no part.
        const char *typed;
        bool showsRemove;
        // Three answers are possible: text sets the image, a present but empty string removes it,
        // and no value leaves things as they are.
        std::optional<QString> answer;
    };
    const QString address = QStringLiteral("https://example.com/a.jpg");
    const Case cases[] = {
        {"no address: no Remove, Save answers the trimmed text", std::nullopt, Action::save,
         "  https://example.com/b.png ", false, QStringLiteral("https://example.com/b.png")},
        {"blanks only save as the empty text", std::nullopt, Action::save, "   ", false, QString()},
        {"an empty address counts as none", QString(), Action::save, "", false, QString()},
        {"Remove answers the empty text", address, Action::remove, "ignored", true, QString()},
        {"Cancel answers nothing", address, Action::cancel, "https://x", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CoverImageDialogForm form(c.current);
        EXPECT_EQ(form.showsRemove(), c.showsRemove);
        EXPECT_EQ(form.initialText(), c.current.value_or(QString()));
        bool finished = false;
        // Connected before the action, because the signal is expected during the call and the flag
        // is checked straight after it.
        QObject::connect(&form, &CoverImageDialogForm::finished, [&] { finished = true; });
        switch (c.action) {
        case Action::save:
            form.save(QString::fromLatin1(c.typed));
            break;
        case Action::remove:
            form.remove();
            break;
        case Action::cancel:
            form.cancel();
            break;
        }
        EXPECT_TRUE(finished);
        // An empty string and no value compare as different here, which keeps Remove apart from
        // Cancel. A null and an empty QString compare as equal.
        EXPECT_EQ(form.answer(), c.answer);
    }
}

} // namespace
} // namespace quellory::testing
