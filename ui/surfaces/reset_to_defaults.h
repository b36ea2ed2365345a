#pragma once

// The "Reset to defaults" button of the settings pages that customise the bar, the composer and the
// sidebar: it asks first, and resets only when the user confirms.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace quellory {

class Surfaces;

inline constexpr auto kResetToDefaultsLabel = "Reset to defaults";
inline constexpr auto kResetToDefaultsConfirmLabel = "Reset";

enum class ResetToDefaultsPage { bottomBar, quickAddButtons, sidebar };

struct ResetToDefaultsTexts {
    QString title;
    QString message;

    bool operator==(const ResetToDefaultsTexts &) const = default;
};

// The confirmation's title and text on each page.
ResetToDefaultsTexts resetToDefaultsTexts(ResetToDefaultsPage page);

// Asks with `confirm` (the title and the text; "Cancel" and the destructive "Reset"); only when the
// user confirms: the haptic tick, then `reset`. True when it reset.
using ResetConfirm = std::function<QCoro::Task<bool>(QString title, QString message)>;
QCoro::Task<bool> runResetToDefaults(ResetConfirm confirm, ResetToDefaultsTexts texts, std::function<void()> haptic,
                                     std::function<void()> reset);

// The button's model for QML: its label, and the tap that asks over the window's surfaces and emits
// `resetConfirmed` (after the haptic tick) once the user agrees.
class ResetToDefaultsButtonModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    ResetToDefaultsButtonModel(Surfaces *surfaces, ResetToDefaultsTexts texts, std::function<void()> haptic,
                               QObject *parent = nullptr);

    static QString label() { return QString::fromLatin1(kResetToDefaultsLabel); }

    Q_INVOKABLE void tap();

signals:
    void resetConfirmed();

private:
    static QCoro::Task<> ask(QPointer<ResetToDefaultsButtonModel> self);

    QPointer<Surfaces> m_surfaces;
    ResetToDefaultsTexts m_texts;
    std::function<void()> m_haptic;
};

} // namespace quellory
