#pragma once
// The progress bar that compiling a movie draws into a picture box: the
// small box under the canvas (picCanvasProgress) for the canvas movie, the
// status bar for authoring and the previews; the end clears it.
#include "foundation/ProgressDisplay.h"

namespace vantor {

class PictureBox;

class CanvasProgress : public ProgressDisplay {
public:
    explicit CanvasProgress(PictureBox *box) : m_box(box) {}

    void StatusText(const QString &) override {}
    void ShowEx() override {}
    void Disp(int value, int total) override;
    void HideEx() override;

private:
    PictureBox *m_box;
};

} // namespace vantor
