#pragma once

// The dialogs and pickers of the task lists that the bulk actions ask through. The screens bind the
// real surfaces by overriding these providers; unbound, every one answers as if dismissed.

#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QColor>
#include <QDate>
#include <QRectF>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

// ---- Completing tasks that still have open subtasks

struct CompleteSubtasksDialogTexts {
    QString title;
    QString message;
    QString cancelLabel;
    QString parentOnlyLabel;
    QString allLabel;
    friend bool operator==(const CompleteSubtasksDialogTexts &,
                           const CompleteSubtasksDialogTexts &) = default;
};

// "Complete this task?" / "It still has 3 incomplete subtasks. Complete them too, or just this task?"
// and the buttons "Cancel" (cancel), "Complete anyway" (parentOnly), "Complete all" (all).
CompleteSubtasksDialogTexts completeSubtasksDialogTexts(int openSubtasks, int selectedTasks = 1);

// The choice, or none when the dialog was dismissed (callers treat none as cancel).
using ConfirmCompleteSubtasks =
    std::function<QCoro::Task<std::optional<ParentCompletionChoice>>(int openSubtasks, int selectedTasks)>;
extern const Provider<ConfirmCompleteSubtasks> confirmCompleteSubtasksProvider;

// ---- The choice menu

struct ChoiceMenuOption {
    QString name;
    QString icon;
    QString label;
    std::optional<QColor> color;
    bool destructive = false;
    // A line between entries (nothing else of the option is shown), a dimmed entry that cannot be
    // chosen, a label in the muted text colour.
    bool divider = false;
    bool enabled = true;
    bool muted = false;
    // Nesting under the entry before it (0: none), shown as indentation.
    int depth = 0;
    friend bool operator==(const ChoiceMenuOption &, const ChoiceMenuOption &) = default;
};

// Where a menu or picker opens: a rectangle in window coordinates (zero-size at a pointer position).
using MenuAnchor = std::optional<QRectF>;

// The chosen option's name, or none when dismissed.
using ShowChoiceMenu = std::function<QCoro::Task<std::optional<QString>>(
    MenuAnchor anchor, std::vector<ChoiceMenuOption> options, std::optional<QString> selected,
    QString title)>;
extern const Provider<ShowChoiceMenu> showChoiceMenuProvider;

// ---- The due-date picker

struct DueDatePickerRange {
    QDate initial;
    QDate first;
    QDate last;
    friend bool operator==(const DueDatePickerRange &, const DueDatePickerRange &) = default;
};

// Opens on `now`; selectable from now - 365 days to now + 1825 days.
DueDatePickerRange dueDatePickerRange(QDate now);

// The picked date, or none when dismissed.
using ShowDatePicker =
    std::function<QCoro::Task<std::optional<QDate>>(MenuAnchor anchor, DueDatePickerRange range)>;
extern const Provider<ShowDatePicker> showDatePickerProvider;

// ---- The "Move to" picker

// A project id means that project (its area may stand beside it); an area id alone, that area outside
// any project; neither, the Inbox.
struct MoveDestination {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    friend bool operator==(const MoveDestination &, const MoveDestination &) = default;
};

// The destination for the selected task ids, opened at the anchor, or none when dismissed.
using PickMoveDestination =
    std::function<QCoro::Task<std::optional<MoveDestination>>(MenuAnchor anchor, std::set<QString> selection)>;
extern const Provider<PickMoveDestination> pickMoveDestinationProvider;

} // namespace quellory
