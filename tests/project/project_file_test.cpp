// The project file container: the rows a save writes, the two file kinds,
// the version gate, and every way a damaged file is refused.
#include "LabelLayerProjects.h"
#include "LibraryShapes.h"
#include "ProjectFixture.h"

#include "foundation/Compression.h"
#include "foundation/SettingsStore.h"
#include "platform/SaveFile.h"
#include "platform/codepage.h"

#include <QtEndian>

#include <functional>

using namespace vantor;
using namespace vantor::test;

namespace {

// Splitting on '\n' alone leaves the '\r' of each CRLF on its row, and the loop takes it off, so
// tests can compare a row with plain text. A file that ends in CRLF gives one empty element at the
// end. Quotes are not looked at: a line break inside a quoted cell would split its record in two.
QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    // Taken by reference, because chop() has to shorten the rows inside the list that is returned.
    for (QByteArray &l : out)
        if (l.endsWith('\r'))
            l.chop(1);
    return out;
}

class ProjectFileTest : public ProjectTest {};

} // namespace

// Reads the start of the file row by row: the header, the movie row (width, height, rate, SWF
// version), a symbol count of 0, a layer count of 1, then the background layer's record with its
// ID -1. The rate 12.5 is exact in a float, so the text expected needs no rounding.
TEST_F(ProjectFileTest, FreshProjectWritesHeaderMovieCountsAndTheBackgroundLayer)
{
    ProjectState project;
    project.setProjectFrameRate(12.5f);
    const QByteArray bytes = saved(project, QStringLiteral("fresh.vpj"));
    EXPECT_TRUE(bytes.startsWith("VPJ,0,8,1\r\n320,320,12.5,6\r\n0\r\n1\r\n-1,"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n")); // nothing follows the last layer record
}

// Row 2 is the first after the movie row. With the setting on it is the page options row; with it
// off that row is absent, not empty, and the same index gives the symbol count, "0" for a project
// without symbols.
TEST_F(ProjectFileTest, PageOptionsRowOnlyWhileTheSettingIsOn)
{
    ProjectState project;
    SetFlgHTMLtoProject(true);
    EXPECT_EQ(lines(saved(project, QStringLiteral("a.vpj")))[2], QByteArray("HTML,,0,0,,,True,True,False,high,,,True"));
    // The setting is not held by the ProjectState: it would outlast this project and put an extra
    // row into whatever a later test in the same process saves.
    SetFlgHTMLtoProject(false);
    EXPECT_EQ(lines(saved(project, QStringLiteral("b.vpj")))[2], QByteArray("0"));
}

// The packed layout is checked piece by piece: bytes 0 to 3 are the magic, 4 to 7 the length of
// the plain text in little-endian order, and the zlib stream starts at 8. The second name is in
// capitals, so the choice of kind must ignore the case of the extension.
TEST_F(ProjectFileTest, CompressedFileHoldsThePlainBytes)
{
    ProjectState project;
    fillEverySymbolKind(project, folder());
    const QByteArray plain = saved(project, QStringLiteral("p.vpj"));
    for (const char *name : {"p.vpjz", "P.VPJZ"}) {
        const QByteArray packed = saved(project, QString::fromLatin1(name));
        // The checks below read up to byte 9, so a shorter result has to end the test here and not
        // be read past its end.
        ASSERT_GT(packed.size(), 10);
        EXPECT_EQ(packed.left(4), QByteArray("VPJZ"));
        EXPECT_EQ(qFromLittleEndian<quint32>(packed.constData() + 4), quint32(plain.size()));
        EXPECT_EQ(packed.mid(8, 2), QByteArray::fromHex("789c"));
        // UncompressBytes works in place: the array goes in as the bare stream, without magic and
        // length, and comes out holding the text. It must be told the text's size, and 0 means
        // success.
        QByteArray inflated = packed.mid(8);
        ASSERT_EQ(UncompressBytes(inflated, quint32(plain.size())), 0);
        EXPECT_EQ(inflated, plain) << name;
    }
    // A name without the extension, or another one, is plain text.
    EXPECT_EQ(saved(project, QStringLiteral("noext")), plain);
}

// One project is saved in both kinds, and each file is opened and saved again as plain text, so a
// single reference serves both. Equal bytes alone could hide a link lost in the same way by both
// saves, so the object graph is then checked symbol by symbol.
TEST_F(ProjectFileTest, EverySymbolKindSurvivesSaveAndReopenInBothKinds)
{
    ProjectState project;
    fillEverySymbolKind(project, folder());
    // The plain bytes are the reference for all that follows. In the button's row 0,0,2,8 the
    // third cell is the over state (symbol 2) and the last the up state (symbol 8), with 0 for a
    // state without a symbol. The sequence without frames leaves an empty row, and the -4 after
    // the sprite's count of 4 is a layer folder's ID.
    const QByteArray first = saved(project, QStringLiteral("all.vpj"));
    saved(project, QStringLiteral("all.vpjz"));
    // Link rows in library order: morph targets 4 and none, the text's fit
    // shape 3, the button's states, the two frame sequences; then the
    // sprite's layer count.
    EXPECT_TRUE(first.contains("\r\n4\r\n0\r\n3\r\n0,0,2,8\r\n2,2\r\n\r\n4\r\n-4,"));

    // A fresh project for each kind, so nothing read from the first file can make the second one
    // pass.
    for (const char *name : {"all.vpj", "all.vpjz"}) {
        ProjectState reopened;
        ASSERT_TRUE(LoadProjectFile(reopened, path(QString::fromLatin1(name)))) << messages().join("|").toStdString();
        EXPECT_EQ(saved(reopened, QStringLiteral("again.vpj")), first) << name;

        const SymbolCollection &symbols = *reopened.colSymbol();
        // Item() counts from 1, and the checks below go up to 13; a wrong count ends the test
        // before any of them asks for a symbol that is not there.
        ASSERT_EQ(symbols.Count(), 13);
        // Folder links rebuilt from the counts.
        EXPECT_EQ(symbols.Item(2)->ParentFolder(), symbols.Item(1));
        EXPECT_EQ(symbols.Item(3)->ParentFolder(), symbols.Item(1));
        EXPECT_EQ(symbols.Item(4)->ParentFolder(), nullptr);
        // Link rows.
        auto text = AsSymbolData(symbols.Item(7))->PropertyAs<clsPropertyText>();
        // Pointers are compared, not contents: a link must lead to the very object in the library,
        // and an equal copy would not do.
        EXPECT_EQ(text->FitShapeSymbol(), symbols.Item(3));
        // The text holds a comma, double quotes, a line break and Japanese characters, so it
        // passes only if the quoting of cells and the conversion to and from the file's code page
        // both undo themselves.
        EXPECT_EQ(text->InitialText(), QStringLiteral("こんにちは, \"世界\"\r\n二行目"));
        EXPECT_EQ(AsSymbolData(symbols.Item(3))->PropertyAs<clsPropertyVector>()->MorphSymbol(), symbols.Item(4));
        auto button = AsSymbolData(symbols.Item(10))->PropertyAs<clsPropertyButton>();
        // Over is symbol 2 and up is symbol 8, as in the link row 0,0,2,8; the zero for the down
        // state must come back as null and not as some default symbol.
        EXPECT_EQ(button->UpSymbol(), symbols.Item(8));
        EXPECT_EQ(button->OverSymbol(), symbols.Item(2));
        EXPECT_EQ(button->DownSymbol(), nullptr);
        auto koma = AsSymbolData(symbols.Item(11))->PropertyAs<clsPropertyKoma>();
        // The row "2,2" names the same picture twice. Both frames have to be kept, so a repeated
        // symbol is not folded into one.
        ASSERT_EQ(koma->Komas()->Count(), 2);
        EXPECT_EQ(koma->Komas()->Item(2), symbols.Item(2));
        EXPECT_EQ(koma->Width(), 16); // sized from its pictures
        EXPECT_EQ(AsSymbolData(symbols.Item(12))->PropertyAs<clsPropertyKoma>()->Komas()->Count(), 0);
        // The class keeps its awkward script.
        auto cls = AsSymbolData(symbols.Item(13))->PropertyAs<clsPropertyClass>();
        EXPECT_EQ(symbols.Item(13)->Value(), QStringLiteral("game.Player：MovieClip"));
        EXPECT_EQ(cls->colLayer()->Item(1)->FastObject()->ObjectAs<clsObjFrameAction>()->inScript()->Script(),
                  awkwardScript());
        // The sprite's own layers, with their folder.
        auto sprite = AsSymbolData(symbols.Item(8))->PropertyAs<clsPropertySprite>();
        ASSERT_EQ(sprite->colLayer()->Count(), 4);
        // As with library folders, the parent is rebuilt from a count: layer 2 falls inside the
        // folder that is layer 1, and layer 4 lies beyond its reach.
        EXPECT_EQ(sprite->colLayer()->Item(2)->ParentFolder(), sprite->colLayer()->Item(1));
        EXPECT_EQ(sprite->colLayer()->Item(4)->ParentFolder(), nullptr);
        EXPECT_EQ(sprite->colLayer()->Item(2)->SymbolData(), symbols.Item(2));
        // The main timeline, top first, background last.
        const LayerCollection &main = *reopened.colMainLayer();
        ASSERT_EQ(main.Count(), 4);
        EXPECT_EQ(main.Item(1)->LayerName(), QStringLiteral("ボタン, \"押す\""));
        EXPECT_EQ(main.Item(4)->SymbolData()->eType(), SymbolTypeCode::BackGround);
    }
}

TEST_F(ProjectFileTest, CheapSymbolsReopenToTheSameBytesWithTheirPartsAtHand)
{
    // A few of every cheap kind, one sequence with pictures and one button
    // with a transformed state among them.
    ProjectState project;
    // The positions used below follow from the order of the table, three symbols to a kind: 1 to 3
    // are frame sequences, 4 to 6 buttons, 10 to 12 sprites. Six kinds make the 18 symbols
    // expected later. Reordering the table or changing the 3 means changing those numbers too.
    for (const LibraryShape &shape : kLibraryShapes)
        fillLibrary(project, shape.type, 3);
    SymbolCollection &symbols = *project.colSymbol();
    // fillLibrary ran once for each kind, so the IDs are set again over the whole library. Two
    // symbols of one ID would be refused when the file is opened.
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        AsSymbolData(symbols.Item(i))->setID(i);
    auto pictures = AsSymbolData(symbols.Item(1))->PropertyAs<clsPropertyKoma>();
    pictures->Komas()->Add(symbols.Item(10));
    pictures->Komas()->Add(symbols.Item(11));
    // Only symbol 5 has a moved over state. Symbol 4 stays untouched, so the same file holds a
    // button with a transform and one with defaults, and both are looked at after reopening.
    AsSymbolData(symbols.Item(5))->PropertyAs<clsPropertyButton>()->matrixOver()->setTranslatePosX(6);
    // Texts are given their size at the first opening: the bytes compared
    // are those of a project opened before.
    ProjectState opened;
    saved(project, QStringLiteral("cheap.vpj"));
    ASSERT_TRUE(LoadProjectFile(opened, path(QStringLiteral("cheap.vpj")))) << messages().join("|").toStdString();
    // From here on this is the reference, taken from the opened project and not from the one built
    // in memory.
    const QByteArray first = saved(opened, QStringLiteral("opened.vpj"));

    ProjectState reopened;
    ASSERT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("opened.vpj")))) << messages().join("|").toStdString();
    EXPECT_EQ(saved(reopened, QStringLiteral("again.vpj")), first);
    const SymbolCollection &back = *reopened.colSymbol();
    ASSERT_EQ(back.Count(), 18);
    EXPECT_EQ(AsSymbolData(back.Item(1))->PropertyAs<clsPropertyKoma>()->Komas()->Item(2), back.Item(11));
    // Symbol 2 was saved without pictures. Its collection must be there all the same, because code
    // that edits a sequence adds to Komas() directly, as the next lines do.
    auto empty = AsSymbolData(back.Item(2))->PropertyAs<clsPropertyKoma>();
    ASSERT_NE(empty->Komas(), nullptr);
    empty->Komas()->Add(back.Item(10));
    EXPECT_EQ(AsSymbolData(back.Item(5))->PropertyAs<clsPropertyButton>()->matrixOver()->TranslatePosX(), 6);
    // A state that was never transformed still has to hand out its matrix and colour when asked,
    // with the colour at its default.
    EXPECT_TRUE(AsSymbolData(back.Item(4))->PropertyAs<clsPropertyButton>()->matrixDown()->fltEditColor->CkDefault());
    auto sprite = AsSymbolData(back.Item(10))->PropertyAs<clsPropertySprite>();
    // A sprite saved without layers gives an empty collection through colLayer(), not null, so a
    // layer can be added to it straight away.
    ASSERT_NE(sprite->colLayer(), nullptr);
    EXPECT_EQ(sprite->colLayer()->Count(), 0);

    // What is added after the opening is written as any other part.
    sprite->colLayer()->Add(reopened.colMainLayer()->Item(1)->Copy());
    saved(reopened, QStringLiteral("changed.vpj"));
    ProjectState changed;
    ASSERT_TRUE(LoadProjectFile(changed, path(QStringLiteral("changed.vpj")))) << messages().join("|").toStdString();
    // The picture and the layer were added to parts that were empty in the file just read. Finding
    // both after another save and load shows that the save takes the present contents and not what
    // was first read.
    EXPECT_EQ(AsSymbolData(changed.colSymbol()->Item(2))->PropertyAs<clsPropertyKoma>()->Komas()->Item(1),
              changed.colSymbol()->Item(10));
    EXPECT_EQ(AsSymbolData(changed.colSymbol()->Item(10))->PropertyAs<clsPropertySprite>()->colLayer()->Count(), 1);
}

