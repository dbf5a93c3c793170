/*
 * Declares the QtTest class for the daily command-line tests; each `_data` slot supplies the rows
 * that its same-named test slot fetches.
 */
#pragma once
#include <QObject>

class TestDailyCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fromFile_data();
    void fromFile();
    void unconfiguredSendsNothing_data();
    void unconfiguredSendsNothing();
    void weatherAndQqOnServer();
    void goldOnServer();
    void oilOnServer();
    void trainOnServer();
    void listsOnServer();
    void failuresOnServer();
    void misuse_data();
    void misuse();
};
