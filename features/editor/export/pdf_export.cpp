#include "features/editor/public/pdf_export.h"

#include "features/editor/clipboard/clipboard_conversions.h"
#include "features/editor/export/block_data.h"
#include "features/editor/export/pdf_layout.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/http/url_safety.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <vector>

namespace quellory {

using editor::Node;
using pdf::Flow;
using pdf::LaidOutText;
using pdf::RichText;
using pdf::TextStyle;

namespace {

// The editor's larger type scale is given in screen pixels; a pixel is 0.75 point.
constexpr qreal kPx = 0.75;
constexpr qreal kBaseSize = 17 * kPx;
constexpr qreal kLineSpacing = (1.7 - 1) * kBaseSize;
constexpr qreal kBlockSpacing = 17 * kPx;
constexpr qreal kSmallGap = 17 * 0.45 * kPx;
constexpr qreal kIndent = 18;
constexpr qreal kMaxImageHeight = 420;

const QColor kInk(0x1C, 0x1A, 0x19);
const QColor kRule(0x1C, 0x1A, 0x19, 18);
const QColor kMuted(0x66, 0x60, 0x56);
const QColor kQuiet(0x55, 0x50, 0x4B);
const QColor kLink(0xB0, 0x43, 0x2A);
const QColor kShade(0xEE, 0xE7, 0xDA);
const QColor kAccent(0xE2, 0x72, 0x5B);

// The PDF standard Courier faces, as the URW base fonts carry them.
const QString kCourierFamily = QStringLiteral("Nimbus Mono PS");

const std::array<QString, 5> kFaceNames{QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                                        QStringLiteral("BoldItalic"), QStringLiteral("Black")};

struct PdfTextStyles {
    TextStyle base;
    TextStyle code;
    TextStyle title;
    TextStyle small;
    std::array<TextStyle, 6> headings;
    TextStyle checked;
    TextStyle quote;
};

qreal headingFactor(int level, std::initializer_list<qreal> byLevel)
{
    const auto *values = byLevel.begin();
    return values[std::min<std::size_t>(std::size_t(level - 1), byLevel.size() - 1)];
}

PdfTextStyles buildStyles(const PdfFontSet &fonts)
{
    QStringList families;
    for (const QString &family : {fonts.regular, fonts.italic, fonts.bold, fonts.boldItalic, fonts.black})
        if (!families.contains(family))
            families << family;
    PdfTextStyles styles;
    styles.base = {families, QFont::Normal, QFont::Bold, false, kBaseSize, -0.005 * kBaseSize, kLineSpacing, kInk};
    styles.code = styles.base;
    styles.code.families = {kCourierFamily, fonts.regular};
    styles.code.size = 17 * 0.9 * kPx;
    styles.code.letterSpacing = 0;
    styles.title = styles.base;
    styles.title.regularWeight = styles.title.boldWeight = QFont::Black;
    styles.title.size = 21;
    styles.title.letterSpacing = -0.525;
    styles.title.lineSpacing = 1.05;
    styles.small = styles.base;
    styles.small.color = kMuted;
    styles.small.size = 9;
    styles.small.lineSpacing = 0;
    for (int level = 1; level <= 6; ++level) {
        TextStyle &heading = styles.headings[std::size_t(level - 1)];
        heading = styles.base;
        heading.size = headingFactor(level, {22, 19, 17, 15}) * kPx;
        heading.regularWeight = heading.boldWeight = level == 1 ? QFont::Black : QFont::Bold;
        heading.letterSpacing = heading.size * headingFactor(level, {-0.015, -0.01, -0.005, 0});
        heading.lineSpacing = 0.25 * heading.size;
    }
    styles.checked = styles.base;
    styles.checked.color = kMuted;
    styles.checked.lineThrough = true;
    styles.quote = styles.base;
    styles.quote.italic = true;
    styles.quote.color = kQuiet;
    return styles;
}

bool attributeTrue(const Json &attributes, const char *key)
{
    const auto it = attributes.find(key);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

// The label an embed shows instead of its U+FFFC; none for a run of text.
std::optional<QString> embedLabel(const Json &attributes)
{
    const auto mention = attributes.find("mention");
    if (mention != attributes.end() && mention->is_object()) {
        const auto name = mention->find("name");
        if (name != mention->end() && name->is_string())
            return QStringLiteral("@") + jsonString(*name);
    }
    return embedClipboardText(attributes);
}

// Line feeds inside a block's text break the line where they stand.
QString layoutText(QString text)
{
    return text.replace(u'\n', QChar::LineSeparator);
}

void appendRun(RichText &rich, const QString &text, const QTextCharFormat &format)
{
    const QString shown = layoutText(text);
    rich.formats.push_back({int(rich.text.size()), int(shown.size()), format});
    rich.text += shown;
}

QTextCharFormat markFormat(const Json &attributes, const TextStyle &blockStyle, const TextStyle &codeStyle)
{
    const bool code = attributeTrue(attributes, "code");
    const TextStyle &style = code ? codeStyle : blockStyle;
    QTextCharFormat format = style.charFormat(attributeTrue(attributes, "bold"), attributeTrue(attributes, "italic"));
    const auto href = attributes.find("href");
    const bool linked = href != attributes.end() && !href->is_null();
    format.setFontUnderline(attributeTrue(attributes, "underline") || linked);
    format.setFontStrikeOut(style.lineThrough || attributeTrue(attributes, "strikethrough"));
    if (linked) {
        format.setForeground(kLink);
        if (href->is_string()) {
            if (const std::optional<QUrl> url = parseLinkUrl(jsonString(*href))) {
                format.setAnchor(true);
                format.setAnchorHref(url->toString(QUrl::FullyEncoded));
            }
        }
    }
    if (code)
        format.setBackground(kShade);
    return format;
}

void visitBlocks(const Node &parent, const std::function<void(const Node &)> &visit)
{
    for (const auto &child : parent.children()) {
        visit(*child);
        visitBlocks(*child, visit);
    }
}

// The distinct string values of `key` on blocks of `type`, in document order.
QStringList distinctBlockValues(const editor::Document &document, const QString &type, const char *key)
{
    QStringList values;
    visitBlocks(document.root(), [&](const Node &block) {
        if (block.type() != type)
            return;
        const QString value = dataString(block, key);
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    });
    return values;
}

class NotePdfRenderer {
public:
    NotePdfRenderer(const PdfExportContent &content, QPaintDevice *device, qreal width)
        : m_content(content), m_device(device), m_width(width), m_styles(buildStyles(content.fonts))
    {
    }

    Flow body()
    {
        if (!m_content.title.isEmpty()) {
            RichText title{m_content.title, {}, m_styles.title};
            addText(title, 0, m_width);
            m_flow.gap(kBaseSize * 1.5);
        }
        renderBlocks(m_content.document->root().children(), 0, m_width);
        return std::move(m_flow);
    }

    std::shared_ptr<const LaidOutText> footer(int page, int pages, qreal width) const
    {
        RichText text{QString::number(page) + QStringLiteral(" of ") + QString::number(pages), {}, m_styles.small,
                      Qt::AlignRight};
        return std::make_shared<LaidOutText>(text, width, m_device);
    }

private:
    using Blocks = std::vector<std::unique_ptr<Node>>;

    std::shared_ptr<const LaidOutText> layOut(const RichText &text, qreal width) const
    {
        return std::make_shared<LaidOutText>(text, width, m_device);
    }

    void addText(const RichText &text, qreal left, qreal width) { m_flow.text(layOut(text, width), left); }

    RichText richText(const Node &block, const TextStyle &style) const
    {
        RichText rich{{}, {}, style};
        for (const editor::DeltaOp &op : embedInsertsOf(block.delta())) {
            if (!op.isInsert())
                continue;
            const Json attributes = op.attributes.is_object() ? op.attributes : Json::object();
            if (const std::optional<QString> label = embedLabel(attributes)) {
                QTextCharFormat format = style.charFormat(true);
                format.setForeground(kQuiet);
                appendRun(rich, *label, format);
            } else {
                appendRun(rich, op.text, markFormat(attributes, style, m_styles.code));
            }
        }
        return rich;
    }

    // A label in bold in front of the text ("Tip: ", "Label: ").
    void prependBold(RichText &text, const QString &label) const
    {
        const QString shown = layoutText(label);
        for (auto &range : text.formats)
            range.start += int(shown.size());
        text.formats.prepend({0, int(shown.size()), m_styles.base.charFormat(true)});
        text.text.prepend(shown);
    }

    void renderBlocks(const Blocks &blocks, qreal left, qreal width)
    {
        qint64 counter = 0;
        for (const auto &block : blocks) {
            if (block->type() == QLatin1String("numbered_list"))
                counter = dataInteger(*block, "number").value_or(counter + 1);
            else
                counter = 0;
            renderBlock(*block, counter, left, width);
        }
    }

    void renderChildrenIndented(const Node &block, qreal left, qreal width)
    {
        renderBlocks(block.children(), left + kIndent, width - kIndent);
    }

    using BlockDrawer = void (NotePdfRenderer::*)(const Node &block, qreal left, qreal width);

    void renderBlock(const Node &block, qint64 number, qreal left, qreal width)
    {
        static const QHash<QString, BlockDrawer> drawers{
            {QStringLiteral("heading"), &NotePdfRenderer::renderHeading},
            {QStringLiteral("bulleted_list"), &NotePdfRenderer::renderBullet},
            {QStringLiteral("todo_list"), &NotePdfRenderer::renderTodo},
            {QStringLiteral("task"), &NotePdfRenderer::renderTask},
            {QStringLiteral("quote"), &NotePdfRenderer::renderQuote},
            {QStringLiteral("callout"), &NotePdfRenderer::renderCallout},
            {QStringLiteral("code"), &NotePdfRenderer::renderCode},
            {QStringLiteral("divider"), &NotePdfRenderer::renderDivider},
            {QStringLiteral("image"), &NotePdfRenderer::renderImage},
            {QStringLiteral("table"), &NotePdfRenderer::renderTable},
            {QStringLiteral("item_card"), &NotePdfRenderer::renderItemCard},
            {QStringLiteral("toc"), &NotePdfRenderer::renderNothing},
        };
        if (block.type() == QLatin1String("numbered_list"))
            renderListItem(block, textMarker(QString::number(number) + u'.'), richText(block, m_styles.base), left,
                           width);
        else
            (this->*drawers.value(block.type(), &NotePdfRenderer::renderParagraph))(block, left, width);
    }

    void renderNothing(const Node &, qreal, qreal) {}

    void renderBullet(const Node &block, qreal left, qreal width)
    {
        renderListItem(block, textMarker(QStringLiteral("•")), richText(block, m_styles.base), left, width);
    }

    void renderHeading(const Node &block, qreal left, qreal width)
    {
        const int level = int(std::clamp<qint64>(dataInteger(block, "level").value_or(1), 1, 6));
        m_flow.gap(17 * 1.7 * headingFactor(level, {1.3, 1.0, 0.8, 0.65}) * kPx);
        addText(richText(block, m_styles.headings[std::size_t(level - 1)]), left, width);
        m_flow.gap(17 * headingFactor(level, {0.45, 0.38, 0.3}) * kPx);
    }

    struct Marker {
        std::function<void(QPainter &, qreal left, qreal top)> paint;
        qreal height = 0;
    };

    Marker textMarker(const QString &text) const
    {
        auto marker = layOut(RichText{text, {}, m_styles.base}, kIndent);
        return {[marker](QPainter &painter, qreal left, qreal top) { marker->draw(painter, left, top); },
                marker->height()};
    }

    static Marker checkboxMarker(bool checked)
    {
        constexpr qreal side = 0.8 * kBaseSize;
        constexpr qreal offset = 0.3 * kBaseSize;
        return {[checked](QPainter &painter, qreal left, qreal top) {
                    painter.save();
                    painter.setPen(QPen(checked ? kAccent : kRule, 1));
                    painter.setBrush(checked ? QBrush(kAccent) : QBrush(Qt::NoBrush));
                    painter.drawRoundedRect(QRectF(left + 0.5, top + offset + 0.5, side - 1, side - 1), 2, 2);
                    painter.restore();
                },
                offset + side};
    }

    // Two columns: the marker at the top of an 18-wide column, the text and the children beside it.
    void renderListItem(const Node &block, const Marker &marker, const RichText &text, qreal left, qreal width)
    {
        m_flow.attachToNextStrip([paint = marker.paint, left](QPainter &painter, qreal top) { paint(painter, left, top); },
                                 marker.height);
        addText(text, left + kIndent, width - kIndent);
        if (!block.children().empty()) {
            m_flow.gap(kSmallGap);
            renderBlocks(block.children(), left + kIndent, width - kIndent);
        }
        m_flow.gap(kSmallGap);
    }

    void renderTodo(const Node &block, qreal left, qreal width)
    {
        const bool checked = dataTrue(block, "checked");
        renderListItem(block, checkboxMarker(checked), richText(block, checked ? m_styles.checked : m_styles.base),
                       left, width);
    }

    void renderTask(const Node &block, qreal left, qreal width)
    {
        ExportTaskState state{false, taskBlockTitle(block)};
        if (const std::optional<QString> id = taskBlockId(block)) {
            if (const auto known = m_content.tasks.find(*id); known != m_content.tasks.end())
                state = known->second;
        }
        const RichText text{layoutText(plainTextFromMentionMarkup(state.title)), {},
                            state.completed ? m_styles.checked : m_styles.base};
        renderListItem(block, checkboxMarker(state.completed), text, left, width);
    }

    void renderQuote(const Node &block, qreal left, qreal width)
    {
        m_flow.openFrame({left, width, [](QPainter &painter, const QRectF &rect) {
                              painter.fillRect(QRectF(rect.left(), rect.top(), 3, rect.height()), kRule);
                          }});
        addText(richText(block, m_styles.quote), left + 12, width - 12);
        m_flow.closeFrame();
        m_flow.gap(kBlockSpacing);
        renderChildrenIndented(block, left, width);
    }

    // A shade-coloured box with rounded corners and 10 of padding around `content`.
    void shadedBox(qreal left, qreal width, const std::function<void(qreal left, qreal width)> &content)
    {
        constexpr qreal padding = 10;
        m_flow.openFrame({left, width, [](QPainter &painter, const QRectF &rect) {
                              painter.save();
                              painter.setPen(Qt::NoPen);
                              painter.setBrush(kShade);
                              painter.drawRoundedRect(rect, 4, 4);
                              painter.restore();
                          }});
        m_flow.gap(padding);
        content(left + padding, width - 2 * padding);
        m_flow.gap(padding);
        m_flow.closeFrame();
    }

    void renderCallout(const Node &block, qreal left, qreal width)
    {
        static const QHash<QString, QString> labels{{QStringLiteral("tip"), QStringLiteral("Tip")},
                                                    {QStringLiteral("info"), QStringLiteral("Info")},
                                                    {QStringLiteral("note"), QStringLiteral("Note")}};
        RichText text = richText(block, m_styles.base);
        if (const QString label = labels.value(dataString(block, "calloutType")); !label.isEmpty())
            prependBold(text, label + QStringLiteral(": "));
        shadedBox(left, width, [&](qreal innerLeft, qreal innerWidth) { addText(text, innerLeft, innerWidth); });
        m_flow.gap(kBlockSpacing);
        // The code, tables and callouts it holds, under it as a quote's.
        renderChildrenIndented(block, left, width);
    }

    void renderCode(const Node &block, qreal left, qreal width)
    {
        if (const QString label = dataString(block, "label"); !label.isEmpty()) {
            RichText labelText{{}, {}, m_styles.base};
            prependBold(labelText, label);
            addText(labelText, left, width);
            m_flow.gap(kSmallGap);
        }
        // A code block stored without "delta" reads as the empty text.
        const RichText code{layoutText(block.delta().plainText()), {}, m_styles.code};
        shadedBox(left, width, [&](qreal innerLeft, qreal innerWidth) { addText(code, innerLeft, innerWidth); });
        m_flow.gap(kBlockSpacing);
    }

    void renderDivider(const Node &, qreal left, qreal width)
    {
        m_flow.strip(16, [left, width](QPainter &painter, qreal top) {
            painter.fillRect(QRectF(left, top + 8 - 0.25, width, 0.5), kRule);
        });
        m_flow.gap(6.375);
    }

    void renderImage(const Node &block, qreal left, qreal width)
    {
        const auto found = m_content.images.find(dataString(block, "url"));
        if (found == m_content.images.end() || found->second.isNull()) {
            addText(RichText{QStringLiteral("Image not available"), {}, m_styles.small}, left, width);
        } else {
            const QImage image = found->second;
            const qreal scale = std::min(width / image.width(), kMaxImageHeight / image.height());
            const QSizeF size(image.width() * scale, image.height() * scale);
            m_flow.strip(size.height(), [image, size, left, width](QPainter &painter, qreal top) {
                painter.drawImage(QRectF(QPointF(left + (width - size.width()) / 2, top), size), image);
            });
        }
        m_flow.gap(kBlockSpacing);
    }

    void renderTable(const Node &table, qreal left, qreal width)
    {
        std::map<qint64, std::map<qint64, const Node *>> rows;
        qint64 columns = dataInteger(table, "colsLen").value_or(0);
        for (const auto &cell : table.children()) {
            const auto row = dataInteger(*cell, "rowPosition");
            const auto column = dataInteger(*cell, "colPosition");
            if (row && column)
                rows[*row][*column] = cell.get();
        }
        if (columns > 0) {
            for (const auto &[position, cells] : rows)
                renderTableRow(position == 0, cells, int(columns), left, width);
        }
        m_flow.gap(kBlockSpacing);
    }

    void renderTableRow(bool header, const std::map<qint64, const Node *> &cells, int columns, qreal left, qreal width)
    {
        constexpr qreal padding = 6;
        const qreal cellWidth = width / columns;
        std::vector<std::vector<std::shared_ptr<const LaidOutText>>> texts{std::size_t(columns)};
        qreal height = 0;
        for (int column = 0; column < columns; ++column) {
            qreal cellHeight = 2 * padding;
            if (const auto cell = cells.find(column); cell != cells.end()) {
                for (const auto &child : cell->second->children()) {
                    RichText text = richText(*child, m_styles.base);
                    if (header) {
                        for (auto &range : text.formats)
                            range.format.setFontWeight(QFont::Bold);
                    }
                    auto laidOut = layOut(text, cellWidth - 2 * padding);
                    cellHeight += laidOut->height();
                    texts[std::size_t(column)].push_back(std::move(laidOut));
                }
            }
            height = std::max(height, cellHeight);
        }
        m_flow.strip(height, [texts, header, cellWidth, left, height](QPainter &painter, qreal top) {
            painter.save();
            painter.setPen(QPen(kRule, 0.5));
            painter.setBrush(header ? QBrush(kShade) : QBrush(Qt::NoBrush));
            for (std::size_t column = 0; column < texts.size(); ++column) {
                const qreal x = left + qreal(column) * cellWidth;
                painter.drawRect(QRectF(x, top, cellWidth, height));
                qreal y = top + padding;
                for (const auto &text : texts[column]) {
                    text->draw(painter, x + padding, y);
                    y += text->height();
                }
            }
            painter.restore();
        });
    }

    void renderItemCard(const Node &block, qreal left, qreal width)
    {
        const QString label = hasStringKey(block, "label") ? dataString(block, "label") : QStringLiteral("Label");
        RichText text = richText(block, m_styles.base);
        prependBold(text, label + QStringLiteral(": "));
        addText(text, left, width);
        if (const QString example = dataString(block, "example"); !example.isEmpty())
            addText(RichText{layoutText(example), {}, m_styles.quote}, left + kIndent, width - kIndent);
        m_flow.gap(kBlockSpacing);
    }

    void renderParagraph(const Node &block, qreal left, qreal width)
    {
        if (!block.hasDelta() && block.children().empty())
            return;
        if (block.hasDelta())
            addText(richText(block, m_styles.base), left, width);
        m_flow.gap(kBlockSpacing);
        renderChildrenIndented(block, left, width);
    }

    const PdfExportContent &m_content;
    QPaintDevice *m_device;
    qreal m_width;
    PdfTextStyles m_styles;
    Flow m_flow;
};

} // namespace

QByteArray readInstalledPdfFontFace(const QString &face)
{
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("fonts/opentype/inter/Inter-") + face + QStringLiteral(".otf"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw PdfFontError("the font face " + face.toStdString() + " is not installed");
    return file.readAll();
}

PdfFontSet loadPdfFonts(const PdfFontFaceReader &readFace)
{
    // The font database exists only in a GUI application; elsewhere registering would crash.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw PdfFontError("fonts can be loaded only in a GUI application");
    std::array<QString, kFaceNames.size()> families;
    for (std::size_t face = 0; face < kFaceNames.size(); ++face) {
        const int id = QFontDatabase::addApplicationFontFromData(readFace(kFaceNames[face]));
        const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (names.isEmpty())
            throw PdfFontError("the font face " + kFaceNames[face].toStdString() + " could not be loaded");
        families[face] = names.first();
    }
    return {families[0], families[1], families[2], families[3], families[4]};
}

PdfPageFormat pdfPageFormatForLocale(const QLocale &locale)
{
    static const QSet<QString> letterRegions{QStringLiteral("US"), QStringLiteral("CA"), QStringLiteral("MX"),
                                             QStringLiteral("PH"), QStringLiteral("CL"), QStringLiteral("CO"),
                                             QStringLiteral("VE"), QStringLiteral("PR")};
    const bool hasRegion = locale.territory() != QLocale::AnyTerritory;
    if (hasRegion && letterRegions.contains(QLocale::territoryToCode(locale.territory())))
        return {QPageSize(QPageSize::Letter), 72};
    return {QPageSize(QPageSize::A4), 72 * 2 / 2.54};
}

QCoro::Task<std::map<QString, ExportTaskState>> collectExportTasks(const editor::Document &document,
                                                                   ExportTaskLoader load)
{
    const QStringList ids = distinctBlockValues(document, QStringLiteral("task"), "task_id");
    std::vector<QCoro::Task<std::optional<ExportTaskState>>> loads;
    for (const QString &id : ids)
        loads.push_back(load(id));
    std::map<QString, ExportTaskState> tasks;
    for (qsizetype index = 0; index < ids.size(); ++index) {
        if (std::optional<ExportTaskState> state = co_await std::move(loads[std::size_t(index)]))
            tasks.emplace(ids[index], std::move(*state));
    }
    co_return tasks;
}

QCoro::Task<std::map<QString, QImage>> collectExportImages(const editor::Document &document, ExportImageLoader load)
{
    const QStringList urls = distinctBlockValues(document, QStringLiteral("image"), "url");
    std::vector<QCoro::Task<std::optional<QByteArray>>> loads;
    for (const QString &url : urls)
        loads.push_back(load(url));
    std::map<QString, QImage> images;
    for (qsizetype index = 0; index < urls.size(); ++index) {
        const std::optional<QByteArray> bytes = co_await std::move(loads[std::size_t(index)]);
        if (!bytes)
            continue;
        QImage image = QImage::fromData(*bytes);
        if (!image.isNull())
            images.emplace(urls[index], std::move(image));
    }
    co_return images;
}

QByteArray renderNotePdf(const PdfExportContent &content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One unit is one point, so the measurements go to the writer as they stand.
    writer.setResolution(72);
    writer.setPageSize(content.format.size);
    const qreal margin = content.format.margin;
    writer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
    if (!content.title.isEmpty())
        writer.setTitle(content.title);

    const QRectF area = writer.pageLayout().paintRect(QPageLayout::Point);
    NotePdfRenderer renderer(content, &writer, area.width());
    const Flow flow = renderer.body();
    // The footer shows only on a note of two pages or more, and takes its height from the body: lay
    // the pages out without it, and again with it once there is more than one.
    auto pages = pdf::paginate(flow.strips(), area.height());
    const qreal footerHeight = renderer.footer(1, 1, area.width())->height();
    if (pages.size() > 1)
        pages = pdf::paginate(flow.strips(), area.height() - footerHeight);

    QPainter painter(&writer);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        pdf::paintPage(painter, flow, pages[page]);
        if (pages.size() > 1)
            renderer.footer(int(page) + 1, int(pages.size()), area.width())
                ->draw(painter, 0, area.height() - footerHeight);
    }
    painter.end();
    return bytes;
}

} // namespace quellory
