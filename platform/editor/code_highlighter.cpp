/*
 * Cuts a source text into scoped runs for colouring, with small hand-written lexers instead of
 * full grammars. CodeHighlighter::runsFor() resolves the language name against a table built on
 * first use, picks a lexer by the entry's mode and keeps recent results in a cache. The lexers go
 * through the text from left to right and hand each stretch to a RunBuilder, so the runs follow
 * one another without gaps up to the end of the text. codeScopeStyle() maps a scope to its style,
 * and codePunctuation() finds punctuation separately, from the text alone.
 */
#include "platform/editor/code_highlighter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace quellory::editor {

namespace {

// Selects the lexer in runsFor(). Code uses the word lists and tokens of the Language; markup and
// markdown read only the text, so their entries leave those fields at the defaults.
enum class Mode { code, markup, markdown };

// The rules of one language, filled by position in makeLanguages(). A field inserted in the middle
// would shift the values of the entries that set later ones, so a new field belongs at the end,
// with a default.
struct Language {
    QString name;
    // Lower case is required here and in name, because languageNamed() lower-cases the request
    // before it compares.
    QStringList aliases;
    Mode mode = Mode::code;
    // With caseInsensitive set, this and the next two lists must be lower case, as wordScope()
    // folds the word and not the list.
    QSet<QString> keywords;
    QSet<QString> literals;
    QSet<QString> builtins;
    // A token must not be empty: it would match everywhere, and at a newline lexCode() would stop
    // advancing.
    QStringList lineComments;
    // Empty when the language has no block comments; blockClose is read only when this is set.
    QString blockOpen;
    QString blockClose;
    // Each character here opens a string that the same character closes.
    QString quotes = QStringLiteral("\"'");
    bool caseInsensitive = false; // keywords in any case (SQL)
    bool preprocessor = false;    // a line starting with "#" is a directive (C, C++, C#)
    bool dashInWords = false;     // "font-size" is one word (CSS)
};

// Splits a space-separated list into a set for lookup; repeated spaces and words do no harm. The
// text is copied, so the list may come from a temporary QByteArray.
QSet<QString> words(const char *list)
{
    QSet<QString> set;
    for (const QString &word : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts))
        set.insert(word);
    return set;
}

// C++ appends its own words to this list. It ends without a space, so the appended text has to
// begin with one; otherwise "while" and "alignas" would merge into one word.
const char *const kCKeywords = "auto break case char const continue default do double else enum extern float for goto if "
                               "inline int long register restrict return short signed sizeof static struct switch "
                               "typedef union unsigned void volatile while";
const char *const kJsKeywords = "async await break case catch class const continue debugger default delete do else export "
                                "extends finally for from function get if import in instanceof let new of return set "
                                "static super switch this throw try typeof var void while with yield";

