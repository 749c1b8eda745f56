/*
 * Checks that shellOpen hands web addresses, mail addresses and files to the desktop. Qt's URL
 * handlers for the https, mailto and file schemes are redirected to a catcher that records each
 * URL instead of opening it. A relative program path is resolved against the folder given,
 * ignoring case.
 */
#include "platform/Shell.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

using namespace tarvelon;

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(Shell, opensWebAddressesAndFilesThroughTheDesktop)
{
    // Lets the application object start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because the application object keeps using argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "tst_shell";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    UrlCatcher catcher;
    for (const char* scheme : {"https", "mailto", "file"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");

    testsupport::TempDir dir;
    testsupport::writeFile(dir / "AI/StrategicAreas.con", "x");
    platform::shellOpen("https://tarvelon.example.org/support/click.php?pid=1942&tid=1&bid=1");
    platform::shellOpen("mailto:someone@example.org");
    platform::shellOpen("ai\\strategicareas.con", dir.folder());
    platform::shellOpen(dir.folder() + "AI/StrategicAreas.con");

    ASSERT_EQ(catcher.urls.size(), 4);
    EXPECT_EQ(catcher.urls[0].toString(), "https://tarvelon.example.org/support/click.php?pid=1942&tid=1&bid=1");
    EXPECT_EQ(catcher.urls[1].scheme(), "mailto");
    const QString file = QString::fromStdString((dir / "AI/StrategicAreas.con").string());
    EXPECT_EQ(catcher.urls[2].toLocalFile(), file);
    EXPECT_EQ(catcher.urls[3].toLocalFile(), file);
    for (const char* scheme : {"https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
}

#include "tst_Shell.moc"
