#include "ui/options/frmPreView.h"

#include "foundation/AppFolder.h"
#include "foundation/LoadedForms.h"
#include "foundation/TraceLog.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/player/SwfPlayerView.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

namespace vantor {

namespace {
const QString kFormName = QStringLiteral("frmPreView");
const QString kSection = QStringLiteral("PreView");
const QString kTraceCommand = QStringLiteral("CorvixTrace");
constexpr int kTickMs = 20;
// Design places in pixels (the design's twips / 15).
constexpr int kRowHeight = 25;           // 375 twips: the button and slider row
constexpr int kSliderLeft = 92;          // 1380 twips
constexpr int kMinSliderWidth = 29;      // 435 twips
constexpr int kDesignPlayerWidth = 300, kDesignPlayerHeight = 200;
// The status line below the movie, there only while it has something to say;
// a text wider than the movie goes on in further lines. The window is as
// much taller while it shows.
constexpr int kStatusHeight = 18;
constexpr int kStatusIndent = 3;

QPointer<frmPreView> &keptWindow()
{
    static QPointer<frmPreView> p;
    return p;
}
} // namespace

frmPreView::frmPreView(QWidget *owner) : QDialog(owner)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("プレビュー"));

    m_playBox = new PictureBox(this);
    m_playBox->setObjectName(QStringLiteral("picCmdPlay"));
    m_playBox->setScaleMode(PictureBox::Scale::Pixels);
    m_playBox->setGeometry(0, 0, 33, kRowHeight);
    m_play = new clsCmdPictureBox(this);
    m_play->setPictureBox(m_playBox);
    connect(m_play, &clsCmdPictureBox::Click, this,
            [this] { guarded(QStringLiteral("Sub m_CmdPlay_Click()"), [this] { onPlayClick(); }); });

    m_frameNum = new QLabel(QStringLiteral("1"), this);
    m_frameNum->setObjectName(QStringLiteral("lblFrameNum"));
    m_frameNum->setGeometry(38, 3, 49, 17);
    m_frameNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A whole int: movies may have far more frames than a 16-bit slider holds.
    m_slider = new QScrollBar(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("hscFrame"));
    m_slider->setRange(0, 0);
    m_slider->setGeometry(kSliderLeft, 0, 109, kRowHeight);
    connect(m_slider, &QScrollBar::valueChanged, this,
            [this](int v) { guarded(QStringLiteral("Sub hscFrame_Change()"), [&] { onSliderChange(v); }); });

    m_view = new SwfPlayerView(this);
    m_view->setObjectName(QStringLiteral("ShockwaveFlash1"));
    m_view->setGeometry(0, kRowHeight, kDesignPlayerWidth, kDesignPlayerHeight);
    // Only the trace command is taken; the addresses a movie asks to open
    // (urlRequested) are never acted on.
    connect(&m_view->player(), &SwfPlayer::fsCommand, this, [this](const QString &c, const QString &a) {
        guarded(QStringLiteral("Sub ShockwaveFlash1_FSCommand()"), [&] { onCommand(c, a); });
    });
    // The movie has the keys while the window is active, as in the stand-alone
    // player, and a click into it gives them back.
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setFocus(Qt::OtherFocusReason);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setIndent(kStatusIndent);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->hide();

    connect(&m_timer, &QTimer::timeout, this,
            [this] { guarded(QStringLiteral("Sub Timer1_Timer()"), [this] { Timer1_Timer(); }); });

    resize(kDesignPlayerWidth, kRowHeight + kDesignPlayerHeight);
    RefreshPlayButton();
    RestoreWindowPlacement(this, kSection);
    RegisterLoadedForm(kFormName);
}

frmPreView::~frmPreView() { unloadOnce(); }

void frmPreView::setCanvasWidth(int pixels)
{
    const int playerWidth = std::max(1, pixels);
    const int inner = std::max(playerWidth, kSliderLeft + kMinSliderWidth);
    const int before = statusHeight();
    resize(inner, height());
    m_view->setGeometry((inner - playerWidth) / 2, kRowHeight, playerWidth, m_view->height());
    m_slider->setGeometry(kSliderLeft, 0, inner - kSliderLeft, kRowHeight);
    growBy(statusHeight() - before);
}

void frmPreView::setCanvasHeight(int pixels)
{
    const int playerHeight = std::max(1, pixels);
    m_view->setGeometry(m_view->x(), kRowHeight, m_view->width(), playerHeight);
    resize(width(), kRowHeight + playerHeight + statusHeight());
    placeStatus();
}

int frmPreView::statusHeight() const
{
    if (m_status->isHidden())
        return 0;
    return std::max(kStatusHeight, m_status->heightForWidth(width()));
}