// Builds the table in the order codeBlockLanguages() reports. languageNamed() returns the first
// entry that fits, so an alias given to two languages would reach only the earlier one.
std::vector<Language> makeLanguages()
{
    const QStringList slashes{QStringLiteral("//")};
    const QStringList hash{QStringLiteral("#")};
    const QString blockOpen = QStringLiteral("/*"), blockClose = QStringLiteral("*/");
    std::vector<Language> all;
    const auto add = [&](Language language) { all.push_back(std::move(language)); };
    add({QStringLiteral("bash"), {"sh", "shell", "zsh"}, Mode::code,
         words("if then else elif fi for while until do done case esac in function return local export select break "
               "continue readonly declare unset shift"),
         words("true false"), words("echo cd printf read source exit set test eval exec trap"), hash, {}, {},
         QStringLiteral("\"'")});
    add({QStringLiteral("c"), {"h"}, Mode::code, words(kCKeywords), words("NULL true false"),
         words("printf malloc free sizeof size_t"), slashes, blockOpen, blockClose, QStringLiteral("\"'"), false, true});
    add({QStringLiteral("cpp"), {"c++", "cc", "cxx", "hpp", "hh", "hxx"}, Mode::code,
         words(QByteArray(kCKeywords)
                   .append(" alignas alignof bool catch class concept constexpr consteval constinit co_await co_return "
                           "co_yield decltype delete explicit friend mutable namespace new noexcept operator override "
                           "private protected public requires static_assert template this throw try typename using "
                           "virtual final")
                   .constData()),
         words("true false nullptr"), words("std string vector map size_t unique_ptr shared_ptr cout endl"), slashes,
         blockOpen, blockClose, QStringLiteral("\"'"), false, true});
    add({QStringLiteral("css"), {"scss", "less"}, Mode::code,
         words("@media @import @font-face @keyframes @supports @charset !important"), {},
         words("inherit initial unset auto none"), {}, blockOpen, blockClose, QStringLiteral("\"'"), false, false, true});
    // The backtick among the quotes opens raw strings, which stringEnd() lets run over several
    // lines.
    add({QStringLiteral("go"), {"golang"}, Mode::code,
         words("break case chan const continue default defer else fallthrough for func go goto if import interface map "
               "package range return select struct switch type var"),
         words("true false nil iota"), words("append cap close copy delete len make new panic print println recover"),
         slashes, blockOpen, blockClose, QStringLiteral("\"'`")});
    add({QStringLiteral("java"), {"jsp"}, Mode::code,
         words("abstract assert boolean break byte case catch char class const continue default do double else enum "
               "extends final finally float for goto if implements import instanceof int interface long native new "
               "package private protected public return short static strictfp super switch synchronized this throw "
               "throws transient try var void volatile while record"),
         words("true false null"), words("String System Object Integer List Map"), slashes, blockOpen, blockClose});
    add({QStringLiteral("javascript"), {"js", "jsx", "mjs", "cjs"}, Mode::code, words(kJsKeywords),
         words("true false null undefined NaN Infinity"), words("console window document Math JSON Promise Array Object"),
         slashes, blockOpen, blockClose, QStringLiteral("\"'`")});
    add({QStringLiteral("json"), {"jsonc"}, Mode::code, {}, words("true false null"), {}, {}, {}, {},
         QStringLiteral("\"")});
    add({QStringLiteral("kotlin"), {"kt", "kts"}, Mode::code,
         words("as break class continue do else for fun if in interface is object package return super this throw try "
               "typealias val var when while by catch constructor companion data enum final finally import init "
               "inner internal lateinit open override private protected public sealed suspend"),
         words("true false null"), words("println listOf mapOf setOf"), slashes, blockOpen, blockClose});
    add({QStringLiteral("markdown"), {"md", "mkdown", "mkd"}, Mode::markdown});
    // Words are compared with their case here, so the literals list both the lower-case and the
    // upper-case spellings.
    add({QStringLiteral("php"), {"php3", "php4", "php5", "php7", "php8"}, Mode::code,
         words("abstract and array as break case catch class clone const continue declare default do echo else elseif "
               "empty enddeclare endfor endforeach endif endswitch endwhile extends final finally fn for foreach "
               "function global if implements include instanceof interface isset list match namespace new or print "
               "private protected public require return static switch throw trait try unset use var while yield"),
         words("true false null TRUE FALSE NULL"), {}, QStringList{QStringLiteral("//"), QStringLiteral("#")},
         blockOpen, blockClose});
    add({QStringLiteral("python"), {"py", "gyp", "ipython"}, Mode::code,
         words("and as assert async await break class continue def del elif else except finally for from global if "
               "import in is lambda nonlocal not or pass raise return try while with yield match case"),
         words("True False None"), words("print len range str int float list dict set tuple open self super"), hash});
    add({QStringLiteral("ruby"), {"rb", "gemspec", "podspec", "thor", "irb"}, Mode::code,
         words("alias and begin break case class def defined? do else elsif end ensure for if in module next not or "
               "redo rescue retry return self super then undef unless until when while yield require"),
         words("true false nil"), words("puts print p attr_accessor attr_reader"), hash});
    // Only the double quote opens a string. Rust also marks lifetimes with a single quote, and
    // "&'a str" would otherwise become a string up to the next single quote or the end of the
    // line.
    add({QStringLiteral("rust"), {"rs"}, Mode::code,
         words("as async await break const continue crate dyn else enum extern fn for if impl in let loop match mod move "
               "mut pub ref return self Self static struct super trait type unsafe use where while"),
         words("true false None Some Ok Err"), words("println print vec format String Vec Option Result Box"), slashes,
         blockOpen, blockClose, QStringLiteral("\"")});
    // The last flag sets caseInsensitive: "SELECT" is folded to "select" before the lookup, which
    // is why the lists hold lower-case words only.
    add({QStringLiteral("sql"), {"mysql", "postgresql", "postgres", "sqlite"}, Mode::code,
         words("select from where insert into values update set delete create table drop alter add column index view "
               "join inner left right outer full on as and or not in is null like between group by order having limit "
               "offset union all distinct primary key foreign references default unique case when then else end "
               "exists begin commit rollback"),
         words("true false"), words("count sum avg min max coalesce now"), QStringList{QStringLiteral("--")}, blockOpen,
         blockClose, QStringLiteral("'\""), true});
    add({QStringLiteral("swift"), {}, Mode::code,
         words("associatedtype class deinit enum extension fileprivate func import init inout internal let open "
               "operator private protocol public rethrows static struct subscript typealias var break case continue "
               "default defer do else fallthrough for guard if in repeat return switch where while as catch is super "
               "self Self throw throws try async await"),
         words("true false nil"), words("print String Int Double Array Dictionary"), slashes, blockOpen, blockClose,
         QStringLiteral("\"")});
    add({QStringLiteral("typescript"), {"ts", "tsx", "mts", "cts"}, Mode::code,
         words(QByteArray(kJsKeywords)
                   .append(" abstract as declare enum implements interface keyof namespace private protected public "
                           "readonly type")
                   .constData()),
         words("true false null undefined"), words("string number boolean any unknown never console Promise"), slashes,
         blockOpen, blockClose, QStringLiteral("\"'`")});
    add({QStringLiteral("xml"), {"html", "xhtml", "rss", "atom", "xsl", "plist", "svg"}, Mode::markup});
    add({QStringLiteral("yaml"), {"yml"}, Mode::code, {}, words("true false null yes no on off ~"), {}, hash, {}, {}});
    add({QStringLiteral("csharp"), {"cs", "c#"}, Mode::code,
         words("abstract as base bool break byte case catch char checked class const continue decimal default delegate "
               "do double else enum event explicit extern finally fixed float for foreach goto if implicit in int "
               "interface internal is lock long namespace new object operator out override params private protected "
               "public readonly ref return sbyte sealed short sizeof stackalloc static string struct switch this throw "
               "try typeof uint ulong unchecked unsafe ushort using var virtual void volatile while async await"),
         words("true false null"), words("Console String List Task"), slashes, blockOpen, blockClose,
         QStringLiteral("\"'"), false, true});
    return all;
}

