#pragma once

// The page of "/people/<id>": one person as an editable sheet. The name, e-mail addresses, phone,
// role and notes stay in the page until it leaves (back, view connections, archive), when they are
// saved in one update; the organisation is saved as soon as it is picked. The menu archives,
// unarchives or deletes the person (with Undo).

#include "core/model/people_links.h"
#include "features/people/aliases/alias_editor_model.h"
#include "features/people/screen/mention_notes.h"
#include "features/people/screen/page_leave_guard.h"
#include "features/people/screen/person_email_rows.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"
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

inline constexpr int kPersonNameMaxLength = 200;
inline constexpr int kPersonPhoneMaxLength = 50;
inline constexpr int kPersonRoleMaxLength = 100;

// What the page needs of the window.
struct PersonDetailSeams {
    std::function<void(const QString &route)> push;
    // Leaves the page (to the people list when nothing is under it).
    std::function<void()> pop;
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries,
                                                      std::optional<QString> selected)>
        showMenu;
    // "Select Organization": an id, the empty text for none, nothing when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> currentId)> selectOrganization;
    std::function<void(const QString &text)> copyToClipboard;
    // Whether the window draws a page at a location ("View connections" needs "/graph").
    std::function<bool(const QString &route)> hasScreen;
    // Focuses the connections map on an item ("person:<id>") before "/graph" opens.
    std::function<void(const QString &entityKey)> focusInGraph;
    // Lets the router ask the page before it is left, so unsaved edits are saved first.
    GuardLeaving guardLeaving;
};

// The update the page sends for its fields: the name trimmed (even when empty), phone, role and
// notes trimmed with a blank one cleared, and the e-mail fields that changed.
UpdatePersonRequest personPageUpdate(const QString &name, const QString &phone, const QString &role,
                                     const QString &notes, const PersonEmailRows &emails);
// The first row that holds text but no address, trimmed; none when every row is blank or valid.
std::optional<QString> invalidEmailRow(const PersonEmailRows &emails);

class PersonDetailModel : public QObject {
    Q_OBJECT
    // "loading", "error", "person", "pending" (its delete runs) or "missing".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString personId READ personId CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY fieldsChanged)
    Q_PROPERTY(QString role READ role NOTIFY fieldsChanged)
    // The notes, with their "@" mentions.
    Q_PROPERTY(quellory::MentionNotes *notes READ notes CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QColor avatarColor READ avatarColor NOTIFY changed)
    // The person's active organisation; empty when none.
    Q_PROPERTY(QString organizationName READ organizationName NOTIFY changed)
    Q_PROPERTY(bool archived READ archived NOTIFY changed)
    Q_PROPERTY(bool favorited READ favorited NOTIFY changed)
    // A phone is stored (its copy action is offered).
    Q_PROPERTY(bool phoneStored READ phoneStored NOTIFY changed)
    // The creation time, for the chip that opens the day it was made on.
    Q_PROPERTY(QDateTime createdAt READ createdAt NOTIFY changed)
    Q_PROPERTY(quellory::AliasEditorModel *aliases READ aliases CONSTANT)
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY changed)
    Q_PROPERTY(bool connectionsShown READ connectionsShown CONSTANT)
    // Rows: "address", "spokenLabel" (Email, Email 2, ...), "first", "copyable", "removable".
    Q_PROPERTY(QObject *emailRows READ emailRows CONSTANT)
    Q_PROPERTY(bool canAddEmail READ canAddEmail NOTIFY changed)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)

public:
    enum Role { AddressRole = KeyedListModel::KeyRole + 1, LabelRole, FirstRole, CopyableRole, RemovableRole };

    PersonDetailModel(ProviderContainer &container, QString personId, PersonDetailSeams seams,
                      QObject *parent = nullptr);
    // Edits still unsaved when the page goes by other means than its own actions are saved.
    ~PersonDetailModel() override;

    QString personId() const { return m_personId; }
    QString state() const { return m_state; }
    QString name() const { return m_name; }
    QString phone() const { return m_phone; }
    QString role() const { return m_role; }
    MentionNotes *notes() const { return m_notes; }
    bool dirty() const { return m_dirty; }
    QString initials() const;
    QColor avatarColor() const;
    QString organizationName() const { return m_organizationName; }
    bool archived() const { return m_person && m_person->archivedAt; }
    bool favorited() const;
    bool phoneStored() const { return m_person && !m_person->phone.value_or(QString()).isEmpty(); }
    QDateTime createdAt() const;
    AliasEditorModel *aliases() const { return m_aliases; }
    QVariantList tagChips() const;
    bool connectionsShown() const;
    QObject *emailRows() { return &m_emailModel; }
    bool canAddEmail() const { return m_emails.canAddAnother(); }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    const PersonEmailRows &emails() const { return m_emails; }
    // The icon font's glyph of a named icon.
    Q_INVOKABLE QString glyph(const QString &name) const;

    Q_INVOKABLE void setName(const QString &text);
    Q_INVOKABLE void setPhone(const QString &text);
    Q_INVOKABLE void setRole(const QString &text);
    Q_INVOKABLE void setEmailText(int index, const QString &text);
    Q_INVOKABLE void addEmail();
    Q_INVOKABLE void removeEmail(int index);
    Q_INVOKABLE void copyEmail(int index);
    Q_INVOKABLE void copyPhone();

    Q_INVOKABLE void back();
    // The created-day chip: the day screen of the creation.
    Q_INVOKABLE void openDay(const QString &route);
    Q_INVOKABLE void viewConnections();
    Q_INVOKABLE void openMenu(double x, double y, double width, double height);
    Q_INVOKABLE void chooseOrganization();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void openTagPicker(QRectF anchor);
    Q_INVOKABLE void retry();

    // Saves the edits; true when there was nothing to save or the save succeeded.
    QCoro::Task<bool> save();

signals:
    void changed();
    void fieldsChanged();
    // The view moves the keyboard focus to that e-mail row.
    void emailRowFocusRequested(int index);

private:
    void rebuild();
    void fillFields();
    void publishEmailRows();
    void edited();
    void copyValue(const QString &value, const QString &label);
    static QCoro::Task<> runBack(QPointer<PersonDetailModel> self);
    static QCoro::Task<> runViewConnections(QPointer<PersonDetailModel> self);
    static QCoro::Task<> runMenu(QPointer<PersonDetailModel> self, QRectF anchor);
    static QCoro::Task<> runArchive(QPointer<PersonDetailModel> self);
    static QCoro::Task<> runDelete(QPointer<PersonDetailModel> self, ProviderContainer *container, PersonWithOrg person);
    static QCoro::Task<> runChooseOrganization(QPointer<PersonDetailModel> self);
    static QCoro::Task<bool> saveFor(QPointer<PersonDetailModel> self, ProviderContainer *container, PersonWithOrg person,
                                     UpdatePersonRequest request);

    ProviderContainer &m_container;
    QString m_personId;
    PersonDetailSeams m_seams;
    AliasEditorModel *m_aliases = nullptr;
    QString m_state = QStringLiteral("loading");
    std::optional<PersonWithOrg> m_person;
    QString m_organizationName;
    bool m_dirty = false;
    // Counts the edits, so a save knows whether the user typed on while it ran.
    quint64 m_edits = 0;
    QString m_name;
    QString m_phone;
    QString m_role;
    MentionNotes *m_notes = nullptr;
    PersonEmailRows m_emails;
    KeyedListModel m_emailModel;
    ErrorStateViewModel m_errorState;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
