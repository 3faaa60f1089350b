#pragma once
// The library window inside a started main window: a recording shell, the
// property dialogs registered, pop-up menus recorded instead of shown, and
// helpers that click rows and make image files. Screenshots go to
// /tmp/shots/library for review.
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
#include "ui/shell/InputBox.h"
#include "ui/shell/ModalDialog.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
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
        // Menus are recorded instead of shown, so nothing blocks.
        list->showPopup = [this](QMenu &menu, const QPoint &) { popups << menu.objectName(); };
        return *list;
    }
    // The right button on the grid's first data row (or its header).
    void rightClick(frmSymbolList &list, int y = -1, int x = 60)
    {
        const clsFlexGrid &grid = list.FgrdSymbol();
        if (y < 0)
            y = grid.ColHeight + grid.CellHeight / 2;
        QTest::mouseClick(list.picFgrdSymbol(), Qt::RightButton, {}, QPoint(x, y + 1));
    }
    void clickRow(frmSymbolList &list, int row, Qt::KeyboardModifiers mods = {})
    {
        const clsFlexGrid &grid = list.FgrdSymbol();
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
};

} // namespace vantor::testing
