#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "platform/MessageSink.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/ScriptEditorTopMost.h"
#include "ui/ensureApplication.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vantor;

TEST(ComboHelpers, SelectByDataStopsAtTheFirstGreaterItem)
{
    ensureApplication();
    QComboBox combo;
    for (int d : {10, 20, 30})
        combo.addItem(QString::number(d), d);
    struct Case {
        int value, index;
    } cases[] = {{25, -1}, {20, 1}, {10, 0}, {30, 2}, {5, -1}, {99, -1}};
    for (const auto &c : cases) {
        combo.setCurrentIndex(-1);
        SelectComboItemByData(&combo, c.value);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.value;
    }
}

TEST(ComboHelpers, FontSelectionFallsBackWithMessages)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolder(dir.path()); // an empty app.ini: the default font is "ＭＳ ゴシック"
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);

    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    QComboBox combo;
    combo.addItems({QStringLiteral("Arial"), gothic});
    SelectFontComboItem(&combo, QStringLiteral("Arial"), true);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Arial"));
    EXPECT_TRUE(sink->entries.empty());

    // Missing, default installed: one message, the default selected.
    SelectFontComboItem(&combo, QStringLiteral("NoSuchFont"), true);
    EXPECT_EQ(combo.currentText(), gothic);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("「NoSuchFont」が見つかりません。\r\n「ＭＳ ゴシック」へ変更します。"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);

    // Without trying the default: straight to "ＭＳ ゴシック".
    sink->entries.clear();
    SelectFontComboItem(&combo, QStringLiteral("Other"), false);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("「Other」が見つかりません。\r\n「ＭＳ ゴシック」へ変更します。"));

    // The default missing too: a second message, "ＭＳ ゴシック" selected.
    SetDefaultFont(QStringLiteral("Gone"));
    sink->entries.clear();
    SelectFontComboItem(&combo, QStringLiteral("NoSuchFont"), true);
    ASSERT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("「NoSuchFont」が見つかりません。\r\n「Gone」へ変更します。"));
    EXPECT_EQ(sink->entries[1].text, QStringLiteral("「Gone」が見つかりません。\r\n「ＭＳ ゴシック」へ変更します。"));
    EXPECT_EQ(combo.currentText(), gothic);
    setMessageSink(previous);

    QComboBox devices;
    AddDeviceFontNames(&devices);
    EXPECT_EQ(devices.itemText(0), QStringLiteral("_sans"));
    EXPECT_EQ(devices.itemText(5), QStringLiteral("_明朝"));
    QComboBox japanese;
    FillFontComboBox(&japanese);
    EXPECT_GT(japanese.count(), 0);
    setProgramFolder(QString());
}

TEST(ScriptEditorTopMost, ResumeOnlyUndoesAnEffectiveSuspend)
{
    ensureApplication();
    QWidget editor(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    editor.showMaximized();
    QWindow *handle = editor.windowHandle();
    ASSERT_TRUE(handle);
    const auto onTop = [&] { return bool(handle->flags() & Qt::WindowStaysOnTopHint); };
    bool docked = true, mostTop = true;
    setScriptEditorHooks({&editor, [&] { return docked; }, [&] { return mostTop; }});

    // Docked: the dialog leaves the editor alone.
    SuspendScriptEditorTopMost();
    EXPECT_TRUE(onTop());
    ResumeScriptEditorTopMost();
    EXPECT_TRUE(editor.windowState() & Qt::WindowMaximized);

    // Floating on top: out of the top-most layer while the dialogs are open
    // (nested ones too), in front again once the last one closes; its
    // window state is never touched, so it stays on the screen.
    docked = false;
    SuspendScriptEditorTopMost();
    EXPECT_FALSE(onTop());
    SuspendScriptEditorTopMost();
    ResumeScriptEditorTopMost();
    EXPECT_FALSE(onTop());
    EXPECT_TRUE(editor.isVisible());
    ResumeScriptEditorTopMost();
    EXPECT_TRUE(onTop());
    EXPECT_TRUE(editor.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(editor.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(editor.isVisible());

    mostTop = false;
    SuspendScriptEditorTopMost();
    EXPECT_TRUE(onTop()) << "not suspended: the flags are the widget's";
    ResumeScriptEditorTopMost();
    clearScriptEditorHooks();
    SuspendScriptEditorTopMost(); // no editor: nothing happens
    ResumeScriptEditorTopMost();
}

TEST(ScriptEditorTopMost, RecreateToolTipsRemakesTheLoadedWindowsTips)
{
    ensureApplication();
    QStringList calls;
    setSymbolListToolTipHook([&] { calls << QStringLiteral("symbols"); });
    RecreateToolTips(); // no editor loaded: the symbol list alone
    EXPECT_EQ(calls, QStringList{QStringLiteral("symbols")});

    calls.clear();
    {
        QWidget editor;
        ScriptEditorHooks hooks{&editor, [] { return false; }, [] { return true; }};
        hooks.setToolTipText = [&] { calls << QStringLiteral("editor"); };
        setScriptEditorHooks(hooks);
        RecreateToolTips();
        EXPECT_EQ(calls, (QStringList{QStringLiteral("editor"), QStringLiteral("symbols")}));
    }
    calls.clear();
    RecreateToolTips(); // the editor window is gone: it is not loaded any more
    EXPECT_EQ(calls, QStringList{QStringLiteral("symbols")});
    clearScriptEditorHooks();
    setSymbolListToolTipHook({});
}
