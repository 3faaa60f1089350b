// The library window's menus, keys and the commands that create, place and
// edit symbols.
#include "ui/library/frmSymbolList.h"

#include "foundation/Files.h"
#include "foundation/ShellDialogs.h"
#include "model/library/TimelineDefinition.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "project/ProjectState.h"
#include "project/ProjectSymbolServices.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/SymbolCreation.h"
#include "ui/library/SymbolFileAdder.h"
#include "ui/library/SymbolGridRows.h"
#include "ui/properties/PropertyDialogs.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/controls/PictureBox.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/InputBox.h"
#include "ui/shell/MainWindowServices.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace vantor {

namespace {
constexpr int KeyDelete = 46, KeyEscape = 27;
constexpr int NameColumn = 7, RootColumn = 5;

// Asks for a folder's name, its present one shown; false when the box is
// cancelled (the folder keeps its name).
bool askFolderName(MainWindowServices &main, QWidget *owner, clsPropertySymbolFolder &folder)
{
    ModalScope modal(&main);
    const std::optional<QString> name = InputBox(owner, QStringLiteral("フォルダ名を入力して下さい。"),
                                                 QStringLiteral("フォルダ名入力"), folder.FolderName());
    if (!name)
        return false;
    folder.setFolderName(*name);
    return true;
}
} // namespace

