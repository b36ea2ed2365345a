#include "features/editor/document/mention_markup.h"

#include "features/editor/conversions/block_parsers.h"
#include "features/editor/public/stored_document.h"
#include "platform/editor/codecs/markdown_decoder.h"
#include "platform/editor/node.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace quellory {

using editor::Delta;
using editor::Node;

namespace {

constexpr char16_t kOpen = u'\uE000';
constexpr char16_t kClose = u'\uE001';
constexpr int kMaxToggleDepth = 32;

// The placeholders hold a token's index. A placeholder-shaped sequence that was already in the text
// has its U+E000 written as a placeholder of its own ("o"), so nothing the user wrote is ever read
// as a token; lone private-use characters cannot be mistaken and pass through as they are.
QString placeholder(const QString &body)
{
    return QChar(kOpen) + body + QChar(kClose);
}

const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\uE000(\\d+|o)\uE001"));
    return pattern;
}

QString maskedText(const QString &text, const std::vector<MentionMarkupToken> &tokens)
{
    static const QRegularExpression literal(QStringLiteral("\uE000(?=\\d+\uE001)"));
    const auto escaped = [](QString plain) { return plain.replace(literal, placeholder(QStringLiteral("o"))); };
    QString masked;
    qsizetype cursor = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const TitleTokenSpan &token = tokens[i].token;
        masked += escaped(text.mid(cursor, token.start - cursor));
        masked += placeholder(QString::number(i));
        cursor = token.end;
    }
    masked += escaped(text.mid(cursor));
    return masked;
}

QString restoredLiterals(QString text)
{
    // Addresses come out of the Markdown reader percent-encoded.
    text.replace(QLatin1String("%EE%80%80o%EE%80%81"), QLatin1String("%EE%80%80"));
    return text.replace(placeholder(QStringLiteral("o")), QString(QChar(kOpen)));
}

// Data strings (image addresses, labels) get the user's own private-use characters back.
bool restoreLiteralsInJson(Json &value)
{
    bool changed = false;
    if (value.is_string()) {
        const QString text = jsonString(value);
        const QString restored = restoredLiterals(text);
        if (restored != text) {
            value = toJson(restored);
            changed = true;
        }
    } else if (value.is_structured()) {
        for (auto &item : value)
            changed = restoreLiteralsInJson(item) || changed;
    }
    return changed;
}

void restoreLiteralsInData(Node &node)
{
    Json data = node.data();
    bool changed = false;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.key() != "delta")
            changed = restoreLiteralsInJson(it.value()) || changed;
    }
    if (changed)
        node.setData(std::move(data));
    for (const auto &child : node.children())
        restoreLiteralsInData(*child);
}

Json entityMention(const QString &kind, const QString &id, const QString &name, const QString &trigger)
{
    Json mention = Json::object();
    mention["type"] = toJson(kind);
    mention["id"] = toJson(id);
    mention["name"] = toJson(name);
    mention["triggerType"] = toJson(trigger);
    return mention;
}

// --- Disclosure elements in raw HTML.

struct ToggleToken {
    enum class Kind { Text, Open, Close };
    Kind kind = Kind::Text;
    QString text; // the text piece, or the summary
    bool open = false;
};

struct ToggleScan {
    std::vector<ToggleToken> tokens;
    bool emitted = false;
};

ToggleScan scanHtmlBlock(const QString &html, int depth, int &bareOpenings)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(<details(\s+open)?\s*>\s*<summary>(.*?)</summary>|<details\b[^>]*>|</details\s*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    ToggleScan scan;
    QString buffer;
    const auto flush = [&] {
        const QString piece = buffer.trimmed();
        if (!piece.isEmpty())
            scan.tokens.push_back({ToggleToken::Kind::Text, piece, false});
        buffer.clear();
    };
    qsizetype cursor = 0;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        buffer += html.mid(cursor, match.capturedStart() - cursor);
        cursor = match.capturedEnd();
        const QString whole = match.captured();
        if (match.capturedStart(2) >= 0 && depth < kMaxToggleDepth) {
            flush();
            scan.tokens.push_back({ToggleToken::Kind::Open, match.captured(2), match.capturedStart(1) >= 0});
            scan.emitted = true;
            ++depth;
        } else if (whole.startsWith(QLatin1String("</"))) {
            if (bareOpenings > 0) {
                --bareOpenings;
                buffer += whole;
            } else if (depth > 0) {
                flush();
                scan.tokens.push_back({ToggleToken::Kind::Close, {}, false});
                scan.emitted = true;
                --depth;
            } else {
                buffer += whole;
            }
        } else {
            ++bareOpenings;
            buffer += whole;
        }
    }
    if (scan.emitted) {
        buffer += html.mid(cursor);
        flush();
    }
    return scan;
}

QString decodedEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

