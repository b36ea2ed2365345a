/*
 * Tracks which top-level headings are collapsed and works out from that which blocks the view
 * leaves out. The collapsed set, held by block id, is the source; recompute() derives the hidden
 * blocks and the counts from it in one pass over the document. Ids serve while the document is
 * open, and keys made from a heading's level and text carry the set to storage and back. Toggling,
 * revealing and applied transactions each change the set first, then recompute, then save, the
 * last of these after a delay.
 */
#include "platform/editor/view/heading_collapse.h"

#include "platform/editor/editor_state.h"

#include <QCryptographicHash>
#include <QLocale>

#include <algorithm>
#include <map>
#include <utility>

namespace quellory {

using editor::Node;

namespace {

bool isHeading(const Node &node)
{
    return node.type() == QLatin1String("heading");
}

// The top-level block that holds the position's block (the block itself at the top level).
const Node *topLevelBlockAt(const editor::Document &document, const editor::NodePath &path)
{
    return path.isEmpty() ? nullptr : document.nodeAt({path.first()});
}

} // namespace

int headingLevel(const Node &node)
{
    const auto level = node.data().find("level");
    if (level == node.data().end() || !level->is_number_integer())
        return 1;
    // Clamped while still 64 bits wide: a stored 4294967298 gives 6, where narrowing to a 32-bit
    // int first would turn it into 2.
    return int(std::clamp<qint64>(level->get<qint64>(), 1, 6));
}

std::vector<DocumentHeading> documentHeadings(const editor::Document &document)
{
    std::vector<DocumentHeading> headings;
    for (const auto &block : document.root().children()) {
        if (isHeading(*block))
            headings.push_back({block.get(), headingLevel(*block), block->delta().plainText()});
    }
    return headings;
}

bool mayChangeHeadings(const editor::Document &document, const std::vector<editor::Operation> &operations)
{
    return std::any_of(operations.begin(), operations.end(), [&](const editor::Operation &operation) {
        // Inserts, deletions, moves and the like count as a possible change without a closer look;
        // only text updates are examined.
        if (operation.kind != editor::Operation::Kind::UpdateText)
            return true;
        if (operation.path.size() != 1)
            return false; // text inside another block: headings are top-level blocks
        const Node *block = document.nodeAt(operation.path);
        // A path that finds no block proves nothing about headings, so the answer stays on the
        // cautious side.
        return !block || isHeading(*block);
    });
}

// The result runs parallel to `headings`: callers use one index for both lists.
QStringList headingCollapseKeys(const std::vector<DocumentHeading> &headings)
{
    QStringList keys;
    keys.reserve(qsizetype(headings.size()));
    std::map<std::pair<int, QString>, int> seen;
    for (const DocumentHeading &heading : headings) {
        // A new map entry starts at 0 and the old count is returned before the increment, so two
        // level 2 headings "Notes" hash "2|Notes|0" and "2|Notes|1" and can be collapsed
        // separately.
        const int earlier = seen[{heading.level, heading.text}]++;
        const QString text = QString::number(heading.level) + u'|' + heading.text + u'|' + QString::number(earlier);
        keys.push_back(QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex()));
    }
    return keys;
}

bool isCollapsible(const Node &block)
{
    return isHeading(block) && block.parent() && block.parent()->type() == QLatin1String("page");
}

QString hiddenSectionText(int count)
{
    // A fixed locale keeps the digit grouping in step with the English words, whatever the system
    // locale is.
    QLocale grouping(QLocale::English, QLocale::UnitedStates);
    return grouping.toString(count) + (count == 1 ? QStringLiteral(" item hidden") : QStringLiteral(" items hidden"));
}

