#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace quellory {

// What a feature's page asks of the window: its model, made for its location, and the panels other
// features offer it. One per page, owned by the item that holds the page.
class PageHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString location READ location CONSTANT)

public:
    using ModelFactory = std::function<QObject *(QObject *owner)>;
    using PanelFactory =
        std::function<QObject *(const QString &name, QObject *owner, const QString &kind, const QString &id)>;

    PageHost(ModelFactory makeModel, PanelFactory makePanel, QString location, QObject *parent = nullptr);

    const QString &location() const { return m_location; }
    // The page's model, owned by `owner` (the page's root item); null when the window is gone.
    Q_INVOKABLE QObject *createModel(QObject *owner) const;
    // The model of the panel `name` ("connections", "attachments") about the item of `kind` and
    // `id`, owned by `owner`; null when no module offers it or the window is gone.
    Q_INVOKABLE QObject *createPanel(const QString &name, QObject *owner, const QString &kind,
                                     const QString &id) const;

private:
    ModelFactory m_makeModel;
    PanelFactory m_makePanel;
    QString m_location;
};

} // namespace quellory
