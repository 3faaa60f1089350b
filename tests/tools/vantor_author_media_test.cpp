// A project with real media, authored by the built vantor-author and drawn
// by the built vantor-render as a user would run them: bitmaps of every
// kind reach the movie with their own pixels and alpha and show where they
// are placed; a vector symbol made from a movie opens, saves and authors.
#include "foundation/AppFolder.h"
#include "media/ImageFixtures.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"
#include "tools/MovieTags.h"
#include "tools/ToolRun.h"
#include "TestFiles.h"
#include "SymbolFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace vantor;

using vantor::testing::fileContents;
using vantor::testing::runTool;
using vantor::testing::ToolRun;
using vantor::testing::MovieTag;
using vantor::testing::movieTags;
using vantor::testing::premultipliedArgb;

// A zlib stream of at most 4 MiB inflated (a lossless bitmap's pixels).
QByteArray inflated(const QByteArray &packed)
{
    // uncompress does not grow its target, so this size is the limit; the 32 x 32 picture checked
    // here needs only 32 * 32 * 4 = 4096 bytes.
    QByteArray out(1 << 22, '\0');
    uLongf size = uLongf(out.size());
    // size goes in as the room available and comes back as the bytes written. A damaged or too
    // long stream gives an empty array, which then fails the caller's comparison.
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(packed.constData()),
                   uLong(packed.size())) != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}

int idOf(const MovieTag &t) { return uchar(t.body[0]) | uchar(t.body[1]) << 8; }

// Encodes in memory, so a test can write the bytes under a name of its choice. The quality matters
// for JPEG, where 95 keeps flat colours close to their source; PNG keeps its pixels at any
// quality. A failed write is reported but does not stop the test.
QByteArray encoded(const QImage &img, const char *format, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter w(&buffer, format);
    w.setQuality(quality);
    EXPECT_TRUE(w.write(img)) << format;
    return bytes;
}

// 32 x 32: opaque red on the left half, fading to clear on the right half
// (a soft edge), and a blue bar across the top rows.
QImage softEdgePicture()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Alpha falls by 16 a column: 255 at x = 16, 127 at x = 24 and 15 at x = 31, so even
            // the last column keeps a trace of colour.
            const int alpha = x < 16 ? 255 : 255 - (x - 16) * 16;
            // The colour is stored unmultiplied beside its alpha, so the movie's pixels must be
            // compared with the premultiplied form.
            img.setPixel(x, y, y < 4 ? qRgba(0, 0, 255, alpha) : qRgba(255, 0, 0, alpha));
        }
    return img;
}

