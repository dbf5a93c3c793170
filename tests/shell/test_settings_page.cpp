// Settings page, quick settings panel and about page, offscreen with a
// temporary store, a scripted diagnostics runner and the recording widget service.
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"
#include "service/HttpService.h"
#include "service/TaskbarWidgetService.h"
#include "ui/dialogs/QuickSettingsDialog.h"
#include "ui/kit/Snackbar.h"
#include "ui/pages/AboutPage.h"
#include "ui/pages/SettingsPage.h"
#include "ui/widgets/ColorCircle.h"
#include "ui/widgets/SettingsTile.h"
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

using ProbeResult = SettingsPage::ProbeResult;

// Every test builds pages against the reset store, with animations off and the recorded taskbar
// widget service calls cleared, and finds widgets by object name.
class SettingsPageTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    SettingsController& s = SettingsController::instance();

    // Setting rows are looked up by a "row_" prefix plus the name; returns null if the page has no
    // such row.
    static SettingsTile* tile(QWidget* page, const char* name)
    {
        return page->findChild<SettingsTile*>(QStringLiteral("row_") + QLatin1String(name));
    }
    // Switches use a "switch_" prefix plus the same names as the rows.
    static QCheckBox* toggle(QWidget* page, const char* name)
    {
        return page->findChild<QCheckBox*>(QStringLiteral("switch_") + QLatin1String(name));
    }
    // Dialogs are matched by an objectName equal to their title, and only visible ones count. A
    // dialog that has closed but still sits among the children is ignored, and null means none is
    // open.
    static QDialog* openDialog(QWidget* page, const QString& title)
    {
        for (QDialog* d : page->findChildren<QDialog*>())
            if (d->objectName() == title && d->isVisible()) return d;
        return nullptr;
    }
    // Three probes over two categories: one success at 83 ms, one failure with a message, and one
    // failure without one. They are expected to show as "83 ms", the message itself, and "不可用".
    static QList<ProbeResult> sampleResults()
    {
        ProbeResult ok{{QStringLiteral("国内媒体"), QStringLiteral("百度"), QStringLiteral("http://a/")}, true, 83, std::nullopt};
        ProbeResult timeout{{QStringLiteral("国际媒体"), QStringLiteral("BBC"), QStringLiteral("http://b/")}, false, 0,
                            QStringLiteral("连接超时")};
        ProbeResult silent{{QStringLiteral("国际媒体"), QStringLiteral("CNN"), QStringLiteral("http://c/")}, false, 0, std::nullopt};
        return {ok, timeout, silent};
    }

