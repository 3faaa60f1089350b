#include "ui/main/MainMenus.h"

#include "ui/shell/HandlerErrors.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vantor {

MainMenus::MainMenus(QMenuBar *bar, QObject *parent) : QObject(parent)
{
    QMenu *file = addMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("ファイル(&F)"));
    addItem(file, QStringLiteral("mnuNew"), QStringLiteral("新規作成(&N)"));
    addItem(file, QStringLiteral("mnuOpen"), QStringLiteral("プロジェクトを開く(&O)"));
    addItem(file, QStringLiteral("mnuSave"), QStringLiteral("上書き保存(&S)"));
    addItem(file, QStringLiteral("mnuSaveNew"), QStringLiteral("名前を付けて保存(&A)"));
    addItem(file, QStringLiteral("mnuVPJImport"), QStringLiteral("プロジェクトのインポート(&I)"));
    file->addSeparator();
    // Position 6: the recent files, rebuilt by the project commands.
    QMenu *recent = file->addMenu(QStringLiteral("最近使用したファイル(&M)"));
    recent->setObjectName(QStringLiteral("mnuRecentFile"));
    m_menus.insert(QStringLiteral("mnuRecentFile"), recent);
    addItem(recent, QStringLiteral("mnuDummy"), QString());
    file->addSeparator();
    addItem(file, QStringLiteral("mnuAuthoring"), QStringLiteral("SWFファイル生成(&M)"));
    addItem(file, QStringLiteral("mnuPrjProperty"), QStringLiteral("プロジェクトのプロパティ(&P)"));
    file->addSeparator();
    addItem(file, QStringLiteral("mnuUnloadMain"), QStringLiteral("終了(&X)"));

    QMenu *edit = addMenu(bar, QStringLiteral("mnuEdit"), QStringLiteral("編集(&E)"));
    addItem(edit, QStringLiteral("mnuUndoRedo0"), QStringLiteral("元に戻す(&U)"));
    addItem(edit, QStringLiteral("mnuUndoRedo1"), QStringLiteral("やり直し(&R)"));
    edit->addSeparator();
    addItem(edit, QStringLiteral("mnuScriptEditor"), QStringLiteral("スクリプトエディタ(&E)"));

    // Filled and run by the symbol list window.
    addMenu(bar, QStringLiteral("mnuSymbol"), QStringLiteral("シンボル(&S)"));

    QMenu *tools = addMenu(bar, QStringLiteral("mnuTool"), QStringLiteral("ツール(&T)"));
    addItem(tools, QStringLiteral("mnuEditHTML"), QStringLiteral("HTMLの編集(&H)"));
    addItem(tools, QStringLiteral("mnuEditScriptKeyword"), QStringLiteral("キーワード編集(&K)"));
    addItem(tools, QStringLiteral("mnuEditShortCut"), QStringLiteral("ショートカット編集(&S)"));
    addItem(tools, QStringLiteral("mnuSnippet"), QStringLiteral("コードスニペット編集(&C)"));
    tools->addSeparator();
    addItem(tools, QStringLiteral("mnuOption"), QStringLiteral("オプション(&O)"));

    QMenu *window = addMenu(bar, QStringLiteral("mnuWindow"), QStringLiteral("ウィンドウ(&W)"));
    addItem(window, QStringLiteral("mnuPreView"), QStringLiteral("プレビュー(&P)"));
    addItem(window, QStringLiteral("mnuTraceShow"), QStringLiteral("トレース(&T)"));
    addItem(window, QStringLiteral("mnuPreViewBrowse"), QStringLiteral("ブラウザ(&B)"));
    addItem(window, QStringLiteral("mnuPreViewStandAlone"), QStringLiteral("スタンドアロン(&A)"));
    addItem(window, QStringLiteral("mnuTextViewShow"), QStringLiteral("一覧(&L)"));

    QMenu *help = addMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("ヘルプ(&H)"));
    addItem(help, QStringLiteral("mnuHelpShow"), QStringLiteral("ヘルプ(&H)"));
    addItem(help, QStringLiteral("mnuVersionShow"), QStringLiteral("バージョン情報(&V)"));

    QMenu *layer = addPopup(QStringLiteral("mnuDataTbl"));
    addItem(layer, QStringLiteral("mnuAddFrameLabel"), QStringLiteral("ラベルレイヤーを挿入(&L)"));
    addItem(layer, QStringLiteral("mnuAddFrameAction"), QStringLiteral("アクションレイヤーを挿入(&A)"));
    addItem(layer, QStringLiteral("mnuAddLayerFolder"), QStringLiteral("フォルダを追加(&F)"));
    layer->addSeparator();
    addItem(layer, QStringLiteral("mnuCutLayer"), QStringLiteral("切り取り(&T)"));
    addItem(layer, QStringLiteral("mnuCopyLayer"), QStringLiteral("コピー(&C)"));
    addItem(layer, QStringLiteral("mnuPasteLayer"), QStringLiteral("貼り付け(&P)"));
    addItem(layer, QStringLiteral("mnuRemoveLayer"), QStringLiteral("削除(&D)"));
    layer->addSeparator();
    addItem(layer, QStringLiteral("mnuLayerProperty"), QStringLiteral("プロパティ(&P)"));

    QMenu *frames = addPopup(QStringLiteral("mnuTimeLine"));
    addItem(frames, QStringLiteral("mnuCutKeyFrames"), QStringLiteral("切り取り(&T)"));
    addItem(frames, QStringLiteral("mnuCopyKeyFrames"), QStringLiteral("コピー(&C)"));
    addItem(frames, QStringLiteral("mnuPasteKeyFrames"), QStringLiteral("貼り付け(&P)"));
    addItem(frames, QStringLiteral("mnuOverWriteKeyFrames"), QStringLiteral("上書き(&O)"));
    addItem(frames, QStringLiteral("mnuInsertKeyFrames"), QStringLiteral("挿入(&I)"));
    addItem(frames, QStringLiteral("mnuRemoveKeyFrames"), QStringLiteral("削除(&D)"));
    frames->addSeparator();
    addItem(frames, QStringLiteral("mnuAddKeyFrame"), QStringLiteral("キーフレーム追加(&A)"));
    frames->addSeparator();
    addItem(frames, QStringLiteral("mnuShiftRight"), QStringLiteral("右へシフト(&R)"));
    addItem(frames, QStringLiteral("mnuShiftLeft"), QStringLiteral("左へシフト(&L)"));
    addItem(frames, QStringLiteral("mnuShiftRightAll"), QStringLiteral("全体を右へシフト(&R)"));
    addItem(frames, QStringLiteral("mnuShiftLeftAll"), QStringLiteral("全体を左へシフト(&L)"));

    QMenu *ruler = addPopup(QStringLiteral("mnuTimeLine2"));
    addItem(ruler, QStringLiteral("mnuJump"), QStringLiteral("ジャンプ(&J)"));

    QMenu *canvas = addPopup(QStringLiteral("mnuCanvasContect"));
    addItem(canvas, QStringLiteral("mnuMouseSelect"), QStringLiteral("オブジェクト選択を許可(&S)"), true);
    addItem(canvas, QStringLiteral("mnuDispAllLine"), QStringLiteral("前後の移動ラインを表示する(&T)"), true);
    addItem(canvas, QStringLiteral("mnuCurFrameDisp"), QStringLiteral("カーソル位置のフレームを表示(&C)"), true);
    addItem(canvas, QStringLiteral("mnuCanvasBlank"), QStringLiteral("余白を表示する(&B)"), true);

    // The movement-point menu of the canvas; the mouse handling shows the
    // items that fit the point clicked.
    QMenu *points = addPopup(QStringLiteral("mnuCanvas"));
    points->setTitle(QStringLiteral("キャンバス"));
    addItem(points, QStringLiteral("mnuChangeTPType"), QStringLiteral("曲線ポイントにする(&P)"));
    addItem(points, QStringLiteral("mnuInputTweenPoint"), QStringLiteral("座標値入力(&I)"));
    QAction *line6 = points->addSeparator();
    line6->setObjectName(QStringLiteral("mnuLine6"));
    m_actions.insert(QStringLiteral("mnuLine6"), line6);
    addItem(points, QStringLiteral("mnuAddTweenPoint"), QStringLiteral("移動点追加(&A)"));
    addItem(points, QStringLiteral("mnuRemoveTweenPoint"), QStringLiteral("移動点削除(&D)"));
    addItem(points, QStringLiteral("mnuRemoveTPAll"), QStringLiteral("全ての移動点を削除(&C)"));

    refreshEnabled();
}

