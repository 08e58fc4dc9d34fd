#pragma once

#include "business/widgets/CWithoutDataWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// A no-data panel whose looks and text are fixed at compile time: the panel's
// style sheet, the icon label's, the text label's and the text (empty: no
// text label). Icon and text sit centred, the text under the icon.
template<const char *PanelStyle, const char *IconStyle, const char *TextStyle, const char *Text>
class CWithoutDataWndTemplate : public CWithoutDataWnd
{
public:
    explicit CWithoutDataWndTemplate(QWidget *parent) : CWithoutDataWnd(parent)
    {
        setStyleSheet(QString::fromUtf8(PanelStyle));
        m_icon = new QLabel(this);
        m_icon->setStyleSheet(QString::fromUtf8(IconStyle));
        m_text = new QLabel(this);
        m_text->setStyleSheet(QString::fromUtf8(TextStyle));
        m_text->setAlignment(Qt::AlignCenter);
        if (*Text == 0)
            m_text->hide();
        else
            m_text->setText(QString::fromUtf8(Text));

        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addStretch();
        row->addWidget(m_icon);
        row->addStretch();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch();
        column->addLayout(row);
        column->addWidget(m_text);
        column->addStretch();
    }

    QLabel *iconLabel() const { return m_icon; }
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};
