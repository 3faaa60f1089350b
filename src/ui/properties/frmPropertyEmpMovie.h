#pragma once
// The empty movie dialog "空動画": the name, width and height of one empty
// video symbol or of several, and the ID of one.
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"

class QLineEdit;

namespace vantor {

class frmPropertyEmpMovie : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyEmpMovie(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    QLineEdit *txtMovieName() const { return m_name; }
    QLineEdit *txtWidth() const { return m_width; }
    QLineEdit *txtHeight() const { return m_height; }
    QLineEdit *txtID() const { return m_id; }

protected:
    bool store() override;

private:
    void ApplyEmpMovieProperty(clsSymbolData &symbol) const;

    QLineEdit *m_name;
    QLineEdit *m_width;
    QLineEdit *m_height;
    QLineEdit *m_id;
};

} // namespace vantor