Delta summaryDelta(const QString &summary)
{
    const QString text = summary.trimmed();
    if (text.isEmpty())
        return {};
    MarkdownBlocks decoded = markdownBlocks(text);
    if (decoded.blocks.size() == 1 && decoded.blocks.front()->type() == BlockTypes::paragraph)
        return decoded.blocks.front()->delta();
    return Delta().insert(decodedEntities(text));
}

std::unique_ptr<Node> toggleBlock(const ToggleToken &opening)
{
    Json data = Json::object();
    data["delta"] = summaryDelta(opening.text).toJson();
    data["collapsed"] = !opening.open;
    return std::make_unique<Node>(QString(BlockTypes::toggleList), std::move(data));
}

QString blockText(const Node &node)
{
    return node.delta().plainText();
}

// --- Markdown of one delta.

bool isAsciiPunctuation(QChar c)
{
    return c.unicode() < 0x80 && c.isPrint() && !c.isLetterOrNumber() && !c.isSpace();
}

// A letter, digit or combining mark: a delimiter between two of these is inside a word.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// Where a run's text stands. Where it meets another run's markers nothing is known of its
// neighbour; the start and end of the whole text count as white space, as the line's ends do for a
// Markdown reader. Text that HTML escaping follows (a toggle's summary) leaves "&" and "<" to it.
struct TextPlace {
    bool inLink = false;
    bool start = true;
    bool end = true;
    bool htmlEscaped = false;
    // Of "*", "_", "~" and "`", those that stand in one run only in the whole text, with no style
    // written with them: a run without a partner is read as itself.
    QString unpaired;
};

bool isDelimiter(QChar c)
{
    return c == u'*' || c == u'_' || c == u'~';
}

// Whether the run of "*", "_" or "~" from `start` to `end` can neither open nor close emphasis:
// white space on both sides, or, for "_", a word on both sides.
bool isInertDelimiterRun(const QString &text, qsizetype start, qsizetype end, const TextPlace &place)
{
    const auto side = [&](qsizetype at, bool edgeKnown) {
        return at >= 0 && at < text.size() ? std::optional(text.at(at))
               : edgeKnown                 ? std::optional(QChar(u' '))
                                           : std::nullopt;
    };
    const std::optional<QChar> before = side(start - 1, place.start);
    const std::optional<QChar> after = side(end, place.end);
    if (before && after && before->isSpace() && after->isSpace())
        return true;
    return text.at(start) == u'_' && before && after && isWordCharacter(*before) && isWordCharacter(*after);
}

