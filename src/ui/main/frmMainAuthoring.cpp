// Authoring and the previews: the movie the user names (and its HTML page),
// the preview movie in the work folder, shown in the preview window, a
// browser or a stand-alone player.
#include "ui/main/frmMain.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/SettingKeys.h"
#include "foundation/ShellDialogs.h"
#include "foundation/StringBuffer.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "project/OutputClash.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/CanvasProgress.h"
#include "ui/main/HtmlTemplate.h"
#include "ui/main/MainMenus.h"
#include "ui/shell/HandlerErrors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

namespace vantor {

namespace {
// Serves twice: as the background passed when authoring, and as a mask in the preview that keeps
// the low 24 bits of the canvas colour, so 0xFF336699 becomes 0x336699.
constexpr qint32 White = 0xFFFFFF;
constexpr int ShowNormal = 1;

// A label and its pattern, each ended by a null character. QString carries its own length, so the
// embedded nulls survive the concatenation.
const QString SwfFilter = QStringLiteral("SWFファイル (*.swf)") + QChar(0) + QStringLiteral("*.swf") + QChar(0);

// "1,234 ms".
QString elapsedText(qint64 ms)
{
    return QLocale(QLocale::English).toString(ms) + QStringLiteral(" ms");
}

// An empty path or a missing file is passed over in silence, and the result of the removal is not
// reported. The path stays in stored form until the file call itself.
void removeStored(const QString &storedPath)
{
    if (!storedPath.isEmpty() && FileExists(storedPath))
        QFile::remove(toHostPath(storedPath));
}

// The page in the ANSI code page, written whole beside and renamed.
bool writePage(const QString &text, const QString &storedPath)
{
    return WriteFileBytes(codepage::toAnsi(text), storedPath);
}
} // namespace

void frmMain::commonPreparation()
{
    // Comes before the focus moves to the canvas, while the input being edited is still the
    // focused one.
    ValidateFocusedInput();
    m_picCanvas->setFocus();
    GetLastFrame();
    DispDataTbl();
    ShowStatusText(QString());
}

void frmMain::mnuAuthoring_Click()
{
    const QString project = m_project.ProjectPath();
    // A project that has no path yet gets an empty proposal; otherwise the movie is proposed
    // beside the project under the same title, so a project titled demo proposes demo.swf in its
    // own folder.
    const QString proposal =
        project.isEmpty() ? QString() : GetFolderPath(project) + GetFileTitle(project) + QStringLiteral(".swf");
    QString path;
    {
        // The scope covers the dialog alone and ends before the clash check and the compile.
        ModalScope modal(this);
        path = ShowSaveFileDialog(this, SwfFilter, proposal, QString(), QStringLiteral("SWFファイル生成"), 0, 0);
    }
    if (path.isEmpty())
        return;
    // The movie and its page may not overwrite what the movie is made from.
    const QString pagePath = GetFolderPath(path) + GetFileTitle(path) + QStringLiteral(".html");
    // The page counts as an output only when the HTML setting is on. The first clash ends the
    // command before anything is written.
    for (const QString &output : GetFlgMakeHTML() ? QStringList{path, pagePath} : QStringList{path})
        if (const QString input = ProjectInputAt(m_project, output); !input.isEmpty()) {
            MsgBox(OutputClashText(m_project, input), Msg::Exclamation, ApplicationTitle());
            return;
        }
    guarded(QStringLiteral("Sub mnuAuthoring_Click()"), [&] {
        commonPreparation();
        QElapsedTimer clock;
        clock.start();
        // Handed to MakeSWF and read afterwards for the page, so the page can only be filled once
        // the movie has been made.
        StringBuffer anchors;
        // The compiler draws its progress in the status bar.
        CanvasProgress status(m_picStatus);
        bool scriptsCompiled = true;
        // Stage sizes are passed in twips, 20 to the pixel: a width of 550 pixels goes in as
        // 11000.
        MakeSWF(m_project.MainWidth() * SwfTwipsPerPixel, m_project.MainHeight() * SwfTwipsPerPixel,
                m_project.ProjectFrameRate(), *m_project.colSymbol(), *m_project.colMainLayer(),
                m_project.inFontAdmin(), path, &status, GetFlgSWFCompress(), White, &anchors, true, false, false,
                &scriptsCompiled);
        // This return leaves only the lambda, but it also skips the page and the elapsed time.
        if (!scriptsCompiled) {
            // The script errors were shown; a movie without their actions
            // would pass for the project's movie: none is written.
            MsgBox(QStringLiteral("スクリプトエラーがあるため、SWFファイルを生成しませんでした。\r\n\r\n") + toDisplayPath(path),
                   Msg::Exclamation, ApplicationTitle());
            return;
        }
        // The movie is already done here. A template that cannot be read or a page that cannot be
        // saved only brings a message, and the elapsed time is still shown.
        if (GetFlgMakeHTML()) {
            if (std::optional<QString> page = ReadHtmlTemplate()) {
                FillHTMLTemplate(*page, GetFileName(path), m_project.MainWidth(), m_project.MainHeight(),
                                 anchors.ToString(), ProjectSWFVersion(), HtmlPageOptions::FromSettings());
                if (!writePage(*page, pagePath))
                    MsgBox(QStringLiteral("HTMLファイルが保存できませんでした。\r\n\r\n") + toHostPath(pagePath),
                           Msg::Exclamation, ApplicationTitle());
            } else {
                MsgBox(QStringLiteral("template.txt が開けません。\r\nHTMLファイルが保存できません。"), Msg::Exclamation,
                       ApplicationTitle());
            }
        }
        ShowStatusText(elapsedText(clock.elapsed()));
    });
}

// Gives the stored path of the movie, or an empty string when the guarded block does not reach its
// end; callers test for empty. The anchors may be null when no page is wanted.
QString frmMain::MkPreviewSWF(StringBuffer *anchors)
{
    QString result;
    guarded(QStringLiteral("Function MkPreviewSWF()"), [&] {
        commonPreparation();
        QElapsedTimer clock;
        clock.start();
        const QString path = GetWorkFolder() + QStringLiteral("_preview.swf");
        // Applies only when the work folder has changed since the last preview. With the same
        // folder the old movie stays in place and is written over.
        if (!m_state.PreviewSwfPath.isEmpty() && m_state.PreviewSwfPath != path && FileExists(m_state.PreviewSwfPath)) {
            removeStored(m_state.PreviewSwfPath);
            removeStored(m_state.PreviewHtmlPath);
            m_state.PreviewHtmlPath.clear();
        }
        // Recorded before the compile, so that a file left by a failed run is still known to the
        // cleanup above.
        m_state.PreviewSwfPath = path;
        // A class has no stage: the whole movie is previewed.
        const bool whole = m_state.blCanvasHidden;
        const LayerCollection &layers = whole ? *m_project.colMainLayer() : *m_state.colEditLayer;
        const qint32 width = whole ? m_project.MainWidth() : CanvasWidth();
        const qint32 height = whole ? m_project.MainHeight() : CanvasHeight();
        // True only when the edited layers are previewed and editIndex() is not -1: index 3 with
        // the canvas visible gives true, with the canvas hidden false.
        const bool exportTop = !whole && editIndex() != -1;
        CanvasProgress status(m_picStatus);
        // The preview movie is made again at every preview: a work file.
        MakeSWF(width * SwfTwipsPerPixel, height * SwfTwipsPerPixel, m_project.ProjectFrameRate(), *m_project.colSymbol(),
                layers, m_project.inFontAdmin(), path, &status, false, qint32(canvasBackgroundColor() & White),
                anchors, true, exportTop, true);
        ShowStatusText(elapsedText(clock.elapsed()));
        result = path;
    });
    return result;
}

void frmMain::mnuPreViewBrowse_Click()
{
    guarded(QStringLiteral("Sub mnuPreViewBrowse_Click()"), [&] {
        // Read first, so a missing template ends the command before a movie is compiled.
        std::optional<QString> page = ReadHtmlTemplate();
        if (!page) {
            MsgBox(QStringLiteral("template.txt が開けません。\r\nブラウザが表示できません。"), Msg::Exclamation,
                   ApplicationTitle());
            return;
        }
        StringBuffer anchors;
        const QString movie = MkPreviewSWF(&anchors);
        if (movie.isEmpty())
            return;
        FillHTMLTemplate(*page, GetFileName(movie), CanvasWidth(), CanvasHeight(), anchors.ToString(),
                         ProjectSWFVersion(), HtmlPageOptions::FromSettings());
        // Set after MkPreviewSWF, which may clear this field. The page names the movie by file
        // name alone, so both must lie in the same folder.
        m_state.PreviewHtmlPath = GetFolderPath(movie) + QStringLiteral("_preview.html");
        if (!writePage(*page, m_state.PreviewHtmlPath)) {
            MsgBox(QStringLiteral("HTMLファイルが保存できませんでした。\r\n\r\n") + toHostPath(m_state.PreviewHtmlPath),
                   Msg::Exclamation, ApplicationTitle());
            return;
        }
        // Also with the Internet Explorer setting: the desktop's browser shows the page.
        ShowDocumentChecked(this, m_state.PreviewHtmlPath);
    });
}

void frmMain::mnuPreViewStandAlone_Click()
{
    // No page is written here, so no anchors are collected.
    const QString movie = MkPreviewSWF(nullptr);
    if (movie.isEmpty())
        return;
    const QString player = GetStandAlonePath();
    // The setting alone is not enough: the player's path must also be filled in and exist.
    // Otherwise the movie is opened as a document.
    if (GetFlgSpecifiedStandAlone() && !player.isEmpty() && FileExists(player))
        // The player gets the movie as one argument, in this system's form.
        ShellExecuteChecked(this, QString(), player, toHostPath(movie), QString(), ShowNormal);
    else
        ShowDocumentChecked(this, movie);
}

void frmMain::m_CmdPreview_Click()
{
    // 0 runs the preview menu command by name, 1 opens the browser, and any other value, even an
    // unexpected one, goes to the stand-alone player.
    switch (GetDefaultPreview()) {
    case 0:
        m_menus->run(QStringLiteral("mnuPreView"));
        break;
    case 1:
        mnuPreViewBrowse_Click();
        break;
    default:
        mnuPreViewStandAlone_Click();
        break;
    }
}

} // namespace vantor
