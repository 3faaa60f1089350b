// The app.ini keys the main window reads while it starts and writes when it
// closes (section "Setting" unless named otherwise).
#include "ui/main/frmMain.h"

#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/clsSplitter.h"

#include <QCheckBox>
#include <QComboBox>
#include <cmath>

namespace vantor {

namespace {
constexpr int DefaultZoomIndex = 1; // "100%"
} // namespace

void frmMain::LoadMainSettings()
{
    m_project.setMainWidth(GetCanvasWidth());
    m_project.setMainHeight(GetCanvasHeight());
    m_project.setProjectFrameRate(GetFPS());
    m_project.setSWFVersion(GetSWFVersion());

    const bool flags[5] = {GetFlgForwardLayerVisible(), GetFlgBackLayerVisible(), GetFlgGridVisible(),
                           GetFlgGridAdsorp(), GetFlgEditTweenLine()};
    for (int i = 0; i < 5; ++i)
        m_chk[i]->setChecked(flags[i]);

    m_cboCanvasScale->clear();
    for (int zoom : CanvasGeometry::ZoomValues)
        m_cboCanvasScale->addItem(QString::number(zoom) + QLatin1Char('%'), zoom);
    const int found = m_cboCanvasScale->findText(QString::number(GetCanvasScale()) + QLatin1Char('%'));
    m_cboCanvasScale->setCurrentIndex(found >= 0 ? found : DefaultZoomIndex);

    for (int i = 0; i < MainState::RecentFileCount; ++i)
        m_state.RecentFiles[i].clear();
    for (int i = 0; i < MainState::RecentFileCount; ++i) {
        const QString path = GetRecentFile(i);
        if (path.isEmpty())
            break;
        m_state.RecentFiles[i] = path;
    }
    BuildRecentFileMenu();
}

void frmMain::SaveMainSettings()
{
    SetSymbolFrameWidth(m_geo.symbol.width() * ScreenTwipsPerPixel);
    SetSymbolFrameHeightMode(m_geo.splitter3.top() == m_geo.splitter3Snap[1] ? 1 : 0);
    SetLayerTblWidth(m_geo.dataTbl.width() * ScreenTwipsPerPixel);
    SetLayerTblHeight(m_geo.splitter4.top() * ScreenTwipsPerPixel);
    SetCanvasWidth(m_project.MainWidth());
    SetCanvasHeight(m_project.MainHeight());
    SetFPS(m_project.ProjectFrameRate());
    SetSWFVersion(m_project.SWFVersion());
    SetMemoriScale(m_lscLineScale ? m_lscLineScale->Value() : GetMemoriScale());
    const QVariant zoom = m_cboCanvasScale->currentData();
    SetCanvasScale(zoom.isValid() ? zoom.toInt() : CanvasGeometry::ZoomValues[DefaultZoomIndex]);
    SetFlgForwardLayerVisible(m_chk[0]->isChecked());
    SetFlgBackLayerVisible(m_chk[1]->isChecked());
    SetFlgGridVisible(m_chk[2]->isChecked());
    SetFlgGridAdsorp(m_chk[3]->isChecked());
    SetFlgEditTweenLine(m_chk[4]->isChecked());
    SaveWindowPlacement(this, QStringLiteral("Window"), true);
    for (int i = 0; i < MainState::RecentFileCount; ++i) {
        if (m_state.RecentFiles[i].isEmpty())
            break;
        SetRecentFile(i, m_state.RecentFiles[i]);
    }
    // The split is kept only when it is sound; a panel without height keeps
    // the ratio already known.
    if (m_geo.scriptEditorVisible)
        m_state.setScriptEditorRatio(m_geo.splitter5.top(), m_geo.canvas.height());
    SetScriptEditorRatio(m_state.ScriptEditorRatio());
    SetFlgKeyFrameEditVisible(m_geo.editFrameVisible);
}

} // namespace vantor
