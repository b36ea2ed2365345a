/*
 * Opens the two goal dialogs and waits for their answers. A show function creates the form,
 * runGoalDialog hands it to the overlay and suspends, and the form's finished signal closes that
 * overlay entry, after which the answer is read from the form. A form therefore has to store its
 * answer before it emits finished. Dismissing the dialog emits nothing from the form, so an answer
 * that was not set reads as none, the same as cancelling.
 */
#include "features/goals/screen/goal_dialogs.h"

#include "features/goals/goal_editor.h"
#include "features/goals/screen/goal_detail_values.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Shows `form` as the app dialog `component` until its finished() closes it (or the barrier or
// Escape does), then answers the form's answer; the form goes with the dialog.
template <typename Form>
auto runGoalDialog(QPointer<Surfaces> surfaces, QString component, QPointer<Form> form)
    -> QCoro::Task<std::remove_cvref_t<decltype(form->answer())>>
{
    if (!surfaces || !surfaces->stack() || !form)
        co_return std::nullopt;
    // Held weakly because the stack can be destroyed while the dialog is open; the slot below
    // tests it before closing.
    const QPointer<OverlayStack> stack = surfaces->stack();
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(
        {component, QVariantMap{{QStringLiteral("form"), QVariant::fromValue<QObject *>(form.data())}}});
    // Read right after the dialog is shown, while it is the top entry. Taken later, the id could
    // belong to another dialog opened above it, and finished would close that one.
    const int id = stack->topId();
    QObject::connect(form, &Form::finished, form, [stack, id] {
        if (stack)
            stack->close(id);
    });
    co_await closing.task();
    // The form can be destroyed during the wait, for example together with its parent.
    if (!form)
        co_return std::nullopt;
    // `auto` makes a copy here. answer() returns a reference into the form, which is about to be
    // handed over for deletion.
    auto answer = form->answer();
    deleteAfterExit(stack, id, form.data());
    co_return answer;
}

} // namespace

GoalValueDialogConfig editTargetDialogConfig(const Goal &goal)
{
    GoalValueDialogConfig config;
    config.title = QStringLiteral("Edit target");
    config.confirmLabel = QStringLiteral("Save");
    config.first = {QStringLiteral("Target value"), goalValueFieldText(goal.targetValue), {}};
    config.validator = [](const QString &text) { return goalTargetValueError(text); };
    if (goal.goalType != QLatin1String("percentage"))
        config.second = GoalValueField{QStringLiteral("Unit (e.g. USD, books)"), goal.unit.value_or(QString()), {}};
    return config;
}

GoalValueDialogConfig updateProgressDialogConfig(const Goal &goal)
{
    GoalValueDialogConfig config;
    config.title = QStringLiteral("Update progress");
    config.confirmLabel = QStringLiteral("Update");
    config.first = {QStringLiteral("New value"), goalValueFieldText(goal.currentValue), goal.unit.value_or(QString())};
    // The validator is kept in the config and can outlive `goal`, so it captures a copy of the
    // type.
    const QString type = goal.goalType;
    config.validator = [type](const QString &text) { return goalProgressValueError(type, text); };
    config.second = GoalValueField{QStringLiteral("Note (optional)"), {}, {}};
    return config;
}

GoalValueDialogForm::GoalValueDialogForm(GoalValueDialogConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config))
{
}

void GoalValueDialogForm::submit(const QString &first, const QString &second)
{
    // The first accepted answer stands: a second press while the dialog is closing neither changes
    // it nor emits finished again.
    if (m_answer)
        return;
    if (m_config.validator) {
        if (const std::optional<QString> message = m_config.validator(first)) {
            m_error = *message;
            emit errorChanged();
            return;
        }
    }
    m_answer = GoalValueAnswer{first.trimmed().toDouble(), m_config.second ? trimmedOrNone(second) : std::nullopt};
    emit finished();
}

void GoalValueDialogForm::clearError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    emit errorChanged();
}

void GoalValueDialogForm::cancel()
{
    // m_answer is left alone: it is unset unless a submit was already accepted, and then that
    // answer still counts.
    emit finished();
}

CoverImageDialogForm::CoverImageDialogForm(std::optional<QString> current, QObject *parent)
    : QObject(parent), m_current(std::move(current))
{
}

void CoverImageDialogForm::save(const QString &text)
{
    // Blank text is stored as an empty string, not as none, so saving "   " answers the same as
    // remove().
    m_answer = text.trimmed();
    emit finished();
}

void CoverImageDialogForm::remove()
{
    m_answer = QString();
    emit finished();
}

void CoverImageDialogForm::cancel()
{
    // Unlike the value form's cancel, this withdraws an answer that save() or remove() has already
    // stored.
    m_answer.reset();
    emit finished();
}

QCoro::Task<std::optional<GoalValueAnswer>> showGoalValueDialog(QPointer<Surfaces> surfaces,
                                                                GoalValueDialogConfig config)
{
    if (!surfaces)
        co_return std::nullopt;
    // The parent bounds the form's life: it goes with `surfaces` if it has not been deleted
    // sooner.
    QPointer<GoalValueDialogForm> form = new GoalValueDialogForm(std::move(config), surfaces);
    const std::optional<GoalValueAnswer> answer =
        co_await runGoalDialog(surfaces, QString::fromLatin1(kGoalValueDialogComponent), form);
    co_return answer;
}

QCoro::Task<std::optional<QString>> showCoverImageDialog(QPointer<Surfaces> surfaces, std::optional<QString> current)
{
    if (!surfaces)
        co_return std::nullopt;
    QPointer<CoverImageDialogForm> form = new CoverImageDialogForm(std::move(current), surfaces);
    const std::optional<QString> answer =
        co_await runGoalDialog(surfaces, QString::fromLatin1(kCoverImageDialogComponent), form);
    co_return answer;
}

} // namespace quellory
