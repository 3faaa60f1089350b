#include "ui/panels/frmJump.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/properties/SymbolDialogBase.h"
#include "ui/shell/HandlerErrors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vantor {

namespace {
constexpr int Steps[] = {1, 10, 100};

QString rightAligned(qint32 frame) { return QStringLiteral("%1").arg(frame, 5); }
} // namespace

frmJump::frmJump(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmJump"));
    setWindowTitle(QStringLiteral("ジャンプ"));
    m_cboLabel = new QComboBox(this);
    m_cboLabel->setObjectName(QStringLiteral("cboLabel"));
    m_cboLabel->setMinimumWidth(260);
    SetComboDropHeight(m_cboLabel, ComboDropItems);
    m_cboLabel->installEventFilter(this);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("picFrame1"));
    m_txtFrameNum = new QLineEdit(frame);
    m_txtFrameNum->setObjectName(QStringLiteral("txtFrameNum"));
    m_txtFrameNum->setAlignment(Qt::AlignRight);
    m_txtFrameNum->setFixedWidth(70);
    m_ntxtFrameNum = new clsNumTextBox(this);
    m_ntxtFrameNum->setTextObject(m_txtFrameNum);
    m_ntxtFrameNum->setMode(0);
    m_ntxtFrameNum->setMin(FirstFrame);
    m_ntxtFrameNum->setMax(LastFrame);
    auto *row = new QHBoxLayout(frame);
    for (int i = 2; i >= 0; --i) {
        m_minus[std::size_t(i)] = new QPushButton(QStringLiteral("-%1").arg(Steps[i]), frame);
        m_minus[std::size_t(i)]->setObjectName(QStringLiteral("cmdMinus%1").arg(i));
        row->addWidget(m_minus[std::size_t(i)]);
    }
    row->addWidget(m_txtFrameNum);
    for (int i = 0; i < 3; ++i) {
        m_plus[std::size_t(i)] = new QPushButton(QStringLiteral("+%1").arg(Steps[i]), frame);
        m_plus[std::size_t(i)]->setObjectName(QStringLiteral("cmdPlus%1").arg(i));
        row->addWidget(m_plus[std::size_t(i)]);
    }
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));

    m_ok = newOkButton();
    m_cancelButton = newCancelButton();

    auto *labelRow = new QHBoxLayout;
    labelRow->addWidget(new QLabel(QStringLiteral("ラベル："), this));
    labelRow->addWidget(m_cboLabel, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(labelRow);
    layout->addWidget(frame);
    layout->addLayout(okCancelRow(m_ok, m_cancelButton));

    for (int i = 0; i < 3; ++i) {
        for (auto [button, step] : {std::pair{m_minus[std::size_t(i)], -Steps[i]}, std::pair{m_plus[std::size_t(i)], Steps[i]}}) {
            button->setAutoDefault(false);
            connect(button, &QPushButton::pressed, this, [this, step] { startStep(step); });
            connect(button, &QPushButton::released, m_timer, &QTimer::stop);
        }
    }
    connect(m_timer, &QTimer::timeout, this, [this] {
        applyStep();
        if (m_timer->isActive())
            m_timer->setInterval(RepeatMs);
    });
    connect(m_cboLabel, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_txtFrameNum->setText(QString::number(m_cboLabel->itemData(index).toInt()));
    });
    connect(m_ntxtFrameNum, &clsNumTextBox::PressEnter, this, [this](bool cancelled) {
        if (!cancelled)
            onOK();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

void frmJump::setFrameNum(qint32 frame)
{
    m_frameNum = frame;
    m_txtFrameNum->setText(QString::number(frame));
    m_txtFrameNum->selectAll();
}

void frmJump::addSorted(const QString &text, qint32 frame)
{
    int at = 0;
    while (at < m_cboLabel->count() && m_cboLabel->itemText(at) <= text)
        ++at;
    m_cboLabel->insertItem(at, text, frame);
}

void frmJump::SetLabelTbl(const LayerCollection &layers, qint32 lastFrame)
{
    m_cboLabel->clear();
    for (const auto &layer : layers) {
        if (!layer || !layer->SymbolData() || layer->SymbolData()->eType() != SymbolTypeCode::FrameLabel)
            continue;
        for (qint32 i = 1; i <= layer->ObjectCount(); ++i) {
            const auto span = layer->Object(i);
            const auto label = span ? span->ObjectAs<clsObjFrameLabel>() : nullptr;
            if (label)
                addSorted(QStringLiteral("[") + rightAligned(span->StartFrame()) + QStringLiteral("] ")
                              + label->LabelName(),
                          span->StartFrame());
        }
    }
    addSorted(QStringLiteral("{") + rightAligned(lastFrame) + QStringLiteral("} *** 最終フレーム ***"), lastFrame);
    m_cboLabel->setCurrentIndex(-1);
}

void frmJump::startStep(int step)
{
    m_step = step;
    m_timer->setInterval(FirstRepeatMs);
    applyStep();
    m_timer->start();
}

void frmJump::applyStep()
{
    const qint32 value = std::clamp(boxLong(m_txtFrameNum->text(), m_frameNum) + m_step, FirstFrame, LastFrame);
    m_txtFrameNum->setText(QString::number(value));
}

void frmJump::onOK()
{
    guarded(QStringLiteral("Sub cmdOK_Click()"), [this] {
        // A label beyond the last frame a movie can have is taken as that frame.
        bool number = false;
        m_txtFrameNum->text().toLongLong(&number);
        if (number)
            m_txtFrameNum->setText(QString::number(std::clamp(boxLong(m_txtFrameNum->text(), LastFrame), FirstFrame, LastFrame)));
        if (m_ntxtFrameNum->validate())
            return;
        m_frameNum = std::clamp(boxLong(m_txtFrameNum->text(), m_frameNum), FirstFrame, LastFrame);
        setBlCancel(false);
        accept();
    });
}

bool frmJump::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cboLabel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onOK();
            return true;
        }
    }
    return ModalDialog::eventFilter(watched, event);
}

} // namespace vantor
