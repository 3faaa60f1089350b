#pragma once
// The button dialog "ボタンのプロパティ": the library symbols of the up, over
// and down states and the hit area (or an automatic hit area), the over and
// down state transforms (edited in the state-transform editor), 9-slice
// scaling with its grid, the button name, ID and linkage, and a preview of
// the finished button; for one button or several. Circular references
// between symbols are refused.
#include "ui/properties/SymbolDialogBase.h"

#include "foundation/ValueTypes.h"
#include "model/library/clsButtonMatrix.h"
#include "model/library/clsSymbolData.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

class LinkageGroup;
class TriCheckBox;
class clsPropertyButton;

class frmPropertyButton : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyButton(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    QLineEdit *txtButtonName() const { return m_name; }
    QLineEdit *txtID() const { return m_id; }
    QComboBox *cboUpID() const { return m_up; }
    QComboBox *cboOverID() const { return m_over; }
    QComboBox *cboDownID() const { return m_down; }
    QComboBox *cboAreaID() const { return m_area; }
    QLabel *lblOver() const { return m_lblOver; }
    QLabel *lblDown() const { return m_lblDown; }
    TriCheckBox *chkAutoHitTest() const { return m_autoHit; }
    QPushButton *cmdMatrixEditOver() const { return m_editOver; }
    QPushButton *cmdMatrixEditDown() const { return m_editDown; }
    TriCheckBox *chk9Scale() const { return m_9scale; }
    QPushButton *cmd9ScaleEdit() const { return m_9scaleEdit; }
    LinkageGroup *linkage() const { return m_linkage; }
    QPushButton *cmdPreview() const { return m_preview; }
    // The dialog's working copies until OK.
    const clsButtonMatrix &workingDown() const { return *m_down_; }
    const clsButtonMatrix &workingOver() const { return *m_over_; }
    RECT workingRect() const { return m_rect; }

    static QString PreviewPath();

protected:
    void fillFromLibrary() override;
    bool store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *newStateList(const QString &name);
    void fillList(QComboBox *list, bool withEmpty);
    static void selectIndex(QComboBox *list, qint32 index);
    SymbolPtr GetComboSymbol(QComboBox *list) const;
    SymbolPtr libraryItem(qint32 position) const;
    bool ApplyButtonProperty(clsSymbolData &symbol);
    // The working over and down state transforms into the button.
    void putStateTransforms(clsPropertyButton &button) const;
    bool EditButtonMatrix(std::shared_ptr<clsButtonMatrix> &working, qint32 position, const QString &caption);
    void editMatrix(bool down);
    void edit9Scale();
    void preview();
    void onUpChosen();
    void onAreaChosen();

    QLineEdit *m_name;
    QLineEdit *m_id;
    QComboBox *m_up, *m_over, *m_down, *m_area;
    QLabel *m_lblOver, *m_lblDown;
    TriCheckBox *m_autoHit;
    QPushButton *m_editOver, *m_editDown;
    TriCheckBox *m_9scale;
    QPushButton *m_9scaleEdit;
    LinkageGroup *m_linkage;
    QPushButton *m_preview;

    std::shared_ptr<clsButtonMatrix> m_down_ = std::make_shared<clsButtonMatrix>();
    std::shared_ptr<clsButtonMatrix> m_over_ = std::make_shared<clsButtonMatrix>();
    RECT m_rect{};
};

} // namespace vantor