// A library of one kind alone: the reader passes over the walks of the
// kinds it lacks (folders, link rows, sprite timelines), and what it reads
// is written again to the same bytes, with a layer placing one of them
// (a folder is placed by none: its first holds the next two).
class OneKindLibraryTest : public ProjectTest, public ::testing::WithParamInterface<LibraryShape> {};

// Runs once for each kind in the table. As in the test above, the project is opened and saved once
// before the reference bytes are taken, and a second opening must reproduce them.
TEST_P(OneKindLibraryTest, ReopensToTheSameBytesWithItsSymbolsInPlace)
{
    const LibraryShape &shape = GetParam();
    ProjectState project;
    fillLibrary(project, shape.type, 4);
    SymbolCollection &symbols = *project.colSymbol();
    const bool folders = shape.type == SymbolTypeCode::SymbolFolder;
    if (folders) {
        // The count covers the symbols that directly follow the folder: with 2, symbols 2 and 3
        // become its children and symbol 4 stays outside.
        AsSymbolData(symbols.Item(1))->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(2);
    } else {
        // The third symbol is placed and not the first, so a reader that always took the first
        // entry of the library would be noticed.
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbols.Item(3));
        project.colMainLayer()->Add(layer);
    }

    ProjectState opened;
    saved(project, QStringLiteral("one.vpj"));
    ASSERT_TRUE(LoadProjectFile(opened, path(QStringLiteral("one.vpj")))) << messages().join("|").toStdString();
    const QByteArray first = saved(opened, QStringLiteral("opened.vpj"));
    ProjectState reopened;
    ASSERT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("opened.vpj")))) << messages().join("|").toStdString();
    EXPECT_EQ(saved(reopened, QStringLiteral("again.vpj")), first);

    const SymbolCollection &back = *reopened.colSymbol();
    ASSERT_EQ(back.Count(), 4);
    for (qint32 i = 1; i <= back.Count(); ++i) {
        EXPECT_EQ(back.Item(i)->eType(), shape.type) << i;
        // Compared with the project built in memory, so a value already lost at the first save or
        // load would show here, though the byte comparison above would still agree with itself.
        EXPECT_EQ(AsSymbolData(back.Item(i))->Value(), AsSymbolData(symbols.Item(i))->Value()) << i;
    }
    if (!folders) {
        const LayerCollection &layers = *reopened.colMainLayer();
        // With no layers, Count() would be 0 and the next line would ask for item 0 of a list that
        // counts from 1.
        ASSERT_GE(layers.Count(), 1);
        // The layer was added without a position and so is expected at the end of the timeline,
        // which is why the last item is looked at.
        EXPECT_EQ(layers.Item(layers.Count())->SymbolData(), back.Item(3));
    }
    // For folders these three lines follow from the count of 2 set above; for any other kind all
    // parents must be null.
    EXPECT_EQ(back.Item(2)->ParentFolder(), folders ? back.Item(1) : nullptr);
    EXPECT_EQ(back.Item(3)->ParentFolder(), folders ? back.Item(1) : nullptr);
    EXPECT_EQ(back.Item(4)->ParentFolder(), nullptr);
}

