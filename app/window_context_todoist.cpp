#include "app/window_context_todoist.h"

#include "features/import/todoist/todoist_account.h"
#include "features/import/todoist/todoist_connector.h"

namespace quellory {

TodoistCallbackPort todoistCallbackPort(std::function<ProviderContainer *()> liveProviders)
{
    return [liveProviders](const AppLink &link) {
        ProviderContainer *providers = liveProviders();
        if (!providers)
            return false;
        // Only the keys the link carries: an empty code counts as none.
        TodoistCallbackParameters parameters{{QStringLiteral("state"), link.state}};
        if (!link.code.isEmpty())
            parameters.emplace(QStringLiteral("code"), link.code);
        if (!link.error.isEmpty())
            parameters.emplace(QStringLiteral("error"), link.error);
        return handleTodoistCallbackLink(*providers->read(todoistConnectorProvider), parameters);
    };
}

std::vector<Override> todoistImportOverrides()
{
    return {todoistReaderOverride()};
}

} // namespace quellory
