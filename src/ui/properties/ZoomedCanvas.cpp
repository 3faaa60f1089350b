/*
 * Builds the widgets of a zoomable, scrollable view and holds plain pointers to them. The widgets
 * belong to their Qt parents, so the struct can be a local of the owner's constructor once the
 * pointers are copied out. The owner supplies the behaviour: it filters the canvas's events, sets
 * the scroll ranges and redraws. PanTo and ZoomByWheel only move the bars or the list, and the
 * redraw follows from what the owner does with the change.
 */
#include "ui/properties/ZoomedCanvas.h"

#include "ui/controls/PictureBox.h"
#include "ui/controls/clsNumTextBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>

namespace vantor {

namespace {
constexpr int MaxZoom = 5;
constexpr int WheelStep = 120;
constexpr VbColor ViewBackground = vbRGB(224, 224, 224);
constexpr int DecimalMode = 3;
} // namespace

ZoomedCanvas::ZoomedCanvas(QWidget *owner, QSize minimum)
{
    back = new QWidget(owner);
    back->setObjectName(QStringLiteral("picBackCanvas"));
    canvas = new PictureBox(back);
    canvas->setObjectName(QStringLiteral("picCanvas"));
    canvas->setScaleMode(PictureBox::Scale::Pixels);
    canvas->setBackColor(ViewBackground);
    canvas->setMinimumSize(minimum);
    canvas->setMouseTracking(true);
    // The owner must override eventFilter to see the mouse, wheel and resize events of the canvas.
    // Mouse tracking makes moves arrive with no button held, which hover cursors need.
    canvas->installEventFilter(owner);
    hsc = new QScrollBar(Qt::Horizontal, back);
    hsc->setObjectName(QStringLiteral("hscCanvas"));
    vsc = new QScrollBar(Qt::Vertical, back);
    vsc->setObjectName(QStringLiteral("vscCanvas"));
    for (QScrollBar *bar : {hsc, vsc})
        bar->setRange(0, 0);
    auto *view = new QGridLayout(back);
    view->setContentsMargins(0, 0, 0, 0);
    view->setSpacing(1);
    view->addWidget(canvas, 0, 0);
    view->addWidget(vsc, 0, 1);
    view->addWidget(hsc, 1, 0);

    scale = new QComboBox(owner);
    scale->setObjectName(QStringLiteral("cboScale"));
    // The item reads "200%" while its data is the plain factor 2, so readers take currentData and
    // need not parse the text.
    for (int z = 1; z <= MaxZoom; ++z)
        scale->addItem(QStringLiteral("%1%").arg(z * 100), z);
    scale->setCurrentIndex(0);
}

clsNumTextBox *ZoomedCanvas::newPixelBox(QWidget *owner, const QString &name, int maxWidth)
{
    auto *box = new QLineEdit(owner);
    box->setObjectName(name);
    box->setMaximumWidth(maxWidth);
    auto *controller = new clsNumTextBox(owner);
    controller->setTextObject(box);
    controller->setMode(DecimalMode);
    return controller;
}

void ZoomedCanvas::layOut(QWidget *owner, std::initializer_list<QWidget *> panel, QLayout *buttons) const
{
    auto *side = new QVBoxLayout;
    side->addWidget(scale);
    for (QWidget *w : panel)
        side->addWidget(w);
    side->addStretch(1);
    side->addLayout(buttons);
    auto *layout = new QHBoxLayout(owner);
    layout->addWidget(back, 1);
    layout->addLayout(side);
}

void ZoomedCanvas::whenScrolled(QObject *context, const std::function<void()> &redraw) const
{
    // The context object ends the connection when it is destroyed, so redraw may capture it.
    for (QScrollBar *bar : {hsc, vsc})
        QObject::connect(bar, &QScrollBar::valueChanged, context, redraw);
}

QPushButton *ZoomedCanvas::newDefaultButton(QWidget *owner)
{
    auto *button = new QPushButton(QStringLiteral("デフォルト値"), owner);
    button->setObjectName(QStringLiteral("cmdDefault"));
    // Otherwise Enter pressed while this button has the focus would click it, as dialogs do with
    // auto-default buttons.
    button->setAutoDefault(false);
    return button;
}

bool PanTo(QScrollBar &hsc, QScrollBar &vsc, qint64 h, qint64 v)
{
    bool moved = false;
    for (auto [bar, value] : {std::pair{&hsc, h}, std::pair{&vsc, v}}) {
        // Clamped as 64-bit first, so a far target cannot overflow when narrowed to int.
        const int to = int(qBound(qint64(bar->minimum()), value, qint64(bar->maximum())));
        // Only a real move counts, so a caller can skip the redraw when the view is already at its
        // edge.
        if (to != bar->value()) {
            bar->setValue(to);
            moved = true;
        }
    }
    return moved;
}

void ZoomByWheel(QComboBox &scale, const QWheelEvent &event)
{
    // Integer division drops part notches: a delta of 60 gives 0 steps and leaves the zoom alone.
    const int steps = event.angleDelta().y() / WheelStep;
    const int index = scale.currentIndex() - steps;
    // A target outside the list is dropped, not moved to the nearest end.
    if (index >= 0 && index < scale.count())
        scale.setCurrentIndex(index);
}

} // namespace vantor
