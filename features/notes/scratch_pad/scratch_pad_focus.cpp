/*
 * Defines the shared integer state behind scratch pad focus requests, starting at 0.
 */
#include "features/notes/scratch_pad/scratch_pad_focus.h"

namespace quellory {

const StateProvider<int> scratchPadFocusRequestProvider(
    QStringLiteral("scratchPadFocusRequestProvider"), [](Ref &) { return 0; }, KeepAlive::yes);

} // namespace quellory
