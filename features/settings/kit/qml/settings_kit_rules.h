#pragma once

// The settings kit's rules callable from QML, and its time chip's model by type.

#include "features/settings/kit/settings_kit.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

namespace quellory {

class SettingsKitRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsKit)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Empty while the label shows its spinner (no fraction, or 1 and more).
    Q_INVOKABLE QString progressPercentText(const QVariant &fraction) const;
    Q_INVOKABLE QString choiceChipAccessibleName(const QString &rowTitle, const QString &optionLabel) const;
    Q_INVOKABLE bool fieldRowStacked(double windowWidth) const;
    Q_INVOKABLE double fieldRowMinimumHeight(double windowWidth) const;
    Q_INVOKABLE double saveLocationIndent(int depth) const;
    Q_INVOKABLE QString hotkeyRowSubtitle(const QString &description, bool active) const;
    Q_INVOKABLE double columnMaxWidth() const { return kSettingsColumnMaxWidth; }
    // The icon font's glyph of a named icon ("chevron_right"); empty for a name it lacks.
    Q_INVOKABLE QString icon(const QString &name) const;
};

struct SettingsTimeChipModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SettingsTimeChipModel)
    QML_NAMED_ELEMENT(SettingsTimeChipModel)
    QML_UNCREATABLE("Made by the page that shows the chip")
};

} // namespace quellory
