/*
 * Turns a CSS selector string into compounds and tests them against elements of the tree. Parsing
 * is a recursive descent: a list reads complex selectors, these read compounds, and a compound
 * reads its attribute conditions, all moving one shared position forward. Syntax that a level
 * doesn't know makes the whole list nullopt, so a caller never gets a partly parsed result.
 * Matching runs the other way, from the last compound leftwards while climbing the element's
 * parents.
 */
#include "platform/markup/css_selector.h"

#include "platform/markup/html_dom.h"

namespace quellory::markup {
namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

class SelectorReader {
public:
    explicit SelectorReader(const QString &text) : m_text(text) {}

    std::optional<SelectorList> list()
    {
        SelectorList out;
        while (true) {
            skipBlanks();
            std::optional<ComplexSelector> complex = complexSelector();
            if (!complex)
                return std::nullopt;
            out.push_back(std::move(*complex));
            skipBlanks();
            if (atEnd())
                return out;
            // Anything but a comma after a complex selector rejects the whole list: "a:hover"
            // stops at the colon, and "a," fails on the next round because no compound follows the
            // comma.
            if (peek() != u',')
                return std::nullopt;
            ++m_pos;
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this gives a null QChar, which equals none of the characters tested here and is
    // no name character, so callers can compare without asking atEnd() first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool skipBlanks()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isSpace())
            ++m_pos;
        return m_pos > start;
    }

    // Gives an empty string and stays in place when no name character is next; the callers decide
    // whether that is an error. Escapes aren't understood, so a backslash ends the name.
    QString name()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    std::optional<ComplexSelector> complexSelector()
    {
        ComplexSelector out;
        std::optional<SimpleSelector> first = compound();
        if (!first)
            return std::nullopt;
        out.compounds.push_back(std::move(*first));
        while (true) {
            // The blank must be remembered, because it is itself the descendant combinator unless
            // ">", a comma or the end follows. "ul > li a" gives the compounds ul, li, a and
            // childOf {true, false}: one entry fewer than the compounds.
            const bool blank = skipBlanks();
            bool child = false;
            if (peek() == u'>') {
                child = true;
                ++m_pos;
                skipBlanks();
            } else if (!blank || atEnd() || peek() == u',') {
                return out;
            }
            std::optional<SimpleSelector> next = compound();
            if (!next)
                return std::nullopt;
            out.childOf.push_back(child);
            out.compounds.push_back(std::move(*next));
        }
    }

    std::optional<SimpleSelector> compound()
    {
        SimpleSelector out;
        bool any = false;
        if (peek() == u'*') {
            ++m_pos;
            out.localName = QStringLiteral("*");
            any = true;
        } else if (isNameChar(peek())) {
            out.localName = name().toLower();
            any = true;
        }
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'.' || c == u'#') {
                ++m_pos;
                const QString value = name();
                if (value.isEmpty())
                    return std::nullopt;
                (c == u'.' ? out.classes : out.ids).push_back(value);
            } else if (c == u'[') {
                ++m_pos;
                std::optional<SimpleSelector::AttributeCondition> condition = attributeCondition();
                if (!condition)
                    return std::nullopt;
                out.attributes.push_back(std::move(*condition));
            } else {
                break;
            }
            any = true;
        }
        if (!any)
            return std::nullopt;
        return out;
    }

