#pragma once

#include <QString>
#include <QWidget>

class KXAvatar;
class QCheckBox;
class QLabel;
class QTreeWidget;

// One person in the quote recipient picker: a radio mark, the avatar and the
// nick from the context. The row does not react to the mouse; the picker
// ticks the mark of the current row.
class QuoteUserItemWidget : public QWidget
{
    Q_OBJECT
public:
    // The row gets its parent when the tree takes it as an item widget.
    QuoteUserItemWidget(const QString &userId, QTreeWidget *tree);

    QString userId() const { return m_userId; }
    bool isTicked() const;
    void setTicked(bool ticked);

private:
    KXAvatar *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QCheckBox *m_indicator = nullptr;
    QString m_userId;
};
