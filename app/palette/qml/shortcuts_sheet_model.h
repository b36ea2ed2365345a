#pragma once

// The keyboard shortcuts sheet as QML sees it: its sections, read again when what they show changes
// (a new global shortcut preset), and its close button.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ShortcutsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window")
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    // The header's keyboard glyph in the theme's icon font.
    Q_PROPERTY(QString icon READ icon CONSTANT)

public:
    ShortcutsSheetModel(std::function<QVariantList()> readSections, std::function<void()> close,
                        QObject *parent = nullptr);

    QVariantList sections() const { return m_sections; }
    QString icon() const;
    // Reads the sections again.
    void refresh();
    // Keeps `watch` (a subscription that calls refresh) as long as the sheet lives.
    void hold(std::shared_ptr<void> watch) { m_watches.push_back(std::move(watch)); }

    Q_INVOKABLE void close();

signals:
    void sectionsChanged();

private:
    std::function<QVariantList()> m_readSections;
    std::function<void()> m_close;
    QVariantList m_sections;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
