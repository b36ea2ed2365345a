/*
 * Turns typed "[[Title]]" and "#tag" text into embeds after the edit that completed it. Each
 * install function returns a pass object that listens to user edits for as long as it lives. The
 * wiki link pass notes the ids of touched blocks with a match, waits for the edit and any
 * composition to end, then converts them in one transaction. The hashtag pass finds the tags just
 * ended near the caret, resolves each one asynchronously and looks for its text again before
 * replacing it. Since the document can change during each wait, positions found earlier are
 * checked anew.
 */
#include "features/editor/public/typing_passes.h"

#include "features/editor/document/mention_markup.h"
#include "features/editor/mentions/plain_span.h"
#include "platform/async/detach.h"

#include <QPointer>
#include <QRegularExpression>

namespace quellory::editor {

namespace {

// The title may hold neither brackets nor a line break, so "[[[a]]" matches from its second
// bracket and "[[a" followed by a new line does not match at all.
const QRegularExpression &wikiLinkPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[\\[([^\\[\\]\\n]+)\\]\\]"));
    return pattern;
}

// Matches a whole token. The lookahead asks for at least one letter, mark or underscore, so
// "#2024-q1" is a tag and "#123" is not. Each slash needs a part on both sides: "#work/home"
// matches, "#work/" does not.
const QRegularExpression &hashtagPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^#((?=[\\p{L}\\p{M}\\p{N}_/-]*[\\p{L}\\p{M}_])[\\p{L}\\p{M}\\p{N}_-]+(?:/"
                       "[\\p{L}\\p{M}\\p{N}_-]+)*)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Where the token that ends at `offset` starts: after the last blank before it.
qsizetype tokenStart(const QString &text, qsizetype offset)
{
    for (qsizetype at = offset - 1; at >= 0; --at) {
        if (isBlank(text.at(at)))
            return at + 1;
    }
    return 0;
}

bool takesMarkup(const Node &block)
{
    return block.hasDelta() && block.type() != QLatin1String("code");
}

// An offset of a selection end in the block, moved over a stretch [start, end) that became one
// character.
qsizetype shrunkOffset(qsizetype offset, qsizetype start, qsizetype end)
{
    // With "[[Plan]]" at 4 to 12, an offset of 8 inside it becomes 5, just behind the embed, and
    // an offset of 15 becomes 15 - 7 = 8. An offset at or before the start stays.
    if (offset > start && offset < end)
        return start + 1;
    if (offset >= end)
        return offset - (end - start - 1);
    return offset;
}

bool isUserEdit(const TransactionEvent &event)
{
    // Edits that are not recorded for undo do not count as the user's, so no conversion follows
    // them.
    return event.phase == TransactionEvent::Phase::After && event.options.recordUndo;
}

void collectWithDescendants(const Node &node, std::vector<const Node *> &blocks)
{
    // Several operations of one edit can lead to the same block; the lookup keeps it from being
    // listed twice.
    if (std::find(blocks.begin(), blocks.end(), &node) == blocks.end() && node.hasDelta())
        blocks.push_back(&node);
    for (const auto &child : node.children())
        collectWithDescendants(*child, blocks);
}

// The blocks an edit changed the text or data of, or inserted, with what is inside them: found by
// the edit's paths, never by a search of the whole note, for they are looked at on every key.
std::vector<const Node *> touchedBlocks(const EditorState &state, const std::vector<Operation> &operations)
{
    std::vector<const Node *> blocks;
    const Document &document = state.document();
    for (const Operation &operation : operations) {
        switch (operation.kind) {
        case Operation::Kind::UpdateText:
        case Operation::Kind::UpdateData:
            if (const Node *node = document.nodeAt(operation.path))
                collectWithDescendants(*node, blocks);
            break;
        case Operation::Kind::InsertNodes:
            for (int i = 0; i < int(operation.nodes.size()); ++i) {
                NodePath path = operation.path;
                if (path.isEmpty())
                    break;
                // The operation holds the path of the first inserted node only; the others follow
                // it as siblings, so node i is at the last index plus i.
                path.last() += i;
                if (const Node *node = document.nodeAt(path))
                    collectWithDescendants(*node, blocks);
            }
            break;
        // Neither operation puts new text into a block, so there is nothing to look at.
        case Operation::Kind::DeleteNodes:
        case Operation::Kind::MoveNode:
            break;
        }
    }
    return blocks;
}

QCoro::Task<> convertWikiLinksLater(QPointer<EditorState> state, QPointer<QObject> pass,
                                    std::vector<quint64> blocks, NoteLookup lookup,
                                    QPointer<EditorCompositionGuard> guard, Scheduler *scheduler,
                                    PassApplied applied)
{
    // The edit that typed the markup ends first.
    co_await scheduler->yield();
    // Replacing text while an input method is composing would disturb the composition, so the
    // conversion waits for it to end.
    co_await waitUntilIdle(guard, scheduler);
    // The state or the pass may have gone during the waits. The pass pointer turns null when its
    // owner drops the pass, which also stops conversions already on their way.
    if (!state || !pass || state->isDisposed())
        co_return;
    if (!convertWikiLinks(*state, blocks, lookup) || !applied)
        co_return;
    // convertWikiLinks() only tells whether anything changed, so every listed block that still
    // exists is reported, including one whose titles matched no note.
    for (quint64 id : blocks) {
        if (const Node *node = state->document().nodeWithId(id))
            applied(*node);
    }
}

// Converts one hashtag. The match was taken before the tag was resolved, so its path, block id and
// offset are only a starting point and are checked again after the last wait.
QCoro::Task<> convertHashtag(QPointer<EditorState> state, QPointer<QObject> pass, HashtagMatch match,
                             ResolveHashtag resolve, QPointer<EditorCompositionGuard> guard,
                             Scheduler *scheduler, PassApplied applied)
{
    const std::optional<ResolvedTag> tag = co_await resolve(match.name);
    co_await scheduler->yield();
    co_await waitUntilIdle(guard, scheduler);
    if (!tag || !state || !pass || state->isDisposed())
        co_return;
    const Node *block = state->document().nodeAt(match.path);
    // Blocks inserted or removed in the meantime can put another block at the same path; the id
    // shows whether it is still the one typed in.
    if (!block || block->id() != match.blockId)
        co_return;
    const std::optional<qsizetype> start = relocateHashtag(*block, match);
    if (!start)
        co_return;
    // The name is stored without its "#", hence the extra 1.
    const qsizetype end = *start + 1 + match.name.size();
    Transaction transaction = state->transaction();
    transaction.replaceText(
        match.path, *start, end - *start, QString(QChar(kEmbedCharacter)),
        mentionTokenAttributes({tag->id, QStringLiteral("tag"), tag->name, 0, 0, TokenTrigger::hash},
                               tag->color));
    if (std::optional<Selection> selection = state->selection()) {
        for (Position *position : {&selection->start, &selection->end}) {
            // For "#work " with the caret at 6, end is 5 and the caret moves to 6 - 4 = 2, still
            // behind the blank.
            if (position->path == match.path && position->offset >= end)
                position->offset -= end - *start - 1;
        }
        transaction.selectionAfter = selection;
    }
    state->apply(transaction);
    // The block is looked up again because the pointer above was taken before the edit.
    if (applied)
        if (const Node *changed = state->document().nodeAt(match.path))
            applied(*changed);
}

// The view sets the caret from its text field once the edit is in, so the hashtags are looked for
// a zero delay later.
QCoro::Task<> convertTypedHashtags(QPointer<EditorState> state, QPointer<QObject> pass,
                                   std::vector<Operation> operations, ResolveHashtag resolve,
                                   QPointer<EditorCompositionGuard> guard, Scheduler *scheduler,
                                   PassApplied applied)
{
    co_await scheduler->yield();
    // During a composition the hashtags of this edit are given up, whereas wiki links wait for it
    // to end.
    if (!state || !pass || state->isDisposed() || (guard && guard->busy()))
        co_return;
    // Each match gets a task of its own, since one edit can complete several tags and each is
    // resolved separately.
    for (HashtagMatch &match : findTypedHashtags(*state, operations))
        detach(convertHashtag(state, pass, std::move(match), resolve, guard, scheduler, applied),
               QStringLiteral("HashtagPass"));
}

} // namespace

