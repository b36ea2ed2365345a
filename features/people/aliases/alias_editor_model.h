#pragma once

// The "Also known as" section of a person's or an organisation's page: the item's aliases as the
// service lists them (the user's first, then the derived ones, which cannot be removed), and a
// field that adds one per Enter. Nothing is kept locally: the list shown is the one fetched again
// after each change.

#include "features/people/public/alias_repository.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <memory>

namespace quellory {

inline constexpr int kAliasMaxLength = 60;

// The alias text to send for `input` (trimmed), or none when it is blank or already listed in any
// letter case; `duplicate` tells the two apart.
struct AliasInput {
    std::optional<QString> send;
    bool duplicate = false;
};
AliasInput checkedAliasInput(const QString &input, const std::vector<EntityAlias> &listed);

class AliasEditorModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "loaded".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // Maps of "id", "alias", "derived" and "tooltip": the user's aliases, then the derived ones.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int maximumLength READ maximumLength CONSTANT)

public:
    AliasEditorModel(ProviderContainer &container, AliasOwner owner, QObject *parent = nullptr);
    ~AliasEditorModel() override;

    QString state() const { return m_state; }
    QVariantList chips() const;
    QString text() const { return m_text; }
    void setText(const QString &text);
    int maximumLength() const { return kAliasMaxLength; }

    // Enter in the field: adds the trimmed text unless it is blank, listed, or an add is running.
    Q_INVOKABLE void submit();
    // A chip's remove button; "Removed "<alias>"" offers Undo for 6 s.
    Q_INVOKABLE void remove(const QString &aliasId);

signals:
    void changed();
    void textChanged();

private:
    void rebuild();
    static QCoro::Task<> runAdd(QPointer<AliasEditorModel> self, ProviderContainer *container,
                                AliasOwner owner, QString alias);
    static QCoro::Task<> runRemove(ProviderContainer *container, AliasOwner owner, EntityAlias alias);

    ProviderContainer &m_container;
    AliasOwner m_owner;
    QString m_state = QStringLiteral("loading");
    std::vector<EntityAlias> m_aliases;
    QString m_text;
    bool m_busy = false;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
