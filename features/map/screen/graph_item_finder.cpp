/*
 * Turns the map's nodes into searchable rows and one pick into a coroutine result. Each new query
 * rebuilds the rows through the match and row functions and emits changed(). A choice is stored in
 * the model before the close callback runs, and openGraphItemFinder, which waits for the dialog to
 * close, then reads it back. Closing without a choice therefore yields no key.
 */
#include "features/map/screen/graph_item_finder.h"

#include "core/types/count_format.h"
#include "core/types/entity_kind.h"
#include "features/connections/public/link_rows.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

QString connectionsPhrase(const GraphNode &node)
{
    return formatCountNoun(node.degree, u"connection");
}

} // namespace

// Each field is tested by itself, so a query that runs from the title into the kind label finds
// nothing. Mention markup is stripped first, so the search sees the same title text the row shows.
bool graphFinderMatches(const GraphNode &node, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    return plainTextFromMentionMarkup(node.title).toLower().contains(needle) ||
           node.subtitle.value_or(QString()).toLower().contains(needle) ||
           entityKindLabelOrFallback(node.type).toLower().contains(needle);
}

QString graphFinderTitle(const QString &noun)
{
    const bool vowel = !noun.isEmpty() && QStringLiteral("aeiou").contains(noun.front().toLower());
    return QStringLiteral("Find ") + (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}

QString graphFinderSubtitle(std::size_t count, const QString &noun)
{
    return QString::number(count) + QStringLiteral(" visible ") + noun +
           (count == 1 ? QString() : QStringLiteral("s"));
}

// The badge map comes first and the row's own entries are inserted over it. Only the label puts
// the completed state into words; the subtitle leaves it out. With a stackCount of 3 the subtitle
// gains "3 occurrences" and the label "3 recurring occurrences".
QVariantMap graphFinderRow(const GraphNode &node, bool selected)
{
    const QString title = plainTextFromMentionMarkup(node.title);
    const QString kind = entityKindLabelOrFallback(node.type);
    QString subtitle = kind + QStringLiteral(" · ") + connectionsPhrase(node);
    QString label = title + QStringLiteral(", ") + kind + QStringLiteral(", ") + connectionsPhrase(node);
    if (node.stackCount > 1) {
        subtitle += QStringLiteral(" · ") + QString::number(node.stackCount) + QStringLiteral(" occurrences");
        label += QStringLiteral(", ") + QString::number(node.stackCount) +
                 QStringLiteral(" recurring occurrences");
    }
    if (node.isCompleted)
        label += QStringLiteral(", completed");
    QVariantMap row = kindBadge(node.type, node.isCompleted);
    row.insert({{QStringLiteral("key"), QStringLiteral("graph-node-browser:") + node.key()},
                {QStringLiteral("itemKey"), node.key()},
                {QStringLiteral("title"), title},
                {QStringLiteral("subtitle"), subtitle},
                {QStringLiteral("label"), label},
                {QStringLiteral("completed"), node.isCompleted},
                {QStringLiteral("selected"), selected}});
    return row;
}

GraphItemFinderModel::GraphItemFinderModel(std::vector<GraphNode> nodes, std::optional<QString> selected,
                                           std::function<void()> close, QObject *parent)
    : QObject(parent), m_nodes(std::move(nodes)), m_selected(std::move(selected)), m_close(std::move(close))
{
    // With the query still empty, this first fill lists every node.
    refresh();
}

void GraphItemFinderModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    refresh();
}

void GraphItemFinderModel::refresh()
{
    m_rows.clear();
    for (const GraphNode &node : m_nodes) {
        // Without a selection the optional equals no key, so no row is marked.
        if (graphFinderMatches(node, m_query))
            m_rows.append(graphFinderRow(node, m_selected == node.key()));
    }
    emit changed();
}

void GraphItemFinderModel::choose(const QString &itemKey)
{
    // The first choice wins: a second click while the dialog is closing changes nothing.
    if (m_chosen || itemKey.isEmpty())
        return;
    m_chosen = itemKey;
    if (m_close)
        m_close();
}

void GraphItemFinderModel::submit()
{
    if (!m_rows.isEmpty())
        choose(m_rows.front().toMap().value(QStringLiteral("itemKey")).toString());
}

void GraphItemFinderModel::dismiss()
{
    if (m_close)
        m_close();
}

QCoro::Task<std::optional<QString>> openGraphItemFinder(QPointer<Surfaces> surfaces,
                                                        std::vector<GraphNode> nodes,
                                                        std::optional<QString> selected)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The close callback is built before the overlay has an id, so both share this cell, which is
    // filled once the dialog is shown.
    const auto overlayId = std::make_shared<int>(0);
    QPointer<GraphItemFinderModel> finder = new GraphItemFinderModel(
        std::move(nodes), std::move(selected),
        [stack, overlayId] {
            if (stack)
                stack->close(*overlayId);
        },
        surfaces);
    SharedFuture<OverlayResult> closing = surfaces->showDialogSurface(
        520, {QString::fromLatin1(kGraphItemFinderComponent),
              QVariantMap{
                  {QStringLiteral("finder"), QVariant::fromValue(static_cast<QObject *>(finder.data()))}}});
    *overlayId = stack->topId();
    co_await closing.task();
    std::optional<QString> chosen;
    // The model is a child of the surfaces and may be gone after the wait; the result is then
    // empty.
    if (finder) {
        chosen = finder->chosen();
        deleteAfterExit(stack, *overlayId, finder.data());
    }
    co_return chosen;
}

} // namespace quellory