// Built once, on the first call, and not changed afterwards, so the pointers languageNamed()
// returns into it stay valid while the program runs.
const std::vector<Language> &languages()
{
    static const std::vector<Language> all = makeLanguages();
    return all;
}

// Compares the canonical name and the aliases after trimming and lower-casing: " C++ " becomes
// "c++" and finds the cpp entry. Blank and unknown names give null, which callers must check.
const Language *languageNamed(const QString &language)
{
    const QString wanted = language.trimmed().toLower();
    if (wanted.isEmpty())
        return nullptr;
    for (const Language &candidate : languages())
        if (candidate.name == wanted || candidate.aliases.contains(wanted))
            return &candidate;
    return nullptr;
}

// Collects scoped stretches into contiguous runs, joining neighbours of one scope.
class RunBuilder {
public:
    // Gives the scope to the text from the last end up to this one. A run stores only its end, so
    // unscoped text before a token must be added first, or the token's run would swallow it. An
    // end that is not past the last one is ignored, so callers may pass empty stretches.
    void add(qsizetype end, const QString &scope)
    {
        if (end <= m_end)
            return;
        if (!m_runs.empty() && m_runs.back().scope == scope)
            m_runs.back().end = end;
        else
            m_runs.push_back({end, scope});
        m_end = end;
    }
    // Moves the runs out, so the builder is finished with after this call.
    std::vector<CodeRun> take() { return std::move(m_runs); }

private:
    std::vector<CodeRun> m_runs;
    // End of the text covered so far; it only grows.
    qsizetype m_end = 0;
};

