/*
 * Computes the picker's lists on demand from the value, the name and the browser's state. The
 * setters drop unchanged input, then emit the signals of whatever depends on the change; reads
 * filter the catalogue afresh, apart from the cached name suggestions. A choice is only emitted:
 * the value stays as it was until setValue is called.
 */
#include "ui/appearance/icon_picker_model.h"

#include <QVariantMap>

namespace quellory {

IconPickerModel::IconPickerModel(QObject *parent) : QObject(parent) {}

void IconPickerModel::setValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    // The selected flags of both lists compare against the value, so the row and the browser have
    // to be announced as changed too.
    emit valueChanged();
    emit rowChanged();
    emit browserChanged();
}

void IconPickerModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    emit rowChanged();
}

QList<IconEntry> IconPickerModel::row() const
{
    // The ready flag covers the first call, when the empty m_suggestedFor would already equal an
    // empty name. The current icon is merged in after the cache, so a new value needs no new
    // suggestions.
    if (!m_suggestionsReady || m_suggestedFor != m_name) {
        m_suggestions = suggestIconsForName(m_name);
        m_suggestedFor = m_name;
        m_suggestionsReady = true;
    }
    return suggestionRowEntries(m_value, m_suggestions);
}

QVariantList IconPickerModel::describe(const QList<IconEntry> &entries) const
{
    QVariantList list;
    for (const IconEntry &entry : entries)
        list.append(QVariantMap{{QStringLiteral("name"), entry.name},
                                {QStringLiteral("label"), entry.label},
                                {QStringLiteral("glyph"), entry.glyph.text()},
                                {QStringLiteral("fontFamily"), entry.glyph.fontFamily},
                                {QStringLiteral("selected"), entry.name == m_value}});
    return list;
}

QVariantList IconPickerModel::rowEntries() const
{
    return describe(row());
}

QString IconPickerModel::hint() const
{
    // A current icon alone fills the row and so silences the hint, even when the name matches
    // nothing.
    if (!row().isEmpty())
        return {};
    return m_name.trimmed().isEmpty() ? QStringLiteral("Name it to see suggestions")
                                      : QStringLiteral("No suggestions for this name");
}

QString IconPickerModel::browseLabel() const
{
    return m_browsing ? QStringLiteral("Close") : QStringLiteral("Browse all");
}

QStringList IconPickerModel::categoryChips() const
{
    return QStringList{kAllIconsCategory} + iconCategories();
}

QVariantList IconPickerModel::results() const
{
    return describe(iconBrowserResults(m_search, m_category));
}

void IconPickerModel::choose(const QString &iconName)
{
    // Closing comes first, so handlers of iconChosen already see the browser closed.
    closeBrowser();
    emit iconChosen(iconName);
}

void IconPickerModel::chooseNone()
{
    closeBrowser();
    emit iconChosen(QString());
}

void IconPickerModel::toggleBrowser()
{
    if (m_browsing) {
        closeBrowser();
        return;
    }
    const IconEntry *current = iconEntryByName(m_value);
    // Opens on the current icon's own category; a value without an entry in the set opens on All.
    m_category = current ? current->category : kAllIconsCategory;
    m_browsing = true;
    emit browserChanged();
}

void IconPickerModel::closeBrowser()
{
    if (!m_browsing)
        return;
    m_browsing = false;
    m_search.clear();
    emit browserChanged();
}

void IconPickerModel::selectCategory(const QString &category)
{
    if (category == m_category || !categoryChips().contains(category))
        return;
    m_category = category;
    emit browserChanged();
}

void IconPickerModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit browserChanged();
}

bool IconPickerModel::browseFitsInRow(double rowWidth, int rowHeight, double buttonTextWidth,
                                      double hintWordWidth)
{
    return browseButtonFitsInRow(rowWidth, rowHeight, buttonTextWidth, hintWordWidth);
}

QVariantMap IconPickerModel::gridMetrics(double width, int rowHeight) const
{
    // Counts with the same filter as results(), so the height fits the entries shown.
    const IconGridMetrics grid =
        iconBrowserGrid(width, rowHeight, int(iconBrowserResults(m_search, m_category).size()));
    return {{QStringLiteral("columns"), grid.columns},
            {QStringLiteral("side"), grid.side},
            {QStringLiteral("height"), grid.height}};
}

} // namespace quellory
