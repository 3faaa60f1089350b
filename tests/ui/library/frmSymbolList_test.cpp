// The library window in the real main window: docking and floating with
// [SymbolList], the grid's columns, the object menu, adding files and
// folders, placing rows on layers with one undo step, the loop box, the
// information line and the bitmap preview, and every type the add menu
// creates from its dialog filled as a person fills it. Screenshots go to
// /tmp/shots/library for review.
#include "ui/library/LibraryWindowFixture.h"
#include "ui/main/CanvasFixture.h"
#include "ui/UserActs.h"

#include "model/library/clsPropertyButton.h"
#include "ui/controls/clsLScrollBar.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyText.h"
#include "ui/properties/frmPropertyButton.h"
#include "ui/properties/frmPropertyKoma.h"
#include "ui/properties/frmPropertyLinkSymbol.h"
#include "ui/main/MainToolBar.h"
#include "ui/properties/frmPropertyText.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QApplication>
#include <QMouseEvent>
#include <cmath>

namespace vantor::testing {
namespace {

TEST_F(LibraryWindow, DocksAndFloatsAndWritesItsSettingsAtExit)
{
    frmSymbolList &list = library();
    ASSERT_TRUE(started);
    EXPECT_TRUE(list.Docking());
    EXPECT_EQ(list.parentWidget(), window->picFraSymbol());
    EXPECT_EQ(list.cmdDocking()->text(), QStringLiteral("<<"));
    // The button's tip says what a click does.
    EXPECT_EQ(list.cmdDocking()->toolTip(), QStringLiteral("別のウィンドウにする"));
    EXPECT_TRUE(window->picFraSymbol()->isVisible());
    EXPECT_EQ(ini(QStringLiteral("SymbolList"), QStringLiteral("left")), QString()); // docking at load writes nothing
    shot(*window, QStringLiteral("docked-empty"));

    QTest::mouseClick(list.cmdDocking(), Qt::LeftButton);
    EXPECT_FALSE(list.Docking());
    EXPECT_TRUE(list.isWindow());
    EXPECT_TRUE(list.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(list.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(list.cmdDocking()->text(), QStringLiteral(">>"));
    EXPECT_EQ(list.cmdDocking()->toolTip(), QStringLiteral("メインウィンドウに収める"));
    EXPECT_FALSE(window->picFraSymbol()->isVisible());
    EXPECT_TRUE(list.isVisible());
    // Closing it is refused while the program runs.
    list.close();
    EXPECT_TRUE(list.isVisible());

    QTest::mouseClick(list.cmdDocking(), Qt::LeftButton);
    EXPECT_TRUE(list.Docking());
    EXPECT_NE(ini(QStringLiteral("SymbolList"), QStringLiteral("right")), QString()); // docking by the button saves
    EXPECT_EQ(list.parentWidget(), window->picFraSymbol());

    QTest::mouseClick(list.cmdDocking(), Qt::LeftButton);
    ASSERT_FALSE(list.Docking());
    EXPECT_TRUE(window->Form_QueryUnload());
    EXPECT_EQ(ini(QStringLiteral("SymbolList"), QStringLiteral("Docking")), QStringLiteral("0"));
}

TEST_F(LibraryWindow, GridColumnsAndTheEmptyObjectMenu)
{
    frmSymbolList &list = library();
    const clsFlexGrid &grid = list.FgrdSymbol();
    ASSERT_EQ(grid.ColCount(), 8);
    EXPECT_EQ(grid.ColTitle(0), QStringLiteral("INDEX"));
    EXPECT_EQ(grid.ColWidth(0), 0);
    EXPECT_EQ(grid.ColWidth(1), 31);
    EXPECT_EQ(grid.ColAlignment(1), 2);
    EXPECT_EQ(grid.ColTitle(3), QStringLiteral("種別"));
    EXPECT_EQ(grid.ColWidth(3), 51);
    EXPECT_EQ(grid.ColTitle(7), QStringLiteral("名称"));
    EXPECT_EQ(grid.ColWidth(7), -1);

    rightClick(list);
    ASSERT_EQ(popups, QStringList{QStringLiteral("mnuSymbol")});
    for (const char *off : {"mnuAddToEvents", "mnuCopySymbolItem", "mnuRemoveSymbolItem", "mnuSymbolFileOpen",
                            "mnuSymbolFileEdit", "mnuSymbolFileDir", "mnuSymbolReLoad", "mnuSymbolIDEdit",
                            "mnuSymbolProperty"})
        EXPECT_FALSE(list.action(QString::fromLatin1(off))->isEnabled()) << off;
    for (const char *on : {"mnuAddSymbolItem", "mnuAddSymbolItem_File", "mnuSortSymbolSel"})
        EXPECT_TRUE(list.action(QString::fromLatin1(on))->isEnabled()) << on;

    // A right click on the ID header opens its sort menu; on the hidden part nothing.
    rightClick(list, 4, 10);
    EXPECT_EQ(popups.last(), QStringLiteral("mnuSymbolColID"));
    rightClick(list, 4, 120);
    EXPECT_EQ(popups.last(), QStringLiteral("mnuSymbolColName"));
    EXPECT_FALSE(list.FgrdSymbol().blColForcus);
}

TEST_F(LibraryWindow, AddingThreeFilesKeepsTheirOrderAndRedrawsOnce)
{
    frmSymbolList &list = library();
    recording->fileAnswers.push_back({pngFile(QStringLiteral("one.png"), Qt::red),
                                      pngFile(QStringLiteral("two.png"), Qt::green),
                                      pngFile(QStringLiteral("three.png"), Qt::blue)});
    const int before = list.refreshCount();
    ASSERT_TRUE(chooseFromList(list, {"アイテムを追加(I)", "ファイル追加(F)"}));
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].options.title, QStringLiteral("ファイル追加"));
    EXPECT_TRUE(recording->requests[0].options.multiSelect);
    EXPECT_EQ(list.refreshCount() - before, 1);
    ASSERT_EQ(list.FgrdSymbol().Rows(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(list.FgrdSymbol().TextMatrix(r, 0), QString::number(r + 1));
    EXPECT_TRUE(list.FgrdSymbol().TextMatrix(0, 7).contains(QStringLiteral("one.png")));
    EXPECT_TRUE(list.FgrdSymbol().TextMatrix(2, 7).contains(QStringLiteral("three.png")));
    EXPECT_TRUE(window->IsProjectModified());

    // The information line and the bitmap preview of the current row.
    clickRow(list, 0);
    EXPECT_EQ(list.lblSymbolComment()->text(), QStringLiteral("幅：40 高さ：30"));
    const QImage preview = list.picSymbol()->image();
    EXPECT_EQ(QColor(preview.pixel(preview.width() / 2, preview.height() / 2)), QColor(Qt::red));

    // An unknown extension.
    recording->fileAnswers.push_back({dir.path() + QStringLiteral("/notes.qqq")});
    ASSERT_TRUE(chooseFromList(list, {"アイテムを追加(I)", "ファイル追加(F)"}));
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().text, QStringLiteral("不明な形式のファイルが指定されました。"));
    EXPECT_EQ(list.FgrdSymbol().Rows(), 3);
    shot(*window, QStringLiteral("docked-files"));
}

TEST_F(LibraryWindow, PlacingRowsOnLayersIsOneUndoStepAndRefusesALoop)
{
    frmSymbolList &list = library();
    queueInputBoxAnswer(QStringLiteral("Parts"));
    ASSERT_TRUE(chooseFromList(list, {"アイテムを追加(I)", "フォルダ追加(F)"}));
    EXPECT_EQ(takeInputBoxRequests(), QStringList{QStringLiteral("フォルダ名入力|フォルダ名を入力して下さい。|フォルダ1")});
    SymbolCollection &symbols = *window->project().colSymbol();
    ASSERT_EQ(symbols.Count(), 1);
    // Two sprites into the folder, one after it.
    auto folder = AsSymbolData(symbols.Item(1));
    for (const char *name : {"Walk", "Run", "Jump"}) {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(SymbolTypeCode::Sprite);
        s->PropertyAs<clsPropertySprite>()->setSpriteName(QString::fromLatin1(name));
        s->PropertyAs<clsPropertySprite>()->setWidth(80);
        s->PropertyAs<clsPropertySprite>()->setHeight(60);
        s->setID(symbols.Count());
        if (QLatin1String(name) != QLatin1String("Jump")) {
            symbols.Add(s, QString(), 0, 1 + folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount());
            s->setParentFolder(folder);
            folder->AddInFolder(1);
        } else {
            symbols.Add(s);
        }
    }
    window->RefreshFgrdSymbol();
    ASSERT_EQ(list.FgrdSymbol().Rows(), 4);
    EXPECT_EQ(list.FgrdSymbol().TextMatrix(1, 5), QStringLiteral("1"));
    EXPECT_EQ(list.FgrdSymbol().TextMatrix(2, 5), QStringLiteral("0"));
    shot(*window, QStringLiteral("docked-folder-tree"));

    const int layersBefore = window->colEditLayer()->Count();
    clickRow(list, 0);
    clickRow(list, 3, Qt::ShiftModifier);
    ASSERT_TRUE(chooseFromList(list, {"レイヤーに追加(L)"}));
    EXPECT_EQ(window->colEditLayer()->Count(), layersBefore + 4);
    EXPECT_EQ(window->colEditLayer()->Item(1)->LayerName(), QStringLiteral("Parts"));
    ASSERT_TRUE(window->undoEnabled());
    ASSERT_TRUE(vantor::testing::chooseMenu(*window, vantor::testing::MenuUndo));
    EXPECT_EQ(window->colEditLayer()->Count(), layersBefore);
    EXPECT_FALSE(window->undoEnabled());

    // Edit Walk's timeline with its button, then place Walk on it: refused.
    // Escape leaves only the current row selected, so the press selects.
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Escape);
    clickRow(list, 1);
    ASSERT_TRUE(list.cmdEditSprite()->isVisible());
    QTest::mouseClick(list.cmdEditSprite(), Qt::LeftButton);
    EXPECT_EQ(window->editIndex(), 2);
    clickRow(list, 1);
    ASSERT_TRUE(chooseFromList(list, {"レイヤーに追加(L)"}, 1));
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().title, QStringLiteral("循環参照"));
    EXPECT_TRUE(sink->entries.back().text.startsWith(QStringLiteral("循環参照になります。\r\nイベントに追加できません。")));
    EXPECT_EQ(window->colEditLayer()->Count(), 0);
}

// A symbol placed with "レイヤーに追加" shows from the frame last clicked in
// the timeline, also when that click was made in the sprite's timeline
// edited before; the guide says so where it tells how to place a symbol.
TEST_F(LibraryWindow, ANewLayerStartsAtTheFrameLastClickedAndTheGuideSaysSo)
{
    frmSymbolList &list = withLibrary();
    window->resize(1024, 768);
    QApplication::processEvents();
    const auto clickFrame = [this](qint32 frame) {
        const qint32 cell = window->lineScale()->Value();
        const auto &layer = window->colEditLayer()->Item(window->colEditLayer()->Count());
        const QPoint at((frame - window->hscTimeLine()->value()) * cell + cell / 2, layer->Top() + 9);
        QTest::mouseClick(window->picTimeLine(), Qt::LeftButton, {}, at);
    };
    // Frame 7 of the main timeline's background row, then A placed.
    clickFrame(7);
    ASSERT_EQ(window->SelFrame1(), 7);
    clickRow(list, 0);
    ASSERT_TRUE(chooseFromList(list, {"レイヤーに追加(L)"}));
    ASSERT_EQ(window->colEditLayer()->Item(1)->SymbolData()->Value(), QStringLiteral("A"));
    EXPECT_EQ(window->colEditLayer()->Item(1)->Object(1)->StartFrame(), 7);
    EXPECT_EQ(window->colEditLayer()->Item(1)->Object(1)->endFrame(), 7);

    // In B's timeline (empty: its selection starts at frame 1) A goes to
    // frame 1; frame 6 clicked there, then back in the main timeline the
    // selected frame stays, and E placed there starts at frame 6.
    clickRow(list, 1);
    ASSERT_TRUE(list.cmdEditSprite()->isVisible());
    QTest::mouseClick(list.cmdEditSprite(), Qt::LeftButton);
    ASSERT_EQ(window->editIndex(), 2);
    clickRow(list, 0);
    ASSERT_TRUE(chooseFromList(list, {"レイヤーに追加(L)"}));
    ASSERT_EQ(window->colEditLayer()->Count(), 1);
    EXPECT_EQ(window->colEditLayer()->Item(1)->Object(1)->StartFrame(), 1);
    clickFrame(6);
    ASSERT_EQ(window->SelFrame1(), 6);
    QTest::mouseDClick(window->lblEditName(), Qt::LeftButton);
    ASSERT_EQ(window->editIndex(), -1);
    clickRow(list, 5);
    ASSERT_TRUE(chooseFromList(list, {"レイヤーに追加(L)"}, 5));
    ASSERT_EQ(window->colEditLayer()->Item(1)->SymbolData()->Value(), QStringLiteral("E"));
    EXPECT_EQ(window->colEditLayer()->Item(1)->Object(1)->StartFrame(), 6);

    // The guide's first steps and its list of the library's menu say where
    // the new layer starts.
    const auto page = [](const char *name) {
        QFile f(QStringLiteral(VANTOR_PROGRAM_DIR "/help/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString start = page("index.html"), library = page("library.html");
    ASSERT_FALSE(start.isEmpty());
    EXPECT_TRUE(start.contains(QStringLiteral("タイムラインで選んでいるフレーム（最後にクリックしたフレーム）から表示されます")));
    EXPECT_FALSE(start.contains(QStringLiteral("レイヤーができ、フレーム 1 から表示されます")));
    EXPECT_TRUE(library.contains(QStringLiteral("タイムラインで選んでいるフレーム（最後にクリックしたフレーム）から 1 フレーム表示されます")));
}

TEST_F(LibraryWindow, EveryTypeOfTheAddMenuIsCreatedFromItsFilledDialog)
{
    frmSymbolList &list = library();
    // A picture in the library first: the button shows it, the frame
    // sequence steps through it.
    recording->fileAnswers.push_back({pngFile(QStringLiteral("face.png"), Qt::red)});
    ASSERT_TRUE(chooseFromList(list, {"アイテムを追加(I)", "ファイル追加(F)"}));
    ASSERT_EQ(names(), QStringList{QStringLiteral("face.png")});
    const SymbolPtr face = AsSymbolData(window->project().colSymbol()->Item(1));

    // Each dialog is filled as a person would: the button's up state picked,
    // the picture inserted into the sequence, the link's identifier and URL
    // and the text typed, the class named; then OK. A dialog still open
    // after OK refused what it was given, and is cancelled.
    QStringList opened, refused;
    // A box of the dialog in front clicked into, its text selected with the
    // keys and typed over.
    const auto typeInto = [](QWidget *box, const QString &text) {
        ASSERT_TRUE(vantor::testing::clickInto(box));
        if (auto *line = qobject_cast<QLineEdit *>(box))
            vantor::testing::selectAllByKeys(line);
        vantor::testing::typeText(box, text);
    };
    setRunModalHook([&](QDialog &dialog) {
        opened << QString::fromLatin1(dialog.metaObject()->className()).remove(QStringLiteral("vantor::"));
        dialog.show();
        if (auto *button = qobject_cast<frmPropertyButton *>(&dialog)) {
            QComboBox *up = button->cboUpID();
            EXPECT_TRUE(vantor::testing::pickInComboAt(up, up->findText(QStringLiteral("face.png"), Qt::MatchContains)));
        } else if (auto *koma = qobject_cast<frmPropertyKoma *>(&dialog)) {
            if (koma->lstSymbol()->count() > 0) {
                EXPECT_TRUE(vantor::testing::clickListRow(koma->lstSymbol(), 0));
                QTest::mouseClick(koma->cmdInsert(), Qt::LeftButton);
            }
        } else if (auto *link = qobject_cast<frmPropertyLinkSymbol *>(&dialog)) {
            typeInto(link->txtSymbolName(), QStringLiteral("Hero"));
            typeInto(link->txtURL(), QStringLiteral("parts.swf"));
        } else if (qobject_cast<frmPropertyText *>(&dialog)) {
            typeInto(dialog.findChild<QPlainTextEdit *>(QStringLiteral("txtInitText")), QStringLiteral("Hello"));
        } else if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("txtClassName"))) {
            typeInto(name, QStringLiteral("Enemy"));
        }
        shot(dialog, QStringLiteral("add-") + opened.last());
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK")))
            QTest::mouseClick(ok, Qt::LeftButton);
        if (dialog.isVisible()) {
            refused << opened.last();
            if (auto *modal = qobject_cast<ModalDialog *>(&dialog))
                modal->cancel();
        }
        return dialog.result();
    });
    for (const char *item : {"スプライト追加(S)", "ボタン追加(B)", "コマ動画追加(K)", "リンクシンボル追加(L)",
                             "空の動画追加(M)", "クラスを追加(C)", "テキスト追加(T)"})
        ASSERT_TRUE(chooseFromList(list, {"アイテムを追加(I)", QString::fromUtf8(item)}));
    queueInputBoxAnswer(QStringLiteral("Folder"));
    ASSERT_TRUE(chooseFromList(list, {"アイテムを追加(I)", "フォルダ追加(F)"}));
    EXPECT_EQ(opened, (QStringList{"frmPropertySprite", "frmPropertyButton", "frmPropertyKoma", "frmPropertyLinkSymbol",
                                   "frmPropertyEmpMovie", "frmPropertyClass", "frmPropertyText"}));
    EXPECT_TRUE(refused.isEmpty()) << qPrintable(refused.join(QLatin1Char(',')));
    for (const auto &entry : sink->entries)
        ADD_FAILURE() << "told: " << qPrintable(entry.text);

    // One symbol of every type, each with what its dialog was given.
    QList<qint32> types;
    for (const auto &s : *window->project().colSymbol())
        types << s->eType();
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (QList<qint32>{3, 4, 7, 9, 11, 12, 13, 15, 17}));
    EXPECT_EQ(list.FgrdSymbol().Rows(), 9);
    EXPECT_TRUE(window->IsProjectModified());
    for (const QString &name : {QStringLiteral("スプライト1"), QStringLiteral("ボタン1"), QStringLiteral("コマ動画1"),
                                QStringLiteral("空動画1"), QStringLiteral("Folder"), QStringLiteral("Enemy")})
        EXPECT_TRUE(names().contains(name)) << qPrintable(names().join(QLatin1Char(',')));
    QList<qint32> ids;
    for (const auto &s : *window->project().colSymbol()) {
        const SymbolPtr symbol = AsSymbolData(s);
        switch (symbol->eType()) {
        case SymbolTypeCode::Button:
            EXPECT_EQ(symbol->PropertyAs<clsPropertyButton>()->UpSymbol(), face);
            break;
        case SymbolTypeCode::Koma:
            ASSERT_EQ(symbol->PropertyAs<clsPropertyKoma>()->Komas()->Count(), 1);
            EXPECT_EQ(symbol->PropertyAs<clsPropertyKoma>()->Komas()->Item(1), face);
            break;
        case SymbolTypeCode::LinkSymbol:
            EXPECT_EQ(symbol->PropertyAs<clsPropertyLinkSymbol>()->SymbolName(), QStringLiteral("Hero"));
            EXPECT_EQ(symbol->PropertyAs<clsPropertyLinkSymbol>()->URL(), QStringLiteral("parts.swf"));
            break;
        case SymbolTypeCode::Text:
            EXPECT_EQ(symbol->PropertyAs<clsPropertyText>()->InitialText(), QStringLiteral("Hello"));
            break;
        case SymbolTypeCode::Class:
            EXPECT_EQ(symbol->ID(), -5);
            break;
        default:
            break;
        }
        if (symbol->ID() > 0)
            ids << symbol->ID();
    }
    // Every ID the dialogs kept is free of the others.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

    // The floating library with its rows, for review.
    QTest::mouseClick(list.cmdDocking(), Qt::LeftButton);
    list.resize(260, 480);
    clickRow(list, 0);
    shot(list, QStringLiteral("floating"));
    shot(*window, QStringLiteral("main-with-floating-hidden-panel"));
}

TEST_F(LibraryWindow, TheSpriteSampleFollowsItsContentThroughUndoRedoAndLeavingItsTimeline)
{
    // The sample of the shown sprite is drawn again when an undo or redo step
    // changes the sprite's timeline: the red square placed in it goes and comes.
    frmSymbolList &list = library();
    SymbolCollection &symbols = *window->project().colSymbol();
    auto sprite = std::make_shared<clsSymbolData>();
    sprite->setEType(SymbolTypeCode::Sprite);
    sprite->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("Box"));
    sprite->PropertyAs<clsPropertySprite>()->setWidth(80);
    sprite->PropertyAs<clsPropertySprite>()->setHeight(60);
    sprite->setID(1);
    symbols.Add(sprite);
    symbols.Add(rectangleSymbol(2, 80, 60, 0xFF0000FFu));
    window->RefreshFgrdSymbol();
    ASSERT_EQ(list.FgrdSymbol().Rows(), 2);