// A digit cannot open a word: "x1" is one word, while lexCode() reads "1x" as a number.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$' || c == u'@';
}

// The question mark lets Ruby's "defined?" be read as one word and found among its keywords.
bool isWordPart(QChar c, const Language &language)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'?' || (language.dashInWords && c == u'-');
}

// The newline itself is left out, so it stays outside a line comment or directive. The last line
// ends at the text's size.
qsizetype lineEnd(const QString &text, qsizetype from)
{
    const qsizetype newline = text.indexOf(u'\n', from);
    return newline < 0 ? text.size() : newline;
}

// Walks back to the previous newline and accepts only white space on the way, so an indented
// directive still counts as one. Position 0 is a line start.
bool atLineStart(const QString &text, qsizetype at)
{
    for (qsizetype i = at - 1; i >= 0 && text.at(i) != u'\n'; --i)
        if (!text.at(i).isSpace())
            return false;
    return true;
}

// Past the string that opens at `at` with its quote (three quotes open a long string).
qsizetype stringEnd(const QString &text, qsizetype at)
{
    const QChar quote = text.at(at);
    const QString triple(3, quote);
    // Tested first, since the loop below would take the first two of three quotes for an empty
    // string. Backslashes have no meaning in a long string, and an unclosed one runs to the end of
    // the text.
    if (text.mid(at, 3) == triple) {
        const qsizetype close = text.indexOf(triple, at + 3);
        return close < 0 ? text.size() : close + 3;
    }
    // An unescaped newline ends an unclosed string and is included in it, so a stray quote does
    // not colour the lines below; only a backtick string goes on.
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        // Skips the escaped character: for "a\"b" opening at 0, the quote at 3 is passed over and
        // 6 is returned. An escaped newline continues the string too, and a backslash that ends
        // the text just ends the loop.
        if (text.at(i) == u'\\')
            ++i;
        else if (text.at(i) == quote || (text.at(i) == u'\n' && quote != u'`'))
            return i + 1;
    }
    return text.size();
}

// The lists are asked in order, and the first that holds the word decides: "sizeof" is in both the
// keywords and the builtins of C and comes out as a keyword. A word in none of them is a title
// when a call or definition bracket follows, else unscoped.
QString wordScope(const QString &word, const Language &language, const QString &text, qsizetype after)
{
    const QString key = language.caseInsensitive ? word.toLower() : word;
    if (language.keywords.contains(key))
        return QStringLiteral("keyword");
    if (language.literals.contains(key))
        return QStringLiteral("literal");
    if (language.builtins.contains(key))
        return QStringLiteral("built_in");
    // Only spaces are skipped, so "foo (" makes a title, but a bracket on the next line does not.
    qsizetype next = after;
    while (next < text.size() && text.at(next) == u' ')
        ++next;
    return next < text.size() && text.at(next) == u'(' ? QStringLiteral("title") : QString();
}

