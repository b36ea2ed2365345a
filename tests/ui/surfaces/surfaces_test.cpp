/*
 * Opens surfaces through `Surfaces` and reads back what lands on the `OverlayStack`: the kind of
 * overlay, its properties and the result handed to the caller. Intent and window width choose the
 * kind, the theme supplies width and reduced motion, and the stack holds the open requests with
 * the newest on top. A result stays pending until its overlay closes, with a value or with
 * nothing. Popovers can also be moved after opening, through a getter that is asked again for the
 * anchor.
 */
#include "ui/surfaces/surfaces.h"

#include "ui/theme/theme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Everything a surface needs, fresh for each test or case. `surfaces` points to the two members
// above it, so it has to stay declared last: it is then built after them and destroyed before
// them.
struct Fixture {
    // The width goes into the theme, which is where `Surfaces` finds it. It has to be set before a
    // surface opens, because the presentation is chosen at that moment. The default of 1024 is on
    // the dialog side of the 600 limit.
    explicit Fixture(double width = 1024) { theme.setWindowWidth(width); }
    OverlayStack stack;
    Theme theme;
    Surfaces surfaces{&stack, &theme};

    // Needs an open overlay, as the request is dereferenced without a check. It returns a copy, so
    // a map taken earlier does not show a later `reposition`.
    QVariantMap topProperties() const { return stack.request(stack.topId())->properties; }
};

// The `seed` entry is there to be found again under `contentProperties`, which shows that the
// content's own properties arrive apart from those of the overlay.
SurfaceContent content(const char *component = "Picker")
{
    return {QString::fromLatin1(component), {{QStringLiteral("seed"), 1}}};
}

TEST(Surfaces, OpenTheOverlayThatIntentAndWidthCallFor)
{
    struct Case {
        SurfaceIntent intent;
        double width;
        const char *kind;
        const char *barrierLabel;
    };
    // A sheet has a barrier like the others but an empty label for it.
    const Case cases[] = {
        {SurfaceIntent::pick, 400, "popover", "Dismiss"},   {SurfaceIntent::pick, 1200, "popover", "Dismiss"},
        {SurfaceIntent::confirm, 400, "dialog", "Dismiss"}, {SurfaceIntent::compose, 599, "sheet", ""},
        {SurfaceIntent::compose, 600, "dialog", "Dismiss"}, {SurfaceIntent::read, 320, "sheet", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((toString(c.intent) + " at " + QString::number(c.width)).toStdString());
        // A new fixture for each case keeps the count at 1; with a shared stack the surfaces of
        // earlier cases would still be open.
        Fixture f(c.width);
        f.surfaces.showSurface(content(), c.intent);
        ASSERT_EQ(f.stack.count(), 1);
        const auto request = *f.stack.request(f.stack.topId());
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.barrierLabel, c.barrierLabel);
        EXPECT_TRUE(request.barrier);
        EXPECT_TRUE(request.closesOnEscape);
        EXPECT_EQ(request.component, "Picker");
        EXPECT_EQ(request.properties.value("contentProperties").toMap().value("seed"), 1);
        EXPECT_EQ(request.properties.value("enterDuration"), 180);
        EXPECT_EQ(request.properties.value("exitDuration"), 140);
        // The exit time is given twice: as a property for the overlay that animates, and here for
        // the stack. The two must agree, or the surface would be removed before its exit ends or
        // linger after it.
        EXPECT_EQ(request.exitDurationMs, 140) << "the stack keeps the closed surface for its exit";
    }
}

TEST(Surfaces, CarrySizesWithTheirDefaults)
{
    Fixture f;
    // At 1024 a read surface is a dialog, hence a `maxWidth`, here the default of 560.
    f.surfaces.showSurface(content(), SurfaceIntent::read);
    EXPECT_EQ(f.topProperties().value("maxWidth").toDouble(), 560);

    SurfaceOptions options;
    options.dialogMaxWidth = 480;
    // The earlier surfaces stay open below. Each new one becomes the top, which is the one
    // `topProperties` reads.
    f.surfaces.showSurface(content(), SurfaceIntent::confirm, options);
    EXPECT_EQ(f.topProperties().value("maxWidth").toDouble(), 480);

    // No options are passed, so the 480 from above must not carry over, and the popover gets its
    // own defaults.
    f.surfaces.showSurface(content(), SurfaceIntent::pick);
    EXPECT_EQ(f.topProperties().value("width").toDouble(), 296);
    EXPECT_EQ(f.topProperties().value("maxHeight").toDouble(), 420);
    EXPECT_EQ(f.topProperties().value("alignment").toString(), "start");
    EXPECT_FALSE(f.topProperties().value("anchor").isValid()); // centred in the window
}

