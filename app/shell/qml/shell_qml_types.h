/*
 * Registers view models with QML from outside their own classes, through small gadgets that hold
 * no data and serve only to carry the macros. Each gadget ties one C++ class to the name screens
 * use for it and marks it uncreatable, so the objects have to be made in C++ and handed to QML.
 */
#pragma once

// Makes the shell's view models known to QML by type, so the screens bind to their properties
// with checked names.

#include "app/shell/bottom_bar_model.h"
#include "app/shell/detail_panel_dock.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/shell_frame_model.h"
#include "features/notes/scratch_pad/scratch_pad_panel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The uncreatable text is the message QML reports when a screen tries to instantiate the type.
struct ShellFrameModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ShellFrameModel)
    QML_NAMED_ELEMENT(ShellFrameModel)
    QML_UNCREATABLE("Made by the window with its panel layout state")
};

struct BottomBarModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::BottomBarModel)
    QML_NAMED_ELEMENT(BottomBarModel)
    QML_UNCREATABLE("Made by the window with its stored bottom-bar order")
};

struct PanelLayoutStateForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PanelLayoutState)
    QML_NAMED_ELEMENT(PanelLayoutState)
    QML_UNCREATABLE("One per window, made with the window's preferences")
};

struct DetailPanelDockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::DetailPanelDock)
    QML_NAMED_ELEMENT(DetailPanelDock)
    QML_UNCREATABLE("Made by the window over its panel layout state")
};

struct ScratchPadPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ScratchPadPanelModel)
    QML_NAMED_ELEMENT(ScratchPadPanelModel)
    QML_UNCREATABLE("Made by the notes module with the saved scratch-pad position")
};

} // namespace quellory
