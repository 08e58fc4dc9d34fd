#pragma once

#include "business/widgets/editors/CLineEditSearch.h"

#include <QList>
#include <QStringList>

class CPopUpFrame;
class CPopUpListWidget;

// A search edit that shows suggested companies in a pop-up window under
// itself. Rows: entry 0 picture path, 1 name (what choosing puts into the
// edit), 2 second line. Down moves into the list, Up on its first row comes
// back, Return or a click chooses.
class CLineEditPopUpSearch : public CLineEditSearch
{
    Q_OBJECT
public:
    explicit CLineEditPopUpSearch(QWidget *parent = nullptr);
    ~CLineEditPopUpSearch() override;

    // No rows: hides the pop-up.
    void showPopupData(const QList<QStringList> &rows);
    CPopUpFrame *popup() const { return m_popup; }
    CPopUpListWidget *list() const { return m_list; }
    QStringList chosenRow() const { return m_chosen; }

public slots:
    void on_doClosePopup();
    void on_popUpKey();
    void on_popReturnKey(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showListWidget();

private:
    void returnToEdit();

    CPopUpFrame *m_popup = nullptr;
    CPopUpListWidget *m_list = nullptr;
    QList<QStringList> m_rows;
    QStringList m_chosen;
};
