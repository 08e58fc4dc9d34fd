#pragma once

#include <QList>
#include <QWidget>

class KXAvatar;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;

enum KXItemWidgetOperator { ItemOperatorSelect = 0, ItemOperatorDelete = 1, ItemOperatorDetail = 2 };

struct KXItemWidgetParam
{
    int kind = 0; // avatar kind: 1 user, 2 organisation, 3 business group
    QString id;
    QString name;
    QWidget *list = nullptr; // kept with the row, not used by it
};

// A ready-made list row: optional check button, avatar, the name elided to
// its room (clickable for business groups only), optional marks, the
// caller's widgets and a delete button shown on hover. Every action is
// reported by sgItemOperator(row, operator). The name is laid out at
// construction and by setItemButtons only.
class KXItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXItemWidget(KXItemWidgetParam param);

    void setItemButtons(bool check, bool marks, bool del);
    void addOperatorWidget(bool nameSide, QWidget *widget);
    QString getId() const { return m_id; }
    QString getName() const { return m_name; }

    QPushButton *checkButton() const { return m_checkButton; }
    QPushButton *detailButton() const { return m_detailButton; }
    QPushButton *delButton() const { return m_delButton; }
    QFrame *frameName() const { return m_frameName; }
    QFrame *frameLabel() const { return m_frameLabel; }
    QFrame *frameButton() const { return m_frameButton; }

signals:
    void sgItemOperator(KXItemWidget *row, KXItemWidgetOperator op);

public slots:
    void onSelectItem();
    void on_delButton_clicked();
    void on_detailButton_clicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void buildForm();
    void updateName();

    QWidget *m_list = nullptr;
    QString m_id;
    QString m_name;
    int m_kind = 0;
    QList<QWidget *> m_operatorWidgets;
    int m_nameWidth = 200;
    bool m_checkShown = false;
    bool m_marksShown = false;
    bool m_deleteShown = false;

    QPushButton *m_checkButton = nullptr;
    KXAvatar *m_avatar = nullptr;
    QPushButton *m_detailButton = nullptr;
    QFrame *m_frameName = nullptr;
    QHBoxLayout *m_nameLayout = nullptr;
    QFrame *m_frameLabel = nullptr;
    QHBoxLayout *m_labelLayout = nullptr;
    QLabel *m_workStatus = nullptr;
    QFrame *m_frameButton = nullptr;
    QPushButton *m_delButton = nullptr;
};

Q_DECLARE_METATYPE(KXItemWidgetOperator)
