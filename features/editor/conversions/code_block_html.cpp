#include "features/editor/conversions/code_block_html.h"

namespace quellory {
namespace {

std::vector<markup::NodePtr> codeBlockNodes(const editor::Node &block)
{
    markup::NodePtr code = markup::Node::element(QStringLiteral("code"));
    code->appendChild(markup::Node::text(block.delta().plainText()));
    const auto language = block.data().find("language");
    if (language != block.data().end() && language->is_string() && !jsonString(*language).isEmpty())
        code->setAttribute(QStringLiteral("class"), QStringLiteral("language-") + jsonString(*language));
    markup::NodePtr pre = markup::Node::element(QStringLiteral("pre"));
    pre->appendChild(code);
    return {pre};
}

} // namespace

const editor::HtmlBlockEncoder &codeBlockHtmlEncoder()
{
    static const editor::HtmlBlockEncoder encoder{QStringLiteral("code"), codeBlockNodes};
    return encoder;
}

} // namespace quellory
