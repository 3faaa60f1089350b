#pragma once
// The symbol library window "シンボルリスト": the project's symbols in a grid
// with folder tree lines, type icons and colours, a preview of the selected
// symbol above it with its information line, and the commands of the
// pop-up menus. One window lives for the whole run: docked inside the main
// window's symbol panel or floating as a tool window owned by the main
// window; "<<" / ">>" switches, and [SymbolList] keeps the choice and the
// floating placement. Its code is split by role:
//   frmSymbolList.cpp          the form, the grid, docking, rows, tooltip
//   frmSymbolListCommands.cpp  menus, keys, creating symbols, properties
//   frmSymbolListInfo.cpp      information line, preview, sound play
//   frmSymbolListEdit.cpp      copying, removing, sorting, file commands, drags
//   frmSymbolListShortCuts.cpp the shortcut group bound to the items
#include "model/library/clsSymbolData.h"
#include "ui/player/SamplePlayer.h"

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QScrollBar;

namespace vantor {

class MainWindowServices;
class PictureBox;
class SymbolListWindowLink;
class clsFlexGrid;

class frmSymbolList : public QWidget {
    Q_OBJECT
public:
    explicit frmSymbolList(MainWindowServices &main, QWidget *owner = nullptr);
    ~frmSymbolList() override;

    // ---- life ----
    // Builds the grid and the tooltip, restores the floating placement and
    // reads the docking choice (the caller then docks when it says so).
    void Form_Load();
    // The program's own unload: writes [SymbolList] and lets the window close.
    void Unload();
    bool loaded() const { return m_loaded; }

    // ---- grid ----
    clsFlexGrid &FgrdSymbol() const { return *m_grid; }
    // A new empty grid with the eight columns.
    void InitfgrdSymbol();
    // Rebuilds every row from the library, renumbering the symbols, keeping
    // the cursor, the selection and the scroll position.
    void RefreshFgrdSymbol();
    int refreshCount() const { return m_refreshCount; }
    // Adds a symbol before library position (-1: at the end) and shows it.
    void AddSymbol(const SymbolPtr &symbol, qint32 position);
    // Places the library rows row1..row2 on the edited timeline (see the
    // headless AddToLayer for the rest); the layer table's drop calls this too.
    qint32 AddToLayer(qint32 layerPosition, qint32 row1, qint32 row2, bool intoFolder, bool after);
    // The INDEX cell of a grid row as a library position; 0 when the row shows no symbol.
    qint32 rowIndex(qint32 row) const;
    qint32 currentIndex() const;
    SymbolPtr currentSymbol() const;
    bool CheckSelFile() const;
    // Draws the sample again when the symbol it shows is changed or holds
    // changed somewhere inside it (a button through its up state); any other
    // change leaves the sample as it is.
    void RefreshSampleOf(const std::shared_ptr<TimelineSymbol> &changed);
    bool CheckSelReLoad() const;

    // ---- docking ----
    bool Docking() const { return m_docking; }
    // Docks (true) or floats without writing the placement.
    void setDocking(bool docked);
    void cmdDocking_Click();
    // The owner of the library's dialogs: the main window while docked, this
    // window while floating.
    QWidget *OwnerForm() const;

    // ---- commands (menus, keys, buttons) ----
    QAction *action(const QString &name) const;
    QMenu *objectMenu() const { return m_mnuSymbol; }
    // Right button on the grid at (x, y) in the grid's pixels.
    void popupAt(int x, int y);
    // Recomputes the object menu's enabled items as the right button does.
    void refreshObjectMenu();
    // How pop-up menus are shown; tests replace it so nothing blocks.
    std::function<void(QMenu &menu, const QPoint &globalPos)> showPopup;
    QMenu *lastPopup() const { return m_lastPopup; }

