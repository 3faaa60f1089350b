#pragma once
// The progress window as the code below the windows sees it while it works
// through a long file: a status text, on screen, a bar filled to
// value / total, off screen. The program installs its window; without one
// the null display shows nothing.
#include <QString>
#include <memory>

namespace vantor {

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void StatusText(const QString &text) = 0;
    virtual void ShowEx() = 0;
    virtual void Disp(int value, int total) = 0;
    virtual void HideEx() = 0;
};

class NullProgressDisplay : public ProgressDisplay {
public:
    void StatusText(const QString &) override {}
    void ShowEx() override {}
    void Disp(int, int) override {}
    void HideEx() override {}
};

// The display in force (the null one until the program installs its window).
ProgressDisplay &progressDisplay();
// Installs a display (none: the null one again); returns the previous one.
std::shared_ptr<ProgressDisplay> setProgressDisplay(std::shared_ptr<ProgressDisplay> display);

} // namespace vantor
