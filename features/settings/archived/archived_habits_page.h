#pragma once

// "Archived habits" ("/settings/archived-habits"): the archived habits, newest archive first, each
// with its icon and schedule line; unarchiving brings it back to the habits page, deleting asks first.

#include "features/settings/archived/archived_page_model.h"

namespace quellory {

class ArchivedHabitsPageModel final : public ArchivedPageModel {
    Q_OBJECT

public:
    ArchivedHabitsPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent = nullptr);
    ~ArchivedHabitsPageModel() override;

private:
    void rebuild();

    std::shared_ptr<void> m_watch;
};

} // namespace quellory
