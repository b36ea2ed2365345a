#include "ui/pages/page_host.h"

namespace quellory {

PageHost::PageHost(ModelFactory makeModel, PanelFactory makePanel, QString view, QString location,
                   PageShell *shell, QObject *parent)
    : QObject(parent), m_makeModel(std::move(makeModel)), m_makePanel(std::move(makePanel)),
      m_view(std::move(view)), m_location(std::move(location)), m_shell(shell)
{
}

QObject *PageHost::createModel(QObject *owner) const
{
    return m_makeModel ? m_makeModel(owner) : nullptr;
}

QObject *PageHost::createPanel(const QString &name, QObject *owner, const QString &kind,
                               const QString &id) const
{
    return m_makePanel ? m_makePanel(name, owner, kind, id) : nullptr;
}

} // namespace quellory
