/*
 * Declares a Qt Test class whose private slots run as test functions; each slot ending in _data
 * fills the rows for the slot of the same name, and initTestCase runs once before them all.
 */
#pragma once
#include <QObject>

class TestDailyLookups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void trainBetweenStations();
    void trainByNumber_data();
    void trainByNumber();
    void trainFailures_data();
    void trainFailures();
    void trainStationTableRetried_data();
    void trainStationTableRetried();
    void trainNewestQueryWins();
    void trainDate();
    void trainLargeStationTable();
    void unconfigured_data();
    void unconfigured();
    void carResults();
    void carFailures_data();
    void carFailures();
    void qqProfile();
    void qqAvatarPlaceholder_data();
    void qqAvatarPlaceholder();
    void qqNewestQueryWins();
    void qqFailures_data();
    void qqFailures();
};
