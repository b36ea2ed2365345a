/*
 * Keeps one table of permission levels and derives the drop-down's labels, look and change rule
 * around it. A new level needs a row in the table, or its label comes back empty.
 */
#include "ui/controls/action_permissions.h"

#include <algorithm>

namespace quellory {

const std::vector<ActionPermissionChoice> &actionPermissionChoices()
{
    // Built once and never changed, so references and iterators into it stay valid.
    static const std::vector<ActionPermissionChoice> choices{
        {ActionPermissionLevel::ask, QStringLiteral("Ask each time")},
        {ActionPermissionLevel::alwaysAllow, QStringLiteral("Always allow")},
        {ActionPermissionLevel::alwaysDeny, QStringLiteral("Always deny")},
    };
    return choices;
}

QString actionPermissionLabel(ActionPermissionLevel level)
{
    const auto &choices = actionPermissionChoices();
    const auto found = std::ranges::find(choices, level, &ActionPermissionChoice::level);
    return found == choices.end() ? QString() : found->label;
}

ActionPermissionLook actionPermissionLook(ActionPermissionLevel level)
{
    // Only "ask" is singled out; every other level shares the bold look.
    if (level == ActionPermissionLevel::ask)
        return {500, QStringLiteral("inkSecondary"), QStringLiteral("inkTertiary")};
    return {700, QStringLiteral("ink"), QStringLiteral("inkSecondary")};
}

bool actionPermissionChoiceReports(ActionPermissionLevel current, std::optional<ActionPermissionLevel> chosen)
{
    // The test for a value comes first, so a dismissed drop-down is never dereferenced. With "ask"
    // current, choosing "ask" again gives false.
    return chosen && *chosen != current;
}

} // namespace quellory