// The name function puts the shape's name into the test's name in place of a number. GoogleTest
// needs such names to be unique and made of letters, digits and underscores, which binds new
// entries in the table as well.
INSTANTIATE_TEST_SUITE_P(Shapes, OneKindLibraryTest, ::testing::ValuesIn(kLibraryShapes),
                         [](const ::testing::TestParamInfo<LibraryShape> &info) { return info.param.name; });

// Sprites without layers among sprites with a label layer: those without
// are given no collection unless the project keeps a history per sprite
// (whose first state edits the sprite's own collection), those with read
// their layers back, and either way the project saves to the same bytes.
TEST_F(ProjectFileTest, SpritesWithoutLayersAmongOthersReadBackInEitherUndoMode)
{
    ProjectState project;
    addLabelLayerSprites(project, 4);
    // Sprites 1 and 3 lose their collection, 2 and 4 keep theirs, so each kind of sprite has one
    // of the other kind next to it.
    for (qint32 s : {1, 3})
        AsSymbolData(project.colSymbol()->Item(s))->PropertyAs<clsPropertySprite>()->setColLayer(nullptr);
    const QByteArray first = saved(project, QStringLiteral("mixed.vpj"));
    // The same file is opened in both modes. Only type 1 is expected to give each sprite its own
    // history.
    for (qint32 undoType : {0, 1}) {
        ProjectState opened;
        // Set before loading, because the load itself decides by this value whether a sprite gets
        // a history and a collection.
        opened.setUndoRedoType(undoType);
        ASSERT_TRUE(LoadProjectFile(opened, path(QStringLiteral("mixed.vpj")))) << messages().join("|").toStdString();
        for (qint32 s = 1; s <= 4; ++s) {
            const auto sprite = AsSymbolData(opened.colSymbol()->Item(s))->PropertyAs<clsPropertySprite>();
            // Even positions kept their layers: 2 and 4 are layered, 1 and 3 are not.
            const bool layered = s % 2 == 0;
            if (undoType == 1) {
                ASSERT_NE(sprite->cUndoRedo(), nullptr) << s;
                ASSERT_NE(sprite->layersIfMade(), nullptr) << s;
            } else {
                EXPECT_EQ(sprite->cUndoRedo(), nullptr) << s;
                // layersIfMade() is asked here and not colLayer(), because an opened sprite
                // without layers is expected to give a collection through colLayer() even so, and
                // the difference under test would disappear.
                EXPECT_EQ(sprite->layersIfMade() != nullptr, layered) << s;
            }
            if (!layered)
                continue;
            const auto layers = sprite->colLayer();
            ASSERT_EQ(layers->Count(), 1) << s;
            EXPECT_EQ(layers->Item(1)->ObjectCount(), 3) << s;
            EXPECT_EQ(layers->Item(1)->SymbolData()->eType(), SymbolTypeCode::FrameLabel) << s;
        }
        // With undo type 1 the sprites without layers now own an empty collection, and it must be
        // written just as the missing one was.
        EXPECT_EQ(saved(opened, QStringLiteral("again.vpj")), first) << undoType;
    }
}

// The IDs 7, 3 and 5 are chosen to differ from the positions 1, 2 and 3. The button's up state is
// the bitmap with ID 7 at position 1, so its row must read 0,0,0,1; a save that wrote IDs would
// give 0,0,0,7.
TEST_F(ProjectFileTest, LinkRowsNameSymbolsByPosition)
{
    ProjectState project;
    auto up = addSymbol(project, SymbolTypeCode::Bitmap, 7, path(QStringLiteral("x.png")));
    writeFile(up->FilePathName(), "x");
    auto button = addSymbol(project, SymbolTypeCode::Button, 3);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(up);
    addSymbol(project, SymbolTypeCode::Koma, 5);
    up->setIndex(0); // stale: the save numbers every symbol by its position
    const QList<QByteArray> rows = lines(saved(project, QStringLiteral("links.vpj")));
    const qsizetype link = rows.indexOf("0,0,0,1");
    // indexOf gives -1 when the row is missing, and the next line would then look at the header
    // row.
    ASSERT_GT(link, 0);
    EXPECT_EQ(rows[link + 1], QByteArray()); // the frame sequence without frames
}

// Saving chooses the kind by the extension, loading by the content. Each file is put under the
// other kind's name here, and both must open without a message.
TEST_F(ProjectFileTest, FirstFourBytesDecideTheKind)
{
    ProjectState project;
    const QByteArray plain = saved(project, QStringLiteral("a.vpj"));
    const QByteArray packed = saved(project, QStringLiteral("a.vpjz"));
    writeFile(path(QStringLiteral("packed.vpj")), packed);
    writeFile(path(QStringLiteral("plain.vpjz")), plain);
    for (const char *name : {"packed.vpj", "plain.vpjz"}) {
        ProjectState reopened;
        EXPECT_TRUE(LoadProjectFile(reopened, path(QString::fromLatin1(name)))) << name;
    }
    // Checked once after both files: a warning shown during a load that succeeds would also count
    // as a failure.
    EXPECT_TRUE(sink->entries.empty());
}

namespace {

// A saved project whose header row is replaced.
QByteArray withHeader(const QByteArray &file, const QByteArray &header)
{
    // The cut is made at the first CRLF and keeps it, so the new header is passed without a line
    // end of its own.
    return header + file.mid(file.indexOf("\r\n"));
}

} // namespace

// The code holds one byte for each number after "VPJ", the first one highest: 0,8,1 gives 0x80100,
// and a fourth number 5 fills the low byte to make 0x80105. Without a fourth number that byte is
// 0. For 300, which is 0x12C, only 0x2C is kept.
TEST_F(ProjectFileTest, VersionCodeFromTheHeader)
{
    ProjectState project;
    const QByteArray file = saved(project, QStringLiteral("v.vpj"));
    struct Case {
        const char *header;
        qint32 code;
    } cases[] = {
        {"VPJ,0,8,1", 0x80100},
        {"VPJ,0,8,1,5", 0x80105},
        {"VPJ,0,300,1", 0x2C0100}, // minor 300 counts as its last two hex digits
        {"VPJ,0,6,3", 0x60300},
    };
    for (const Case &c : cases) {
        writeFile(path(QStringLiteral("h.vpj")), withHeader(file, c.header));
        ProjectState reopened;
        ASSERT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("h.vpj")))) << c.header;
        EXPECT_EQ(reopened.FileVersionCode(), c.code) << c.header;
    }
}

// An older file is made by cutting a present one down. Rows 0 to 2 are header, movie and count, 3
// and 4 the symbol records of text and button, 5 and 6 their link rows. If the reader still
// expected a row for the text, it would take the button's row for it and the button would lose its
// up state.
TEST_F(ProjectFileTest, TextSymbolsOfOlderFilesHaveNoLinkRow)
{
    ProjectState project;
    auto text = addSymbol(project, SymbolTypeCode::Text, 1);
    text->PropertyAs<clsPropertyText>()->setFontName(QStringLiteral("_sans"));
    auto button = addSymbol(project, SymbolTypeCode::Button, 2);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(text);
    QList<QByteArray> rows = saved(project, QStringLiteral("t.vpj")).split('\n');
    // The rows are looked at before they are cut by index: should the layout of a save change, the
    // test stops here and does not build a file that is wrong in another way.
    ASSERT_EQ(rows[5], QByteArray("0\r"));
    ASSERT_EQ(rows[6], QByteArray("0,0,0,1\r"));
    // The 0.6.2 form: symbol rows without the linkage class cell, texts
    // without their fit-shape cells, and no link row for texts.
    auto cells = [](const QByteArray &row) { return row.chopped(1).split(','); };
    // A plain split at commas is enough only because the cells of these two records hold no comma
    // inside quotes. The helper takes the '\r' off first, and it is put back when the cells are
    // joined.
    QList<QByteArray> textRow = cells(rows[3]);
    textRow.removeAt(4);
    // The six fit-shape cells are the last of the record, so they go by shortening the list. The
    // linkage class cell lies in the middle and had to be removed by its index first.
    textRow.resize(textRow.size() - 6);
    QList<QByteArray> buttonRow = cells(rows[4]);
    buttonRow.removeAt(4);
    rows[0] = "VPJ,0,6,2\r";
    rows[3] = textRow.join(',') + '\r';
    rows[4] = buttonRow.join(',') + '\r';
    // Removed last, since it would shift the rows after it. The button's link row now comes
    // directly after the symbol records.
    rows.removeAt(5);
    writeFile(path(QStringLiteral("old.vpj")), rows.join('\n'));
    ProjectState reopened;
    ASSERT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("old.vpj")))) << messages().join("|").toStdString();
    auto b = AsSymbolData(reopened.colSymbol()->Item(2))->PropertyAs<clsPropertyButton>();
    // The link 0,0,0,1 still names position 1, the text, which shows that the button received its
    // own row.
    EXPECT_EQ(b->UpSymbol(), reopened.colSymbol()->Item(1));
    EXPECT_EQ(reopened.FileVersionCode(), 0x60200);
}