    // Entered just after "[" and, on success, left just after "]".
    std::optional<SimpleSelector::AttributeCondition> attributeCondition()
    {
        using Test = SimpleSelector::AttributeTest;
        SimpleSelector::AttributeCondition out;
        skipBlanks();
        out.name = name().toLower();
        if (out.name.isEmpty())
            return std::nullopt;
        skipBlanks();
        if (peek() == u']') {
            ++m_pos;
            return out;
        }
        const QChar op = peek();
        if (op == u'=') {
            out.test = Test::equals;
        } else {
            switch (op.unicode()) {
            case u'~': out.test = Test::includes; break;
            case u'^': out.test = Test::prefix; break;
            case u'$': out.test = Test::suffix; break;
            case u'*': out.test = Test::contains; break;
            default: return std::nullopt;
            }
            // Operators such as "^=" pass their first character here; the step after this block
            // then passes the "=" for both forms.
            ++m_pos;
            if (peek() != u'=')
                return std::nullopt;
        }
        ++m_pos;
        skipBlanks();
        if (peek() == u'"' || peek() == u'\'') {
            const QChar quote = peek();
            const qsizetype end = m_text.indexOf(quote, m_pos + 1);
            if (end < 0)
                return std::nullopt;
            // The text between the quotes is taken as it stands, so it may hold "]" or a comma.
            // With the opening quote at 6 and the closing one at 10, characters 7 to 9 are the
            // value and reading goes on at 11.
            out.value = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
        } else {
            out.value = name();
        }
        skipBlanks();
        if (peek() != u']')
            return std::nullopt;
        ++m_pos;
        return out;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

bool attributeMatches(const SimpleSelector::AttributeCondition &condition, const Node &element)
{
    using Test = SimpleSelector::AttributeTest;
    const std::optional<QString> value = element.attribute(condition.name);
    if (!value)
        return false;
    switch (condition.test) {
    case Test::exists: return true;
    case Test::equals: return *value == condition.value;
    // An empty value matches nothing in this test and the next three; without the check,
    // startsWith(), endsWith() and contains() would accept any element that has the attribute.
    case Test::includes: return !condition.value.isEmpty() && value->split(u' ').contains(condition.value);
    case Test::prefix: return !condition.value.isEmpty() && value->startsWith(condition.value);
    case Test::suffix: return !condition.value.isEmpty() && value->endsWith(condition.value);
    case Test::contains: return !condition.value.isEmpty() && value->contains(condition.value);
    }
    return false;
}

bool compoundMatches(const SimpleSelector &selector, const Node &element)
{
    if (!element.isElement())
        return false;
    if (!selector.localName.isEmpty() && selector.localName != u"*" && selector.localName != element.localName())
        return false;
    if (!selector.classes.empty()) {
        const QStringList classes = element.classList();
        for (const QString &name : selector.classes) {
            if (!classes.contains(name))
                return false;
        }
    }
    // An element has one "id" value, so a compound with two different identifiers matches nothing.
    // A missing attribute is an empty optional, which differs from every string.
    for (const QString &id : selector.ids) {
        if (element.attribute(u"id") != id)
            return false;
    }
    for (const auto &condition : selector.attributes) {
        if (!attributeMatches(condition, element))
            return false;
    }
    return true;
}

// Whether compounds[0..=index] match with `element` standing for compound `index`.
bool matchesFrom(const ComplexSelector &selector, size_t index, const Node &element)
{
    if (!compoundMatches(selector.compounds[index], element))
        return false;
    if (index == 0)
        return true;
    // Entry index - 1 describes the link between this compound and the one on its left.
    const bool child = selector.childOf[index - 1];
    for (const Node *ancestor = element.parentElement(); ancestor; ancestor = ancestor->parentElement()) {
        // A descendant link tries each ancestor in turn, so a nearer one that fails further left
        // doesn't end the search: for "ul > li a", an inner li under ol is passed over for an
        // outer li under ul. A child link gives up after the direct parent.
        if (matchesFrom(selector, index - 1, *ancestor))
            return true;
        if (child)
            return false;
    }
    return false;
}

} // namespace

std::optional<SelectorList> parseSelectorList(const QString &text)
{
    return SelectorReader(text).list();
}

bool matchesSelectorList(const SelectorList &selectors, const Node &element)
{
    for (const ComplexSelector &selector : selectors) {
        // Starts at the rightmost compound. The list must hold no selector without compounds, as
        // the subtraction would wrap; complexSelector() stores one before it can succeed.
        if (matchesFrom(selector, selector.compounds.size() - 1, element))
            return true;
    }
    return false;
}

} // namespace quellory::markup
