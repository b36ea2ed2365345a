#pragma once

// CSS selectors over the HTML tree: type and universal selectors, classes, identifiers, attribute tests
// ([a], [a=v], [a~=v], [a^=v], [a$=v], [a*=v]), the descendant and child combinators and comma lists.
// Names and values compare case-sensitively except element names, which the tree holds in lower case.

#include <QString>

#include <optional>
#include <vector>

namespace quellory::markup {

class Node;

struct SimpleSelector {
    enum class AttributeTest { exists, equals, includes, prefix, suffix, contains };
    struct AttributeCondition {
        QString name;
        AttributeTest test = AttributeTest::exists;
        QString value;
    };
    QString localName; // empty or "*": any element
    std::vector<QString> classes;
    std::vector<QString> ids;
    std::vector<AttributeCondition> attributes;
};

// A complex selector: compounds from left to right; `childOf[i]` says whether compound i + 1 must be a
// child (">") rather than any descendant of compound i.
struct ComplexSelector {
    std::vector<SimpleSelector> compounds;
    std::vector<bool> childOf;
};

using SelectorList = std::vector<ComplexSelector>;

std::optional<SelectorList> parseSelectorList(const QString &text);
bool matchesSelectorList(const SelectorList &selectors, const Node &element);

} // namespace quellory::markup
