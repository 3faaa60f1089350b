// The library window's reorganising commands: copy and remove, the sorts,
// renumbering IDs, the file commands and reload, folder icons, and files
// and folders dropped from the desktop.
#include "ui/library/frmSymbolList.h"
#include "foundation/LoadRefusal.h"

#include "foundation/AppFolder.h"
#include "foundation/ShellDialogs.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyVector.h"
#include "platform/MessageSink.h"
#include "project/MediaLoader.h"
#include "project/ProjectState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/SymbolCopyRemove.h"
#include "ui/library/SymbolDirectoryDrop.h"
#include "ui/library/SymbolIDs.h"
#include "ui/library/SymbolMove.h"
#include "ui/library/SymbolSort.h"
#include "ui/library/frmSymbolID.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>

namespace vantor {

// Each menu item is looked up by name and tied to its handler. The sort items come in pairs ending
// in _0 and _1, and that number reaches the handler as index.
void frmSymbolList::connectEditCommands()
{
    // A name that action() does not find is passed over without a message, so a misspelt name here
    // leaves its item doing nothing. The inner lambda holds its own copies of name and run,
    // because the arguments of bind are gone by the time the item is triggered.
    const auto bind = [this](const QString &name, std::function<void()> run) {
        if (QAction *a = action(name))
            connect(a, &QAction::triggered, this, [name, run = std::move(run)] {
                guarded(QStringLiteral("Sub %1_Click()").arg(name), run);
            });
    };
    bind(QStringLiteral("mnuCopySymbolItem"), [this] { mnuCopySymbolItem_Click(); });
    bind(QStringLiteral("mnuRemoveSymbolItem"), [this] { mnuRemoveSymbolItem_Click(); });
    bind(QStringLiteral("mnuSymbolIDEdit"), [this] { mnuSymbolIDEdit_Click(); });
    bind(QStringLiteral("mnuSymbolFileOpen"), [this] { mnuSymbolFileOpen_Click(); });
    bind(QStringLiteral("mnuSymbolFileEdit"), [this] { mnuSymbolFileEdit_Click(); });
    bind(QStringLiteral("mnuSymbolFileDir"), [this] { mnuSymbolFileDir_Click(); });
    bind(QStringLiteral("mnuSymbolReLoad"), [this] { mnuSymbolReLoad_Click(); });
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i);
        // i is captured by value: the loop has long ended when the item is clicked.
        bind(QStringLiteral("mnuSortSymbolID_") + n, [this, i] { mnuSortSymbolID_Click(i); });
        bind(QStringLiteral("mnuSortSymbolType_") + n, [this, i] { mnuSortSymbolType_Click(i); });
        bind(QStringLiteral("mnuSortSymbolSelID_") + n, [this, i] { mnuSortSymbolSelID_Click(i); });
        bind(QStringLiteral("mnuSortSymbolSelType_") + n, [this, i] { mnuSortSymbolSelType_Click(i); });
        bind(QStringLiteral("mnuSortSymbolFolder_") + n, [this, i] { mnuSortSymbolFolder_Click(i); });
    }
}

// Gives the selection as positions in the symbol collection, counted from 1, with the smaller one
// first. The row and the far end of the selection can lie either way round: positions 5 and 2 come
// back as first 2, last 5. If either end has no symbol, first is 0, and the callers take that as
// nothing to work on.
void frmSymbolList::selectionRange(qint32 &first, qint32 &last) const
{
    const qint32 a = rowIndex(m_grid->row()), b = rowIndex(m_grid->RowSel());
    first = std::min(a, b);
    last = std::max(a, b);
}

// ---- copy and remove ----

