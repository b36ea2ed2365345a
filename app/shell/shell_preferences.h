#pragma once

// The loaded key-value preferences the shell keeps its panel switches and widths in. Reads answer
// from the already loaded store; reads and writes report a failure by throwing.

#include <QString>
#include <QVariant>

#include <map>
#include <optional>

namespace quellory {

class ShellPreferences {
public:
    virtual ~ShellPreferences() = default;

    virtual std::optional<QVariant> value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
};

// Preferences kept in memory (tests, windows without a preference file).
class InMemoryShellPreferences : public ShellPreferences {
public:
    std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;

private:
    std::map<QString, QVariant> m_values;
};

inline constexpr auto kSidebarCollapsedKey = "sidebar_collapsed";
inline constexpr auto kDetailPanelVisibleKey = "detail_panel_visible";
inline constexpr auto kAiDockOpenKey = "ai_dock_open";
inline constexpr auto kDetailPanelWidthKey = "detail_panel_width";
inline constexpr auto kAiChatWidthKey = "ai_chat_width";

} // namespace quellory