TEST(Surfaces, ReducedMotionMakesOverlaysJump)
{
    Fixture f;
    // The first flag is the one that takes the motion away: both durations drop from 180 and 140
    // to 0.
    f.theme.setAccessibilitySettings({true, false});
    f.surfaces.showSurface(content(), SurfaceIntent::compose);
    EXPECT_EQ(f.topProperties().value("enterDuration"), 0);
    EXPECT_EQ(f.topProperties().value("exitDuration"), 0);
    EXPECT_EQ(f.stack.request(f.stack.topId())->exitDurationMs, 0) << "closed, it goes at once";
}

TEST(Surfaces, EscapeClosesOnlyTheTopmostSurface)
{
    Fixture f(400);
    // At a width of 400 compose gives a sheet and pick still gives a popover, so two different
    // kinds are stacked here.
    const auto sheet = f.surfaces.showSurface(content(), SurfaceIntent::compose);
    const auto popover = f.surfaces.showSurface(content(), SurfaceIntent::pick);
    EXPECT_TRUE(f.stack.escape());
    EXPECT_EQ(popover.value(), std::nullopt);
    // The sheet's caller must still be waiting: one escape settles one result, and the next escape
    // reaches the surface below.
    EXPECT_FALSE(sheet.isReady());
    EXPECT_TRUE(f.stack.escape());
    EXPECT_EQ(sheet.value(), std::nullopt);
}

TEST(Surfaces, AnchoredSurfaceFramesByPresentation)
{
    struct Case {
        const char *name;
        SurfaceIntent intent;
        double width;
        std::optional<QString> title;
        const char *frame;
    };
    // Only a popover lets the title decide, between no frame and a title bar. Dialogs and sheets
    // get the full frame, and the sheet row shows that this holds without a title too.
    const Case cases[] = {
        {"popover without title", SurfaceIntent::pick, 1200, std::nullopt, "none"},
        {"popover with title", SurfaceIntent::pick, 1200, QStringLiteral("Move to"), "titleBar"},
        {"dialog", SurfaceIntent::compose, 1200, QStringLiteral("New"), "surfaceFrame"},
        {"sheet", SurfaceIntent::compose, 400, std::nullopt, "surfaceFrame"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.width);
        AnchoredSurfaceOptions options;
        options.title = c.title;
        f.surfaces.showAnchoredSurface(content(), c.intent, options);
        const auto frame = f.topProperties().value("contentProperties").toMap().value("surfaceFrame").toMap();
        EXPECT_EQ(frame.value("frame").toString(), c.frame);
        // A missing title reads as an empty string, so the frame's map needs no separate mark for
        // it.
        EXPECT_EQ(frame.value("title").toString(), c.title.value_or(QString()));
    }
}

TEST(Surfaces, AppDialogBarrierIsDismissibleUnlessTurnedOff)
{
    for (const bool dismissible : {true, false}) {
        SCOPED_TRACE(dismissible);
        Fixture f;
        const auto result = f.surfaces.showAppDialog(content("Plain"), dismissible);
        // `barrierClicked` reports whether the click closed the surface. The next two checks must
        // agree with it: a closed dialog has a settled result and no request, a kept one has a
        // pending result and its request.
        EXPECT_EQ(f.stack.barrierClicked(f.stack.topId()), dismissible);
        EXPECT_EQ(result.isReady(), dismissible);
        EXPECT_EQ(f.stack.request(f.stack.topId()).has_value(), !dismissible);
    }
}