TEST_F(ProjectFileTest, LayerSymbolIDsMakePseudoSymbolsOrBackgrounds)
{
    ProjectState project;
    auto &main = *project.colMainLayer();
    // The third argument is the position at which the layer goes in. With 1, 2 and 3 the layers
    // come in this order and push the background to the fourth place.
    main.Add(layerOf(NewSymbol(SymbolTypeCode::FrameLabel), QStringLiteral("label")), QString(), 1);
    main.Add(layerOf(NewSymbol(SymbolTypeCode::FrameAction), QStringLiteral("action")), QString(), 2);
    main.Add(layerOf(NewSymbol(SymbolTypeCode::LayerFolder), QStringLiteral("folder")), QString(), 3);
    const QByteArray file = saved(project, QStringLiteral("l.vpj"));
    {
        ProjectState reopened;
        ASSERT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("l.vpj"))));
        // Type codes and IDs in layer order: label, action, layer folder, background. The IDs do
        // not run along with the types, so both are checked.
        const qint32 types[] = {2, 10, 16, 1};
        const qint32 ids[] = {-2, -3, -4, -1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(reopened.colMainLayer()->Item(i + 1)->SymbolData()->eType(), types[i]);
            EXPECT_EQ(reopened.colMainLayer()->Item(i + 1)->SymbolData()->ID(), ids[i]);
        }
    }
    // The background layer's record under other IDs: 0 still names the
    // background; an ID below the layer kinds, or one the library lacks,
    // would read the record as a background's and the rows after it out of
    // step, so the file is refused.
    const qsizetype start = file.lastIndexOf("\r\n-1,") + 2;
    // start points at the '-' of the background's ID, and the two characters "-1" are left out.
    // What remains begins with the comma, so any ID can be put in front of it.
    const QByteArray rest = file.mid(start + 2);
    struct Case {
        const char *id;
        bool opens;
    };
    // The library of this project is empty, so 1 is missing from it just as 42 is. The messages
    // are cleared for every case, since the refused ones are expected to give exactly one.
    for (const Case c : {Case{"0", true}, Case{"-5", false}, Case{"-9", false}, Case{"42", false}, Case{"1", false}}) {
        sink->entries.clear();
        writeFile(path(QStringLiteral("id.vpj")), file.left(start) + c.id + rest);
        ProjectState reopened;
        ASSERT_EQ(LoadProjectFile(reopened, path(QStringLiteral("id.vpj"))), c.opens) << c.id;
        if (c.opens) {
            EXPECT_EQ(reopened.colMainLayer()->Item(4)->SymbolData()->eType(), SymbolTypeCode::BackGround) << c.id;
            EXPECT_TRUE(messages().isEmpty()) << c.id;
        } else {
            ASSERT_EQ(messages().size(), 1) << c.id;
            EXPECT_TRUE(isInvalidReport(messages()[0], path(QStringLiteral("id.vpj")),
                                        QStringLiteral("シンボルID %1 のシンボルがありません。").arg(c.id)))
                << qPrintable(messages()[0]);
        }
    }
}

TEST_F(ProjectFileTest, LayersNamingMissingSymbolsOrSharedIDsAreRefused)
{
    ProjectState source;
    fillEverySymbolKind(source, folder());
    const QByteArray plain = saved(source, QStringLiteral("src.vpj"));
    QList<QByteArray> rows = plain.split('\n');
    // Rows: header, movie, count, then one record per symbol in library order.
    const int firstRecord = 3;
    // Puts another ID into the first cell of one symbol record and leaves the rest of the file
    // alone. Positions count from 1 and rows from 0: position 5 is rows[3 + 5 - 1], the eighth
    // row. It works on a copy, so the cases do not affect each other.
    auto withRecordID = [&](int position, const QByteArray &id) {
        QList<QByteArray> r = rows;
        QByteArray &row = r[firstRecord + position - 1];
        row = id + row.mid(row.indexOf(','));
        return r.join('\n');
    };
    struct Case {
        const char *what;
        QByteArray file;
        const char *why;
    };
    const Case cases[] = {
        // The sound placed on the main timeline keeps its layer but loses its ID.
        {"a placed symbol's ID changed", withRecordID(5, "77"), "シンボルID 5 のシンボルがありません。"},
        // Two vector images of one ID: the layers of the second would place the first.
        {"two symbols of one ID", withRecordID(4, "3"), "シンボルID 3 が二つのシンボルにあります。"},
        {"a sprite and a button of one ID", withRecordID(10, "8"), "シンボルID 8 が二つのシンボルにあります。"},
    };
    for (const Case &c : cases) {
        sink->entries.clear();
        writeFile(path(QStringLiteral("bad.vpj")), c.file);
        ProjectState project;
        // The project that is open before the load holds one sprite and a hook that counts
        // renewals. Both are there to show that a refused file leaves it alone.
        auto kept = addSymbol(project, SymbolTypeCode::Sprite, 1);
        int renewed = 0;
        project.afterNewProject = [&renewed] { ++renewed; };
        EXPECT_FALSE(LoadProjectFile(project, path(QStringLiteral("bad.vpj")))) << c.what;
        ASSERT_EQ(sink->entries.size(), 1u) << c.what;
        EXPECT_TRUE(isInvalidReport(messages()[0], path(QStringLiteral("bad.vpj")), QString::fromUtf8(c.why)))
            << qPrintable(messages()[0]);
        EXPECT_EQ(sink->entries[0].title, InvalidProjectFileTitle()) << c.what;
        // The hook must not have run: the file is judged in full before the open project is
        // replaced.
        EXPECT_EQ(renewed, 0) << c.what;
        ASSERT_EQ(project.colSymbol()->Count(), 1) << c.what;
        // The same object as before, not merely a sprite like it.
        EXPECT_EQ(project.colSymbol()->Item(1), kept) << c.what;
    }
    // Class symbols all carry -5, which no layer names: they may share it.
    auto second = addSymbol(source, SymbolTypeCode::Class, -5);
    second->PropertyAs<clsPropertyClass>()->setClassName(QStringLiteral("game.Enemy"));
    saved(source, QStringLiteral("two-classes.vpj"));
    sink->entries.clear();
    ProjectState reopened;
    EXPECT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("two-classes.vpj"))));
    EXPECT_TRUE(messages().isEmpty());
}