// Tries the token kinds in a fixed order at each position. Comments come before strings, so a
// quote inside a comment opens nothing, and a string is taken whole, so a comment opener inside it
// is passed over. Each branch must leave end past i, or the loop would not finish.
std::vector<CodeRun> lexCode(const QString &text, const Language &language)
{
    RunBuilder runs;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        qsizetype end = i + 1;
        QString scope;
        // Near the end of the text mid() returns fewer characters, so a token that no longer fits
        // simply does not match.
        const auto lineComment = std::ranges::find_if(language.lineComments, [&](const QString &token) {
            return text.mid(i, token.size()) == token;
        });
        // Without the empty check, a language that has no block comments would match here at every
        // position and never advance. An unclosed comment runs to the end of the text.
        if (!language.blockOpen.isEmpty() && text.mid(i, language.blockOpen.size()) == language.blockOpen) {
            const qsizetype close = text.indexOf(language.blockClose, i + language.blockOpen.size());
            end = close < 0 ? text.size() : close + language.blockClose.size();
            scope = QStringLiteral("comment");
        } else if (lineComment != language.lineComments.end()) {
            end = lineEnd(text, i);
            scope = QStringLiteral("comment");
        } else if (language.preprocessor && c == u'#' && atLineStart(text, i)) {
            // The whole line becomes meta, together with any string or comment on it.
            end = lineEnd(text, i);
            scope = QStringLiteral("meta");
        } else if (language.quotes.contains(c)) {
            end = stringEnd(text, i);
            scope = QStringLiteral("string");
        } else if (c.isDigit() || (c == u'.' && i + 1 < text.size() && text.at(i + 1).isDigit())) {
            // Takes the number loosely and does not check its form, which keeps prefixes,
            // separators and suffixes in one piece, as in "0x1F", "1_000" and "3.14f".
            while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == u'.' || text.at(end) == u'_'))
                ++end;
            scope = QStringLiteral("number");
        } else if (isWordStart(c) || (language.dashInWords && c == u'-' && i + 1 < text.size() && text.at(i + 1).isLetter())) {
            // With dashInWords a leading dash gets here too when a letter follows: "-webkit-box"
            // is one word, while "-5" is a plain dash and a number.
            while (end < text.size() && isWordPart(text.at(end), language))
                ++end;
            scope = wordScope(text.mid(i, end - i), language, text, end);
        } else {
            // Gathers plain characters into one stretch and stops before those that may open a
            // token. The three signs named here are the first characters of the comment openers in
            // the table; an opener that begins with another sign has to be added, or it would be
            // swallowed after a space.
            while (end < text.size() && !text.at(end).isLetterOrNumber() && !language.quotes.contains(text.at(end))
                   && text.at(end) != u'#' && text.at(end) != u'/' && text.at(end) != u'-')
                ++end;
        }
        runs.add(end, scope);
        i = end;
    }
    return runs.take();
}

// Makes tag names keywords and quoted attribute values strings; the rest of a tag and the text
// between tags stay unscoped. An opening tag named a with the attribute x="1" gives the ends 1
// plain, 2 keyword, 5 plain, 8 string and 9 plain.
std::vector<CodeRun> lexMarkup(const QString &text)
{
    RunBuilder runs;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i + 1;
        QString scope;
        // Must come before the declaration branch, whose opener is a prefix of this one. Read as a
        // declaration, the comment would end at the first closing bracket inside it.
        if (text.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype close = text.indexOf(QLatin1String("-->"), i + 4);
            end = close < 0 ? text.size() : close + 3;
            scope = QStringLiteral("comment");
        } else if (text.mid(i, 2) == QLatin1String("<?") || text.mid(i, 2) == QLatin1String("<!")) {
            const qsizetype close = text.indexOf(u'>', i);
            end = close < 0 ? text.size() : close + 1;
            scope = QStringLiteral("meta");
        } else if (text.at(i) == u'<') {
            // The tag's name, then its attributes up to the closing bracket.
            runs.add(i + 1, QString());
            qsizetype name = i + 1;
            // The slash of a closing tag stays plain, and the keyword starts after it.
            if (name < text.size() && text.at(name) == u'/')
                runs.add(++name, QString());
            qsizetype nameEnd = name;
            while (nameEnd < text.size() && (text.at(nameEnd).isLetterOrNumber() || text.at(nameEnd) == u'-' || text.at(nameEnd) == u':'))
                ++nameEnd;
            // Adds nothing when no name follows the bracket, as in "a < b", because the end has
            // not moved.
            runs.add(nameEnd, QStringLiteral("keyword"));
            qsizetype at = nameEnd;
            while (at < text.size() && text.at(at) != u'>') {
                // A quoted value is jumped over whole, so a closing bracket inside it does not end
                // the tag. An unclosed value runs to the end of the text.
                if (text.at(at) == u'"' || text.at(at) == u'\'') {
                    const qsizetype close = text.indexOf(text.at(at), at + 1);
                    const qsizetype valueEnd = close < 0 ? text.size() : close + 1;
                    runs.add(at, QString());
                    runs.add(valueEnd, QStringLiteral("string"));
                    at = valueEnd;
                } else {
                    ++at;
                }
            }
            // Takes in the closing bracket. The limit applies when the tag is never closed and at
            // already equals the text's size.
            end = std::min(at + 1, text.size());
        } else {
            const qsizetype next = text.indexOf(u'<', i + 1);
            end = next < 0 ? text.size() : next;
        }
        runs.add(end, scope);
        i = end;
    }
    return runs.take();
}

