#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QDateTime;
class QButtonGroup;
class QStackedWidget;
class QtPaletteWidget;
class ScreenshotContext;

// The capture tool bar under the selection: six drawing tools that switch
// the editing state, undo, save to a PNG file, leave and finish; under the
// buttons the palette of the chosen tool. A child of the overlay.
class QtScreeshotMenus : public QWidget
{
    Q_OBJECT
public:
    using SaveNameFunction = std::function<QString(QWidget *parent, const QString &caption,
                                                   const QString &proposed, const QString &filter)>;
    using FailureFunction = std::function<void(QWidget *parent, const QString &text)>;

    static const QString kSaveFilter;

    QtScreeshotMenus(ScreenshotContext *context, QWidget *parent);

    // The name a capture is written under: ".png" added when it has no
    // suffix.
    static QString pictureFileName(const QString &chosen);
    static QString defaultSaveName(const QDateTime &now);

    QtPaletteWidget *paletteFor(int state) const;
    QButtonGroup *toolGroup() const { return m_group; }
    QStackedWidget *paletteStack() const { return m_stack; }

    // Tests answer the dialog and see the failure report.
    void setSaveNameAsker(SaveNameFunction ask) { m_askSaveName = std::move(ask); }
    void setFailureReporter(FailureFunction report) { m_reportFailure = std::move(report); }

private slots:
    void onDrawButtonClicked(QAbstractButton *button);
    void on_toolButtonUndo_clicked(bool checked);
    void on_toolButtonSave_clicked(bool checked);
    void on_toolButtonExit_clicked(bool checked);
    void on_toolButtonFinish_clicked(bool checked);

private:
    void buildForm();

    QButtonGroup *m_group;
    ScreenshotContext *m_context;
    QWidget *m_buttonRow = nullptr;
    QStackedWidget *m_stack = nullptr;
    SaveNameFunction m_askSaveName;
    FailureFunction m_reportFailure;
};
