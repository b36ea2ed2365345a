/*
 * Lists the archived projects on the shared page model, each with a colour dot, and rebuilds the
 * rows when the archived list or the list of projects changes. The second list serves only to find
 * the sub-projects that a delete must know about. Restoring sends an update through the project
 * mutations notifier, while deleting hands over to the project menu's confirmation flow with the
 * seams given to the constructor.
 */
#include "features/settings/archived/archived_projects_page.h"

#include "core/store/collections/collection_providers.h"
#include "features/organisation/public/project_lists.h"
#include "features/organisation/public/project_menu.h"
#include "features/organisation/public/project_mutations.h"
#include "ui/appearance/item_colors.h"
#include "ui/theme/color_text.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

// The archive icon above "No archived projects".
constexpr int kEmptyIcon = 0xE149;
constexpr int kUnarchiveIcon = 0xE169;

QCoro::Task<> deleteArchived(ProviderContainer *container, ProjectMenuSeams seams, QString id, QStringList subprojects)
{
    co_await confirmDeleteProject(*container, std::move(seams), std::move(id), std::move(subprojects));
}

QCoro::Task<> unarchive(ProviderContainer *container, QString id)
{
    UpdateProjectRequest request;
    // The only field set here; the request carries no other change to the project.
    request.archived = false;
    co_await container->notifier(projectMutationsProvider).updateProject(std::move(id), std::move(request));
}

// Gives the dot's colour as "#rrggbb", without alpha. A missing or unreadable colour falls back to
// the first named colour, so the dot is never left unset.
QString dotColor(const std::optional<QString> &hex)
{
    const std::optional<QColor> parsed = parseHexColor(hex);
    return parsed ? parsed->name(QColor::HexRgb) : QString::fromLatin1(kNamedColors.front().hex);
}

template <class V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

} // namespace

ArchivedProjectsPageModel::ArchivedProjectsPageModel(ProviderContainer &container, ArchivedPageSeams seams,
                                                     std::shared_ptr<const ProjectMenuSeams> deleteSeams,
                                                     QObject *parent)
    : ArchivedPageModel(container, std::move(seams), parent), m_deleteSeams(std::move(deleteSeams))
{
    setTexts(QStringLiteral("Archived projects"), QStringLiteral("No archived projects"),
             materialIconText(kEmptyIcon));
    const auto changed = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(container.listen(archivedProjectsProvider, changed)));
    // The rows store their sub-project ids, so a project that is added, moved or removed elsewhere
    // must rebuild them.
    m_watches.push_back(hold(container.listen(projectsProvider, changed)));
    rebuild();
}

ArchivedProjectsPageModel::~ArchivedProjectsPageModel()
{
    m_watches.clear();
}

void ArchivedProjectsPageModel::rebuild()
{
    const DecodedList<Project> archived = container().read(archivedProjectsProvider);
    const auto allState = container().read(projectsProvider);
    // Until the projects have a value the rows still show, with no sub-projects; the watch on the
    // projects fills them in later.
    const DecodedList<Project> all = allState.hasValue() ? allState.value() : DecodedList<Project>{};
    ProviderContainer *providers = &container();
    std::vector<ArchivedRowEntry> rows;
    for (const auto &project : archived) {
        QStringList subprojects;
        for (const auto &candidate : all) {
            // Takes direct children only. If B lies in A and C lies in B, the row of A gets B but
            // not C.
            if (candidate->parentProjectId == project->id)
                subprojects << candidate->id;
        }
        ArchivedRowEntry row;
        row.texts.title = project->name;
        row.texts.restoreIcon = materialIconText(kUnarchiveIcon);
        row.texts.restoreLabel = QStringLiteral("Unarchive");
        row.dotColor = dotColor(project->color);
        const QString id = project->id;
        row.restore = [providers, id] { return unarchive(providers, id); };
        // Sharing the seams keeps them alive for an action that outlasts the page. They are
        // dereferenced without a check, so the constructor must be given a non-null pointer.
        row.remove = [providers, id, subprojects, seams = m_deleteSeams] {
            return deleteArchived(providers, *seams, id, subprojects);
        };
        rows.push_back(std::move(row));
    }
    showRows(std::move(rows));
}

} // namespace quellory
