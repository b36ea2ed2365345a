#pragma once

// Colouring code by language: a small lexer of our own for the languages code blocks offer, which
// splits a source text into runs, each with the scope that covers it ("keyword", "string",
// "comment", "number", "literal", "title", "built_in", "meta", "section", "bullet", "quote" or
// none). The last few results are kept, so redrawing unchanged text costs no new pass.

#include <QString>
#include <QStringList>

#include <list>
#include <optional>
#include <utility>
#include <vector>

namespace quellory::editor {

struct CodeRun {
    qsizetype end = 0; // where the run stops, in UTF-16 code units; runs are contiguous from 0
    QString scope;     // empty: no scope
    friend bool operator==(const CodeRun &, const CodeRun &) = default;
};

// The languages, in the order code blocks list them.
const QStringList &codeBlockLanguages();

class CodeHighlighter {
public:
    static constexpr std::size_t kCacheSize = 8;

    // The one highlighter of the application.
    static CodeHighlighter &shared();

    // The runs of `source` read as `language` (trimmed, lower-cased, a name or an alias); none for
    // an empty or unknown language.
    std::optional<std::vector<CodeRun>> runsFor(const QString &language, const QString &source);

    // How many sources were lexed rather than found in the cache (for tests).
    int lexCount() const { return m_lexCount; }

private:
    using Key = std::pair<QString, QString>;
    std::list<std::pair<Key, std::vector<CodeRun>>> m_cache; // most recently used first
    int m_lexCount = 0;
};

// How a scope is drawn: the colour role it takes ("keyword", "string", "number", "comment",
// "title"), italic for comments, bold for titles; none for a scope without a style of its own,
// whose text is drawn in the "base" role with its punctuation in the "punctuation" role. A dotted
// scope is looked up by its first part ("title.function" as "title").
struct CodeScopeStyle {
    QString role;
    bool italic = false;
    bool bold = false;
};
std::optional<CodeScopeStyle> codeScopeStyle(const QString &scope);

// The stretches of unscoped text that are punctuation: (start, length) pairs.
std::vector<std::pair<qsizetype, qsizetype>> codePunctuation(const QString &text);

// The language a name or alias stands for ("py" → "python"), or empty when none.
QString canonicalCodeLanguage(const QString &language);

} // namespace quellory::editor
