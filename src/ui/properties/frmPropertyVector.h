#pragma once
// The vector dialog "ベクタ画像のプロパティ": the image file, the morph target
// with its check and a preview of the morph, the divide option, the free
// transformation (edited in its own editor), the SWF 8 line options and the
// linkage, for one vector symbol or several. Nothing reaches the symbols
// before OK.
#include "ui/properties/FileNameLabel.h"
#include "ui/properties/SymbolDialogBase.h"

#include "foundation/ValueTypes.h"
#include "model/library/clsSymbolData.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

class LinkageGroup;
class TriCheckBox;
class clsPropertyVector;
class clsVectorData;

class frmPropertyVector : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyVector(QWidget *owner = nullptr);

    void setMorphFPS(float fps) override;
    void setIndex(qint32 index) override { m_index = index; }
    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    qint32 MorphFPS() const { return m_morphFPS; }
    // The miter limit as the box shows it (1024 shows "4").
    static QString MiterText(qint32 miterLimit);
    // The stored form of a typed limit (x 256, halves to even).
    static qint32 MiterValue(const QString &text);

    QLabel *lblFileName() const { return m_fileName; }
    QPushButton *cmdBrowse() const { return m_browse; }
    QLineEdit *txtID() const { return m_id; }
    TriCheckBox *chkMorph() const { return m_morph; }
    QGroupBox *picFraMorphID() const { return m_morphGroup; }
    QComboBox *cboMorphID() const { return m_morphList; }
    QPushButton *cmdMorphCheck() const { return m_morphCheck; }
    QLabel *lblMorphCheck() const { return m_verdict; }
    QPushButton *cmdMorphPreview() const { return m_morphPreview; }
    TriCheckBox *chkDivide() const { return m_divide; }
    TriCheckBox *chkFreeTrans() const { return m_freeTrans; }
    QPushButton *cmdFreeTrans() const { return m_freeTransEdit; }
    TriCheckBox *chkLineOption() const { return m_lineOption; }
    QGroupBox *picFraLineOption() const { return m_lineGroup; }
    QComboBox *cboCap() const { return m_cap; }
    QComboBox *cboJoin() const { return m_join; }
    QLineEdit *txtMiterLimit() const { return m_miter; }
    TriCheckBox *chkPixelHinting() const { return m_pixelHinting; }
    TriCheckBox *chkNoLineScale() const { return m_noLineScale; }
    LinkageGroup *linkage() const { return m_linkage; }

protected:
    bool store() override;

private:
    void fillMorphList();
    bool LoadVectorFile(const QString &path);
    void browse();
    void editFreeTransformation();
    void checkMorph();
    void previewMorph();
    void onMorphChosen();
    void StoreToSymbols(clsSymbolData &symbol);
    void applyFreeTransform(clsSymbolData &symbol, clsPropertyVector &def, bool fileChanged);
    void applyLineOptions(clsPropertyVector &target) const;

    FileNameLabel *m_fileName;
    QPushButton *m_browse;
    QLineEdit *m_id;
    TriCheckBox *m_morph;
    QGroupBox *m_morphGroup;
    QComboBox *m_morphList;
    QPushButton *m_morphCheck;
    QLabel *m_verdict;
    QPushButton *m_morphPreview;
    TriCheckBox *m_divide;
    TriCheckBox *m_freeTrans;
    QPushButton *m_freeTransEdit;
    TriCheckBox *m_lineOption;
    QGroupBox *m_lineGroup;
    QComboBox *m_cap, *m_join;
    QLineEdit *m_miter;
    TriCheckBox *m_pixelHinting, *m_noLineScale;
    LinkageGroup *m_linkage;

    qint32 m_index = -1;
    qint32 m_morphFPS = 0;
    // The definition the check, the preview and the editor start from.
    std::shared_ptr<clsPropertyVector> m_work;
    std::array<POINT, 4> m_workCorners{};
    std::shared_ptr<clsPropertyVector> m_ftCopy;
    bool m_ftEdited = false;
    bool m_listFilled = false;
};

} // namespace vantor
