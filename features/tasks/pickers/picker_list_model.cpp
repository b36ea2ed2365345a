#include "features/tasks/pickers/picker_list_model.h"

namespace quellory {

PickerListModel::PickerListModel(QObject *parent)
    : QObject(parent),
      m_navigation(PickerListNavigation::Hooks{
          .rows = [this] { return QStringList(qsizetype(rowCount())); },
          .choose = [this](int index) { chooseRow(index); },
          .reveal = [this](int index) { emit revealRequested(index); },
      })
{
}

void PickerListModel::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit changed();
}

void PickerListModel::attachRelay(PickerKeyHandlers &relay)
{
    relay.previous = [this] { moveUp(); };
    relay.next = [this] { moveDown(); };
    relay.choose = [this] { chooseHighlighted(); };
}

void PickerListModel::activate(int index)
{
    if (index >= 0 && index < rowCount())
        chooseRow(index);
}

double PickerListModel::scrollTarget(int index, double viewportHeight, double maxExtent) const
{
    return rowScrollTarget(index, rowHeight(), viewportHeight, maxExtent);
}

} // namespace quellory
