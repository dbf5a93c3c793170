/*
 * Declares the Qt Test slots for the weather, earthquake and history screens: one-time and
 * per-test set-up, then the cases, two of them fed by data tables.
 */
#pragma once
#include <QObject>

class TestDailyScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void weatherUnconfigured();
    void weatherCard();
    void weatherFailures_data();
    void weatherFailures();
    void weatherNewestQueryWins();
    void quakeList();
    void quakeErrorAndRetry();
    void quakeStopsWithScreen();
    void historyList();
    void historyErrors_data();
    void historyErrors();
};
