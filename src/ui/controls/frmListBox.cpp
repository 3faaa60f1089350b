#include "ui/controls/frmListBox.h"

#include <QListWidget>
#include <QPushButton>

namespace vantor {

frmListBox::frmListBox(QWidget *parent) : QDialog(parent)
{
    m_list = new QListWidget(this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    resize(240, 300);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_list->currentRow() >= 0 && m_list->currentItem())
            m_value = m_list->currentItem()->text();
        accept();
    });
}

void frmListBox::SetList(const Collection<QString> &items)
{
    m_list->clear();
    // In the order added.
    for (int i = 1; i <= items.Count(); ++i)
        m_list->addItem(items.Item(i));
}

void frmListBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int h = m_ok->sizeHint().height();
    m_list->setGeometry(0, 0, width(), height() - h);
    m_ok->setGeometry(0, height() - h, width(), h);
}

} // namespace vantor
