#pragma once

#include <QLabel>
#include <QString>

// A picture label that reports the reference its owner stored in it when it
// is pressed. It never loads, reads or checks the reference: the owner sets
// the picture and the reference separately and decides what a click opens.
class QIconLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QIconLabel(QWidget *parent = nullptr);
    ~QIconLabel() override;

    // Neither repaints nor emits.
    void setImagePath(const QString &path) { m_imagePath = path; }
    QString imagePath() const { return m_imagePath; }

signals:
    void clicked(QString url);

protected:
    // Every press, whatever the button or place, emits clicked() once and is
    // consumed (a double click's second press arrives here too).
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_imagePath;
};
