// Every filled button of the application is the shared ThemedButton, or at least takes its fill
// from the theme's filled-button style: a screen that paints its own button in the accent or the
// primary colour drew three different terracottas across the sign-in, dialog and settings screens.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quellory::testing {
namespace {

// One object of a QML file: its type and where its braces open and close.
struct QmlObject {
    QString type;
    qsizetype start = 0;
    qsizetype end = -1;
    std::optional<size_t> parent;
};

std::vector<QmlObject> qmlObjects(const QString &text)
{
    static const QRegularExpression brace(QStringLiteral(R"(([A-Z][\w.]*)\s*\{|\{|\})"));
    std::vector<QmlObject> objects;
    // The open braces, each with the object it opened (none for a JavaScript block).
    std::vector<std::optional<size_t>> open;
    for (auto it = brace.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0) == u"}") {
            if (open.empty())
                continue;
            if (open.back())
                objects[*open.back()].end = match.capturedEnd();
            open.pop_back();
            continue;
        }
        if (!match.hasCaptured(1)) {
            open.push_back(std::nullopt);
            continue;
        }
        std::optional<size_t> parent;
        for (auto o = open.rbegin(); o != open.rend() && !parent; ++o)
            parent = *o;
        objects.push_back({match.captured(1), match.capturedStart(), -1, parent});
        open.push_back(objects.size() - 1);
    }
    return objects;
}

QString fullText(const QString &text, const QmlObject &object)
{
    return text.mid(object.start, object.end - object.start);
}

// The object's own lines: its text without the objects nested in it.
QString ownText(const QString &text, const std::vector<QmlObject> &objects, const QmlObject &object)
{
    QString own = fullText(text, object);
    for (const QmlObject &other : objects) {
        if (&other != &object && other.start > object.start && other.end > 0 && other.end <= object.end)
            own.replace(fullText(text, other), QString());
    }
    return own;
}

bool bindsColour(const QString &lines, const QRegularExpression &colour)
{
    static const QRegularExpression colourLine(QStringLiteral(R"((?:^|[{;])\s*color:[^;}\n]*)"),
                                               QRegularExpression::MultilineOption);
    for (auto it = colourLine.globalMatch(lines); it.hasNext();) {
        if (colour.match(it.next().captured(0)).hasMatch())
            return true;
    }
    return false;
}

bool isButtonType(const QString &type)
{
    return type == u"Pressable" || type == u"Button" || type == u"AbstractButton";
}

