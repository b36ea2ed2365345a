#pragma once

// The page of "/organizations": the active organisations, searched by name and website, in A-Z or
// newest-first order, flat or (when some have a parent and nothing is searched) as a tree in which
// an organisation dropped onto another becomes its child. "Add organization" opens the create
// dialog; each row opens the organisation, or archives or deletes it (with Undo) from its menu.

#include "features/people/screen/organization_list_rules.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct OrganizationListSeams {
    std::function<void(const QString &route)> push;
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries,
                                                      std::optional<QString> selected)>
        showMenu;
    // The create dialog; the created organisation, none when cancelled.
    std::function<QCoro::Task<std::optional<Organization>>()> createOrganization;
};

// The rule of a drop in the tree: none when `dragged` may become the child of `target`, else the
// warning to show. `acceptable` tells whether the target takes the drag at all.
struct OrganizationDrop {
    bool acceptable = false;
    std::optional<QString> warning;
};
OrganizationDrop organizationDrop(const DecodedList<Organization> &active, const QString &dragged,
                                  const QString &target);

class OrganizationListModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool tree READ tree NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    // A search that finds nothing.
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY changed)
    // Rows: "title", "subtitle", "initials", "tint", "iconGlyph", "logoUrl", "countText", "delay" (ms),
    // "depth", "hasParent", "spokenLabel".
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)

public:
    enum Role { TitleRole = KeyedListModel::KeyRole + 1, SubtitleRole, InitialsRole, TintRole, IconGlyphRole,
                LogoUrlRole, CountTextRole, DelayRole, DepthRole, HasParentRole, SpokenLabelRole };

    OrganizationListModel(ProviderContainer &container, OrganizationListSeams seams, QObject *parent = nullptr);
    ~OrganizationListModel() override;

    QString state() const { return m_state; }
    QString subtitle() const;
    bool searchOpen() const { return m_searchOpen; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool tree() const { return m_tree; }
    QString noMatchText() const;
    bool noMatch() const { return m_state == u"list" && !m_query.isEmpty() && m_rows.count() == 0; }
    QObject *rows() { return &m_rows; }
    const KeyedListModel &rowModel() const { return m_rows; }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    Q_INVOKABLE QString glyph(const QString &name) const;

    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void addOrganization();
    Q_INVOKABLE void openSortMenu(double x, double y, double width, double height);
    Q_INVOKABLE void chooseSort(const QString &word);
    Q_INVOKABLE void openOrganization(const QString &id);
    Q_INVOKABLE void openActions(const QString &id, double x, double y, double width, double height);
    Q_INVOKABLE void deleteOrganization(const QString &id);
    // Tree drops: whether the row takes the dragged organisation, and the drop itself.
    Q_INVOKABLE bool accepts(const QString &draggedId, const QString &targetId) const;
    Q_INVOKABLE void dropOnto(const QString &draggedId, const QString &targetId);
    Q_INVOKABLE bool hasParent(const QString &id) const;
    Q_INVOKABLE void removeParent(const QString &draggedId);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    void rebuild();
    std::optional<Organization> listed(const QString &id) const;
    static QCoro::Task<> runActions(QPointer<OrganizationListModel> self, Organization organization, QRectF anchor);
    static QCoro::Task<> runSortMenu(QPointer<OrganizationListModel> self, QRectF anchor);
    static QCoro::Task<> runAdd(QPointer<OrganizationListModel> self);
    static QCoro::Task<> runUpdate(QPointer<OrganizationListModel> self, ProviderContainer *container, QString id,
                                   UpdateOrganizationRequest request);

    ProviderContainer &m_container;
    OrganizationListSeams m_seams;
    QString m_state = QStringLiteral("loading");
    bool m_searchOpen = false;
    bool m_tree = false;
    QString m_query;
    int m_activeCount = 0;
    KeyedListModel m_rows;
    ErrorStateViewModel m_errorState;
    std::vector<std::shared_ptr<void>> m_watches;
};

// Archives with "Archived <name>" while `shown` holds, the mapped error otherwise.
QCoro::Task<> archiveOrganizationWithToast(ProviderContainer *container, std::function<bool()> shown,
                                           Organization organization);
// The blocked text when people are left; else deletes with "Deleted <name>" and Undo for 6 s. True
// once deleted.
QCoro::Task<bool> deleteOrganizationWithUndo(ProviderContainer *container, Organization organization,
                                             std::function<void()> onDeleted = {});

} // namespace quellory
