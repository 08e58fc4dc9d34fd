/*
 * Lays out a tag button and, if HasDelete is set, a small delete button on its corner, with
 * positions computed once from the size hint. The frame then has a fixed size, so the text is not
 * meant to change later. Clicks are left to the owner.
 */
#pragma once

#include "business/widgets/KXWidgetStyles.h"

#include <QFrame>
#include <QPushButton>

// A checkable tag button, optionally with a DeleteSize-square delete button
// overlapping its top-right corner by Overlap pixels. The owner connects
// button() and delButton(). Checkable is fixed on: both of the client's
// instances pass 1 for it.
template<int HasDelete, int DeleteSize, int Overlap, const char *DeleteStyle, int Checkable, const char *ButtonStyle>
class CPushButtonCarSeries : public QFrame
{
public:
    CPushButtonCarSeries(const QString &text, const QString &id, QWidget *parent = nullptr) : QFrame(parent), m_id(id)
    {
        setStyleSheet(QStringLiteral(".QFrame{border:0px;background:transparent;}"));
        m_button = new QPushButton(this);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setStyleSheet(QString::fromLatin1(ButtonStyle));
        m_button->setCheckable(Checkable != 0);
        m_button->setText(text);
        // Read after style and text are set, since both affect the hint.
        const QSize hint = m_button->sizeHint();
        // Without a delete button m_delete stays null, and so does the result of delButton().
        if (!HasDelete) {
            m_button->setGeometry(0, 0, hint.width(), hint.height());
            setFixedSize(hint);
            return;
        }
        m_delete = new QPushButton(this);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setStyleSheet(QString::fromLatin1(DeleteStyle));
        m_delete->setFixedSize(DeleteSize, DeleteSize);
        m_delete->move(hint.width() - Overlap, 0);
        m_button->setGeometry(0, Overlap, hint.width(), hint.height());
        // For a hint of 80 x 24 with DeleteSize 16 and Overlap 8, the delete button starts at x
        // 72, the tag at y 8, and the frame is 88 x 32.
        setFixedSize(hint.width() + DeleteSize - Overlap, hint.height() + Overlap);
        m_delete->raise();
    }

    QPushButton *delButton() const { return m_delete; }
    QPushButton *button() const { return m_button; }
    QString id() const { return m_id; }
    void setDelButtonVisible(bool visible)
    {
        if (m_delete)
            m_delete->setVisible(visible);
    }
    void setChecked(bool checked) { m_button->setChecked(checked); }

private:
    QPushButton *m_delete = nullptr;
    QPushButton *m_button = nullptr;
    QString m_id;
};
