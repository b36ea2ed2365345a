#pragma once

// Links in text: bare web addresses found and normalised, texts turned into linked runs, and the rules
// for which link targets may stay in pasted content, which addresses the system opens and which image
// addresses may stay.

#include "platform/editor/delta.h"
#include "platform/http/url_safety.h" // parseLinkUrl

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

namespace editor {
class EditorState;
class Node;
} // namespace editor

// A bare address in a text: [start, end) in UTF-16 code units, and its normalised address.
struct FoundLink {
    qsizetype start = 0;
    qsizetype end = 0;
    QString url;
    bool operator==(const FoundLink &other) const = default;
};

// Bare "http(s)://" and "www." addresses in text order, without trailing punctuation or an unbalanced
// closing parenthesis; a "www." address gets "https://" in front.
std::vector<FoundLink> findAutoLinks(const QString &text);
// The text as inserts, found links carrying {"href": url}.
editor::Delta linkifyText(const QString &text);

// A link target that may stay in pasted content: relative targets, anchors, and the http, https, mailto
// and tel schemes; nothing with a control character. Which addresses open is parseLinkUrl's.
bool isSafeLinkTarget(const QString &target);
// Whether an image address may stay in pasted or exported content: an attachment download path of the
// service, or an http(s) address with a host.
bool isAllowedImageUrl(const QString &address);

// The text holds "://" or "www." in any letter case.
bool looksLikeLink(const QString &text);
// An insert or retain carrying a mention, tag or priority.
bool opCarriesEmbed(const editor::DeltaOp &op);
// A block without a text delta, or a code block.
bool isNonTextOrCodeBlock(const editor::Node &block);
// A text insert without a link, a code mark or an embed: one automatic linking may change.
bool isLinkableTextOp(const editor::DeltaOp &op);

// Bare addresses in pasted or converted blocks become links, in place: in every block with a text
// that is not code (children included), each linkable run is split by linkifyText, the pieces keeping
// the run's attributes. Other operations stay exactly as they were.
void autoLinkTextDelta(std::vector<std::unique_ptr<editor::Node>> &blocks);

// Links the address that ends at the caret, as the user types the space or line break after it: one
// transaction that keeps the selection. Answers false always, so the typed character goes in as usual.
bool linkAddressBeforeCursor(editor::EditorState &state);

} // namespace quellory
