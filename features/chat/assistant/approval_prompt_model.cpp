/*
 * Turns a pending tool approval into the texts of a card and hands the user's answer to a
 * callback. setApproval builds the title, digest, grouped lines and scope note when a new request
 * id arrives and starts a one-second ticker. The getters read those stored texts, while the time
 * left is computed from the scheduler's clock on every call. Folding is applied in lines(), so the
 * stored list stays whole. makeReplyApprovalPrompt connects the model to the chat stream and to
 * item titles from lists the container already holds.
 */
#include "features/chat/assistant/approval_prompt_model.h"

#include "core/types/count_format.h"
#include "core/store/collections/collection_providers.h"
#include "features/chat/tools/tool_vocabulary.h"
#include "features/editor/public/plain_text.h"
#include "features/goals/public/goal_providers.h"

namespace quellory {

namespace {

// Lists longer than this fold to their first few labelled calls.
constexpr int kFoldAbove = 6;
// Smaller than kFoldAbove, so folding hides at least two labelled calls: 7 calls fold to 5.
constexpr int kFoldedLines = 5;
constexpr auto kUrgentBelow = std::chrono::seconds(30);

// The name `nameOf` gives the row with that identifier in a loaded list, or none.
template <class Row, class NameOf>
std::optional<QString> nameIn(const AsyncValue<DecodedList<Row>> &state, const QString &id, NameOf nameOf)
{
    const DecodedList<Row> *rows = state.valueOrNull();
    if (!rows)
        return std::nullopt;
    // A row can be a null pointer, so it is tested before its id is compared.
    const auto found = std::ranges::find_if(*rows, [&](const auto &row) { return row && row->id == id; });
    return found == rows->end() ? std::nullopt : std::optional<QString>(nameOf(**found));
}

// The exists check comes before the read, so a list that nobody has opened is not brought in just
// to find a name.
template <class P, class NameOf>
std::optional<QString> loadedNameIn(ProviderContainer &providers, const P &list, const QString &id, NameOf nameOf)
{
    return providers.exists(list) ? nameIn(providers.read(list), id, nameOf) : std::nullopt;
}

} // namespace

std::optional<QString> loadedItemTitle(ProviderContainer &providers, const QString &id)
{
    if (providers.exists(tasksProvider)) {
        // A loaded task list without this id falls through to the lists below; the first list that
        // knows the id wins.
        if (auto title = nameIn(tasksStateInPlace(providers), id, [](const Task &task) { return task.title; }))
            return title;
    }
    if (auto title = loadedNameIn(providers, notesProvider, id, noteDisplayTitle))
        return title;
    if (auto name = loadedNameIn(providers, projectsProvider, id, [](const Project &row) { return row.name; }))
        return name;
    return loadedNameIn(providers, goalsProvider, id, [](const Goal &goal) { return goal.title; });
}

std::unique_ptr<ApprovalPromptModel> makeReplyApprovalPrompt(ProviderContainer &providers)
{
    // Both callbacks hold this raw pointer, so the container object must outlive the model. The
    // isDisposed checks cover the time between its disposal and its destruction.
    ProviderContainer *container = &providers;
    return std::make_unique<ApprovalPromptModel>(
        providers.scheduler(),
        [container](const QString &approvalId, bool approved, std::optional<QString> remember) {
            if (!container->isDisposed())
                container->notifier(chatStreamProvider)
                    .respondToApproval(approvalId, approved, std::move(remember));
        },
        [container](const QString &id) {
            return container->isDisposed() ? std::nullopt : loadedItemTitle(*container, id);
        });
}

ApprovalPromptModel::ApprovalPromptModel(Scheduler &scheduler, Respond respond, LoadedItemTitle loadedTitle,
                                         QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_respond(std::move(respond)), m_loadedTitle(std::move(loadedTitle))
{
}

void ApprovalPromptModel::setApproval(const std::optional<PendingToolApproval> &approval)
{
    // The same id arriving again, for example with isResponding changed, just replaces m_approval:
    // texts, expansion and ticker carry on. Another id, or none, resets everything.
    const bool sameRequest = approval && m_approval && approval->id == m_approval->id;
    m_approval = approval;
    if (!sameRequest) {
        m_expired = false;
        m_expanded = false;
        m_lines.clear();
        m_labelled = 0;
        m_title = m_subtitle = m_digest = m_scopeNote = QString();
        m_ticker = {};
        if (m_approval) {
            std::vector<ToolApprovalCall> calls;
            // Runs parallel to calls: labels[i] belongs to calls[i], and approvalGroups takes the
            // two together.
            std::vector<std::optional<QString>> labels;
            for (const auto &call : m_approval->calls) {
                calls.push_back(*call);
                labels.push_back(approvalItemLabel(*call, m_loadedTitle));
            }
            const std::vector<ApprovalCallGroup> groups = approvalGroups(calls, labels);
            m_title = approvalTitle(groups);
            // A single call is told by subtitle and digest, and m_lines stays empty; several calls
            // fill m_lines and leave those two empty.
            if (calls.size() == 1) {
                m_subtitle = toolActionPhrase(toolLabelFor(calls.front().name));
                m_digest = argumentsDigest(calls.front().arguments, labels.front()).value_or(QString());
            } else {
                for (const auto &group : groups) {
                    const ToolLabel label = toolLabelFor(group.toolName);
                    if (groups.size() > 1)
                        m_lines.push_back({toolCountPhrase(label, qint64(group.calls.size())), true, false});
                    qint64 unlabelled = 0;
                    for (const auto &[call, title] : group.calls) {
                        if (!title) {
                            ++unlabelled;
                            continue;
                        }
                        const auto digest = argumentsDigest(call.arguments, title);
                        m_lines.push_back({digest ? *title + QStringLiteral(" · ") + *digest : *title, false, true});
                        ++m_labelled;
                    }
                    // Without any label in the group this row is left out, since "other" would
                    // refer to nothing. Of 3 calls, 1 labelled gives "Plus 2 other ..." and 0
                    // labelled gives no row.
                    if (unlabelled > 0 && unlabelled < qint64(group.calls.size())) {
                        const std::optional<QStringView> plural =
                            label.pluralNoun ? std::optional<QStringView>(*label.pluralNoun) : std::nullopt;
                        m_lines.push_back({QStringLiteral("Plus ") + formatThousands(unlabelled) +
                                               QStringLiteral(" other ") + pluralizeNoun(unlabelled, label.noun, plural),
                                           false, false});
                    }
                }
            }
            m_scopeNote = QStringLiteral("Either one applies to every ") + approvalScope(groups) +
                          QStringLiteral(" from now on. Settings can change it back.");
            // A request that arrives past its deadline needs no ticker: timeIsUp() already reads
            // zero time left.
            if (remaining().count() > 0)
                m_ticker = m_scheduler.periodic(std::chrono::seconds(1), [this] { tick(); });
        }
    }
    emit changed();
}

std::chrono::milliseconds ApprovalPromptModel::remaining() const
{
    if (!m_approval)
        return std::chrono::milliseconds(0);
    const DateTime now = DateTime::now(m_scheduler.clock());
    const qint64 left = m_approval->expiresAt.millisecondsSinceEpoch() - now.millisecondsSinceEpoch();
    return std::chrono::milliseconds(std::max<qint64>(0, left));
}

void ApprovalPromptModel::tick()
{
    // m_expired latches, so the answers stay disabled even if the clock is later set back. The
    // ticker is dropped, and changed() still goes out once more to show the final state.
    if (remaining().count() <= 0) {
        m_expired = true;
        m_ticker = {};
    }
    emit changed();
}

QString ApprovalPromptModel::countdown() const
{
    return approvalCountdownLabel(m_expired ? std::chrono::milliseconds(0) : remaining());
}

bool ApprovalPromptModel::urgent() const
{
    // Zero counts as urgent too, so this is also true when there is no approval.
    return remaining() <= kUrgentBelow;
}

QString ApprovalPromptModel::accessibleLabel() const
{
    return (timeIsUp() ? QStringLiteral("Out of time: ") : QStringLiteral("Waiting for you: ")) + m_title;
}

QVariantList ApprovalPromptModel::lines() const
{
    const bool folds = m_labelled > kFoldAbove && !m_expanded;
    int labelledShown = 0;
    QVariantList shown;
    for (const Line &line : m_lines) {
        // Headings and "Plus ..." rows are not counted and stay visible. With groups of 4 and 3
        // labelled calls, the folded list shows both headings, all 4 calls of the first group and
        // 1 of the second.
        if (line.labelled && folds && labelledShown == kFoldedLines)
            continue;
        if (line.labelled)
            ++labelledShown;
        shown << QVariantMap{{QStringLiteral("text"), line.text}, {QStringLiteral("header"), line.header}};
    }
    return shown;
}

QString ApprovalPromptModel::moreLabel() const
{
    if (m_labelled <= kFoldAbove)
        return {};
    return m_expanded ? QStringLiteral("Show fewer") : QStringLiteral("Show all ") + QString::number(m_labelled);
}

void ApprovalPromptModel::toggleMore()
{
    m_expanded = !m_expanded;
    emit changed();
}

void ApprovalPromptModel::answer(bool approved, std::optional<QString> remember)
{
    // Checked again at the moment of the answer, so a click after the deadline or during a running
    // response is dropped. answerable() also guarantees that m_approval holds a value below.
    if (!answerable() || !m_respond)
        return;
    m_respond(m_approval->id, approved, std::move(remember));
}

} // namespace quellory