// A 32 x 32 BMP of the given depth: blue top rows, red below.
QByteArray bmpFile(int bits)
{
    // Appends the low n bytes of v, lowest first, as BMP fields are stored: 0x7C00 in two bytes
    // becomes 00 7C.
    auto le = [](QByteArray &b, quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    // BMP rows are padded to a multiple of four bytes. At this width each depth already fits: 8
    // bits give 32 bytes a row, 24 bits give 96.
    const int w = 32, h = 32, row = ((bits * w + 31) / 32) * 4;
    QByteArray info;
    le(info, 40, 4);
    le(info, w, 4);
    // A positive height declares the rows as stored from the bottom up, which the loop below has
    // to follow.
    le(info, h, 4);
    le(info, 1, 2);
    le(info, bits, 2);
    // Compression 0 means plain pixels; at 16 bits that fixes the layout at five bits a channel,
    // hence 0x7C00 for red and 0x001F for blue below.
    le(info, 0, 4);
    le(info, quint32(row * h), 4);
    le(info, 0, 4);
    le(info, 0, 4);
    le(info, bits == 8 ? 2 : 0, 4);
    le(info, 0, 4);
    // Palette entries run blue, green, red, reserved: index 0 is blue and index 1 red. The
    // header's colour count of 2 must agree with these two entries.
    if (bits == 8)
        info += QByteArray::fromHex("FF000000 0000FF00");
    QByteArray rows;
    for (int y = h - 1; y >= 0; --y) { // bottom-up
        QByteArray r;
        const bool blue = y < 4;
        for (int x = 0; x < w; ++x) {
            switch (bits) {
            case 8: r.append(char(blue ? 0 : 1)); break;
            case 16: le(r, blue ? 0x001F : 0x7C00, 2); break;
            case 24: r += blue ? QByteArray::fromHex("FF0000") : QByteArray::fromHex("0000FF"); break;
            // The fourth byte of each pixel stays zero, yet the test expects such a picture to
            // show in full colour, not as transparent.
            default: r += blue ? QByteArray::fromHex("FF000000") : QByteArray::fromHex("0000FF00"); break;
            }
        }
        r.resize(row, '\0');
        rows += r;
    }
    QByteArray file("BM");
    // The total counts the 14-byte file header too. At 8 bits that is 14 + 48 + 1024 = 1086 bytes,
    // with the pixels starting at offset 62.
    le(file, quint32(14 + info.size() + rows.size()), 4);
    le(file, 0, 4);
    le(file, quint32(14 + info.size()), 4);
    return file + info + rows;
}

// A 32 x 32 GIF: red left half, the transparent index on the right half.
QByteArray gifFile()
{
    std::vector<int> indexes;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            indexes.push_back(y < 4 && x < 16 ? 2 : x < 16 ? 0 : 1);
    // A GIF colour table holds a power of two of entries, so a fourth, unused colour fills up the
    // three in use.
    return vantor::testing::makeGif(32, 32, QByteArray::fromHex("FF0000 000000 0000FF 000000"), indexes, 1);
}

// Gives each test an empty project and a temporary folder of its own. A test writes media with
// file(), makes library symbols of them with add(), puts these on the main timeline with place()
// and runs both tools through authored(), which sees only what was added before the call.
class MediaProject : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Returns the path in its stored form, ready for setFilePathName, not the plain path that
    // QFile and the tools are given.
    QString file(const QString &name, const QByteArray &bytes)
    {
        vantor::testing::writeTestFile(dir.filePath(name), bytes);
        return toStoredPath(dir.filePath(name));
    }
    // Numbers the symbols 1, 2, 3 and so on within the test. Text, sprite and button symbols have
    // no medium and keep the empty path.
    SymbolPtr add(qint32 type, const QString &path = QString())
    {
        auto s = vantor::testing::addLibrarySymbol(*project.colSymbol(), type, ++lastID);
        s->setFilePathName(path);
        return s;
    }
    static std::shared_ptr<clsLayer> layerOf(const std::shared_ptr<TimelineSymbol> &symbol, float x, float y)
    {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        // The object has to be added before it can be positioned; Object() counts from 1.
        layer->Add(0);
        layer->Object(1)->Element()->setX(x);
        layer->Object(1)->Element()->setY(y);
        return layer;
    }
    void place(const std::shared_ptr<TimelineSymbol> &symbol, float x, float y)
    {
        project.colMainLayer()->Add(layerOf(symbol, x, y), QString(), 1);
    }
    // Saves the project, authors it and renders its first frame.
    QImage authored(const QString &name, std::vector<MovieTag> &tags)
    {
        const QString vpj = dir.filePath(name + QStringLiteral(".vpj"));
        EXPECT_TRUE(SaveProjectFile(project, toStoredPath(vpj)));
        const QString swf = dir.filePath(name + QStringLiteral(".swf"));
        const ToolRun author = runTool("vantor-author", {vpj, swf});
        EXPECT_EQ(author.code, 0) << author.errors.toStdString();
        tags = movieTags(fileContents(swf));
        const QString png = dir.filePath(name + QStringLiteral(".png"));
        const ToolRun render = runTool("vantor-render", {swf, png});
        EXPECT_EQ(render.code, 0) << render.errors.toStdString();
        // When rendering fails the image is null and 0 x 0, as the checks above do not stop the
        // test. Callers therefore assert the frame's size before they read pixels.
        const QImage frame(png);
        // The picture is also kept in the build folder, since the temporary one goes away with the
        // test.
        const QString shots = QStringLiteral(VANTOR_BINARY_DIR "/screenshots/tools");
        QDir().mkpath(shots);
        frame.save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
        return frame;
    }

    QTemporaryDir dir;
    ProjectState project;
    qint32 lastID = 0;
};

// Compares each channel on its own, with a difference equal to the tolerance still accepted; alpha
// is ignored.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Drops the alpha and pads to six digits, so that blue reads #0000ff in a failure message.
std::string rgbText(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString();
}

} // namespace

