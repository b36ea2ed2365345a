#pragma once

// The create-person dialog's state: the name, the optional e-mail and organisation, and the create
// running. Submitting sends the trimmed fields through the person mutations, announces "Added <name>"
// with a View action and finishes with the person; a failure shows the error and keeps what was typed.

#include "core/model/people_links.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>

namespace quellory {

// "Added <name>", whose View pushes `route`.
void showAddedToast(ProviderContainer &container, const QString &name, const QString &route,
                    std::function<void(const QString &)> push);
// The mapped failure toast.
void showCreateFailure(ProviderContainer &container, const std::exception_ptr &failure);

// The submit of a create dialog: `create` runs when the name is not blank; then, while the dialog is
// still shown, a created record is announced ("Added <name>", View opens `routePrefix` + its id) and
// closes the dialog with it, or the failure is shown and the dialog goes back to editing. The form
// offers stillShown() and settle(created).
template <typename Form, typename Record>
QCoro::Task<> submitCreate(QPointer<Form> self, ProviderContainer *container, std::function<void(const QString &)> push,
                           QString routePrefix, bool named, std::function<QCoro::Task<Record>()> create)
{
    std::exception_ptr failure;
    std::optional<Record> created;
    if (named) {
        try {
            created = co_await create();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self || !self->stillShown())
        co_return;
    if (created)
        showAddedToast(*container, created->name, routePrefix + created->id, push);
    else if (failure)
        showCreateFailure(*container, failure);
    self->settle(std::move(created));
}

class CreatePersonForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    // The chosen organisation's name, or "Organization" when none is chosen or it is not listed.
    Q_PROPERTY(QString organizationText READ organizationText NOTIFY changed)
    Q_PROPERTY(bool organizationShown READ organizationShown NOTIFY changed)
    Q_PROPERTY(QColor organizationColor READ organizationColor NOTIFY changed)
    // The deep accent of the enabled confirm button.
    Q_PROPERTY(QColor confirmColor READ confirmColor CONSTANT)
    // label() answers "namePlaceholder", "emailPlaceholder", "confirm", "cancel", "kind".

public:
    static constexpr int nameLimit = 200;
    static constexpr int emailLimit = 255;

    // The organisation picker: the picked id, empty for none, nothing when closed without a choice.
    using PickOrganization = std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> current)>;

    // `shown` answers whether the dialog is still shown and topmost; `push` opens a route (for View).
    CreatePersonForm(ProviderContainer &container, std::optional<QString> organizationId, std::function<bool()> shown,
                     std::function<void(const QString &)> push, PickOrganization pickOrganization,
                     QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    bool busy() const { return m_busy; }
    bool canSubmit() const { return !m_busy && !m_name.trimmed().isEmpty(); }
    QString organizationText() const;
    bool organizationShown() const;
    QColor organizationColor() const;
    static QColor confirmColor() { return QColor(0xB0, 0x43, 0x2A); }
    Q_INVOKABLE QString label(const QString &key) const;
    // The icon font's glyph of a named icon ("search", "sort", "business", ...).
    Q_INVOKABLE QString glyph(const QString &name) const;
    Q_INVOKABLE int limitOf(const QString &field) const { return field == u"name" ? nameLimit : emailLimit; }

    // The organisation chip: the picker with the current organisation.
    Q_INVOKABLE void chooseOrganization();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();

    // What the dialog closed with: none for a cancel or a dismissal.
    const std::optional<Person> &created() const { return m_created; }
    bool stillShown() const { return !m_shown || m_shown(); }
    // Done with the create: closes with a created person, else edits again.
    void settle(std::optional<Person> created);
    const std::optional<QString> &organizationId() const { return m_organizationId; }

signals:
    void changed();
    void finished();

private:
    std::optional<Organization> chosenOrganization() const;
    static QCoro::Task<> runChooseOrganization(QPointer<CreatePersonForm> self, PickOrganization pick,
                                               std::optional<QString> current);

    ProviderContainer &m_container;
    std::optional<QString> m_organizationId;
    std::function<bool()> m_shown;
    std::function<void(const QString &)> m_push;
    PickOrganization m_pickOrganization;
    QString m_name;
    QString m_email;
    bool m_busy = false;
    std::optional<Person> m_created;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
