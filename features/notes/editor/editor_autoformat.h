#pragma once

// The note editor's own typing rules on top of the editor's standard ones: three backticks make a
// code block, "> " a quote, and Enter in a toggle list keeps its lines inside it.

#include <vector>

namespace quellory {

struct EditorKeyCommand;

std::vector<EditorKeyCommand> noteAutoformatCommands();

} // namespace quellory
