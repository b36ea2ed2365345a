#include "ui/pages/page_host.h"

namespace quellory {

PageHost::PageHost(ModelFactory makeModel, QString location, QObject *parent)
    : QObject(parent), m_makeModel(std::move(makeModel)), m_location(std::move(location))
{
}

QObject *PageHost::createModel(QObject *owner) const
{
    return m_makeModel ? m_makeModel(owner) : nullptr;
}

} // namespace quellory
