/*
 * Lets the user choose a colour, with the three scroll bars holding the current one. Map clicks,
 * number boxes, typed codes and the swatch of the opening colour all end in setting the bars, and
 * onBarChanged carries a bar's new value on to its number box, the code box and the current
 * swatch. The result in m_rgb stays as setEditColor left it until onOK copies the bars into it, so
 * a cancelled dialog still returns the colour it was given. The event filter serves the map, the
 * opening swatch and the code box, whose refused input also has to stop an OK click.
 */
#include "ui/filters/frmColorEdit.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/properties/ColorPickerHook.h"
#include "ui/shell/HandlerErrors.h"

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace vantor {

namespace {
constexpr int kMapWidth = 45;
constexpr int kMapHeight = 96;
constexpr int kMaxHexDigits = 8; // 32 bits

const QString kBadCode = QStringLiteral("不正な値が入力されました。");

bool parseHexDigits(const QString &digits, quint32 &value)
{
    // Eight hex digits fill the 32 bits of value exactly. The empty case is a bare prefix such as
    // "#" and is refused here.
    if (digits.isEmpty() || digits.size() > kMaxHexDigits)
        return false;
    bool ok = false;
    value = digits.toUInt(&ok, 16);
    // toUInt takes a sign or blanks that are no part of a colour code.
    return ok && std::all_of(digits.begin(), digits.end(), [](QChar c) { return isxdigit(c.unicode()) && c.unicode() < 128; });
}
} // namespace

frmColorEdit::frmColorEdit(QWidget *owner) : ModalDialog(owner)
{
    setWindowTitle(QStringLiteral("カラー選択"));
    setObjectName(QStringLiteral("frmColorEdit"));
    setFixedSize(330, 200);

    m_group = new PictureBox(this);
    m_group->setScaleMode(PictureBox::Scale::Pixels);
    m_group->setGeometry(6, 4, 318, 154);
    m_frame = std::make_unique<clsFrame>();
    m_frame->setPictureBox(m_group);
    m_frame->setCaption(QStringLiteral("カラー"));

    m_map = new PictureBox(m_group);
    m_map->setObjectName(QStringLiteral("picColorMap"));
    m_map->setScaleMode(PictureBox::Scale::Pixels);
    m_map->setGeometry(12, 24, kMapWidth, kMapHeight);
    m_map->setCursor(Qt::CrossCursor);
    m_map->installEventFilter(this);
    // Drawn once; from then on the picture is only read, by pickFromMap.
    DrawColorMap();

    m_color = new PictureBox(m_group);
    m_color->setObjectName(QStringLiteral("picColor"));
    m_color->setBorder(true);
    m_color->setGeometry(12, 124, 20, 20);
    auto *arrow = new QLabel(QStringLiteral("←"), m_group);
    arrow->setGeometry(34, 124, 14, 20);
    m_color0 = new PictureBox(m_group);
    m_color0->setObjectName(QStringLiteral("picColor0"));
    m_color0->setBorder(true);
    m_color0->setGeometry(50, 124, 20, 20);
    m_color0->setToolTip(QStringLiteral("元の色"));
    m_color0->installEventFilter(this);

    const QString captions[3] = {QStringLiteral("赤："), QStringLiteral("緑："), QStringLiteral("青：")};
    const QString colours[3] = {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
    const char *barNames[3] = {"hscR", "hscG", "hscB"};
    const char *boxNames[3] = {"txtR", "txtG", "txtB"};
    for (int i = 0; i < 3; ++i) {
        const int top = 26 + i * 30;
        auto *label = new QLabel(captions[i], m_group);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colours[i]));
        label->setGeometry(82, top, 30, 20);
        m_bar[i] = new QScrollBar(Qt::Horizontal, m_group);
        m_bar[i]->setObjectName(QString::fromLatin1(barNames[i]));
        m_bar[i]->setRange(0, 255);
        m_bar[i]->setSingleStep(1);
        m_bar[i]->setPageStep(1);
        m_bar[i]->setGeometry(112, top + 2, 140, 17);
        m_text[i] = new QLineEdit(QStringLiteral("0"), m_group);
        m_text[i]->setObjectName(QString::fromLatin1(boxNames[i]));
        m_text[i]->setGeometry(258, top, 48, 21);
        m_text[i]->setAlignment(Qt::AlignRight);
        m_ntxt[i] = new clsNumTextBox(this);
        m_ntxt[i]->setTextObject(m_text[i]);
        m_ntxt[i]->setMode(0);
        m_ntxt[i]->setMin(0);
        m_ntxt[i]->setMax(255);
        m_ntxt[i]->setDefaultString(QStringLiteral("0"));
        // The loop index is captured by value because the handler runs long after the loop has
        // ended.
        connect(m_bar[i], &QScrollBar::valueChanged, this, [this, i] {
            guarded(QStringLiteral("Sub hsc_Change()"), [&] { onBarChanged(i); });
        });
        // The box only moves the bar. The bar's own change signal then updates the code and the
        // swatch.
        connect(m_ntxt[i], &clsNumTextBox::Validate, this, [this, i](bool &) {
            guarded(QStringLiteral("Sub m_ntxt_Validate()"), [&] {
                m_bar[i]->setValue(int(vb::CLng(m_text[i]->text())));
            });
        });
    }

    auto *codeLabel = new QLabel(QStringLiteral("コード："), m_group);
    codeLabel->setGeometry(82, 120, 50, 21);
    m_code = new QLineEdit(QStringLiteral("#000000"), m_group);
    m_code->setObjectName(QStringLiteral("txtCode"));
    m_code->setGeometry(136, 120, 90, 21);
    m_code->installEventFilter(this);

    m_ok = newOkButton();
    m_ok->setGeometry(150, 166, 82, 26);
    m_ok->setDefault(false);
    m_cancelButton = newCancelButton();
    m_cancelButton->setGeometry(238, 166, 86, 26);
    connect(m_ok, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Sub cmdOK_Click()"), [this] { onOK(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });

    // The bars start at 0 and have raised no change yet, so the swatch and the code are shown by
    // hand once.
    m_frame->Disp();
    PaintCurrent();
    DispColorCode();
}

// Defined here because the header only declares clsFrame, and destroying the unique_ptr needs the
// complete type.
frmColorEdit::~frmColorEdit() = default;

int frmColorEdit::EditColor() const
{
    // Reads the accepted colour, not the bars: moving a bar has no effect on it before OK.
    return int(vbRGB(m_rgb[0], m_rgb[1], m_rgb[2]));
}

void frmColorEdit::setEditColor(int rgb)
{
    // Red sits in the low byte, so 0x0080FF gives red 255, green 128 and blue 0.
    m_rgb[0] = quint8(rgb & 0xFF);
    m_rgb[1] = quint8((rgb >> 8) & 0xFF);
    m_rgb[2] = quint8((rgb >> 16) & 0xFF);
    SetBars(m_rgb[0], m_rgb[1], m_rgb[2]);
    // The opening colour stays in this swatch for as long as the dialog is open; a click on it
    // puts the bars back.
    m_color0->setBackColor(vbRGB(m_rgb[0], m_rgb[1], m_rgb[2]));
    m_color0->Refresh();
    // A bar that already stood at its value raised no change: show all.
    for (int i = 0; i < 3; ++i) {
        const QString t = QString::number(m_rgb[i]);
        m_ntxt[i]->setDefaultString(t);
        m_text[i]->setText(t);
    }
    DispColorCode();
}

bool frmColorEdit::ParseColorCode(const QString &text, int &red, int &green, int &blue)
{
    // Lower case makes "0X" and "&H" match the prefixes below.
    const QString t = text.toLower();
    quint32 value = 0;
    if (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("&h"))) {
        if (!parseHexDigits(t.mid(2), value))
            return false;
    } else if (t.startsWith(QLatin1Char('#'))) {
        if (!parseHexDigits(t.mid(1), value))
            return false;
    } else {
        // Without a prefix the text is a decimal number, so "255" is 0x0000FF, pure blue. A failed
        // conversion is an ordinary refusal here and must not leave the function as an exception.
        try {
            value = quint32(vb::CLng(t));
        } catch (const VantorError &) {
            return false;
        }
    }
    // Here red is in the high byte, the reverse of EditColor: "#FF8000" gives red 255, green 128,
    // blue 0. The top eight bits are dropped, so "#80FF8000" is the same colour.
    blue = int(value & 0xFF);
    green = int((value >> 8) & 0xFF);
    red = int((value >> 16) & 0xFF);
    return true;
}