void frmSymbolList::mnuCopySymbolItem_Click()
{
    qint32 first = 0, last = 0;
    selectionRange(first, last);
    if (first == 0)
        return;
    // start is the position of the first copy; 0 means nothing was copied, and the grid is then
    // left as it was.
    const qint32 start = CopySymbols(m_main, first, last);
    if (start == 0)
        return;
    // The copies have no rows until the grid is rebuilt, so this comes before the search for them.
    RefreshFgrdSymbol();
    // Select the copies (their rows are the last ones) and scroll them into view.
    clsFlexGrid &grid = *m_grid;
    // The last row is the fallback when no row reaches start. The test is "at or past start", so a
    // first copy without a row of its own does not spoil the search.
    qint32 firstRow = grid.Rows() - 1;
    for (qint32 r = 0; r < grid.Rows(); ++r)
        if (rowIndex(r) >= start) {
            firstRow = r;
            break;
        }
    grid.setBlUpdate(false);
    grid.setRow(firstRow);
    grid.setRowSel(grid.Rows() - 1);
    m_vscFgrdSymbol->setValue(m_vscFgrdSymbol->maximum());
    grid.setBlUpdate(true);
}

void frmSymbolList::mnuRemoveSymbolItem_Click()
{
    qint32 first = 0, last = 0;
    selectionRange(first, last);
    if (first == 0)
        return;
    const SymbolRemoval result = RemoveSymbols(m_main, first, last);
    // The rebuild comes before the selection handler, because that handler describes whatever
    // currentSymbol() finds, and this has to be a symbol that is still there.
    RefreshFgrdSymbol();
    m_fgrdSymbol_SelChange();
    // The removed edited timeline wins over a reselected layer: its layers are gone.
    if (result.editedTimelineRemoved)
        m_main.SetLayers(-1, 1, 0);
    else if (result.currentLayerHit)
        m_main.ChangeSelectIndex(m_main.SelIndex1(), 0, 1);
    else {
        // The edited timeline and the layer selection both stand, so only the data table and the
        // canvas picture are brought up to date.
        m_main.DispDataTbl();
        m_main.ShowEditSWFBitmap(0);
    }
}

// ---- sorts ----

void frmSymbolList::mnuSortSymbolID_Click(int index)
{
    // No range is given, so the whole collection is sorted. Item 0 passes false for the order flag
    // and item 1 passes true, as in the other three sort handlers by ID and type.
    SortSymbols(*m_main.project().colSymbol(), SymbolSortKey::ID, index == 1);
    m_main.markProjectModified();
    RefreshFgrdSymbol();
}

void frmSymbolList::mnuSortSymbolType_Click(int index)
{
    SortSymbols(*m_main.project().colSymbol(), SymbolSortKey::Type, index == 1);
    m_main.markProjectModified();
    RefreshFgrdSymbol();
}

void frmSymbolList::mnuSortSymbolSelID_Click(int index)
{
    qint32 first = 0, last = 0;
    selectionRange(first, last);
    // A single row has nothing to be sorted against; leaving here also keeps the project from
    // being marked as modified.
    if (first == 0 || first == last)
        return;
    SortSymbols(*m_main.project().colSymbol(), SymbolSortKey::ID, index == 1, first, last);
    m_main.markProjectModified();
    RefreshFgrdSymbol();
}

void frmSymbolList::mnuSortSymbolSelType_Click(int index)
{
    qint32 first = 0, last = 0;
    selectionRange(first, last);
    if (first == 0 || first == last)
        return;
    SortSymbols(*m_main.project().colSymbol(), SymbolSortKey::Type, index == 1, first, last);
    m_main.markProjectModified();
    RefreshFgrdSymbol();
}

void frmSymbolList::mnuSortSymbolFolder_Click(int index)
{
    // The flag is the other way round from the sort handlers: item 0 passes true here.
    GatherSymbolFolders(*m_main.project().colSymbol(), index == 0);
    m_main.markProjectModified();
    RefreshFgrdSymbol();
}

// ---- IDs ----

