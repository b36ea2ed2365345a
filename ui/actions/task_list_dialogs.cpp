/*
 * Supplies the wording of the subtask-completion dialog, the date range of the due-date picker and
 * a default for each dialog provider. Every default returns a coroutine that finishes with an
 * empty optional, so an action awaiting it continues along its dismissed path. The seam
 * registrations stand after the providers they name, because namespace-scope objects in one source
 * file are constructed in the order they are defined.
 */
#include "ui/actions/task_list_dialogs.h"
#include "platform/providers/seams.h"

namespace quellory {

namespace {

// T appears only in the return type, so each caller has to name its answer type.
template <class T> QCoro::Task<std::optional<T>> dismissed()
{
    co_return std::nullopt;
}

} // namespace

CompleteSubtasksDialogTexts completeSubtasksDialogTexts(int openSubtasks, int selectedTasks)
{
    // Any count except 1 takes the plural, 0 included. With openSubtasks 1 and selectedTasks 2 the
    // message reads "They still have 1 incomplete subtask. Complete them too, or just these
    // tasks?", as the two counts choose their words separately.
    const bool several = selectedTasks != 1;
    CompleteSubtasksDialogTexts texts;
    texts.title = several ? QStringLiteral("Complete these tasks?") : QStringLiteral("Complete this task?");
    texts.message = (several ? QStringLiteral("They still have ") : QStringLiteral("It still has ")) +
                    QString::number(openSubtasks) + QStringLiteral(" incomplete ") +
                    (openSubtasks == 1 ? QStringLiteral("subtask") : QStringLiteral("subtasks")) +
                    QStringLiteral(". Complete them too, or just ") +
                    (several ? QStringLiteral("these tasks") : QStringLiteral("this task")) +
                    QStringLiteral("?");
    texts.cancelLabel = QStringLiteral("Cancel");
    texts.parentOnlyLabel = QStringLiteral("Complete anyway");
    texts.allLabel = QStringLiteral("Complete all");
    return texts;
}

const Provider<ConfirmCompleteSubtasks> confirmCompleteSubtasksProvider(
    QStringLiteral("confirmCompleteSubtasksProvider"),
    [](Ref &) -> ConfirmCompleteSubtasks {
        return [](int, int) { return dismissed<ParentCompletionChoice>(); };
    },
    KeepAlive::yes);

const Provider<ShowChoiceMenu> showChoiceMenuProvider(
    QStringLiteral("showChoiceMenuProvider"),
    [](Ref &) -> ShowChoiceMenu {
        return [](MenuAnchor, std::vector<ChoiceMenuOption>, std::optional<QString>, QString) {
            return dismissed<QString>();
        };
    },
    KeepAlive::yes);

DueDatePickerRange dueDatePickerRange(QDate now)
{
    // The values follow the member order initial, first, last. The offsets are plain days, so leap
    // days make 1825 end slightly short of five calendar years. An invalid date stays invalid
    // through addDays.
    return {now, now.addDays(-365), now.addDays(1825)};
}

const Provider<ShowDatePicker> showDatePickerProvider(
    QStringLiteral("showDatePickerProvider"),
    [](Ref &) -> ShowDatePicker { return [](MenuAnchor, DueDatePickerRange) { return dismissed<QDate>(); }; },
    KeepAlive::yes);

const Provider<PickMoveDestination> pickMoveDestinationProvider(
    QStringLiteral("pickMoveDestinationProvider"),
    [](Ref &) -> PickMoveDestination {
        return [](MenuAnchor, std::set<QString>) { return dismissed<MoveDestination>(); };
    },
    KeepAlive::yes);

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration confirmCompleteSubtasksSeam(confirmCompleteSubtasksProvider, "s9");
const SeamRegistration showChoiceMenuSeam(showChoiceMenuProvider, "s9");
const SeamRegistration showDatePickerSeam(showDatePickerProvider, "s8");
const SeamRegistration pickMoveDestinationSeam(pickMoveDestinationProvider, "s11");

} // namespace quellory
