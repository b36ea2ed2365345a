/*
 * Turns the providers' links, backlinks and suggested matches of one item into the row maps a view
 * shows, and carries out what the user does with a row. A change from a provider is stored in a
 * member and followed by rebuild(), which makes all rows anew and emits changed(). Building a row
 * also files a target under the row's key, and later calls such as open() or openActions() look
 * the row up by that key. The asynchronous actions hold a token of m_alive and test it after
 * waiting, before they use the panel again.
 */
#include "features/connections/connections_panel_model.h"

#include "core/services/usage/interactions_logger.h"
#include "core/types/count_format.h"
#include "core/types/entity_kind.h"
#include "features/connections/public/link_mutations.h"
#include "features/connections/public/link_providers.h"
#include "features/connections/public/link_rows.h"
#include "features/connections/public/suggestion_actions.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/log/log.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"

#include <QColor>
#include <QSet>

#include <algorithm>

#include <chrono>

namespace quellory {

namespace {

constexpr std::chrono::seconds kToastDuration{4};

int codePointOf(EntityIcon icon)
{
    return int(icon.codePoint);
}

// The text has the alpha first, in the form "#aarrggbb": 0xFF336699 gives "#ff336699".
QString colorText(ArgbColor color)
{
    return QColor::fromRgba(color.argb).name(QColor::HexArgb);
}

// Without a loaded page the set is empty, so no link is held back as already listed among the
// incoming ones.
QSet<QString> backlinkIds(const AsyncValue<CursorPage<Backlink>> &incoming)
{
    QSet<QString> ids;
    if (const auto *page = incoming.valueOrNull()) {
        for (const Backlink &link : page->items)
            ids.insert(link.linkId);
    }
    return ids;
}

// Fills the pager's last argument where there is nothing to await.
QCoro::Task<> nothingToWaitFor()
{
    co_return;
}

// A reload counts as unsettled even when the former value is still held, so callers do not judge
// by data about to be replaced.
bool settled(bool loading, bool hasValue, bool hasError)
{
    return !loading && (hasValue || hasError);
}

template <typename T> bool isSettled(const AsyncValue<T> &value)
{
    return settled(value.isLoading(), value.hasValue(), value.hasError());
}

// "loading" while a value is on its way (also when one is being reloaded), else "error" or "ready".
template <typename T> QString stateOf(const AsyncValue<T> &value)
{
    if (value.isLoading() || (!value.hasValue() && !value.hasError()))
        return QStringLiteral("loading");
    // An error wins over a value still held from before, so callers see "ready" just when the
    // value is there and current.
    return value.hasError() ? QStringLiteral("error") : QStringLiteral("ready");
}

// Gives a default summary until all three sources have settled, so a half-loaded count is never
// returned. A source that failed counts as settled: the others are still summed up and hasError is
// set.
ConnectionsSummary summarise(Ref &ref, const EntityReference &item)
{
    const AsyncValue<LinksPage> links = ref.watch(entityLinksProvider(item));
    const AsyncValue<CursorPage<Backlink>> incoming = ref.watch(entityBacklinksProvider(item));
    const AsyncValue<int> matches = ref.watch(possibleMatchCountProvider(item));
    if (!isSettled(links) || !isSettled(incoming) || !isSettled(matches))
        return {};
    // A set of ids, because a link may appear both among the links and among the backlinks. With
    // established links a and b, and backlinks b and c, the count is 3, not 4. Structural links
    // are left out.
    QSet<QString> established;
    if (const LinksPage *page = links.valueOrNull()) {
        for (const LinkedEntity &link : page->links) {
            if (link.sourceKind != u"structural" && link.relationshipState == u"established")
                established.insert(link.id);
        }
    }
    if (const auto *page = incoming.valueOrNull()) {
        for (const Backlink &link : page->items) {
            if (link.relationshipState == u"established")
                established.insert(link.linkId);
        }
    }
    ConnectionsSummary summary;
    summary.loaded = true;
    summary.establishedCount = int(established.size());
    summary.possibleMatchCount = matches.hasValue() ? matches.value() : 0;
    summary.possibleMatchesListed = true;
    // The count covers the loaded pages only, so this tells the reader that the true number may be
    // higher.
    summary.hasMore = (links.hasValue() && links.value().hasMore) ||
                      (incoming.hasValue() && incoming.value().nextCursor.has_value());
    summary.hasError = links.hasError() || incoming.hasError() || matches.hasError();
    return summary;
}

} // namespace

const ProviderFamily<ConnectionsSummary, EntityReference>
    connectionsSummaryProvider(QStringLiteral("connectionsSummaryProvider"), summarise);

// Subscribes to the four sources first and then reads their present values, so the first rebuild()
// works on a full set. The pager is told to identify a backlink by its linkId.
ConnectionsPanelModel::ConnectionsPanelModel(ProviderContainer &providers, QString kind, QString id,
                                             ConnectionsPanelSeams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_item{std::move(kind), std::move(id)}, m_seams(std::move(seams)),
      m_pager([](const Backlink &link) { return link.linkId; })
{
    m_linksSub.emplace(providers.listen(entityLinksProvider(m_item), [this](const auto &, const auto &value) {
        m_links = value;
        rebuild();
    }));
    m_incomingSub.emplace(
        providers.listen(entityBacklinksProvider(m_item), [this](const auto &, const auto &value) {
            m_incoming = value;
            // A reloaded list starts again from its first page.
            m_pager.reset();
            // A request for a further page of the former list may still be running; clearing the
            // flag lets the new list load its own next page.
            m_loadingMore = false;
            // While reloading, the shown list is dropped even if the provider still holds the
            // former value, so pages added by hand never mix with fresh ones. An error without a
            // value also leaves nothing to show.
            m_incomingShown = value.isLoading() ? std::nullopt : value.valueOrNull() ? std::optional(value.value())
                                                                                      : std::nullopt;
            rebuild();
        }));
    m_suggestionsSub.emplace(
        providers.listen(entitySuggestionsProvider(m_item), [this](const auto &, const auto &value) {
            m_suggestions = value;
            rebuild();
        }));
    m_countSub.emplace(
        providers.listen(possibleMatchCountProvider(m_item), [this](const auto &, const auto &value) {
            m_count = value;
            rebuild();
        }));
    m_count = m_countSub->read();
    m_matchActions = std::make_unique<PossibleMatchActions>(providers, m_item);
    m_links = m_linksSub->read();
    m_incoming = m_incomingSub->read();
    m_suggestions = m_suggestionsSub->read();
    // The same rule as in the listener: a value that is being reloaded is not shown.
    if (!m_incoming.isLoading() && m_incoming.hasValue())
        m_incomingShown = m_incoming.value();
    rebuild();
}

ConnectionsPanelModel::~ConnectionsPanelModel() = default;

QString ConnectionsPanelModel::incomingState() const
{
    return stateOf(m_incoming);
}

QString ConnectionsPanelModel::linksState() const
{
    return stateOf(m_links);
}

// True only when all three lists have loaded without one being on its way. A list that failed
// without a value gives false, so the panel does not claim that an item has no connections when it
// could not find out.
bool ConnectionsPanelModel::empty() const
{
    if (!isSettled(m_links) || !isSettled(m_incoming) || !isSettled(m_suggestions))
        return false;
    if (!m_links.hasValue() || !m_incoming.hasValue() || !m_suggestions.hasValue())
        return false;
    // An empty page of links with hasMore set is not empty, as further links exist. Incoming links
    // are judged by the list as shown, with its added pages.
    return m_suggestions.value().empty() && m_links.value().links.empty() && !m_links.value().hasMore &&
           (!m_incomingShown || m_incomingShown->items.empty());
}

// Blank while a further page exists, since the loaded number would be too low: 20 links with a
// next cursor give "", the same 20 without one give "20".
QString ConnectionsPanelModel::incomingCount() const
{
    if (!m_incomingShown || m_incomingShown->nextCursor)
        return {};
    return QString::number(m_incomingShown->items.size());
}

bool ConnectionsPanelModel::incomingHasMore() const
{
    return m_incomingShown && m_incomingShown->nextCursor.has_value();
}

bool ConnectionsPanelModel::linksHaveMore() const
{
    // The state is tested first because value() may be read only when there is a value.
    return stateOf(m_links) == u"ready" && m_links.value().hasMore;
}

QString ConnectionsPanelModel::structureAccessibleLabel() const
{
    return QStringLiteral("Structure, ") + formatCountNoun(m_structureCount, u"connection");
}

// Builds the row and files its target in one go. Opening uses the canonical id, while feedback
// names the other end by sourceId, so the target keeps both.
QVariantMap ConnectionsPanelModel::incomingRow(const Backlink &link)
{
    const LinkKindDescriptor kind = linkKindFor(link.linkType, link.relationType);
    const QString title = mentionTokensToPlainText(link.title);
    const QString reason = linkReasonText(kind, link.explanation, link.sourceKind, link.stackCount, link.feedbackVerdict);
    const QString snippet = link.snippet.value_or(QString()).trimmed();
    // All lists share m_targets, and the prefix keeps their keys apart: id "7" can stand as
    // "backlink:7" and "suggestion:7" at once.
    const QString key = QStringLiteral("backlink:") + link.linkId;
    Target target{link.linkId, link.sourceType, link.canonicalId, title};
    // A note that mentions this item is opened with this item's id, so its page can be told which
    // mention led there.
    if (link.sourceType == u"note" && isMentionLink(link))
        target.mentionOf = m_item.entityId;
    target.otherKind = link.sourceType;
    target.otherId = link.sourceId;
    target.rawTitle = link.title;
    QVariantMap extra;
    // Must come after otherKind is set, which it reads. When no feedback applies, extra stays
    // empty: the label below is then an invalid QVariant and confirmed falls back to false.
    setFeedback(target, extra, link.sourceKind, link.relationshipState, link.relationType,
                link.feedbackVerdict);
    m_targets.insert(key, target);
    return {{QStringLiteral("key"), key},
            {QStringLiteral("feedbackLabel"), extra.value(QStringLiteral("feedbackLabel"))},
            {QStringLiteral("confirmed"), extra.value(QStringLiteral("confirmed"), false)},
            {QStringLiteral("title"), title},
            {QStringLiteral("icon"), codePointOf(entityIconOrDefault(link.sourceType, false))},
            {QStringLiteral("color"), colorText(entityAccentColor(link.sourceType, false))},
            {QStringLiteral("kindLabel"), kind.label},
            {QStringLiteral("reason"), reason},
            {QStringLiteral("snippet"), snippet},
            {QStringLiteral("accessibleLabel"), linkRowAccessibleLabel(title, reason, kind, snippet)},
            {QStringLiteral("removable"), false}};
}

// Serves both the plain links and the structural ones. The latter get their own key prefix, are
// never removable, report no click and take no feedback.
QVariantMap ConnectionsPanelModel::linkedRow(const LinkedEntity &link, bool structural)
{
    const LinkKindDescriptor kind = linkKindFor(link.linkType, link.relationType);
    const QString title = mentionTokensToPlainText(link.title);
    const QString reason = linkReasonText(kind, link.explanation, link.sourceKind, link.stackCount, link.feedbackVerdict);
    const QString key = (structural ? QStringLiteral("structure:") : QStringLiteral("link:")) + link.id;
    Target target{link.id, link.entityType, link.canonicalId.value_or(link.entityId), title};
    // A link the service has not confirmed yet can be neither opened through its link nor removed.
    const bool optimistic = isOptimisticLinkId(link.id);
    target.reportsClick = link.sourceKind != u"structural" && !optimistic;
    // Only links made by hand can be removed here; a link from another source may at most offer
    // feedback.
    target.removable = !structural && link.sourceKind == u"manual" && !optimistic;
    target.otherKind = link.entityType;
    target.otherId = link.entityId;
    target.rawTitle = link.title;
    QVariantMap extra;
    if (!structural && !optimistic)
        setFeedback(target, extra, link.sourceKind, link.relationshipState, link.relationType,
                    link.feedbackVerdict);
    m_targets.insert(key, target);
    return {{QStringLiteral("key"), key},
            {QStringLiteral("feedbackLabel"), extra.value(QStringLiteral("feedbackLabel"))},
            {QStringLiteral("confirmed"), extra.value(QStringLiteral("confirmed"), false)},
            {QStringLiteral("title"), title},
            {QStringLiteral("icon"), codePointOf(entityIconOrDefault(link.entityType, link.isCompleted))},
            {QStringLiteral("color"), colorText(entityAccentColor(link.entityType, link.isCompleted))},
            {QStringLiteral("kindLabel"), kind.label},
            {QStringLiteral("reason"), reason},
            {QStringLiteral("snippet"), QString()},
            {QStringLiteral("accessibleLabel"), linkRowAccessibleLabel(title, reason, kind, QString())},
            {QStringLiteral("removable"), target.removable}};
}

// Rebuilds all rows from the stored values rather than patching them, so rows and targets cannot
// drift apart. Keys stay the same across rebuilds as long as the link is still shown.
void ConnectionsPanelModel::rebuild()
{
    // Has to happen before any row is built, since each row files its target here; clearing later
    // would leave the possible matches without one.
    m_targets.clear();
    rebuildPossible();
    m_incomingRows.clear();
    if (m_incomingShown) {
        for (const Backlink &link : m_incomingShown->items)
            m_incomingRows.push_back(incomingRow(link));
    }
    m_linkedRows.clear();
    m_structureGroups.clear();
    m_structureCount = 0;
    // While the links reload or after they failed, no links or groups are shown and the structure
    // count is 0.
    if (stateOf(m_links) == u"ready") {
        // A link listed among the incoming links is shown there only.
        const QSet<QString> incoming = backlinkIds(m_incoming);
        // Keeps the kinds in the order they first appear, which the hash does not. Links of kinds
        // task, note, task give the groups task, note.
        QStringList kinds;
        QHash<QString, QVariantList> groups;
        for (const LinkedEntity &link : m_links.value().links) {
            if (link.sourceKind == u"structural") {
                if (!groups.contains(link.entityType))
                    kinds << link.entityType;
                groups[link.entityType].push_back(linkedRow(link, true));
                ++m_structureCount;
            } else if (!incoming.contains(link.id)) {
                m_linkedRows.push_back(linkedRow(link, false));
            }
        }
        for (const QString &kind : kinds) {
            const QVariantList &rows = groups.value(kind);
            // For a kind whose plural label is "Tasks", three rows give "TASKS (3)".
            const QString heading = (entityKindPluralLabel(kind) + QStringLiteral(" (") +
                                     QString::number(rows.size()) + QLatin1Char(')'))
                                        .toUpper();
            m_structureGroups.push_back(QVariantMap{{QStringLiteral("heading"), heading},
                                                    {QStringLiteral("icon"), codePointOf(entityKindIcon(kind))},
                                                    {QStringLiteral("color"), colorText(entityKindColor(kind))},
                                                    {QStringLiteral("rows"), rows}});
        }
    }
    emit changed();
}

// An unknown key, such as one from a row that a rebuild has since dropped, is ignored.
void ConnectionsPanelModel::open(const QString &key)
{
    const auto found = m_targets.constFind(key);
    if (found == m_targets.cend())
        return;
    // A copy, because a rebuild clears m_targets and would leave a reference into it dangling.
    const Target target = *found;
    if (target.reportsClick) {
        if (const auto logger = m_providers.read(interactionsLoggerProvider))
            logLinkClick(*logger, target.linkId);
    }
    if (m_seams.open)
        m_seams.open(target.kind, target.id, target.mentionOf);
}

// Decides whether the link can be judged by the user and, if so, which choices and label it gets.
// The row is left untouched otherwise.
void ConnectionsPanelModel::setFeedback(Target &target, QVariantMap &row, const QString &sourceKind,
                                        const QString &state, const std::optional<QString> &relation,
                                        const std::optional<QString> &verdict)
{
    // Feedback is for established links the system made, and only for these two relations. A
    // missing relation equals neither, so it offers none.
    target.feedback = state == u"established" && sourceKind == u"system" &&
                      (relation == u"references" || relation == u"similar_to");
    if (!target.feedback)
        return;
    target.confirmed = verdict == u"confirmed";
    target.isPerson = target.otherKind == u"person";
    // The choice makes sense only where a reference has a person at one end. Two people linked as
    // "similar_to" do not get it.
    target.wrongPersonOffered =
        relation == u"references" && (m_item.entityType == u"person" || target.isPerson);
    row.insert(QStringLiteral("feedbackLabel"), target.confirmed
                                                    ? QStringLiteral("You confirmed this connection")
                                                    : QStringLiteral("Connection feedback"));
    row.insert(QStringLiteral("confirmed"), target.confirmed);
}

// Removal and feedback do not compete for a linked row: removal needs a manual link, feedback a
// system one. Both coroutines take the target by value and run on after this call returns, when
// m_targets may have been cleared.
void ConnectionsPanelModel::openActions(const QString &key, const QRectF &anchor)
{
    const auto found = m_targets.constFind(key);
    if (found == m_targets.cend() || !m_seams.menu)
        return;
    if (found->removable && m_seams.confirm)
        runActions(*found, anchor);
    else if (found->feedback)
        runFeedback(*found, anchor);
}

QCoro::Task<> ConnectionsPanelModel::runFeedback(Target target, QRectF anchor)
{
    // The title goes along as the link holds it, with its mention tokens, not as the plain text
    // the row shows.
    RelationshipFeedbackTarget about{target.linkId, m_item, EntityReference{target.otherKind, target.otherId},
                                     target.rawTitle, target.isPerson};
    co_await chooseConnectionFeedback(m_providers, m_seams.menu, anchor, std::move(about), target.confirmed,
                                      target.wrongPersonOffered, [alive = m_alive.token()] { return bool(alive); });
}

// Asks twice, by menu and then by dialog, before it unlinks. The panel may be closed during any of
// the waits, so the token is tested after each of them.
QCoro::Task<> ConnectionsPanelModel::runActions(Target target, QRectF anchor)
{
    const auto alive = m_alive.token();
    // Taken into locals so that the call after the waits works from the coroutine's own frame and
    // not from members.
    ProviderContainer *providers = &m_providers;
    const EntityReference source = m_item;
    ChoiceMenuItem remove;
    remove.value = QStringLiteral("remove");
    remove.label = QStringLiteral("Remove connection");
    remove.icon = materialIconText(0xE1BB);
    remove.destructive = true;
    const std::optional<QString> choice = co_await m_seams.menu(anchor, {remove});
    // A menu closed without a choice gives no value, which differs from "remove" and ends here
    // too.
    if (!alive || choice != remove.value)
        co_return;
    const QString message = QLatin1Char('"') + target.title +
                            QStringLiteral("\" will no longer appear in these connections. The entity itself is not deleted.");
    const bool confirmed = co_await m_seams.confirm(QStringLiteral("Remove link?"), message, QStringLiteral("Remove"));
    if (!confirmed || !alive)
        co_return;
    // The exception is kept and handled after the catch, so that a panel closed meanwhile ends
    // quietly, whether the call succeeded or failed.
    std::exception_ptr failure;
    try {
        co_await LinkMutations(*providers)
            .unlink(target.linkId, source, EntityReference{target.otherKind, target.otherId});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        logLine(QStringLiteral("[ConnectionsPanel] unlink failed: ") + exceptionMessage(failure));
        showErrorToast(providers->notifier(toastControllerProvider),
                       QStringLiteral("Couldn't remove that link."), std::nullopt, kToastDuration);
    }
}

QString ConnectionsPanelModel::possibleState() const
{
    return stateOf(m_suggestions);
}

// The number for heading and toggle. The separate count matters only when the short list is longer
// than the folded view; up to that length the list is taken as complete.
int ConnectionsPanelModel::possibleTotal() const
{
    const int listed = m_suggestions.hasValue() ? int(m_suggestions.value().size()) : 0;
    if (listed <= kPossibleShown || !m_count.hasValue())
        return listed;
    // The larger one wins, so the heading never names fewer matches than are listed. If 10 are
    // listed, a count of 25 gives 25 and a count of 7 gives 10.
    return std::max(listed, m_count.value());
}

QString ConnectionsPanelModel::possibleHeadingLabel() const
{
    return possiblyRelatedHeadingLabel(possibleTotal());
}

QString ConnectionsPanelModel::possibleToggleText() const
{
    return possiblyRelatedToggleText(possibleTotal(), kPossibleShown, m_possibleExpanded);
}

QString ConnectionsPanelModel::possibleToggleLabel() const
{
    return possiblyRelatedToggleLabel(possibleTotal(), kPossibleShown, m_possibleExpanded);
}

// The paged list is needed only when the section is unfolded and the short list lacks some
// matches. With 10 listed and a total of 10, unfolding shows the short list and loads nothing
// more. Until the count has loaded, the total equals the listed number and this is false.
bool ConnectionsPanelModel::showsAllPossible() const
{
    const int listed = m_suggestions.hasValue() ? int(m_suggestions.value().size()) : 0;
    return m_possibleExpanded && listed < possibleTotal();
}

// Empty text means that the paged list is not in use, as opposed to loading or failed.
QString ConnectionsPanelModel::allPossibleState() const
{
    return showsAllPossible() ? stateOf(m_all) : QString();
}

bool ConnectionsPanelModel::allPossibleHasMore() const
{
    return showsAllPossible() && stateOf(m_all) == u"ready" && m_all.value().nextCursor.has_value();
}

QVariantMap kindBadge(const QString &kind, bool completed)
{
    return {{QStringLiteral("icon"), codePointOf(entityIconOrDefault(kind, completed))},
            {QStringLiteral("color"), colorText(entityAccentColor(kind, completed))}};
}

// The detail is put together from the parts that apply. For the kind label "Task", a stack of 3
// and a completed item it reads "Task series · 3 · Done · " followed by the explanation, or by the
// link kind's description when the explanation is blank or not wanted.
QVariantMap possibleMatchRow(const QString &key, const LinkedEntity &match, bool showExplanation)
{
    const LinkKindDescriptor kind = linkKindFor(match.linkType, match.relationType);
    const QString title = mentionTokensToPlainText(match.title);
    QString subtitle = entityKindLabelOrFallback(match.entityType);
    // A stack of one is a single item, so it is not called a series.
    if (match.stackCount >= 2)
        subtitle += QStringLiteral(" series · ") + QString::number(match.stackCount);
    if (match.isCompleted)
        subtitle += QStringLiteral(" · Done");
    const QString explanation = showExplanation ? match.explanation.value_or(QString()).trimmed() : QString();
    const QString detail =
        subtitle + QStringLiteral(" · ") + (explanation.isEmpty() ? kind.description : explanation);
    QVariantMap row = kindBadge(match.entityType, match.isCompleted);
    // Merges into the map that already holds icon and color, which stay as they are.
    row.insert(
        {{QStringLiteral("key"), key},
         {QStringLiteral("title"), title},
         {QStringLiteral("kindLabel"), kind.label},
         {QStringLiteral("detail"), detail},
         {QStringLiteral("accessibleLabel"),
          QStringList{title, kind.label, detail}.join(QStringLiteral(". "))},
         {QStringLiteral("actionable"), match.relationshipState == u"inferred"},
         {QStringLiteral("confirmLabel"), QStringLiteral("Good connection to ") + title},
         {QStringLiteral("rejectLabel"), QStringLiteral("Mark ") + title + QStringLiteral(" not related")}});
    return row;
}

// Files the match twice: whole in m_matches for confirming or rejecting it, and as a target for
// opening it.
QVariantMap ConnectionsPanelModel::possibleRow(const LinkedEntity &match)
{
    const QString key = QStringLiteral("suggestion:") + match.id;
    m_matches.insert(key, match);
    Target target{match.id, match.entityType, match.canonicalId.value_or(match.entityId),
                  mentionTokensToPlainText(match.title)};
    m_targets.insert(key, target);
    return possibleMatchRow(key, match);
}

void ConnectionsPanelModel::rebuildPossible()
{
    m_matches.clear();
    m_possibleRows.clear();
    // The paged list is subscribed to on demand and let go once it is no longer needed. This step
    // comes before the early return below, so the subscription is brought up to date even while
    // the short list is loading.
    if (showsAllPossible() && !m_allSub) {
        m_allSub.emplace(
            m_providers.listen(allEntitySuggestionsProvider(m_item), [this](const auto &, const auto &value) {
                m_all = value;
                rebuild();
            }));
        m_all = m_allSub->read();
    } else if (!showsAllPossible() && m_allSub) {
        // The pages are cleared with the subscription, so a later unfolding does not start from
        // outdated ones.
        m_allSub.reset();
        m_all = {};
    }
    // No rows while the short list is loading, even if a former value is still held.
    if (!m_suggestions.hasValue() || m_suggestions.isLoading())
        return;
    const std::vector<LinkedEntity> &listed = m_suggestions.value();
    // Unfolded with the pages loaded, their rows; while they load or failed, the short list's.
    const bool paged = showsAllPossible() && stateOf(m_all) == u"ready";
    const auto &rows = paged ? m_all.value().items : listed;
    // Folded, at most kPossibleShown rows; a shorter list is shown whole, as min() keeps the loop
    // inside it.
    const std::size_t shown =
        m_possibleExpanded ? rows.size() : std::min(rows.size(), std::size_t(kPossibleShown));
    for (std::size_t i = 0; i < shown; ++i)
        m_possibleRows.push_back(possibleRow(rows[i]));
}

// Only a match still marked "inferred" is passed on, the same test that makes its row actionable.
// A key from an outdated row, or a match already decided, does nothing.
void ConnectionsPanelModel::confirmMatch(const QString &key)
{
    const auto found = m_matches.constFind(key);
    if (found != m_matches.cend() && found->relationshipState == u"inferred")
        m_matchActions->confirm(*found);
}

void ConnectionsPanelModel::rejectMatch(const QString &key)
{
    const auto found = m_matches.constFind(key);
    if (found != m_matches.cend() && found->relationshipState == u"inferred")
        m_matchActions->reject(*found);
}

// Does nothing when all matches fit in the folded view. The rebuild is what changes the number of
// rows and starts or ends the paged list.
void ConnectionsPanelModel::togglePossible()
{
    if (possibleTotal() <= kPossibleShown)
        return;
    m_possibleExpanded = !m_possibleExpanded;
    rebuild();
}

void ConnectionsPanelModel::retryPossible()
{
    m_providers.invalidate(entitySuggestionsProvider(m_item));
}

// Reloads the paged list alone; the short list keeps its rows and stands in for it meanwhile.
void ConnectionsPanelModel::retryAllPossible()
{
    m_providers.invalidate(allEntitySuggestionsProvider(m_item));
}

// One page at a time: a second press while a page is loading is ignored. The test also ensures
// that there is a loaded value, which loadMorePossible() reads at once.
void ConnectionsPanelModel::showMorePossible()
{
    if (!m_loadingMorePossible && allPossibleHasMore())
        loadMorePossible();
}

QCoro::Task<> ConnectionsPanelModel::loadMorePossible()
{
    const auto alive = m_alive.token();
    m_loadingMorePossible = true;
    const auto repository = m_providers.read(linkRepositoryProvider);
    const EntityReference item = m_item;
    // A copy, since m_all may change or be cleared during the wait. Its cursor says where the next
    // page begins.
    const CursorPage<LinkedEntity> before = m_all.value();
    std::exception_ptr failure;
    std::optional<CursorPage<LinkedEntity>> next;
    try {
        next = co_await repository->possibleMatches(item.entityType, item.entityId, CancelToken(),
                                                    before.nextCursor);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // Cleared before the failure is handled, so the user can press again after an error.
    m_loadingMorePossible = false;
    if (failure) {
        logLine(QStringLiteral("[ShowMoreButton] next page failed: ") + exceptionMessage(failure));
        showErrorToast(m_providers.notifier(toastControllerProvider),
                       QStringLiteral("Couldn't load more possible matches."), std::nullopt, kToastDuration);
        co_return;
    }
    // Onto the list as it is now, without a match it already holds.
    changeLoadedValue(m_providers, allEntitySuggestionsProvider(item),
                      [&next](CursorPage<LinkedEntity> page) {
                          // The list may have changed during the wait, so ids are compared with
                          // the present one: a, b, c plus a page of c, d gives a, b, c, d.
                          for (const LinkedEntity &match : next->items) {
                              if (std::ranges::none_of(page.items, [&match](const LinkedEntity &entry) {
                                      return entry.id == match.id;
                                  }))
                                  page.items.push_back(match);
                          }
                          // The cursor moves on even if the page brought nothing new; a page
                          // without a cursor ends the paging.
                          page.nextCursor = next->nextCursor;
                          return page;
                      });
}

void ConnectionsPanelModel::addConnection()
{
    if (m_seams.addConnection)
        m_seams.addConnection();
}

void ConnectionsPanelModel::retryLinks()
{
    m_providers.invalidate(entityLinksProvider(m_item));
}

void ConnectionsPanelModel::retryIncoming()
{
    m_providers.invalidate(entityBacklinksProvider(m_item));
}

void ConnectionsPanelModel::showMoreIncoming()
{
    if (!m_loadingMore && incomingHasMore())
        loadMoreIncoming();
}

// Adds a page to m_incomingShown and leaves m_incoming as the provider gave it, so a reload starts
// over from the first page.
QCoro::Task<> ConnectionsPanelModel::loadMoreIncoming()
{
    const auto alive = m_alive.token();
    m_loadingMore = true;
    // Announced before the wait, so the view can learn at once that a page is on its way.
    emit changed();
    const auto repository = m_providers.read(linkRepositoryProvider);
    const EntityReference item = m_item;
    std::exception_ptr failure;
    try {
        co_await m_pager.loadMore(
            [this] { return m_incomingShown; },
            [this](CursorPage<Backlink> page) {
                // The rows come from the shown list, so a rebuild must follow or the added links
                // would stay unseen.
                m_incomingShown = std::move(page);
                rebuild();
            },
            [repository, item](std::optional<QString> cursor) {
                // The cursor is a number kept as text: "50" is passed as 50. No cursor, or text
                // that is not a number, becomes 0.
                return repository->backlinks(item.entityType, item.entityId, CancelToken(),
                                             cursor ? cursor->toInt() : 0);
            },
            nothingToWaitFor);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        logLine(QStringLiteral("[ShowMoreButton] next page failed: ") + exceptionMessage(failure));
        showErrorToast(m_providers.notifier(toastControllerProvider), QStringLiteral("Couldn't load more links. Try again."),
                       std::nullopt, kToastDuration);
    }
    // Reached after success and failure alike; if it stayed set, showMoreIncoming() would ignore
    // further presses until a reload.
    m_loadingMore = false;
    emit changed();
}

} // namespace quellory
