/*
 * Declares a Qt Test class with the price tests' slot list; each _data slot supplies rows for its
 * same-named test.
 */
#pragma once
#include <QObject>

class TestDailyPrices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void goldLoadsListsAtOnceAndArticlesInTurn();
    void goldOneEmptyListIsNoError();
    void failures_data();
    void failures();
    void newestLoadWins_data();
    void newestLoadWins();
    void oilAnnouncement_data();
    void oilAnnouncement();
};
