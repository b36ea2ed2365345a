// Pasted HTML from any program: the clean-up passes, the decoder with the custom element table and
// the HTML written back for the clipboard all answer for every input.
#include "fuzz/fuzz_input.h"

#include "features/editor/conversions/block_parsers.h"
#include "features/editor/conversions/code_block_html.h"
#include "features/editor/conversions/pasted_html_cleanup.h"
#include "platform/editor/codecs/html_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    const std::optional<QString> fragment = stripCfHtmlHeader(fuzzing::textOf(data, size));
    if (!fragment)
        return 0;
    markup::NodePtr document = markup::parseHtmlDocument(*fragment);
    markup::NodePtr body = markup::firstElementNamed(*document, u"body");
    if (!body)
        return 0;
    removeHtmlComments(*body);
    dropDisallowedImages(*body);
    convertWordLists(*body);
    convertPastedHtml(*body);
    const editor::Blocks blocks = editor::decodeHtml(body->innerHtml(), pastedElementParsers());
    std::vector<const editor::Node *> roots;
    for (const auto &block : blocks) {
        editor::nodeToJson(*block);
        roots.push_back(block.get());
    }
    editor::encodeHtml(roots, {codeBlockHtmlEncoder()});
    return 0;
}
