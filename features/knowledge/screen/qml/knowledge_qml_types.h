/*
 * Ties C++ models to QML names through gadget structs that hold registration macros and no data or
 * behaviour. QML can then use the types for typed properties, enums and signal handlers, while
 * instances have to come from C++: creating one in markup fails with the message given in its
 * struct.
 */
#pragma once

// Makes the knowledge and Looking Back pages' models, built in the knowledge screen library, known to QML by type.

#include "features/knowledge/screen/knowledge_base_model.h"
#include "features/knowledge/screen/looking_back_history_model.h"
#include "features/knowledge/screen/memories_manage_model.h"
#include "features/knowledge/screen/memory_sheet_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct KnowledgeBaseModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::KnowledgeBaseModel)
    QML_NAMED_ELEMENT(KnowledgeBaseModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct LookingBackHistoryModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::LookingBackHistoryModel)
    QML_NAMED_ELEMENT(LookingBackHistoryModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct MemoriesManageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MemoriesManageModel)
    QML_NAMED_ELEMENT(MemoriesManageModel)
    QML_UNCREATABLE("Made by the window with its container")
};

// MemorySheetModel has no default constructor, as it needs a container and its seams, so QML could
// not build it anyway.
struct MemorySheetModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MemorySheetModel)
    QML_NAMED_ELEMENT(MemorySheetModel)
    QML_UNCREATABLE("Made by the Looking Back bar")
};

} // namespace quellory