void frmSymbolList::buildMenus()
{
    auto add = [this](QMenu *menu, const char *name, const QString &caption, std::function<void()> run = {}) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (run)
            connect(a, &QAction::triggered, this, [this, run = std::move(run), name] {
                guarded(QStringLiteral("Sub %1_Click()").arg(QString::fromLatin1(name)), run);
            });
        return a;
    };
    auto sub = [this](QMenu *menu, const char *name, const QString &caption) {
        QMenu *m = menu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    m_mnuSymbol = new QMenu(QStringLiteral("オブジェクト"), this);
    m_mnuSymbol->setObjectName(QStringLiteral("mnuSymbol"));
    add(m_mnuSymbol, "mnuAddToEvents", QStringLiteral("レイヤーに追加(&L)"), [this] { mnuAddToEvents_Click(); });
    m_mnuSymbol->addSeparator();
    QMenu *items = sub(m_mnuSymbol, "mnuAddSymbolItem", QStringLiteral("アイテムを追加(&I)"));
    add(items, "mnuAddSymbolItem_File", QStringLiteral("ファイル追加(&F)"), [this] { mnuAddSymbolItem_File_Click(); });
    add(items, "mnuAddSymbolItem_Text", QStringLiteral("テキスト追加(&T)"), [this] { mnuAddSymbolItem_Text_Click(); });
    add(items, "mnuAddSymbolItem_Sprite", QStringLiteral("スプライト追加(&S)"),
        [this] { mnuAddSymbolItem_Sprite_Click(); });
    add(items, "mnuAddSymbolItem_Button", QStringLiteral("ボタン追加(&B)"), [this] { mnuAddSymbolItem_Button_Click(); });
    add(items, "mnuAddSymbolItem_Koma", QStringLiteral("コマ動画追加(&K)"), [this] { mnuAddSymbolItem_Koma_Click(); });
    add(items, "mnuAddSymbolItem_LinkSymbol", QStringLiteral("リンクシンボル追加(&L)"),
        [this] { mnuAddSymbolItem_LinkSymbol_Click(); });
    add(items, "mnuAddSymbolItem_EmpMovie", QStringLiteral("空の動画追加(&M)"),
        [this] { mnuAddSymbolItem_EmpMovie_Click(); });
    add(items, "mnuAddSymbolItem_Class", QStringLiteral("クラスを追加(&C)"), [this] { mnuAddSymbolItem_Class_Click(); });
    items->addSeparator();
    add(items, "mnuAddSymbolItem_SymbolFolder", QStringLiteral("フォルダ追加(&F)"),
        [this] { mnuAddSymbolItem_SymbolFolder_Click(); });
    add(m_mnuSymbol, "mnuCopySymbolItem", QStringLiteral("アイテムを複製(&C)"));
    add(m_mnuSymbol, "mnuRemoveSymbolItem", QStringLiteral("アイテムを削除(&D)"));
    m_mnuSymbol->addSeparator();
    add(m_mnuSymbol, "mnuSymbolFileOpen", QStringLiteral("ファイルを開く(&O)"));
    add(m_mnuSymbol, "mnuSymbolFileEdit", QStringLiteral("ファイルを編集(&E)"));
    add(m_mnuSymbol, "mnuSymbolFileDir", QStringLiteral("ディレクトリを開く(&D)"));
    add(m_mnuSymbol, "mnuSymbolReLoad", QStringLiteral("リロード(&R)"));
    m_mnuSymbol->addSeparator();
    QMenu *sortSel = sub(m_mnuSymbol, "mnuSortSymbolSel", QStringLiteral("選択範囲を並び替え"));
    add(sortSel, "mnuSortSymbolSelID_0", QStringLiteral("[ID]昇順で並び替え(&U)"));
    add(sortSel, "mnuSortSymbolSelID_1", QStringLiteral("[ID]降順で並び替え(&D)"));
    add(sortSel, "mnuSortSymbolSelType_0", QStringLiteral("[種別]昇順で並び替え(&U)"));
    add(sortSel, "mnuSortSymbolSelType_1", QStringLiteral("[種別]降順で並び替え(&D)"));
    add(m_mnuSymbol, "mnuSymbolIDEdit", QStringLiteral("ID編集(&I)"));
    add(m_mnuSymbol, "mnuSymbolProperty", QStringLiteral("プロパティ(&P)"), [this] { mnuSymbolProperty_Click(); });

    m_mnuColID = new QMenu(QStringLiteral("[ID]で並び替え"), this);
    m_mnuColID->setObjectName(QStringLiteral("mnuSymbolColID"));
    add(m_mnuColID, "mnuSortSymbolID_0", QStringLiteral("[ID]昇順で並び替え(&U)"));
    add(m_mnuColID, "mnuSortSymbolID_1", QStringLiteral("[ID]降順で並び替え(&D)"));
    m_mnuColType = new QMenu(QStringLiteral("[種別]で並び替え"), this);
    m_mnuColType->setObjectName(QStringLiteral("mnuSymbolColType"));
    add(m_mnuColType, "mnuSortSymbolType_0", QStringLiteral("[種別]昇順で並び替え(&U)"));
    add(m_mnuColType, "mnuSortSymbolType_1", QStringLiteral("[種別]降順で並び替え(&D)"));
    m_mnuColName = new QMenu(QStringLiteral("[名称]で並び替え"), this);
    m_mnuColName->setObjectName(QStringLiteral("mnuSymbolColName"));
    add(m_mnuColName, "mnuSortSymbolFolder_0", QStringLiteral("フォルダを上へ集める(&U)"));
    add(m_mnuColName, "mnuSortSymbolFolder_1", QStringLiteral("フォルダを下へ集める(&D)"));

    showPopup = [](QMenu &menu, const QPoint &at) { menu.exec(at); };
    connectEditCommands();
}

QAction *frmSymbolList::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void frmSymbolList::refreshObjectMenu()
{
    const SymbolPtr symbol = currentSymbol();
    const bool sel = symbol != nullptr;
    for (const char *name : {"mnuAddToEvents", "mnuCopySymbolItem", "mnuRemoveSymbolItem"})
        action(QString::fromLatin1(name))->setEnabled(sel);
    action(QStringLiteral("mnuSymbolReLoad"))->setEnabled(CheckSelReLoad());
    for (const char *name : {"mnuSymbolFileOpen", "mnuSymbolFileEdit", "mnuSymbolFileDir"})
        action(QString::fromLatin1(name))->setEnabled(CheckSelFile());
    const bool any = !m_main.project().colSymbol()->isEmpty();
    action(QStringLiteral("mnuSymbolIDEdit"))->setEnabled(any);
    action(QStringLiteral("mnuSymbolProperty"))->setEnabled(any);
}

