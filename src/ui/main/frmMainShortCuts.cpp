// Shortcuts and hot keys of the main window: binding the shortcut file's
// keys to the menu items (captions with the key after a TAB), registering
// them as application shortcuts while this window or the library window is
// active, the key handler other windows forward their unused keys to, and
// the dispatcher that runs a command under its guard. Also the wheel over
// the layer table and the timeline.
#include "ui/main/frmMain.h"

#include "model/timeline/clsLayer.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/main/KeyFrameEditPanel.h"
#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/main/ShortCutGuards.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlHotKey.h"
#include "ui/shell/SymbolListLink.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QWindow>

namespace vantor {

void frmMain::registerShortCutCommands()
{
    m_hotKeys = new MainHotKeys(this, [this](qint32 id) { RunShortCutCommand(id); });
    m_hotKeys->routeWheel(m_picDataTbl, m_vscDataTbl);
    m_hotKeys->routeWheel(m_picTimeLine, m_vscDataTbl);
    // The boxes of the key-frame strip and of the docked panels share one
    // controller: its box holds the value it took while its text is the
    // last accepted one.
    m_hotKeys->setTakenValueTest([this](const QLineEdit *box) {
        const clsNumTextBox *number = m_keyFramePanel ? m_keyFramePanel->numTextBox() : nullptr;
        return number && number->TextObject() == box && box->text() == number->DefaultString();
    });
    // Activation moves between windows: the hot keys follow.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { HotKeyFnc(); });
}

void frmMain::InitShortCutMenus()
{
    vantor::InitShortCutMenus(ShortCutTables::instance(),
                              [this](const QString &name) -> QAction * { return m_menus->action(name); });
    // The library window binds its own group to its own items.
    if (SymbolListLink *list = symbolListLink())
        list->HotKeyInit();
    m_shortCutsBound = true;
}

void frmMain::HotKeyFnc()
{
    if (!m_state.blHotKeyEnable || !m_hotKeys)
        return;
    const QWidget *active = QApplication::activeWindow();
    const bool ours = active && !isMinimized() && m_hotKeys->IsProgramWindow(active);
    if (ours) {
        // After the shortcut editor the menus are bound anew from the file,
        // whether or not the keys were dropped meanwhile.
        if (m_hotKeys->registered() && m_shortCutsBound)
            return;
        if (!m_shortCutsBound)
            InitShortCutMenus();
        m_hotKeys->RegisterAllHotKeys(ShortCutTables::instance());
    } else if (m_hotKeys->registered()) {
        m_hotKeys->UnregisterAllHotKeys();
    }
}

void frmMain::Form_KeyDown(int &keyCode, int &shift)
{
    // This window's own keys arrive as hot keys.
    if (lastActivatedForm() == this)
        return;
    const ShortCutTables &tables = ShortCutTables::instance();
    for (const int group : {ShortCutTables::File, ShortCutTables::Edit, ShortCutTables::Tools, ShortCutTables::Window,
                            ShortCutTables::Help, ShortCutTables::SymbolList, ShortCutTables::Canvas}) {
        const qint32 id = ShortCutTables::FindShortCutCommand(tables.table(group), keyCode, shift);
        if (id != 0) {
            RunShortCutCommand(id);
            return;
        }
    }
}

void frmMain::RunShortCutCommand(qint32 commandId)
{
    // Records without a key have id 0: 0 names no command.
    if (commandId == 0)
        return;
    const auto holds = [this](ShortCutCondition condition) {
        switch (condition) {
        case ShortCutCondition::Always: return true;
        case ShortCutCondition::MenuItemEnabled: return false; // decided below with the item
        case ShortCutCondition::CopyLayers: return CanCopyLayers();
        case ShortCutCondition::PasteLayers: return m_state.colCopyLayer && m_state.colCopyLayer->Count() >= 1;
        case ShortCutCondition::RemoveLayer: return CanRemoveLayer();
        case ShortCutCondition::CopyKeyFrames: return CanCopyKeyFrames();
        case ShortCutCondition::PasteKeyFrames: return CanPasteKeyFrames();
        case ShortCutCondition::AddKeyFrame: return CanCopyKeyFrames() && !IsKeyFrameAtSelFrame();
        case ShortCutCondition::ShiftFrames: return CanShiftFrames();
        }
        return false;
    };
    const ShortCutTables &tables = ShortCutTables::instance();
    for (int group = 0; group < ShortCutTables::GroupCount; ++group) {
        if (group == ShortCutTables::SymbolList) {
            if (SymbolListLink *list = symbolListLink(); list && list->RunShortCut(commandId))
                return;
            continue;
        }
        for (const ShortCutRecord &record : tables.table(group)) {
            if (record.CommandID != commandId)
                continue;
            const QString &name = record.Name;
            bool run = false;
            if (ConditionOf(name) == ShortCutCondition::MenuItemEnabled) {
                const QAction *item = m_menus->action(name);
                run = item && item->isEnabled() && m_menus->isEnabled(name);
            } else {
                run = ShortCutMayRun(group, name, m_state.blCanvasHidden, holds);
            }
            if (run)
                m_menus->run(name);
            return;
        }
    }
}

} // namespace vantor
