#pragma once
// The progress bar that compiling a movie draws into a picture box: the
// small box under the canvas (picCanvasProgress) for the canvas movie, the
// status bar for authoring and the previews; the end clears it.
#include "foundation/ProgressDisplay.h"

#include <QElapsedTimer>

namespace vantor {

class PictureBox;

class CanvasProgress : public ProgressDisplay {
public:
    // A canvas compile shorter than this is over before a person could read
    // a bar: its bar is not drawn at once (the event loop shows what is left
    // of it). The commands a person starts (authoring, the previews) show
    // theirs from the first step.
    static constexpr int FirstShowMs = 100;
    enum class Start { AtOnce, AfterFirstShow };

    explicit CanvasProgress(PictureBox *box, Start start = Start::AtOnce) : m_box(box), m_start(start) {}

    void StatusText(const QString &) override {}
    void ShowEx() override {}
    void Disp(int value, int total) override;
    void HideEx() override;

    // Tests choose how long a work started AfterFirstShow runs before its
    // bar is drawn at once.
    static void setFirstShowForTests(int ms);

private:
    PictureBox *m_box;
    Start m_start;
    // The bar's length when it was last drawn at once (-1: not since the
    // last clearing), and when that was.
    int m_shownFilled = -1;
    QElapsedTimer m_shown;
    // Since the first step after the last clearing.
    QElapsedTimer m_started;
};

} // namespace vantor
