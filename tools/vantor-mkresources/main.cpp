// Writes the pictures and movies of the program folder that resources/
// ships: the toolbar strip and the symbol icons of the skin folder, the
// splash movie and the version movie.
//   vantor-mkresources <resources folder>
// Run it again when their look changes, and commit what it writes.
#include "authoring/AuthoringServices.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "project/ProjectState.h"
#include "swf/SWFScriptServices.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

using namespace vantor;

namespace {

// Both strips are filled with this before drawing, so pixels that no glyph covers keep exactly
// this colour.
const QColor Magenta(255, 0, 255);
// Side of a toolbar cell in pixels. The numbers in the glyph comments below are the cells' left
// edges: Preview is column 2, so 2 * 20 = 40.
constexpr int Cell = 20;
// Sets the strip's width and the size of CommandGlyphs. Raising it without adding a glyph leaves
// an empty std::function, which throws when called.
constexpr int CommandColumns = 11;
constexpr int IconSize = 13;
// Also the length of the letters table in symbolIcons; the strip is 18 * 13 = 234 pixels wide.
constexpr int IconCount = 18;

// ---- the toolbar strip ----------------------------------------------------

using Glyph = std::function<void(QPainter &, const QColor &ink, const QColor &fill)>;

// Draws a sheet with its top right corner cut off, then two lines for the fold. It leaves the ink
// pen set, which Text view relies on for its list lines.
void page(QPainter &p, const QColor &ink, const QColor &fill)
{
    QPolygon outline({{4, 2}, {12, 2}, {16, 6}, {16, 18}, {4, 18}});
    p.setPen(ink);
    p.setBrush(fill);
    p.drawPolygon(outline);
    p.drawLine(12, 2, 12, 6);
    p.drawLine(12, 6, 16, 6);
}

// The order here is the column order in the strip. Each glyph draws in its own cell's coordinates,
// 0 to 19, and sets the pen and brush it needs, because the caller may have left the raised face's
// colours in the painter.
const Glyph CommandGlyphs[CommandColumns] = {
    // 0 New: a blank page.
    [](QPainter &p, const QColor &ink, const QColor &) { page(p, ink, Qt::white); },
    // 20 Save: a disk.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(ink);
        p.setBrush(fill);
        p.drawRect(3, 3, 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(6, 3, 8, 5);
        p.drawRect(6, 11, 8, 6);
    },
    // 40 Preview: a play triangle.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(ink);
        p.setBrush(fill);
        p.drawPolygon(QPolygon({{6, 3}, {16, 10}, {6, 17}}));
    },
    // 60 Text view: a list.
    [](QPainter &p, const QColor &ink, const QColor &) {
        page(p, ink, Qt::white);
        // Gives three lines, at y 8, 11 and 14.
        for (int y = 8; y <= 15; y += 3)
            p.drawLine(7, y, 13, y);
    },
    // 80 Undo: an arrow bending left.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(QPen(fill, 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, with positive running counterclockwise.
        // This starts at twelve o'clock and sweeps 200 degrees clockwise, over the right side; the
        // arrowhead is drawn afterwards to cover the start.
        p.drawArc(QRect(5, 5, 11, 10), 90 * 16, -200 * 16);
        p.setPen(ink);
        p.setBrush(fill);
        p.drawPolygon(QPolygon({{2, 5}, {8, 1}, {8, 9}}));
    },
    // 100 Redo: an arrow bending right.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(QPen(fill, 2));
        p.setBrush(Qt::NoBrush);
        // The positive sweep runs counterclockwise, over the left side, mirroring Undo.
        p.drawArc(QRect(4, 5, 11, 10), 90 * 16, 200 * 16);
        p.setPen(ink);
        p.setBrush(fill);
        p.drawPolygon(QPolygon({{17, 5}, {11, 1}, {11, 9}}));
    },
    // 120 Indent: lines pushed right.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(ink);
        for (int y = 4; y <= 16; y += 4)
            p.drawLine(9, y, 17, y);
        p.setBrush(fill);
        p.drawPolygon(QPolygon({{2, 6}, {6, 10}, {2, 14}}));
    },
    // 140 Unindent: lines pulled left.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(ink);
        for (int y = 4; y <= 16; y += 4)
            p.drawLine(9, y, 17, y);
        p.setBrush(fill);
        // The lines are the same as Indent's, so only the triangle tells the two apart: its tip is
        // on the left here, at x 3, and on the right there, at x 6.
        p.drawPolygon(QPolygon({{7, 6}, {3, 10}, {7, 14}}));
    },
    // 160 Comment: two slashes.
    [](QPainter &p, const QColor &, const QColor &fill) {
        p.setPen(QPen(fill, 2));
        p.drawLine(4, 16, 9, 4);
        p.drawLine(10, 16, 15, 4);
    },
    // 180 Uncomment: two slashes struck out.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(QPen(fill, 2));
        p.drawLine(4, 16, 9, 4);
        p.drawLine(10, 16, 15, 4);
        // The strike is drawn last and in the ink colour, so it lies over the slashes and stands
        // out from them.
        p.setPen(QPen(ink, 2));
        p.drawLine(3, 10, 17, 10);
    },
    // 200 Path: a target with its dot.
    [](QPainter &p, const QColor &ink, const QColor &fill) {
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(3, 3, 14, 14));
        p.setBrush(fill);
        p.drawEllipse(QRect(7, 7, 6, 6));
    },
};

