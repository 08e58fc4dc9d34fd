#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A picture tile: a rounded thumbnail and a close button in its top-right
// corner. Clicking the picture reports its file name; the close button hides
// the tile and then emits sgImgWidgetClose.
class ImgWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImgWidget(QWidget *parent = nullptr);

    // An empty name changes nothing; a missing file keeps the old picture.
    void setImgName(QString name);
    QString getImgName() const { return m_imgName; }
    void setImgWidgetSize(int w, int h);

    QLabel *pictureLabel() const { return m_picture; }
    QPushButton *closeButton() const { return m_close; }

signals:
    void sgImgWidgetClicked(QString imgName);
    void sgImgWidgetClose();

protected:
    void InitImgWidget();
    static QImage GetRoundedRectImage(const QImage &image, int w, int h, double rx, double ry);
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void onImgButtonClicked();
    void onImgButtonClose();

private:
    QLabel *m_picture = nullptr;
    QPushButton *m_close = nullptr;
    QString m_imgName;
    int m_tileWidth = 68;
    int m_tileHeight = 68;
};
