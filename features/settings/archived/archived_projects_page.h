#pragma once

// "Archived projects" ("/settings/archived-projects"): the archived projects, newest archive first,
// each with a dot in its colour; unarchiving clears the flag, deleting asks with what goes with the
// project and its direct sub-projects.

#include "features/settings/archived/archived_page_model.h"

namespace quellory {

struct ProjectMenuSeams;

class ArchivedProjectsPageModel final : public ArchivedPageModel {
    Q_OBJECT

public:
    // `deleteSeams` carry the delete's confirmation and liveness.
    ArchivedProjectsPageModel(ProviderContainer &container, ArchivedPageSeams seams,
                              std::shared_ptr<const ProjectMenuSeams> deleteSeams, QObject *parent = nullptr);
    ~ArchivedProjectsPageModel() override;

private:
    void rebuild();

    std::shared_ptr<const ProjectMenuSeams> m_deleteSeams;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
