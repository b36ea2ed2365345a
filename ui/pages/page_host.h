#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace quellory {

// What a feature's page asks of the window: its model, made for its location. One per page, owned
// by the item that holds the page.
class PageHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString location READ location CONSTANT)

public:
    using ModelFactory = std::function<QObject *(QObject *owner)>;

    PageHost(ModelFactory makeModel, QString location, QObject *parent = nullptr);

    const QString &location() const { return m_location; }
    // The page's model, owned by `owner` (the page's root item); null when the window is gone.
    Q_INVOKABLE QObject *createModel(QObject *owner) const;

private:
    ModelFactory m_makeModel;
    QString m_location;
};

} // namespace quellory
