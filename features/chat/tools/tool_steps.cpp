/*
 * Turns tool call states into the texts of a reply's timeline and of its call rows. Each call gets
 * a label, a status and perhaps a detail, and foldToolSteps merges neighbours whose label and
 * status both match, so input order decides what folds. Wording comes from toolLabelFor and
 * toolResultSummary, whose "Done" is treated as nothing worth showing. No state is kept between
 * calls.
 */
#include "features/chat/tools/tool_steps.h"

#include "features/chat/tools/tool_vocabulary.h"

namespace quellory {

// The first match decides: a skipped call shows its reason even when it is also unfinished or
// carries an error, and an unfinished call keeps its running label.
QString toolStepLabel(const ToolCallState &call)
{
    const ToolLabel label = toolLabelFor(call.name);
    if (isSkippedToolCall(call))
        return toolSkipReasonText(call);
    if (!call.isComplete)
        return label.runningLabel;
    if (toolCallError(call))
        return label.doneLabel + QStringLiteral(", but it did not go through");
    if (label.kind == ToolKind::read)
        return label.doneLabel;
    // A write's summary replaces the label; for "Done" the label stays, such as "Created the
    // task".
    const QString summary = toolResultSummary(call.result);
    return summary != u"Done" ? summary : label.doneLabel;
}

std::optional<QString> toolStepDetail(const ToolCallState &call)
{
    if (!call.isComplete || isSkippedToolCall(call) || toolCallError(call) ||
        toolLabelFor(call.name).kind == ToolKind::write)
        return std::nullopt;
    const QString summary = toolResultSummary(call.result);
    return summary == u"Done" ? std::nullopt : std::optional<QString>(summary);
}

std::vector<ToolStep> foldToolSteps(const std::vector<ToolCallState> &calls)
{
    std::vector<ToolStep> steps;
    std::vector<QString> details;
    // Hands the collected details to the last step and empties them, so it must run before a new
    // step is pushed and once more after the loop. Two distinct texts join everything, repeats
    // included: A, A, B gives "A, A, B", while A, A gives "A".
    const auto close = [&] {
        if (steps.empty())
            return;
        ToolStep &step = steps.back();
        QStringList distinct;
        for (const QString &detail : details) {
            if (!distinct.contains(detail))
                distinct << detail;
        }
        if (distinct.size() >= 2) {
            step.detailsDiffer = true;
            step.detail = QStringList(details.begin(), details.end()).join(QStringLiteral(", "));
        } else if (!details.empty()) {
            step.detail = details.front();
        }
        details.clear();
    };
    for (const ToolCallState &call : calls) {
        const QString label = toolStepLabel(call);
        const ToolCallStatus status = toolCallStatus(call);
        const std::optional<QString> detail = toolStepDetail(call);
        // Only the latest step is compared, so read, write, read stays three steps.
        if (!steps.empty() && steps.back().label == label && steps.back().status == status) {
            ++steps.back().count;
        } else {
            close();
            steps.push_back({label, status, 1, std::nullopt, false});
        }
        if (detail)
            details.push_back(*detail);
    }
    close();
    return steps;
}

bool toolStepsCanOpen(const std::vector<ToolCallState> &calls)
{
    return std::ranges::any_of(calls, [](const ToolCallState &call) {
        return (call.result && call.result->is_object()) || (!isSkippedToolCall(call) && toolCallError(call));
    });
}

ToolCallRowView toolCallRowView(const ToolCallState &call)
{
    const ToolLabel label = toolLabelFor(call.name);
    const bool skipped = isSkippedToolCall(call);
    const std::optional<QString> error = toolCallError(call);
    ToolCallRowView view;
    view.status = toolCallStatus(call);
    // A skipped call takes the done label even when it never completed.
    view.title = !call.isComplete && !skipped ? label.runningLabel : label.doneLabel;
    view.subtitle = skipped            ? toolSkipReasonText(call)
                    : error            ? toolErrorText(call)
                    : !call.isComplete ? QStringLiteral("Working")
                                       : toolResultSummary(call.result);
    view.hasDetails =
        call.isComplete && toolCallSucceeded(call) && call.result && toolResultHasDetails(call.result);
    view.showsErrorPanel = !skipped && error.has_value();
    view.errorText = view.showsErrorPanel ? toolErrorText(call) : QString();
    return view;
}

QString toolCallStatusName(ToolCallStatus status)
{
    switch (status) {
    case ToolCallStatus::running:
        return QStringLiteral("running");
    case ToolCallStatus::success:
        return QStringLiteral("success");
    case ToolCallStatus::failed:
        return QStringLiteral("failed");
    case ToolCallStatus::declined:
        return QStringLiteral("declined");
    }
    return {};
}

} // namespace quellory