QMenu *MainMenus::addMenu(QMenuBar *bar, const QString &name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(name);
    m_menus.insert(name, menu);
    // Windows register their commands after the menus exist.
    connect(menu, &QMenu::aboutToShow, this, &MainMenus::refreshEnabled);
    return menu;
}

QMenu *MainMenus::addPopup(const QString &name)
{
    auto *menu = new QMenu;
    menu->setObjectName(name);
    // The pop-ups belong to this object: they go with the window.
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    m_menus.insert(name, menu);
    connect(menu, &QMenu::aboutToShow, this, &MainMenus::refreshEnabled);
    return menu;
}

QAction *MainMenus::addItem(QMenu *menu, const QString &name, const QString &caption, bool checkable)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(checkable);
    m_actions.insert(name, item);
    m_order << name;
    connect(item, &QAction::triggered, this, [this, name] { run(name); });
    return item;
}

QAction *MainMenus::action(const QString &name) const
{
    return m_actions.value(name);
}

QMenu *MainMenus::menu(const QString &name) const
{
    return m_menus.value(name);
}

void MainMenus::setCommand(const QString &name, std::function<void()> command)
{
    if (command)
        m_commands.insert(name, std::move(command));
    else
        m_commands.remove(name);
    if (QAction *item = action(name))
        item->setEnabled(isEnabled(name));
}