std::vector<WikiLinkMatch> findWikiLinkMatches(const Node &block)
{
    std::vector<WikiLinkMatch> matches;
    if (!takesMarkup(block))
        return matches;
    const Delta delta = block.delta();
    const QString text = delta.plainText();
    // A cheap way out for the usual block without brackets, as this runs on every edit.
    if (!text.contains(QLatin1String("[[")))
        return matches;
    for (auto it = wikiLinkPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1).isEmpty())
            continue;
        const qsizetype start = match.capturedStart(0);
        const qsizetype end = match.capturedEnd(0);
        // Brackets that overlap a link, inline code or an embed stay as text.
        if (isPlainSpan(delta, start, end))
            matches.push_back({start, end, match.captured(1)});
    }
    return matches;
}

// Replaces each link whose title the lookup knows and leaves the others as typed. All blocks share
// one transaction. Returns true only if something was replaced.
bool convertWikiLinks(EditorState &state, const std::vector<quint64> &blockIds, const NoteLookup &lookup)
{
    if (state.isDisposed() || !lookup)
        return false;
    Transaction transaction = state.transaction();
    // A copy that is moved along with each replacement, so that the caret keeps its place in the
    // text when the transaction is applied.
    std::optional<Selection> selection = state.selection();
    for (quint64 id : blockIds) {
        const Node *block = state.document().nodeWithId(id);
        if (!block || !block->hasDelta())
            continue;
        const NodePath path = block->path();
        // Later matches first, so the offsets of the earlier ones hold while the text shrinks.
        std::vector<WikiLinkMatch> matches = findWikiLinkMatches(*block);
        for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
            const std::optional<NoteMatch> note = lookup(match->title);
            if (!note)
                continue;
            transaction.replaceText(path, match->start, match->end - match->start,
                                    QString(QChar(kEmbedCharacter)),
                                    mentionTokenAttributes({note->id, QStringLiteral("note"), note->name, 0,
                                                            0, TokenTrigger::wikiLink}));
            if (selection) {
                for (Position *position : {&selection->start, &selection->end}) {
                    if (position->path == path)
                        position->offset = shrunkOffset(position->offset, match->start, match->end);
                }
            }
        }
    }
    // Nothing is applied when no title was known, so listeners do not hear of an edit that changes
    // nothing.
    if (transaction.isEmpty())
        return false;
    if (selection)
        transaction.selectionAfter = selection;
    state.apply(transaction);
    return true;
}

