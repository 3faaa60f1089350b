#pragma once
// The progress window as the model sees it while it reads a long file: a
// caption, show, a bar filled to value / total, hide. The windows install
// theirs; without one nothing is shown.
#include <QString>

namespace vantor {

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void StatusText(const QString &text) = 0;
    virtual void ShowEx() = 0;
    virtual void Disp(int value, int total) = 0;
    virtual void HideEx() = 0;
};

} // namespace vantor