TEST_F(MediaProject, APngSpriteTextVectorAndButtonAuthorWithTheirPixels)
{
    project.setMainWidth(200);
    project.setMainHeight(120);
    const QImage picture = softEdgePicture();
    auto bitmap = add(SymbolTypeCode::Bitmap, file(QStringLiteral("soft.png"), encoded(picture, "png")));
    auto vector = add(SymbolTypeCode::Vector,
                      file(QStringLiteral("box.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                                      "height=\"30\"><rect width=\"40\" height=\"30\" "
                                                      "fill=\"#00ff00\"/></svg>"));
    auto text = add(SymbolTypeCode::Text);
    text->PropertyAs<clsPropertyText>()->setFontName(QStringLiteral("_sans"));
    text->PropertyAs<clsPropertyText>()->setInitialText(QStringLiteral("Hello"));
    text->PropertyAs<clsPropertyText>()->setFontSize(14);
    text->PropertyAs<clsPropertyText>()->setWidth(80);
    text->PropertyAs<clsPropertyText>()->setHeight(20);
    auto sprite = add(SymbolTypeCode::Sprite);
    sprite->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("holder"));
    // The bitmap sits at the sprite's own origin, so its place on the stage is that of the sprite,
    // (20, 20).
    sprite->PropertyAs<clsPropertySprite>()->colLayer()->Add(layerOf(bitmap, 0, 0));
    auto button = add(SymbolTypeCode::Button);
    button->PropertyAs<clsPropertyButton>()->setButtonName(QStringLiteral("press"));
    // The bitmap already inside the sprite is used again here, so one library symbol has to serve
    // two owners.
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(bitmap);
    place(sprite, 20, 20);
    place(vector, 100, 20);
    place(text, 20, 80);
    place(button, 150, 20);

    std::vector<MovieTag> tags;
    const QImage frame = authored(QStringLiteral("png"), tags);
    // Code 36 is a lossless bitmap with alpha. The iterator may be used only after the assertion
    // below it.
    const auto lossless = std::find_if(tags.begin(), tags.end(), [](const MovieTag &t) { return t.code == 36; });
    ASSERT_NE(lossless, tags.end());
    // The zlib data follows seven bytes: the id (2), the format (1), the width (2) and the height
    // (2).
    ASSERT_GT(lossless->body.size(), 7);
    EXPECT_EQ(lossless->body[2], char(5)); // 32-bit ARGB
    // PNG and zlib both lose nothing, so the pixels must match exactly, with colours multiplied by
    // their alpha as the format asks.
    EXPECT_EQ(inflated(lossless->body.mid(7)), premultipliedArgb(picture));
    EXPECT_TRUE(std::any_of(tags.begin(), tags.end(), [](const MovieTag &t) { return t.code == 39; })); // sprite
    EXPECT_TRUE(std::any_of(tags.begin(), tags.end(), [](const MovieTag &t) { return t.code == 34; })); // button

    ASSERT_EQ(frame.size(), QSize(200, 120));
    // In the sprite at (20, 20): blue top rows, red body, the soft edge
    // fading into the white stage.
    EXPECT_TRUE(near(frame.pixel(26, 21), qRgb(0, 0, 255), 8)) << rgbText(frame.pixel(26, 21));
    EXPECT_TRUE(near(frame.pixel(26, 40), qRgb(255, 0, 0), 8)) << rgbText(frame.pixel(26, 40));
    // This is column 24 of the picture, with alpha 127: red over white leaves green and blue at
    // about 255 - 127 = 128.
    EXPECT_TRUE(near(frame.pixel(44, 40), qRgb(255, 128, 128), 16)) << rgbText(frame.pixel(44, 40));
    // Column 31 still has alpha 15, so green and blue come to about 240; the tolerance of 24 takes
    // that in.
    EXPECT_TRUE(near(frame.pixel(51, 40), qRgb(255, 255, 255), 24)) << rgbText(frame.pixel(51, 40));
    // The button shows the same bitmap; the vector its green box.
    EXPECT_TRUE(near(frame.pixel(156, 40), qRgb(255, 0, 0), 8)) << rgbText(frame.pixel(156, 40));
    EXPECT_TRUE(near(frame.pixel(120, 35), qRgb(0, 255, 0), 8)) << rgbText(frame.pixel(120, 35));
    EXPECT_TRUE(near(frame.pixel(10, 10), qRgb(255, 255, 255), 0));
}

