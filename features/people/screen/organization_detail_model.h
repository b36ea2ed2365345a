#pragma once

// The page of "/organizations/<id>": the organisation's name, website and notes edited in place and
// saved when the page leaves (back, view connections, archive); its logo tile with the colour and
// icon; its parent and sub-organisations; its people with "Add person"; the menu archives,
// unarchives or deletes it (refused while people remain, else with Undo).

#include "core/model/people_links.h"
#include "features/people/aliases/alias_editor_model.h"
#include "features/people/screen/mention_notes.h"
#include "features/people/screen/organization_pickers.h"
#include "features/people/screen/page_leave_guard.h"
#include "platform/providers/providers.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/surfaces/surfaces.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct OrganizationDetailSeams {
    std::function<void(const QString &route)> push;
    std::function<void()> pop;
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries,
                                                      std::optional<QString> selected)>
        showMenu;
    // The create-person dialog with this organisation preset; the created person, none when cancelled.
    std::function<QCoro::Task<std::optional<Person>>(QString organizationId)> createPerson;
    // "Add Existing Person": the person picked, none when closed without one.
    std::function<QCoro::Task<std::optional<PersonWithOrg>>(QString organizationId)> addExistingPerson;
    // "Choose parent organization".
    std::function<QCoro::Task<ParentChoice>(QString organizationId, std::optional<QString> currentParentId)>
        pickParent;
    // "Customize organization": the colour and icon saved, none when cancelled.
    std::function<QCoro::Task<std::optional<OrganizationLook>>(Organization organization)> customize;
    std::function<bool(const QString &route)> hasScreen;
    std::function<void(const QString &entityKey)> focusInGraph;
    // Opens a new, empty note.
    std::function<void()> openNewNote;
    // Lets the router ask the page before it is left, so unsaved edits are saved first.
    GuardLeaving guardLeaving;
};

// The update of a page save: the trimmed name, website and notes, a blank website or notes cleared
// only when they were set before. None (the message to show) when the name is blank.
struct OrganizationPageSave {
    std::optional<UpdateOrganizationRequest> request;
    QString error;
};
OrganizationPageSave organizationPageUpdate(const QString &name, const QString &website, const QString &notes,
                                            const QString &lastWebsite, const QString &lastNotes);

class OrganizationDetailModel : public QObject {
    Q_OBJECT
    // "loading", "error", "organization", "pending" (its delete runs) or "missing".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString organizationId READ organizationId CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY fieldsChanged)
    Q_PROPERTY(QString website READ website NOTIFY fieldsChanged)
    // The notes, with their "@" mentions.
    Q_PROPERTY(quellory::MentionNotes *notes READ notes CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    Q_PROPERTY(bool archived READ archived NOTIFY changed)
    Q_PROPERTY(bool favorited READ favorited NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY changed)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
    // The parent's name; empty when it has none (or the parent is archived).
    Q_PROPERTY(QString parentName READ parentName NOTIFY changed)
    // [{id, name, initials}] of the active children, by name.
    Q_PROPERTY(QVariantList children READ children NOTIFY changed)
    // [{id, name, subtitle, initials, avatarColor, avatarUrl, delay}] of the active people.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    // The creation time, for the chip that opens the day it was made on.
    Q_PROPERTY(QDateTime createdAt READ createdAt NOTIFY changed)
    Q_PROPERTY(quellory::AliasEditorModel *aliases READ aliases CONSTANT)
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY changed)
    Q_PROPERTY(bool connectionsShown READ connectionsShown CONSTANT)
    Q_PROPERTY(bool canAddNote READ canAddNote CONSTANT)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)

public:
    OrganizationDetailModel(ProviderContainer &container, QString organizationId, OrganizationDetailSeams seams,
                            QObject *parent = nullptr);
    // Edits still unsaved when the page goes by other means than its own actions are saved.
    ~OrganizationDetailModel() override;

    QString organizationId() const { return m_organizationId; }
    QString state() const { return m_state; }
    QString name() const { return m_name; }
    QString website() const { return m_website; }
    MentionNotes *notes() const { return m_notes; }
    bool dirty() const { return m_dirty; }
    bool archived() const { return m_organization && m_organization->archivedAt; }
    bool favorited() const;
    QString initials() const;
    QColor tint() const;
    QString iconGlyph() const;
    QString logoUrl() const;
    QString parentName() const;
    QVariantList children() const;
    QVariantList people() const;
    QDateTime createdAt() const;
    AliasEditorModel *aliases() const { return m_aliases; }
    QVariantList tagChips() const;
    bool connectionsShown() const;
    bool canAddNote() const { return bool(m_seams.openNewNote); }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    Q_INVOKABLE QString glyph(const QString &name) const;

    Q_INVOKABLE void setName(const QString &text);
    Q_INVOKABLE void setWebsite(const QString &text);

    Q_INVOKABLE void back();
    Q_INVOKABLE void viewConnections();
    Q_INVOKABLE void openMenu(double x, double y, double width, double height);
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void openTagPicker(QRectF anchor);
    // The logo tile: the colour, then the icon, saved together.
    Q_INVOKABLE void customize();
    Q_INVOKABLE void chooseParent();
    Q_INVOKABLE void openOrganization(const QString &id);
    // The parent's page, when the parent is an active organisation.
    Q_INVOKABLE void openParent();
    Q_INVOKABLE void openPerson(const QString &id);
    // The created-day chip: the day screen of the creation.
    Q_INVOKABLE void openDay(const QString &route);
    // "Add note": a new, empty note.
    Q_INVOKABLE void addNote();
    Q_INVOKABLE void addPerson(double x, double y, double width, double height);
    Q_INVOKABLE void retry();

    QCoro::Task<bool> save();

signals:
    void changed();
    void fieldsChanged();

private:
    void rebuild();
    void edited();
    static QCoro::Task<bool> saveFor(QPointer<OrganizationDetailModel> self, ProviderContainer *container, QString id,
                                     QString name, QString website, QString notes, QString lastWebsite,
                                     QString lastNotes);
    static QCoro::Task<> runBack(QPointer<OrganizationDetailModel> self);
    static QCoro::Task<> runViewConnections(QPointer<OrganizationDetailModel> self);
    static QCoro::Task<> runMenu(QPointer<OrganizationDetailModel> self, QRectF anchor);
    static QCoro::Task<> runArchive(QPointer<OrganizationDetailModel> self);
    static QCoro::Task<> runDelete(QPointer<OrganizationDetailModel> self, ProviderContainer *container,
                                   Organization organization);
    static QCoro::Task<> runCustomize(QPointer<OrganizationDetailModel> self);
    static QCoro::Task<> runChooseParent(QPointer<OrganizationDetailModel> self);
    static QCoro::Task<> runAddPerson(QPointer<OrganizationDetailModel> self, QRectF anchor);
    static QCoro::Task<> runUpdate(QPointer<OrganizationDetailModel> self, ProviderContainer *container, QString id,
                                   UpdateOrganizationRequest request, bool quiet);

    ProviderContainer &m_container;
    QString m_organizationId;
    OrganizationDetailSeams m_seams;
    AliasEditorModel *m_aliases = nullptr;
    QString m_state = QStringLiteral("loading");
    std::optional<Organization> m_organization;
    std::optional<QString> m_lastName; // unset until the organisation was loaded once
    QString m_lastWebsite;
    QString m_lastNotes;
    QString m_name;
    QString m_website;
    MentionNotes *m_notes = nullptr;
    bool m_dirty = false;
    ErrorStateViewModel m_errorState;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
