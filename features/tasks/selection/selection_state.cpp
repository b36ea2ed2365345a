#include "features/tasks/selection/selection_state.h"

namespace quellory {

const NotifierProvider<SelectionController> selectionStateProvider(QStringLiteral("selectionStateProvider"),
                                                                   KeepAlive::yes);

SelectionStates SelectionController::build(Ref &)
{
    return {};
}

void SelectionController::enter(const QString &viewKey, const QString &kind, const QString &id)
{
    SelectionStates states = state();
    states[viewKey] = SelectionState{true, QSet<QString>{id}, kind, id};
    setState(std::move(states));
}

void SelectionController::exit(const QString &viewKey)
{
    if (!isSelecting(viewKey))
        return;
    SelectionStates states = state();
    states.erase(viewKey);
    setState(std::move(states));
}

std::optional<SelectionState> SelectionController::stateOf(const QString &viewKey) const
{
    const auto found = state().find(viewKey);
    if (found == state().end())
        return std::nullopt;
    return found->second;
}

void selectTaskInScope(ProviderContainer &container, const SelectionScope &scope, const QString &taskId)
{
    container.notifier(selectionStateProvider)
        .enter(scope.viewKey, QString::fromLatin1(kTaskSelectionKind), taskId);
}

} // namespace quellory