void frmSymbolList::mnuSymbolIDEdit_Click()
{
    // Lives until the handler returns, so it spans the dialog and the message about clashing IDs
    // as well as the early returns.
    ModalScope modal(&m_main);
    SymbolCollection &symbols = *m_main.project().colSymbol();
    qint32 first = 0, last = 0;
    selectionRange(first, last);
    if (first == 0)
        return;
    // The end of the range may differ from the last selected row. The survey, the renumbering and
    // the repair all have to work with this same adjusted end, so it is settled first.
    last = SymbolIDRangeEnd(symbols, last);
    const SymbolIDSurvey survey = SurveySymbolIDs(symbols, first, last);
    if (survey.count == 0)
        return;
    frmSymbolID dialog(OwnerForm());
    dialog.setMinID(survey.minID);
    dialog.setMaxID(survey.maxID);
    dialog.setIDCount(survey.count);
    runModal(dialog);
    // Nothing has been changed up to this point, so a cancelled dialog needs no undoing.
    if (dialog.blCancel())
        return;
    RenumberSymbolIDs(symbols, first, last, dialog.IDMode(), dialog.IDNum(), dialog.blDescendingOrder());
    // Every symbol's Index is set to its position, for the whole collection and not just the
    // range: the third symbol gets 3. The sprite tree hands this Index to ChangeSprite, so it has
    // to agree with the order of the collection.
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
    // One message however many move; the moves themselves go on quietly.
    bool told = false;
    const auto tellOnce = [&] {
        if (!told)
            MsgBox(QStringLiteral("重複しているIDを、\r\n空いているIDへ変更します。"), Msg::Exclamation);
        told = true;
    };
    // This has to follow the renumbering, since the new IDs can meet those of symbols outside the
    // range. If the range comes out as 10, 11 and 12 while a symbol elsewhere holds 11, that pair
    // clashes.
    if (RepairClashingIDs(symbols, first, last) > 0)
        tellOnce();
    m_main.markProjectModified();
    RefreshFgrdSymbol();
    m_main.DispDataTbl();
}

// ---- files ----

void frmSymbolList::OpenSymbolFile(const QString &verb)
{
    const SymbolPtr symbol = currentSymbol();
    if (!symbol || symbol->FilePathName().isEmpty())
        return;
    // The checks need the path in this system's form; the stored form is what goes to
    // ShellExecuteChecked below.
    const QFileInfo file(toHostPath(symbol->FilePathName()));
    // Only an existing ordinary document goes to the desktop: a path from a
    // project file must not start a program.
    if (!file.exists() || !file.isFile() || file.isExecutable())
        return;
    // The desktop gets the first try with the given verb. Only when that fails is the user asked
    // for a program to open the file with.
    if (ShellExecuteChecked(this, verb, symbol->FilePathName(), QString(), QString(), 1))
        return;
    // The filter has the form of the Windows file dialogs: a description, a null character, the
    // pattern, and a closing null character.
    const QString program = ShowOpenFileDialog(this, QStringLiteral("全てのファイル (*)") + QChar(QChar::Null)
                                                         + QStringLiteral("*") + QChar(QChar::Null),
                                               QString(), QString(), QStringLiteral("アプリケーション選択"), 0, 0);
    if (program.isEmpty())
        return;
    // The chosen program gets the file's path on this system (never the
    // stored form) as its one argument, never through a shell.
    ShellExecuteChecked(this, QString(), program, file.absoluteFilePath(), QString(), 1);
}

void frmSymbolList::mnuSymbolFileOpen_Click()
{
    OpenSymbolFile(QStringLiteral("Open"));
}

void frmSymbolList::mnuSymbolFileEdit_Click()
{
    OpenSymbolFile(QStringLiteral("Edit"));
}

void frmSymbolList::mnuSymbolFileDir_Click()
{
    const SymbolPtr symbol = currentSymbol();
    if (!symbol || symbol->FilePathName().isEmpty())
        return;
    const QString stored = symbol->FilePathName();
    // Stored paths are split at the backslash whatever the host uses. The cut keeps the backslash
    // itself: "C:\art\cat.png" gives "C:\art\". A path without one names no folder, and the
    // command ends.
    const int cut = stored.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        return;
    const QString folder = stored.left(cut + 1);
    if (!QFileInfo(toHostPath(folder)).isDir())
        return;
    ShellExecuteChecked(this, QString(), folder, QString(), QString(), 1);
}