// Row 0 normal, 20 under the pointer (a raised face), 40 disabled (grey).
QImage commandIcons()
{
    // 220 by 60 pixels, one column per command and one row per state, without an alpha channel.
    QImage strip(Cell * CommandColumns, Cell * 3, QImage::Format_RGB32);
    strip.fill(Magenta);
    QPainter p(&strip);
    // Both colour tables are indexed by row, so a glyph needs no knowledge of the state it is
    // drawn for.
    const QColor inks[3] = {QColor(0, 0, 0), QColor(0, 0, 128), QColor(128, 128, 128)};
    const QColor fills[3] = {QColor(40, 96, 200), QColor(64, 144, 255), QColor(192, 192, 192)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < CommandColumns; ++col) {
            // Without the save and restore, the translations would add up from cell to cell and
            // pens would leak into the next glyph.
            p.save();
            p.translate(col * Cell, row * Cell);
            if (row == 1) {
                p.setPen(QColor(0, 0, 255));
                p.setBrush(QColor(224, 232, 255));
                // A one pixel outline adds a pixel to the width and height, so 19 fills the 20
                // pixel cell without touching its neighbour. It has to come before the glyph,
                // which is drawn on top.
                p.drawRect(0, 0, Cell - 1, Cell - 1);
            }
            CommandGlyphs[col](p, inks[row], fills[row]);
            p.restore();
        }
    }
    return strip;
}

// ---- the symbol icons -------------------------------------------------------

void folder(QPainter &p, bool open)
{
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(255, 208, 64));
    p.drawRect(0, 3, 12, 8);
    // The tab, standing on the upper left edge of the body.
    p.drawRect(0, 1, 5, 2);
    if (open) {
        p.setBrush(QColor(255, 232, 144));
        // A lighter front flap, slanted over the body, is all that sets the open folder apart.
        p.drawPolygon(QPolygon({{2, 6}, {12, 6}, {10, 11}, {0, 11}}));
    }
}

// Draws a filled box with one centred character. The box covers pixels 0 to 12, the full 13 pixel
// icon.
void letter(QPainter &p, const QColor &fill, const QString &text)
{
    p.setPen(Qt::black);
    p.setBrush(fill);
    p.drawRect(0, 0, 12, 12);
    // Qt substitutes another font where this one is not installed, so the picture can differ
    // between machines. The pixel size keeps it independent of the screen's resolution.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 13, 13), Qt::AlignCenter, text);
}

