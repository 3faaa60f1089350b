#pragma once
// The sprite dialog "スプライトのプロパティ": the sprite's name, size, base
// point, 9-slice scaling with its grid (edited in the 9-slice editor over a
// sample at the size typed here), and the linkage with the class the sprite
// is bound to, for one sprite or several.
#include "ui/properties/SymbolDialogBase.h"

#include "foundation/ValueTypes.h"
#include "model/library/clsSymbolData.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

class LinkageGroup;
class TriCheckBox;
class frm9ScaleEdit;

class frmPropertySprite : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertySprite(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    QLineEdit *txtSpriteName() const { return m_name; }
    QLineEdit *txtID() const { return m_id; }
    QLineEdit *txtWidth() const { return m_width; }
    QLineEdit *txtHeight() const { return m_height; }
    QLineEdit *txtBaseX() const { return m_baseX; }
    QLineEdit *txtBaseY() const { return m_baseY; }
    QLabel *lblBX() const { return m_lblBX; }
    QLabel *lblBY() const { return m_lblBY; }
    TriCheckBox *chk9Scale() const { return m_9scale; }
    QPushButton *cmd9ScaleEdit() const { return m_9scaleEdit; }
    LinkageGroup *linkage() const { return m_linkage; }
    QComboBox *cboLinkSprite() const { return m_class; }
    QLabel *lblLinkSprite() const { return m_lblClass; }
    // The grid as the dialog holds it until OK.
    RECT workingRect() const { return m_rect; }

protected:
    void fillFromLibrary() override;
    bool store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edit9Scale();
    void ApplySpriteProperty(clsSymbolData &symbol);
    // The movie binds a class only to an exported sprite: the class box is
    // open only while "このシンボルを書き出す" is ticked.
    void followExport();

    QLineEdit *m_name;
    QLineEdit *m_id;
    QLineEdit *m_width, *m_height, *m_baseX, *m_baseY;
    QLabel *m_lblBX, *m_lblBY;
    TriCheckBox *m_9scale;
    QPushButton *m_9scaleEdit;
    LinkageGroup *m_linkage;
    QComboBox *m_class;
    QLabel *m_lblClass;
    RECT m_rect{};
};

} // namespace vantor
