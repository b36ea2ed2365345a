#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace quellory {

// What a feature's page asks of the window: its model, made for its location, and the panels other
// features offer it. One per page, owned by the item that holds the page.
class PageShell;

class PageHost : public QObject {
    Q_OBJECT
    // The view the page draws ("today", "inbox", …: one page file may draw several).
    Q_PROPERTY(QString view READ view CONSTANT)
    Q_PROPERTY(QString location READ location CONSTANT)
    // The shell around the page; null in a window without one.
    Q_PROPERTY(quellory::PageShell *shell READ shell CONSTANT)
    Q_MOC_INCLUDE("ui/pages/page_shell.h")

public:
    using ModelFactory = std::function<QObject *(QObject *owner)>;
    using PanelFactory =
        std::function<QObject *(const QString &name, QObject *owner, const QString &kind, const QString &id)>;

    PageHost(ModelFactory makeModel, PanelFactory makePanel, QString view, QString location, PageShell *shell,
             QObject *parent = nullptr);

    const QString &view() const { return m_view; }
    const QString &location() const { return m_location; }
    PageShell *shell() const { return m_shell; }
    // The page's model, owned by `owner` (the page's root item); null when the window is gone.
    Q_INVOKABLE QObject *createModel(QObject *owner) const;
    // The model of the panel `name` ("connections", "attachments") about the item of `kind` and
    // `id`, owned by `owner`; null when no module offers it or the window is gone.
    Q_INVOKABLE QObject *createPanel(const QString &name, QObject *owner, const QString &kind,
                                     const QString &id) const;

private:
    ModelFactory m_makeModel;
    PanelFactory m_makePanel;
    QString m_view;
    QString m_location;
    PageShell *m_shell = nullptr;
};

} // namespace quellory
