/*
 * Works on pasted HTML first as a string, then as a parsed tree. The string functions pick the
 * clipboard format and cut the CF_HTML wrapping; the tree passes edit the given body in place and
 * share nothing but that tree. Comment nodes must be gone before the list pass, because a node
 * that is neither blank text nor a Word list paragraph ends a run. Nodes detached by an earlier
 * step can still turn up in the list being looped over, so the list and code passes check for a
 * parent first.
 */
#include "features/editor/conversions/pasted_html_cleanup.h"

#include "features/editor/public/links.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace quellory {

using markup::Node;
using markup::NodePtr;

namespace {

using Option = QRegularExpression::PatternOption;

// Without the multiline option "^" matches only at the start of the string, so one pattern tells
// both whether a whole text opens with a header and whether a single line belongs to it.
const QRegularExpression &headerLinePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(Version|StartHTML|EndHTML|StartFragment|EndFragment|StartSelection|EndSelection|SourceURL):"),
        Option::CaseInsensitiveOption);
    return pattern;
}

// Captures the level from a style such as "mso-list:l0 level2 lfo1", here 2.
const QRegularExpression &wordListLevelPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(mso-list\s*:\s*l\d+\s+level(\d+))"),
                                            Option::CaseInsensitiveOption);
    return pattern;
}

std::optional<QString> nonEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Looks one step up only: a node inside a detached subtree still has its parent and counts as
// attached.
bool attachedToElement(const Node &node)
{
    return node.parentElement() != nullptr;
}

} // namespace

std::optional<QString> stripCfHtmlHeader(const std::optional<QString> &html)
{
    if (!html)
        return std::nullopt;
    QString text = *html;
    // NULs go before trimming, since one at the end would shield the white space in front of it
    // from trimmed().
    text.remove(QChar(u'\0'));
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    static const QRegularExpression fragmentStart(QStringLiteral(R"(<!--\s*StartFragment\s*-->)"), Option::CaseInsensitiveOption);
    static const QRegularExpression fragmentEnd(QStringLiteral(R"(<!--\s*EndFragment\s*-->)"), Option::CaseInsensitiveOption);
    const QRegularExpressionMatch start = fragmentStart.match(text);
    const QRegularExpressionMatch end = fragmentEnd.match(text);
    // Markers in the wrong order are treated like missing ones. A fragment of nothing but white
    // space gives none at once, without trying the header lines.
    if (start.hasMatch() && end.hasMatch() && end.capturedStart() >= start.capturedEnd())
        return nonEmpty(text.mid(start.capturedEnd(), end.capturedStart() - start.capturedEnd()).trimmed());

    if (!headerLinePattern().match(text).hasMatch())
        return text;
    const QStringList lines = text.split(u'\n');
    qsizetype first = 0;
    // Drops lines from the top up to the first that is no header line; a blank line also stops the
    // loop. Of "Version:0.9", "StartHTML:97", "<b>x</b>" only the last is left, and a "Version:"
    // line further down in the content stays.
    while (first < lines.size()) {
        QString line = lines[first];
        const qsizetype lead = std::find_if(line.cbegin(), line.cend(), [](QChar c) { return !c.isSpace(); }) - line.cbegin();
        if (!headerLinePattern().match(line.mid(lead)).hasMatch())
            break;
        ++first;
    }
    return nonEmpty(lines.mid(first).join(u'\n').trimmed());
}

std::optional<QString> readClipboardFormat(const QMimeData *item, const QString &format)
{
    if (!item || !item->hasFormat(format))
        return std::nullopt;
    if (format == u"text/plain")
        return item->text();
    // The two standard formats use QMimeData's own accessors, which do the decoding; bytes of
    // other formats are read as UTF-8.
    if (format == u"text/html")
        return item->html();
    return QString::fromUtf8(item->data(format));
}

void removeHtmlComments(Node &element)
{
    for (const NodePtr &node : element.descendants()) {
        if (node->isComment())
            node->remove();
    }
}