// The forms below are read by hand from a "<" or "&": a pattern matched from each such character
// looks over the whole rest of the text each time (time in the square of its length).

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlphanumeric(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The end of the run of characters from `at` on that `keep` accepts.
template <typename Keep> qsizetype skipWhile(QStringView text, qsizetype at, Keep keep)
{
    while (at < text.size() && keep(text.at(at)))
        ++at;
    return at;
}

// The length of an autolink at the start of `text` ("<scheme:…>", "<name@host>"), 0 for none.
qsizetype autolinkLength(QStringView text)
{
    const auto uriCharacter = [](QChar c) {
        return !c.isSpace() && c.category() != QChar::Other_Control && c != u'<' && c != u'>';
    };
    const auto schemeCharacter = [](QChar c) {
        return isAsciiAlphanumeric(c) || c == u'+' || c == u'.' || c == u'-';
    };
    const auto emailCharacter = [](QChar c) {
        return isAsciiAlphanumeric(c) || QStringView(u".!#$%&'*+/=?^_`{|}~-").contains(c);
    };
    const auto hostCharacter = [](QChar c) { return isAsciiAlphanumeric(c) || c == u'.' || c == u'-'; };
    if (text.size() < 3 || text.at(0) != u'<')
        return 0;
    const qsizetype scheme = skipWhile(text, 1, schemeCharacter);
    if (isAsciiLetter(text.at(1)) && scheme - 1 >= 2 && scheme - 1 <= 32 && scheme < text.size() &&
        text.at(scheme) == u':') {
        const qsizetype end = skipWhile(text, scheme + 1, uriCharacter);
        return end < text.size() && text.at(end) == u'>' ? end + 1 : 0;
    }
    const qsizetype name = skipWhile(text, 1, emailCharacter);
    if (name == 1 || name >= text.size() || text.at(name) != u'@')
        return 0;
    const qsizetype host = skipWhile(text, name + 1, hostCharacter);
    return host > name + 1 && host < text.size() && text.at(host) == u'>' ? host + 1 : 0;
}

// The length of an HTML open tag (name, then attributes with unquoted, single- or double-quoted
// values) or closing tag at the start of `text`, 0 for none.
qsizetype tagLength(QStringView text)
{
    const auto nameCharacter = [](QChar c) { return isAsciiAlphanumeric(c) || c == u'-'; };
    const auto attributeCharacter = [](QChar c) {
        return isAsciiAlphanumeric(c) || c == u'_' || c == u'.' || c == u':' || c == u'-';
    };
    const auto unquotedCharacter = [](QChar c) {
        return !c.isSpace() && !QStringView(u"\"'=<>`").contains(c);
    };
    const auto space = [](QChar c) { return c.isSpace(); };
    const bool closing = text.startsWith(u"</");
    const qsizetype nameStart = closing ? 2 : 1;
    if (!text.startsWith(u'<') || nameStart >= text.size() || !isAsciiLetter(text.at(nameStart)))
        return 0;
    qsizetype at = skipWhile(text, nameStart, nameCharacter);
    if (closing) {
        at = skipWhile(text, at, space);
        return at < text.size() && text.at(at) == u'>' ? at + 1 : 0;
    }
    for (;;) {
        const qsizetype next = skipWhile(text, at, space);
        if (text.mid(next).startsWith(u"/>"))
            return next + 2;
        if (next < text.size() && text.at(next) == u'>')
            return next + 1;
        // An attribute: white space, a name, and maybe "=" and a value.
        if (next == at || next >= text.size() ||
            !(isAsciiLetter(text.at(next)) || text.at(next) == u'_' || text.at(next) == u':'))
            return 0;
        at = skipWhile(text, next, attributeCharacter);
        const qsizetype equals = skipWhile(text, at, space);
        if (equals >= text.size() || text.at(equals) != u'=')
            continue;
        const qsizetype value = skipWhile(text, equals + 1, space);
        if (value >= text.size())
            return 0;
        if (const QChar quote = text.at(value); quote == u'"' || quote == u'\'') {
            const qsizetype close = text.indexOf(quote, value + 1);
            if (close < 0)
                return 0;
            at = close + 1;
        } else {
            at = skipWhile(text, value, unquotedCharacter);
            if (at == value)
                return 0;
        }
    }
}

// An entity or numeric character reference at the start of `text`: "&amp;", "&#35;", "&#x23;".
bool isEntityReference(QStringView text)
{
    if (!text.startsWith(u'&'))
        return false;
    const auto decimal = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto hexadecimal = [&](QChar c) { return decimal(c) || QStringView(u"abcdefABCDEF").contains(c); };
    qsizetype end = 0;
    if (text.mid(1).startsWith(u"#x") || text.mid(1).startsWith(u"#X")) {
        end = skipWhile(text, 3, hexadecimal);
        end = end > 3 && end - 3 <= 6 ? end : 0;
    } else if (text.mid(1).startsWith(u'#')) {
        end = skipWhile(text, 2, decimal);
        end = end > 2 && end - 2 <= 7 ? end : 0;
    } else if (text.size() > 1 && isAsciiLetter(text.at(1))) {
        end = skipWhile(text, 1, isAsciiAlphanumeric);
        end = end - 1 >= 2 && end - 1 <= 32 ? end : 0;
    }
    return end > 0 && end < text.size() && text.at(end) == u';';
}

// Where each closing mark of raw HTML ("-->", "?>", "]]>", ">") next stands, searched once per
// text: a text of many openings without a close would otherwise be searched to its end from each.
class HtmlClosers {
public:
    explicit HtmlClosers(const QString &text) : m_text(text) {}

    // The end of `close` at or after `from`, or -1.
    qsizetype endOf(QStringView close, qsizetype from)
    {
        Found &found = m_found[close.toString()];
        if (found.searchedFrom < 0 || from < found.searchedFrom || (found.at >= 0 && found.at < from)) {
            found.at = m_text.indexOf(close, from);
            found.searchedFrom = from;
        }
        return found.at < 0 ? -1 : found.at + close.size();
    }

private:
    struct Found {
        qsizetype searchedFrom = -1;
        qsizetype at = -1;
    };
    const QString &m_text;
    std::map<QString, Found> m_found;
};

// The length of the raw HTML at `at` (a tag, comment, processing instruction, declaration or CDATA
// section), 0 for none: a reader keeps it as raw HTML, which the document holds as the text
// itself, so it is written as it stands.
qsizetype inlineHtmlLength(const QString &text, qsizetype at, HtmlClosers &closers)
{
    const QStringView rest = QStringView(text).mid(at);
    const auto through = [&](qsizetype from, QStringView close) {
        const qsizetype end = closers.endOf(close, at + from);
        return end < 0 ? 0 : end - at;
    };
    if (rest.startsWith(u"<!-->"))
        return 5;
    if (rest.startsWith(u"<!--->"))
        return 6;
    if (rest.startsWith(u"<!--"))
        return through(4, u"-->");
    if (rest.startsWith(u"<?"))
        return through(2, u"?>");
    if (rest.startsWith(u"<![CDATA["))
        return through(9, u"]]>");
    if (rest.size() > 2 && rest.startsWith(u"<!") && rest.at(2).unicode() < 0x80 && rest.at(2).isLetter())
        return through(2, u">");
    return tagLength(rest);
}

// Whether the character at `at` would be read as markup rather than as itself.
bool readsAsMarkup(const QString &text, qsizetype at, const TextPlace &place)
{
    const QChar c = text.at(at);
    const std::optional<QChar> next = at + 1 < text.size() ? std::optional(text.at(at + 1)) : std::nullopt;
    switch (c.unicode()) {
    case u'`':
        return !place.unpaired.contains(c);
    case u'\\':
        // Before punctuation it escapes, before a line feed it breaks the line.
        return next ? *next == u'\n' || isAsciiPunctuation(*next) : !place.end;
    case u'[':
        // Also the start of mention markup: "[@", "[#" and "[[[".
        return place.inLink || (next && (*next == u'@' || *next == u'#')) ||
               QStringView(text).mid(at).startsWith(u"[[[");
    case u']':
        // A link needs "](" and a definition "]:"; without definitions a lone pair stays text. No
        // marker written after a run starts with "(" or ":".
        return place.inLink || (next && (*next == u'(' || *next == u':'));
    case u'!':
        // Before a link's bracket it would make the link an image.
        return !next && !place.end;
    case u'<':
        return !place.htmlEscaped && autolinkLength(QStringView(text).mid(at)) > 0;
    case u'&':
        return !place.htmlEscaped && isEntityReference(QStringView(text).mid(at));
    default:
        return false;
    }
}

// Plain text with a backslash before each character a Markdown reader would take as markup, and
// only before those: ordinary text stays as it reads.
QString escapedMarkdownText(const QString &text, const TextPlace &place)
{
    QString out;
    out.reserve(text.size());
    HtmlClosers closers(text);
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == u'<' && !place.htmlEscaped) {
            if (const qsizetype html = inlineHtmlLength(text, at, closers); html > 0) {
                out += QStringView(text).mid(at, html);
                at += html - 1;
                continue;
            }
        }
        if (isDelimiter(text.at(at))) {
            qsizetype end = at;
            while (end < text.size() && text.at(end) == text.at(at))
                ++end;
            const bool inert =
                place.unpaired.contains(text.at(at)) || isInertDelimiterRun(text, at, end, place);
            for (; at < end; ++at)
                out += inert ? QString(text.at(at)) : u'\\' + QString(text.at(at));
            --at;
            continue;
        }
        if (readsAsMarkup(text, at, place))
            out += u'\\';
        out += text.at(at);
    }
    return out;
}