TEST(Surfaces, ChoiceMenuAnswersTheChosenValueOrNothing)
{
    const QList<ChoiceMenuItem> items{{"low", "Low", "flag", false, std::nullopt},
                                      {"delete", "Delete", "trash", true, std::nullopt}};
    {
        Fixture f;
        // The last argument is the current value. It is matched against the items' values, not
        // their labels, and marks the `low` row as selected.
        auto chosen = f.surfaces.showChoiceMenu(AnchorRect(10, 10, 40, 20), items, QStringLiteral("low"));
        const auto properties = f.topProperties();
        EXPECT_EQ(properties.value("width").toDouble(), 240);
        // Two rows of 44 plus 16 would need 104, so the floor of 420 applies.
        EXPECT_EQ(properties.value("maxHeight").toDouble(), 420);
        const auto rows = properties.value("contentProperties").toMap().value("rows").toList();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_TRUE(rows[0].toMap().value("selected").toBool());
        EXPECT_FALSE(rows[1].toMap().value("selected").toBool());
        EXPECT_TRUE(rows[1].toMap().value("destructive").toBool());
        // Popping with a value is how a tapped row answers. The string inside the variant comes
        // back as the caller's result.
        f.stack.pop(QVariant(QStringLiteral("delete")));
        EXPECT_EQ(QCoro::waitFor(chosen), QStringLiteral("delete"));
    }
    {
        Fixture f;
        // Without an anchor the menu still opens, and dismissing it gives `nullopt`, which a
        // caller can tell apart from each of the item values.
        auto chosen = f.surfaces.showChoiceMenu(std::nullopt, items);
        f.stack.escape();
        EXPECT_EQ(QCoro::waitFor(chosen), std::nullopt);
    }
}

// Swatches leave the rows and make the grid after them, in item order, with their colours as given
// (a theme colour by its name, drawn in the theme shown).
TEST(Surfaces, ChoiceMenuSwatchesFormTheirOwnGrid)
{
    // Four items go in and split two and two: the plain item and the divider stay rows, the two
    // with a `swatch` go to the grid.
    const QList<ChoiceMenuItem> items{
        {.value = "remove", .label = "Remove color"},
        choiceMenuDivider(),
        {.value = "0xffe2725b", .label = "Coral", .swatch = ChoiceMenuSwatch{"surface", "#ffe2725b"}},
        {.value = "0x59e2725b", .label = "Blush", .swatch = ChoiceMenuSwatch{"#59e2725b", "ink"}}};
    Fixture f;
    auto chosen = f.surfaces.showChoiceMenu(AnchorRect(10, 10, 40, 20), items);
    const QVariantMap content = f.topProperties().value("contentProperties").toMap();
    EXPECT_EQ(content.value("rows").toList().size(), 2) << "the first row and the divider";
    const QVariantList swatches = content.value("swatches").toList();
    ASSERT_EQ(swatches.size(), 2);
    // Comparing the whole map also catches an extra key, not just a wrong value.
    EXPECT_EQ(swatches[0].toMap(),
              (QVariantMap{
                  {"value", "0xffe2725b"}, {"label", "Coral"}, {"fill", "surface"}, {"ink", "#ffe2725b"}}));
    EXPECT_EQ(swatches[1].toMap().value("fill"), QStringLiteral("#59e2725b"));
    // A swatch answers with its item's `value`, as a row does, not with one of its colours.
    f.stack.pop(QVariant(QStringLiteral("0x59e2725b")));
    EXPECT_EQ(QCoro::waitFor(chosen), QStringLiteral("0x59e2725b"));
}

TEST(Surfaces, RepositionFollowsTheAnchorGetter)
{
    Fixture f;
    AnchorRect anchor(10, 10, 40, 20);
    SurfaceOptions options;
    // Captures the anchor by reference, so moving the rectangle below changes what the next call
    // returns. The variable has to outlive the open popover.
    options.anchorGetter = [&anchor] { return std::optional<AnchorRect>(anchor); };
    f.surfaces.showPopoverSurface(content(), options);
    // The id is kept because `topId` no longer names this popover once it is closed, and the last
    // call needs it.
    const int id = f.stack.topId();
    EXPECT_EQ(f.topProperties().value("anchor").toRectF(), anchor);

    // `moveTop` keeps the size and shifts only y, from 10 to 200. The popover does not follow by
    // itself: `reposition` has to be called.
    anchor.moveTop(200);
    f.surfaces.reposition(id);
    EXPECT_EQ(f.topProperties().value("anchor").toRectF(), anchor);

    f.stack.dismiss(id);
    f.surfaces.reposition(id); // closed: nothing to move, and the getter is no longer called
}

