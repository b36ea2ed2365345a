#pragma once

// The icon picker of the area, project and habit editors: a suggestion row from the item's name
// with "No icon" in front, and on request a browser of the whole set with a search and category
// chips. It owns no stored data: it is given the current icon and name and reports each choice
// through `iconChosen`.

#include "ui/appearance/icon_catalog.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace quellory {

class IconPickerModel : public QObject {
    Q_OBJECT
    // "" for no icon.
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Each {"name", "label", "glyph", "fontFamily", "selected"}.
    Q_PROPERTY(QVariantList rowEntries READ rowEntries NOTIFY rowChanged)
    Q_PROPERTY(bool noIconSelected READ noIconSelected NOTIFY valueChanged)
    // "Name it to see suggestions", "No suggestions for this name", or "" while the row has entries.
    Q_PROPERTY(QString hint READ hint NOTIFY rowChanged)
    Q_PROPERTY(bool browsing READ browsing NOTIFY browserChanged)
    Q_PROPERTY(QString browseLabel READ browseLabel NOTIFY browserChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY browserChanged)
    Q_PROPERTY(QStringList categoryChips READ categoryChips CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY browserChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY browserChanged)

public:
    explicit IconPickerModel(QObject *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    QString name() const { return m_name; }
    void setName(const QString &name);

    QVariantList rowEntries() const;
    bool noIconSelected() const { return m_value.isEmpty(); }
    QString hint() const;
    bool browsing() const { return m_browsing; }
    QString browseLabel() const;
    QString selectedCategory() const { return m_category; }
    QStringList categoryChips() const;
    QString searchText() const { return m_search; }
    QVariantList results() const;

    Q_INVOKABLE void choose(const QString &iconName);
    Q_INVOKABLE void chooseNone();
    // "Browse all" while closed, "Close" while open.
    Q_INVOKABLE void toggleBrowser();
    Q_INVOKABLE void closeBrowser();
    Q_INVOKABLE void selectCategory(const QString &category);
    Q_INVOKABLE void setSearchText(const QString &text);

    Q_INVOKABLE static bool browseFitsInRow(double rowWidth, int rowHeight, double buttonTextWidth,
                                            double hintWordWidth);
    // {"columns", "side", "height"} for the browser's width and the results shown.
    Q_INVOKABLE QVariantMap gridMetrics(double width, int rowHeight) const;

signals:
    void valueChanged();
    void nameChanged();
    void rowChanged();
    void browserChanged();
    // An icon name, or "" for no icon.
    void iconChosen(const QString &icon);

private:
    QList<IconEntry> row() const;
    QVariantList describe(const QList<IconEntry> &entries) const;

    QString m_value;
    QString m_name;
    bool m_browsing = false;
    QString m_category = kAllIconsCategory;
    QString m_search;
    // The suggestions of the last name seen.
    mutable QString m_suggestedFor;
    mutable QList<IconEntry> m_suggestions;
    mutable bool m_suggestionsReady = false;
};

} // namespace quellory
