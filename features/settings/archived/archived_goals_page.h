#pragma once

// "Archived goals" ("/settings/archived-goals"): the archived goals, newest archive first, each with
// its type's icon and status line; unarchiving restores the goal, deleting asks with what goes with
// it (its sub-goals become top-level goals, its linked tasks are unlinked).

#include "features/settings/archived/archived_page_model.h"

namespace quellory {

class ArchivedGoalsPageModel final : public ArchivedPageModel {
    Q_OBJECT

public:
    ArchivedGoalsPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent = nullptr);
    ~ArchivedGoalsPageModel() override;

private:
    void rebuild();

    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