// After removing an image, climbs through the wrappers it leaves empty and removes those too. In a
// div holding "text" and a paragraph with a linked image, the link and the paragraph go and the
// div stays. The body itself is never removed.
void dropDisallowedImages(Node &body)
{
    static const QStringList prunable = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("span"),
                                         QStringLiteral("a"), QStringLiteral("font")};
    for (const NodePtr &image : body.querySelectorAll(QStringLiteral("img"))) {
        if (isAllowedImageUrl(image->attribute(u"src").value_or(QString())))
            continue;
        Node *parent = image->parentElement();
        image->remove();
        while (parent && parent != &body) {
            // Another image, even one that will be dropped later, keeps the wrapper for now; the
            // wrapper then goes when the last such image is handled.
            const bool empty = prunable.contains(parent->localName()) && parent->textContent().trimmed().isEmpty()
                               && !parent->querySelector(QStringLiteral("img, br, hr, input"));
            if (!empty)
                break;
            // Read before remove(), which cuts the link to the parent.
            Node *up = parent->parentElement();
            parent->remove();
            parent = up;
        }
    }
}

// Blank text between paragraphs is counted in `covered` but gives no entry, so `covered` can
// exceed the number of paragraphs. The caller uses it to cut out the whole stretch.
WordListRun wordListRunAt(const std::vector<NodePtr> &children, qsizetype start)
{
    WordListRun run;
    for (qsizetype i = start; i < qsizetype(children.size()); ++i) {
        const Node &node = *children[size_t(i)];
        if (node.isText() && node.data().trimmed().isEmpty()) {
            ++run.covered;
            continue;
        }
        if (!node.is(u"p"))
            break;
        const QRegularExpressionMatch level = wordListLevelPattern().match(node.attribute(u"style").value_or(QString()));
        if (!level.hasMatch())
            break;
        // A level too large for an int comes out of toInt() as 0; convertWordLists raises it to 1.
        run.paragraphs.emplace_back(children[size_t(i)], level.captured(1).toInt());
        ++run.covered;
    }
    return run;
}

std::pair<NodePtr, QString> wordListItem(Node &paragraph)
{
    static const QRegularExpression markerSpan(QStringLiteral(R"(mso-list\s*:\s*ignore)"), Option::CaseInsensitiveOption);
    // Letters need a closing "." or ")", digits don't: "1", "2.1)", "(a)" and "iv." are ordered,
    // while a lone "o" used as a bullet is not.
    static const QRegularExpression orderedMarker(QStringLiteral(R"(^\(?(?:\d+(?:\.\d+)*[.)]?|[a-z]{1,4}[.)])\z)"),
                                                  Option::CaseInsensitiveOption);
    QString marker;
    for (const NodePtr &span : paragraph.querySelectorAll(QStringLiteral("span"))) {
        if (markerSpan.match(span->attribute(u"style").value_or(QString())).hasMatch()) {
            marker = span->textContent().replace(QChar(0xA0), u' ').trimmed();
            // The typed marker leaves the text, as the list element now stands for it.
            span->remove();
            break;
        }
    }
    NodePtr item = Node::element(QStringLiteral("li"));
    item->insertChildren(0, paragraph.children());
    return {item, orderedMarker.match(marker).hasMatch() ? QStringLiteral("ol") : QStringLiteral("ul")};
}

// Rebuilds a whole run when it meets the run's first paragraph. The run's other paragraphs are out
// of the parent by the time the loop reaches them, and the parent check skips them.
void convertWordLists(Node &body)
{
    for (const NodePtr &paragraph : body.querySelectorAll(QStringLiteral("p"))) {
        Node *parent = paragraph->parentElement();
        if (!parent || !wordListLevelPattern().match(paragraph->attribute(u"style").value_or(QString())).hasMatch())
            continue;
        const qsizetype index = paragraph->indexInParent();
        const WordListRun run = wordListRunAt(parent->children(), index);

        std::vector<NodePtr> roots;
        std::vector<NodePtr> open; // open[i] is the list at depth i + 1
        for (const auto &[member, rawLevel] : run.paragraphs) {
            auto [item, kind] = wordListItem(*member);
            // A level may go only one deeper than the lists now open. Levels 1, 3, 1 become depths
            // 1, 2, 1, and a run that starts at level 3 starts at depth 1.
            const int level = std::clamp(rawLevel, 1, int(open.size()) + 1);
            while (int(open.size()) > level)
                open.pop_back();
            // A change between "ul" and "ol" at the same depth closes the list, so a new one is
            // started below; at depth 1 that adds another root.
            if (int(open.size()) == level && open.back()->localName() != kind)
                open.pop_back();
            if (int(open.size()) < level) {
                NodePtr list = Node::element(kind);
                if (open.empty()) {
                    roots.push_back(list);
                } else {
                    // A deeper list belongs inside the last item of the list above it, not beside
                    // that item.
                    const std::vector<NodePtr> items = open.back()->childElements();
                    (items.empty() ? open.back() : items.back())->appendChild(list);
                }
                open.push_back(list);
            }
            open.back()->appendChild(item);
        }
        parent->removeChildren(index, run.covered);
        parent->insertChildren(index, roots);
    }
}

