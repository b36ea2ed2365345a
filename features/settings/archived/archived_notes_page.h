#pragma once

// "Archived notes" ("/settings/archived-notes"): the archived notes as the service lists them,
// newest archive first, each named by its visible text; unarchiving and deleting (after "Delete
// note?") reload the list before the row's flow goes on. The list loads on its own: the page shows
// placeholder rows meanwhile, and a failed load or reload its error state with a retry.

#include "features/settings/archived/archived_page_model.h"

namespace quellory {

class ArchivedNotesPageModel final : public ArchivedPageModel {
    Q_OBJECT

public:
    ArchivedNotesPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent = nullptr);
    ~ArchivedNotesPageModel() override;

private:
    void rebuild();

    std::shared_ptr<void> m_watch;
};

} // namespace quellory