private slots:
    // Clearing the recorded service calls here lets each test count forced restarts starting from
    // zero.
    void init()
    {
        env.resetSettings();
        s.setAnimationsEnabled(false);
        TaskbarWidgetService::instance().clearCalls();
    }

    // The pitch black option is expected to be enabled in system and dark mode and disabled in
    // light mode.
    void pitchBlackFollowsThemeMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("system") << int(AppThemeMode::system) << true;
        QTest::newRow("light") << int(AppThemeMode::light) << false;
        QTest::newRow("dark") << int(AppThemeMode::dark) << true;
    }
    void pitchBlackFollowsThemeMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, enabled);
        s.setThemeMode(AppThemeMode(mode));
        // No show() is needed here: enabled state and subtitles are read straight from the
        // widgets.
        SettingsPage page;
        QCheckBox* box = toggle(&page, "pitchBlack");
        QCOMPARE(box->isEnabled(), enabled);
        tile(&page, "pitchBlack")->tap();
        QCOMPARE(s.pitchBlack(), enabled);  // a tap only toggles while enabled

        // The quick settings panel follows the same rule, and both redraw live.
        QWidget window;
        window.resize(900, 600);
        window.show();
        // The panel is created as a child of the window; the close test below relies on finding it
        // there.
        QuickSettingsDialog* panel = QuickSettingsDialog::open(&window);
        QCOMPARE(panel->findChild<QCheckBox*>(QStringLiteral("quickPitchBlack"))->isEnabled(), enabled);
        // A mode change made in the panel must update the setting and, live, both the page's
        // switch and its theme row subtitle.
        QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("mode_light")), Qt::LeftButton);
        QCOMPARE(s.themeMode(), AppThemeMode::light);
        QVERIFY(!box->isEnabled());
        QVERIFY(!panel->findChild<QCheckBox*>(QStringLiteral("quickPitchBlack"))->isEnabled());
        QCOMPARE(tile(&page, "themeMode")->subtitle(), QStringLiteral("浅色"));
    }

    void quickPanelMarksOnlyItsOwnColours()
    {
        QWidget window;
        window.resize(900, 600);
        window.show();
        QuickSettingsDialog* panel = QuickSettingsDialog::open(&window);
        // The panel has a fixed width and sits flush against the window's right edge;
        // QRect::right() is the last pixel column, hence width() - 1.
        QCOMPARE(panel->panel()->width(), QuickSettingsDialog::kPanelWidth);
        QCOMPARE(panel->panel()->geometry().right(), window.width() - 1);
        const QList<ColorCircle*> circles = panel->findChildren<ColorCircle*>();
        // The panel offers six colours. Setting a seed outside those six must leave every circle
        // unselected.
        QCOMPARE(circles.size(), 6);
        s.setSeedColor(0xFF4CAF50u);  // green: on the page's palette, not the panel's
        for (ColorCircle* c : circles) QVERIFY(!c->isSelected());
        QTest::mouseClick(circles[5], Qt::LeftButton);
        // Clicking the sixth circle writes its colour as the seed and marks only that circle.
        QCOMPARE(s.seedColor(), 0xFF009688u);
        QVERIFY(circles[5]->isSelected());
        QVERIFY(panel->isVisible());  // the panel stays open
        QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("quickSettingsClose")), Qt::LeftButton);
        // QTRY because closing deletes the panel through the event loop rather than at once.
        QTRY_VERIFY(!window.findChild<QuickSettingsDialog*>());
    }

    void proxyRowsFollowModeAndHost()
    {
        SettingsPage page;
        page.resize(900, 700);
        page.show();
        // The mode row is hidden until the proxy is enabled. The address row stays hidden until
        // the mode is custom.
        QVERIFY(!tile(&page, "proxyMode")->isVisible());
        tile(&page, "proxyEnabled")->tap();
        QVERIFY(s.proxyEnabled());
        QVERIFY(tile(&page, "proxyMode")->isVisible());
        QVERIFY(!tile(&page, "proxyAddress")->isVisible());
        QCOMPARE(tile(&page, "proxyMode")->subtitle(), QStringLiteral("系统代理"));

        tile(&page, "proxyMode")->tap();
        QDialog* dialog = openDialog(&page, QStringLiteral("代理模式"));
        QVERIFY(dialog);
        for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("自定义代理")) r->click();
        QCOMPARE(s.proxyMode(), QStringLiteral("custom"));
        QTRY_VERIFY(!openDialog(&page, QStringLiteral("代理模式")));
        QVERIFY(tile(&page, "proxyAddress")->isVisible());
        QCOMPARE(tile(&page, "proxyAddress")->subtitle(), QStringLiteral("未配置"));
    }

    // A stored port nothing can connect to: the page says the proxy is not used.
    void unusableProxyPortIsShown_data()
    {
        // Port 7890 is usable. Ports 0 and 70000 fall outside 1–65535 and must show the warning.
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("warned");
        QTest::newRow("7890") << 7890 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("70000") << 70000 << true;
    }
    void unusableProxyPortIsShown()
    {
        QFETCH(int, port);
        QFETCH(bool, warned);
        s.setProxyEnabled(true);
        s.setProxyMode(QStringLiteral("custom"));
        s.setProxyHost(QStringLiteral("127.0.0.1"));
        s.setProxyPort(port);
        SettingsPage page;
        page.resize(900, 700);
        page.show();
        auto* warning = page.findChild<QLabel*>(QStringLiteral("proxyPortWarning"));
        QVERIFY(warning);
        QCOMPARE(warning->isVisible(), warned);
        // The text is set whether or not the label is shown; only visibility depends on the port.
        QCOMPARE(warning->text(), QStringLiteral("代理端口无效，已使用直连"));
    }

    // The "服务地址" row of the maintenance section: what is refused, what is
    // stored, and "恢复默认".
    void serviceHostsEditor_data()
    {
        // config and utility are typed into the two fields. An empty error means both are
        // accepted, otherwise error is the expected message, prefixed by the field it concerns.
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("utility");
        QTest::addColumn<QString>("error");  // empty: accepted
        QTest::newRow("ftp") << "ftp://x" << "" << "配置服务器：只支持 http 或 https 地址";
        QTest::newRow("no host") << "http://" << "" << "配置服务器：地址缺少有效的主机名";
        // An empty config field counts as unconfigured and is accepted, so the error here comes
        // from the utility field.
        QTest::newRow("no scheme") << "" << "127.0.0.1:8080" << "工具接口：地址需以 http:// 或 https:// 开头";
        QTest::newRow("path") << "http://127.0.0.1:8080" << "http://127.0.0.1:9/api" << "工具接口：只填写协议、主机和端口，不要带路径";
        QTest::newRow("both fine") << "http://127.0.0.1:1" << "https://api.example.com" << "";
    }
    void serviceHostsEditor()
    {
        QFETCH(QString, config);
        QFETCH(QString, utility);
        QFETCH(QString, error);
        HttpService::instance().initialize();  // a saved address fetches the documents again
        SettingsPage page;
        page.resize(900, 700);
        page.show();
        SettingsTile* row = tile(&page, "serviceHosts");
        QVERIFY(row);
        QCOMPARE(row->title(), QStringLiteral("服务地址"));
        // On a reset store both hosts read as unconfigured.
        QCOMPARE(row->subtitle(), QStringLiteral("配置服务器：未配置；工具接口：未配置"));
        row->tap();
        QDialog* dialog = openDialog(&page, QStringLiteral("服务地址"));
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("configHostEdit"))->setText(config);
        dialog->findChild<QLineEdit*>(QStringLiteral("utilityHostEdit"))->setText(utility);
        dialog->findChild<QPushButton*>(QStringLiteral("serviceHostsSave"))->click();
        // Opened after the save click, so it already sees whatever that save wrote.
        std::unique_ptr<QSettings> store(SettingsController::openStore());
        if (!error.isEmpty()) {
            auto* message = dialog->findChild<QLabel*>(QStringLiteral("serviceHostsError"));
            QCOMPARE(message->text(), error);
            QVERIFY(message->isVisible());
            QVERIFY(dialog->isVisible());
            QVERIFY(!store->contains("service_host_config"));  // nothing stored, not even the good one
            QVERIFY(!store->contains("service_host_utility_api"));
            return;
        }
        // QTRY because an accepted save closes the dialog through the event loop.
        QTRY_VERIFY(!openDialog(&page, QStringLiteral("服务地址")));
        QCOMPARE(store->value("service_host_config").toString(), config);
        QCOMPARE(store->value("service_host_utility_api").toString(), utility);
        QCOMPARE(row->subtitle(), QStringLiteral("配置服务器：%1；工具接口：%2").arg(config, utility));

        // "恢复默认" empties a field; saving it goes back to unconfigured.
        row->tap();
        dialog = openDialog(&page, QStringLiteral("服务地址"));
        // Reopening prefills each field with the stored address.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("configHostEdit"))->text(), config);
        dialog->findChild<QPushButton*>(QStringLiteral("configHostEditReset"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("serviceHostsSave"))->click();
        QTRY_VERIFY(!openDialog(&page, QStringLiteral("服务地址")));
        // The store was opened before this second save; sync() reloads what the page wrote since.
        store->sync();
        QVERIFY(!store->contains("service_host_config"));
        QCOMPARE(row->subtitle(), QStringLiteral("配置服务器：未配置；工具接口：%1").arg(utility));
    }

    void proxyEditorStoresUsablePort_data()
    {
        // Host and port are typed into the editor. storedHost and storedPort are what the
        // controller must hold after saving.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("storedHost");
        QTest::addColumn<int>("storedPort");
        // Surrounding spaces are trimmed from both fields before storing.
        QTest::newRow("plain") << "  127.0.0.2 " << " 8080 " << "127.0.0.2" << 8080;
        // A non-numeric, too large, zero or empty port is not stored, so the port stays at 7890.
        // The host is still saved even when the port is refused.
        QTest::newRow("not a number") << "h" << "80a" << "h" << 7890;
        QTest::newRow("too large") << "h" << "70000" << "h" << 7890;
        QTest::newRow("zero") << "h" << "0" << "h" << 7890;
        QTest::newRow("empty") << "" << "" << "" << 7890;
    }
    void proxyEditorStoresUsablePort()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        s.setProxyEnabled(true);
        s.setProxyMode(QStringLiteral("custom"));
        SettingsPage page;
        page.showProxyEditor();
        QDialog* dialog = openDialog(&page, QStringLiteral("自定义代理"));
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("proxyHostEdit"))->setText(host);
        dialog->findChild<QLineEdit*>(QStringLiteral("proxyPortEdit"))->setText(port);
        dialog->findChild<QPushButton*>(QStringLiteral("proxySave"))->click();
        // QTEST compares against the named data column directly. The same columns are fetched
        // below to build the expected subtitle.
        QTEST(s.proxyHost(), "storedHost");
        QTEST(s.proxyPort(), "storedPort");
        QFETCH(QString, storedHost);
        QFETCH(int, storedPort);
        QCOMPARE(tile(&page, "proxyAddress")->subtitle(),
                 storedHost.isEmpty() ? QStringLiteral("未配置") : storedHost + u':' + QString::number(storedPort));
    }

    void diagnosticsShowResultsAndProxyOffClearsThem()
    {
        s.setProxyEnabled(true);
        s.setProxyMode(QStringLiteral("custom"));
        s.setProxyHost(QStringLiteral("10.0.0.1"));
        s.setProxyPort(3128);
        SettingsPage page;
        page.resize(900, 700);
        page.show();
        std::function<void(const QList<ProbeResult>&)> pending;
        std::optional<QString> askedHost;
        std::optional<int> askedPort;
        // The injected runner records the host and port it was given and keeps the completion
        // callback. The test decides when the run ends and what it returns.
        page.setDiagnosticsRunner([&](const std::optional<QString>& h, const std::optional<int>& p, QObject*, auto done) {
            askedHost = h;
            askedPort = p;
            pending = done;
        });
        SettingsTile* header = tile(&page, "proxyDiagnostics");
        QCOMPARE(header->subtitle(), QStringLiteral("展开后测试国内外主流媒体连通性"));
        header->tap();
        QVERIFY(page.diagnosticsExpanded());
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("diagLastRun"))->text(), QStringLiteral("尚未测试"));
        auto* button = page.findChild<QPushButton*>(QStringLiteral("diagButton"));
        button->click();
        QVERIFY(page.diagnosticsRunning());
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("测试中"));
        QVERIFY(page.diagnosticsSpinnerShown());
        // In custom mode the runner receives the stored host and port.
        QCOMPARE(askedHost, std::optional<QString>(QStringLiteral("10.0.0.1")));
        QCOMPARE(askedPort, std::optional<int>(3128));

        page.setDiagnosticsExpanded(false);
        pending(sampleResults());
        QVERIFY(page.diagnosticsExpanded());  // opens by itself when a run completes
        QVERIFY(button->isEnabled());
        // One of the three sample probes succeeded, which the header subtitle summarises.
        QCOMPARE(header->subtitle(), QStringLiteral("共检测 3 个站点，成功 1 个"));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("diagLastRun"))->text().startsWith(QStringLiteral("最近测试：")));
        QStringList outcomes;
        for (QLabel* l : page.findChildren<QLabel*>(QStringLiteral("probeOutcome"))) outcomes << l->text();
        QCOMPARE(outcomes, (QStringList{QStringLiteral("83 ms"), QStringLiteral("连接超时"), QStringLiteral("不可用")}));
        // The three results span two categories, so they are drawn in two groups.
        QCOMPARE(page.findChildren<QWidget*>(QStringLiteral("probeGroup")).size(), 2);

        // Turning the proxy off must collapse the section, discard the results and restore the
        // initial subtitle and "not yet tested" label.
        toggle(&page, "proxyEnabled")->click();
        QVERIFY(!s.proxyEnabled());
        QVERIFY(!page.diagnosticsExpanded());
        QVERIFY(page.diagnosticsResults().isEmpty());
        QCOMPARE(header->subtitle(), QStringLiteral("展开后测试国内外主流媒体连通性"));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("diagLastRun"))->text(), QStringLiteral("尚未测试"));
    }

    // The mode stays at its reset value, which is not custom. The runner must then get neither
    // host nor port, even though a host is stored. Since done is called synchronously with no
    // results, the run must already be over when runProxyDiagnostics returns.
    void diagnosticsUseSystemProxyOutsideCustomMode()
    {
        s.setProxyEnabled(true);
        s.setProxyHost(QStringLiteral("10.0.0.1"));
        SettingsPage page;
        bool asked = false;
        page.setDiagnosticsRunner([&](const std::optional<QString>& h, const std::optional<int>& p, QObject*, auto done) {
            asked = true;
            QVERIFY(!h && !p);
            done({});
        });
        page.runProxyDiagnostics();
        QVERIFY(asked);
        QVERIFY(!page.diagnosticsRunning());
    }

    void formattedTexts()
    {
        // Timestamps are formatted as zero-padded month-day and hour:minute:second.
        QCOMPARE(SettingsPage::formatTimestamp(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QStringLiteral("03-04 05:06:07"));
        // A success with 0 ms still shows a time, not failure text.
        QCOMPARE(SettingsPage::probeOutcomeText({{}, true, 0, std::nullopt}), QStringLiteral("0 ms"));
    }

    void widgetOpacityDragWritesEachStepAndRestartsOnce()
    {
        SettingsPage page;
        auto* slider = page.findChild<QSlider*>(QStringLiteral("widgetOpacitySlider"));
        // Slider steps are 0.05 of opacity, so 19 is 0.95 and 16 is 0.8, shown as "80%".
        QCOMPARE(slider->value(), 19);  // 0.95
        QList<double> written;
        connect(&s, &SettingsController::changed, &page, [&] { written << s.taskbarWidgetOpacity(); });
        slider->setSliderDown(true);
        // While the handle is held down, each position writes the setting at once: three moves
        // give three changed signals.
        for (int v : {18, 17, 16}) slider->setSliderPosition(v);
        QCOMPARE(written.size(), 3);
        QCOMPARE(written.last(), 0.8);
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("widgetOpacityValue"))->text(), QStringLiteral("80%"));
        const auto forced = [] {
            int n = 0;
            for (const auto& c : TaskbarWidgetService::instance().calls()) n += c.forceRestart ? 1 : 0;
            return n;
        };
        // No restart is forced during the drag. Releasing the handle forces exactly one.
        QCOMPARE(forced(), 0);
        slider->setSliderDown(false);
        QCOMPARE(forced(), 1);

        // Card opacity: 0.3 .. 1.0 in tenths.
        auto* card = page.findChild<QSlider*>(QStringLiteral("cardOpacitySlider"));
        // A slider value of 3 means 0.3 and 10 means 1.0, so 4 is stored as 0.4.
        QCOMPARE(card->minimum(), 3);
        QCOMPARE(card->maximum(), 10);
        card->setValue(4);
        QCOMPARE(s.cardOpacity(), 0.4);
    }

    // Not only a drag: a groove click, keys and the wheel change the opacity
    // too, and each gesture restarts the widget exactly once when it settles.
    void widgetOpacityAnyChangeRestartsOnce_data()
    {
        // Each row is one kind of gesture other than a drag, applied to the opacity slider.
        QTest::addColumn<QString>("gesture");
        QTest::newRow("keys") << "keys";
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("groove click") << "groove";
    }
    void widgetOpacityAnyChangeRestartsOnce()
    {
        QFETCH(QString, gesture);
        SettingsPage page;
        // Tall enough for the slider to be on screen, so it can take focus, wheel and mouse input.
        page.resize(900, 1800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* slider = page.findChild<QSlider*>(QStringLiteral("widgetOpacitySlider"));
        const auto forced = [] {
            int n = 0;
            for (const auto& c : TaskbarWidgetService::instance().calls()) n += c.forceRestart ? 1 : 0;
            return n;
        };
        // Cleared again after construction, so only restarts caused by the gesture are counted.
        TaskbarWidgetService::instance().clearCalls();
        if (gesture == "keys") {
            slider->setFocus();
            for (int i = 0; i < 3; ++i) QTest::keyClick(slider, Qt::Key_Left);
        } else if (gesture == "wheel") {
            // One wheel notch downward (a delta of -120) at the centre of the slider.
            QWheelEvent wheel(QPointF(slider->width() / 2.0, slider->height() / 2.0), slider->mapToGlobal(slider->rect().center()),
                              QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &wheel);
        } else {
            QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(4, slider->height() / 2));  // far left of the groove
        }
        QVERIFY(s.taskbarWidgetOpacity() < 0.95);  // the setting follows at once
        // QTRY because the restart comes only after the value has been still for the settle
        // interval.
        QTRY_COMPARE(forced(), 1);
        // Settled: no second restart follows.
        QSignalSpy more(&s, &SettingsController::changed);
        // Waits twice the settle interval for any further changed signal. None may come, and the
        // restart count must stay at one.
        QVERIFY(!more.wait(SettingsPage::kOpacitySettleMs * 2));
        QCOMPARE(forced(), 1);
    }

    void widgetSwitchesForceRestart()
    {
        SettingsPage page;
        // Enabling the widget must make exactly one service call, and that call forces a restart.
        toggle(&page, "widgetEnabled")->click();
        QVERIFY(s.taskbarWidgetEnabled());
        QCOMPARE(TaskbarWidgetService::instance().calls().size(), 1);
        QVERIFY(TaskbarWidgetService::instance().calls().first().forceRestart);
    }

    void optionsDialogsWriteAndRedraw()
    {
        SettingsPage page;
        QCOMPARE(tile(&page, "logRetention")->subtitle(), QStringLiteral("500 条"));
        tile(&page, "logRetention")->tap();
        QDialog* dialog = openDialog(&page, QStringLiteral("日志保留数量"));
        QVERIFY(dialog);
        const QList<QRadioButton*> radios = dialog->findChildren<QRadioButton*>();
        // Five retention options: the third is checked for the reset value of 500, and the fifth
        // stands for 0, shown as "全部保留".
        QCOMPARE(radios.size(), 5);
        QVERIFY(radios[2]->isChecked());
        radios[4]->click();
        QCOMPARE(s.logRetentionCount(), 0);
        QCOMPARE(tile(&page, "logRetention")->subtitle(), QStringLiteral("全部保留"));

        tile(&page, "fontSize")->tap();
        dialog = openDialog(&page, QStringLiteral("字体大小"));
        QVERIFY(dialog);
        // The last font size option stores 1.15 and is labelled "大".
        dialog->findChildren<QRadioButton*>().last()->click();
        QCOMPARE(s.fontSize(), 1.15);
        QCOMPARE(tile(&page, "fontSize")->subtitle(), QStringLiteral("大"));

        // This row opens no dialog: a tap switches the display mode directly to list.
        tile(&page, "toolDisplayMode")->tap();
        QCOMPARE(s.toolDisplayMode(), QStringLiteral("list"));
        QCOMPARE(tile(&page, "toolDisplayMode")->subtitle(), QStringLiteral("列表视图"));

        // A change made elsewhere shows at once.
        s.setTaskbarWidgetRefreshSeconds(5);
        QCOMPARE(tile(&page, "widgetRefresh")->subtitle(), QStringLiteral("5 秒"));
    }

    void maintenanceAsksFirst()
    {
        QWidget window;
        // The page is owned by the window and deleted with it. Its confirmation dialog and
        // snackbar are looked up through the page.
        auto* page = new SettingsPage(&window);
        window.resize(900, 700);
        window.show();
        s.recordRecentTool(QStringLiteral("weather"));
        tile(page, "clearRecent")->tap();
        QDialog* dialog = openDialog(page, QStringLiteral("确认"));
        QVERIFY(dialog);
        // Cancel must leave the recent tools untouched; only the confirm button clears them and
        // shows the snackbar.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("取消")) b->click();
        QCOMPARE(s.recentToolIds().size(), 1);
        tile(page, "clearRecent")->tap();
        dialog = openDialog(page, QStringLiteral("确认"));
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("确定")) b->click();
        QVERIFY(s.recentToolIds().isEmpty());
        QCOMPARE(Snackbar::currentText(page), QStringLiteral("最近使用已清理"));
    }

    void aboutPageCountsTheCatalogue()
    {
        // The page takes its count from the registry, which must therefore be initialised first.
        // The catalogue is expected to hold 60 tools.
        ToolRegistry::instance().initialize();
        const int tools = int(ToolRegistry::instance().allTools().size());
        QCOMPARE(tools, 60);
        AboutPage page;
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("aboutToolCountValue"))->text(), QStringLiteral("60 个工具"));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("aboutDescription"))->text().contains(QStringLiteral("集成了 60 种")));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(), QStringLiteral("v2.0.0"));
    }

    void licencesAreBundled()
    {
        // Every listed component must come with a bundled licence text longer than 200 characters.
        // Each of the names below must be among the components.
        const QList<LicenseDialog::Component> all = LicenseDialog::components();
        QStringList names;
        for (const auto& c : all) {
            names << c.name;
            QVERIFY2(LicenseDialog::licenseText(c.id).size() > 200, qPrintable(c.name));
        }
        for (const char* expected : {"Qt", "OpenSSL", "SQLite", "libmpv", "zxing-cpp", "libqrencode", "nlohmann-json",
                                     "PCRE2", "zlib", "libzip", "stb", "CLI11", "Material Icons", "Noto Sans CJK"})
            QVERIFY2(names.contains(QLatin1String(expected)), expected);
    }
};

// Creates a full QApplication, since these tests build and show widgets.
QTEST_MAIN(SettingsPageTest)
#include "test_settings_page.moc"