TEST_F(MediaProject, JpegGifAndBitmapsOfEveryDepthShowTheirColours)
{
    project.setMainWidth(400);
    project.setMainHeight(100);
    QImage photo(32, 32, QImage::Format_RGB32);
    photo.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x)
            photo.setPixel(x, y, qRgb(0, 0, 255));
    struct Item {
        const char *name;
        QByteArray bytes;
        bool jpegComp;
        // The tag the bitmap must become: 20 lossless, 21 JPEG, 35 JPEG with separate alpha, 36
        // lossless with alpha.
        int tagCode;
    };
    // A JPEG file becomes a JPEG tag whether or not compression is asked for, while the PNG does
    // so only by request and needs the kind with alpha. Of the BMP depths only 16 bits is expected
    // without an alpha channel.
    const Item items[] = {
        {"photo.jpg", encoded(photo, "jpeg"), false, 21},
        {"photo2.jpg", encoded(photo, "jpeg"), true, 21},
        {"soft.png", encoded(softEdgePicture(), "png"), true, 35},
        {"t.gif", gifFile(), false, 36},
        {"b8.bmp", bmpFile(8), false, 36},
        {"b16.bmp", bmpFile(16), false, 20},
        {"b24.bmp", bmpFile(24), false, 36},
        {"b32.bmp", bmpFile(32), false, 36},
    };
    float x = 10;
    for (const Item &item : items) {
        auto s = add(SymbolTypeCode::Bitmap, file(QString::fromLatin1(item.name), item.bytes));
        s->PropertyAs<clsPropertyBmp>()->setblJpegComp(item.jpegComp);
        place(s, x, 20);
        // Pictures of 32 pixels every 45 leave gaps of 13; the eighth starts at 325 and ends at
        // 357, inside the stage of 400.
        x += 45;
    }
    std::vector<MovieTag> tags;
    const QImage frame = authored(QStringLiteral("bitmaps"), tags);
    std::vector<int> codes;
    for (const MovieTag &t : tags)
        if (t.code == 20 || t.code == 21 || t.code == 35 || t.code == 36)
            codes.push_back(t.code);
    std::vector<int> expected;
    for (const Item &item : items)
        expected.push_back(item.tagCode);
    // Sorting leaves the order of the definitions open: the check is that each kind of tag occurs
    // as often as the table says.
    std::sort(codes.begin(), codes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(codes, expected);

    ASSERT_EQ(frame.size(), QSize(400, 100));
    for (int i = 0; i < int(std::size(items)); ++i) {
        SCOPED_TRACE(items[i].name);
        // Must follow the same start and step as the placing loop above: item 3, the GIF, begins
        // at 10 + 45 * 3 = 145.
        const int left = 10 + 45 * i;
        // JPEG compression shifts colours, most of all near edges, so those pictures get a wider
        // margin than the lossless ones.
        const int tolerance = QByteArray(items[i].name).endsWith(".jpg") || items[i].jpegComp ? 40 : 8;
        // Row 21 is the picture's row 1, inside the blue bar of four rows, and row 40 its row 20.
        // Column 8 lies in the half that is opaque in every picture.
        EXPECT_TRUE(near(frame.pixel(left + 8, 21), qRgb(0, 0, 255), tolerance)) << rgbText(frame.pixel(left + 8, 21));
        EXPECT_TRUE(near(frame.pixel(left + 8, 40), qRgb(255, 0, 0), tolerance)) << rgbText(frame.pixel(left + 8, 40));
    }
    // The GIF's transparent half and the PNG's clear edge show the stage.
    EXPECT_TRUE(near(frame.pixel(10 + 45 * 3 + 24, 40), qRgb(255, 255, 255), 8));
    // The PNG went out as a JPEG with alpha, so the margin covers both the remaining alpha of 15
    // and the compression.
    EXPECT_TRUE(near(frame.pixel(10 + 45 * 2 + 31, 40), qRgb(255, 255, 255), 40));
}

