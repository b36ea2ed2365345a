#pragma once

// The help center ("/settings/help") and a guide's page ("/settings/help/<slug>"): what they list and
// show, the contents box and its jumps, back to top, and the code blocks' copy buttons.

#include "features/settings/help/help_guides.h"
#include "platform/async/scheduler.h"

#include <QObject>
#include <QVariantList>

#include <functional>

namespace quellory {

// What the help pages need of the window.
struct HelpPageSeams {
    std::function<void(const QString &)> push; // the router's push
    std::function<void(const QString &)> go;   // the router's go
    std::function<void(const QString &)> copyToClipboard;
};

class HelpCenterModel : public QObject {
    Q_OBJECT
    // The featured guide's card (empty map when there is none) and the other cards, in catalogue order:
    // maps of "slug", "title", "subtitle", "icon" (glyph text), "mirrored", "sectionCount".
    Q_PROPERTY(QVariantMap featured READ featured CONSTANT)
    Q_PROPERTY(bool hasFeatured READ hasFeatured CONSTANT)
    Q_PROPERTY(QVariantList guides READ guides CONSTANT)

public:
    HelpCenterModel(HelpPageSeams seams, QObject *parent = nullptr);

    QVariantMap featured() const { return m_featured; }
    bool hasFeatured() const { return !m_featured.isEmpty(); }
    QVariantList guides() const { return m_guides; }

    // Pushes "/settings/help/<slug>".
    Q_INVOKABLE void openGuide(const QString &slug);
    Q_INVOKABLE void back();

private:
    HelpPageSeams m_seams;
    QVariantMap m_featured;
    QVariantList m_guides;
};

// One code block: its label, text and the copied state of its button.
class HelpCodeBlockModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    // "Copy", or "Copied" for 2 s after a copy.
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY copiedChanged)

public:
    static constexpr auto kCopiedFor = std::chrono::seconds(2);

    HelpCodeBlockModel(HelpCodeBlock block, Scheduler &scheduler, std::function<void(const QString &)> copy,
                       QObject *parent = nullptr);

    QString label() const { return m_block.label; }
    QString text() const { return m_block.text; }
    bool copied() const { return m_copied; }
    QString tooltip() const { return m_copied ? QStringLiteral("Copied") : QStringLiteral("Copy"); }

    Q_INVOKABLE void copy();

signals:
    void copiedChanged();

private:
    HelpCodeBlock m_block;
    Scheduler &m_scheduler;
    std::function<void(const QString &)> m_copy;
    Timer m_reset;
    bool m_copied = false;
};

class HelpGuideModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool found READ found CONSTANT)
    // The guide's title, or "Guide" when the slug names none.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool showsContents READ showsContents CONSTANT)
    // Maps of "title", "number" ("1."), "leadHtml", "codeBlocks" (HelpCodeBlockModels), "steps" (maps of
    // "title", "textHtml", "icon", "mirrored", "accent" ("#RRGGBB", empty for none), "example"), and the
    // callout's "calloutHtml" (empty for none), "calloutLabel", "calloutColor", "calloutIcon".
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(bool backToTopShown READ backToTopShown NOTIFY backToTopShownChanged)

public:
    static constexpr double kBackToTopOffset = 400;

    HelpGuideModel(const QString &slug, const QString &mcpAddress, Scheduler &scheduler, HelpPageSeams seams,
                   QObject *parent = nullptr);

    bool found() const { return m_guide != nullptr; }
    QString title() const { return m_guide ? m_guide->title : QStringLiteral("Guide"); }
    bool showsContents() const { return m_guide && m_guide->sections.size() > 2; }
    QVariantList sections() const { return m_sections; }
    bool backToTopShown() const { return m_backToTop; }

    // The page's scroll offset: back to top shows above 400 (not at 400).
    Q_INVOKABLE void setScrollOffset(double offset);
    Q_INVOKABLE void back();

signals:
    void backToTopShownChanged();

private:
    const HelpGuide *m_guide;
    HelpPageSeams m_seams;
    QVariantList m_sections;
    bool m_backToTop = false;
};

} // namespace quellory
