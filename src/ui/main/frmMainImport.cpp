// The File menu's project import: the other file is read without touching
// the open project, the user chooses in frmVPJImport, and what the dialog
// hands back is merged: duplicates of files already used are replaced by the
// existing symbols, texts get fonts in this project, the newcomers get IDs
// and join the library, and imported layers go on top of the main timeline
// (or into a new sprite) with one undo step.
#include "ui/main/frmMain.h"

#include "foundation/FontList.h"
#include "foundation/SettingKeys.h"
#include "foundation/ShellDialogs.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsSymbolData.h"
#include "platform/MessageSink.h"
#include "project/ImportedSymbols.h"
#include "project/ProjectFile.h"
#include "project/ProjectSymbolServices.h"
#include "project/LibraryUndoChange.h"
#include "ui/library/frmVPJImport.h"
#include "ui/main/MainMenus.h"
#include "ui/shell/ModalDialog.h"

namespace vantor {

namespace {
const QString ImportTitle = QStringLiteral("プロジェクトのインポート");

QString importFilter()
{
    return QStringLiteral("VPJファイル (*.vpj;*.vpjz)") + QChar(0) + QStringLiteral("*.vpj;*.vpjz") + QChar(0);
}

QString substituteFont()
{
    const QString font = GetDefaultFont();
    return IsFontAvailable(font) ? font : QStringLiteral("ＭＳ ゴシック");
}
} // namespace

void frmMain::registerImportCommand()
{
    m_menus->setCommand(QStringLiteral("mnuVPJImport"), [this] { mnuVPJImport_Click(); });
    runImportDialog = [](frmVPJImport &dialog) {
        runModal(dialog);
        return !dialog.blCancel();
    };
}

void frmMain::mnuVPJImport_Click()
{
    ModalScope modal(this);
    const QString path = ShowOpenFileDialog(this, importFilter(), QString(), QString(), ImportTitle, 0, 0);
    if (path.isEmpty())
        return;
    ImportedProject imported;
    if (!LoadProjectFile(m_project, path, imported))
        return;
    SymbolCollection &library = *m_project.colSymbol();

    // Shown without an owner, as every modal dialog of the main window's commands.
    frmVPJImport dialog;
    dialog.setColSymbol(imported.symbols);
    dialog.setColLayer(imported.layers);
    dialog.setFileName(path);
    const qint32 freeID = GetSymbolID(library);
    dialog.setID(freeID);
    dialog.setAddID(freeID - 1);
    dialog.setSpriteName(GetSymbolDefName(library, SymbolTypeCode::Sprite, QStringLiteral("スプライト")));
    dialog.setFolderName(GetSymbolDefName(library, SymbolTypeCode::SymbolFolder, QStringLiteral("フォルダ")));
    dialog.setMainWidth(imported.width);
    dialog.setMainHeight(imported.height);
    if (!runImportDialog || !runImportDialog(dialog))
        return;

    const std::shared_ptr<SymbolCollection> symbols = dialog.colSymbol();
    const std::shared_ptr<LayerCollection> layers = dialog.colLayer();
    if (!symbols)
        return;
    if (dialog.blNotRepetition())
        DropDuplicateImports(library, *symbols, layers.get());

    const QString fallback = substituteFont();
    for (const auto &entry : *symbols) {
        const SymbolPtr symbol = AsSymbolData(entry);
        const auto text = symbol && symbol->eType() == SymbolTypeCode::Text ? symbol->PropertyAs<clsPropertyText>()
                                                                             : nullptr;
        if (!text)
            continue;
        if (!IsFontAvailable(text->FontName())) {
            MsgBox(QStringLiteral("「") + text->FontName() + QStringLiteral("」が見つかりません。\r\n「") + fallback +
                       QStringLiteral("」へ変更します。"),
                   Msg::Exclamation);
            text->setFontName(fallback);
        }
        if (m_project.inFontAdmin())
            m_project.inFontAdmin()->SetOutLine(*text);
        vantor::SetTextSize(m_project, *text);
    }

    // One undo step takes the imported layers and the imported symbols back out.
    auto change = std::make_shared<LibraryUndoChange>(m_project);
    if (layers)
        change->noteTimeline(nullptr, m_project.colMainLayer());
    AppendImportedSymbols(library, *symbols, dialog.IDMode(), [] {
        MsgBox(QStringLiteral("IDが重複しています。\r\n空いているIDへ変更します。"), Msg::Exclamation);
    });
    // The library changed without an undo step.
    if (symbols->Count() > 0)
        markProjectModified();
    RefreshFgrdSymbol();

    if (!layers) {
        // The main timeline brought in as a sprite is an import of the
        // timeline as well: one step takes the sprite and its symbols out.
        if (dialog.blMainAsSprite()) {
            change->finish();
            AddLibraryUndoStep(change, false);
        }
        return;
    }
    const qint32 inserted = InsertImportedLayers(*m_project.colMainLayer(), *layers);
    if (m_state.editIndex == -1)
        ChangeSelectIndex(m_state.SelIndex1 + inserted, 0, 1);
    change->finish();
    AddLibraryUndoStep(change, false);
}

} // namespace vantor