// A layer finds its library symbol by ID whatever the library's order: in
// ascending order (as symbols made one by one are), out of it, and with
// class symbols, which all carry -5, among them; an ID the library lacks is
// refused in every order.
TEST_F(ProjectFileTest, LayersFindTheirSymbolsByIDInAnyLibraryOrder)
{
    struct Case {
        const char *what;
        std::vector<qint32> ids; // 0: a class symbol
        qint32 missing;          // a placed ID the library lacks
    };
    const Case cases[] = {
        {"ascending", {1, 2, 3, 4}, 5},
        {"ascending with gaps", {2, 7, 9, 40}, 8},
        {"out of order", {3, 1, 4, 2}, 5},
        {"with a class among them", {1, 0, 2, 3}, 4},
    };
    for (const Case &c : cases) {
        ProjectState project;
        for (const qint32 id : c.ids) {
            if (id == 0) {
                addSymbol(project, SymbolTypeCode::Class, -5)->PropertyAs<clsPropertyClass>()->setClassName(
                    QStringLiteral("game.Enemy"));
                continue;
            }
            // Symbol and layer carry the ID in their names, s7 and l7 for ID 7, so after reopening
            // the layer's name tells which symbol it ought to place.
            auto symbol = addSymbol(project, SymbolTypeCode::Sprite, id);
            symbol->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("s%1").arg(id));
            project.colMainLayer()->Add(layerOf(symbol, QStringLiteral("l%1").arg(id)));
        }
        const QByteArray file = saved(project, QStringLiteral("order.vpj"));
        ProjectState reopened;
        ASSERT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("order.vpj")))) << c.what;
        for (const auto &layer : *reopened.colMainLayer()) {
            const SymbolPtr symbol = AsSymbolData(layer->SymbolData());
            // The background layer is part of the main timeline too, but has no library symbol and
            // no name made from an ID.
            if (symbol->eType() == SymbolTypeCode::BackGround)
                continue;
            EXPECT_EQ(layer->LayerName(), QStringLiteral("l%1").arg(symbol->ID())) << c.what;
            // The symbol's own index must lead back to the same object, so the layer holds the
            // library's entry and not a second one with an equal ID.
            EXPECT_EQ(reopened.colSymbol()->Item(symbol->Index()), layer->SymbolData()) << c.what;
        }
        // The first layer's record names its symbol by ID in its first cell.
        const QByteArray firstID = QByteArray::number(c.ids.front() == 0 ? c.ids[1] : c.ids.front());
        // Symbol records begin with an ID as well, so a search from the front could hit the
        // library. The layer's name is found first and the search goes back from there to the
        // nearest row start: for the order 3, 1, 4, 2 it finds "l3" and then the "\r\n3," before
        // it. The 2 added steps over the line break.
        const qsizetype at = file.lastIndexOf("\r\n" + firstID + ",", file.indexOf("l" + firstID)) + 2;
        // A failed search gives -1, which the addition turns into 1, so anything not above 2 means
        // that no row was found.
        ASSERT_GT(at, 2) << c.what;
        sink->entries.clear();
        // Only the ID is exchanged, by cutting after as many characters as the old one had. The
        // record and the rest of the file stay valid, so the missing symbol is the one reason to
        // refuse it.
        writeFile(path(QStringLiteral("missing.vpj")),
                  file.left(at) + QByteArray::number(c.missing) + file.mid(at + firstID.size()));
        ProjectState refused;
        EXPECT_FALSE(LoadProjectFile(refused, path(QStringLiteral("missing.vpj")))) << c.what;
        ASSERT_EQ(messages().size(), 1) << c.what;
        EXPECT_TRUE(isInvalidReport(messages()[0], path(QStringLiteral("missing.vpj")),
                                    QStringLiteral("シンボルID %1 のシンボルがありません。").arg(c.missing)))
            << qPrintable(messages()[0]);
    }
}

namespace {

// One way to damage a file, with the report expected for it. The bytes are built when the case
// runs, from the intact project in both its forms.
struct Damage {
    const char *what;
    // Gets the plain and the packed bytes and returns what is to be written. Most cases use just
    // one of the two.
    std::function<QByteArray(const QByteArray &plain, const QByteArray &packed)> make;
    // What the report tells after the file: the place and why (none: a
    // place it tells, whatever it is).
    const char *told = nullptr;
};

} // namespace

// Every case is written under the same .vpj name, packed ones too, since the content decides the
// kind. The open project is given values of its own beforehand, so that even a partly applied
// movie row would be seen.
TEST_F(ProjectFileTest, DamagedFilesAreInvalidAndNeverTakeTheirMovieValues)
{
    ProjectState source;
    fillEverySymbolKind(source, folder());
    const QByteArray plain = saved(source, QStringLiteral("src.vpj"));
    const QByteArray packed = saved(source, QStringLiteral("src.vpjz"));
    auto replaceRow = [](const QByteArray &file, int row, const QByteArray &text) {
        QList<QByteArray> rows = file.split('\n');
        rows[row] = text + "\r";
        return rows.join('\n');
    };
    // The text with blank rows after it up to one byte past the limit.
    auto oversized = [](const QByteArray &p) {
        // Appends exactly MaxProjectTextBytes + 1 - size newlines, so the result is one byte over
        // the limit whatever the size of the project.
        QByteArray b = p;
        b.append(QByteArray(MaxProjectTextBytes + 1 - p.size(), '\n'));
        return b;
    };
    auto packedText = [](const QByteArray &text) {
        // qCompress puts a four-byte big-endian length in front of the zlib stream. The container
        // has its own little-endian length, so Qt's must go or the stream would not start at byte
        // 8.
        QByteArray z = qCompress(text).mid(4); // without Qt's own length
        QByteArray length(4, '\0');
        qToLittleEndian<quint32>(quint32(text.size()), length.data());
        return QByteArray("VPJZ") + length + z;
    };
    // Changes only the stored length and leaves the stream intact, so the two disagree. A length
    // one too small or one too large must both be refused: the text has to come out at exactly the
    // stored size.
    auto packedWithLength = [](const QByteArray &p, quint32 n) {
        QByteArray b = p;
        qToLittleEndian<quint32>(n, b.data() + 4);
        return b;
    };
    // The values lie at or just past a bound where there is one: size 0 and 2001 for 1 to 2000,
    // rate 0 and 101 for 0.01 to 100. The two billion symbols are refused against the rows that
    // are left. A case without a report text only needs to name some place in the file.
    const std::vector<Damage> cases = {
        {"movie row text", [&](auto &p, auto &) { return replaceRow(p, 1, "abc,def,24,6"); }, "2行目、1列目：型が一致しません。(\"abc\")"},
        {"width 0", [&](auto &p, auto &) { return replaceRow(p, 1, "0,320,24,6"); }, "2行目、1列目：ムービーのサイズ 0 が1～2000の外です。"},
        {"height 2001", [&](auto &p, auto &) { return replaceRow(p, 1, "320,2001,24,6"); }, "2行目、2列目：ムービーのサイズ 2001 が1～2000の外です。"},
        {"rate 0", [&](auto &p, auto &) { return replaceRow(p, 1, "320,320,0,6"); }, "2行目、3列目：フレームレート 0 が0.01～100の外です。"},
        {"rate 101", [&](auto &p, auto &) { return replaceRow(p, 1, "320,320,101,6"); }, "2行目、3列目：フレームレート 101 が0.01～100の外です。"},
        {"version 5", [&](auto &p, auto &) { return replaceRow(p, 1, "320,320,24,5"); }, "2行目、4列目：SWFのバージョン 5 は使えません。"},
        {"version 99", [&](auto &p, auto &) { return replaceRow(p, 1, "320,320,24,99"); }, "2行目、4列目：SWFのバージョン 99 は使えません。"},
        {"huge symbol count", [&](auto &p, auto &) { return replaceRow(p, 2, "2000000000"); }, "3行目、1列目：個数 2000000000 が残りの行と合いません。"},
        {"negative symbol count", [&](auto &p, auto &) { return replaceRow(p, 2, "-1"); }, "3行目、1列目：個数 -1 が残りの行と合いません。"},
        {"header major 300", [&](auto &p, auto &) { return withHeader(p, "VPJ,300,8,1"); }, "1行目、2列目：バージョンが範囲外です。"},
        {"cut after the symbols", [&](auto &p, auto &) { return p.left(p.indexOf("0,0,2,8")); }},
        {"cut in the main timeline", [&](auto &p, auto &) { return p.left(p.lastIndexOf("\r\n4\r\n") + 5); }},
        {"link beyond the library",
         [&](auto &p, auto &) {
             // The button's up state is sent from symbol 8 to 99 in a library of 13. The row still
             // has the right form, so only the check of the position against the library can
             // refuse it.
             QByteArray b = p;
             return b.replace("0,0,2,8", "0,0,2,99");
         }},
        {"length 0xFFFFFFFF", [&](auto &, auto &z) { return packedWithLength(z, 0xFFFFFFFFu); }, "ファイルが大きすぎます。"},
        {"length one short", [&](auto &p, auto &z) { return packedWithLength(z, quint32(p.size() - 1)); }, "圧縮されたデータを展開できません。"},
        {"length one more", [&](auto &p, auto &z) { return packedWithLength(z, quint32(p.size() + 1)); }, "圧縮されたデータを展開できません。"},
        {"stream cut", [&](auto &, auto &z) { return z.left(z.size() / 2); }, "圧縮されたデータを展開できません。"},
        {"magic only", [&](auto &, auto &) { return QByteArray("VPJZ"); }, "ファイルが短すぎます。"},
        {"too short", [&](auto &, auto &) { return QByteArray("VP"); }, "ファイルが短すぎます。"},
        {"empty", [&](auto &, auto &) { return QByteArray(); }, "ファイルが短すぎます。"},
        {"lower-case vpj", [&](auto &p, auto &) { return withHeader(p, "vpj,0,8,1"); }, "1行目、1列目：先頭が「VPJ」ではありません。"},
        {"another kind of file", [&](auto &, auto &) { return QByteArray("PK\x03\x04 not a project"); }, "1行目、1列目：先頭が「VPJ」ではありません。"},
        // Past the documented size, plain or packed, honest or not: refused before it is read.
        {"text past the size limit", [&](auto &p, auto &) { return oversized(p); }, "ファイルが大きすぎます。"},
        {"stored length past the size limit",
         [&](auto &, auto &z) { return packedWithLength(z, quint32(MaxProjectTextBytes + 1)); },
         "ファイルが大きすぎます。"},
        {"honest length past the size limit", [&](auto &p, auto &) { return packedText(oversized(p)); }, "ファイルが大きすぎます。"},
    };
    for (const Damage &d : cases) {
        sink->entries.clear();
        writeFile(path(QStringLiteral("bad.vpj")), d.make(plain, packed));
        ProjectState project;
        // None of these is what a damaged movie row would bring in, such as the 320 or 24 used in
        // the cases, so an unchanged value shows that nothing was taken over.
        project.setMainWidth(640);
        project.setMainHeight(480);
        project.setProjectFrameRate(30.0f);
        project.setSWFVersion(8);
        auto kept = addSymbol(project, SymbolTypeCode::Sprite, 1);
        int renewed = 0;
        project.afterNewProject = [&renewed] { ++renewed; };
        EXPECT_FALSE(LoadProjectFile(project, path(QStringLiteral("bad.vpj")))) << d.what;
        // Wherever the file fails, the open project stays whole.
        EXPECT_EQ(renewed, 0) << d.what;
        // Exactly one message: a failure must not be reported again on its way out of the load.
        ASSERT_EQ(sink->entries.size(), 1u) << d.what;
        // The report names the file and tells where it stopped and why.
        const QString report = InvalidProjectFileText() + QStringLiteral("\r\n\r\n") + host(path(QStringLiteral("bad.vpj")))
                               + QStringLiteral("\r\n");
        // With a text given the whole message has to match. Without one it must begin with the
        // file and name a column, whichever that is.
        if (d.told)
            EXPECT_EQ(sink->entries[0].text, report + QString::fromUtf8(d.told)) << d.what;
        else
            EXPECT_TRUE(sink->entries[0].text.startsWith(report) && sink->entries[0].text.contains(QStringLiteral("列目：")))
                << d.what << " " << qPrintable(sink->entries[0].text);
        EXPECT_EQ(sink->entries[0].title, InvalidProjectFileTitle()) << d.what;
        ASSERT_EQ(project.colSymbol()->Count(), 1) << d.what;
        EXPECT_EQ(project.colSymbol()->Item(1), kept) << d.what;
        EXPECT_EQ(project.MainWidth(), 640) << d.what;
        EXPECT_EQ(project.MainHeight(), 480) << d.what;
        EXPECT_EQ(project.ProjectFrameRate(), 30.0f) << d.what;
        EXPECT_EQ(project.SWFVersion(), 8) << d.what;
    }
}

