#pragma once

// Makes the mention painter, built in the spans library, known to QML.

#include "ui/mentions/mention_text_highlighter.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct MentionTextHighlighterForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MentionTextHighlighter)
    QML_NAMED_ELEMENT(MentionTextHighlighter)
};

} // namespace quellory
