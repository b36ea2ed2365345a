// Markdown from pasted or imported text: the decoder with the application's block parsers, and the
// Markdown the export writes back from its blocks, answer for every input.
#include "fuzz/fuzz_input.h"

#include "features/editor/conversions/block_parsers.h"
#include "features/editor/document/mention_markup.h"
#include "features/editor/public/markdown_export.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    const QString text = fuzzing::textOf(data, size);
    for (const auto &block : editor::decodeMarkdown(text, markdownBlockParsers()))
        editor::nodeToJson(*block);
    exportMarkdownBody(documentFromMarkupText(text));
    return 0;
}
