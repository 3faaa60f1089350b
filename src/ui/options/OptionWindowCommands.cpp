/*
 * Opens the settings and information windows and carries accepted changes to the rest of the
 * program. RegisterOptionWindowCommands ties each command name to a Run function wrapped in
 * guarded; each Run function looks up the main window, builds its dialog on the stack and waits in
 * runModal. The option and movie-property commands stop at a cancelled dialog, otherwise they push
 * the new values to the main window, the project or the script editor. The remaining commands read
 * nothing back once their window closes.
 */
#include "ui/options/OptionWindowCommands.h"

#include "foundation/SettingKeys.h"
#include "model/library/clsFontAdmin.h"
#include "project/MainState.h"
#include "project/ProjectState.h"
#include "ui/options/frmHTMLEditor.h"
#include "ui/options/frmOption.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/frmPrjProperty.h"
#include "ui/options/frmShortCutEdit.h"
#include "ui/options/frmTextView.h"
#include "ui/options/frmVersionInfo.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ScriptEditorLink.h"
#include "ui/shell/WindowCommands.h"

namespace vantor {

namespace {
// The editIndex at which the canvas shows the movie's own timeline.
constexpr qint32 MainTimeline = -1;
constexpr qint32 FirstFrame = 0;
// Version 4 gives 4 < 5 and switches the font admin to Shift_JIS; version 5 switches it off.
constexpr qint32 FirstUnicodeSWFVersion = 5;

// Null without a main window, so the commands that can do without one still open their dialog,
// just unowned.
QWidget *owner(MainWindowServices *main)
{
    return main ? main->mainWidget() : nullptr;
}
} // namespace

void RunOptionCommand()
{
    MainWindowServices *main = mainWindow();
    // Read before the dialog opens, because afterwards the setting may already hold the new value
    // and ApplyOptions needs the old one.
    const bool previousAA = GetFlgCanvasAA();
    frmOption dialog(owner(main));
    runModal(dialog);
    if (dialog.blCancel())
        return;
    if (main)
        main->ApplyOptions(dialog.GridWidth(), dialog.blCanvasBlank(), previousAA);
    // The open script editor is refreshed only when the dialog reports that editor settings were
    // edited.
    if (!dialog.blEditorPrmEdit())
        return;
    if (ScriptEditorLink *editor = scriptEditorLink()) {
        editor->SetCtrlCharPrm();
        editor->SetTab2SpaceWidth();
        // Font name and size come from the settings, not from the dialog, so they have to be
        // stored by the time runModal returns.
        editor->ReflashRTF(GetEditorFontName(), GetEditorFontSize());
        editor->ChangeColor();
    }
}

void RunPrjPropertyCommand()
{
    MainWindowServices *main = mainWindow();
    if (!main)
        return;
    ProjectState &project = main->project();
    frmPrjProperty dialog(owner(main));
    // The four values set here are the same ones compared after the dialog closes.
    dialog.setCanvasWidth(project.MainWidth());
    dialog.setCanvasHeight(project.MainHeight());
    dialog.setFrameRate(project.ProjectFrameRate());
    dialog.setSWFVersion(project.SWFVersion());
    runModal(dialog);
    if (dialog.blCancel())
        return;
    // OK without a real change leaves the project unmodified and skips the redraw.
    const bool changed = dialog.CanvasWidth() != project.MainWidth() || dialog.CanvasHeight() != project.MainHeight() ||
                         dialog.FrameRate() != project.ProjectFrameRate() || dialog.SWFVersion() != project.SWFVersion();
    if (!changed)
        return;
    // Has to be taken before setProjectFrameRate below: going from 12 to 24, both sides would read
    // 24 afterwards and FrameRateChanged would not be called.
    const bool rateChanged = dialog.FrameRate() != project.ProjectFrameRate();
    project.setMainWidth(dialog.CanvasWidth());
    project.setMainHeight(dialog.CanvasHeight());
    project.setProjectFrameRate(dialog.FrameRate());
    project.setSWFVersion(dialog.SWFVersion());
    // Texts below SWF 5 are written in Shift_JIS.
    if (project.inFontAdmin())
        project.inFontAdmin()->setblSJis(project.SWFVersion() < FirstUnicodeSWFVersion);
    main->markProjectModified();
    // While something other than the movie's timeline is edited, the canvas and caption stay as
    // they are; the project still keeps the new size.
    if (main->editIndex() == MainTimeline) {
        main->SetCanvasSize(project.MainWidth(), project.MainHeight());
        main->setEditNameCaption(MainState::MainEditName(project.SWFVersion(), project.MainWidth(),
                                                         project.MainHeight(), project.ProjectFrameRate()));
    }
    main->MovefraCanvasSize();
    main->ShowEditSWFBitmap(FirstFrame);
    if (rateChanged)
        main->FrameRateChanged();
}

void RunEditHTMLCommand()
{
    MainWindowServices *main = mainWindow();
    frmHTMLEditor dialog(owner(main));
    // Without a main window the dialog keeps the movie size it started with.
    if (main) {
        dialog.setMovieWidth(main->CanvasWidth());
        dialog.setMovieHeight(main->CanvasHeight());
    }
    runModal(dialog);
}

void RunTextViewCommand()
{
    MainWindowServices *main = mainWindow();
    if (!main)
        return;
    frmTextView view(owner(main));
    // A class's timeline has no frames to list: the movie's is listed instead.
    view.setColLayer(main->blCanvasHidden() ? main->project().colMainLayer() : main->colEditLayer());
    // The symbol collection can be null; the view then opens without one being set.
    if (const auto symbols = main->project().colSymbol())
        view.setColSymbol(*symbols);
    runModal(view);
}

void RunVersionCommand()
{
    MainWindowServices *main = mainWindow();
    frmVersionInfo dialog(owner(main));
    runModal(dialog);
}

void RunShortCutEditCommand()
{
    MainWindowServices *main = mainWindow();
    // Runs before the editor is built, so it happens even if the user then cancels.
    if (main)
        main->InvalidateShortCutMenus();
    frmShortCutEdit editor(ShortCutTables::instance(), owner(main));
    runModal(editor);
}

// The lambdas capture nothing: the main window is looked up when a command runs, not when it is
// registered.
void RegisterOptionWindowCommands()
{
    registerWindowCommand(QStringLiteral("mnuOption"),
                          [] { guarded(QStringLiteral("Sub mnuOption_Click()"), [] { RunOptionCommand(); }); });
    registerWindowCommand(QStringLiteral("mnuPrjProperty"), [] {
        guarded(QStringLiteral("Sub mnuPrjProperty_Click()"), [] { RunPrjPropertyCommand(); });
    });
    registerWindowCommand(QStringLiteral("mnuEditHTML"),
                          [] { guarded(QStringLiteral("Sub mnuEditHTML_Click()"), [] { RunEditHTMLCommand(); }); });
    registerWindowCommand(QStringLiteral("mnuTextViewShow"), [] {
        guarded(QStringLiteral("Sub mnuTextViewShow_Click()"), [] { RunTextViewCommand(); });
    });
    registerWindowCommand(QStringLiteral("mnuVersionShow"), [] {
        guarded(QStringLiteral("Sub mnuVersionShow_Click()"), [] { RunVersionCommand(); });
    });
    registerWindowCommand(QStringLiteral("mnuEditShortCut"), [] {
        guarded(QStringLiteral("Sub mnuEditShortCut_Click()"), [] { RunShortCutEditCommand(); });
    });
}

} // namespace vantor
