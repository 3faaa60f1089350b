#include "ui/main/MainToolBar.h"
#include "platform/imaging.h"

#include "foundation/AppFolder.h"
#include "foundation/Startup.h"
#include "foundation/SettingKeys.h"
#include "model/timeline/LayerRowServices.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/controls/clsPicture.h"

#include <QFileInfo>
#include <QImage>
#include <QWidget>

namespace vantor {

namespace {
constexpr VbColor Magenta = vbRGB(255, 0, 255);
constexpr int ButtonStep = 22; // cell plus a gap
constexpr int ButtonTop = 2;

std::unique_ptr<clsPicture> g_symbolIcons;
} // namespace

int MainToolBar::StripColumn(Button b)
{
    static constexpr int columns[ButtonCount] = {0, 20, 60, 40, 80, 100};
    return columns[b];
}

QString MainToolBar::TipText(Button b)
{
    switch (b) {
    case New: return QStringLiteral("新規作成");
    case Save: return QStringLiteral("上書き保存");
    case TextView: return QStringLiteral("一覧表示");
    case Preview: return QStringLiteral("プレビュー");
    case Undo: return QStringLiteral("元に戻す");
    case Redo: return QStringLiteral("やり直し");
    default: return QString();
    }
}

QString MainToolBar::CommandName(Button b)
{
    switch (b) {
    case New: return QStringLiteral("mnuNew");
    case Save: return QStringLiteral("mnuSave");
    case TextView: return QStringLiteral("mnuTextViewShow");
    case Preview: return QStringLiteral("mnuPreView");
    case Undo: return QStringLiteral("mnuUndoRedo0");
    case Redo: return QStringLiteral("mnuUndoRedo1");
    default: return QString();
    }
}

MainToolBar::MainToolBar(QWidget *strip, QObject *parent) : QObject(parent)
{
    static const char *names[ButtonCount] = {"picCmdNew", "picCmdSave", "picCmdTextView", "picCmdPreview", "picCmdUndo", "picCmdRedo"};
    for (int i = 0; i < ButtonCount; ++i) {
        auto *box = new PictureBox(strip);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setScaleMode(PictureBox::Scale::Pixels);
        box->setGeometry(2 + i * ButtonStep, ButtonTop, CellSize, CellSize);
        box->setToolTip(TipText(Button(i)));
        m_boxes[i] = box;
    }
}

MainToolBar::~MainToolBar() = default;

QString MainToolBar::SkinFile(const QString &fileName)
{
    return SkinFilePath(fileName);
}

std::unique_ptr<clsPicture> MainToolBar::GetToolBarPicture(clsPicture &strip, int x, int y)
{
    auto cell = std::make_unique<clsPicture>();
    QImage *target = cell->CreateDDB(CellSize, CellSize, Magenta);
    if (strip.hDC())
        strip.Draw2(target, 0, 0, CellSize, CellSize, x, y);
    cell->CreateMask(Magenta);
    return cell;
}

void MainToolBar::LoadToolBarButtons()
{
    m_strip = std::make_unique<clsPicture>();
    const QString path = SkinFile(QStringLiteral("commandicons.bmp"));
    if (!QFileInfo::exists(path) || !m_strip->Load(path))
        m_strip->CreateDDB(CellSize, CellSize, Magenta);
    m_pictures.clear();
    const auto cut = [&](int x, int y) {
        m_pictures.push_back(GetToolBarPicture(*m_strip, x, y));
        return m_pictures.back().get();
    };
    for (int i = 0; i < ButtonCount; ++i) {
        const int x = StripColumn(Button(i));
        auto button = std::make_unique<clsCmdPictureBox>();
        button->setFocusOffset(0);
        button->setHoverPic(cut(x, HoverRow));
        if (i == Undo || i == Redo)
            button->setDisabledPic(cut(x, DisabledRow));
        button->setPictureBox(m_boxes[i]);
        button->setEnabledPic(cut(x, 0));
        const QString command = CommandName(Button(i));
        connect(button.get(), &clsCmdPictureBox::Click, this, [this, command] { Q_EMIT clicked(command); });
        m_buttons[i] = std::move(button);
    }
    m_loaded = true;
}

void MainToolBar::ReleaseToolBarButtons()
{
    for (auto &button : m_buttons)
        button.reset();
    m_pictures.clear();
    m_strip.reset();
    m_loaded = false;
}

void MainToolBar::LoadSymbolIcons()
{
    auto strip = std::make_unique<clsPicture>();
    const QString path = SkinFile(QStringLiteral("symbolicons.bmp"));
    if (QFileInfo::exists(path) && strip->Load(path))
        strip->CreateMask(Magenta);
    else
        strip->CreateDDB(SymbolIconSize, SymbolIconSize, vbRGB(255, 255, 255));
    clsFlexGrid::setSymbolIcons(strip.get());
    g_symbolIcons = std::move(strip);
    // The layer rows draw the same icons, the magenta ground left out.
    QImage icons = imaging::ReadImageFile(path);
    if (!icons.isNull()) {
        icons = icons.convertToFormat(QImage::Format_ARGB32);
        const QRgb ground = toRgb(Magenta);
        for (int y = 0; y < icons.height(); ++y)
            for (int x = 0; x < icons.width(); ++x)
                if ((icons.pixel(x, y) & 0xFFFFFF) == (ground & 0xFFFFFF))
                    icons.setPixel(x, y, 0);
    }
    layerRowServices().SymbolIconStrip = icons;
}

void MainToolBar::ReleaseSymbolIcons()
{
    clsFlexGrid::setSymbolIcons(nullptr);
    g_symbolIcons.reset();
    layerRowServices().SymbolIconStrip = QImage();
}

} // namespace vantor
