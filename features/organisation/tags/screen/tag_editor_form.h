#pragma once

// The tag editor's state: a new tag ("new") or an existing one ("edit"), the name, the chosen colour
// with its swatches, the error line and the save running. Saving checks the name, then creates or
// edits the tag through the tag mutations.

#include "core/model/organisation.h"
#include "features/organisation/public/tags_page_rules.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quellory {

class TagEditorForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT)
    Q_PROPERTY(QString color READ color NOTIFY changed)
    // Maps of "color" (empty for none), "label" and "selected".
    Q_PROPERTY(QVariantList swatches READ swatches NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    // The swatches' gap in a window of this width (28-unit swatches, spacing 8).
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    Q_PROPERTY(double swatchGap READ swatchGap NOTIFY changed)
    // label() answers the fixed texts "name", "colour" and "cancel".

public:
    // `shown` answers whether the editor is still shown and its route the topmost one.
    TagEditorForm(ProviderContainer &container, std::optional<Tag> tag, std::function<bool()> shown,
                  QObject *parent = nullptr);

    QString title() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    static int nameLimit() { return 100; }
    QString color() const { return m_color.value_or(QString()); }
    QVariantList swatches() const;
    QString errorText() const { return m_error; }
    bool saving() const { return m_saving; }
    QString primaryLabel() const;
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double swatchGap() const;
    // A fixed text of the view by its key.
    Q_INVOKABLE QString label(const QString &key) const { return labels().value(key).toString(); }
    static QVariantMap labels();

    // A swatch's colour; empty for no colour.
    Q_INVOKABLE void chooseColor(const QString &color);
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

    // What the editor closed with: the created tag (none for an edit, a queued create or a cancel).
    const std::optional<Tag> &created() const { return m_created; }

signals:
    void changed();
    void finished();

private:
    static QCoro::Task<> runSave(QPointer<TagEditorForm> self, ProviderContainer *container, std::optional<Tag> editing,
                                 QString name, std::optional<QString> color);
    void fail(std::exception_ptr failure);

    ProviderContainer &m_container;
    std::optional<Tag> m_tag;
    std::function<bool()> m_shown;
    QString m_name;
    std::optional<QString> m_color;
    QString m_error;
    bool m_saving = false;
    double m_windowWidth = 1280;
    std::optional<Tag> m_created;
};

} // namespace quellory