    const auto redIn = [&list] {
        const QImage &box = list.picSymbol()->image();
        qint64 red = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QRgb c = box.pixel(x, y);
                red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        return red;
    };
    // Into Box's timeline with its button; the square goes onto it.
    clickRow(list, 0);
    ASSERT_TRUE(list.cmdEditSprite()->isVisible());
    QTest::mouseClick(list.cmdEditSprite(), Qt::LeftButton);
    ASSERT_EQ(window->editIndex(), 1);
    clickRow(list, 1);
    ASSERT_TRUE(chooseFromList(list, {"レイヤーに追加(L)"}, 1));
    ASSERT_EQ(window->colEditLayer()->Count(), 1);
    clickRow(list, 0);
    const qint64 placed = redIn();
    EXPECT_GT(placed, 100);
    shot(*window, QStringLiteral("sprite-sample-with-square"));

    QTest::mouseClick(window->toolBar().box(MainToolBar::Undo), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(window->colEditLayer()->Count(), 0);
    EXPECT_EQ(redIn(), 0);
    shot(*window, QStringLiteral("sprite-sample-after-undo"));

    QTest::mouseClick(window->toolBar().box(MainToolBar::Redo), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(window->colEditLayer()->Count(), 1);
    EXPECT_EQ(redIn(), placed);

    // The square dragged half out of the sprite on the canvas: the sample
    // shows the change once Box's timeline is left (a double click on its name).
    const auto element = window->colEditLayer()->Item(1)->Object(1)->Element();
    const CanvasGeometry g = window->canvasGeometry();
    const auto onCanvas = [&g](double x, double y) {
        return QPoint(g.StageOriginX() + int(std::lround(x * g.ZoomFactor())),
                      g.StageOriginY() + int(std::lround(y * g.ZoomFactor())));
    };
    const auto send = [this](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), window->picCanvas()->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(window->picCanvas(), &e);
    };
    const QPoint from = onCanvas(element->X() + 40, element->Y() + 30), to = onCanvas(element->X() + 80, element->Y() + 30);
    send(QEvent::MouseMove, from, Qt::NoButton);
    QTest::mousePress(window->picCanvas(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
    QTest::mouseRelease(window->picCanvas(), Qt::LeftButton, {}, to);
    const float movedTo = element->X();
    shot(*window, QStringLiteral("sprite-square-dragged"));
    QTest::mouseDClick(window->lblEditName(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(window->editIndex(), -1);
    EXPECT_GT(movedTo, 20.0f);
    const qint64 left = redIn();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, placed * 3 / 4);
    shot(*window, QStringLiteral("sprite-sample-after-leaving"));
}

} // namespace
} // namespace vantor::testing
