// Markdown from pasted or imported text: the decoder with the application's block parsers, and the
// Markdown written back from its blocks, answer for every input.
#include "fuzz/fuzz_input.h"

#include "features/editor/conversions/block_parsers.h"
#include "platform/editor/codecs/markdown_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    const editor::Blocks blocks = editor::decodeMarkdown(fuzzing::textOf(data, size), markdownBlockParsers());
    std::vector<const editor::Node *> roots;
    for (const auto &block : blocks) {
        editor::nodeToJson(*block);
        roots.push_back(block.get());
    }
    editor::encodeMarkdown(roots);
    return 0;
}
