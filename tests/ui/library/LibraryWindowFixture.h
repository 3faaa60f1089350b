#pragma once
// The library window inside a started main window: a recording shell, the
// property dialogs registered, pop-up menus recorded instead of shown, and
// helpers that fill the library, click rows and make image files.
// Screenshots go to /tmp/shots/library for review.
#include "ui/main/MainWindowFixture.h"

#include "foundation/AppFolder.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/timeline/clsLayer.h"
#include "platform/Shell.h"
#include "project/MediaLoader.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/frmSymbolList.h"
#include "ui/properties/PropertyDialogs.h"
#include "ui/activateAsUser.h"
#include "ui/shell/InputBox.h"
#include "ui/shell/ModalDialog.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace vantor::testing {

inline const QString ShotFolder = QStringLiteral("/tmp/shots/library");

inline void shot(QWidget &w, const QString &name)
{
    QDir().mkpath(ShotFolder);
    w.grab().save(ShotFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class LibraryWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        recording = std::make_shared<RecordingShell>();
        previousShell = setShell(recording);
        registerPropertyDialogs();
    }
    void TearDown() override
    {
        setRunModalHook({});
        setShell(previousShell);
        MainWindowTest::TearDown();
    }

    frmSymbolList &library()
    {
        if (!window)
            start();
        frmSymbolList *list = window->symbolList();
        EXPECT_NE(list, nullptr);
        // Menus are recorded instead of shown, so nothing blocks; the
        // choices made with the mouse show them (chooseFromList).
        list->showPopup = [this](QMenu &menu, const QPoint &) { popups << menu.objectName(); };
        return *list;
    }
    // The grid's menu as a person uses it: a right click on the data row,
    // then the path's items clicked in the menu it shows.
    ::testing::AssertionResult chooseFromList(frmSymbolList &list, const QStringList &path, int row = 0)
    {
        const clsFlexGrid &grid = list.FgrdSymbol();
        return chooseFromGrid(list, path, grid.ColHeight + row * grid.CellHeight + grid.CellHeight / 2);
    }
    // The same from a right click at (x, y) of the grid: its header's
    // columns have menus of their own.
    ::testing::AssertionResult chooseFromGrid(frmSymbolList &list, const QStringList &path, int y, int x = 60)
    {
        QPointer<QMenu> shown;
        list.showPopup = [this, &shown](QMenu &menu, const QPoint &at) {
            popups << menu.objectName();
            shown = &menu;
            menu.popup(at);
        };
        rightClick(list, y, x);
        const ::testing::AssertionResult chosen = chooseInMenu(shown, path);
        list.showPopup = [this](QMenu &menu, const QPoint &) { popups << menu.objectName(); };
        return chosen;
    }
    // The right button on the grid's first data row (or its header).
    void rightClick(frmSymbolList &list, int y = -1, int x = 60)
    {
        const clsFlexGrid &grid = list.FgrdSymbol();
        if (y < 0)
            y = grid.ColHeight + grid.CellHeight / 2;
        QTest::mouseClick(list.picFgrdSymbol(), Qt::RightButton, {}, QPoint(x, y + 1));
    }
    // A left click on a row; the click brings the list's window to the
    // front first, as a window manager does for a click in it.
    void clickRow(frmSymbolList &list, int row, Qt::KeyboardModifiers mods = {})
    {
        const clsFlexGrid &grid = list.FgrdSymbol();
        if (!list.window()->isActiveWindow())
            EXPECT_TRUE(test::activateAsUser(list.window())) << "the library's window did not come to the front";
        QTest::mouseClick(list.picFgrdSymbol(), Qt::LeftButton, mods,
                          QPoint(120, grid.ColHeight + row * grid.CellHeight + grid.CellHeight / 2 + 1));
    }
    QStringList names()
    {
        QStringList out;
        for (const auto &s : *window->project().colSymbol())
            out << s->Value();
        return out;
    }
    // A(5), B(2), F{C(9), D(1)}, E(3) in the library, shown.
    frmSymbolList &withLibrary(bool folderOpen = true)
    {
        frmSymbolList &list = library();
        SymbolCollection &symbols = *window->project().colSymbol();
        auto sprite = [](const char *name, qint32 id) {
            auto s = std::make_shared<clsSymbolData>();
            s->setEType(SymbolTypeCode::Sprite);
            s->setID(id);
            s->PropertyAs<clsPropertySprite>()->setSpriteName(QString::fromLatin1(name));
            return s;
        };
        folder = std::make_shared<clsSymbolData>();
        folder->setEType(SymbolTypeCode::SymbolFolder);
        folder->PropertyAs<clsPropertySymbolFolder>()->setFolderName(QStringLiteral("F"));
        folder->PropertyAs<clsPropertySymbolFolder>()->setExpand(folderOpen);
        symbols.Add(sprite("A", 5));
        symbols.Add(sprite("B", 2));
        symbols.Add(folder);
        for (const char *name : {"C", "D"}) {
            auto s = sprite(name, name[0] == 'C' ? 9 : 1);
            symbols.Add(s);
            s->setParentFolder(folder);
            folder->AddInFolder(1);
        }
        symbols.Add(sprite("E", 3));
        window->RefreshFgrdSymbol();
        return list;
    }

    QString pngFile(const QString &name, QColor color, QSize size = QSize(40, 30))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.path() + QLatin1Char('/') + name;
        image.save(path);
        return path;
    }

    std::shared_ptr<RecordingShell> recording;
    std::shared_ptr<Shell> previousShell;
    QStringList popups;
    // The folder F of withLibrary.
    SymbolPtr folder;
};

} // namespace vantor::testing
