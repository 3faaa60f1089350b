#pragma once
// The sound dialog "サウンドのプロパティ": the sound file (read at once for its
// song information), whether its waveform is shown, and the export block of
// one sound symbol or of several.
#include "ui/properties/FileNameLabel.h"
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

class LinkageGroup;
class TriCheckBox;
class clsPropertySound;

class frmPropertySound : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertySound(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    QLabel *lblFileName() const { return m_fileName; }
    QLabel *lblInfo() const { return m_info; }
    QPushButton *cmdBrowse() const { return m_browse; }
    TriCheckBox *chkWavRead() const { return m_wavRead; }
    LinkageGroup *linkage() const { return m_linkage; }
    QLineEdit *txtID() const { return m_id; }

protected:
    bool store() override;

private:
    void browse();
    void showInfo();
    void ApplySoundProperty(clsSymbolData &symbol);

    FileNameLabel *m_fileName;
    QPushButton *m_browse;
    QLabel *m_info;
    TriCheckBox *m_wavRead;
    LinkageGroup *m_linkage;
    QLineEdit *m_id;
    std::shared_ptr<clsPropertySound> m_current;
    bool m_fileChanged = false;
    bool m_done = false;
    qint32 m_wavFileNum = 0;
};

} // namespace vantor
