#pragma once

// Makes the controls' state objects, built in the controls library, known to QML by type.

#include "core/input/modifier_click_recognizer.h"
#include "ui/controls/completion_burst.h"
#include "ui/controls/inline_fields.h"
#include "ui/controls/mention_chip.h"
#include "ui/controls/save_status.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct CompletionBurstControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CompletionBurstController)
    QML_NAMED_ELEMENT(CompletionBurstController)
};

struct HeaderProgressBurstForeign {
    Q_GADGET
    QML_FOREIGN(quellory::HeaderProgressBurst)
    QML_NAMED_ELEMENT(HeaderProgressBurst)
};

struct InlineRenameStateForeign {
    Q_GADGET
    QML_FOREIGN(quellory::InlineRenameState)
    QML_NAMED_ELEMENT(InlineRenameState)
};

// The multi-select rows' Ctrl, Meta and Shift taps: `onClicked: modifiers => ...`.
struct ModifierClickRecognizerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ModifierClickRecognizer)
    QML_NAMED_ELEMENT(ModifierClickRecognizer)
};

struct MentionHoverForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MentionHover)
    QML_NAMED_ELEMENT(MentionHover)
};

struct SaveStatusForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SaveStatus)
    QML_NAMED_ELEMENT(SaveStatus)
    QML_UNCREATABLE("Made by the screen that hosts the editor.")
};

} // namespace quellory