void frmPreView::placeStatus()
{
    m_status->setGeometry(0, kRowHeight + m_view->height(), width(), std::max(statusHeight(), kStatusHeight));
}

// The window grows or shrinks by what the status line takes more or less,
// and keeps a height the window's placement gave it otherwise.
void frmPreView::growBy(int pixels)
{
    if (pixels != 0)
        resize(width(), height() + pixels);
    placeStatus();
}

void frmPreView::setStatus(const QString &text)
{
    const int before = statusHeight();
    m_status->setText(text);
    m_status->setToolTip(text);
    m_status->setVisible(!text.isEmpty());
    growBy(statusHeight() - before);
}

// The player keeps why it last stopped the movie's scripts; each new reason
// goes to the trace log (and so to the trace window) and the status line,
// once, so a script stopped on every frame does not flood the log.
void frmPreView::ReportScriptStop()
{
    const SwfPlayer &player = m_view->player();
    const QString why = player.isLoaded() ? player.scriptError() : QString();
    if (why.isEmpty() || why == m_toldStop)
        return;
    m_toldStop = why;
    AppendTraceText(why);
    setStatus(why);
}

void frmPreView::LoadSwf(const QString &path)
{
    SwfPlayer &player = m_view->player();
    m_toldStop.clear();
    setStatus(QString());
    player.setMovie(QStringLiteral("Window"));
    player.setMovie(toHostPath(path));
    player.setQuality(1);
    m_slider->setMaximum(std::max(0, player.totalFrames() - 1));
    RefreshPlayButton();
    ReportScriptStop();
    m_timer.start(kTickMs);
    m_view->setFocus(Qt::OtherFocusReason);
}

frmPreView *frmPreView::ShowPreviewWindow(const QString &path, int width, int height)
{
    frmPreView *w = keptWindow();
    const bool first = !w;
    if (!w) {
        MainWindowServices *main = mainWindow();
        w = new frmPreView(main ? main->mainWidget() : nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Owned by the main window, it stands for the window manager beside
        // the program's windows rather than on the main window: one that
        // minimises a window with the window it belongs to would take every
        // window of the program off the screen with the preview.
        w->winId();
        if (QWindow *handle = w->windowHandle())
            handle->setTransientParent(nullptr);
        keptWindow() = w;
    }
    w->setCanvasWidth(width);
    w->setCanvasHeight(height);
    // Opened for the first time without a stored place, the window is placed
    // by the main window again at the size the movie gave it, so that it
    // lies inside the screen; a movie taller than the room below the menu
    // bar makes it shorter rather than letting the window manager push it
    // up over the menu bar.
    if (first && !HasStoredWindowPlacement(kSection))
        if (const QRect r = FirstWindowPlacement(w, w->size()); !r.isNull())
            w->setGeometry(r);
    w->LoadSwf(path);
    if (!w->isVisible())
        w->show();
    return w;
}

frmPreView *frmPreView::kept() { return keptWindow(); }

void frmPreView::RefreshPlayButton()
{
    const bool playing = m_view->player().isPlaying();
    const QString caption = playing ? QStringLiteral("□") : QStringLiteral("▼");
    if (m_play->Caption() != caption) {
        m_play->setCaption(caption);
        // What a click does now.
        m_playBox->setToolTip(playing ? QStringLiteral("停止") : QStringLiteral("再生"));
    }
}

void frmPreView::onPlayClick()
{
    SwfPlayer &player = m_view->player();
    if (player.isPlaying()) {
        player.stop();
        if (player.isLoaded())
            m_slider->setValue(player.frameNum());
    } else {
        player.play();
    }
    RefreshPlayButton();
    m_view->setFocus(Qt::MouseFocusReason); // the keys go back to the movie
}

void frmPreView::onSliderChange(int value)
{
    m_frameNum->setText(QString::number(qint64(value) + 1));
    SwfPlayer &player = m_view->player();
    if (!player.isPlaying() && player.isLoaded())
        player.setFrameNum(value);
}

void frmPreView::Timer1_Timer()
{
    const int frame = m_view->player().frameNum();
    if (frame >= m_slider->minimum())
        m_slider->setValue(frame);
    else
        m_frameNum->setText(QString::number(qint64(frame) + 1));
    RefreshPlayButton();
    ReportScriptStop();
}

void frmPreView::onCommand(const QString &command, const QString &args)
{
    if (command == kTraceCommand)
        AppendTraceText(args);
}

void frmPreView::done(int result)
{
    unloadOnce();
    QDialog::done(result);
}

void frmPreView::unloadOnce()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer.stop();
    m_view->player().stop();
    SaveWindowPlacement(this, kSection, true);
    UnregisterLoadedForm(kFormName);
}

} // namespace vantor
