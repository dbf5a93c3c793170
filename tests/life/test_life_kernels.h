/*
 * Declares a QtTest test class whose private slots QtTest runs as separate test functions, in
 * declaration order. Each slot ending in _data builds the table of rows for the slot of the same
 * name without that suffix, which then runs once per row.
 */
#pragma once
#include <QObject>

class TestDailyKernels : public QObject {
    Q_OBJECT
private slots:
    void pageCharset_data();
    void pageCharset();
    void jsonTextForms();
    void weatherReply_data();
    void weatherReply();
    void weatherIcon_data();
    void weatherIcon();
    void sgeQuotes();
    void recycleCandidates();
    void recycleArticle_data();
    void recycleArticle();
    void retailPrices();
    void announcement();
    void announcementSummary_data();
    void announcementSummary();
    void stationTable();
    void leftTicketRows();
    void searchAndStops();
    void trainRequests();
    void quakeFeed();
    void quakeFeedErrors_data();
    void quakeFeedErrors();
    void timeAgo_data();
    void timeAgo();
    void historyFeed();
    void historyFeedErrors_data();
    void historyFeedErrors();
    void carRows();
    void qqProfile();
    void qqAddress();
};
