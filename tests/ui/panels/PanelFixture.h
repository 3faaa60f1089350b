#pragma once
// A fake main window with one current layer whose selected span a panel
// docks, a recording message sink, and screenshots of the key-frame area.
#include "model/library/clsSymbolData.h"
#include "ui/Screenshots.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "platform/MessageSink.h"
#include "ui/FakeMainWindow.h"
#include "ui/UserActs.h"
#include "ui/ensureApplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace vantor {

inline void saveShot(QWidget *widget, const QString &name) { testing::saveScreenshot(*widget, "panels", name); }

// The centre of a scroll bar's thumb, where a user grabs it.
inline QPoint thumbCentre(QScrollBar *bar)
{
    return testing::scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
}

// Sends a move with the left button held (what a drag sends).
inline void dragTo(QWidget *widget, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// How long a window may take to become active, or a box to take the focus,
// on a loaded machine.
constexpr int ActivationBoundMs = 20000;

// Shows the window and waits until it is the active window.
inline void showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, ActivationBoundMs))
        << "waited for \"" << qPrintable(window->windowTitle()) << "\" to become the active window";
}

// Clicks into a box as a user does, then waits until it has the focus and
// what the focus brings (a number box selecting its text) has been done.
inline void clickInto(QWidget *box)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    while (!box->hasFocus() && clock.elapsed() < ActivationBoundMs)
        QTest::qWait(10);
    ASSERT_TRUE(box->hasFocus()) << "waited for the focus to enter " << qPrintable(box->objectName())
                                 << " after a click in it";
}

// Replaces the text of the focused box as a user does: End, Shift+Home to
// select it all (number boxes take no Ctrl+A), then typing.
inline void retype(QWidget *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(box, text);
}

class PanelTest : public ::testing::Test, public ApplicationFirst {
protected:
    PanelTest() { m_previousSink = setMessageSink(sink); }
    ~PanelTest() override { setMessageSink(m_previousSink); }

    // A layer of the symbol with one span, selected and current.
    std::shared_ptr<clsLayerObject> useLayer(const std::shared_ptr<clsSymbolData> &symbol, const QString &name)
    {
        layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        layer->setLayerName(name);
        layer->Add(1);
        layer->setSelectIndex(1);
        main.m_editLayers->Add(layer);
        main.m_editLayer = layer;
        return layer->SelectObject();
    }
    static std::shared_ptr<clsSymbolData> symbolOfType(qint32 type)
    {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(type);
        return symbol;
    }
    QStringList records() const
    {
        QStringList out;
        for (const QString &c : main.calls)
            if (c.startsWith(QLatin1String("AddUndoRedoData")))
                out << c;
        return out;
    }
    // The key-frame area as the main window lays it out: a strip on the
    // right, as tall as the canvas.
    static constexpr int AreaWidth = 388, AreaHeight = 560;
    // Shown and active, as the main window is when a user works in it: on a
    // desktop the window manager activates it a while after it is shown.
    void showHost()
    {
        main.picEditFrame()->setGeometry(0, 0, AreaWidth, AreaHeight);
        showActive(main.mainWidget());
    }

    // The docked panel at the area's height, as the main window sizes it.
    void dockedShot(FramePanel &panel, const QString &name)
    {
        panel.Resize(AreaHeight * 15);
        QCoreApplication::processEvents();
        saveShot(main.picEditFrame(), name);
    }

    FakeMainWindow main;
    std::shared_ptr<clsLayer> layer;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();

private:
    std::shared_ptr<MessageSink> m_previousSink;
};

} // namespace vantor