// Inline code between backtick runs of a length no run inside has; padded with a space where the
// code starts or ends with a backtick, or with a space on each side that the reader would strip.
QString codeSpan(const QString &code)
{
    std::set<qsizetype> runs;
    for (qsizetype at = code.indexOf(u'`'); at >= 0; at = code.indexOf(u'`', at)) {
        const qsizetype start = at;
        while (at < code.size() && code.at(at) == u'`')
            ++at;
        runs.insert(at - start);
    }
    qsizetype length = 1;
    while (runs.count(length))
        ++length;
    const QString fence(length, u'`');
    const bool strippedSpaces = code.startsWith(u' ') && code.endsWith(u' ') && !code.trimmed().isEmpty();
    const QString pad =
        code.startsWith(u'`') || code.endsWith(u'`') || strippedSpaces ? QStringLiteral(" ") : QString();
    return fence + pad + code + pad + fence;
}

QString objectString(const Json &object, const char *key, const QString &fallback)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? jsonString(*it) : fallback;
}

QString embedMarkdown(const Json &attributes)
{
    if (const auto mention = attributes.find("mention"); mention != attributes.end() && mention->is_object()) {
        // A wiki link keeps its own form, so that it reads back as one.
        const bool wikiLink = objectString(*mention, "triggerType", QString()) == QLatin1String("wikiLink");
        return (wikiLink ? QStringLiteral("[[[") : QStringLiteral("[@")) +
               objectString(*mention, "name", QStringLiteral("unknown")) +
               (wikiLink ? QStringLiteral("]]](") : QStringLiteral("](")) +
               objectString(*mention, "type", QStringLiteral("person")) + QLatin1Char(':') +
               objectString(*mention, "id", QString()) + QLatin1Char(')');
    }
    if (const auto tag = attributes.find("tag"); tag != attributes.end() && tag->is_object()) {
        return QStringLiteral("[#") + objectString(*tag, "name", QStringLiteral("unknown")) + QStringLiteral("](tag:")
            + objectString(*tag, "id", QString()) + QLatin1Char(')');
    }
    if (const auto priority = attributes.find("priority"); priority != attributes.end() && priority->is_object())
        return QLatin1Char('!') + objectString(*priority, "priority", QStringLiteral("none"));
    return {};
}

bool isEmbedAttributes(const Json &attributes)
{
    return attributes.is_object()
        && ((attributes.contains("mention") && attributes["mention"].is_object())
            || (attributes.contains("tag") && attributes["tag"].is_object())
            || (attributes.contains("priority") && attributes["priority"].is_object()));
}

