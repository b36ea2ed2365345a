/*
 * Converts note text between its stored JSON form, plain text and Markdown. Both conversions from
 * plain text start with splitLines and look for links line by line, so a link is not sought across
 * a line break. They differ on empty lines: the Markdown one drops them, the stored document keeps
 * each as an empty paragraph.
 */
#include "features/notes/data/note_text.h"

#include "features/editor/public/links.h"
#include "features/editor/public/plain_text.h"
#include "features/editor/public/stored_document.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <QRegularExpression>

#include <vector>

namespace quellory {

std::optional<QString> plainTextPreviewOf(const QString &storedDocument)
{
    try {
        const Json document = parseJson(storedDocument);
        // Valid JSON of another kind, such as a list, is thrown into the catch below and logged
        // there. A document without text is no error and returns unlogged.
        if (!document.is_object())
            throw std::runtime_error("not a JSON object");
        QString plain = plainTextOfDocumentJson(document);
        if (plain.isEmpty())
            return std::nullopt;
        return plain;
    } catch (const std::exception &error) {
        logLine(QStringLiteral("plainTextPreviewOf: unreadable document: ") +
                QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

QStringList splitLines(const QString &text)
{
    // CR LF stands first so that it counts as one break: "a\r\n\r\nb" gives "a", "" and "b". An
    // empty text still gives one empty line.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList lines = text.trimmed().split(breaks);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

QString escapeMarkdown(const QString &text)
{
    // The backslash is in the set too, so one already in the text stays literal; "a_b" becomes
    // "a\_b".
    static const QString special = QStringLiteral("\\`*_{}[]()#+-.!|<>~&\"'=:");
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (special.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString escapeMarkdownLine(const QString &line)
{
    QString result;
    qsizetype from = 0;
    // A link from 4 to 20 escapes characters 0 to 3, writes the address unescaped, and goes on at
    // 20.
    for (const FoundLink &link : findAutoLinks(line)) {
        result += escapeMarkdown(line.mid(from, link.start - from));
        result += QLatin1Char('<') + link.url + QLatin1Char('>');
        from = link.end;
    }
    result += escapeMarkdown(line.mid(from));
    return result;
}

QString plainTextToMarkdownParagraphs(const QString &text)
{
    QStringList paragraphs;
    for (const QString &line : splitLines(text)) {
        if (!line.isEmpty())
            paragraphs << escapeMarkdownLine(line);
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString plainTextToNoteDocument(const QString &text)
{
    std::vector<Json> blocks;
    for (const QString &line : splitLines(text)) {
        Json ops = Json::array();
        qsizetype from = 0;
        const auto insert = [&ops](const QString &piece, const QString *href) {
            // A link at the very start or end of a line leaves an empty piece, which gets no
            // insert.
            if (piece.isEmpty())
                return;
            Json op{{"insert", piece.toStdString()}};
            if (href)
                op["attributes"] = Json{{"href", href->toStdString()}};
            ops.push_back(std::move(op));
        };
        for (const FoundLink &link : findAutoLinks(line)) {
            insert(line.mid(from, link.start - from), nullptr);
            insert(line.mid(link.start, link.end - link.start), &link.url);
            from = link.end;
        }
        insert(line.mid(from), nullptr);
        blocks.push_back(paragraphBlock(std::move(ops)));
    }
    return dumpJsonString(pageDocument(std::move(blocks)));
}

} // namespace quellory