// Cuts the file at 119 evenly spaced places, wherever they fall: within a number, a quoted text or
// a line end. Steps 0 and 120 are left out, as the first would be the empty file and the last the
// whole one, which opens.
TEST_F(ProjectFileTest, AFileCutAnywhereIsRefusedWithOneMessage)
{
    const QByteArray whole = readFile(savedEverySymbolKind(QStringLiteral("whole.vpj")));
    const int steps = 120;
    for (int i = 1; i < steps; ++i) {
        // Multiplied before it is divided; the other way round the integer division would round
        // each step down and leave the end of the file untried.
        const qsizetype cut = whole.size() * i / steps;
        sink->entries.clear();
        writeFile(path(QStringLiteral("cut.vpj")), whole.left(cut));
        ProjectState project;
        EXPECT_FALSE(LoadProjectFile(project, path(QStringLiteral("cut.vpj")))) << cut;
        ASSERT_EQ(messages().size(), 1) << cut;
        EXPECT_TRUE(isInvalidReport(messages()[0], path(QStringLiteral("cut.vpj")), QString())) << qPrintable(messages()[0]);
    }
}

// The bad links are set on projects in memory and saved, so each file is well formed and only its
// links are wrong. Each is then opened and imported, and both ways must refuse it.
TEST_F(ProjectFileTest, ContainmentLoopsAndWrongLinkTargetsAreRefused)
{
    struct Case {
        const char *what;
        std::function<void(ProjectState &)> build;
        QString loop; // the loop warning's name and chain; empty: the invalid-file report
    };
    // The first two cases are loops through sprites and buttons, which get the warning with the
    // chain. The last two, a sequence listing itself and a morph target of the wrong kind, get the
    // ordinary invalid-file report.
    const std::vector<Case> cases = {
        {"sprite placing itself",
         [](ProjectState &p) {
             auto s = addSymbol(p, SymbolTypeCode::Sprite, 1);
             // The name is needed because the chain in the warning is made of the names of the
             // symbols it passes through.
             s->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("S"));
             s->PropertyAs<clsPropertySprite>()->colLayer()->Add(layerOf(s, QStringLiteral("me")));
         },
         QStringLiteral("「S」\r\n\u3000└「S」")},
        {"button whose state holds the button",
         [](ProjectState &p) {
             auto s = addSymbol(p, SymbolTypeCode::Sprite, 1);
             s->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("S"));
             auto b = addSymbol(p, SymbolTypeCode::Button, 2);
             // The loop takes two steps: the sprite S places the button, and the button's up state
             // is S. For the button the expected text stops after "S | ", since the comparison
             // covers only the beginning of the message.
             b->PropertyAs<clsPropertyButton>()->setUpSymbol(s);
             s->PropertyAs<clsPropertySprite>()->colLayer()->Add(layerOf(b, QStringLiteral("b")));
         },
         QStringLiteral("「S」\r\n\u3000└「S | ")},
        {"frame sequence listing itself",
         [](ProjectState &p) {
             auto k = addSymbol(p, SymbolTypeCode::Koma, 1);
             k->PropertyAs<clsPropertyKoma>()->Komas()->Add(k);
         }},
        {"morph target that is a text",
         [](ProjectState &p) {
             auto t = addSymbol(p, SymbolTypeCode::Text, 1);
             t->PropertyAs<clsPropertyText>()->setFontName(QStringLiteral("_sans"));
             auto v = addSymbol(p, SymbolTypeCode::Vector, 2, QString());
             v->PropertyAs<clsPropertyVector>()->setMorphSymbol(t);
         }},
    };
    for (const Case &c : cases) {
        sink->entries.clear();
        ProjectState source;
        c.build(source);
        // The build functions capture nothing and cannot call path(), so a vector symbol gets its
        // file here, before the save.
        for (const auto &s : *source.colSymbol())
            if (s->eType() == SymbolTypeCode::Vector) {
                AsSymbolData(s)->setFilePathName(path(QStringLiteral("v.svg")));
                writeFile(path(QStringLiteral("v.svg")), "<svg/>");
            }
        const QString file = path(QStringLiteral("loop.vpj"));
        // The save does not look for loops: it has to succeed here, and the check belongs to the
        // load.
        ASSERT_TRUE(SaveProjectFile(source, file)) << c.what;
        ProjectState project;
        EXPECT_FALSE(LoadProjectFile(project, file)) << c.what;
        ImportedProject imported;
        EXPECT_FALSE(LoadProjectFile(project, file, imported)) << c.what;
        // One message from opening and one from importing, in that order; the comparisons below
        // rely on entry 0 being the first and entry 1 the second.
        ASSERT_EQ(sink->entries.size(), 2u) << c.what;
        if (c.loop.isEmpty()) {
            for (const auto &e : sink->entries)
                EXPECT_TRUE(isInvalidReport(e.text, file, QString())) << qPrintable(e.text);
        } else {
            // A sprite or button that contains itself: the loop warning with its chain.
            const QString open = QStringLiteral("循環参照になります。\r\nプロジェクトを開けません。\r\n\r\n");
            const QString import = QStringLiteral("循環参照になります。\r\nインポートできません。\r\n\r\n");
            EXPECT_TRUE(sink->entries[0].text.startsWith(open + c.loop)) << sink->entries[0].text.toStdString();
            EXPECT_TRUE(sink->entries[1].text.startsWith(import + c.loop)) << sink->entries[1].text.toStdString();
            for (const auto &e : sink->entries)
                EXPECT_EQ(e.title, QStringLiteral("循環参照")) << c.what;
        }
        // Neither attempt may leave a symbol behind in the project.
        EXPECT_EQ(project.colSymbol()->Count(), 0) << c.what;
    }
}

