#pragma once
// The class dialog "クラスのプロパティ": the class name, the base class (picked
// from "MovieClip" and the project's other classes, or typed) and the export
// flags of one class symbol. Both names go into generated code, so each
// must be an ActionScript identifier (a dotted path of them).
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"

class QComboBox;
class QLineEdit;

namespace vantor {

class TriCheckBox;

class frmPropertyClass : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyClass(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;

    QLineEdit *txtClassName() const { return m_className; }
    QComboBox *cboExtends() const { return m_extends; }
    TriCheckBox *chkExport() const { return m_export; }
    TriCheckBox *chkExportTop() const { return m_exportTop; }

protected:
    bool store() override;

private:
    QLineEdit *m_className;
    QComboBox *m_extends;
    TriCheckBox *m_export;
    TriCheckBox *m_exportTop;
};

// True for an ActionScript identifier or a dotted path of them
// ("game.Ball").
bool IsClassPath(const QString &name);

} // namespace vantor
