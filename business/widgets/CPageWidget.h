#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The one-line pager under the client's paged lists: page count, previous and
// next arrows, up to ten numbered buttons (a sliding window when there are
// more pages) and a go-to box. The owner sets the numbers with setPageInfo,
// which emits nothing; every choice of the user emits sgJumpToPage.
class CPageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CPageWidget(QWidget *parent = nullptr);

    void setPageInfo(int total, int pageSize, int currentPage);
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    int rowCountOfPage(int page) const;

    // The form, for owners and tests.
    QLabel *labelDesc() const { return m_labelDesc; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QLineEdit *pageEdit() const { return m_lineEdit; }
    const QList<QPushButton *> &pageButtons() const { return m_pageButtons; }

signals:
    void sgJumpToPage(int page);

public slots:
    void onPageButtonClick();
    void on_EditChange();
    void on_pushButtonNextPage_clicked();
    void on_pushButtonPreviousPage_clicked();

private:
    void buildForm();
    void updatePageButtons();
    void selectPage(int page, bool emitSignal);

    QFrame *m_frame = nullptr;
    QLabel *m_labelDesc = nullptr;
    QPushButton *m_previous = nullptr;
    QHBoxLayout *m_pageIndexLayout = nullptr;
    QPushButton *m_next = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QList<QPushButton *> m_pageButtons;
    QButtonGroup *m_buttonGroup = nullptr;
    int m_total = 0;
    int m_pageSize = 50;
    int m_pageCount = 2;
    int m_currentPage = 1;
};
