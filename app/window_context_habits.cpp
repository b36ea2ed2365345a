// The habit pages of the window: "/habits" and "/habits/<id>", with the habit editor on this window's
// surfaces, and the check-in of the Today screen's habits group.

#include "app/window_context.h"

#include "features/habits/data/habit_mutations.h"
#include "features/habits/screen/habit_detail_model.h"
#include "features/habits/screen/habit_surfaces.h"
#include "features/habits/screen/habits_screen_model.h"
#include "features/tasks/daysections/habits_today.h"
#include "features/tasks/detail/detail_seams.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// "/habits/<id>" -> the identifier.
QString habitIdOf(const QString &location)
{
    // "/habits/a%20b?x=1" gives "a b". The query is cut before decoding, so an encoded question
    // mark inside the identifier survives.
    return QUrl::fromPercentEncoding(
        location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
}

// A task that is ready with no answer, so that both branches of the menu seam below have the same
// type.
QCoro::Task<std::optional<QString>> noChoice()
{
    co_return std::nullopt;
}

// Shared by the list, the Today rows and the detail page. It leaves push unset; habitScreenSeams
// adds it.
HabitScreenSeams screenSeams(QPointer<Surfaces> surfaces, ProviderContainer *container)
{
    HabitScreenSeams seams;
    seams.openEditor = [surfaces, container](std::optional<Habit> habit) {
        return openHabitEditor(surfaces, container, std::move(habit));
    };
    seams.showMenu = [surfaces](QPointF at,
                                QList<ChoiceMenuItem> entries) -> QCoro::Task<std::optional<QString>> {
        // The menu wants a rectangle but the habit pages give a point, so (40, 60) becomes a 1 by
        // 1 rectangle at that place.
        return surfaces ? surfaces->showChoiceMenu(QRectF(at, QSizeF(1, 1)), std::move(entries)) : noChoice();
    };
    return seams;
}

} // namespace

std::vector<Override> WindowContext::habitOverrides()
{
    const QPointer<WindowContext> self(this);
    return {todayHabitRowBindingProvider.overrideWith([self](Ref &ref) {
        // Runs when the provider is built, not when the overrides are listed, so it takes the
        // surfaces and container the window has by then. Without a window the row gets default
        // seams.
        return todayHabitRowBinding(&ref.container(), self ? self->habitScreenSeams() : HabitScreenSeams());
    })};
}

HabitScreenSeams WindowContext::habitScreenSeams()
{
    HabitScreenSeams seams = screenSeams(qobject_cast<Surfaces *>(m_surfaces.get()), m_providers.get());
    seams.push = navigator().pusher();
    return seams;
}

QObject *WindowContext::createHabitsModel(QObject *page)
{
    // Dereferences the container, so it must exist before a habit page is created; the detail page
    // has the same need.
    return new HabitsScreenModel(*m_providers, habitScreenSeams(), page);
}

QObject *WindowContext::createHabitDetailModel(QObject *page, const QString &location)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = m_providers.get();
    HabitDetailSeams seams;
    seams.screen = screenSeams(surfaces, container);
    // Back falls to the habits list when there is no page below this one.
    seams.back = navigator().backer(QStringLiteral("/habits"));
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        // The dialog expects label, message, title, while the seam passes title, message, label;
        // keep the reversal when changing either side.
        return showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                 std::move(title), true);
    };
    return new HabitDetailModel(*container, habitIdOf(location), std::move(seams), page);
}

} // namespace quellory
