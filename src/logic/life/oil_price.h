#pragma once
// The fuel price pages: the tools site's retail table and the commission's
// latest fuel-price announcement, read with regular expressions.
#include <QList>
#include <QString>
#include <optional>

namespace oil_price {

struct Row {
    QString region, p92, p95, p98, p0;
};
struct Retail {
    QList<Row> rows;
    QString updated;  // "2024-05-01 10:00:00", empty when not found
};

struct Candidate {
    QString title, date, url;  // url already resolved against the listing
};
struct Announcement {
    QString title, date, summary, url;
};

inline constexpr const char* kNoRows = "未能解析全国油价数据";

Retail parseRetailPrices(const QString& page);
// The first fuel-price entry of the listing; a relative address is resolved
// against the listing's address. Nothing when there is none or when the
// address is not http(s) (a file: or other address is never fetched).
std::optional<Candidate> findLatestAnnouncement(const QString& listing, const QString& listingUrl);
Announcement parseAnnouncementDetail(const Candidate& candidate, const QString& page);

// This page's stripper also decodes four entities (not "&#x2F;").
QString stripHtml(QString text);
QString extractAnnouncementSummary(const QString& page);

}  // namespace oil_price
