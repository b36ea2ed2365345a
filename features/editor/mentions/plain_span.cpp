#include "features/editor/mentions/plain_span.h"

namespace quellory::editor {

bool isPlainTextRun(const Json &attributes)
{
    if (!attributes.is_object())
        return true;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        const Json &value = it.value();
        // An object is an embed's (a mention, a tag, a date).
        if (value.is_object())
            return false;
        if ((it.key() == "href" || it.key() == "code") && !value.is_null() && value != Json(false) &&
            value != Json(""))
            return false;
    }
    return true;
}

bool isPlainSpan(const Delta &text, qsizetype start, qsizetype end)
{
    qsizetype at = 0;
    for (const DeltaOp &op : text.ops()) {
        if (!op.isInsert())
            continue;
        const qsizetype runEnd = at + op.length();
        if (runEnd > start && at < end) {
            if (!isPlainTextRun(op.attributes))
                return false;
            // An embed stored without attributes is still no text to match over.
            if (op.text.contains(kEmbedCharacter))
                return false;
        }
        at = runEnd;
        if (at >= end)
            break;
    }
    return true;
}

} // namespace quellory::editor