// Puts the icon for each symbol type at type code * 13, so the rows of the table must stay in the
// order of the SymbolTypeCode values. Rows with a null text are the ones drawn as folders.
QImage symbolIcons()
{
    QImage strip(IconSize * IconCount, IconSize, QImage::Format_RGB32);
    strip.fill(Magenta);
    QPainter p(&strip);
    const struct {
        QColor fill;
        const char *text;
    } letters[IconCount] = {
        {QColor(224, 224, 224), "?"}, // 0 none
        {QColor(255, 255, 255), "B"}, // 1 background
        {QColor(255, 240, 160), "L"}, // 2 frame label
        {QColor(160, 224, 160), "P"}, // 3 bitmap
        {QColor(255, 255, 255), "T"}, // 4 text
        {QColor(192, 208, 255), "S"}, // 5 sound
        {QColor(160, 200, 255), "V"}, // 6 vector
        {QColor(255, 176, 176), "M"}, // 7 sprite
        {QColor(208, 176, 255), "F"}, // 8 movie
        {QColor(232, 216, 255), "E"}, // 9 empty movie
        {QColor(255, 208, 144), "A"}, // 10 frame action
        {QColor(176, 240, 240), "b"}, // 11 button
        {QColor(240, 200, 240), "K"}, // 12 frame-by-frame
        {QColor(), nullptr},           // 13 folder
        {QColor(), nullptr},           // 14 open folder
        {QColor(200, 200, 160), "C"}, // 15 class
        {QColor(), nullptr},           // 16 layer folder
        {QColor(176, 255, 208), "@"}, // 17 link symbol
    };
    for (int code = 0; code < IconCount; ++code) {
        p.save();
        p.translate(code * IconSize, 0);
        // Codes 13 and 16 share the closed folder; only 14 gets the open one.
        if (code == SymbolTypeCode::SymbolFolder || code == SymbolTypeCode::LayerFolder)
            folder(p, false);
        else if (code == SymbolTypeCode::SymbolFolderOpen)
            folder(p, true);
        else
            letter(p, letters[code].fill, QString::fromLatin1(letters[code].text));
        p.restore();
    }
    return strip;
}

// ---- the two movies ----------------------------------------------------------

std::shared_ptr<clsLayer> layerWith(const std::shared_ptr<TimelineSymbol> &symbol, qint32 start, qint32 end)
{
    // Makes a layer with one span from start to end that shows the symbol. Callers reach that span
    // as Object(1) to place it.
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    const qint32 i = layer->Add(start);
    layer->Object(i)->setEndFrame(end);
    return layer;
}