// --- Styled runs as Markdown.

// The styles that span runs, outermost first when they start together: a style is opened where a
// run first has it and closed where a run lacks it, so that neighbouring runs sharing a style are
// written inside one pair of markers ("*foo [bar](/url)*"), never as pairs that touch ("_foo __").
enum class SpanKind { bold, italic, strikethrough, underline, link };
constexpr SpanKind kSpanKinds[] = {SpanKind::bold, SpanKind::italic, SpanKind::strikethrough,
                                   SpanKind::underline, SpanKind::link};

bool attributeOn(const Json &attributes, const char *key)
{
    if (!attributes.is_object())
        return false;
    const auto it = attributes.find(key);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

// The style's value in a run's attributes: the address for a link, "on" for the others, none when
// the run does not have it.
std::optional<QString> spanValue(const Json &attributes, SpanKind kind)
{
    static constexpr const char *kKeys[] = {"bold", "italic", "strikethrough", "underline"};
    if (kind != SpanKind::link)
        return attributeOn(attributes, kKeys[int(kind)]) ? std::optional(QStringLiteral("on")) : std::nullopt;
    if (!attributes.is_object())
        return std::nullopt;
    const auto href = attributes.find("href");
    return href != attributes.end() && href->is_string() ? std::optional(jsonString(*href)) : std::nullopt;
}

// A link address as Markdown reads it back: bare when it can be, otherwise between "<" and ">".
QString linkDestination(const QString &href)
{
    int depth = 0;
    bool bare = !href.startsWith(u'<');
    for (const QChar c : href) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            bare = false;
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        bare = bare && depth >= 0;
    }
    bare = bare && depth == 0;
    QString out;
    for (qsizetype at = 0; at < href.size(); ++at) {
        const QChar c = href.at(at);
        const bool escapes = c == u'\\' && at + 1 < href.size() && isAsciiPunctuation(href.at(at + 1));
        if (escapes || (!bare && (c == u'<' || c == u'>')) || (c == u'\\' && at + 1 == href.size()))
            out += u'\\';
        out += c;
    }
    return bare ? out : u'<' + out + u'>';
}

// The run's attributes without the emphasis styles it has and `other` lacks.
Json withoutEmphasisMissingFrom(const Json &attributes, const Json &other)
{
    static constexpr const char *kKeys[] = {"bold", "italic", "strikethrough"};
    Json kept = attributes;
    for (const char *key : kKeys)
        if (attributeOn(attributes, key) && !attributeOn(other, key))
            kept.erase(key);
    return kept.empty() ? Json() : kept;
}

// Appends a run, joined to the last one when both are text with the same attributes.
void appendRun(std::vector<editor::DeltaOp> &runs, const QString &text, const Json &attributes)
{
    if (text.isEmpty())
        return;
    if (!runs.empty() && runs.back().attributes == attributes && !isEmbedAttributes(attributes))
        runs.back().text += text;
    else
        runs.push_back(editor::DeltaOp::insert(text, attributes));
}

// Emphasis cannot open before white space or close after it ("**word **" is no bold): the white
// space at either end of an emphasised stretch is taken out of it, without those styles. The
// reader never makes such runs; the editor does, where a styled word takes its space along.
std::vector<editor::DeltaOp> spacesOutsideEmphasis(const std::vector<editor::DeltaOp> &runs)
{
    std::vector<editor::DeltaOp> out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const editor::DeltaOp &run = runs[i];
        const bool styled = run.attributes.is_object() && !isEmbedAttributes(run.attributes) &&
                            !attributeOn(run.attributes, "code") && !run.attributes.contains("formula");
        if (!styled) {
            appendRun(out, run.text, run.attributes);
            continue;
        }
        // Embeds take the styles of the text after them: the neighbours that count are text runs,
        // and a run right after an embed has its styles opened before the embed.
        const bool afterEmbed = i > 0 && isEmbedAttributes(runs[i - 1].attributes);
        const Json before = i > 0 && !afterEmbed ? runs[i - 1].attributes : Json();
        std::size_t next = i + 1;
        while (next < runs.size() && isEmbedAttributes(runs[next].attributes))
            ++next;
        const Json after = next < runs.size() ? runs[next].attributes : Json();
        qsizetype start = 0;
        while (!afterEmbed && start < run.text.size() && run.text.at(start).isSpace())
            ++start;
        qsizetype end = run.text.size();
        while (end > start && run.text.at(end - 1).isSpace())
            --end;
        const Json leading = withoutEmphasisMissingFrom(run.attributes, before);
        appendRun(out, run.text.left(start),
                  start == end ? withoutEmphasisMissingFrom(leading, after) : leading);
        appendRun(out, run.text.mid(start, end - start), run.attributes);
        appendRun(out, run.text.mid(end), withoutEmphasisMissingFrom(run.attributes, after));
    }
    return out;
}

