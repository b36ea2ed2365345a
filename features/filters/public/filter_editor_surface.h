#pragma once

// Opens the saved-filter editor on the window's surfaces: a "compose" surface (a dialog 440 wide when
// it is a dialog) titled "Edit filter" or "New filter", whose content is the overlay component
// "SavedFilterEditor" (qml/SavedFilterEditorSurface.qml) with the form under the property "form".
// The unsaved-filter flow of the drawer and the sidebar's add button is built over it.

#include "features/filters/filter_editor_form.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kSavedFilterEditorComponent = "SavedFilterEditor";
inline constexpr double kSavedFilterEditorWidth = 440;

// What the editor closed with; none after Cancel, a dismissal, or when it could not open.
QCoro::Task<std::optional<FilterEditorResult>>
openFilterEditor(QPointer<Surfaces> surfaces, FilterEditorServices services,
                 std::optional<PinnedFilter> filter, FilterEditorScope scope = FilterEditorScope::all,
                 bool focusName = false, bool editingUnsaved = false);

// The router and the editor, as the unsaved-filter flow needs them.
struct UnsavedFilterFlowSeams {
    ProviderContainer *container = nullptr; // the drafts
    // The router's current location, e.g. "/filters/unsaved".
    std::function<QString()> currentLocation;
    std::function<void(QString)> go;
    std::function<void(QString)> push;
    // Opens the editor for a new filter with (focusName, editingUnsaved); openFilterEditor over the
    // window's surfaces.
    std::function<QCoro::Task<std::optional<FilterEditorResult>>(bool focusName, bool editingUnsaved)>
        openEditor;
};

inline const QString kUnsavedFilterRoute = QStringLiteral("/filters/unsaved");
// "/filters/<id>".
QString filterRoutePath(const QString &id);

// "New filter": saved from the unsaved page, it calls `onDone` and goes to the new filter's page;
// saved elsewhere, the new-filter draft goes. Applied, it calls `onDone` and (away from the unsaved
// page) pushes "/filters/unsaved". Cancelled, the draft stays for the next opening.
QCoro::Task<> openUnsavedFilterEditor(UnsavedFilterFlowSeams seams, std::function<void()> onDone = {},
                                      bool focusName = false);

} // namespace quellory