void frmSymbolList::popupAt(int x, int y)
{
    clsFlexGrid &grid = *m_grid;
    if (!grid.blColForcus && y < grid.ColHeight)
        grid.SetColIndex(x, y);
    const QPoint global = m_picFgrdSymbol->mapToGlobal(QPoint(x, y));
    QMenu *menu = nullptr;
    if (!grid.blColForcus) {
        refreshObjectMenu();
        menu = m_mnuSymbol;
    } else {
        switch (grid.ColForcusIndex) {
        case 1: menu = m_mnuColID; break;
        case 3: menu = m_mnuColType; break;
        case 7: menu = m_mnuColName; break;
        default: break;
        }
        grid.blColForcus = false;
    }
    m_lastPopup = menu;
    if (menu && showPopup)
        showPopup(*menu, global);
}

void frmSymbolList::fgrdSymbol_KeyDown(int keyCode, int)
{
    if (m_main.project().colSymbol()->isEmpty())
        return;
    if (keyCode == KeyDelete) {
        guarded(QStringLiteral("Sub mnuRemoveSymbolItem_Click()"), [this] { mnuRemoveSymbolItem_Click(); });
    } else if (keyCode == KeyEscape) {
        if (m_grid->Rows() >= 2 && m_grid->RowSel() != m_grid->row()) {
            m_grid->setRowSel(m_grid->row());
            m_grid->Refresh();
        }
    }
}

void frmSymbolList::fgrdSymbol_DblClick()
{
    if (m_main.project().colSymbol()->isEmpty() || m_clickSFolderIndex != 0)
        return;
    guarded(QStringLiteral("Sub mnuSymbolProperty_Click()"), [this] { mnuSymbolProperty_Click(); });
}

// ---- placing and adding ----

qint32 frmSymbolList::positionOfSelection() const
{
    const qint32 index = currentIndex();
    return index > 0 ? index : -1;
}

void frmSymbolList::mnuAddToEvents_Click()
{
    const qint32 layerRow = std::min(m_main.SelIndex1(), m_main.SelIndex2());
    if (AddToLayer(layerRow, m_grid->row(), m_grid->RowSel(), false, false) != 0)
        m_main.AddUndoRedoData(1, QString());
}

