#pragma once

// The HTML of a "code" block for the clipboard: a "pre" holding one "code" whose class names the
// language ("language-sql"), so that pasting it back gives the same block.

#include "platform/editor/codecs/html_encoder.h"

namespace quellory {

const editor::HtmlBlockEncoder &codeBlockHtmlEncoder();

} // namespace quellory