void frmSymbolList::mnuSymbolReLoad_Click()
{
    const SymbolPtr symbol = currentSymbol();
    if (!symbol)
        return;
    MediaLoader &loader = mediaLoader();
    bool ok = true;
    // The bitmap and vector loaders return a success flag, while the movie loader returns 0 for
    // success, so its result is compared to fit the same ok.
    switch (symbol->eType()) {
    case SymbolTypeCode::Bitmap:
        if (const auto bitmap = symbol->PropertyAs<clsPropertyBmp>())
            ok = loader.SetBitmapData(*bitmap, symbol->FilePathName());
        break;
    case SymbolTypeCode::Vector:
        if (const auto vector = symbol->PropertyAs<clsPropertyVector>())
            ok = loader.SetVecterData(*vector, symbol->FilePathName());
        break;
    case SymbolTypeCode::Movie:
        // The video file is read again too, so a changed FLV shows.
        if (const auto movie = symbol->PropertyAs<clsPropertyMovie>())
            ok = loader.SetMovieData(*movie, symbol->FilePathName()) == 0;
        break;
    default:
        break;
    }
    if (!ok)
        MsgBox(TakeLoadFailureText(symbol->FilePathName()), Msg::Critical, QStringLiteral("読み込みエラー"));
    else
        m_main.markProjectModified();
    // Runs after a failed load too, so the description and the canvas show the symbol as it now
    // stands.
    m_fgrdSymbol_SelChange();
    m_main.ShowEditSWFBitmap(0);
}

// ---- folder icons and desktop drops ----

bool frmSymbolList::folderIconPressed(int x, int y)
{
    // A press only notes which folder was hit; the folder opens or folds on release.
    // m_clickSFolderIndex holds the folder's position in the collection, and 0 means that no
    // folder icon is held down.
    qint32 row = 0, column = 0, icon = 0;
    if (m_grid->Rows() > 0 && m_grid->CheckIcon(x, y, row, column, icon)
        && SymbolTypeCode::IsSymbolFolder(icon)) {
        m_clickSFolderIndex = rowIndex(row);
        return true;
    }
    m_clickSFolderIndex = 0;
    return false;
}

// Toggles the folder only if the button comes up on the icon it went down on, so sliding off the
// icon before letting go calls the click off.
void frmSymbolList::folderIconReleased(int x, int y)
{
    if (m_clickSFolderIndex == 0)
        return;
    qint32 row = 0, column = 0, icon = 0;
    if (!m_grid->CheckIcon(x, y, row, column, icon) || rowIndex(row) != m_clickSFolderIndex)
        return;
    const SymbolPtr symbol = AsSymbolData(m_main.project().colSymbol()->Item(m_clickSFolderIndex));
    if (const auto folder = symbol ? symbol->PropertyAs<clsPropertySymbolFolder>() : nullptr) {
        // Folding changes which symbols have rows, so the grid is rebuilt rather than just
        // repainted.
        folder->setExpand(!folder->Expand());
        RefreshFgrdSymbol();
    }
}

void frmSymbolList::dropDesktopPaths(const QStringList &hostPaths)
{
    if (hostPaths.isEmpty())
        return;
    // The files go in at the current symbol's position, or at 1 when there is none, as in an empty
    // library.
    const qint32 position = currentIndex() > 0 ? currentIndex() : 1;
    AddDroppedPaths(m_main, OwnerForm(), hostPaths, position);
    RefreshFgrdSymbol();
}

} // namespace vantor

