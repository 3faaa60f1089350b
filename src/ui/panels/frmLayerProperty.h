#pragma once
// The layer dialog "レイヤーのプロパティ": the layer's name (a folder's name),
// the instance name of its symbol, the symbol it shows and how many layers
// below it masks. It hands the values back to the opener, which applies
// them; only a sprite or button that would contain itself is refused.
#include "model/library/clsSymbolData.h"
#include "ui/shell/ModalDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

class clsLayer;
class clsNumTextBox;

class frmLayerProperty : public ModalDialog {
    Q_OBJECT
public:
    explicit frmLayerProperty(QWidget *owner = nullptr);

    QString LayerName() const { return m_layerName; }
    void setLayerName(const QString &name);
    QString InstanceName() const { return m_instanceName; }
    void setInstanceName(const QString &name);
    qint32 ClippingDepth() const { return m_clippingDepth; }
    void setClippingDepth(qint32 depth);
    qint32 SymbolIndex() const { return m_symbolIndex; }
    void setSymbolIndex(qint32 index);
    // Adapts the groups and the symbol list to the layer's kind.
    void SetLayerType(const clsLayer &layer, std::shared_ptr<SymbolCollection> symbols);

    QLineEdit *txtLayerName() const { return m_txtLayerName; }
    QLineEdit *txtInstanceName() const { return m_txtInstanceName; }
    QLineEdit *txtClippingDepth() const { return m_txtClippingDepth; }
    QComboBox *cboSymbolID() const { return m_cboSymbolID; }
    QGroupBox *picFraLayerName() const { return m_fraLayerName; }
    QGroupBox *picFraInstanceName() const { return m_fraInstanceName; }
    QGroupBox *picFraSymbolID() const { return m_fraSymbolID; }
    QGroupBox *picFraMask() const { return m_fraMask; }
    QLabel *lblInstanceName() const { return m_lblInstanceName; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }

private:
    void onOK();
    // True when the symbol would contain the timeline being edited; path
    // names the way.
    bool wouldLoop(const clsSymbolData &symbol, QString &path) const;

    QGroupBox *m_fraLayerName, *m_fraInstanceName, *m_fraSymbolID, *m_fraMask;
    QLineEdit *m_txtLayerName, *m_txtInstanceName, *m_txtClippingDepth;
    QLabel *m_lblInstanceName;
    QComboBox *m_cboSymbolID;
    clsNumTextBox *m_ntxtClippingDepth;
    QPushButton *m_ok, *m_cancelButton;

    QString m_layerName, m_instanceName;
    qint32 m_clippingDepth = 0;
    qint32 m_symbolIndex = 0;
    std::shared_ptr<SymbolCollection> m_symbols;
};

} // namespace vantor
