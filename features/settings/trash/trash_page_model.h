#pragma once

// The trash page ("/settings/trash"): the archived-items page over the trash list, with a row per
// trashed item (restore, or delete now), the remaining time in each delete confirmation and
// "Empty trash" in the header while anything is listed.

#include "features/settings/archived/archived_page_model.h"

namespace quellory {

class TrashPageModel final : public ArchivedPageModel {
    Q_OBJECT

public:
    TrashPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent = nullptr);
    ~TrashPageModel() override;

    // The "Empty trash" flow, awaitable (tests).
    QCoro::Task<> confirmEmptyTrash();

private:
    void rebuild();

    std::shared_ptr<void> m_watch;
};

} // namespace quellory