// Carries no state from one line to the next: the first characters of a line alone decide whether
// it is a heading, a quote, a list item or plain. Inline code is looked for only in the last two.
std::vector<CodeRun> lexMarkdown(const QString &text)
{
    RunBuilder runs;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = lineEnd(text, start);
        const QString line = text.mid(start, end - start);
        const QString trimmed = line.trimmed();
        // Offset of trimmed within line, needed to turn lengths measured in trimmed into positions
        // in the text.
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent).isSpace())
            ++indent;
        if (trimmed.startsWith(u'#')) {
            runs.add(end, QStringLiteral("section"));
        } else if (trimmed.startsWith(u'>')) {
            runs.add(end, QStringLiteral("quote"));
        } else {
            // Length of the list marker without its space, 0 for none: "- x" gives 1 and "12. x"
            // gives 3. The test that dot is above 0 is needed because all_of() accepts an empty
            // range, which would make ". x" a list item.
            qsizetype marker = 0;
            if (trimmed.startsWith(QLatin1String("- ")) || trimmed.startsWith(QLatin1String("* ")) || trimmed.startsWith(QLatin1String("+ ")))
                marker = 1;
            else if (const qsizetype dot = trimmed.indexOf(QLatin1String(". ")); dot > 0
                     && std::all_of(trimmed.begin(), trimmed.begin() + dot, [](QChar d) { return d.isDigit(); }))
                marker = dot + 1;
            if (marker > 0) {
                runs.add(start + indent, QString());
                runs.add(start + indent + marker, QStringLiteral("bullet"));
            }
            // Inline code between backticks.
            qsizetype at = start + indent + marker;
            while (at < end) {
                // The search does not stop at the line's end, so both backticks are checked
                // against it. One without a partner on its own line leaves the rest of the line
                // plain.
                const qsizetype open = text.indexOf(u'`', at);
                if (open < 0 || open >= end)
                    break;
                const qsizetype close = text.indexOf(u'`', open + 1);
                if (close < 0 || close >= end)
                    break;
                // The backticks belong to the string: the line "- `x`" gives the ends 1 bullet, 2
                // plain and 5 string.
                runs.add(open, QString());
                runs.add(close + 1, QStringLiteral("string"));
                at = close + 1;
            }
            runs.add(end, QString());
        }
        // The newline is unscoped, which also keeps two headings in a row as separate runs. The
        // last line may have no newline, hence the limit.
        runs.add(std::min(end + 1, text.size()), QString());
        start = end + 1;
    }
    return runs.take();
}

} // namespace

// Lists the canonical names without aliases, collected on the first call; the reference stays
// valid afterwards.
const QStringList &codeBlockLanguages()
{
    static const QStringList names = [] {
        QStringList all;
        for (const Language &language : languages())
            all << language.name;
        return all;
    }();
    return names;
}

// Turns an alias such as "js" into "javascript"; a blank or unknown name gives an empty string.
QString canonicalCodeLanguage(const QString &language)
{
    const Language *found = languageNamed(language);
    return found ? found->name : QString();
}

