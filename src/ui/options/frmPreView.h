#pragma once
// The preview window, "プレビュー": plays a compiled movie at its own size in
// our player, with a play/stop button, the frame counter and a frame slider,
// and hands the movie's trace lines to the trace log. A frame script the
// player stopped (it ran too long, a bad record) is told in the trace log
// and on a status line below the movie. It acts on no address a movie asks
// for. The main window keeps one, shown modeless; previews of
// dialogs make their own and show it modally.
#include <QDialog>
#include <QTimer>

class QLabel;
class QScrollBar;

namespace vantor {

class PictureBox;
class SwfPlayerView;
class clsCmdPictureBox;

class frmPreView : public QDialog {
    Q_OBJECT
public:
    explicit frmPreView(QWidget *owner = nullptr);
    ~frmPreView() override;

    // The movie's size in pixels; set both, width first, before LoadSwf.
    void setCanvasWidth(int pixels);
    void setCanvasHeight(int pixels);
    // Reads the movie anew (stored or host path) and follows its frames.
    void LoadSwf(const QString &path);

    // The main window's preview command after it has built the movie:
    // loads the one kept window when needed, sizes it, loads the movie and
    // shows it modeless, owned by the main window.
    static frmPreView *ShowPreviewWindow(const QString &path, int width, int height);
    static frmPreView *kept();

    SwfPlayerView *ShockwaveFlash1() const { return m_view; }
    PictureBox *picCmdPlay() const { return m_playBox; }
    clsCmdPictureBox *cmdPlay() const { return m_play; }
    QLabel *lblFrameNum() const { return m_frameNum; }
    QScrollBar *hscFrame() const { return m_slider; }
    // Why the movie's scripts were stopped; hidden while they were not.
    QLabel *lblStatus() const { return m_status; }
    QTimer &Timer1() { return m_timer; }

    // One tick of the frame follower (the timer runs it every 20 ms).
    void Timer1_Timer();

protected:
    void done(int result) override;

private:
    void RefreshPlayButton();
    void onPlayClick();
    void onSliderChange(int value);
    void onCommand(const QString &command, const QString &args);
    void unloadOnce();
    void ReportScriptStop();
    void setStatus(const QString &text);
    void placeStatus();
    int statusHeight() const;
    void growBy(int pixels);

    PictureBox *m_playBox;
    clsCmdPictureBox *m_play;
    QLabel *m_frameNum;
    QScrollBar *m_slider;
    SwfPlayerView *m_view;
    QLabel *m_status;
    // The stop already told for the loaded movie: each reason is told once.
    QString m_toldStop;
    QTimer m_timer;
    bool m_unloaded = false;
};

} // namespace vantor
