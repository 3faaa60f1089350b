#pragma once
// The progress bar that compiling the canvas movie draws into the small
// box under the canvas (picCanvasProgress); the render clears it after.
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
