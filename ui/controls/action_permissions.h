#pragma once

// One action of the assistant's permission settings: the action's phrase beside a drop-down of its
// level. The drop-down offers the three levels in a fixed order, shows "ask" quietly and either
// "always" level in bold, and reports a choice only when it changes the level.

#include "core/types/enums.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct ActionPermissionChoice {
    ActionPermissionLevel level;
    QString label;
};

// "Ask each time", "Always allow", "Always deny", in that order.
const std::vector<ActionPermissionChoice> &actionPermissionChoices();
QString actionPermissionLabel(ActionPermissionLevel level);

// The drop-down's text weight and its text and arrow colours (palette token names).
struct ActionPermissionLook {
    int weight = 500;
    QString textColor;
    QString arrowColor;

    bool operator==(const ActionPermissionLook &) const = default;
};
ActionPermissionLook actionPermissionLook(ActionPermissionLevel level);

// The arrow: a glyph of the Material Icons font, 18 px.
inline constexpr char32_t kActionPermissionArrowGlyph = 0xF720;

// A choice reaches the change callback only when a level was chosen and it is not the current one.
bool actionPermissionChoiceReports(ActionPermissionLevel current, std::optional<ActionPermissionLevel> chosen);

} // namespace quellory