// Of the marks "*", "_", "~" and "`", those that appear in a single run of one text run and in no
// marker a style is written with: emphasis, strikethrough and code spans need two runs of their
// mark, so such a run is read as itself and needs no backslash ("2*3", "it`s").
QString unpairedMarks(const std::vector<editor::DeltaOp> &runs)
{
    QString unpaired;
    for (const QChar mark : QStringView(u"*_~`")) {
        bool styled = false;
        int texts = 0;
        bool oneRun = true;
        for (const editor::DeltaOp &run : runs) {
            styled = styled || (mark == u'`'   ? attributeOn(run.attributes, "code")
                                : mark == u'~' ? attributeOn(run.attributes, "strikethrough")
                                               : attributeOn(run.attributes, "bold") ||
                                                     attributeOn(run.attributes, "italic"));
            // Code and formulas are written apart from the text's marks.
            const qsizetype first = run.text.indexOf(mark);
            if (first < 0 || isEmbedAttributes(run.attributes) || attributeOn(run.attributes, "code") ||
                (run.attributes.is_object() && run.attributes.contains("formula")))
                continue;
            ++texts;
            qsizetype end = first;
            while (end < run.text.size() && run.text.at(end) == mark)
                ++end;
            oneRun = oneRun && run.text.indexOf(mark, end) < 0;
        }
        if (!styled && texts <= 1 && oneRun)
            unpaired += mark;
    }
    return unpaired;
}

class InlineWriter {
public:
    InlineWriter(const std::vector<editor::DeltaOp> &runs, MarkdownText text)
        : m_runs(runs), m_text(text), m_unpaired(unpairedMarks(runs))
    {
    }

    void write(std::size_t index)
    {
        const editor::DeltaOp &run = m_runs[index];
        // An embed carries no style of its own and stands inside the styles of the text after it
        // (the reader gives a mention inside bold text no bold either): a style then never opens
        // or closes between an embed and a space, where a reader would not take it.
        if (isEmbedAttributes(run.attributes)) {
            std::size_t next = index + 1;
            while (next < m_runs.size() && isEmbedAttributes(m_runs[next].attributes))
                ++next;
            closeSpansNotIn(next < m_runs.size() ? m_runs[next].attributes : Json());
            if (next < m_runs.size())
                openSpans(next);
            const QString one = embedMarkdown(run.attributes);
            for (QChar c : run.text)
                m_out += c == QChar(editor::kEmbedCharacter) ? one : QString(c);
            return;
        }
        closeSpansNotIn(run.attributes);
        openSpans(index);
        m_out += content(index);
    }

    QString finish()
    {
        closeSpansNotIn(Json());
        return m_out;
    }

private:
    struct OpenSpan {
        SpanKind kind;
        QString value;
        QString close;
    };

    QString content(std::size_t index) const
    {
        const editor::DeltaOp &run = m_runs[index];
        const Json &attributes = run.attributes;
        if (attributes.is_object()) {
            const auto formula = attributes.find("formula");
            if (formula != attributes.end() && formula->is_string() && !formula->get<std::string>().empty())
                return QLatin1Char('$') + jsonString(*formula) + QLatin1Char('$');
            if (attributeOn(attributes, "code"))
                return run.text.endsWith(u'\n') ? codeBlockLines(index) : codeSpan(run.text);
        }
        if (m_text == MarkdownText::raw)
            return run.text;
        const bool alone = m_open.empty();
        return escapedMarkdownText(run.text, {spanValue(attributes, SpanKind::link).has_value(),
                                              alone && m_out.isEmpty(), alone && index + 1 == m_runs.size(),
                                              m_text == MarkdownText::insideHtml, m_unpaired});
    }

    // Code ending in a line feed is a code block the reader took into a list item's or a quote's
    // text; it is written as a fenced block on lines of its own. The line feed the reader puts
    // between the block and a paragraph after it is the end of the closing fence's line.
    QString codeBlockLines(std::size_t index) const
    {
        const QString &code = m_runs[index].text;
        const QString fence = markdownCodeFence(code, {});
        const QString before = m_out.isEmpty() || m_out.endsWith(u'\n') ? QString() : QStringLiteral("\n");
        const bool lineFollows = index + 1 < m_runs.size() && !m_runs[index + 1].text.startsWith(u'\n');
        return before + fence + u'\n' + code + fence + (lineFollows ? QStringLiteral("\n") : QString());
    }

    // The number of runs from `index` on that have the style with the same value (embeds between
    // them included).
    std::size_t extent(std::size_t index, SpanKind kind, const QString &value) const
    {
        std::size_t end = index;
        while (end < m_runs.size() && (isEmbedAttributes(m_runs[end].attributes) ||
                                       spanValue(m_runs[end].attributes, kind) == value))
            ++end;
        return end - index;
    }

    bool isOpen(SpanKind kind) const
    {
        return std::any_of(m_open.begin(), m_open.end(),
                           [&](const OpenSpan &span) { return span.kind == kind; });
    }