namespace vantor {

// ---- dragging rows ----

void frmSymbolList::beginRowDrag()
{
    // The grab keeps mouse moves and the release coming to the picture while the pointer is
    // outside it. Each way out of a drag, dropRowsAt or cancelRowDrag, has to give the mouse back.
    m_dragging = true;
    m_picFgrdSymbol->grabMouse();
}

QPoint frmSymbolList::gridToGlobal(int x, int y) const
{
    // The grid's pixels start inside the picture's border.
    const int b = m_picFgrdSymbol->hasBorder() ? 1 : 0;
    // With a border, grid point (10, 20) is point (11, 21) of the picture.
    return m_picFgrdSymbol->mapToGlobal(QPoint(x + b, y + b));
}

void frmSymbolList::cancelRowDrag()
{
    if (!m_dragging)
        return;
    // The last argument tells the grid the state of the drag: 1 when the rows leave it or the drag
    // ends, 2 while they move over it.
    m_grid->DragOver(this, 0, 0, 1);
    m_dragging = false;
    m_picFgrdSymbol->releaseMouse();
    // Whatever mark the rows left outside goes too.
    if (rowsDraggedOutside)
        rowsDraggedOutside(nullptr, QPoint());
}

// Only one place shows a drop mark at a time. Over the picture the grid draws it and the outside
// mark is cleared with a null widget; elsewhere the grid's mark goes and the widget under the
// pointer is reported.
void frmSymbolList::dragRowsTo(int x, int y)
{
    if (m_picFgrdSymbol->rect().contains(x, y)) {
        m_grid->DragOver(this, x, y, 2);
        if (rowsDraggedOutside)
            rowsDraggedOutside(nullptr, QPoint());
        return;
    }
    m_grid->DragOver(this, 0, 0, 1);
    if (!rowsDraggedOutside)
        return;
    const QPoint global = gridToGlobal(x, y);
    // widgetAt gives null where the pointer is over none of the program's widgets. The callback
    // then gets the same null that clears a mark.
    QWidget *target = QApplication::widgetAt(global);
    rowsDraggedOutside(target, target ? target->mapFromGlobal(global) : QPoint());
}

void frmSymbolList::dropRowsAt(int x, int y)
{
    if (!m_dragging)
        return;
    // The drag is ended before the place is examined, so every return below leaves the mouse
    // released.
    m_grid->DragOver(this, 0, 0, 1);
    m_dragging = false;
    m_picFgrdSymbol->releaseMouse();
    if (!m_picFgrdSymbol->rect().contains(x, y)) {
        const QPoint global = gridToGlobal(x, y);
        QWidget *target = QApplication::widgetAt(global);
        if (target && rowsDroppedOutside)
            rowsDroppedOutside(target, target->mapFromGlobal(global));
        return;
    }
    clsFlexGrid &grid = *m_grid;
    const qint32 rows = grid.Rows();
    if (rows == 0)
        return;
    qint32 row = grid.GetRow(y);
    bool below = false;
    if (row < 0 || y < grid.ColHeight)
        row = 0;
    // A point under the last row counts as below the list: with 5 rows, a result of 7 becomes row
    // 4 with below set.
    if (row >= rows) {
        row = rows - 1;
        below = true;
    }
    const qint32 top = std::min(grid.row(), grid.RowSel()), bottom = std::max(grid.row(), grid.RowSel());
    // Dropping the selection on itself moves nothing. A drop below the list is exempt, because
    // there row was only clamped to the last one and may lie in the selection by accident.
    if (!below && row >= top && row <= bottom)
        return;
    SymbolCollection &symbols = *m_main.project().colSymbol();
    SymbolDropPlace place;
    // Below the list, place stays as constructed. Otherwise row > top says that the rows travel
    // down: with rows 3 to 5 selected, a drop on row 8 gives true and one on row 1 gives false.
    if (!below)
        place = SymbolDropPlaceFor(symbols, rowIndex(row), grid.CheckRow(y), row > top);
    if (!MoveSymbols(symbols, rowIndex(top), rowIndex(bottom), place))
        return;
    grid.setBlUpdate(false);
    // On the way up the selection follows its rows: from top 6 to row 2 it shifts by -4.
    if (!below && row < top)
        grid.SelShift(row - top);
    RefreshFgrdSymbol();
    m_main.DispDataTbl();
    m_main.markProjectModified();
}

} // namespace vantor