void frmSymbolList::mnuAddSymbolItem_File_Click()
{
    const QString answer = ShowOpenFileDialog(this, AddSymbolFileFilter(), QString(), QString(),
                                              QStringLiteral("ファイル追加"), 0, OFN::AllowMultiSelect);
    if (answer.isEmpty())
        return;
    const QStringList parts = answer.split(QChar(QChar::Null), Qt::SkipEmptyParts);
    const auto addAtCursor = [this](const SymbolPtr &symbol) { AddSymbol(symbol, positionOfSelection()); };
    if (parts.size() > 1) {
        qint32 position = currentIndex() > 0 ? currentIndex() : 1;
        QString folder = parts.first();
        if (!folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('\\');
        for (int i = 1; i < parts.size(); ++i) {
            AddSymbolItem_File(m_main, OwnerForm(), folder + parts.at(i), position, addAtCursor);
            ++position;
        }
        RefreshFgrdSymbol();
    } else {
        qint32 position = 0;
        AddSymbolItem_File(m_main, OwnerForm(), parts.first(), position, addAtCursor);
    }
}

void frmSymbolList::addCreated(const SymbolPtr &symbol)
{
    AddSymbol(symbol, positionOfSelection());
}

void frmSymbolList::runAddCommand(qint32 type)
{
    ProjectState &project = m_main.project();
    const SymbolPtr symbol = NewLibrarySymbol(project, type);
    if (!symbol)
        return;
    if (type == SymbolTypeCode::Sprite)
        QFile::remove(clsPropertySprite::PreviewPath());
    const qint32 position = positionOfSelection();
    const bool added = RunAddSymbolCommand(m_main, OwnerForm(), symbol, position,
                                           [this](const SymbolPtr &s, qint32 at) { AddSymbol(s, at); });
    if (added && type == SymbolTypeCode::Sprite && project.UndoesPerSprite())
        if (auto *timeline = dynamic_cast<TimelineDefinition *>(symbol->PropertyData())) {
            std::shared_ptr<clsUndoRedo> history = timeline->cUndoRedo();
            m_main.AddUndoRedoData2(history, timeline->colLayer(), symbol, 1);
            timeline->setCUndoRedo(history);
        }
}

void frmSymbolList::mnuAddSymbolItem_Sprite_Click() { runAddCommand(SymbolTypeCode::Sprite); }
void frmSymbolList::mnuAddSymbolItem_Button_Click() { runAddCommand(SymbolTypeCode::Button); }
void frmSymbolList::mnuAddSymbolItem_Koma_Click() { runAddCommand(SymbolTypeCode::Koma); }
void frmSymbolList::mnuAddSymbolItem_LinkSymbol_Click() { runAddCommand(SymbolTypeCode::LinkSymbol); }
void frmSymbolList::mnuAddSymbolItem_EmpMovie_Click() { runAddCommand(SymbolTypeCode::MovieEmpty); }
void frmSymbolList::mnuAddSymbolItem_Class_Click() { runAddCommand(SymbolTypeCode::Class); }

void frmSymbolList::mnuAddSymbolItem_Text_Click()
{
    ProjectState &project = m_main.project();
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setFilePathName(QString());
    symbol->setEType(SymbolTypeCode::Text);
    symbol->setID(GetSymbolID(*project.colSymbol()));
    const qint32 position = positionOfSelection();
    ModalScope modal(&m_main);
    if (!AddNewTextSymbol(project, *symbol, newTextSymbolDialog(OwnerForm())))
        return;
    AddSymbol(symbol, position);
    m_main.markProjectModified();
}

void frmSymbolList::mnuAddSymbolItem_SymbolFolder_Click()
{
    ProjectState &project = m_main.project();
    const SymbolPtr symbol = NewLibrarySymbol(project, SymbolTypeCode::SymbolFolder);
    const auto folder = symbol->PropertyAs<clsPropertySymbolFolder>();
    const qint32 position = positionOfSelection();
    if (!askFolderName(m_main, OwnerForm(), *folder))
        return;
    AddSymbol(symbol, position);
    m_main.markProjectModified();
}

// ---- properties ----

void frmSymbolList::renameFolder(const SymbolPtr &symbol)
{
    const auto folder = symbol->PropertyAs<clsPropertySymbolFolder>();
    if (!folder || !askFolderName(m_main, OwnerForm(), *folder))
        return;
    m_grid->setTextMatrix(m_grid->row(), NameColumn, SymbolGridNameText(*symbol));
    m_grid->Refresh();
    m_main.markProjectModified();
}

void frmSymbolList::mnuSymbolProperty_Click()
{
    const SymbolPtr symbol = currentSymbol();
    if (!symbol)
        return;
    if (symbol->eType() == SymbolTypeCode::SymbolFolder) {
        renameFolder(symbol);
        return;
    }
    const qint32 current = currentIndex();
    const qint32 otherEnd = rowIndex(m_grid->RowSel());
    const qint32 row = m_grid->row();
    RunSymbolPropertyCommand(m_main, OwnerForm(), current, otherEnd > 0 ? otherEnd : current,
                             [this, symbol, row](bool several) {
                                 if (several) {
                                     RefreshFgrdSymbol();
                                     return;
                                 }
                                 m_fgrdSymbol_SelChange();
                                 m_grid->setClip(row, SymbolGridRowText(*symbol, m_grid->TextMatrix(row, RootColumn)));
                                 m_grid->Refresh();
                             });
}

// ---- the edit buttons ----

void frmSymbolList::editTimelineOf(qint32 type)
{
    const qint32 index = currentIndex();
    if (index == 0 || index == m_main.editIndex())
        return;
    const SymbolPtr symbol = currentSymbol();
    if (!symbol || symbol->eType() != type)
        return;
    m_main.SetLayers(index, 1, 0);
    if (!m_main.project().UndoesPerSprite())
        m_main.AddUndoRedoData(2, QString());
}

void frmSymbolList::cmdEditSprite_Click()
{
    editTimelineOf(SymbolTypeCode::Sprite);
}

void frmSymbolList::cmdEditClass_Click()
{
    editTimelineOf(SymbolTypeCode::Class);
}

} // namespace vantor