    void closeSpansNotIn(const Json &attributes)
    {
        std::size_t keep = 0;
        while (keep < m_open.size() && spanValue(attributes, m_open[keep].kind) == m_open[keep].value)
            ++keep;
        while (m_open.size() > keep) {
            m_out += m_open.back().close;
            m_open.pop_back();
        }
    }

    void openSpans(std::size_t index)
    {
        const Json &attributes = m_runs[index].attributes;
        struct Opening {
            SpanKind kind;
            QString value;
            std::size_t extent;
        };
        std::vector<Opening> openings;
        for (const SpanKind kind : kSpanKinds)
            if (const auto value = spanValue(attributes, kind); value && !isOpen(kind))
                openings.push_back({kind, *value, extent(index, kind, *value)});
        // The longer a style runs, the further out it goes.
        std::stable_sort(openings.begin(), openings.end(),
                         [](const Opening &a, const Opening &b) { return a.extent > b.extent; });
        for (std::size_t i = 0; i < openings.size(); ++i) {
            const Opening &opening = openings[i];
            const bool withBold =
                i > 0 && openings[i - 1].kind == SpanKind::bold && openings[i - 1].extent == opening.extent;
            const auto [open, close] = markers(opening, index, withBold);
            m_out += open;
            m_open.push_back({opening.kind, opening.value, close});
        }
    }

    // The first character written after the runs from `index` on, as far as plain text shows it.
    std::optional<QChar> characterAfter(std::size_t index) const
    {
        if (index >= m_runs.size() || m_runs[index].text.isEmpty() ||
            isEmbedAttributes(m_runs[index].attributes))
            return std::nullopt;
        return m_runs[index].text.front();
    }

    std::pair<QString, QString> markers(const auto &opening, std::size_t index, bool withBold) const
    {
        switch (opening.kind) {
        case SpanKind::bold:
            return {QStringLiteral("**"), QStringLiteral("**")};
        case SpanKind::italic: {
            // "_" cannot open or close inside a word; "*" can, and follows "**" as the third star.
            const std::optional<QChar> after = characterAfter(index + opening.extent);
            const bool inWord =
                (!m_out.isEmpty() && isWordCharacter(m_out.back())) || (after && isWordCharacter(*after));
            const QString marker = withBold || inWord ? QStringLiteral("*") : QStringLiteral("_");
            return {marker, marker};
        }
        case SpanKind::strikethrough:
            return {QStringLiteral("~~"), QStringLiteral("~~")};
        case SpanKind::underline:
            return {QStringLiteral("<u>"), QStringLiteral("</u>")};
        case SpanKind::link:
            return {QStringLiteral("["), QStringLiteral("](") + linkDestination(opening.value) + u')'};
        }
        return {};
    }

    const std::vector<editor::DeltaOp> &m_runs;
    MarkdownText m_text;
    QString m_unpaired;
    std::vector<OpenSpan> m_open;
    QString m_out;
};

// The tokens of Markdown text: a bracket written with a backslash in front is a literal bracket in
// Markdown and opens no token.
std::vector<MentionMarkupToken> unescapedTokens(const QString &text)
{
    std::vector<MentionMarkupToken> tokens = mentionMarkupTokens(text);
    const auto escaped = [&](const MentionMarkupToken &token) {
        return editor::isBackslashEscaped(text, token.token.start);
    };
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(), escaped), tokens.end());
    return tokens;
}

} // namespace

Json mentionTokenAttributes(const TitleTokenSpan &token,
                            const std::optional<std::optional<QString>> &tagColor)
{
    Json attributes = Json::object();
    if (token.trigger == TokenTrigger::hash) {
        Json tag = Json::object();
        if (tagColor) {
            // A tag the editor made from a typed hashtag, in the order the editors write.
            tag["id"] = toJson(token.entityId);
            tag["name"] = toJson(token.label);
            tag["color"] = *tagColor ? toJson(**tagColor) : Json();
        } else {
            tag["name"] = toJson(token.label);
            tag["id"] = toJson(token.entityId);
        }
        attributes["tag"] = std::move(tag);
    } else {
        attributes["mention"] = entityMention(token.entityKind, token.entityId, token.label,
                                              token.trigger == TokenTrigger::wikiLink ? QStringLiteral("wikiLink")
                                                                                      : QStringLiteral("at"));
    }
    return attributes;
}

void htmlBlockNode(Node &block, std::unordered_set<const Node *> &htmlBlocks)
{
    const auto mark = block.data().find(kHtmlBlockKey);
    if (mark != block.data().end()) {
        const bool marked = mark->is_boolean() && mark->get<bool>();
        if (marked) {
            Json data = block.data();
            data.erase(kHtmlBlockKey);
            block.setData(std::move(data));
            htmlBlocks.insert(&block);
        }
    }
    for (const auto &child : block.children())
        htmlBlockNode(*child, htmlBlocks);
}