QString frmColorEdit::ColorCodeText(int red, int green, int blue)
{
    // Two digits with leading zeros keep the length fixed, so 255, 8, 0 gives "#FF0800". Callers
    // compare the code box with this exact text to see whether something was typed.
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void frmColorEdit::DrawColorMap()
{
    // Hue from red at the top round to red at the bottom; lightness from
    // black at the left through the full colour in the middle to white.
    QImage &img = m_map->image();
    // Column 22 of 0 to 44, which leaves 22 steps on either side, so the first column is exactly
    // black and the last exactly white.
    constexpr int middle = (kMapWidth - 1) / 2;
    for (int y = 0; y < kMapHeight; ++y) {
        const QColor full = QColor::fromHsv(y * 360 / kMapHeight % 360, 255, 255);
        const int c[3] = {full.red(), full.green(), full.blue()};
        for (int x = 0; x < kMapWidth; ++x) {
            int v[3];
            // For a channel at 255, column 11 gives 255 * 11 / 22 = 127; for a channel at 0,
            // column 33 gives 255 * 11 / 22 = 127 on the way to white.
            for (int i = 0; i < 3; ++i)
                v[i] = x <= middle ? c[i] * x / middle : c[i] + (255 - c[i]) * (x - middle) / (kMapWidth - 1 - middle);
            img.setPixel(x, y, qRgb(v[0], v[1], v[2]));
        }
    }
    m_map->freezePicture();
    m_map->Refresh();
}

void frmColorEdit::pickFromMap(int x, int y)
{
    const QImage &img = m_map->image();
    // During a drag the position can lie outside the map, since the pressed widget keeps the
    // mouse. Clamping takes the nearest edge pixel, so x = -5 reads column 0.
    const QRgb p = img.pixel(std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1));
    SetBars(qRed(p), qGreen(p), qBlue(p));
}

