#pragma once

// The words of the card that asks the user to allow a tool call: its title, the digest of a call's
// arguments, the countdown and the grouping of the calls by tool.

#include "core/model/knowledge_chat.h"
#include "platform/json/json.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quellory {

// The calls of one tool, with the title of the item each acts on when one is known, in call order.
struct ApprovalCallGroup {
    QString toolName;
    std::vector<std::pair<ToolApprovalCall, std::optional<QString>>> calls;
};

// The title of a loaded item by its identifier, or none when no loaded list holds it.
using LoadedItemTitle = std::function<std::optional<QString>(const QString &id)>;

// What one call acts on: for a tool naming its item by an identifier argument, that item's title as
// `loadedTitle` finds it; otherwise the arguments' "title", "name" or "summary" (the first that is
// text and no identifier), else the call's own title.
std::optional<QString> approvalItemLabel(const ToolApprovalCall &call, const LoadedItemTitle &loadedTitle);

// Groups in the order in which their tool first occurs; `labels` go with the calls by position.
std::vector<ApprovalCallGroup> approvalGroups(const std::vector<ToolApprovalCall> &calls,
                                              const std::vector<std::optional<QString>> &labels);
// "Make 3 changes?", "Update 3 tasks?", "Update this task?", or the verb and the quoted label.
QString approvalTitle(const std::vector<ApprovalCallGroup> &groups);
// Up to three "Caption: value" entries of the plain arguments, leaving out identifiers and the label.
std::optional<QString> argumentsDigest(const std::optional<Json> &arguments, const std::optional<QString> &label);
// "2:05 left", "0:09 left"; "Out of time" once nothing is left.
QString approvalCountdownLabel(std::chrono::milliseconds remaining);
// The tools' quoted action phrases ("Update task" and "Create note"), for the note under the answers.
QString approvalScope(const std::vector<ApprovalCallGroup> &groups);

} // namespace quellory