// Checks the token that ends exactly at the offset: the stretch back to the last blank must be a
// hashtag as a whole, so "a#work" gives nothing.
std::optional<HashtagMatch> hashtagEndingAt(const Node &block, qsizetype offset)
{
    if (!takesMarkup(block) || offset <= 0 || offset > block.textLength())
        return std::nullopt;
    const Delta delta = block.delta();
    const QString text = delta.plainText();
    const qsizetype start = tokenStart(text, offset);
    const QRegularExpressionMatch match = hashtagPattern().match(text.mid(start, offset - start));
    if (!match.hasMatch() || !isPlainSpan(delta, start, offset))
        return std::nullopt;
    return HashtagMatch{block.path(), block.id(), start, offset, match.captured(1)};
}

// Finds the hashtags this edit has just ended, either with a blank typed or pasted before the
// caret or with Enter. Needs a collapsed caret already in its place after the edit, since the new
// text is measured back from there.
std::vector<HashtagMatch> findTypedHashtags(const EditorState &state,
                                            const std::vector<Operation> &operations)
{
    std::vector<HashtagMatch> found;
    const std::optional<Selection> &selection = state.selection();
    if (!selection || !selection->isCollapsed())
        return found;
    const Position caret = selection->end;
    const Document &document = state.document();
    const Node *block = document.nodeAt(caret.path);
    if (!block)
        return found;
    const QString text = block->delta().plainText();
    if (caret.offset > 0) {
        // Net growth of the caret's block. With an edit that only deletes, or removes as much as
        // it adds, nothing counts as typed.
        qsizetype inserted = 0;
        for (const Operation &operation : operations) {
            if (operation.kind != Operation::Kind::UpdateText || operation.path != caret.path)
                continue;
            for (const DeltaOp &op : operation.delta.ops()) {
                if (op.isInsert())
                    inserted += op.length();
                else if (op.isDelete())
                    inserted -= op.length();
            }
        }
        if (inserted <= 0 || text.size() < caret.offset)
            return found;
        // A blank put into the middle of a word does not end a tag: in "#work|home" the word that
        // follows the caret keeps "#work" from being converted.
        const bool wordFollows = caret.offset < text.size() && !isBlank(text.at(caret.offset));
        // Looks at the inserted stretch only, and each blank in it can end a tag. Typing the blank
        // of "#work " puts the caret at 6 with 1 inserted, so position 5 is tested and "#work"
        // from 0 to 5 is found.
        for (qsizetype at = std::max<qsizetype>(caret.offset - inserted, 0); at < caret.offset; ++at) {
            if (!isBlank(text.at(at)) || (at == caret.offset - 1 && wordFollows))
                continue;
            if (std::optional<HashtagMatch> match = hashtagEndingAt(*block, at))
                found.push_back(std::move(*match));
        }
        return found;
    }
    // Enter split the block: the hashtag ends the one before.
    const bool splitHere = std::any_of(operations.begin(), operations.end(), [&](const Operation &operation) {
        return operation.kind == Operation::Kind::InsertNodes && operation.path == caret.path;
    });
    // A first child has no block before it. As with a blank, Enter in the middle of a word does
    // not end the tag, so the new block must be empty or begin with a blank.
    if (!splitHere || caret.path.isEmpty() || caret.path.last() == 0 ||
        (!text.isEmpty() && !isBlank(text.at(0))))
        return found;
    NodePath before = caret.path;
    --before.last();
    if (const Node *previous = document.nodeAt(before); previous && previous->hasDelta()) {
        if (std::optional<HashtagMatch> match = hashtagEndingAt(*previous, previous->textLength()))
            found.push_back(std::move(*match));
    }
    return found;
}