void frmColorEdit::onBarChanged(int channel)
{
    const QString t = QString::number(m_bar[channel]->value());
    m_ntxt[channel]->setDefaultString(t);
    m_text[channel]->setText(t);
    DispColorCode();
    // SetBars switches this off while it moves several bars and paints once at the end; a single
    // bar moved by hand paints at once.
    if (m_repaint)
        PaintCurrent();
}

void frmColorEdit::SetBars(int red, int green, int blue)
{
    // While only some of the bars have moved they hold a mixture of the old and new colours, which
    // must not flash up in the swatch. The paint at the end also covers the case that no bar
    // changed.
    m_repaint = false;
    m_bar[0]->setValue(red);
    m_bar[1]->setValue(green);
    m_bar[2]->setValue(blue);
    m_repaint = true;
    PaintCurrent();
}

void frmColorEdit::PaintCurrent()
{
    m_color->setBackColor(vbRGB(m_bar[0]->value(), m_bar[1]->value(), m_bar[2]->value()));
    m_color->Refresh();
}

void frmColorEdit::DispColorCode()
{
    m_code->setText(ColorCodeText(m_bar[0]->value(), m_bar[1]->value(), m_bar[2]->value()));
}

bool frmColorEdit::ValidateCode()
{
    int r = 0, g = 0, b = 0;
    if (!ParseColorCode(m_code->text(), r, g, b)) {
        MsgBox(kBadCode, Msg::OKOnly | Msg::Exclamation);
        // The refused text is replaced by the code of the colour the bars still hold.
        DispColorCode();
        return false;
    }
    // The code is already parsed into r, g and b at this point, which matters because each bar
    // that changes rewrites the code box.
    m_bar[2]->setValue(b);
    m_bar[1]->setValue(g);
    m_bar[0]->setValue(r);
    // Needed when no bar moved: "0xff8000" typed for the colour already set still becomes
    // "#FF8000".
    DispColorCode();
    return true;
}