// Done once with library folders and once with layer folders, which are rebuilt from counts
// separately but share the limit and its message.
TEST_F(ProjectFileTest, FoldersNestedBeyondAnyRealProjectAreRefused)
{
    for (const bool layers : {false, true}) {
        sink->entries.clear();
        ProjectState source;
        // One more than the 1000 levels allowed. Folder i is given the count 1000 - i, all the
        // folders after it: the first holds 1000, the second 999, the last none. Each therefore
        // lies inside the one before, and the nesting is 1001 deep.
        const qint32 depth = 1001;
        for (qint32 i = 0; i < depth; ++i) {
            if (layers) {
                auto folder = layerOf(NewSymbol(SymbolTypeCode::LayerFolder), QStringLiteral("f"));
                folder->Folder()->setLayerCount(depth - 1 - i);
                // The position is the present count, which is the background's own place. Each
                // folder goes in just above it and below the earlier ones, so the order the counts
                // depend on is kept and the background stays last.
                source.colMainLayer()->Add(folder, QString(), source.colMainLayer()->Count());
            } else {
                auto folder = addSymbol(source, SymbolTypeCode::SymbolFolder, i + 1);
                folder->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(depth - 1 - i);
            }
        }
        const QString file = path(QStringLiteral("deep.vpj"));
        ASSERT_TRUE(SaveProjectFile(source, file));
        ProjectState project;
        EXPECT_FALSE(LoadProjectFile(project, file)) << layers;
        ASSERT_EQ(messages().size(), 1) << layers;
        EXPECT_TRUE(isInvalidReport(messages()[0], file, QStringLiteral("フォルダの入れ子が1000段を超えています。")))
            << qPrintable(messages()[0]);
    }
}

// Three outcomes for each file kind: cancelling over an existing file, cancelling for a new one,
// and agreeing. The file is saved once while all names can be written, to have something the
// cancelled save must not touch.
TEST_F(ProjectFileTest, CharactersCP932LacksAreAskedAboutOnceBeforeTheFileIsWritten)
{
    for (const char *name : {"cp.vpj", "cp.vpjz"}) {
        SCOPED_TRACE(name);
        ProjectState project;
        const QString file = path(QString::fromLatin1(name));
        ASSERT_TRUE(SaveProjectFile(project, file));
        const QByteArray before = readFile(file);
        auto sprite = addSymbol(project, SymbolTypeCode::Sprite, 1);
        sprite->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("한글€"));

        // Cancelled: no error, the old file as it was, no temporary file beside it.
        sink->entries.clear();
        // The test sink gives this answer to the next question in place of a user.
        sink->answers = {Msg::Cancel};
        std::optional<VantorError> error;
        EXPECT_FALSE(SaveProjectFile(project, file, &error));
        // Cancelling makes the save return false but leaves the error empty. A caller can tell the
        // two apart by that and need not report a failure the user chose.
        EXPECT_FALSE(error.has_value());
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("「한」(U+D55C) はファイルに保存できないため「?」として保存されます。\r\n"
                                 "このまま保存しますか？"));
        EXPECT_EQ(sink->entries[0].style, Msg::OKCancel | Msg::Exclamation);
        EXPECT_EQ(readFile(file), before);
        // Hidden files are listed as well, so a temporary file cannot escape the check by being
        // hidden.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(
                      saveTemporaryPrefix(QString::fromLatin1(name))),
                  QStringList());

        // A new file cancelled is not made at all.
        const QString fresh = path(QStringLiteral("fresh-") + QString::fromLatin1(name));
        sink->answers = {Msg::Cancel};
        EXPECT_FALSE(SaveProjectFile(project, fresh));
        EXPECT_FALSE(QFile::exists(toHostPath(fresh)));

        // OK: written with "?" for each, the question asked once.
        sink->entries.clear();
        sink->answers = {Msg::OK};
        ASSERT_TRUE(SaveProjectFile(project, file));
        // One question, although three characters are affected.
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("「한」(U+D55C)")));
        ProjectState reopened;
        ASSERT_TRUE(LoadProjectFile(reopened, file));
        EXPECT_EQ(reopened.colSymbol()->Item(1)->Value(), QStringLiteral("???"));
    }
}

TEST_F(ProjectFileTest, AFailedSaveReportsItsErrorAndKeepsThePreviousFile)
{
    ProjectState project;
    const QString file = path(QStringLiteral("keep.vpjz"));
    const QByteArray before = saved(project, QStringLiteral("keep.vpjz"));
    // The hook throws inside the save. SaveProjectFile must turn that into its return value and
    // the optional error, not let it pass to the caller.
    project.beforeSave = [] { raiseError(ErrNo::FileIO, QStringLiteral("test"), QStringLiteral("stopped")); };
    std::optional<VantorError> error;
    EXPECT_FALSE(SaveProjectFile(project, file, &error));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), ErrNo::FileIO);
    EXPECT_EQ(readFile(file), before);

    // A compressed file that cannot be written is a failure too.
    project.beforeSave = nullptr;
    // A directory already has the target's name, so no file can be put there whatever the user's
    // rights are.
    QDir(dir.path()).mkdir(QStringLiteral("taken.vpjz"));
    // Emptied first; otherwise the error of the save before would satisfy the check below.
    error.reset();
    EXPECT_FALSE(SaveProjectFile(project, path(QStringLiteral("taken.vpjz")), &error));
    EXPECT_TRUE(error.has_value());
}

