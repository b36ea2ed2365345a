/*
 * Registers five C++ classes with QML through wrapper structs that hold no state of their own.
 * QML_FOREIGN points each wrapper at the real class, so the models' own headers need no QML
 * registration macros. QML can use the names for typed properties and enums, but it gets the
 * instances from C++.
 */
#pragma once

// Makes the assistant panel's models known to QML by type.

#include "features/chat/assistant/approval_prompt_model.h"
#include "features/chat/assistant/assistant_float_model.h"
#include "features/chat/assistant/assistant_panel_model.h"
#include "features/chat/assistant/chat_reports.h"
#include "features/chat/assistant_pieces.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The text in QML_UNCREATABLE is the error QML reports when a document tries to create the type
// itself.
struct AssistantPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AssistantPanelModel)
    QML_NAMED_ELEMENT(AssistantPanelModel)
    QML_UNCREATABLE("Made by the window for its assistant panel")
};

struct ApprovalPromptModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ApprovalPromptModel)
    QML_NAMED_ELEMENT(ApprovalPromptModel)
    QML_UNCREATABLE("Made by the panel for the reply's pending approval")
};

struct AssistantFloatModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AssistantFloatModel)
    QML_NAMED_ELEMENT(AssistantFloatModel)
    QML_UNCREATABLE("Made by the window for the assistant's button and notice")
};

struct ReportReplyModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ReportReplyModel)
    QML_NAMED_ELEMENT(ReportReplyModel)
    QML_UNCREATABLE("Made by the window for the report sheet")
};

struct ReplyCopyStateForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ReplyCopyState)
    QML_NAMED_ELEMENT(ReplyCopyState)
    QML_UNCREATABLE("Made by the panel for each reply")
};

} // namespace quellory