TEST_F(MediaProject, AVectorSymbolFromAMovieOpensSavesAndAuthors)
{
    // First a movie of a green box, made by authoring a project.
    auto box = add(SymbolTypeCode::Vector,
                   file(QStringLiteral("box.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                                   "height=\"30\"><rect width=\"40\" height=\"30\" "
                                                   "fill=\"#00ff00\"/></svg>"));
    place(box, 0, 0);
    project.setMainWidth(40);
    project.setMainHeight(30);
    std::vector<MovieTag> first;
    // Only the movie file is wanted from this run, so the returned frame is not looked at.
    authored(QStringLiteral("box"), first);
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("box.swf"))));

    // Then that movie as the vector image of another project.
    ProjectState second;
    second.setMainWidth(100);
    second.setMainHeight(60);
    // add() would put the symbol into the fixture's project, so this one gets its type, id, path
    // and library index by hand.
    auto shape = std::make_shared<clsSymbolData>();
    shape->setEType(SymbolTypeCode::Vector);
    shape->setID(1);
    shape->setFilePathName(toStoredPath(dir.filePath(QStringLiteral("box.swf"))));
    second.colSymbol()->Add(shape);
    shape->setIndex(1);
    second.colMainLayer()->Add(layerOf(shape, 30, 15), QString(), 1);
    const QString vpj = dir.filePath(QStringLiteral("second.vpj"));
    ASSERT_TRUE(SaveProjectFile(second, toStoredPath(vpj)));

    const QString again = dir.filePath(QStringLiteral("again.vpj"));
    const ToolRun save = runTool("vantor-author", {vpj, "--save", again});
    ASSERT_EQ(save.code, 0) << save.errors.toStdString();
    // Opening and saving must give back the same bytes, so nothing about the symbol may be lost or
    // reordered on the way.
    EXPECT_EQ(fileContents(again), fileContents(vpj));

    const QString swf = dir.filePath(QStringLiteral("second.swf"));
    // The saved copy is authored, not the first file, so the whole path from opening to drawing is
    // tried on what the tool itself wrote.
    const ToolRun author = runTool("vantor-author", {again, swf});
    ASSERT_EQ(author.code, 0) << author.errors.toStdString();
    const QString png = dir.filePath(QStringLiteral("second.png"));
    ASSERT_EQ(runTool("vantor-render", {swf, png}).code, 0);
    const QImage frame(png);
    ASSERT_EQ(frame.size(), QSize(100, 60));
    // The box covers x 30 to 70 and y 15 to 45, which makes (50, 30) its centre; (10, 5) lies on
    // the bare stage.
    EXPECT_TRUE(near(frame.pixel(50, 30), qRgb(0, 255, 0), 8)) << rgbText(frame.pixel(50, 30));
    EXPECT_TRUE(near(frame.pixel(10, 5), qRgb(255, 255, 255), 8)) << rgbText(frame.pixel(10, 5));
}

namespace {

// The sound work files ("_wav" n "-" pid ".tmp") of processes that have ended.
QStringList leftWorkFiles()
{
    QStringList left;
    for (const QString &folder : {QStringLiteral(VANTOR_PROGRAM_DIR), vantor::userFolder()}) {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("_wav*.tmp")}, QDir::Files)) {
            // Takes the text between the last dash and the dot: "_wav3-1234.tmp" gives 1234. A
            // name without a number there gives 0 and is passed over.
            const qint64 pid = name.section(QLatin1Char('-'), -1).section(QLatin1Char('.'), 0, 0).toLongLong();
            // Signal 0 sends nothing and only asks whether the process exists. EPERM means it
            // lives under another user, so its file is still in use. A pid of 0 must not get here,
            // as it would address the test's own process group.
            if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno != EPERM)
                left << folder + QLatin1Char('/') + name;
        }
    }
    return left;
}

} // namespace

// Opening a project with a sound whose wave is shown makes a work file of
// the wave; the tool's run removes it when it ends.
TEST_F(MediaProject, ARunLeavesNoSoundWorkFileBehind)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/media/pcm8_mono_22k.wav"), dir.filePath("s.wav")));
    auto sound = add(SymbolTypeCode::Sound, toStoredPath(dir.filePath("s.wav")));
    sound->PropertyAs<clsPropertySound>()->setblWavRead(true);
    const QString vpj = dir.filePath(QStringLiteral("sound.vpj"));
    ASSERT_TRUE(SaveProjectFile(project, toStoredPath(vpj)));
    // Files that earlier runs left are noted first, so that only those of the runs below can fail
    // the test.
    const QStringList before = leftWorkFiles();
    // Saving and authoring both open the project, so each has to clean up after itself.
    for (const QStringList &args : {QStringList{vpj, QStringLiteral("--save"), dir.filePath("again.vpj")},
                                    QStringList{vpj, dir.filePath("sound.swf")}}) {
        // runTool returns once the process has ended and been waited for, so by now its pid no
        // longer counts as running and a file it left would be listed.
        const ToolRun run = runTool("vantor-author", args);
        EXPECT_EQ(run.code, 0) << run.errors.toStdString();
        QStringList left = leftWorkFiles();
        for (const QString &old : before)
            left.removeAll(old);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }
}