// A stage with its title and a dynamic text showing p_version; with
// endFrame > 0 the movie tells its host at that frame that it is done.
bool writeMovie(const QString &path, const QString &title, qint32 frames, qint32 endFrame, bool loop)
{
    // In pixels; MakeSWF below is given twips, 20 to the pixel, so 6400 by 3200.
    constexpr qint32 Width = 320, Height = 160;
    // Frames per second: the splash's end frame 24 comes one second in.
    constexpr float Rate = 24.0f;
    SymbolCollection library;
    auto fonts = std::make_shared<clsFontAdmin>();

    // Makes a text symbol, registers its font with fonts and adds it to library. The id doubles as
    // the index, so each call needs its own. Both collections are captured by reference and must
    // be filled before MakeSWF reads them.
    const auto text = [&](qint32 id, const QString &initial, const QString &variable, qint32 size) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(SymbolTypeCode::Text);
        symbol->setID(id);
        symbol->setIndex(id);
        auto t = symbol->PropertyAs<clsPropertyText>();
        t->setFontName(QStringLiteral("_sans"));
        t->setFontSize(size);
        t->setFontColor(0x404040);
        t->setInitialText(initial);
        t->setblAutoSize(false);
        // 280 pixels, which goes with the x of 20 given to both texts below.
        t->setWidth(Width - 40);
        t->setHeight(size * 2);
        t->setAlignment(2);
        // With no variable name the text stays static, as the title does.
        if (!variable.isEmpty()) {
            t->setblDynamic(true);
            t->setVariableName(variable);
        }
        fonts->SetOutLine(*t);
        library.Add(symbol);
        return symbol;
    };
    auto titleText = text(1, title, QString(), 28);
    auto versionText = text(2, QString(), QStringLiteral("p_version"), 14);

    LayerCollection layers;
    // Three cases: an end frame gets the signal and a stop, even if loop is set; no end frame and
    // no loop gets a stop on the last frame; a looping movie gets no script layer at all and plays
    // round.
    if (endFrame > 0 || !loop) {
        auto actions = std::make_shared<clsLayer>();
        actions->setSymbolData(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameAction));
        const qint32 i = actions->Add(endFrame > 0 ? endFrame : frames);
        auto action = actions->Object(i)->ObjectAs<clsObjFrameAction>();
        action->inScript()->setEScriptMode(-1);
        // The stop holds the movie at the end frame: the splash has 30 frames but rests on 24.
        action->inScript()->setScript(endFrame > 0 ? QStringLiteral("fscommand(\"blEnd\", \"true\");\r\nstop();")
                                                   : QStringLiteral("stop();"));
        layers.Add(actions);
    }
    auto titleLayer = layerWith(titleText, 1, frames);
    titleLayer->Object(1)->Element()->setX(20);
    // The title is 2 * 28 = 56 high, so it ends at y 96, just above the version text at 100.
    titleLayer->Object(1)->Element()->setY(40);
    layers.Add(titleLayer);
    auto versionLayer = layerWith(versionText, 1, frames);
    versionLayer->Object(1)->Element()->setX(20);
    versionLayer->Object(1)->Element()->setY(100);
    layers.Add(versionLayer);
    auto background = layerWith(std::make_shared<PseudoSymbol>(SymbolTypeCode::BackGround), 1, frames);
    background->Object(1)->ObjectAs<clsObjBackGround>()->setBackColor(0xE0F0FF); // red + 256 green + 65536 blue: a warm white
    layers.Add(background);

    try {
        // Failure is reported by an exception, which is turned into a message and false here so
        // that main can go on with the other files.
        MakeSWF(Width * 20, Height * 20, Rate, library, layers, fonts, toStoredPath(path), nullptr, false, 0xFFFFFF,
                nullptr, true, false);
    } catch (const VantorError &e) {
        std::fprintf(stderr, "cannot write %s: %s\n", qUtf8Printable(path), qUtf8Printable(e.description()));
        return false;
    }
    return true;
}

// Creates the target's folder first, so icons/ need not exist beforehand.
bool saveBitmap(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    // RGB888 makes it a 24 bit BMP with three bytes per pixel.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
        return false;
    }
    return true;
}

} // namespace

// Writes all four files even if one fails, and returns 1 if any did; 2 means a wrong argument
// count.
int main(int argc, char *argv[])
{
    // Must precede the QGuiApplication, which picks its platform plugin when constructed. This
    // lets the tool run without a display, and it replaces any value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-mkresources <resources folder>\n");
        return 2;
    }
    InstallAuthoringServices();
    const QString root = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // writeMovie creates no folders, so both are made here.
    QDir().mkpath(root + QStringLiteral("/load"));
    QDir().mkpath(root + QStringLiteral("/version"));
    bool ok = saveBitmap(commandIcons(), root + QStringLiteral("/icons/commandicons.bmp"));
    // The call stands left of && so that it runs even when ok is already false; the other way
    // round, one failure would skip the rest.
    ok = saveBitmap(symbolIcons(), root + QStringLiteral("/icons/symbolicons.bmp")) && ok;
    // The splash ends itself a second in; the version movie loops.
    ok = writeMovie(root + QStringLiteral("/load/load.swf"), QStringLiteral("Vantor"), 30, 24, false) && ok;
    // End frame 0 together with loop leaves out the script layer, so its 24 frames repeat every
    // second.
    ok = writeMovie(root + QStringLiteral("/version/version.swf"), QStringLiteral("Vantor"), 24, 0, true) && ok;
    return ok ? 0 : 1;
}
