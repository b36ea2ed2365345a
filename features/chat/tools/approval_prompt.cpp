/*
 * Turns the tool calls that wait for the user's answer into the words of the approval card.
 * approvalItemLabel names what one call acts on, approvalGroups joins such labels to their calls
 * and gathers them by tool, and approvalTitle and approvalScope read the finished groups.
 * argumentsDigest takes a label too, so that the digest does not say it a second time. Nothing is
 * kept between calls.
 */
#include "features/chat/tools/approval_prompt.h"

#include "core/types/count_format.h"
#include "features/chat/tools/tool_vocabulary.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellory {

std::vector<ApprovalCallGroup> approvalGroups(const std::vector<ToolApprovalCall> &calls,
                                              const std::vector<std::optional<QString>> &labels)
{
    std::vector<ApprovalCallGroup> groups;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ToolApprovalCall &call = calls[i];
        // A linear search keeps the groups in first-seen order, which a map keyed by name would
        // lose. The insert below may move the vector's storage, so `group` takes the iterator it
        // returns.
        auto group = std::ranges::find(groups, call.name, &ApprovalCallGroup::toolName);
        if (group == groups.end())
            group = groups.insert(groups.end(), ApprovalCallGroup{call.name, {}});
        // A label list shorter than the calls is allowed: the calls past its end simply have no
        // label.
        group->calls.emplace_back(call, i < labels.size() ? labels[i] : std::nullopt);
    }
    return groups;
}

QString approvalTitle(const std::vector<ApprovalCallGroup> &groups)
{
    qint64 calls = 0;
    for (const auto &group : groups)
        calls += qint64(group.calls.size());
    // With several tools no single verb fits, so the title counts calls, not groups: two groups
    // holding three calls give "Make 3 changes?".
    if (groups.size() > 1)
        return QStringLiteral("Make ") + formatThousands(calls) + QStringLiteral(" changes?");
    if (groups.empty())
        return {};
    const ToolLabel label = toolLabelFor(groups.front().toolName);
    if (calls > 1)
        return toolCountPhrase(label, calls) + QLatin1Char('?');
    // Here there is exactly one group. Its call list must not be empty, which approvalGroups
    // ensures by adding a call to every group it creates.
    const std::optional<QString> &item = groups.front().calls.front().second;
    if (!item)
        return toolCountPhrase(label, 1) + QLatin1Char('?');
    return label.verb + QStringLiteral(" \"") + *item + QStringLiteral("\"?");
}

namespace {

bool looksLikeIdentifier(const QString &text)
{
    // Matches the 8-4-4-4-12 form in lower-case hex only, over the whole text, so a title that
    // merely contains an identifier is kept.
    static const QRegularExpression identifier(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return identifier.match(text).hasMatch();
}

// The trimmed text under `key`, or none when it is not text or blank.
std::optional<QString> trimmedText(const Json &arguments, const char *key)
{
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QString valueText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString captionOf(const QString &key)
{
    QString caption = key;
    caption.replace(QLatin1Char('_'), QLatin1Char(' '));
    caption = caption.trimmed();
    // "due_date" becomes "Due date"; a key of nothing but underscores trims to nothing and becomes
    // "Detail".
    return caption.isEmpty() ? QStringLiteral("Detail") : caption.left(1).toUpper() + caption.mid(1);
}

} // namespace

std::optional<QString> approvalItemLabel(const ToolApprovalCall &call, const LoadedItemTitle &loadedTitle)
{
    const bool hasArguments = call.arguments && call.arguments->is_object() && !call.arguments->empty();
    // A tool that names its item by identifier never falls through to the arguments' texts or the
    // call's title: an identifier that is absent or not found gives no label.
    if (const std::optional<QString> idArgument = toolLabelFor(call.name).idArgument) {
        const std::optional<QString> id =
            hasArguments ? trimmedText(*call.arguments, idArgument->toUtf8().constData()) : std::nullopt;
        return id && loadedTitle ? loadedTitle(*id) : std::nullopt;
    }
    if (hasArguments) {
        for (const char *key : {"title", "name", "summary"}) {
            const std::optional<QString> text = trimmedText(*call.arguments, key);
            if (text && !looksLikeIdentifier(*text))
                return text;
        }
    }
    return call.title;
}

std::optional<QString> argumentsDigest(const std::optional<Json> &arguments, const std::optional<QString> &label)
{
    if (!arguments || !arguments->is_object() || arguments->empty())
        return std::nullopt;
    QStringList entries;
    for (const auto &[key, value] : arguments->items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_null() || value.is_object() || value.is_array() || name == u"id" ||
            name.endsWith(QStringLiteral("_id")))
            continue;
        const QString text = valueText(value).trimmed();
        if (text.isEmpty() || looksLikeIdentifier(text) || (label && text == *label))
            continue;
        entries << captionOf(name) + QStringLiteral(": ") + text;
        // Only kept entries count towards the three, so skipped arguments do not use up the room.
        if (entries.size() == 3)
            break;
    }
    return entries.isEmpty() ? std::nullopt : std::optional(entries.join(QStringLiteral(", ")));
}

QString approvalCountdownLabel(std::chrono::milliseconds remaining)
{
    if (remaining.count() <= 0)
        return QStringLiteral("Out of time");
    // Rounds up to whole seconds, so that "0:00 left" never shows: 1 ms gives 1 and "0:01 left",
    // 8001 ms gives 9 and "0:09 left".
    const qint64 seconds = (remaining.count() + 999) / 1000;
    return QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0')) + QStringLiteral(" left");
}

QString approvalScope(const std::vector<ApprovalCallGroup> &groups)
{
    QStringList names;
    for (const auto &group : groups)
        names << group.toolName;
    return quotedToolActions(names);
}

} // namespace quellory
