/*
 * Gives the selection wrappers their hashes and printed forms. Lists of tasks and notes share a
 * hash over the record ids, and each wrapper with a single member prints through one helper. A
 * hash may leave out content that equality compares, so equal hashes are settled by operator==.
 */
#include "core/model/selections.h"

namespace quellory {

namespace {

template <typename Element> std::size_t idsInOrderHash(const SelectedRecords<Element> &elements)
{
    std::size_t hash = kOrderedHashSeed;
    for (const auto &element : elements) {
        // Dereferences each pointer, so a list must hold no null. The running hash is fed back in,
        // which makes the order of the ids count.
        hash = combineHash(hash, hashOf(element->id));
    }
    return hash;
}

template <typename Value> QString wrapperText(const char *typeName, const Value &value)
{
    QString out = QString::fromLatin1(typeName) + QLatin1Char('(');
    appendText(out, value);
    out += QLatin1Char(')');
    return out;
}

} // namespace

QString AreaProjectSelection::toString() const
{
    QString out = QStringLiteral("AreaProjectSelection(areaIds: ");
    appendText(out, areaIds);
    out += QStringLiteral(", projectIds: ");
    appendText(out, projectIds);
    out += QLatin1Char(')');
    return out;
}

std::size_t TaskListSelection::hashCode() const
{
    return idsInOrderHash(tasks);
}

QString TaskListSelection::toString() const
{
    return wrapperText("TaskListSelection", tasks);
}

std::size_t NoteListSelection::hashCode() const
{
    return idsInOrderHash(notes);
}

QString NoteListSelection::toString() const
{
    return wrapperText("NoteListSelection", notes);
}

QString TaskIdSelection::toString() const
{
    return wrapperText("TaskIdSelection", ids);
}

std::size_t TaskCountByProject::hashCode() const
{
    std::size_t sum = 0;
    // Counts {p: 1} and {p: 5} hash alike but compare unequal.
    for (const auto &[projectId, count] : counts)
        sum = addUnorderedHash(sum, hashOf(projectId));
    return sum;
}

QString TaskCountByProject::toString() const
{
    return wrapperText("TaskCountByProject", counts);
}

QString ProjectSectionIds::toString() const
{
    return wrapperText("ProjectSectionIds", ids);
}

std::size_t InboxTaskScope::hashCode() const
{
    // Computed on the first call and then reused, as all instances are equal.
    static const std::size_t identity = hashText("InboxTaskScope");
    return identity;
}

} // namespace quellory
