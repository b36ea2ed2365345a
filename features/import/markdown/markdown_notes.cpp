#include "features/import/markdown/markdown_notes.h"

#include "core/types/small_helpers.h"
#include "features/import/core/import_plan.h"
#include "features/import/core/import_text.h"
#include "features/organisation/public/tag_names.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <yaml-cpp/yaml.h>

namespace quellory {

namespace {

ImportNotice notice(const char *code, const char *message, const QString &path)
{
    return ImportNotice{QString::fromLatin1(code), QString::fromUtf8(message), path};
}

QString fromYaml(const YAML::Node &node)
{
    return QString::fromStdString(node.Scalar());
}

bool isScalar(const YAML::Node &node)
{
    return node.IsDefined() && node.IsScalar();
}

QStringList splitTagText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return trimText(text).split(separators, Qt::SkipEmptyParts);
}

QStringList frontMatterTags(const YAML::Node &map)
{
    // Node assignment writes through to the node, so the key is picked before the node is made.
    const YAML::Node tagsNode = map["tags"];
    const YAML::Node value = tagsNode.IsDefined() && !tagsNode.IsNull() ? tagsNode : map["tag"];
    QStringList tags;
    if (!value.IsDefined() || value.IsNull() || value.IsMap())
        return tags;
    if (value.IsSequence()) {
        for (const YAML::Node &element : value) {
            if (!isScalar(element))
                continue;
            const QString tag = trimText(fromYaml(element));
            if (!tag.isEmpty())
                tags << tag;
        }
        return tags;
    }
    return splitTagText(fromYaml(value));
}

// The keys of the fields that hold a value besides the title and the tags, in the order written.
QStringList otherFields(const YAML::Node &map)
{
    static const QStringList read{QStringLiteral("title"), QStringLiteral("tags"), QStringLiteral("tag")};
    QStringList keys;
    for (const auto &field : map) {
        const QString key = field.first.IsScalar() ? fromYaml(field.first) : QString();
        if (!key.isEmpty() && !read.contains(key) && !field.second.IsNull())
            keys << key;
    }
    return keys;
}

struct Heading {
    int line = -1;
    QString text;
};

// The first line that is not blank, when it is a level-1 heading written "# text" (closing "#"s
// allowed).
Heading firstHeading(const QStringList &lines)
{
    static const QRegularExpression heading(QStringLiteral("^#[ \\t]+(.+?)(?:[ \\t]+#+)?[ \\t]*\\z"));
    for (int i = 0; i < lines.size(); ++i) {
        if (trimText(lines[i]).isEmpty())
            continue;
        const QRegularExpressionMatch match = heading.match(lines[i]);
        if (match.hasMatch())
            return {i, trimText(match.captured(1))};
        return {};
    }
    return {};
}

QString fileTitle(const QString &relativePath)
{
    const QString fileName = relativePath.mid(relativePath.lastIndexOf(u'/') + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString title = trimText(dot < 0 ? fileName : fileName.left(dot));
    return title.isEmpty() ? fileName : title;
}

bool isHashtag(const QString &word, QString *tag)
{
    static const QRegularExpression pattern(
        QStringLiteral("^#((?=[\\p{L}\\p{M}\\p{N}_/-]*[\\p{L}\\p{M}_])[\\p{L}\\p{M}\\p{N}_-]+(?:/[\\p{L}\\p{M}\\p{N}_-]+)*)\\z"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(word);
    if (!match.hasMatch())
        return false;
    *tag = match.captured(1);
    return true;
}

QString stripWordEdges(QString word)
{
    static const QString trailing = QStringLiteral(".,;:!?)]}\"'\u201D\u2019");
    qsizetype start = 0;
    while (start < word.size() && word[start] == u'(')
        ++start;
    qsizetype end = word.size();
    while (end > start && trailing.contains(word[end - 1]))
        --end;
    return word.mid(start, end - start);
}

// The note's tags: normalised, too long ones dropped with a notice, repeats (ignoring case) dropped,
// at most 50.
QStringList noteTags(const QStringList &candidates, const QString &path, std::vector<ImportNotice> &notices)
{
    QStringList tags;
    QSet<QString> seen;
    for (const QString &candidate : candidates) {
        const QString tag = normalizeTagName(candidate);
        if (tag.isEmpty())
            continue;
        if (tag.size() > kMarkdownTagMaxLength) {
            notices.push_back(notice("markdown_tag_too_long", "A tag longer than 100 characters is left off.", path));
            continue;
        }
        if (seen.contains(tag.toLower()))
            continue;
        seen.insert(tag.toLower());
        tags << tag;
    }
    if (tags.size() > kMarkdownMaxTags) {
        notices.push_back(notice("markdown_too_many_tags", "Only the first 50 tags are kept.", path));
        tags = tags.mid(0, kMarkdownMaxTags);
    }
    return tags;
}

QString contentId(const QString &title, const QStringList &tags, const QString &body)
{
    const QString key = title + QChar(u'\0') + tags.join(QChar(u'\x01')) + QChar(u'\0') + body;
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Tells the lines of a body that are code, line by line: fenced blocks (closed only by a fence of
// the same mark, at least as long, in the same quote; inside quotes too, where a fenced block ends
// with its quote) and indented blocks (after a blank line or a heading, outside lists).
class CodeLines {
public:
    bool isCode(const QString &line)
    {
        static const QRegularExpression quotePrefix(QStringLiteral("^(?:[ \\t]{0,3}>[ \\t]?)*"));
        const qsizetype prefixLength = quotePrefix.match(line).capturedLength();
        const QString rest = line.mid(prefixLength);
        return isFenced(rest, line.left(prefixLength).count(u'>')) || isIndented(rest);
    }

private:
    struct Fence {
        QChar mark;
        qsizetype length = 0;
        qsizetype quoteDepth = 0;
    };

    bool isFenced(const QString &rest, qsizetype quoteDepth)
    {
        static const QRegularExpression fence(QStringLiteral("^[ \\t]*(`{3,}|~{3,})(.*)$"));
        const QRegularExpressionMatch match = fence.match(rest);
        const QChar mark = match.hasMatch() ? match.captured(1).front() : QChar();
        if (m_fence && quoteDepth < m_fence->quoteDepth)
            m_fence.reset();
        if (m_fence) {
            if (quoteDepth == m_fence->quoteDepth && mark == m_fence->mark
                && match.capturedLength(1) >= m_fence->length && trimText(match.captured(2)).isEmpty()) {
                m_fence.reset();
                m_afterBreak = true;
            }
            return true;
        }
        // The info string of a backquote fence holds no backquote: "```a```" is inline code.
        if (!match.hasMatch() || (mark == u'`' && match.captured(2).contains(u'`')))
            return false;
        m_fence = Fence{mark, match.capturedLength(1), quoteDepth};
        m_inIndentedCode = false;
        return true;
    }

    bool isIndented(const QString &rest)
    {
        static const QRegularExpression listItem(QStringLiteral("^[ \\t]{0,3}(?:[-*+]|\\d{1,9}[.)])(?:[ \\t]|$)"));
        static const QRegularExpression heading(QStringLiteral("^[ \\t]{0,3}#{1,6}(?:[ \\t]|$)"));
        const bool blank = trimText(rest).isEmpty();
        const bool indented = !blank && (rest.startsWith(u'\t') || rest.startsWith(QLatin1String("    ")));
        if (!blank && !indented) {
            if (listItem.match(rest).hasMatch())
                m_inList = true;
            else if (m_afterBreak)
                m_inList = false;
        }
        // Blank lines inside indented code keep it going; indented lines under a list item continue the item.
        if (!blank)
            m_inIndentedCode = indented && !m_inList && (m_afterBreak || m_inIndentedCode);
        m_afterBreak = blank || (!indented && heading.match(rest).hasMatch());
        return m_inIndentedCode && !blank;
    }

    std::optional<Fence> m_fence;
    bool m_afterBreak = true; // the line before ended a paragraph (a blank line, a heading, a fence)
    bool m_inIndentedCode = false;
    bool m_inList = false;
};

// The body's lines with code lines emptied.
QStringList proseLines(const QString &body)
{
    CodeLines code;
    QStringList lines = body.split(u'\n');
    for (QString &line : lines)
        if (code.isCode(line))
            line.clear();
    return lines;
}

// The notices for text that stays as written: wiki-links and embeds outside code.
void keptTextNotices(const QString &body, const QString &path, std::vector<ImportNotice> &notices)
{
    static const QRegularExpression wikiLink(QStringLiteral("(?<!!)\\[\\[[^\\]\\n]+\\]\\]"));
    static const QRegularExpression embed(QStringLiteral("!\\[\\[[^\\]\\n]+\\]\\]"));
    const QString prose = proseLines(body).join(u'\n');
    if (wikiLink.match(prose).hasMatch())
        notices.push_back(notice("markdown_wikilinks_kept", "Links like [[this]] stay as text for now.", path));
    if (embed.match(prose).hasMatch())
        notices.push_back(notice(
            "markdown_embeds_kept",
            "Embeds like ![[this]] stay as text for now, so the file or note they show doesn't appear in the note.",
            path));
}

} // namespace

FrontMatter splitFrontMatter(const QString &text)
{
    FrontMatter plain{text, std::nullopt, {}, false};
    if (!text.startsWith(QLatin1String("---\n")) && text != QLatin1String("---"))
        return plain;
    static const QRegularExpression closing(QStringLiteral("^(?:---|\\.\\.\\.)[ \\t]*\\z"));
    const QStringList lines = text.split(u'\n');
    int close = -1;
    for (int i = 1; i < lines.size() && close < 0; ++i)
        if (closing.match(lines[i]).hasMatch())
            close = i;
    if (close < 0)
        return plain;
    const QString yamlText = lines.mid(1, close - 1).join(u'\n');
    FrontMatter split{lines.mid(close + 1).join(u'\n'), std::nullopt, {}, false};
    if (trimText(yamlText).isEmpty())
        return split;
    YAML::Node document;
    try {
        document = YAML::Load(yamlText.toStdString());
    } catch (const YAML::Exception &) {
        return FrontMatter{text, std::nullopt, {}, true};
    }
    if (!document.IsDefined() || document.IsNull())
        return split;
    if (!document.IsMap())
        return FrontMatter{text, std::nullopt, {}, true};
    const YAML::Node &map = document;
    const YAML::Node title = map["title"];
    if (isScalar(title)) {
        const QString value = trimText(fromYaml(title));
        if (!value.isEmpty())
            split.title = value;
    }
    split.tags = frontMatterTags(map);
    split.otherFields = otherFields(map);
    return split;
}

QStringList markdownHashtags(const QString &body)
{
    static const QRegularExpression codeSpan(QStringLiteral("`+[^`\\n]+`+"));
    static const QRegularExpression linkTarget(QStringLiteral("\\]\\([^)\\n]*\\)"));
    static const QRegularExpression autolink(QStringLiteral("<[a-z][a-z0-9+.\\-]*:[^>\\n]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList tags;
    for (QString line : proseLines(body)) {
        line.replace(codeSpan, QStringLiteral(" "));
        line.replace(linkTarget, QStringLiteral(" "));
        line.replace(autolink, QStringLiteral(" "));
        for (const QString &word : line.split(blanks, Qt::SkipEmptyParts)) {
            QString tag;
            if (isHashtag(stripWordEdges(word), &tag))
                tags << tag;
        }
    }
    return tags;
}

std::optional<PlanNote> readMarkdownNote(const MarkdownFile &file, std::vector<ImportNotice> &notices)
{
    const QString &path = file.relativePath;
    QString text = normalizeLineEndings(file.text);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (trimText(text).isEmpty()) {
        notices.push_back(notice("markdown_empty_file", "The file is empty.", path));
        return std::nullopt;
    }
    const FrontMatter front = splitFrontMatter(text);
    if (front.unreadable)
        notices.push_back(notice("markdown_front_matter_unreadable",
                                 "The front matter at the top isn't valid YAML, so it stays in the note as text.",
                                 path));
    if (!front.otherFields.isEmpty())
        notices.push_back({QStringLiteral("markdown_front_matter_fields_left_off"),
                           QStringLiteral("The front matter's other fields are left off: ")
                               + front.otherFields.join(QStringLiteral(", ")) + u'.',
                           path});
    QStringList lines = front.body.split(u'\n');
    const Heading heading = firstHeading(lines);
    QString title;
    if (heading.line >= 0 && (!front.title || *front.title == heading.text)) {
        title = heading.text;
        lines.removeAt(heading.line);
    } else {
        title = front.title.value_or(fileTitle(path));
    }
    const QString body = trimText(lines.join(u'\n'));
    keptTextNotices(body, path, notices);
    const QStringList tags = noteTags(front.tags + markdownHashtags(body), path, notices);
    PlanNote note;
    note.title = title;
    note.body = body;
    note.externalId = contentId(title, tags, body);
    note.tags = tags;
    note.sourcePath = path;
    return note;
}

const char *markdownSkipText(MarkdownSkipReason reason)
{
    switch (reason) {
    case MarkdownSkipReason::unopenable:
        return "Quellory couldn't open it.";
    case MarkdownSkipReason::notText:
        return "It isn't UTF-8 text.";
    case MarkdownSkipReason::tooLarge:
        return "It is larger than 2 MB.";
    case MarkdownSkipReason::nameNotUtf8:
        return "Its name isn't UTF-8 text. Rename it, then import again.";
    case MarkdownSkipReason::link:
        return "It's a link, and the import doesn't follow links.";
    }
    return "Quellory couldn't open it.";
}

ImportPlan buildMarkdownPlan(const std::vector<MarkdownFile> &files, const std::vector<MarkdownSkip> &skipped)
{
    ImportPlan plan;
    for (const MarkdownSkip &skip : skipped)
        plan.notices.push_back(
            notice("markdown_unreadable_file", markdownSkipText(skip.reason), skip.relativePath));
    QHash<QString, QString> pathOfId;
    QSet<QString> tagKeys;
    for (const MarkdownFile &file : files) {
        std::optional<PlanNote> note = readMarkdownNote(file, plan.notices);
        if (!note)
            continue;
        const auto earlier = pathOfId.constFind(note->externalId);
        if (earlier != pathOfId.constEnd()) {
            plan.notices.push_back({QStringLiteral("markdown_duplicate_file"),
                                    QStringLiteral("Same title, tags and text as ") + *earlier + u'.',
                                    file.relativePath});
            continue;
        }
        pathOfId.insert(note->externalId, file.relativePath);
        for (const QString &tag : note->tags) {
            if (tagKeys.contains(tag.toLower()))
                continue;
            tagKeys.insert(tag.toLower());
            plan.tags << tag;
        }
        plan.notes.push_back(std::move(*note));
    }
    return plan;
}

} // namespace quellory
