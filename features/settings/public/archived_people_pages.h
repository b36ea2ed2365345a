#pragma once

// "Archived people" ("/settings/archived-people") and "Archived organizations"
// ("/settings/archived-organizations"): the archived records, newest archive first, each with its
// initials; unarchiving brings one back, deleting asks first (an organisation that still has people is
// not deleted).

#include "features/settings/archived/archived_page_model.h"

namespace quellory {

class ArchivedPeoplePageModel final : public ArchivedPageModel {
    Q_OBJECT

public:
    ArchivedPeoplePageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent = nullptr);
    ~ArchivedPeoplePageModel() override;

private:
    void rebuild();

    std::vector<std::shared_ptr<void>> m_watches;
};

class ArchivedOrganizationsPageModel final : public ArchivedPageModel {
    Q_OBJECT

public:
    ArchivedOrganizationsPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent = nullptr);
    ~ArchivedOrganizationsPageModel() override;

private:
    void rebuild();

    std::vector<std::shared_ptr<void>> m_watches;
};

// "<name> moves to the trash. You can restore <pronoun> from there for 30 days."
QString movesToTrashText(const QString &name, const QString &pronoun = QStringLiteral("it"));
// Why an organisation with `activePeople` people cannot be deleted; empty when it can.
QString organizationDeleteBlockedText(const QString &name, qint64 activePeople);

} // namespace quellory
