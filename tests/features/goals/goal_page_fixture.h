/*
 * Builds a `GoalDetailModel` whose dialogs, menu and navigation are replaced by canned answers. A
 * test adds its goals, sets `m_answers`, opens the page and then checks the calls recorded there.
 * The answers are shared with the page's callbacks and read at each call, so a test can change
 * them after the page is open.
 */
#pragma once

// The goal page over the stand-in service: goals made on the service, the page's model with seams
// that answer as a user would and record what the page asked for.

#include "features/goals/screen/goal_detail_model.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/toast_controller.h"

#include <memory>

namespace quellory::testing {

class GoalPageTest : public OrganisationServiceTest {
protected:
    Json addGoal(const char *id, const char *title, Json extra = Json::object())
    {
        Json row{{"id", id}, {"user_id", m_userId.toStdString()}, {"title", title}, {"goal_type", "binary"},
                 {"status", "active"}, {"sort_order", 0}, {"completed_at", nullptr}, {"archived_at", nullptr}};
        // Applied last, so a key in `extra` replaces the default of the same name.
        row.update(extra);
        return add("goals", row);
    }

    // What the page's seams answer, and what they were asked.
    struct Answers {
        std::optional<QString> menuChoice;
        std::optional<GoalValueAnswer> value;
        std::optional<QString> cover;
        // Deletion is confirmed unless a test says otherwise, while the optional answers above
        // start out empty.
        bool confirm = true;
        int backs = 0;
        QStringList confirmations;
        QStringList failures;
        QList<GoalValueDialogConfig> dialogs;
    };

    std::unique_ptr<GoalDetailModel> openPage(const QString &id)
    {
        // The callbacks capture this shared pointer by value and not `this`, so the answers live
        // as long as any callback does.
        const std::shared_ptr<Answers> answers = m_answers;
        GoalDetailSeams seams;
        seams.back = [answers] { ++answers->backs; };
        seams.showMenu = [answers](QRectF, QList<ChoiceMenuItem>, std::optional<QString>, std::optional<QString>) {
            return answer(answers->menuChoice);
        };
        seams.confirmDelete = [answers](QString, QString message) {
            answers->confirmations << message;
            return answer(answers->confirm);
        };
        seams.valueDialog = [answers](GoalValueDialogConfig config) {
            answers->dialogs << config;
            return answer(answers->value);
        };
        seams.coverDialog = [answers](std::optional<QString>) { return answer(answers->cover); };
        seams.showFailure = [answers](std::exception_ptr) { answers->failures << QStringLiteral("failed"); };
        return std::make_unique<GoalDetailModel>(container(), id, std::move(seams));
    }

    // Taking the value by copy stores it in the coroutine's own frame, so a later change to the
    // answers cannot alter a task already made.
    template <typename T> static QCoro::Task<T> answer(T value) { co_return value; }

    std::optional<Toast> toast() { return container().notifier(toastControllerProvider).current(); }
    QString toastMessage() { return toast() ? toast()->message : QString(); }

    std::shared_ptr<Answers> m_answers = std::make_shared<Answers>();
};

} // namespace quellory::testing