// Classes of the pre come before those of the code elements inside it, and the first match wins.
// The prefix is matched in any letter case, but the name keeps its own: "lang-Cpp" gives "Cpp".
std::optional<QString> codeLanguageOf(const Node &pre)
{
    static const QRegularExpression languageClass(QStringLiteral(R"(^(?:language|lang)-(.+)\z)"), Option::CaseInsensitiveOption);
    QStringList classes;
    const auto gather = [&](const Node &element) {
        for (const QString &name : element.classList()) {
            if (!classes.contains(name))
                classes << name;
        }
    };
    gather(pre);
    for (const NodePtr &code : pre.querySelectorAll(QStringLiteral("code")))
        gather(*code);
    for (const QString &name : classes) {
        const QRegularExpressionMatch match = languageClass.match(name);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

namespace {

// `lineStart` is true while the text is empty or ends in a line break. Breaks asked for by nested
// or neighbouring line elements therefore collapse into one: two divs holding "a" and "b" give
// "a\nb\n".
struct CodeTextBuilder {
    QString text;
    bool lineStart = true;

    void endLine()
    {
        if (!lineStart) {
            text += u'\n';
            lineStart = true;
        }
    }

    void walk(const Node &node)
    {
        static const QStringList lineElements = {QStringLiteral("div"), QStringLiteral("p"), QStringLiteral("li"),
                                                 QStringLiteral("tr"), QStringLiteral("pre")};
        for (const NodePtr &child : node.children()) {
            if (child->isText()) {
                if (!child->data().isEmpty()) {
                    text += child->data();
                    lineStart = child->data().endsWith(u'\n');
                }
            } else if (child->is(u"br")) {
                // Unlike endLine(), a "br" adds its break unconditionally, so a div holding just a
                // "br" becomes one blank line.
                text += u'\n';
                lineStart = true;
            } else if (child->isElement()) {
                const bool breaks = lineElements.contains(child->localName());
                if (breaks)
                    endLine();
                walk(*child);
                if (breaks)
                    endLine();
            }
        }
    }
};

} // namespace

QString codeTextOf(const Node &element)
{
    CodeTextBuilder builder;
    builder.walk(element);
    QString text = builder.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    QStringList lines = text.left(end).split(u'\n');
    qsizetype first = 0;
    // Drops whole blank lines rather than trimming the text, which would also take the indentation
    // of the first code line.
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    return lines.mid(first).join(u'\n');
}

namespace {

NodePtr codeElement(const QString &text, const std::optional<QString> &language)
{
    NodePtr code = Node::element(QStringLiteral("quellory-code"));
    if (language)
        code->setAttribute(QStringLiteral("language"), *language);
    code->appendChild(Node::text(text));
    return code;
}

} // namespace

void convertPastedHtml(Node &body)
{
    for (const NodePtr &pre : body.querySelectorAll(QStringLiteral("pre"))) {
        const std::optional<QString> language = codeLanguageOf(*pre);
        // The arguments are built before replaceWith() runs, so the text is read while the old
        // element is in place.
        if (attachedToElement(*pre))
            pre->replaceWith(codeElement(codeTextOf(*pre), language));
    }
    // The value must end after "pre", so "pre-wrap" and "pre-line" don't count. Both patterns are
    // case-sensitive and rely on the lowered style.
    static const QRegularExpression preformatted(QStringLiteral(R"(white-space\s*:\s*pre\s*(?:;|\z))"));
    static const QRegularExpression monospace(QStringLiteral(R"(font-family\s*:[^;]*(monospace|consolas|menlo|courier|monaco|cascadia))"));
    // Queried after the pre elements are replaced, so divs that were inside one no longer show up.
    // A div needs both the white-space and the font style to count as code.
    for (const NodePtr &div : body.querySelectorAll(QStringLiteral("div"))) {
        const std::optional<QString> style = div->attribute(u"style");
        if (!attachedToElement(*div) || !style)
            continue;
        const QString lowered = style->toLower();
        if (preformatted.match(lowered).hasMatch() && monospace.match(lowered).hasMatch())
            div->replaceWith(codeElement(codeTextOf(*div), std::nullopt));
    }
}

} // namespace quellory
