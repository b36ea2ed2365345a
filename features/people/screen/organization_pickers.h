#pragma once

// The organisation page's three sheets, as forms their QML draws:
// - "Add Existing Person": the active people outside this organisation, searched by name and
//   e-mail addresses, answering the one picked;
// - "Choose parent organization": "No parent", then the organisations that may become the parent
//   (never the organisation itself or one under it);
// - "Customize organization": the colour and icon that stand for the organisation.

#include "core/model/people_links.h"
#include "platform/providers/providers.h"

#include <QColor>
#include <QObject>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// One candidate with its searchable texts (name, then every e-mail address) lower-cased once.
struct PersonSearchEntry {
    std::shared_ptr<const PersonWithOrg> person;
    QStringList foldedFields;
};
std::vector<PersonSearchEntry>
personSearchEntries(const std::vector<std::shared_ptr<const PersonWithOrg>> &people,
                    const QString &organizationId);
// The entries with a field holding the trimmed, lower-cased query; all of them for a blank one, in
// order.
std::vector<const PersonSearchEntry *> peopleMatching(const std::vector<PersonSearchEntry> &entries,
                                                      const QString &query);

class AddExistingPersonForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // Maps of "id", "name", "initial" and "detail" (the primary e-mail, else the organisation).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    AddExistingPersonForm(ProviderContainer &container, QString organizationId, QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList rows() const;
    QString emptyText() const;

    Q_INVOKABLE void pick(const QString &personId);
    Q_INVOKABLE void close();
    const std::optional<PersonWithOrg> &picked() const { return m_picked; }

signals:
    void changed();
    void finished();

private:
    void reload();
    std::vector<const PersonSearchEntry *> shown() const;

    ProviderContainer &m_container;
    QString m_organizationId;
    QString m_query;
    std::vector<PersonSearchEntry> m_entries;
    std::optional<PersonWithOrg> m_picked;
    std::shared_ptr<void> m_watch;
};

// What the parent picker answers: none when dismissed; else the new parent (none for "No parent").
using ParentChoice = std::optional<std::optional<QString>>;

class OrganizationParentForm : public QObject {
    Q_OBJECT
    // Maps of "id", "name", "domain", "initials" and "selected".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool noParentSelected READ noParentSelected CONSTANT)
    Q_PROPERTY(QString noParentGlyph READ noParentGlyph CONSTANT)

public:
    OrganizationParentForm(ProviderContainer &container, QString organizationId,
                           std::optional<QString> currentParentId, QObject *parent = nullptr);

    QVariantList rows() const;
    bool noParentSelected() const { return !m_currentParentId; }
    QString noParentGlyph() const;

    Q_INVOKABLE void pick(const QString &organizationId);
    Q_INVOKABLE void pickNoParent();
    Q_INVOKABLE void cancel();
    const ParentChoice &choice() const { return m_choice; }

signals:
    void changed();
    void finished();

private:
    ProviderContainer &m_container;
    QString m_organizationId;
    std::optional<QString> m_currentParentId;
    ParentChoice m_choice;
    std::shared_ptr<void> m_watch;
};

// The colour as "#RRGGBB" and the icon as stored ("" for none).
struct OrganizationLook {
    QString color;
    QString icon;
    friend bool operator==(const OrganizationLook &, const OrganizationLook &) = default;
};

class CustomizeOrganizationForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    // The chosen icon's glyph; empty for none (the preview shows the initials).
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY changed)
    Q_PROPERTY(QString initials READ initials CONSTANT)
    // Maps of "name", "hex", "color" and "selected", Berry first.
    Q_PROPERTY(QVariantList swatches READ swatches NOTIFY changed)
    // Maps of "code" (decimal text), "label", "glyph" and "selected".
    Q_PROPERTY(QVariantList icons READ icons NOTIFY changed)
    Q_PROPERTY(bool noIconSelected READ noIconSelected NOTIFY changed)

public:
    CustomizeOrganizationForm(const Organization &organization, QObject *parent = nullptr);

    QColor color() const { return m_color; }
    QString iconGlyph() const;
    QString initials() const { return m_initials; }
    QVariantList swatches() const;
    QVariantList icons() const;
    bool noIconSelected() const { return m_icon.isEmpty(); }

    Q_INVOKABLE void chooseColor(const QString &hex);
    Q_INVOKABLE void chooseIcon(const QString &code);
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();
    // What was saved; none when cancelled or dismissed.
    const std::optional<OrganizationLook> &saved() const { return m_saved; }

signals:
    void changed();
    void finished();

private:
    QColor m_color;
    QString m_icon;
    QString m_initials;
    std::optional<OrganizationLook> m_saved;
};

} // namespace quellory