    void mnuAddToEvents_Click();
    void mnuAddSymbolItem_File_Click();
    void mnuAddSymbolItem_Text_Click();
    void mnuAddSymbolItem_Sprite_Click();
    void mnuAddSymbolItem_Button_Click();
    void mnuAddSymbolItem_Koma_Click();
    void mnuAddSymbolItem_LinkSymbol_Click();
    void mnuAddSymbolItem_EmpMovie_Click();
    void mnuAddSymbolItem_Class_Click();
    void mnuAddSymbolItem_SymbolFolder_Click();
    void mnuSymbolProperty_Click();
    void cmdEditSprite_Click();
    void cmdEditClass_Click();
    void cmdSoundPlay_Symbol_Click();
    void fgrdSymbol_KeyDown(int keyCode, int shift);
    void fgrdSymbol_DblClick();
    // ---- reorganising (frmSymbolListEdit.cpp) ----
    void mnuCopySymbolItem_Click();
    void mnuRemoveSymbolItem_Click();
    // index 0 ascending (folders up), 1 descending (folders down).
    void mnuSortSymbolID_Click(int index);
    void mnuSortSymbolType_Click(int index);
    void mnuSortSymbolSelID_Click(int index);
    void mnuSortSymbolSelType_Click(int index);
    void mnuSortSymbolFolder_Click(int index);
    void mnuSymbolIDEdit_Click();
    void mnuSymbolFileOpen_Click();
    void mnuSymbolFileEdit_Click();
    void mnuSymbolFileDir_Click();
    void mnuSymbolReLoad_Click();
    // Files and folders dropped from the desktop (host paths), before the current row.
    void dropDesktopPaths(const QStringList &hostPaths);
    // Dragging the selected rows: started by a press inside the selection,
    // dropped at the grid's row quarters, or handed on when released over
    // another widget (the layer table places them).
    bool dragging() const { return m_dragging; }
    void beginRowDrag();
    void dragRowsTo(int x, int y);
    void dropRowsAt(int x, int y);
    void cancelRowDrag();
    // Called with the widget under the pointer and its position there when
    // the rows are released outside the grid.
    std::function<void(QWidget *target, const QPoint &pos)> rowsDroppedOutside;
    // Called likewise while the rows are dragged outside the grid; the
    // target is null where no widget of ours lies and when the drag is
    // cancelled.
    std::function<void(QWidget *target, const QPoint &pos)> rowsDraggedOutside;
    // A press and a release on the grid: a folder's icon opens or closes it.
    bool folderIconPressed(int x, int y);
    void folderIconReleased(int x, int y);

    // ---- shortcuts (frmSymbolListShortCuts.cpp) ----
    // Binds the symbol-list group of the shortcut tables to this window's
    // items: their captions show the keys and the records get their ids.
    void HotKeyInit();
    // Runs the item of that id when its condition holds; true when the id
    // is one of this window's, whether or not it ran.
    bool RunShortCut(qint32 commandId);

    // ---- selection information ----
    void m_fgrdSymbol_SelChange();
    void m_fgrdSymbol_MouseMove(int button, int shift, float x, float y);
    QString toolTipText() const { return m_tipText; }

    // ---- widgets ----
    QPushButton *cmdDocking() const { return m_cmdDocking; }
    PictureBox *picSymbol() const { return m_picSymbol; }
    PictureBox *picFgrdSymbol() const { return m_picFgrdSymbol; }
    QScrollBar *vscFgrdSymbol() const { return m_vscFgrdSymbol; }
    QLabel *lblSymbolComment() const { return m_lblSymbolComment; }
    QPushButton *cmdEditSprite() const { return m_cmdEditSprite; }
    QPushButton *cmdEditClass() const { return m_cmdEditClass; }
    QPushButton *cmdSoundPlay_Symbol() const { return m_cmdSoundPlay; }
    QRect floatPlacement() const { return m_float; }

    static constexpr int DockInset = 2;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    void toggleDocking();
    void layoutControls();
    void fitToHost();
    void addCreated(const SymbolPtr &symbol);
    void runAddCommand(qint32 type);
    void renameFolder(const SymbolPtr &symbol);
    void showPreviewMovie(qint32 width, qint32 height);
    void drawTextLines(const QString &text);
    void drawBitmapPreview(const QString &path);
    qint32 positionOfSelection() const;
    void editTimelineOf(qint32 type);
    void connectEditCommands();
    void selectionRange(qint32 &first, qint32 &last) const;
    void OpenSymbolFile(const QString &verb);
    // A point of the grid's pixels on the screen.
    QPoint gridToGlobal(int x, int y) const;
    qint32 m_clickSFolderIndex = 0;
    bool m_dragging = false;

    MainWindowServices &m_main;
    std::unique_ptr<clsFlexGrid> m_grid;
    bool m_docking = false;
    bool m_savePlacement = true;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_wasMaximized = false;
    bool m_floatPlaced = false;
    QRect m_float;
    int m_refreshCount = 0;
    QString m_tipText;
    qint32 m_tipRow = -1;
    bool m_shownThroughButton = false;
    SamplePlayer m_preview;

    QPushButton *m_cmdDocking = nullptr, *m_cmdEditSprite = nullptr, *m_cmdEditClass = nullptr,
                *m_cmdSoundPlay = nullptr;
    PictureBox *m_picSymbol = nullptr, *m_picFgrdSymbol = nullptr;
    QScrollBar *m_vscFgrdSymbol = nullptr;
    QLabel *m_lblSymbolComment = nullptr;
    QMenu *m_mnuSymbol = nullptr, *m_mnuColID = nullptr, *m_mnuColType = nullptr, *m_mnuColName = nullptr;
    QPointer<QMenu> m_lastPopup;
    std::unique_ptr<SymbolListWindowLink> m_link;
};

} // namespace vantor