HeadingCollapseController::HeadingCollapseController(editor::EditorState &state,
                                                     std::shared_ptr<HeadingCollapseStorage> storage,
                                                     QString documentId, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_state(&state), m_storage(std::move(storage)), m_documentId(std::move(documentId)),
      m_scheduler(scheduler)
{
    const QStringList stored = m_storage ? m_storage->read(m_documentId) : QStringList();
    if (!stored.isEmpty()) {
        const QSet<QString> wanted(stored.begin(), stored.end());
        const std::vector<DocumentHeading> headings = documentHeadings(state.document());
        const QStringList keys = headingCollapseKeys(headings);
        // Stored keys that match no present heading are passed over. The matches are gathered in
        // document order, the order save() builds its list in, so an unchanged set compares equal
        // there.
        for (std::size_t i = 0; i < headings.size(); ++i) {
            if (wanted.contains(keys[qsizetype(i)])) {
                m_collapsed.insert(headings[i].block->id());
                m_persistedKeys.push_back(keys[qsizetype(i)]);
            }
        }
        recompute();
    }
    // Only the After phase counts, because the pruning and recomputing read the document as the
    // transaction left it.
    connect(&state, &editor::EditorState::transactionApplied, this, [this](const editor::TransactionEvent &event) {
        if (event.phase == editor::TransactionEvent::Phase::After)
            afterTransaction();
    });
    connect(&state, &editor::EditorState::selectionChanged, this, &HeadingCollapseController::revealSelection);
}

HeadingCollapseController::~HeadingCollapseController()
{
    if (m_saveTimer.isActive()) {
        m_saveTimer.cancel();
        save();
    }
}

bool HeadingCollapseController::isCollapsed(const Node &heading) const
{
    return m_collapsed.contains(heading.id());
}

bool HeadingCollapseController::isHidden(const Node &block) const
{
    return m_hidden.contains(block.id());
}

// Gives 0 for a heading that hides nothing, which includes a collapsed heading that itself lies in
// a hidden section.
int HeadingCollapseController::hiddenCount(const Node &heading) const
{
    return m_hiddenCounts.value(heading.id());
}

void HeadingCollapseController::toggle(const Node &heading)
{
    if (!isCollapsible(heading))
        return;
    // remove() reports whether the id was there, so a collapsed heading opens here and an open one
    // is added.
    if (!m_collapsed.remove(heading.id()))
        m_collapsed.insert(heading.id());
    recompute();
    save();
}

void HeadingCollapseController::afterTransaction()
{
    // With no collapsed heading nothing is hidden either, so ordinary editing skips the walk over
    // the document.
    if (m_collapsed.isEmpty() || !m_state)
        return;
    // Deleted headings, headings turned into another type or moved under another block.
    QSet<quint64> kept;
    for (const auto &block : m_state->document().root().children()) {
        if (isHeading(*block) && m_collapsed.contains(block->id()))
            kept.insert(block->id());
    }
    m_collapsed = std::move(kept);
    recompute();
    // Needed even when the same ids stay collapsed: editing a heading's text, or adding an equal
    // heading above it, changes its key.
    m_saveTimer = m_scheduler.singleShot(kSaveDelay, [this] { save(); });
}

void HeadingCollapseController::revealSelection()
{
    if (!m_state || m_hidden.isEmpty() || !m_state->selection())
        return;
    const editor::Document &document = m_state->document();
    const Node *start = topLevelBlockAt(document, m_state->selection()->start.path);
    // A selection that spans several top-level blocks opens nothing; both ends have to lie in the
    // same one.
    if (start && start == topLevelBlockAt(document, m_state->selection()->end.path))
        reveal(*start);
}

void HeadingCollapseController::reveal(const Node &topLevelBlock)
{
    if (!isHidden(topLevelBlock))
        return;
    // Every heading above of a falling level opens one of the sections that hide the block.
    int bound = 7;
    for (const Node *block = topLevelBlock.previousSibling(); block && bound > 1; block = block->previousSibling()) {
        if (!isHeading(*block))
            continue;
        const int level = headingLevel(*block);
        if (level < bound) {
            m_collapsed.remove(block->id());
            bound = level;
        }
    }
    recompute();
    save();
}

void HeadingCollapseController::recompute()
{
    QSet<quint64> hidden;
    QHash<quint64, int> counts;
    if (m_state) {
        const Node *opener = nullptr;
        int openLevel = 0;
        for (const auto &block : m_state->document().root().children()) {
            const bool heading = isHeading(*block);
            // A heading of the same or a higher rank ends the section and then goes on to the
            // branch below, where it may open its own. With a collapsed H2 followed by text, an
            // H3, text and another H2, three blocks are hidden and the second H2 shows.
            if (opener && heading && headingLevel(*block) <= openLevel)
                opener = nullptr;
            if (opener) {
                hidden.insert(block->id());
                ++counts[opener->id()];
            } else if (heading && m_collapsed.contains(block->id())) {
                opener = block.get();
                openLevel = headingLevel(*block);
            }
        }
    }
    // Collapsing a heading with nothing below it ends here, without a signal.
    if (hidden == m_hidden && counts == m_hiddenCounts)
        return;
    // Both members are replaced before the signal, so a slot that asks isHidden() or hiddenCount()
    // gets the new answers.
    m_hidden = std::move(hidden);
    m_hiddenCounts = std::move(counts);
    emit changed();
}

void HeadingCollapseController::save()
{
    // The QPointer is null once the editor state is destroyed; without a document there are no
    // keys to build.
    if (!m_state)
        return;
    QStringList keys;
    const std::vector<DocumentHeading> headings = documentHeadings(m_state->document());
    const QStringList all = headingCollapseKeys(headings);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        if (m_collapsed.contains(headings[i].block->id()))
            keys.push_back(all[qsizetype(i)]);
    }
    // Transactions that leave the keys as they were cost no write to storage.
    if (keys == m_persistedKeys)
        return;
    m_persistedKeys = keys;
    if (m_storage)
        m_storage->write(m_documentId, keys);
}

} // namespace quellory
