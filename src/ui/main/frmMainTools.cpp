// The Help menu's help file and the timeline's jump-to-frame command; the
// other tool and window commands are registered by the windows they open.
#include "ui/main/frmMain.h"

#include "foundation/AppFolder.h"
#include "foundation/ShellDialogs.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "ui/main/MainMenus.h"
#include "ui/panels/frmJump.h"
#include "ui/shell/ModalDialog.h"

#include <QFileInfo>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace vantor {

namespace {
// The guide's first page, relative to the program folder.
constexpr const char *HelpIndexPath = "help/index.html";
} // namespace

void frmMain::registerToolCommands()
{
    m_menus->setCommand(QStringLiteral("mnuHelpShow"), [this] { mnuHelpShow_Click(); });
    m_menus->setCommand(QStringLiteral("mnuJump"), [this] { mnuJump_Click(); });
}

void frmMain::mnuHelpShow_Click()
{
    // The user's guide is an HTML page in the program folder, shown by the
    // desktop's program for web pages as the previews are.
    const QString help = programFolder() + QLatin1Char('/') + QLatin1String(HelpIndexPath);
    if (QFileInfo(help).isFile()) {
        ShowDocumentChecked(this, toStoredPath(help));
        return;
    }
    MsgBox(QStringLiteral("Helpファイルが見つかりません。\r\nVantor配布URLよりダウンロードして下さい。"), Msg::Exclamation);
}

void frmMain::mnuJump_Click()
{
    ModalScope modal(this);
    frmJump dialog;
    dialog.setFrameNum(m_hscTimeLine->value());
    qint32 last = 1;
    if (const auto &layer = m_state.EditLayer) {
        last = m_lastFrame;
        if (const auto span = layer->EndObject())
            last = std::max(last, span->endFrame());
    }
    if (m_state.colEditLayer)
        dialog.SetLabelTbl(*m_state.colEditLayer, last);
    runModal(dialog);
    if (dialog.blCancel())
        return;
    // The bar holds every frame a timeline can have; it widens first so
    // that the frame can be shown at its left edge.
    const qint64 target = dialog.FrameNum();
    const qint64 wanted = target + m_hscTimeLine->pageStep();
    if (m_hscTimeLine->maximum() < wanted)
        m_hscTimeLine->setMaximum(int(std::min<qint64>(wanted, std::numeric_limits<int>::max())));
    m_hscTimeLine->setValue(int(std::clamp<qint64>(target, m_hscTimeLine->minimum(), m_hscTimeLine->maximum())));
}

} // namespace vantor