// Only the part before the first dot counts, so "title.function" is styled as "title". Unscoped
// text has an empty scope, which is not in the table, and gets nullopt like an unknown one.
std::optional<CodeScopeStyle> codeScopeStyle(const QString &scope)
{
    const QString head = scope.section(u'.', 0, 0);
    static const QHash<QString, CodeScopeStyle> styles{
        {QStringLiteral("keyword"), {QStringLiteral("keyword")}},
        {QStringLiteral("meta"), {QStringLiteral("keyword")}},
        {QStringLiteral("selector-tag"), {QStringLiteral("keyword")}},
        {QStringLiteral("string"), {QStringLiteral("string")}},
        {QStringLiteral("regexp"), {QStringLiteral("string")}},
        {QStringLiteral("symbol"), {QStringLiteral("string")}},
        {QStringLiteral("char"), {QStringLiteral("string")}},
        {QStringLiteral("number"), {QStringLiteral("number")}},
        {QStringLiteral("literal"), {QStringLiteral("number")}},
        {QStringLiteral("bullet"), {QStringLiteral("number")}},
        {QStringLiteral("comment"), {QStringLiteral("comment"), true}},
        {QStringLiteral("quote"), {QStringLiteral("comment"), true}},
        {QStringLiteral("doctag"), {QStringLiteral("comment"), true}},
        {QStringLiteral("title"), {QStringLiteral("title"), false, true}},
        {QStringLiteral("built_in"), {QStringLiteral("title"), false, true}},
        {QStringLiteral("section"), {QStringLiteral("title"), false, true}},
        {QStringLiteral("operator"), {QStringLiteral("punctuation")}},
        {QStringLiteral("punctuation"), {QStringLiteral("punctuation")}},
    };
    const auto found = styles.constFind(head);
    return found != styles.constEnd() ? std::optional(*found) : std::nullopt;
}

// Returns pairs of start and length, unlike a CodeRun, which holds an end. Neighbouring signs form
// one pair: "a += b;" gives (2, 2) and (6, 1). Strings and comments are not left out, so a caller
// that wants only the signs in code has to compare with the runs.
std::vector<std::pair<qsizetype, qsizetype>> codePunctuation(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"([()\[\]{}.,;:=+\-*/<>!&|%^~?]+)"));
    std::vector<std::pair<qsizetype, qsizetype>> found;
    for (auto match = pattern.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        found.emplace_back(next.capturedStart(), next.capturedLength());
    }
    return found;
}

// One instance for the whole program, made on first use, so callers that go through it share one
// cache.
CodeHighlighter &CodeHighlighter::shared()
{
    static CodeHighlighter highlighter;
    return highlighter;
}

// An unknown language gives nullopt, while an empty source in a known one gives an empty list.
// Results are kept with the most recently used in front.
std::optional<std::vector<CodeRun>> CodeHighlighter::runsFor(const QString &language, const QString &source)
{
    const Language *rules = languageNamed(language);
    if (!rules)
        return std::nullopt;
    // The key holds the canonical name and not the one asked for, so "js" and "javascript" share
    // an entry. The full source is part of it, so edited text is lexed anew.
    const Key key{rules->name, source};
    const auto hit = std::ranges::find(m_cache, key, &std::pair<Key, std::vector<CodeRun>>::first);
    if (hit != m_cache.end()) {
        // Relinks the entry at the front without copying it, which marks it as the latest used.
        m_cache.splice(m_cache.begin(), m_cache, hit);
        // The caller gets a copy, so changing it leaves the cached runs as they are.
        return m_cache.front().second;
    }
    // Counts only the lookups that missed the cache.
    ++m_lexCount;
    std::vector<CodeRun> runs = rules->mode == Mode::markup     ? lexMarkup(source)
                                : rules->mode == Mode::markdown ? lexMarkdown(source)
                                                                : lexCode(source, *rules);
    m_cache.emplace_front(key, runs);
    // Each miss adds a single entry, so dropping one from the back, the least recently used, is
    // enough to keep the limit.
    if (m_cache.size() > kCacheSize)
        m_cache.pop_back();
    return runs;
}

} // namespace quellory::editor