TEST(Surfaces, RepositionToTheSameOrNoAnchorChangesNothing)
{
    Fixture f;
    std::optional<AnchorRect> anchor = AnchorRect(10, 10, 40, 20);
    int calls = 0;
    SurfaceOptions options;
    options.anchorGetter = [&] {
        ++calls;
        return anchor;
    };
    f.surfaces.showPopoverSurface(content(), options);
    const int id = f.stack.topId();
    // The stack is an item model, so a changed property would be announced through `dataChanged`.
    // A count of 0 means that views are not made to update for nothing.
    QSignalSpy changed(&f.stack, &QAbstractItemModel::dataChanged);
    // Opening may ask the getter as well. Starting again from 0 leaves only the calls made by
    // `reposition`.
    calls = 0;

    f.surfaces.reposition(id);
    EXPECT_EQ(changed.count(), 0) << "the same rectangle";
    anchor.reset();
    f.surfaces.reposition(id);
    EXPECT_EQ(changed.count(), 0) << "no anchor: the popover stays, not docked";
    EXPECT_EQ(f.topProperties().value("anchor").toRectF(), AnchorRect(10, 10, 40, 20));
    // One call for each `reposition`: the getter is asked both times, and it is its answer that
    // leads to no change.
    EXPECT_EQ(calls, 2);
}

TEST(Surfaces, CloseButtonAndStyledMenu)
{
    Fixture f;
    // Opened first so that it lies under the menu. Closing the menu must bring it back to the top
    // with its result still pending.
    const auto dialog = f.surfaces.showDialogSurface(560, content());
    const auto menu = f.surfaces.showStyledMenu({{QVariant(7), QStringLiteral("Open"), true}},
                                                menuPositionAt(QSizeF(1000, 800), QPointF(100, 50)));
    const auto position = f.topProperties().value("position").toMap();
    // The position holds insets, so right is 1000 - 100 = 900 and bottom is 800 - 50 = 750.
    EXPECT_EQ(position.value("right").toDouble(), 900);
    EXPECT_EQ(position.value("bottom").toDouble(), 750);
    EXPECT_EQ(f.stack.request(f.stack.topId())->kind, "menu");
    f.stack.pop(QVariant(7));
    EXPECT_EQ(menu.value(), QVariant(7));
    // With the menu popped, `topId` is the dialog. `requestClose` ends it without a value, just as
    // a dismissal does.
    EXPECT_TRUE(f.surfaces.requestClose(f.stack.topId()));
    EXPECT_EQ(dialog.value(), std::nullopt);
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

TEST(Surfaces, PopoverFrameBoundsAndPlacesTheContent)
{
    Fixture f;
    SurfaceOptions options;
    options.anchor = AnchorRect(900, 100, 80, 20);
    f.surfaces.showPopoverSurface(content(), options);
    // The anchor ends at y = 120 and the popover starts 6 below it, at 126. With a height of 420
    // it ends at 546, so it fits below. Aligned to the anchor's start at x = 900 it would reach
    // 1196, so it is pushed left to 1000 - 8 - 296 = 696.
    const auto frame = f.surfaces.popoverFrame(f.stack.topId(), QSizeF(1000, 800), QSizeF(400, 600));
    // Content larger than the popover is bounded to 296 x 420, then kept 8 inside the right edge.
    EXPECT_EQ(frame.value("width").toDouble(), 296);
    EXPECT_EQ(frame.value("height").toDouble(), 420);
    EXPECT_EQ(frame.value("x").toDouble(), 1000 - 8 - 296);
    EXPECT_EQ(frame.value("y").toDouble(), 126);
    EXPECT_EQ(frame.value("side").toString(), "below");
    // An id that is not open gives an empty map instead of a frame, so a late layout request does
    // no harm.
    EXPECT_TRUE(f.surfaces.popoverFrame(999, QSizeF(1000, 800), QSizeF(10, 10)).isEmpty());
}

} // namespace
} // namespace quellory