// The lines (1-based) of the rectangles in `text` that paint a button of their own in one of the
// accent colours with a light label on it. A mark placed inside a control (a check box, a tick)
// and a toggle that shows its state are not buttons of this kind.
std::vector<int> handDrawnFilledButtons(const QString &text)
{
    static const QRegularExpression accentFill(
        QStringLiteral(R"(\btheme\.(primary|accent|accentFixed|strongFill)\b)"));
    static const QRegularExpression lightLabel(QStringLiteral(R"(\btheme\.(onFill|background)\b)"));
    static const QRegularExpression placed(QStringLiteral(R"((?:^|[{;])\s*(x|y):)"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression notAButton(
        QStringLiteral(R"(Accessible\.checkable:\s*true|Accessible\.role:\s*Accessible\.(CheckBox|RadioButton))"));
    const std::vector<QmlObject> objects = qmlObjects(text);
    std::vector<int> lines;
    for (const QmlObject &object : objects) {
        if (object.type != u"Rectangle" || object.end < 0)
            continue;
        const QString own = ownText(text, objects, object);
        if (!bindsColour(own, accentFill) || notAButton.match(own).hasMatch())
            continue;
        const QmlObject *parent = object.parent ? &objects[*object.parent] : nullptr;
        const bool backgroundOfAButton = parent && isButtonType(parent->type) && !placed.match(own).hasMatch();
        const QString inside = fullText(text, object);
        const bool pressable = backgroundOfAButton || inside.contains(u"MouseArea")
                               || inside.contains(u"TapHandler") || own.contains(u"Accessible.Button");
        const QString labelled = backgroundOfAButton ? fullText(text, *parent) : inside;
        if (pressable && bindsColour(labelled, lightLabel))
            lines.push_back(int(text.left(object.start).count(u'\n')) + 1);
    }
    return lines;
}

TEST(FilledButtonScan, FindsButtonsThatPaintTheirOwnAccentFill)
{
    const struct {
        const char *what;
        const char *qml;
        bool found;
    } cases[] = {
        {"a rectangle with a click area in the primary colour",
         "Rectangle {\n color: root.theme.primary\n Text { color: root.theme.onFill }\n"
         " MouseArea { anchors.fill: parent }\n}\n",
         true},
        {"the fill of a pressable in the accent colour",
         "Pressable {\n Rectangle {\n  width: p.width\n  color: p.hovered ? Qt.darker(p.theme.accent, 1.1) : p.theme.accent\n }\n"
         " Text { color: p.theme.onFill }\n}\n",
         true},
        {"a control's background in the fixed accent",
         "Button {\n background: Rectangle { color: root.theme.accentFixed }\n"
         " contentItem: Text { color: root.theme.background }\n}\n",
         true},
        {"a fill from the theme's filled-button style",
         "Pressable {\n Rectangle { color: p.theme.filledButton.background }\n Text { color: p.theme.onFill }\n}\n",
         false},
        {"a check mark placed inside a row",
         "Pressable {\n Rectangle {\n  x: 8\n  color: d.checked ? d.theme.accent : \"transparent\"\n"
         "  Text { color: d.theme.onFill }\n }\n}\n",
         false},
        {"a check box of its own",
         "Rectangle {\n color: c.checked ? c.theme.accent : \"transparent\"\n"
         " Accessible.role: Accessible.CheckBox\n Text { color: c.theme.onFill }\n MouseArea {}\n}\n",
         false},
        {"a toggle that shows its state",
         "Rectangle {\n color: t.on ? t.theme.accent : \"transparent\"\n Accessible.role: Accessible.Button\n"
         " Accessible.checkable: true\n Text { color: t.theme.onFill }\n MouseArea {}\n}\n",
         false},
        {"an accent bar that is not pressed",
         "Item {\n Rectangle { color: root.theme.primary }\n Text { color: root.theme.onFill }\n}\n",
         false},
        {"an accent text button",
         "Pressable {\n Rectangle { color: \"transparent\" }\n Text { color: root.theme.accent }\n}\n",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(!handDrawnFilledButtons(QString::fromUtf8(c.qml)).empty(), c.found);
    }
    // The line named is the rectangle's.
    EXPECT_EQ(handDrawnFilledButtons(QString::fromUtf8(cases[1].qml)), std::vector<int>{2});
}

TEST(FilledButtons, NoScreenPaintsItsOwnFilledButton)
{
    const QString root = QStringLiteral(QUELLORY_SOURCE_DIR "/");
    QStringList offenders;
    int scanned = 0;
    for (const QString &folder : {QStringLiteral("app"), QStringLiteral("features"), QStringLiteral("ui"),
                                 QStringLiteral("shell")}) {
        QDirIterator files(root + folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // The shared button itself paints the filled style.
            if (path.endsWith(u"/ThemedButton.qml"))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++scanned;
            for (int line : handDrawnFilledButtons(QString::fromUtf8(file.readAll())))
                offenders << path.mid(root.size()) + u':' + QString::number(line);
        }
    }
    ASSERT_GT(scanned, 0) << "no QML found under " << root.toStdString();
    EXPECT_TRUE(offenders.isEmpty())
        << "use ThemedButton { kind: \"filled\" } (or theme.filledButton) instead of a fill of your own:\n"
        << offenders.join(u'\n').toStdString();
}

} // namespace
} // namespace quellory::testing
