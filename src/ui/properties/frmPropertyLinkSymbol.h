#pragma once
// The link symbol dialog "リンクシンボルのプロパティ": the identifier and the
// address of the movie a symbol is imported from at run time, the kind of
// the linked symbol (fixed once chosen), its size, ID and export flags. A
// browse reads a chosen movie and offers the identifiers it exports.
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vantor {

class TriCheckBox;

class frmPropertyLinkSymbol : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyLinkSymbol(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;

    QLineEdit *txtSymbolName() const { return m_symbolName; }
    QLineEdit *txtURL() const { return m_url; }
    QPushButton *cmdBrowse() const { return m_browse; }
    QRadioButton *optType(int index) const;
    QGroupBox *picFraSize() const { return m_sizeGroup; }
    QLineEdit *txtWidth() const { return m_width; }
    QLineEdit *txtHeight() const { return m_height; }
    QLineEdit *txtID() const { return m_id; }
    QLabel *lblID() const { return m_lblID; }
    TriCheckBox *chkExport() const { return m_export; }
    TriCheckBox *chkExportTop() const { return m_exportTop; }

protected:
    bool store() override;

private:
    void onTypeChosen(int index);
    void browse();

    QLineEdit *m_symbolName;
    QLineEdit *m_url;
    QPushButton *m_browse;
    QButtonGroup *m_types;
    QGroupBox *m_sizeGroup;
    QLineEdit *m_width, *m_height, *m_id;
    QLabel *m_lblID;
    TriCheckBox *m_export, *m_exportTop;
};

} // namespace vantor