MarkdownBlocks markdownBlocks(const QString &markdown)
{
    MarkdownBlocks result;
    result.blocks = editor::decodeMarkdown(markdown, markdownBlockParsers());
    for (const auto &block : result.blocks)
        htmlBlockNode(*block, result.htmlBlocks);
    return result;
}

std::vector<std::unique_ptr<Node>> toggleDetailsToBlocks(MarkdownBlocks input)
{
    std::vector<std::unique_ptr<Node>> output;
    std::vector<std::unique_ptr<Node>> open; // the toggles being filled, innermost last
    int bareOpenings = 0;
    const auto add = [&](std::unique_ptr<Node> block) {
        if (open.empty())
            output.push_back(std::move(block));
        else
            open.back()->appendChild(std::move(block));
    };
    const auto closeInnermost = [&] {
        auto toggle = std::move(open.back());
        open.pop_back();
        add(std::move(toggle));
    };
    for (auto &block : input.blocks) {
        if (!input.htmlBlocks.count(block.get())) {
            add(std::move(block));
            continue;
        }
        const ToggleScan scan = scanHtmlBlock(blockText(*block), int(open.size()), bareOpenings);
        if (!scan.emitted) {
            add(std::move(block));
            continue;
        }
        for (const auto &token : scan.tokens) {
            switch (token.kind) {
            case ToggleToken::Kind::Text:
                for (auto &piece : markdownBlocks(token.text).blocks)
                    add(std::move(piece));
                break;
            case ToggleToken::Kind::Open:
                open.push_back(toggleBlock(token));
                break;
            case ToggleToken::Kind::Close:
                if (!open.empty())
                    closeInnermost();
                break;
            }
        }
    }
    while (!open.empty())
        closeInnermost();
    return output;
}

void expandInlineTokenPlaceholders(Node &block, const std::vector<MentionMarkupToken> &tokens)
{
    for (const auto &child : block.children())
        expandInlineTokenPlaceholders(*child, tokens);
    if (!block.hasDelta())
        return;
    const Delta text = block.delta();
    bool changed = false;
    Delta expanded;
    for (const auto &op : text.ops()) {
        if (!op.isInsert() || !op.text.contains(QChar(kOpen))) {
            expanded.push(op);
            continue;
        }
        changed = true;
        qsizetype cursor = 0;
        for (auto it = placeholderPattern().globalMatch(op.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QString before = op.text.mid(cursor, match.capturedStart() - cursor);
            const QString body = match.captured(1);
            cursor = match.capturedEnd();
            if (body == QLatin1String("o")) {
                expanded.insert(before + QChar(kOpen), op.attributes);
                continue;
            }
            expanded.insert(before, op.attributes);
            bool ok = false;
            const qsizetype index = body.toLongLong(&ok);
            if (!ok || index < 0 || index >= qsizetype(tokens.size()))
                throw MarkupPlaceholderError("placeholder names no token");
            expanded.insert(QString(QChar(editor::kEmbedCharacter)), mentionTokenAttributes(tokens[std::size_t(index)].token));
        }
        expanded.insert(op.text.mid(cursor), op.attributes);
    }
    if (changed)
        block.setDelta(expanded);
}

editor::Document documentFromMarkupText(const QString &text)
{
    const std::vector<MentionMarkupToken> tokens = unescapedTokens(text);
    const QString masked = maskedText(text, tokens);
    auto blocks = toggleDetailsToBlocks(markdownBlocks(masked));
    auto page = std::make_unique<Node>(QString(BlockTypes::page));
    for (auto &block : blocks) {
        if (masked != text) {
            expandInlineTokenPlaceholders(*block, tokens);
            restoreLiteralsInData(*block);
        }
        page->appendChild(std::move(block));
    }
    return editor::Document(std::move(page));
}

QString markdownCodeFence(const QString &code, const QString &language)
{
    const QChar mark = language.contains(u'`') ? u'~' : u'`';
    qsizetype longest = 0;
    for (const QString &line : code.split(u'\n')) {
        qsizetype start = 0;
        while (start < 3 && start < line.size() && line.at(start) == u' ')
            ++start;
        qsizetype end = start;
        while (end < line.size() && line.at(end) == mark)
            ++end;
        longest = std::max(longest, end - start);
    }
    return QString(std::max<qsizetype>(3, longest + 1), mark);
}

QString mentionAwareDeltaToMarkdown(const Delta &delta, MarkdownText text)
{
    std::vector<editor::DeltaOp> runs;
    for (const auto &op : delta.ops())
        if (op.isInsert())
            runs.push_back(op);
    if (text != MarkdownText::raw)
        runs = spacesOutsideEmphasis(runs);
    InlineWriter writer(runs, text);
    for (std::size_t i = 0; i < runs.size(); ++i)
        writer.write(i);
    return writer.finish();
}

} // namespace quellory
