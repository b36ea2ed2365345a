#pragma once

// Passes that run after the user's edits and turn typed markup into embeds: "[[Title]]" of a known
// note becomes a mention of it, "#name" followed by a blank becomes a tag. Each conversion is its
// own undo step after the edit that typed it, and waits while an input method is composing.

#include "features/editor/mentions/composition_guard.h"
#include "platform/async/scheduler.h"
#include "platform/editor/editor_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory::editor {

struct WikiLinkMatch {
    qsizetype start = 0;
    qsizetype end = 0; // exclusive
    QString title;
    friend bool operator==(const WikiLinkMatch &, const WikiLinkMatch &) = default;
};

// The "[[Title]]" spans of a block's plain text that may become mentions: none in a code block,
// none over a link, inline code or an embed; a title holds no "[", "]" or line break.
std::vector<WikiLinkMatch> findWikiLinkMatches(const Node &block);

struct NoteMatch {
    QString id;
    QString name;
};
// The note a wiki-link names, none when no note has that title.
using NoteLookup = std::function<std::optional<NoteMatch>(const QString &title)>;
// The lookup while wiki-links convert (the editor is editable, mentions are on), else an empty one.
using NoteLookupSupplier = std::function<NoteLookup()>;

struct HashtagMatch {
    NodePath path;
    quint64 blockId = 0;
    qsizetype start = 0; // of "#"
    qsizetype end = 0;   // exclusive
    QString name;        // without "#"
    friend bool operator==(const HashtagMatch &, const HashtagMatch &) = default;
};

// The hashtag token that ends at `offset` of the block's text, when the whole token is one.
std::optional<HashtagMatch> hashtagEndingAt(const Node &block, qsizetype offset);
// The hashtags an applied edit completed: a blank typed after one (not a blank typed into the
// middle of a word), or Enter at the end of a block that ends with one.
std::vector<HashtagMatch> findTypedHashtags(const EditorState &state,
                                            const std::vector<Operation> &operations);
// Where the typed hashtag now starts in the block's text, searching back from where it was seen;
// none when it was edited away, changed, or is no longer followed by a blank or the end.
std::optional<qsizetype> relocateHashtag(const Node &block, const HashtagMatch &match);

struct ResolvedTag {
    QString id;
    QString name;
    std::optional<QString> color;
};
// The host's answer to a typed hashtag name: the tag to show, none to leave the text.
using ResolveHashtag = std::function<QCoro::Task<std::optional<ResolvedTag>>(QString name)>;
using ResolveHashtagSupplier = std::function<ResolveHashtag()>;

// Called after a pass changed a block (the view puts its caret back where the selection now is).
using PassApplied = std::function<void(const Node &block)>;

// Both passes are cancelled when the returned object is destroyed; a conversion under way then
// drops its work.
std::unique_ptr<QObject> installWikiLinkPass(EditorState &state, NoteLookupSupplier lookup,
                                             EditorCompositionGuard *guard, Scheduler &scheduler,
                                             PassApplied applied = {});
std::unique_ptr<QObject> installHashtagPass(EditorState &state, ResolveHashtagSupplier resolve,
                                            EditorCompositionGuard *guard, Scheduler &scheduler,
                                            PassApplied applied = {});

// The immediate part of the wiki-link pass, for the blocks given by id: every match whose note is
// found becomes one mention, all in one transaction; false when nothing changed.
bool convertWikiLinks(EditorState &state, const std::vector<quint64> &blockIds, const NoteLookup &lookup);

} // namespace quellory::editor
