#pragma once

// The steps under an assistant reply: its tool calls folded into a timeline of like calls ("Read
// your tasks x3", with what the reads found), and the card each call shows once the timeline opens.

#include "features/chat/tools/tool_outcomes.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct ToolStep {
    QString label;
    ToolCallStatus status = ToolCallStatus::running;
    int count = 1;
    // What its read calls found; all of them joined with ", " when they differ.
    std::optional<QString> detail;
    bool detailsDiffer = false;

    bool operator==(const ToolStep &) const = default;
};

// The step line of one call: the skip reason, the running label, the done label with ", but it did
// not go through", or what a write came to.
QString toolStepLabel(const ToolCallState &call);
// What a finished read found ("12 tasks found"); none for writes, failures and "Done".
std::optional<QString> toolStepDetail(const ToolCallState &call);
// Consecutive calls of the same label and status make one step.
std::vector<ToolStep> foldToolSteps(const std::vector<ToolCallState> &calls);
// Whether the timeline opens to the call rows: some call returned something or failed.
bool toolStepsCanOpen(const std::vector<ToolCallState> &calls);

// What one call's card shows.
struct ToolCallRowView {
    ToolCallStatus status = ToolCallStatus::running;
    QString title;
    QString subtitle;
    bool hasDetails = false;
    // The red panel with the error sentence; the retry button goes with it when the list allows.
    bool showsErrorPanel = false;
    QString errorText;
};
ToolCallRowView toolCallRowView(const ToolCallState &call);

// The word of a status, as QML reads it: "running", "success", "failed", "declined".
QString toolCallStatusName(ToolCallStatus status);

} // namespace quellory
