#pragma once
// One state of the script box: its whole text, the selection and where it
// was scrolled to (-1: no such scroll bar).
#include <QString>
#include <QtGlobal>

namespace vantor {

struct clsTextHistory {
    QString Text;
    qint32 SelStart = 0;
    qint32 SelLength = 0;
    qint32 ScrollX = -1;
    qint32 ScrollY = -1;
};

// What the history reads from and puts back into the box.
class TextHistoryBox {
public:
    virtual ~TextHistoryBox() = default;
    virtual clsTextHistory historyState() const = 0;
    // The text of one state with the selection and the view of another.
    virtual void applyHistoryState(const QString &text, const clsTextHistory &positions) = 0;
};

} // namespace vantor
