#pragma once
// "ID編集": how the selected symbols get new IDs, consecutive from a start
// ID (optionally descending) or their IDs plus an offset. The boxes keep
// every resulting ID within 1..MaxSymbolID: the start box up to
// MaxSymbolID + 1 - IDCount, the offset box from 1 - MinID to MaxSymbolID - MaxID.
#include "ui/shell/ModalDialog.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vantor {

class PictureBox;
class clsFrame;
class clsNumTextBox;

class frmSymbolID : public ModalDialog {
    Q_OBJECT
public:
    explicit frmSymbolID(QWidget *owner = nullptr);
    ~frmSymbolID() override;

    void setMinID(qint32 value);
    void setMaxID(qint32 value);
    void setIDCount(qint32 value);
    qint32 IDMode() const { return m_mode; }
    qint32 IDNum() const { return m_num; }
    bool blDescendingOrder() const { return m_descending; }

    QRadioButton *optID(int index) const { return m_opt[index]; }
    QLineEdit *txtStartID() const { return m_txtStartID; }
    QLineEdit *txtAddID() const { return m_txtAddID; }
    QCheckBox *chkDescendingOrder() const { return m_chkDescending; }
    clsNumTextBox &startBox() const { return *m_startBox; }
    clsNumTextBox &addBox() const { return *m_addBox; }

    void optID_Click();
    void cmdOK_Click();

private:
    QRadioButton *m_opt[2] = {};
    QLineEdit *m_txtStartID = nullptr, *m_txtAddID = nullptr;
    QCheckBox *m_chkDescending = nullptr;
    PictureBox *m_picFraID = nullptr;
    std::unique_ptr<clsFrame> m_frame;
    std::unique_ptr<clsNumTextBox> m_startBox, m_addBox;
    qint32 m_mode = 0, m_num = 0;
    bool m_descending = false;
};

} // namespace vantor
