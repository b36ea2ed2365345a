// The archived habits page over the stand-in service: its rows, newest archive first, their
// unarchive and their delete behind its confirmation.

#include "features/settings/archived/archived_habits_page.h"

#include "core/api/api_request.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"

namespace quellory {
namespace {

using testing::runToEnd;

// Stands in for the confirmation dialog. The answer is copied in when the dialog is asked, so
// changing the flag later affects only later questions.
QCoro::Task<bool> answerWith(bool confirmed)
{
    co_return confirmed;
}

class ArchivedHabitsPageTest : public testing::OrganisationServiceTest {
protected:
    // Creates the habit through the API, then writes the archive time straight into the service's
    // store. That gives each habit a fixed time, so the newest-first order does not depend on when
    // the test runs. The fields are taken by value because the id and title are added to them.
    void seedArchived(const char *id, const char *title, const char *archivedAt,
                      nlohmann::ordered_json fields)
    {
        fields["id"] = id;
        fields["title"] = title;
        runToEnd(
            sendApiRequestForJson(m_client, apiRequest(HttpMethod::post, QStringLiteral("/habits"), fields)));
        m_service.entities().update(QStringLiteral("habits"), m_userId, QString::fromLatin1(id),
                                    {{"archived_at", archivedAt}});
    }

    // Tells whether the store still holds the habit. An archived habit counts as present; a
    // deleted one does not.
    bool live(const char *id)
    {
        return m_service.entities()
            .current(QStringLiteral("habits"), m_userId, QString::fromLatin1(id))
            .has_value();
    }
};

TEST_F(ArchivedHabitsPageTest, RowsUnarchiveAndDeleteAfterConfirming)
{
    // The weekdays are given out of order on purpose: 5, 1, 3 must be shown as Mon · Wed · Fri.
    seedArchived("old", "Floss", "2026-01-01T10:00:00Z",
                 {{"schedule_type", "weekdays"}, {"scheduled_weekdays", {5, 1, 3}}});
    seedArchived("new", "Run", "2026-02-01T10:00:00Z",
                 {{"schedule_type", "times_per_period"}, {"period", "week"}, {"period_target", 3}});
    // The listener is held for the rest of the test, and the habits must have loaded before the
    // page is built on them.
    auto watch = container().listen(habitsProvider, [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return container().read(habitsProvider).hasValue(); }));

    QStringList asked;
    bool answer = false;
    ArchivedPageSeams seams;
    // The seam passes the button label first and the title last; the record puts them in reading
    // order. Capturing the flag by reference lets the test switch from cancelling to confirming
    // without a new page.
    seams.confirm = [&](QString confirmLabel, QString message, QString title) {
        asked << title + u'|' + message + u'|' + confirmLabel;
        return answerWith(answer);
    };
    ArchivedHabitsPageModel page(container(), std::move(seams));
    EXPECT_EQ(page.page()->title(), QStringLiteral("Archived habits"));
    ASSERT_EQ(page.rowControllers().size(), 2u);
    // Run was archived in February and Floss in January, so Run is row 0 although it was seeded
    // second.
    EXPECT_EQ(page.rowControllers()[0]->title(), QStringLiteral("Run"));
    EXPECT_EQ(page.rowControllers()[0]->subtitle(), QStringLiteral("3× / week"));
    EXPECT_EQ(page.rowControllers()[1]->subtitle(), QStringLiteral("Mon · Wed · Fri"));
    EXPECT_EQ(page.page()->subtitle(), QStringLiteral("2 items"));

    // Cancelling the delete leaves the habit; confirming deletes it for good.
    runToEnd(page.rowControllers()[1]->removeNow());
    // Exactly one question has been asked so far, and it carries the full wording of the dialog.
    EXPECT_EQ(asked,
              QStringList{QStringLiteral(
                  "Delete habit?|This removes the habit and all its check-in history for good.|Delete")});
    EXPECT_TRUE(live("old"));
    answer = true;
    runToEnd(page.rowControllers()[1]->removeNow());
    EXPECT_FALSE(live("old"));
    // Floss was row 1, so the remaining row 0 is Run, which the next step restores.
    ASSERT_EQ(page.rowControllers().size(), 1u);

    // Unarchiving brings it back to the active habits, with the toast naming it.
    runToEnd(page.rowControllers()[0]->restoreNow());
    // The field must still exist and hold null; at() would throw if unarchiving had removed it.
    EXPECT_TRUE(m_service.entities()
                    .current(QStringLiteral("habits"), m_userId, QStringLiteral("new"))
                    ->at("archived_at")
                    .is_null());
    // The row has to leave without the page being rebuilt, and the subtitle count follows it down
    // to 0.
    EXPECT_TRUE(page.rowControllers().empty());
    EXPECT_EQ(page.page()->subtitle(), QStringLiteral("0 items"));
    const auto toast = container().read(toastControllerProvider);
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->message, QStringLiteral("Restored Run"));
}

} // namespace
} // namespace quellory
