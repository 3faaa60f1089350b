#pragma once
// "プロジェクトのインポート": the symbols and main-timeline layers read from
// another project file, for the user to choose from. Every symbol row has a
// tick box (the header row ticks or unticks them all, a folder its whole
// contents, a ticked member its enclosing folders); the options say how IDs
// are made unique, whether and how the main timeline comes along (as it is,
// inside a new layer folder, or as a new sprite), whether the symbols go
// into a new symbol folder and whether files the open project already uses
// are skipped. OK prunes and reshapes the received collections in place;
// the main window then merges them.
#include "model/timeline/TimelineSymbol.h"
#include "ui/shell/NumberBoxDialog.h"

#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace vantor {

class frmVPJImport : public NumberBoxDialog {
    Q_OBJECT
public:
    explicit frmVPJImport(QWidget *owner = nullptr);

    // Keeps the symbols and lists them (header row first, every row ticked).
    void setColSymbol(std::shared_ptr<SymbolCollection> symbols);
    // Keeps the layers and lists them; with fewer than two layers (only the
    // background) the main timeline cannot be imported.
    void setColLayer(std::shared_ptr<LayerCollection> layers);
    void setFileName(const QString &path);
    void setID(qint32 id);
    void setAddID(qint32 value);
    void setSpriteName(const QString &name);
    void setFolderName(const QString &name);
    void setMainWidth(qint32 width) { m_mainWidth = width; }
    void setMainHeight(qint32 height) { m_mainHeight = height; }

    // After the dialog closed: the choices made on OK.
    bool blNotRepetition() const { return m_notRepetition; }
    qint32 IDMode() const { return m_idMode; }
    qint32 AddID() const { return m_addID; }
    const std::shared_ptr<SymbolCollection> &colSymbol() const { return m_symbols; }
    // Null when no layer goes into the open project's main timeline.
    const std::shared_ptr<LayerCollection> &colLayer() const { return m_layers; }
    // The other project's main timeline came along as a new sprite.
    bool blMainAsSprite() const { return m_mainAsSprite; }

    // Lists the layers' names in lstLayer.
    void SetLstLayer(const LayerCollection &layers);

    // The rows as the list shows them (the header is row 0).
    static QString HeaderRowText();
    static QString SymbolRowText(const TimelineSymbol &symbol);
    // The text cut to at most width Shift_JIS bytes, never inside a character.
    static QString CutToAnsiWidth(const QString &text, int width);

    // The controls, by their names.
    QListWidget *lstSymbol() const { return m_lstSymbol; }
    QListWidget *lstLayer() const { return m_lstLayer; }
    QLabel *lblFilePath() const { return m_lblFilePath; }
    QLabel *lblSpriteName() const { return m_lblSpriteName; }
    QCheckBox *chkNotRepetition() const { return m_chkNotRepetition; }
    QCheckBox *chkFolder() const { return m_chkFolder; }
    QCheckBox *chkNoMain() const { return m_chkNoMain; }
    QCheckBox *chkLayerFolder() const { return m_chkLayerFolder; }
    QCheckBox *chkSprite() const { return m_chkSprite; }
    QLineEdit *txtFolderName() const { return m_txtFolderName; }
    QLineEdit *txtLayerFolderName() const { return m_txtLayerFolderName; }
    QLineEdit *txtSpriteName() const { return m_txtSpriteName; }
    QLineEdit *txtID() const { return m_txtID; }
    QLineEdit *txtAddID() const { return m_txtAddID; }
    QRadioButton *optID(int index) const { return index == 0 ? m_optID0 : m_optID1; }

protected:
    bool store() override;

private:
    void lstSymbol_ItemCheck(QListWidgetItem *item);
    void lstSymbol_Click();
    void chkMain_Click(QCheckBox *changed);
    void chkFolder_Click();
    void optID_Click();
    void applyMainTimelineRules();
    void setBoxEnabled(QLineEdit *box, bool on);
    bool ticked(int row) const;
    void setTicked(int row, bool on);
    void importMainTimeline();
    void wrapInSymbolFolder();

    std::shared_ptr<SymbolCollection> m_symbols;
    std::shared_ptr<LayerCollection> m_layers;
    std::shared_ptr<LayerCollection> m_receivedLayers;
    bool m_notRepetition = false;
    bool m_mainAsSprite = false;
    qint32 m_idMode = 0;
    qint32 m_addID = 0;
    qint32 m_mainWidth = 0, m_mainHeight = 0;

    QListWidget *m_lstSymbol = nullptr, *m_lstLayer = nullptr;
    QLabel *m_lblFilePath = nullptr, *m_lblSpriteName = nullptr;
    QCheckBox *m_chkNotRepetition = nullptr, *m_chkFolder = nullptr, *m_chkNoMain = nullptr,
              *m_chkLayerFolder = nullptr, *m_chkSprite = nullptr;
    QLineEdit *m_txtFolderName = nullptr, *m_txtLayerFolderName = nullptr, *m_txtSpriteName = nullptr,
              *m_txtID = nullptr, *m_txtAddID = nullptr;
    QRadioButton *m_optID0 = nullptr, *m_optID1 = nullptr;
};

} // namespace vantor
