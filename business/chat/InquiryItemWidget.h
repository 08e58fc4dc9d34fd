#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One inquiry in the inquiry picker: its title (the inquiry number when it
// has none) above its age, and a "选择" button that reports the inquiry.
class InquiryItemWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleWidth = 220; // pixels before the title is elided

    InquiryItemWidget(const QString &inquiryId, const QString &title, const QString &age, QWidget *parent);

    QString inquiryId() const { return m_inquiryId; }

signals:
    void sgSelInquiry(const QString &inquiryId);

public slots:
    void onSelInquiry();

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_ageLabel = nullptr;
    QPushButton *m_selectButton = nullptr;
    QString m_inquiryId;
    QString m_title;
    QString m_age;
};
