/*
 * Passes calls from QML on to the settings kit's free functions, so the QML rows and the C++ code
 * share the same rules. It adds only what QML values need: an untyped fraction is checked before
 * use, and a missing text becomes an empty one.
 */
#include "features/settings/kit/qml/settings_kit_rules.h"

#include "ui/theme/material_icons.h"

namespace quellory {

QString SettingsKitRules::progressPercentText(const QVariant &fraction) const
{
    bool isNumber = false;
    const double value = fraction.toDouble(&isNumber);
    const auto text = quellory::progressPercentText(fraction.isValid() && !fraction.isNull() && isNumber
                                                        ? std::optional<double>(value)
                                                        : std::nullopt);
    return text.value_or(QString());
}

QString SettingsKitRules::choiceChipAccessibleName(const QString &rowTitle, const QString &optionLabel) const
{
    // The namespace qualifier is needed: the bare name would find this member and call itself
    // without end.
    return quellory::choiceChipAccessibleName(rowTitle, optionLabel);
}

bool SettingsKitRules::fieldRowStacked(double windowWidth) const
{
    return settingsFieldRowStacked(windowWidth);
}

double SettingsKitRules::fieldRowMinimumHeight(double windowWidth) const
{
    return settingsFieldRowMinimumHeight(windowWidth);
}

double SettingsKitRules::saveLocationIndent(int depth) const
{
    return quellory::saveLocationIndent(depth);
}

QString SettingsKitRules::hotkeyRowSubtitle(const QString &description, bool active) const
{
    return quellory::hotkeyRowSubtitle(description, active);
}

QString SettingsKitRules::icon(const QString &name) const
{
    return name.isEmpty() ? QString() : materialIconTextNamed(name);
}

} // namespace quellory