// A read-only ".vpj" target used to say only "書き込みできません。"; both
// forms give the system's reason and keep the file.
TEST_F(ProjectFileTest, ARefusedTargetGivesTheSystemsReasonForBothForms)
{
    ProjectState project;
    for (const char *name : {"locked.vpj", "locked.vpjz"}) {
        const QString file = path(QString::fromLatin1(name));
        const QString host = toHostPath(file);
        {
            // The inner block closes the file before its permissions change and the save tries to
            // replace it.
            QFile f(host);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // Reading stays allowed, so the content can still be compared at the end; only the rights
        // to write are taken away.
        ASSERT_TRUE(QFile::setPermissions(host, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        std::optional<VantorError> error;
        EXPECT_FALSE(SaveProjectFile(project, file, &error)) << name;
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_EQ(error->number(), ErrNo::PermissionDenied) << name;
        EXPECT_TRUE(error->description().contains(QStringLiteral("書き込む権限がありません。")))
            << name << ": " << error->description().toStdString();
        QFile f(host);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old")) << name;
    }
}

// A button layer's event is one of the button events, compared exactly: any
// other name would be read, and saved again, as "press". The file is
// refused, naming the line its layer row begins on (a text's and a script's
// line breaks before it counted), the cell and the name.
TEST_F(ProjectFileTest, AnUnknownButtonEventIsRefusedAtItsCell)
{
    ProjectState source;
    fillEverySymbolKind(source, folder());
    // The event is set to a known word first, so that its cell can be found in the saved bytes.
    source.colMainLayer()->Item(1)->setOnEventName(QStringLiteral("rollover"));
    const QByteArray plain = saved(source, QStringLiteral("src.vpj"));
    // The button has the ID 10, and its layer's name is quoted because it holds a comma and
    // quotes. That makes the start of the row distinct. The 1 added steps past the '\n', and a
    // failed search gives 0, which the next line catches.
    const qsizetype row = plain.indexOf("\n10,\"") + 1;
    ASSERT_GT(row, 0);
    const qsizetype cell = plain.indexOf(",rollover,", row);
    ASSERT_GT(cell, row);
    // Counts physical lines from 1: the line breaks before the row plus one, including those
    // inside quoted texts. This is how the report is expected to count.
    const qint32 line = qint32(plain.left(row).count('\n')) + 1;
    // An unknown word, a known one in the wrong case, an empty cell and a known one with a space
    // after it. None may be trimmed, folded or replaced by a default.
    for (const char *name : {"clack", "Release", "", "press "}) {
        SCOPED_TRACE(name);
        sink->entries.clear();
        QByteArray bad = plain;
        // "rollover" has 8 letters and starts after the comma at cell, so the commas on both sides
        // stay and only the content of the cell changes.
        bad.replace(cell + 1, 8, name);
        writeFile(path(QStringLiteral("bad.vpj")), bad);
        ProjectState project;
        EXPECT_FALSE(LoadProjectFile(project, path(QStringLiteral("bad.vpj"))));
        EXPECT_EQ(messages(), QStringList{InvalidProjectFileText() + QStringLiteral("\r\n\r\n")
                                          + host(path(QStringLiteral("bad.vpj")))
                                          + QStringLiteral("\r\n%1行目、6列目：ボタンのイベント名「%2」は使えません。")
                                                .arg(line)
                                                .arg(QString::fromLatin1(name))});
    }
    // Every event of the table reads back as itself.
    for (const char *name : {"press", "release", "releaseOutside", "rollover", "rollout", "dragover", "dragout"}) {
        QByteArray good = plain;
        good.replace(cell + 1, 8, name);
        writeFile(path(QStringLiteral("good.vpj")), good);
        ProjectState project;
        ASSERT_TRUE(LoadProjectFile(project, path(QStringLiteral("good.vpj")))) << name;
        EXPECT_EQ(project.colMainLayer()->Item(1)->OnEventName(), QString::fromLatin1(name));
    }
}

// The reader takes the counts, IDs and flags of the records from the file's
// bytes when they are in the form a save writes; in any other form the
// stored text forms allow (a number after a space, a flag as -1 or 0) they
// read to the same project, which saves the same bytes.
TEST_F(ProjectFileTest, CountsIDsAndFlagsInTheirOtherFormsReadAsTheirPlainOnes)
{
    ProjectState project;
    fillLibrary(project, SymbolTypeCode::Koma, 2);
    fillLibrary(project, SymbolTypeCode::SymbolFolder, 1);
    fillLibrary(project, SymbolTypeCode::MovieEmpty, 1);
    addLabelLayerSprites(project, 2);
    addOneLabelLayers(project, 2);
    auto &main = *project.colMainLayer();
    // The last layer comes from addOneLabelLayers. Its first label is made an anchor so that the
    // file holds a flag that is true, one that can be followed to the end of the test.
    auto anchored = main.Item(main.Count())->Object(1)->ObjectAs<clsObjFrameLabel>();
    ASSERT_NE(anchored, nullptr);
    anchored->setBlAnchor(true);
    SymbolCollection &symbols = *project.colSymbol();
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        AsSymbolData(symbols.Item(i))->setID(i);
    const QByteArray plain = saved(project, QStringLiteral("plain.vpj"));
    ProjectState opened;
    ASSERT_TRUE(LoadProjectFile(opened, path(QStringLiteral("plain.vpj")))) << messages().join("|").toStdString();
    // The reference is again the save of an opened project, not of the one built in memory.
    const QByteArray first = saved(opened, QStringLiteral("opened.vpj"));

    // From the library's count row on, every number and flag in another form.
    QList<QByteArray> rows = first.split('\n');
    // Whole numbers only. A cell such as 12.5 does not match and keeps its form.
    const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    qsizetype from = 0;
    // The first row that is a single number is the library's count. The header and the movie row
    // have several cells and are passed over, so they stay as they were saved.
    while (from < rows.size() && !number.match(QString::fromLatin1(rows[from].chopped(1))).hasMatch())
        ++from;
    ASSERT_LT(from, rows.size());
    int changed = 0;
    for (qsizetype r = from; r < rows.size(); ++r) {
        QList<QByteArray> cells = rows[r].split(',');
        for (QByteArray &cell : cells) {
            // The last cell of a row carries the '\r'. It is taken off for the comparison and put
            // back after the new form: "3\r" becomes " 3\r". The others end at a comma and have
            // none.
            const bool last = cell.endsWith('\r');
            QByteArray bare = last ? cell.chopped(1) : cell;
            if (number.match(QString::fromLatin1(bare)).hasMatch())
                bare.prepend(' ');
            else if (bare == "True")
                bare = "-1";
            else if (bare == "False")
                bare = "0";
            else
                continue;
            ++changed;
            cell = last ? bare + '\r' : bare;
        }
        rows[r] = cells.join(',');
    }
    // Guards the test itself: if the search above matched next to nothing, the file would be
    // almost the original and the comparison would prove little.
    ASSERT_GT(changed, 20);
    writeFile(path(QStringLiteral("other.vpj")), rows.join('\n'));
    ProjectState other;
    ASSERT_TRUE(LoadProjectFile(other, path(QStringLiteral("other.vpj")))) << messages().join("|").toStdString();
    EXPECT_EQ(saved(other, QStringLiteral("other-saved.vpj")), first);
    auto label = other.colMainLayer()->Item(other.colMainLayer()->Count())->Object(1)->ObjectAs<clsObjFrameLabel>();
    ASSERT_NE(label, nullptr);
    // Read from the changed file. The flag has to arrive as true, and not only be written again as
    // the same text.
    EXPECT_TRUE(label->blAnchor());
}

TEST_F(ProjectFileTest, ManyLayersWithFoldersAndEveryEasingModeReopenToTheSameBytes)
{
    // A main timeline of more layers than the reading gives back at a time,
    // with folders among them (one nested) and placed spans in each easing
    // mode; the label layers carry names, instance-free.
    ProjectState project;
    // Supplies the vector symbol at position 3 and the main timeline the groups are added to:
    // three layers and the background.
    fillEverySymbolKind(project, folder());
    const auto vector = project.colSymbol()->Item(3);
    ASSERT_EQ(vector->eType(), SymbolTypeCode::Vector);
    auto &main = *project.colMainLayer();
    // 150 groups of four layers make 600, and with the four already there the timeline has 604.
    constexpr int kGroups = 150;
    for (int g = 0; g < kGroups; ++g) {
        auto outer = layerOf(NewSymbol(SymbolTypeCode::LayerFolder), QStringLiteral("フォルダ%1").arg(g));
        // The counts and the parent links set below describe the same tree: the outer folder holds
        // the three layers after it, the inner one only the placed layer.
        outer->Folder()->setLayerCount(3);
        auto inner = layerOf(NewSymbol(SymbolTypeCode::LayerFolder), QStringLiteral("内側%1").arg(g));
        inner->Folder()->setLayerCount(1);
        inner->setParentFolder(outer);
        auto placed = layerOf(vector, QString());
        placed->setParentFolder(inner);
        // Gives the layer a further span, so it has a second object to carry an easing mode of its
        // own, which the check at the end reads.
        placed->Add(5);
        placed->FastObject()->setBlTween(true);
        for (qint32 i = 1; i <= placed->ObjectCount(); ++i)
            placed->Object(i)->Element()->setEdgingAllMode((g + i) % 3);
        auto label = labelLayer(QStringLiteral("ラベル%1").arg(g), 2);
        label->setParentFolder(outer);
        // The order of this list is the order in the file. A folder must come before what it
        // holds, because its count refers to the layers after it. Adding at the present count puts
        // each layer just above the background.
        for (const auto &layer : {outer, inner, placed, label})
            main.Add(layer, QString(), main.Count());
    }
    const QByteArray first = saved(project, QStringLiteral("many.vpj"));
    EXPECT_TRUE(first.contains(",NON,") && first.contains(",XY,") && first.contains(",PRM,"));

    ProjectState reopened;
    ASSERT_TRUE(LoadProjectFile(reopened, path(QStringLiteral("many.vpj")))) << messages().join("|").toStdString();
    EXPECT_EQ(saved(reopened, QStringLiteral("again.vpj")), first);
    const LayerCollection &back = *reopened.colMainLayer();
    ASSERT_EQ(back.Count(), main.Count());
    // The last group's folders are linked as the first group's are.
    for (int g : {0, kGroups - 1}) {
        // For group 0 this is layer 4, for group 149 layer 600; its four layers then end at 603,
        // right above the background at 604.
        const int at = 4 + g * 4; // after the three layers fillEverySymbolKind puts first
        SCOPED_TRACE(g);
        EXPECT_EQ(back.Item(at)->ParentFolder(), nullptr);
        EXPECT_EQ(back.Item(at + 1)->ParentFolder(), back.Item(at));
        EXPECT_EQ(back.Item(at + 2)->ParentFolder(), back.Item(at + 1));
        EXPECT_EQ(back.Item(at + 3)->ParentFolder(), back.Item(at));
        EXPECT_EQ(back.Item(at + 2)->SymbolData(), reopened.colSymbol()->Item(3));
        // The mode was set as (g + i) % 3 with i = 2 for the second span: 2 for group 0, and 1 for
        // group 149, as 151 leaves 1. The two groups differ, so a mode fixed for all layers could
        // not pass both.
        EXPECT_EQ(back.Item(at + 2)->Object(2)->Element()->EdgingAllMode(), (g + 2) % 3);
        EXPECT_EQ(back.Item(at + 3)->Object(2)->ObjectAs<clsObjFrameLabel>()->LabelName(), QStringLiteral("label1"));
    }
}
