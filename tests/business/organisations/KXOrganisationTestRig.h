#pragma once

#include "business/organisations/KXOrganSheet.h"
#include "business/services/IImageViewer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QIconLabel;
class QLabel;
class QTableWidget;

// The organisation windows' tests: the contacts rig over the API fake
// serving one company, a recording browser runtime and image viewer, and
// the two windows that show an organisation's sheet. A test class derives
// from it, after QObject, and calls setUp(), resetCase() and finishRun()
// from initTestCase(), init() and cleanupTestCase().
class KXOrganisationTestRig
{
public:
    // The two windows that show an organisation's sheet, driven alike.
    struct SheetWindow
    {
        std::function<void(int organId)> load;
        std::function<KXOrganSheetRows()> rows;
        std::function<QList<QIconLabel *>()> photos;
        std::function<QLabel *()> error;
        std::function<QWidget *()> content; // what a failed load hides
        std::function<QString()> title;
        std::shared_ptr<QWidget> window;
    };

    // The image viewer, as the tools drive it.
    class RecordingViewer : public IImageViewer
    {
    public:
        static QList<QPair<int, int>> shown; // (number of images, index)
        void setImagePaths(const QStringList &paths, int index) override { shown.append({paths.size(), index}); }
        int currentIndex() const override { return 0; }
        void setPathAt(int, const QString &) override {}
        void setSourceSize(qint64) override {}
        void showProgress(int) override {}
        void setViewImage(const QImage &) override {}
        void updateViewImage() override {}
        bool isVisible() const override { return false; }
        void showOver(QWidget *) override {}
    };

    using WindowMaker = SheetWindow (*)();

protected:
    static const QString kOrgan;
    static const QString kMembers;
    static const QString kRequest;
    static const QString kStick;
    static const QString kRemove;
    static const QString kMove;

    static QJsonObject companyOrgan();
    static QString organReply(const QJsonObject &organ, int friends = 1, const QStringList &labels = {});
    static QJsonObject with(QJsonObject organ, const QJsonObject &changes);
    // The rows of a sheet that are shown, by the value widget's name.
    static QStringList shownRows(const KXOrganSheetRows &rows);
    static QStringList cells(QTableWidget *table, int row);
    static SheetWindow detailsWindow();
    static SheetWindow organisationPage();
    static void finishDownload(const QString &url, uint ret);

    void setUp();
    void resetCase();
    void finishRun();

    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
};

Q_DECLARE_METATYPE(KXOrganisationTestRig::WindowMaker)
