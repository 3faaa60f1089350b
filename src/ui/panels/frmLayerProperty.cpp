#include "ui/panels/frmLayerProperty.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySprite.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/properties/SymbolListText.h"
#include "ui/properties/SymbolDialogBase.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vantor {

namespace {
constexpr int MaxClippingDepth = 999;
const QString DisabledBox = QStringLiteral("background-color: rgb(224, 224, 224);");
const QString EnabledBox = QStringLiteral("background-color: rgb(255, 255, 255);");

} // namespace

frmLayerProperty::frmLayerProperty(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmLayerProperty"));
    setWindowTitle(QStringLiteral("レイヤーのプロパティ"));
    m_fraLayerName = new QGroupBox(QStringLiteral("レイヤー名"), this);
    m_fraLayerName->setObjectName(QStringLiteral("picFraLayerName"));
    m_txtLayerName = new QLineEdit(m_fraLayerName);
    m_txtLayerName->setObjectName(QStringLiteral("txtLayerName"));
    (new QVBoxLayout(m_fraLayerName))->addWidget(m_txtLayerName);

    m_fraInstanceName = new QGroupBox(QStringLiteral("インスタンス名"), this);
    m_fraInstanceName->setObjectName(QStringLiteral("picFraInstanceName"));
    m_txtInstanceName = new QLineEdit(m_fraInstanceName);
    m_txtInstanceName->setObjectName(QStringLiteral("txtInstanceName"));
    m_lblInstanceName = new QLabel(m_fraInstanceName);
    m_lblInstanceName->setObjectName(QStringLiteral("lblInstanceName"));
    auto *instanceLayout = new QVBoxLayout(m_fraInstanceName);
    instanceLayout->addWidget(m_txtInstanceName);
    instanceLayout->addWidget(m_lblInstanceName);

    m_fraSymbolID = new QGroupBox(QStringLiteral("参照シンボル"), this);
    m_fraSymbolID->setObjectName(QStringLiteral("picFraSymbolID"));
    m_cboSymbolID = new QComboBox(m_fraSymbolID);
    m_cboSymbolID->setObjectName(QStringLiteral("cboSymbolID"));
    m_cboSymbolID->setMinimumWidth(320);
    SetComboDropHeight(m_cboSymbolID, ComboDropItems);
    UseSymbolListFont(m_cboSymbolID);
    (new QVBoxLayout(m_fraSymbolID))->addWidget(m_cboSymbolID);

    m_fraMask = new QGroupBox(QStringLiteral("マスク"), this);
    m_fraMask->setObjectName(QStringLiteral("picFraMask"));
    m_txtClippingDepth = new QLineEdit(m_fraMask);
    m_txtClippingDepth->setObjectName(QStringLiteral("txtClippingDepth"));
    m_txtClippingDepth->setMaximumWidth(60);
    m_ntxtClippingDepth = new clsNumTextBox(this);
    m_ntxtClippingDepth->setTextObject(m_txtClippingDepth);
    m_ntxtClippingDepth->setMode(0);
    m_ntxtClippingDepth->setMin(0);
    m_ntxtClippingDepth->setMax(MaxClippingDepth);
    auto *maskLayout = new QHBoxLayout(m_fraMask);
    maskLayout->addWidget(new QLabel(QStringLiteral("マスク範囲(前面)："), m_fraMask));
    maskLayout->addWidget(m_txtClippingDepth);
    maskLayout->addWidget(new QLabel(QStringLiteral("[ 0 ：マスク設定解除]"), m_fraMask));
    maskLayout->addStretch(1);

    m_ok = newOkButton();
    m_cancelButton = newCancelButton();
    QBoxLayout *buttons = okCancelRow(m_ok, m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fraLayerName);
    layout->addWidget(m_fraInstanceName);
    layout->addWidget(m_fraSymbolID);
    layout->addWidget(m_fraMask);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Sub cmdOK_Click()"), [this] { onOK(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

void frmLayerProperty::setLayerName(const QString &name)
{
    m_layerName = name;
    m_txtLayerName->setText(name);
}

void frmLayerProperty::setInstanceName(const QString &name)
{
    m_instanceName = name;
    m_txtInstanceName->setText(name);
}

void frmLayerProperty::setClippingDepth(qint32 depth)
{
    m_clippingDepth = depth;
    m_txtClippingDepth->setText(QString::number(depth));
    m_ntxtClippingDepth->setDefaultString(m_txtClippingDepth->text());
}

void frmLayerProperty::setSymbolIndex(qint32 index)
{
    m_symbolIndex = index;
    SelectComboItemByData(m_cboSymbolID, index);
}

void frmLayerProperty::SetLayerType(const clsLayer &layer, std::shared_ptr<SymbolCollection> symbols)
{
    m_symbols = std::move(symbols);
    const qint32 t = layer.SymbolData() ? layer.SymbolData()->eTypeEx() : 0;
    if (t == SymbolTypeCode::LayerFolder)
        m_fraLayerName->setTitle(QStringLiteral("フォルダ名"));

    const bool mask = SymbolTypeCode::CanMask(t);
    m_fraMask->setEnabled(mask);
    m_txtClippingDepth->setStyleSheet(mask ? EnabledBox : DisabledBox);

    const bool instance = layer.blInstance();
    m_lblInstanceName->setText(instance ? QStringLiteral("・半角英数字とアンダースコア( _ )のみを使用して下さい\r\n"
                                                         "・最初の文字は英字にして下さい")
                                        : QString());
    m_fraInstanceName->setEnabled(instance);
    m_txtInstanceName->setStyleSheet(instance ? EnabledBox : DisabledBox);

    m_cboSymbolID->clear();
    const bool display = SymbolTypeCode::IsPlaced(t);
    const bool sound = t == SymbolTypeCode::Sound;
    if ((display || sound) && m_symbols) {
        for (const auto &item : *m_symbols) {
            const SymbolPtr s = AsSymbolData(item);
            if (!s)
                continue;
            const qint32 type = s->eTypeEx();
            if ((display && SymbolTypeCode::IsPlaced(type)) || (sound && type == SymbolTypeCode::Sound))
                m_cboSymbolID->addItem(SymbolListTextEx(*s), s->Index());
        }
        m_fraSymbolID->setEnabled(true);
        m_cboSymbolID->setStyleSheet(QString());
    } else {
        m_fraSymbolID->setEnabled(false);
        m_cboSymbolID->setStyleSheet(DisabledBox);
    }
    m_cboSymbolID->setCurrentIndex(-1);
}

bool frmLayerProperty::wouldLoop(const clsSymbolData &symbol, QString &path) const
{
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<LayerCollection> edited = main ? main->colEditLayer() : nullptr;
    if (!edited)
        return false;
    // The layer belongs to the chosen symbol's own timeline.
    if (symbol.PropertyData() && symbol.PropertyData()->colLayer() == edited) {
        path = QStringLiteral("└「") + symbol.Value() + QStringLiteral("」");
        return true;
    }
    // Or the chosen symbol reaches that timeline through the sprites and
    // buttons it holds. The edited layer itself is never touched for this.
    if (auto sprite = symbol.PropertyAs<clsPropertySprite>())
        return sprite->CkHasLoop(path, 0, edited.get());
    if (auto button = symbol.PropertyAs<clsPropertyButton>())
        return button->CkHasLoop(path, 0, edited.get());
    return false;
}

void frmLayerProperty::onOK()
{
    if (m_cboSymbolID->count() > 0 && m_cboSymbolID->currentIndex() >= 0) {
        const qint32 chosen = m_cboSymbolID->currentData().toInt();
        const SymbolPtr symbol = m_symbols && chosen >= 1 && chosen <= m_symbols->Count()
                                     ? AsSymbolData(m_symbols->Item(chosen))
                                     : nullptr;
        if (symbol && SymbolTypeCode::HoldsSymbols(symbol->eType())) {
            QString path;
            if (wouldLoop(*symbol, path)) {
                MsgBox(QStringLiteral("循環参照になります。\r\nイベントに追加できません。\r\n\r\n「") + symbol->Value()
                           + QStringLiteral("」\r\n") + path,
                       Msg::Exclamation, QStringLiteral("循環参照"));
                return;
            }
        }
        if (symbol)
            m_symbolIndex = chosen;
    }
    if (m_ntxtClippingDepth->validate())
        return;
    m_layerName = m_txtLayerName->text();
    m_instanceName = m_txtInstanceName->text();
    m_clippingDepth = std::clamp(boxLong(m_txtClippingDepth->text()), 0, MaxClippingDepth);
    accept();
}

} // namespace vantor
