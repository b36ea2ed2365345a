#pragma once

// Plain text with mention markup ("[@Ann](person:p1)", "[#work](tag:t1)", "[[[Plan]]](note:n1)")
// and Markdown, toggles and raw HTML details blocks, turned into a stored document with real
// embeds; and a delta written back as Markdown with the same markup. Finding and rewriting the
// tokens lives with the title tokens (core/items/tokens/title_tokens.h).

#include "core/items/tokens/title_tokens.h"
#include "platform/json/json.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace quellory {

namespace editor {
class Delta;
class Document;
class Node;
} // namespace editor

// A placeholder whose index names no token of the text.
class MarkupPlaceholderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The embed attributes of a token: {"tag": {"name", "id"}} for a hash token (with the tag's colour
// known: {"tag": {"id", "name", "color"}}, null for none), otherwise {"mention": {"type", "id",
// "name", "triggerType": "at" or "wikiLink"}}.
Json mentionTokenAttributes(const TitleTokenSpan &token,
                            const std::optional<std::optional<QString>> &tagColor = std::nullopt);

// Top-level blocks read from Markdown, with the blocks that held raw HTML remembered apart (their
// stored mark taken off), for the details scan.
struct MarkdownBlocks {
    std::vector<std::unique_ptr<editor::Node>> blocks;
    std::unordered_set<const editor::Node *> htmlBlocks;
};
MarkdownBlocks markdownBlocks(const QString &markdown);
// Takes the raw-HTML mark off a block and its children, recording the marked ones.
void htmlBlockNode(editor::Node &block, std::unordered_set<const editor::Node *> &htmlBlocks);
// Disclosure elements in raw HTML blocks become "toggle_list" blocks holding what stood between
// the summary and the closing tag (at most 32 deep; deeper ones stay text).
std::vector<std::unique_ptr<editor::Node>> toggleDetailsToBlocks(MarkdownBlocks input);
// Placeholders in the block's text (and its children's) replaced by the tokens' embeds, in place.
void expandInlineTokenPlaceholders(editor::Node &block, const std::vector<MentionMarkupToken> &tokens);

// The whole pipeline: tokens masked, Markdown read, toggles made, embeds put back. Lets a failure of
// the Markdown reader reach the caller. The page may come out without blocks.
editor::Document documentFromMarkupText(const QString &text);

// Three backticks, or more than the longest run of them that starts a line of the code (such a line
// would close a shorter fence); tildes when the language holds a backtick, which a backtick fence's
// language cannot.
QString markdownCodeFence(const QString &code, const QString &language);

// How plain text is written: with a backslash before what a Markdown reader would take as markup;
// the same, but leaving "&" and "<" to an HTML escaping that follows (Markdown inside an HTML
// element); or as it stands (the text of a raw HTML block).
enum class MarkdownText { escaped, insideHtml, raw };

// One block's text as Markdown: embeds as mention markup (wiki links as "[[[title]]](kind:id)",
// others in the at form, tags as "[#name](tag:id)", priorities as "!" value), styled runs with
// their Markdown markers.
QString mentionAwareDeltaToMarkdown(const editor::Delta &delta, MarkdownText text = MarkdownText::escaped);

} // namespace quellory