// Finds the hashtag again after the text may have changed. It searches from the old start towards
// the beginning, because conversions earlier in the block shorten the text: in "#work #home " the
// second tag starts at 6, and at 2 once the first is an embed.
std::optional<qsizetype> relocateHashtag(const Node &block, const HashtagMatch &match)
{
    const Delta delta = block.delta();
    const QString text = delta.plainText();
    const QString typed = QLatin1Char('#') + match.name;
    for (qsizetype at = std::min(match.start, text.size()); at >= 0; --at) {
        if (!QStringView(text).mid(at).startsWith(typed))
            continue;
        const qsizetype end = at + typed.size();
        // The text must still be a whole token, so "#work" inside "#workshop" or behind other
        // characters is not taken for it.
        if (tokenStart(text, end) != at || !hashtagPattern().match(text.mid(at, typed.size())).hasMatch())
            continue;
        if (end < text.size() && !isBlank(text.at(end)))
            continue;
        if (isPlainSpan(delta, at, end))
            return at;
    }
    return std::nullopt;
}

namespace {

// A pass object whose `onEdit` hears every user edit of the state until the object goes.
std::unique_ptr<QObject>
listenToUserEdits(EditorState &state, std::function<void(QObject *pass, const TransactionEvent &)> onEdit)
{
    auto pass = std::make_unique<QObject>();
    // The pass object is the context of the connection, so destroying it disconnects the listener;
    // the raw pointer captured below is therefore not used after that.
    QObject::connect(&state, &EditorState::transactionApplied, pass.get(),
                     [pass = pass.get(), onEdit = std::move(onEdit)](const TransactionEvent &event) {
                         if (isUserEdit(event))
                             onEdit(pass, event);
                     });
    return pass;
}

} // namespace

// The caller owns the returned object and stops the pass by destroying it. The scheduler is held
// by address and must outlive the conversions still waiting on it.
std::unique_ptr<QObject> installWikiLinkPass(EditorState &state, NoteLookupSupplier lookup,
                                             EditorCompositionGuard *guard, Scheduler &scheduler,
                                             PassApplied applied)
{
    return listenToUserEdits(
        state, [&state, lookup = std::move(lookup), guard = QPointer(guard), &scheduler,
                applied = std::move(applied)](QObject *pass, const TransactionEvent &event) {
            // The lookup is fetched for each edit, and the conversion then works with that one
            // even though it runs later. Without a lookup the edit is ignored.
            NoteLookup notes = lookup ? lookup() : NoteLookup();
            if (!notes)
                return;
            std::vector<quint64> blocks;
            for (const Node *node : touchedBlocks(state, *event.operations)) {
                // Ids are kept instead of node pointers, because the document can change before
                // the conversion runs.
                if (!findWikiLinkMatches(*node).empty())
                    blocks.push_back(node->id());
            }
            if (!blocks.empty())
                detach(convertWikiLinksLater(&state, pass, std::move(blocks), std::move(notes), guard,
                                             &scheduler, applied),
                       QStringLiteral("WikiLinkPass"));
        });
}

std::unique_ptr<QObject> installHashtagPass(EditorState &state, ResolveHashtagSupplier resolve,
                                            EditorCompositionGuard *guard, Scheduler &scheduler,
                                            PassApplied applied)
{
    return listenToUserEdits(
        state, [&state, resolve = std::move(resolve), guard = QPointer(guard), &scheduler,
                applied = std::move(applied)](QObject *pass, const TransactionEvent &event) {
            // No resolver is asked for during a composition, so such edits start no task.
            ResolveHashtag resolver = resolve && !(guard && guard->busy()) ? resolve() : ResolveHashtag();
            if (resolver)
                detach(convertTypedHashtags(&state, pass, *event.operations, std::move(resolver), guard,
                                            &scheduler, applied),
                       QStringLiteral("HashtagPass"));
        });
}

} // namespace quellory::editor