void MainMenus::setEnabledWhen(const QString &name, std::function<bool()> test)
{
    if (test)
        m_enabledWhen.insert(name, std::move(test));
    else
        m_enabledWhen.remove(name);
    if (QAction *item = action(name))
        item->setEnabled(isEnabled(name));
}

bool MainMenus::isEnabled(const QString &name) const
{
    if (!hasCommand(name))
        return false;
    const auto test = m_enabledWhen.constFind(name);
    return test == m_enabledWhen.constEnd() || test.value()();
}

bool MainMenus::hasCommand(const QString &name) const
{
    return m_commands.contains(name) || hasWindowCommand(name);
}

bool MainMenus::run(const QString &name)
{
    const auto own = m_commands.constFind(name);
    if (own != m_commands.constEnd()) {
        const std::function<void()> command = own.value();
        guarded(QStringLiteral("Sub %1_Click()").arg(name), command);
        return true;
    }
    if (!hasWindowCommand(name))
        return false;
    guarded(QStringLiteral("Sub %1_Click()").arg(name), [&] { runWindowCommand(name); });
    return true;
}

void MainMenus::refreshEnabled()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(isEnabled(it.key()));
}

QStringList MainMenus::itemNames() const
{
    return m_order;
}

void MainMenus::attachSymbolMenu(QMenu *objectMenu, std::function<void()> beforeShow)
{
    QMenu *symbol = menu(QStringLiteral("mnuSymbol"));
    if (!symbol || !objectMenu)
        return;
    symbol->addActions(objectMenu->actions());
    if (beforeShow)
        connect(symbol, &QMenu::aboutToShow, this, std::move(beforeShow));
}

} // namespace vantor
