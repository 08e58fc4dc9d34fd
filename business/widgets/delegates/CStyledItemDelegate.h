#pragma once

#include <QMap>
#include <QModelIndex>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QVector>

// Base of the delegates that put clickable buttons into a cell. A button is
// a QStyleOptionButton record kept per cell (made at the cell's first paint
// by a subclass, from the button names); the subclass sets its rectangle (in
// viewport coordinates) and draws it. The base tracks hover and press from
// the mouse events the view passes on, turns the view's cursor into a
// pointing hand over a button, and reports a release over a button with
// sg_button_clicked(index, position of the button in the cell's list).
//
// The parent must be the view (its viewport receives repaints and the
// cursor). Records live as long as the delegate. GUI thread only.
class CStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CStyledItemDelegate(QObject *parent);
    ~CStyledItemDelegate() override;

    // Cells that already have records keep them.
    void setButtonsName(const QStringList &names);
    void setPosition(int left, int top, int right, int bottom);
    void drawBottomBorder(bool on);
    // Clears hover and press of every record; does not repaint.
    void resetState();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The records of a cell, empty when it has none (for tests and owners).
    QVector<QStyleOptionButton *> buttons(const QModelIndex &index) const { return m_buttons.value(index); }

signals:
    void sg_button_clicked(const QModelIndex &index, int nOperatorType);

protected:
    void createStyleOptionButton(QVector<QStyleOptionButton *> &buttons, const QStringList &names) const;
    // A new enabled, flat record with the text; owned by the caller's list.
    static QStyleOptionButton *newButton(const QString &text);
    // For the add buttons: one record of the given text with white text.
    static void createWhiteTextButton(QVector<QStyleOptionButton *> &buttons, const QString &text);
    // The grey fill of a greyed row, reaching 8 px into the next column.
    static void fillGreyedRow(QPainter *painter, const QRect &cell);
    // The records of a cell, made from the button names on first use.
    QVector<QStyleOptionButton *> &lookUpButtons(const QModelIndex &index) const;
    template<typename Maker>
    QVector<QStyleOptionButton *> &lookUpButtons(const QModelIndex &index, Maker make) const
    {
        QVector<QStyleOptionButton *> &list = m_buttons[index];
        if (list.isEmpty())
            make(list, m_buttonNames);
        return list;
    }
    void paintBottomBorder(QPainter *painter, const QRect &cell) const;
    // The view widget, or null when the parent is not a widget.
    QWidget *view() const;
    QRect positioned(const QRect &cell) const { return cell.adjusted(m_left, m_top, m_right, m_bottom); }

    QStringList m_buttonNames;
    bool m_drawBottomBorder = false;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;

private:
    mutable QMap<QModelIndex, QVector<QStyleOptionButton *>> m_buttons;
};

// Paints a cell as QStyledItemDelegate does, without the focus frame.
void paintWithoutFocus(const QStyledItemDelegate *delegate, QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index);