void frmColorEdit::onOK()
{
    // Leaving the code box by this click has already shown the message and refused the text. The
    // flag swallows that one click; the next one is checked afresh.
    if (m_codeRefused) {
        m_codeRefused = false;
        return;
    }
    // A button click does not leave the box first here: check what is typed.
    for (clsNumTextBox *n : m_ntxt)
        if (n->TextObject()->hasFocus() && n->validate())
            return;
    // A difference means typed text that has not been taken over yet. Lower-case "#ff8000" also
    // differs, but it passes the check and is rewritten.
    if (m_code->text() != ColorCodeText(m_bar[0]->value(), m_bar[1]->value(), m_bar[2]->value())
        && !ValidateCode()) {
        m_code->setFocus();
        return;
    }
    // The only place where the user's choice reaches m_rgb, after every check has passed.
    for (int i = 0; i < 3; ++i)
        m_rgb[i] = quint8(m_bar[i]->value());
    accept();
}

bool frmColorEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_map) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
            auto *e = static_cast<QMouseEvent *>(event);
            // A move event reports no button of its own, so a drag is recognised by the buttons
            // held down.
            const bool left = event->type() == QEvent::MouseButtonPress ? e->button() == Qt::LeftButton
                                                                         : (e->buttons() & Qt::LeftButton);
            if (left) {
                const QPoint p = e->position().toPoint();
                guarded(QStringLiteral("Sub picColorMap_MouseMove()"), [&] { pickFromMap(p.x(), p.y()); });
                return true;
            }
        }
        return false;
    }
    if (watched == m_color0) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // toRgb turns the swatch's value, with red in the low byte, into Qt's order before the
            // channels are taken apart.
            const QRgb c = toRgb(m_color0->BackColor());
            SetBars(qRed(c), qGreen(c), qBlue(c));
            return true;
        }
        return false;
    }
    // The message box in ValidateCode takes the focus from the code box. Without m_inCode that
    // focus loss would start the check again while the first message is open.
    if (watched == m_code && !m_inCode) {
        if (event->type() == QEvent::KeyPress) {
            auto *e = static_cast<QKeyEvent *>(event);
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                m_inCode = true;
                guarded(QStringLiteral("Sub txtCode_KeyPress()"), [this] { ValidateCode(); });
                m_inCode = false;
                // Enter is consumed so that it only checks the code and does not go on to the
                // dialog's key handling.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            m_codeRefused = false;
            // Switching to another window or opening a popup menu does not count as leaving the
            // box, so half-typed text survives both.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && m_code->text() != ColorCodeText(m_bar[0]->value(), m_bar[1]->value(), m_bar[2]->value())) {
                m_inCode = true;
                bool ok = true;
                guarded(QStringLiteral("Sub txtCode_Validate()"), [&] { ok = ValidateCode(); });
                m_inCode = false;
                if (!ok) {
                    // The refused check keeps the focus: the click that
                    // took it away does not go on to its button.
                    m_codeRefused = true;
                    // The focus change is still under way here, so the focus is taken back only
                    // once the event loop runs again. With the box as context the call is dropped
                    // if the box is destroyed first.
                    QTimer::singleShot(0, m_code, [box = m_code] { box->setFocus(Qt::OtherFocusReason); });
                }
            }
        }
    }
    return ModalDialog::eventFilter(watched, event);
}

void frmColorEdit::RegisterAsColorPicker()
{
    // The caller's rgb is written only after OK; a cancelled picker returns false and leaves it
    // untouched.
    setColorPicker([](QWidget *owner, qint32 &rgb) {
        frmColorEdit picker(owner);
        picker.setEditColor(rgb);
        runModal(picker);
        if (picker.blCancel())
            return false;
        rgb = picker.EditColor();
        return true;
    });
}

} // namespace vantor
