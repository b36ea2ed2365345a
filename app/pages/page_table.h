#pragma once

// The route → page table of the main window: which view draws each screen the router names, and
// whether it sits inside the signed-in shell's frame.
#include <QString>
#include <QUrl>

namespace quellory {

// The view of every screen no module draws: an empty page with its title.
inline constexpr auto placeholderView = "placeholder";

struct PageSpec {
    // The view that draws the page, as the root page switches on it: a feature module's (see
    // FeatureRegistry::viewOf), one the application draws itself ("splash", "notFound", …), or the
    // placeholder.
    QString view = QString::fromLatin1(placeholderView);
    // Inside ShellFrame (the signed-in shell's pages) or bare (splash, sign-in, onboarding, errors).
    bool inShell = false;
    QString title;
};

// `screen` is the router's screen name, `location` the page's path, `shellIndex` the index of the
// shell route it was built in (-1: none).
PageSpec pageForScreen(const QString &screen, const QString &location, int shellIndex);

// Whether `location` leads, through the application's route table, to a screen this window draws
// rather than the placeholder. Navigation rows ask it so that they never lead to an empty page;
// the screens themselves are named in one table beside pageForScreen.
bool routeHasScreen(const QString &location);

// The QML file of the feature page that `location` leads to through the application's route table;
// empty when the window draws that screen itself or nothing draws it.
QUrl featurePageSourceAt(const QString &location);

// What a page shows as its title: the navigation destination's label when the location is one,
// else the screen's name in words ("NotesListScreen" → "Notes List").
QString pageTitle(const QString &screen, const QString &location);

} // namespace quellory
