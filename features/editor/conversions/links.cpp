#include "features/editor/public/links.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/node.h"

#include <QRegularExpression>

namespace quellory {
namespace {

using Option = QRegularExpression::PatternOption;

const QRegularExpression &controlCharacter()
{
    static const QRegularExpression pattern(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    return pattern;
}

QString trimLinkEnd(QString candidate)
{
    static const QRegularExpression trailing(QStringLiteral("[.,;:!?'\"*_~\\]]\\z"));
    while (!candidate.isEmpty()) {
        if (trailing.match(candidate).hasMatch()) {
            candidate.chop(1);
        } else if (candidate.endsWith(u')') && candidate.count(u')') > candidate.count(u'(')) {
            candidate.chop(1);
        } else {
            break;
        }
    }
    return candidate;
}

std::optional<QString> normaliseLinkCandidate(const QString &candidate)
{
    static const QRegularExpression wwwHost(QStringLiteral("^www\\.[a-z0-9-]+\\.[a-z]"), Option::CaseInsensitiveOption);
    QString address = candidate;
    if (candidate.toLower().startsWith(u"www.")) {
        if (!wwwHost.match(candidate).hasMatch())
            return std::nullopt;
        address = QStringLiteral("https://") + candidate;
    }
    if (!isSafeLinkTarget(address))
        return std::nullopt;
    const std::optional<QUrl> parsed = parseLinkUrl(address);
    if (!parsed || parsed->host().isEmpty())
        return std::nullopt;
    return address;
}

} // namespace

std::vector<FoundLink> findAutoLinks(const QString &text)
{
    static const QRegularExpression bareLink(QStringLiteral(R"((?<![\w@./-])(?:https?://|www\.)[^\s<>]+)"),
                                             Option::CaseInsensitiveOption);
    std::vector<FoundLink> links;
    for (auto it = bareLink.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString candidate = trimLinkEnd(match.captured());
        if (candidate.isEmpty())
            continue;
        if (std::optional<QString> url = normaliseLinkCandidate(candidate))
            links.push_back({match.capturedStart(), match.capturedStart() + candidate.size(), *url});
    }
    return links;
}

editor::Delta linkifyText(const QString &text)
{
    editor::Delta delta;
    qsizetype cursor = 0;
    for (const FoundLink &link : findAutoLinks(text)) {
        if (link.start > cursor)
            delta.insert(text.mid(cursor, link.start - cursor));
        delta.insert(text.mid(link.start, link.end - link.start), Json{{"href", toJson(link.url)}});
        cursor = link.end;
    }
    if (cursor < text.size())
        delta.insert(text.mid(cursor));
    return delta;
}

bool isSafeLinkTarget(const QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^([a-zA-Z][a-zA-Z0-9+.-]*):"));
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty() || controlCharacter().match(trimmed).hasMatch())
        return false;
    if (trimmed.startsWith(u"//") || trimmed.startsWith(u'#'))
        return true;
    const QRegularExpressionMatch match = scheme.match(trimmed);
    return !match.hasMatch() || isOpenableLinkScheme(match.captured(1));
}

bool isAllowedImageUrl(const QString &address)
{
    static const QRegularExpression downloadPath(QStringLiteral(R"(^/attachments/[A-Za-z0-9-]+/download(?:\?[^#]*)?\z)"));
    if (address.isEmpty() || controlCharacter().match(address).hasMatch() || address != address.trimmed())
        return false;
    if (downloadPath.match(address).hasMatch())
        return true;
    if (!address.startsWith(u"http://") && !address.startsWith(u"https://"))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && !url.host().isEmpty();
}

bool looksLikeLink(const QString &text)
{
    const QString lowered = text.toLower();
    return lowered.contains(u"://") || lowered.contains(u"www.");
}

bool opCarriesEmbed(const editor::DeltaOp &op)
{
    if (op.isDelete() || !op.attributes.is_object())
        return false;
    return op.attributes.contains("mention") || op.attributes.contains("tag") || op.attributes.contains("priority");
}

bool isNonTextOrCodeBlock(const editor::Node &block)
{
    return !block.hasDelta() || block.type() == u"code";
}

bool isLinkableTextOp(const editor::DeltaOp &op)
{
    if (!op.isInsert())
        return false;
    if (!op.attributes.is_object())
        return true;
    const auto set = [&](const char *key) {
        const auto found = op.attributes.find(key);
        return found != op.attributes.end() && !found->is_null();
    };
    return !set("href") && !set("code") && !opCarriesEmbed(op);
}

namespace {

// One stored operation, with the runs it becomes.
void appendLinked(const Json &entry, Json &ops)
{
    const editor::Delta single = editor::Delta::fromJson(Json::array({entry}));
    if (single.ops().size() != 1 || !isLinkableTextOp(single.ops().front())) {
        ops.push_back(entry);
        return;
    }
    const editor::DeltaOp &run = single.ops().front();
    const editor::Delta pieces = linkifyText(run.text);
    for (const editor::DeltaOp &piece : pieces.ops()) {
        Json attributes = run.attributes.is_object() ? run.attributes : Json::object();
        if (piece.attributes.is_object())
            attributes["href"] = piece.attributes["href"];
        Json op = Json::object();
        op["insert"] = toJson(piece.text);
        if (!attributes.empty())
            op["attributes"] = std::move(attributes);
        ops.push_back(std::move(op));
    }
}

void autoLinkBlock(editor::Node &block)
{
    if (block.hasDelta() && block.type() != u"code") {
        Json ops = Json::array();
        for (const Json &entry : block.data()["delta"])
            appendLinked(entry, ops);
        Json data = block.data();
        data["delta"] = std::move(ops);
        for (auto it = data.begin(); it != data.end();)
            it = it->is_null() ? data.erase(it) : std::next(it);
        block.setData(std::move(data));
    }
    for (const auto &child : block.children())
        autoLinkBlock(*child);
}

} // namespace

void autoLinkTextDelta(std::vector<std::unique_ptr<editor::Node>> &blocks)
{
    for (const auto &block : blocks)
        autoLinkBlock(*block);
}

bool linkAddressBeforeCursor(editor::EditorState &state)
{
    const std::optional<editor::Selection> &selection = state.selection();
    if (!selection || !selection->isCollapsed())
        return false;
    const editor::Position caret = selection->end;
    const editor::Node *block = state.document().nodeAt(caret.path);
    if (!block || isNonTextOrCodeBlock(*block))
        return false;
    const editor::Delta delta = block->delta();
    const QString text = delta.plainText();
    const qsizetype offset = caret.offset;
    if (offset < 0 || (offset < text.size() && !text.at(offset).isSpace()))
        return false;
    const qsizetype end = std::min(offset, text.size());
    qsizetype wordStart = end;
    while (wordStart > 0 && !text.at(wordStart - 1).isSpace())
        --wordStart;
    const QString word = text.mid(wordStart, end - wordStart);
    if (!looksLikeLink(word))
        return false;
    const std::vector<FoundLink> links = findAutoLinks(word);
    if (links.empty())
        return false;
    const FoundLink &link = links.back();
    const qsizetype start = wordStart + link.start;
    const qsizetype length = link.end - link.start;
    const editor::Delta range = delta.slice(start, start + length);
    if (!std::all_of(range.ops().begin(), range.ops().end(), [](const editor::DeltaOp &op) { return isLinkableTextOp(op); }))
        return false;
    editor::Transaction transaction = state.transaction();
    transaction.formatText(caret.path, start, length, Json{{"href", toJson(link.url)}});
    transaction.selectionAfter = selection;
    state.apply(transaction);
    return false;
}

} // namespace quellory
